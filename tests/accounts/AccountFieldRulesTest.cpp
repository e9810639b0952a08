/*
 * Checks the rules that judge an account form's fields from their text: the message and
 * replacement each check returns, when OK is enabled, and which rows an account type shows or
 * hides. The day rules run through tables of DayCase read by ExpectDay, the OK rule starts from a
 * complete form and spoils it one way at a time, and the row rules are looked up with Has. The
 * tests call the rules directly, without a window, and share no state, so their order does not
 * matter.
 */
#include "accounts/AccountFieldRules.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using MonthEnd = FieldRuleResult::MonthEnd;

// One typed text and the result expected for it. `after` is compared only when `replaced` is true,
// so its empty string in the other rows is just a filler.
struct DayCase {
    const char* text;
    const char* message; // nullptr: none
    bool replaced;
    const char* after;
    MonthEnd monthEnd;
};

// Two expectations come from the text itself: an empty field is ignored and does not run the OK
// rule, while any other text runs it, even a refused one. The trace names the text when a case of
// the table fails.
void ExpectDay(const FieldRuleResult& r, const DayCase& c) {
    SCOPED_TRACE(c.text);
    // EXPECT_STREQ takes two null pointers as equal, so a nullptr in the table asserts that there
    // is no message.
    EXPECT_STREQ(r.message.text, c.message);
    EXPECT_EQ(r.replaceText, c.replaced);
    if (c.replaced) {
        EXPECT_EQ(r.text, c.after);
    }
    EXPECT_EQ(r.monthEnd, c.monthEnd);
    EXPECT_EQ(r.ignored, c.text[0] == '\0');
    EXPECT_EQ(r.runOkRule, c.text[0] != '\0');
}

// A refused text loses its last character, whatever is left: "32" becomes "3", but "-1" becomes
// "-" and " 5" a single space. The month-end box is left alone throughout, as this day has no such
// choice.
TEST(AccountFieldRules, CardCutoffDayAcceptsZeroToThirtyOneAndCutsTheRest) {
    const DayCase cases[] = {
        {"", nullptr, false, "", MonthEnd::Keep},
        {"0", nullptr, false, "", MonthEnd::Keep},
        {"31", nullptr, false, "", MonthEnd::Keep},
        {"32", kWrongValueMessage, true, "3", MonthEnd::Keep},
        {"3a", kWrongValueMessage, true, "3", MonthEnd::Keep},
        {"-1", kWrongValueMessage, true, "-", MonthEnd::Keep},
        {" 5", kWrongValueMessage, true, " ", MonthEnd::Keep},
    };
    for (const DayCase& c : cases)
        ExpectDay(CheckCardCutoffDay(c.text), c);
}

// 99 ticks the month-end box and a day from 1 to 31 unticks it; a refused or empty text leaves it
// as it was. Unlike the cut-off day, 0 is refused and a wrong text is not cut. "1x" gets the
// message for text that is no number, "32" the one for a wrong value.
TEST(AccountFieldRules, DebitDayTicksMonthEndOnNinetyNineAndKeepsTheText) {
    const DayCase cases[] = {
        {"", nullptr, false, "", MonthEnd::Keep},
        {"99", nullptr, false, "", MonthEnd::Tick},
        {"1", nullptr, false, "", MonthEnd::Untick},
        {"31", nullptr, false, "", MonthEnd::Untick},
        {"0", kWrongValueMessage, false, "", MonthEnd::Keep},
        {"32", kWrongValueMessage, false, "", MonthEnd::Keep},
        {"1x", kMustBeNumberMessage, false, "", MonthEnd::Keep},
    };
    for (const DayCase& c : cases)
        ExpectDay(CheckCardDebitDay(c.text), c);
}

// The same 99 that ticks month end for the debit day is a wrong value here and leaves the box
// alone.
TEST(AccountFieldRules, StatementDayRefusesNinetyNine) {
    const DayCase cases[] = {
        {"5", nullptr, false, "", MonthEnd::Untick},
        {"99", kWrongValueMessage, false, "", MonthEnd::Keep},
        {"ab", kMustBeNumberMessage, false, "", MonthEnd::Keep},
    };
    for (const DayCase& c : cases)
        ExpectDay(CheckStatementDay(c.text), c);
}

TEST(AccountFieldRules, RankFieldTakesOneToThreeAndEmptiesAnythingElseWithAnUntranslatedMessage) {
    // An empty rank is accepted and still runs the OK rule, where an empty day field does not.
    for (const char* ok : {"", "1", "2", "3"}) {
        FieldRuleResult r = CheckSortRankField(ok);
        EXPECT_FALSE(r.message) << ok;
        EXPECT_TRUE(r.runOkRule);
    }
    // 0 and 4 lie just outside the range and "a" is no number; all three must empty the field,
    // which shows as a replacement by an empty text.
    for (const char* bad : {"0", "4", "a"}) {
        FieldRuleResult r = CheckSortRankField(bad);
        EXPECT_STREQ(r.message.text, kAcceptableRanksMessage) << bad;
        EXPECT_FALSE(r.message.translate);
        EXPECT_TRUE(r.replaceText);
        EXPECT_TRUE(r.text.empty());
    }
}

// Three twos add up to 6, as 1 + 2 + 3 do, so a check of the sum alone would let them through. The
// other refusals cover a repeated rank, a missing one and one out of range.
TEST(AccountFieldRules, SortRanksMustHoldOneTwoThreeOnceEach) {
    EXPECT_TRUE(CheckSortRanks("1", "2", "3"));
    EXPECT_TRUE(CheckSortRanks("3", "1", "2"));
    EXPECT_FALSE(CheckSortRanks("2", "2", "2"));
    EXPECT_FALSE(CheckSortRanks("1", "1", "3"));
    EXPECT_FALSE(CheckSortRanks("", "2", "3"));
    EXPECT_FALSE(CheckSortRanks("1", "2", "0"));
}

TEST(AccountFieldRules, MonthsOfTheExercise) {
    EXPECT_TRUE(CheckMonthStart("4").valid);
    EXPECT_TRUE(CheckMonthStart("4").runOkRule);
    // A month out of range also holds back the OK rule, whereas a refused day still runs it.
    MonthRuleResult bad = CheckMonthStart("13");
    EXPECT_FALSE(bad.valid);
    EXPECT_FALSE(bad.runOkRule);
    EXPECT_STREQ(bad.message.text, kExpectedMonthMessage);
    // A field emptied on the way to a new value is invalid, silently.
    EXPECT_FALSE(CheckMonthStart("").valid);
    EXPECT_FALSE(CheckMonthStart("").message);

    // The end month comes first, in the order CheckMonthEnd takes its arguments. A pair that warns
    // is still valid and still runs the OK rule: the warning does not block the form. Only January
    // to December leaves the association hidden.
    struct {
        const char *end, *start;
        bool warn, association;
    } cases[] = {
        {"12", "1", false, false}, // calendar year
        {"3", "4", false, true},   // April to March
        {"6", "4", true, true},    // ends after it starts
        {"1", "1", true, true},
    };
    for (const auto& c : cases) {
        MonthRuleResult r = CheckMonthEnd(c.end, c.start);
        EXPECT_TRUE(r.valid) << c.end;
        EXPECT_TRUE(r.runOkRule);
        // This compares addresses, not characters, so the rule has to return the constant itself.
        // A null text simply differs from it.
        EXPECT_EQ(r.message.text == kExerciseTooLongMessage, c.warn) << c.start << "-" << c.end;
        EXPECT_EQ(r.showAssociation, c.association) << c.start << "-" << c.end;
    }
    MonthRuleResult wrong = CheckMonthEnd("0", "1");
    EXPECT_FALSE(wrong.valid);
    EXPECT_STREQ(wrong.message.text, kExpectedMonthMessage);
}

// `armed` is passed by reference and carries the state between calls: a capitalisation uses it up,
// and an emptied name sets it again. The accented letter makes sure that the rule works on
// characters beyond ASCII.
TEST(AccountFieldRules, NameCapitalisesTheFirstLetterOnceAndRefusesAListedNameOfTheSameCase) {
    wxArrayString names;
    names.Add("Livret A");
    names.Add(wxString::FromUTF8("Prêt d'Anna"));
    bool armed = true;
    NameRuleResult r = ApplyNameRule(wxString::FromUTF8("é"), armed, true, &names);
    EXPECT_TRUE(r.replaceText);
    EXPECT_EQ(r.text, wxString::FromUTF8("É"));
    EXPECT_FALSE(armed);
    // Deleting back to a single letter does not capitalise it again.
    EXPECT_FALSE(ApplyNameRule("l", armed, true, &names).replaceText);
    // Called only for its effect on `armed`; the result does not matter.
    ApplyNameRule("", armed, true, &names);
    EXPECT_TRUE(armed);

    // Disarmed so that capitalisation plays no part in the comparisons with the list. A name is
    // taken only on an exact match of case, with the flag true and a list given.
    armed = false;
    EXPECT_TRUE(ApplyNameRule("Livret A", armed, true, &names).nameTaken);
    EXPECT_TRUE(ApplyNameRule(wxString::FromUTF8("Prêt d'Anna"), armed, true, &names).nameTaken);
    EXPECT_FALSE(ApplyNameRule("LIVRET A", armed, true, &names).nameTaken);
    EXPECT_FALSE(ApplyNameRule("Livret A", armed, false, &names).nameTaken); // modifying it
    EXPECT_FALSE(ApplyNameRule("Livret A", armed, true, nullptr).nameTaken);
}

// A cash form that passes the OK rule, for tests to copy and spoil. The month flags keep their
// defaults, which must count as valid for the form to pass. A new field that the rule requires has
// to be filled here too, or the tests that start from this form fail.
AccountFormState CompleteCash() {
    AccountFormState s;
    s.typeName = "Checking";
    s.typeChosen = true;
    s.name = "Compte joint";
    s.balance = "0";
    s.cardCutoffDay = "0";
    s.cardDebitDay = "15";
    s.bank = "Banque";
    s.statementDay = "5";
    s.rankInstrument = "1";
    s.rankDateOperation = "2";
    s.rankMontant = "3";
    return s;
}

TEST(AccountFieldRules, OkRuleOfACashAccountNeedsEveryField) {
    // The unspoiled form is checked first, so that a disabled OK below can be put down to the
    // case's own change.
    EXPECT_TRUE(EvaluateOkRule(CompleteCash()).enabled);
    struct Case {
        const char* what;
        void (*spoil)(AccountFormState&);
        bool ranksMessage;
    } cases[] = {
        {"name", [](AccountFormState& s) { s.name.clear(); }, false},
        {"balance", [](AccountFormState& s) { s.balance.clear(); }, false},
        {"type", [](AccountFormState& s) { s.typeChosen = false; }, false},
        {"cut-off", [](AccountFormState& s) { s.cardCutoffDay.clear(); }, false},
        {"debit day", [](AccountFormState& s) { s.cardDebitDay.clear(); }, false},
        {"bank", [](AccountFormState& s) { s.bank.clear(); }, false},
        {"statement day", [](AccountFormState& s) { s.statementDay.clear(); }, false},
        {"ranks", [](AccountFormState& s) { s.rankInstrument = s.rankDateOperation = s.rankMontant = "2"; },
         true},
        {"ranks after an earlier gap",
         [](AccountFormState& s) {
             // Both the bank and the ranks are wrong here (1, 2, 1). OK is refused without the
             // message about ranks, which appears only when no earlier field is missing.
             s.bank.clear();
             s.rankMontant = "1";
         },
         false},
        {"start month", [](AccountFormState& s) { s.monthStartValid = false; }, false},
        {"end month", [](AccountFormState& s) { s.monthEndValid = false; }, false},
    };
    // Each case starts from a fresh form, so the gaps do not add up.
    for (const Case& c : cases) {
        AccountFormState s = CompleteCash();
        c.spoil(s);
        OkRuleResult r = EvaluateOkRule(s);
        EXPECT_FALSE(r.enabled) << c.what;
        EXPECT_EQ(r.message.text == kRanksOnceMessage, c.ranksMessage) << c.what;
    }
    // "Month end" stands in for an empty day.
    AccountFormState ends = CompleteCash();
    // Both days are emptied at once, each covered by its own month-end flag.
    ends.cardDebitDay.clear();
    ends.statementDay.clear();
    ends.debitMonthEnd = ends.statementMonthEnd = true;
    EXPECT_TRUE(EvaluateOkRule(ends).enabled);
}

// The balance and the days stay empty and a rank holds 7, which a cash account would not pass;
// here OK is enabled all the same. Clearing the associated account alone then disables it.
TEST(AccountFieldRules, OkRuleOfAShareAccountNeedsNameBankAndCurrentAccountOnly) {
    AccountFormState s;
    s.typeName = "Stocks";
    s.typeChosen = true;
    s.name = "PEA";
    s.bank = "Courtier";
    s.associatedAccount = "Compte joint";
    s.rankInstrument = "7"; // ignored for shares
    EXPECT_TRUE(EvaluateOkRule(s).enabled);
    s.associatedAccount.clear();
    EXPECT_FALSE(EvaluateOkRule(s).enabled);
}

// A row can be in neither list, and its visibility then stays as it was, so a false answer for
// `hide` does not mean that the row is shown.
bool Has(const std::vector<AccountRow>& rows, AccountRow row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// A field that the OK rule requires has to be visible, or the user could never enable OK. A change
// to what EvaluateOkRule needs for this type belongs in this list as well.
TEST(AccountFieldRules, LifeInsuranceShowsTheRowsItsOkRuleNeeds) {
    RowChanges c = RowsForChosenType("Life Insurance");
    for (AccountRow needed :
         {AccountRow::Name, AccountRow::Balance, AccountRow::CardCutoff, AccountRow::CardDebit,
          AccountRow::StatementDay, AccountRow::SortOrder, AccountRow::Bank})
        EXPECT_TRUE(Has(c.show, needed)) << static_cast<int>(needed);
    EXPECT_TRUE(Has(c.hide, AccountRow::Associated));

    RowChanges stocks = RowsForChosenType("Stocks");
    EXPECT_TRUE(Has(stocks.show, AccountRow::Associated));
    EXPECT_TRUE(Has(stocks.hide, AccountRow::Balance));
    // Rows of an earlier choice that Stocks does not name keep their visibility.
    EXPECT_FALSE(Has(stocks.hide, AccountRow::Currency));
    // Choosing Stocks after a type that showed the statement day therefore leaves that row on
    // screen.
    EXPECT_FALSE(Has(stocks.hide, AccountRow::StatementDay));

    EXPECT_TRUE(Has(RowsForChosenType("Loan").show, AccountRow::Limit));
    // The exercise row appears with its end month disabled at first.
    RowChanges pro = RowsForChosenType("Checking Pro");
    EXPECT_TRUE(Has(pro.show, AccountRow::Exercise));
    EXPECT_FALSE(pro.exerciseEndEnabled);
}

// The start month comes before the end month here, the reverse of CheckMonthEnd: "4", "3" is April
// to March. A share account is accepted with both months empty.
TEST(AccountFieldRules, ExistingAccountShowsTheAssociationOnlyOutsideACalendarYear) {
    RowChanges calendar = RowsForExistingAccount("Checking", "1", "12");
    EXPECT_TRUE(Has(calendar.hide, AccountRow::AssociationChecks));
    EXPECT_TRUE(Has(calendar.hide, AccountRow::Exercise));
    RowChanges shifted = RowsForExistingAccount("Checking Pro", "4", "3");
    EXPECT_TRUE(Has(shifted.show, AccountRow::AssociationChecks));
    EXPECT_TRUE(Has(shifted.show, AccountRow::Exercise));
    EXPECT_TRUE(Has(RowsForExistingAccount("Loan", "1", "12").show, AccountRow::Limit));
    EXPECT_TRUE(Has(RowsForExistingAccount("Stocks", "", "").hide, AccountRow::Balance));
}

} // namespace
