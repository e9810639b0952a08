/*
 * Judges the texts typed into an account form and hands back plain result structs, touching no
 * window. The field checks report a message, a replacement text or a tick change, and most read
 * numbers through ParseWholeNumber. EvaluateOkRule looks at the form as a whole, reusing
 * CheckSortRanks and taking the verdicts on the months as ready flags. The two Rows functions turn
 * a stored type into rows to show and hide. Nothing is remembered between calls except the
 * first-letter mark, which the caller owns and ApplyNameRule updates.
 */
#include "accounts/AccountFieldRules.h"

#include "common/TextHelpers.h"

#include <wx/translation.h>

const char* const kAccountExistsMessage = wxTRANSLATE("Account already exists");
const char* const kWrongValueMessage = wxTRANSLATE("Wrong value");
const char* const kMustBeNumberMessage = wxTRANSLATE("Must be a number");
// Shown as it stands, without the catalog.
const char* const kAcceptableRanksMessage = "Acceptable values: 1, 2 or 3";
const char* const kRanksOnceMessage = wxTRANSLATE("Each of the values 1, 2 and 3 must be present once");
const char* const kExpectedMonthMessage = wxTRANSLATE("Expected value: 1 to 12");
const char* const kExerciseTooLongMessage =
    wxTRANSLATE("The exercise cannot have more than 12 months. Please correct");

namespace {

// A whole number written with digits only, with an optional leading "-"; no blanks, no "+".
bool ParseWholeNumber(const wxString& text, long& value) {
    size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    // A lone "-" leaves no digits and is refused. Nine digits at most keep the value within
    // 999999999, which fits even a 32-bit long, so ToLong cannot overflow.
    if (start >= text.length() || text.length() - start > 9) return false;
    for (size_t i = start; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return text.ToLong(&value);
}

RuleMessage Translated(const char* text) {
    return RuleMessage{text, true};
}

// An emptied day field is being retyped: nothing to check, and no OK rule to run.
bool IgnoredWhenEmpty(const wxString& text, FieldRuleResult& r) {
    if (!text.empty()) return false;
    r.ignored = true;
    r.runOkRule = false;
    return true;
}

// A day of the month 1 to 31; where monthEndAllowed, "99" stands for the month's end.
FieldRuleResult CheckDayOfMonth(const wxString& text, bool monthEndAllowed) {
    FieldRuleResult r;
    if (IgnoredWhenEmpty(text, r)) return r;
    long day = -1;
    // "x" is no number, 99 ticks the month's end only where that is allowed, 31 unticks it, and 0
    // or 32 is a wrong value. With a message, monthEnd stays Keep and the box is left as it was.
    if (!ParseWholeNumber(text, day))
        r.message = Translated(kMustBeNumberMessage);
    else if (monthEndAllowed && day == 99)
        r.monthEnd = FieldRuleResult::MonthEnd::Tick;
    else if (day >= 1 && day <= 31)
        r.monthEnd = FieldRuleResult::MonthEnd::Untick;
    else
        r.message = Translated(kWrongValueMessage);
    return r;
}

} // namespace

NameRuleResult ApplyNameRule(const wxString& text, bool& firstLetterArmed, bool isNewAccount,
                             const wxArrayString* accountNames) {
    NameRuleResult result;
    wxString name = text;
    // A one-letter text uses up the mark: "l" becomes "L", and a later one-letter text is left as
    // typed until an empty text arms the mark again.
    if (name.length() == 1 && firstLetterArmed) {
        firstLetterArmed = false;
        name = wxString(UpperChar(name[0]));
        if (name != text) {
            result.replaceText = true;
            result.text = name;
        }
    } else if (name.empty()) {
        firstLetterArmed = true;
    }
    // Compared after capitalising, so a typed "l" clashes with a listed "L". A null list skips the
    // check.
    if (isNewAccount && accountNames && accountNames->Index(name, true) != wxNOT_FOUND)
        result.nameTaken = true;
    return result;
}

FieldRuleResult CheckCardCutoffDay(const wxString& text) {
    FieldRuleResult r;
    if (IgnoredWhenEmpty(text, r)) return r;
    long day = -1;
    if (!ParseWholeNumber(text, day) || day < 0 || day > 31) {
        r.message = Translated(kWrongValueMessage);
        r.replaceText = true;
        // The text cannot be empty here, since IgnoredWhenEmpty has already returned, so there is
        // a character to cut: "32" goes back to "3".
        r.text = text.Left(text.length() - 1);
    }
    return r;
}

FieldRuleResult CheckCardDebitDay(const wxString& text) {
    return CheckDayOfMonth(text, true);
}

FieldRuleResult CheckStatementDay(const wxString& text) {
    return CheckDayOfMonth(text, false);
}

FieldRuleResult CheckSortRankField(const wxString& text) {
    FieldRuleResult r;
    // Compared as text, so "01" is refused although it reads as 1. An empty field passes here, but
    // CheckSortRanks refuses it when the OK rule runs.
    if (text.empty() || text == "1" || text == "2" || text == "3") return r;
    r.message = RuleMessage{kAcceptableRanksMessage, false};
    r.replaceText = true;
    r.text.clear();
    return r;
}

MonthRuleResult CheckMonthStart(const wxString& text) {
    MonthRuleResult r;
    long month = 0;
    if (ParseWholeNumber(text, month) && month >= 1 && month <= 12) {
        r.valid = true;
        r.runOkRule = true;
    } else if (!text.empty()) {
        // An empty field is being retyped: it is not valid, but not worth a message either.
        r.message = Translated(kExpectedMonthMessage);
    }
    return r;
}

MonthRuleResult CheckMonthEnd(const wxString& endText, const wxString& startText) {
    MonthRuleResult r;
    long end = 0;
    if (!ParseWholeNumber(endText, end) || end < 1 || end > 12) {
        if (!endText.empty()) r.message = Translated(kExpectedMonthMessage);
        return r;
    }
    r.valid = true;
    r.runOkRule = true;
    long start = 0;
    // Only the texts "1" and "12" may have the end after the start. Otherwise the end must be the
    // smaller number: 4 to 3 passes, 4 to 4 brings the message. That message leaves valid set, so
    // it does not block OK.
    const bool fullCalendarYear = startText == "1" && endText == "12";
    // An exercise that does not start in January must end the month before it starts.
    if (ParseWholeNumber(startText, start) && !(end < start) && !fullCalendarYear)
        r.message = Translated(kExerciseTooLongMessage);
    r.showAssociation = !fullCalendarYear;
    return r;
}

// Three single digits from 1 to 3 with none repeated must be 1, 2 and 3 in some order. "3", "1",
// "2" passes; "1", "1", "2" stops at the second "1".
bool CheckSortRanks(const wxString& instrument, const wxString& date, const wxString& amount) {
    bool seen[3] = {false, false, false};
    for (const wxString* rank : {&instrument, &date, &amount}) {
        if (rank->length() != 1 || (*rank)[0] < '1' || (*rank)[0] > '3') return false;
        int i = static_cast<int>((*rank)[0].GetValue() - '1');
        if (seen[i]) return false;
        seen[i] = true;
    }
    return true;
}

OkRuleResult EvaluateOkRule(const AccountFormState& s) {
    OkRuleResult r;
    // Blanks alone are no name: the name is stored trimmed.
    const bool noName = wxString(s.name).Trim(true).Trim(false).empty();
    // A share account is judged on name, bank and associated account alone; returning here keeps
    // its empty balance and card fields from blocking OK.
    if (s.typeName == "Stocks") {
        r.enabled = !noName && !s.bank.empty() && !s.associatedAccount.empty();
        return r;
    }
    if (noName || s.balance.empty() || !s.typeChosen || s.cardCutoffDay.empty()) return r;
    if (s.cardDebitDay.empty() && !s.debitMonthEnd) return r;
    if (s.bank.empty()) return r;
    if (s.statementDay.empty() && !s.statementMonthEnd) return r;
    // Reached only once the required texts are filled in, so a half-filled form stays disabled
    // without a message about the ranks.
    if (!CheckSortRanks(s.rankInstrument, s.rankDateOperation, s.rankMontant)) {
        r.message = Translated(kRanksOnceMessage);
        return r;
    }
    r.enabled = s.monthStartValid && s.monthEndValid;
    return r;
}

RowChanges RowsForChosenType(const wxString& storedType) {
    using R = AccountRow;
    RowChanges c;
    if (storedType == "Stocks") {
        c.show = {R::Name, R::Associated, R::Bank, R::Active};
        c.hide = {R::Balance, R::CardCutoff, R::CardDebit};
        return c;
    }
    c.show = {R::Name,         R::Currency,  R::Balance, R::CardCutoff, R::CardDebit,
              R::StatementDay, R::SortOrder, R::Bank,    R::Active};
    c.hide = {R::Associated};
    c.reloadCurrencies = true;
    if (storedType == "Checking Pro") {
        c.show.push_back(R::Exercise);
        c.exerciseEndEnabled = false;
    }
    if (storedType == "Loan") c.show.push_back(R::Limit);
    return c;
}

RowChanges RowsForExistingAccount(const wxString& storedType, const wxString& monthStart,
                                  const wxString& monthEnd) {
    using R = AccountRow;
    RowChanges c;
    if (storedType == "Stocks") {
        c.show = {R::Name, R::Associated, R::Bank, R::Active};
        c.hide = {R::Currency,   R::AssociationChecks, R::Exercise,     R::Balance,  R::Limit,
                  R::CardCutoff, R::CardDebit,         R::StatementDay, R::SortOrder};
        return c;
    }
    c.show = {R::Name,         R::Currency,  R::Balance, R::CardCutoff, R::CardDebit,
              R::StatementDay, R::SortOrder, R::Bank,    R::Active};
    c.hide = {R::Associated};
    // Each optional row goes into exactly one list, so the layout does not depend on what was
    // visible before. Months 1 and 12 hide the association boxes and the exercise; 4 and 3 show
    // them.
    const bool calendarYear = monthStart == "1" && monthEnd == "12";
    (calendarYear ? c.hide : c.show).push_back(R::AssociationChecks);
    (calendarYear ? c.hide : c.show).push_back(R::Exercise);
    (storedType == "Loan" ? c.show : c.hide).push_back(R::Limit);
    return c;
}
