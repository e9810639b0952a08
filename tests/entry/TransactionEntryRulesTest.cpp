// The transaction dialog's rules over its field texts, and its reads and small writes.
#include "common/CategoryTreeOrder.h"
#include "entry/TransactionEntryQueries.h"
#include "entry/TransactionEntryRules.h"

#include "entry/StoredTransaction.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/SqlFixture.h"

#include <wx/translation.h>

namespace {

// A state whose OK button is enabled for a Checking account. Each test starts from it and spoils
// one field at a time, so a disabled button can be put down to that field. The list of other
// accounts may be null; otherwise it is kept by pointer and must outlive the state.
EntryRulesState Complete(const wxString& type, const wxArrayString* others) {
    EntryRulesState s;
    s.accountType = type;
    s.account = "A";
    s.otherAccounts = others;
    s.date = "15-03-2024";
    s.thirdParty = "Bakery";
    s.amount = "12,50";
    s.instrument = "Check";
    s.category = "Food";
    return s;
}

TEST(TransactionEntryRules, OkNeedsAWholeEntryAndRefusesAnAccountsNameAsThirdParty) {
    // Holds the accounts other than the one being edited, which is "A" in s.account. The two are
    // tested separately below.
    const wxArrayString others = [] {
        wxArrayString a;
        a.Add("Joint");
        return a;
    }();
    EntryRulesState s = Complete("Checking", &others);
    ButtonStates b = EvaluateButtons(s);
    EXPECT_TRUE(b.okEnabled);
    EXPECT_TRUE(b.repetitionEnabled);
    EXPECT_TRUE(b.refusal.empty());

    // The leading blanks must not hide the clash: the name is trimmed before it is compared, and
    // the message quotes it trimmed.
    s.thirdParty = "  Joint";
    b = EvaluateButtons(s);
    EXPECT_FALSE(b.okEnabled);
    // The message is compared whole, so a change of wording in the rules has to be made here too.
    EXPECT_EQ(b.refusal,
              "'Joint' is the name of an account.\n\nTo credit an account, use the 'Account to account' "
              "button.\nOtherwise, use a different name for the third party, or change the account "
              "name (Entry 'Accounts' in the 'Management' menu).");
    s.thirdParty = "A"; // the account's own name
    EXPECT_FALSE(EvaluateButtons(s).okEnabled);
    // The third party is still the account's own name. These categories describe money moving
    // between accounts, where an account's name is expected, so both the block and its message go
    // away.
    for (const char* accepted : {"Investment:Advance", "Investment:Buy up", "Account to account transfer"}) {
        s.category = accepted;
        b = EvaluateButtons(s);
        EXPECT_TRUE(b.okEnabled) << accepted;
        EXPECT_TRUE(b.refusal.empty()) << accepted;
    }

    // A third party of blanks alone counts as missing. The button is off, but there is no message:
    // a refusal text is kept for a name that clashes, not for an entry that is unfinished.
    s = Complete("Checking", &others);
    s.thirdParty = "   ";
    b = EvaluateButtons(s);
    EXPECT_FALSE(b.okEnabled);
    EXPECT_TRUE(b.refusal.empty());
    s = Complete("Checking", &others);
    // The amount's text is still "12,50"; the flag alone is enough to disable OK.
    s.amountAccepted = false;
    EXPECT_FALSE(EvaluateButtons(s).okEnabled);
    s = Complete("Checking", &others);
    s.date.clear();
    EXPECT_FALSE(EvaluateButtons(s).okEnabled);
}

TEST(TransactionEntryRules, CheckingProNeedsTheLedgerAndAClientCheckBankInACalendarYear) {
    // The two lists are paired by position: the term at one index in the book's language is stored
    // as the English term at the same index.
    wxArrayString translated, english;
    translated.Add(wxString::FromUTF8("Chèque client"));
    english.Add("Client check");
    EntryRulesState s = Complete("Checking Pro", nullptr);
    s.translatedTerms = &translated;
    s.englishTerms = &english;
    // The instrument is given as the dialog shows it, in French, so the client check has to be
    // recognised through the two lists and not by its English name.
    s.instrument = translated[0];
    EXPECT_FALSE(EvaluateButtons(s).okEnabled); // no bank
    s.bank = wxString::FromUTF8("Banque d'Épargne");
    EXPECT_TRUE(EvaluateButtons(s).okEnabled);
    s.bank.clear();
    // Starting in July makes the year run over two calendar years. The bank was cleared just
    // above, and the entry is accepted without it.
    s.firstMonth = 7; // a fiscal year across two calendar years has no client-check bank
    EXPECT_TRUE(EvaluateButtons(s).okEnabled);
    // From here only the ledger flag is wrong, since the bank is no longer required.
    s.ledgerAccepted = false;
    EXPECT_FALSE(EvaluateButtons(s).okEnabled);
    s.ledgerAccepted = true;
    // The row of a composite group can be confirmed but not repeated.
    s.groupHead = true;
    const ButtonStates b = EvaluateButtons(s);
    EXPECT_TRUE(b.okEnabled);
    EXPECT_FALSE(b.repetitionEnabled);
    // For a Stocks account the result says to leave the buttons alone, even though the entry is
    // complete; callers have to look at changeButtons before applying the other values.
    EXPECT_FALSE(EvaluateButtons(Complete("Stocks", nullptr)).changeButtons);
}

TEST(TransactionEntryRules, PlacementBesideTheRowAndMostUsedLayout) {
    // Below the row when the dialog fits, else above it, never above the screen.
    EXPECT_EQ(DialogTopBesideRow(100, 20, 1000, 500), 100 + 60 + 10);
    // Below the row the dialog would start at 670 and end at 1170, past the screen's 1000, so it
    // goes above: 600 + 40 - 500 = 140. In the case before, it starts at 170 and ends at 670,
    // which fits.
    EXPECT_EQ(DialogTopBesideRow(600, 20, 1000, 500), 600 + 40 - 500);
    // The dialog would end at 670 on a screen of 600, and above the row it would start at 100 + 40
    // - 500 = -360, so the result is held at 0.
    EXPECT_EQ(DialogTopBesideRow(100, 20, 600, 500), 0);

    struct Case {
        int lastRow;
        size_t mostUsed;
        size_t shown;
        int firstFull;
    };
    // Two rows are held back from lastRow, so with 11 at most 9 names are shown; the separator
    // takes row 9 and the full list starts at row 10. With lastRow 1 no name fits, yet the
    // separator keeps row 0 and the list starts at row 1. Without most-used names there is no
    // separator and the list starts at row 0.
    for (const Case& c : {Case{11, 20, 9, 10}, Case{11, 3, 3, 4}, Case{11, 0, 0, 0}, Case{1, 5, 0, 1}}) {
        const MostUsedLayout l = LayOutMostUsed(c.lastRow, c.mostUsed);
        EXPECT_EQ(l.shown, c.shown) << c.mostUsed;
        EXPECT_EQ(l.firstFullListRow, c.firstFull) << c.mostUsed;
        EXPECT_EQ(l.separator, c.mostUsed > 0);
    }

    // The list's rows: the most-used names that fit, the separator, every name; only the names
    // above the separator are most-used rows.
    wxArrayString mostUsed, all;
    for (const char* name : {"Often", "Weekly", "Daily"})
        mostUsed.Add(name);
    for (const char* name : {"Bakery", "Daily", "Often", "Weekly"})
        all.Add(name);
    // A lastRow of 4 leaves room for 4 - 2 = 2 of the three names, so Daily is dropped from the
    // top.
    const MostUsedLayout l = LayOutMostUsed(4, mostUsed.size());
    const wxArrayString rows = ThirdPartyRows(l, &mostUsed, &all);
    // Often and Weekly appear twice, above the separator and in the full list. Daily is still
    // there, but only in the full list.
    const std::vector<wxString> expected = {"Often", "Weekly", kMostUsedSeparator, "Bakery", "Daily",
                                            "Often", "Weekly"};
    EXPECT_EQ(std::vector<wxString>(rows.begin(), rows.end()), expected);
    // The loop starts at -1, the value that stands for no row, and runs through the last one. The
    // separator at row 2 and the second Often must both count as ordinary rows.
    for (int row = -1; row < static_cast<int>(rows.size()); ++row)
        EXPECT_EQ(IsMostUsedRow(row, l.firstFullListRow), row == 0 || row == 1) << row;
    EXPECT_FALSE(IsMostUsedRow(0, 0)); // no most-used names at all
    // With no most-used names their list may be null, and the rows are the full list unchanged.
    EXPECT_EQ(ThirdPartyRows(LayOutMostUsed(11, 0), nullptr, &all), all);
}

TEST(TransactionEntryRules, PrototypesFillOnlyInstrumentsTheAccountOffers) {
    // Two sets of lists paired by position: the first four describe the prototypes, one index for
    // each third party, and the last two the instruments the account offers with their directions.
    wxArrayString tiers, instruments, categories, banks, names, directions;
    for (const char* t : {"Bakery", "Broker", "Client"})
        tiers.Add(t);
    for (const char* t : {"Visa", "Transfer order", "Client check"})
        instruments.Add(t);
    for (const char* t : {"Food", "Investment", "Sales"})
        categories.Add(t);
    for (const char* t : {"", "", "Banque Nord"})
        banks.Add(t);
    for (const char* t : {"Visa", "Client check", "Check"})
        names.Add(t);
    for (const char* t : {"D", "C", "D"})
        directions.Add(t);

    // Bakery is at index 0, which gives Visa and Food. Visa is among the offered names, where its
    // direction is D, and it is also the card payment system passed in, so it is replaced by the
    // stored name.
    PrototypeFill f = FillFromPrototype("Bakery", &tiers, &instruments, &categories, &banks, names,
                                        directions, "Visa", nullptr, nullptr);
    EXPECT_EQ(f.instrument, "Card debit"); // the card payment system is stored as a card debit
    EXPECT_EQ(f.category, "Food");
    EXPECT_EQ(f.direction, "D");
    EXPECT_TRUE(f.bank.empty());
    f = FillFromPrototype("Client", &tiers, &instruments, &categories, &banks, names, directions, "Visa",
                          nullptr, nullptr);
    EXPECT_EQ(f.bank, "Banque Nord");
    EXPECT_EQ(f.direction, "C");
    // Broker's prototype uses a transfer order, which is not among the offered names. The result
    // tells this apart from an unknown third party: found is true and instrumentOffered is false.
    f = FillFromPrototype("Broker", &tiers, &instruments, &categories, &banks, names, directions, "Visa",
                          nullptr, nullptr);
    EXPECT_TRUE(f.found);
    EXPECT_FALSE(f.instrumentOffered);
    // Nothing is filled in part: a category without its instrument would leave the dialog with
    // half a prototype.
    EXPECT_TRUE(f.instrument.empty() && f.category.empty() && f.direction.empty());
    EXPECT_FALSE(FillFromPrototype("Nobody", &tiers, &instruments, &categories, &banks, names, directions, "",
                                   nullptr, nullptr)
                     .found);
}

TEST(TransactionEntryRules, InstrumentChoices) {
    wxArrayString names, directions;
    for (const char* t : {"Visa", "Update value", "Year-end value", "Advance", "Check"})
        names.Add(t);
    for (const char* t : {"D", "C", "C", "D", "D"})
        directions.Add(t);
    // The same input serves all the cases below and changes build up: the cleared note, the
    // existing year-end value and the account type stay in force for the cases that follow.
    InstrumentChoiceInput in;
    in.offeredNames = &names;
    in.offeredDirections = &directions;
    in.cardPaymentSystem = "Visa";
    in.accountBank = "Banque Nord";
    in.accountType = "Life Insurance";
    // The amount is kept as text, and the valuation note must quote it exactly as typed, grouping
    // blank included.
    in.amountText = "1 234,56";

    in.label = "Visa";
    in.noteText = "x";
    InstrumentChoice c = ChooseInstrumentLine(in);
    EXPECT_EQ(c.kind, InstrumentChoice::Kind::CardPayment);
    // A card payment is stored under the general name "Card debit", so the card's own name is kept
    // in the note, before what was typed.
    EXPECT_EQ(c.note, "Visa - x");
    EXPECT_EQ(c.instrument, "Card debit");
    EXPECT_EQ(c.direction, "D");
    // With no typed note the card's name stands alone, without the dash.
    in.noteText.clear();
    EXPECT_EQ(ChooseInstrumentLine(in).note, "Visa");

    in.label = "Update value";
    c = ChooseInstrumentLine(in);
    EXPECT_EQ(c.kind, InstrumentChoice::Kind::Valuation);
    // A valuation fills in the rest of the entry by itself: the account's bank becomes the third
    // party, the instrument's name the category, and the category tree is closed to choice.
    EXPECT_EQ(c.note, "Recorded value: 1 234,56");
    EXPECT_EQ(c.thirdParty, "Banque Nord");
    EXPECT_EQ(c.category, "Update value");
    EXPECT_TRUE(c.bankStatement);
    EXPECT_FALSE(c.treeEnabled);

    in.label = "Year-end value";
    EXPECT_EQ(ChooseInstrumentLine(in).kind, InstrumentChoice::Kind::Valuation);
    // The same label was accepted just above; only the flag makes it a refusal.
    // YearEndValueExists, tested further down, is the query that answers this question for an
    // account.
    in.yearEndValueExists = true;
    c = ChooseInstrumentLine(in);
    EXPECT_EQ(c.kind, InstrumentChoice::Kind::RefusedYearEnd);
    EXPECT_EQ(c.message, "Only one transaction 'Year-end value' can be recorded each year");
    // A refusal leaves instrument and direction empty, so there is nothing for the dialog to take
    // over along with the message.
    EXPECT_TRUE(c.instrument.empty() && c.direction.empty());

    // The year-end flag is still set and must not affect another instrument. On a life insurance
    // account the advance brings its own category.
    in.label = "Advance";
    c = ChooseInstrumentLine(in);
    EXPECT_EQ(c.kind, InstrumentChoice::Kind::PaidOut);
    EXPECT_EQ(c.category, "Investment:Advance");
    // The same instrument on a checking account proposes no category, because the proposal depends
    // on the account type as well as on the label.
    in.accountType = "Checking";
    EXPECT_TRUE(ChooseInstrumentLine(in).category.empty());

    in.label = "Check";
    c = ChooseInstrumentLine(in);
    EXPECT_EQ(c.kind, InstrumentChoice::Kind::Plain);
    EXPECT_EQ(c.instrument, "Check");
    EXPECT_TRUE(c.treeEnabled);
    EXPECT_EQ(GroupCategoryFor("C"), "Grouped credits");
    EXPECT_EQ(GroupCategoryFor("D"), "Grouped debits");
}

// The field shows the list's labels, and the labels of the stored names the list leaves out (a
// savings account's "New funds deposited", shown by a recorded row) and of the card debit, in the
// book's own words; each once, an empty one never.
TEST(TransactionEntryRules, TheInstrumentFieldShowsTheOfferedTheStoredAndTheCardDebitsLabels) {
    // The offered labels are already in French, while the stored names below are English and must
    // be translated before they can be compared.
    const wxArrayString offered = TextList({"Retrait", "Virement reçu"});
    // Withdrawal and Transfer received translate to labels already offered and add nothing. New
    // funds deposited adds its French label, the empty name adds none, and the card debit's label
    // comes last.
    const wxArrayString stored = TextList({"Withdrawal", "Transfer received", "New funds deposited", ""});
    const wxArrayString english = TextList({"Card debit", "New funds deposited", "Transfer received", "Withdrawal"});
    const wxArrayString french =
        TextList({"Débit carte", "Apport de fonds nouveaux", "Virement reçu", "Retrait"});
    EXPECT_EQ(InstrumentFieldLabels(&offered, &stored, &french, &english),
              TextList({"Retrait", "Virement reçu", "Apport de fonds nouveaux", "Débit carte"}));
    // Without any list the card debit is still there, under its English name since there is
    // nothing to translate it with.
    EXPECT_EQ(InstrumentFieldLabels(nullptr, nullptr, nullptr, nullptr), TextList({"Card debit"}));
}

TEST(TransactionEntryRules, LetterSearchesAndBankCompletion) {
    wxArrayString rows;
    // Row 0 is a most-used name, row 1 the separator, and the full list starts at row 2, the value
    // passed to the searches below.
    for (const char* t : {"Dupont", "--------------------", "Alpha", "bakery", "Dupont"})
        rows.Add(t);
    EXPECT_EQ(ThirdPartyLetterRow(rows, 2, 'D'), 0); // scrolls to its most-used row
    EXPECT_EQ(ThirdPartyLetterRow(rows, 2, 'B'), 3); // case ignored
    EXPECT_EQ(ThirdPartyLetterRow(rows, 2, 'Z'), -1);
    wxArrayString mains;
    for (const char* t : {"Car", "food", "Food"})
        mains.Add(t);
    // "food" at index 1 is passed over for "Food" at index 2, unlike the third-party search, which
    // finds "bakery" for a capital B.
    EXPECT_EQ(CategoryLetterIndex(mains, 'F'), 2); // case counts
    EXPECT_EQ(CategoryLetterIndex(mains, 'Z'), -1);

    wxArrayString banks;
    banks.Add("Banque Nord");
    banks.Add(wxString::FromUTF8("Crédit Sud"));
    // Two typed letters are completed to the listed bank in its own spelling, while the caret
    // stays at 2, so that the next letter follows what was typed.
    BankCompletion c = CompleteBank(banks, "cr", 2);
    EXPECT_EQ(c.row, 1);
    EXPECT_EQ(c.text, wxString::FromUTF8("Crédit Sud"));
    EXPECT_EQ(c.caret, 2);
    // The text starts like Banque Nord but goes on differently, so no row matches. It is kept as a
    // new name with a capital first letter, and the caret stays at its end, 16.
    c = CompleteBank(banks, wxString::FromUTF8("banque d'Épargne"), 16);
    EXPECT_EQ(c.row, -1);
    EXPECT_EQ(c.text, wxString::FromUTF8("Banque d'Épargne"));
    EXPECT_EQ(c.caret, 16);
    // Only the first letter is raised; the capitals typed after it are kept.
    c = CompleteBank(banks, "zeTA", 4);
    EXPECT_EQ(c.text, "ZeTA");
    EXPECT_EQ(c.caret, 4);
    EXPECT_TRUE(CompleteBank(banks, "", 0).cleared);

    // An empty mark becomes "r", but a mark already present must not be lowered to it.
    EXPECT_EQ(BankStatementMark(""), "r");
    EXPECT_EQ(BankStatementMark("R"), "R");
}

TEST(TransactionEntryQueries, ReadsAndAddsWithBoundValues) {
    EntryFixture f;
    // The quote in the account's name would break a statement built by joining texts, so each
    // query that takes this name also tests that it is bound.
    f.AddCashAccount("O'Neil", "Life Insurance");
    const wxArrayString others = OtherAccounts(f.year, "A");
    EXPECT_NE(others.Index("B"), wxNOT_FOUND);
    EXPECT_NE(others.Index("O'Neil"), wxNOT_FOUND);
    EXPECT_EQ(others.Index("A"), wxNOT_FOUND);
    EXPECT_EQ(CashAccountType(f.year, "O'Neil"), "Life Insurance");

    EXPECT_FALSE(YearEndValueExists(f.year, "O'Neil"));
    f.Store(MovementTable::Posted, "1", "O'Neil", "2024-12-31", "Year-end value", "Bank", "500000",
            "Year-end value");
    EXPECT_TRUE(YearEndValueExists(f.year, "O'Neil"));
    // The value recorded for O'Neil must not count for another account.
    EXPECT_FALSE(YearEndValueExists(f.year, "B"));

    MovementRow r = f.Store(MovementTable::Posted, "2", "A", "2024-03-01", "Check", "L'Épi", "1250", "Food");
    // The ledger number is set by SQL after the row is stored, so that the lookup has something to
    // find. It has to match third party, date and amount together: one day later it gives an empty
    // text.
    f.year.ExecuteUpdate("UPDATE Mouvements SET NumGrandLivre = '12' WHERE Ordinal = 2");
    EXPECT_EQ(LedgerNumberOfRow(f.year, r.tier, "2024-03-01", "1250"), "12");
    EXPECT_EQ(LedgerNumberOfRow(f.year, r.tier, "2024-03-02", "1250"), "");

    // Its main category comes with it: no opening has to add it under another program's lock.
    f.year.ExecuteUpdate("DELETE FROM Categories WHERE Categorie = 'Investment'");
    // The name has a main part, a colon, an apostrophe and accents, so one value tests the
    // splitting and the binding.
    const wxString category = wxString::FromUTF8("Investment:Rachat d'août");
    EXPECT_TRUE(AddCategoryIfMissing(f.year, category));
    // The return value tells whether a row was added. The second call finds the name, answers
    // false, and the count below stays at one.
    EXPECT_FALSE(AddCategoryIfMissing(f.year, category));
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", category), 1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", "Investment"), 1);
    // Here the main category already exists: the new subcategory is added and reported, but
    // Investment is not written a second time.
    EXPECT_TRUE(AddCategoryIfMissing(f.year, "Investment:Versement"));
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", "Investment"), 1);
    const wxString bank = wxString::FromUTF8("Banque d'Épargne");
    EXPECT_TRUE(AddBankIfMissing(f.year, bank));
    EXPECT_FALSE(AddBankIfMissing(f.year, bank));
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Banks WHERE Name = ?", bank), 1);

    f.general.ExecuteUpdate("UPDATE Preferences SET DisplayFutureTransactionWarning = 'Y'");
    EXPECT_TRUE(FutureWarningPreference(f.general));
    f.general.ExecuteUpdate("UPDATE Preferences SET DisplayFutureTransactionWarning = 'N'");
    EXPECT_FALSE(FutureWarningPreference(f.general));
}

TEST(TransactionEntryQueries, TheCardRuleReadsTheAccountsStoredDays) {
    EntryFixture f;
    struct Case {
        const char* cutoff;
        const char* debit;
        const char* instrument;
        const char* date;
        const char* booked;
    };
    // The 15th and the 20th are not past a cutoff of 20 and are booked on 25 March; the 21st goes
    // to 25 April. With a cutoff of 25 and a debit on the 10th, 28 December is booked on 10
    // January of the next year. A debit day of 31 becomes 30 in April. A cutoff of 0, or an
    // instrument other than the card debit, keeps the operation date.
    const Case cases[] = {
        {"20", "25", "Card debit", "2024-03-15", "2024-03-25"},
        {"20", "25", "Card debit", "2024-03-21", "2024-04-25"},
        {"20", "25", "Card debit", "2024-03-20", "2024-03-25"},
        {"25", "10", "Card debit", "2023-12-28", "2024-01-10"},
        {"20", "31", "Card debit", "2024-04-10", "2024-04-30"},
        {"0", "25", "Card debit", "2024-03-21", "2024-03-21"},
        {"20", "25", "Check", "2024-03-21", "2024-03-21"},
    };
    for (const Case& c : cases) {
        // The days are written to the account's row for each case, since BookingDateFor receives
        // only the account's name and has to read them from the file.
        wxSQLite3Statement st = f.year.PrepareStatement(
            "UPDATE ComptesCourants SET CardCutoffDay = ?, CardDebitDay = ? WHERE Compte = 'A'");
        st.Bind(1, c.cutoff);
        st.Bind(2, c.debit);
        st.ExecuteUpdate();
        EXPECT_EQ(BookingDateFor(f.year, "A", c.instrument, c.date), c.booked)
            << c.cutoff << "/" << c.debit << " " << c.date;
    }
}

TEST(TransactionEntryRules, TheCalendarRunsOverTheFiscalYearAndOpensOnTheDayAsked) {
    // Only the case of a modification needs these labels: the oldest, 2021-2022, gives the first
    // year its calendar may reach back to.
    wxArrayString labels;
    for (const char* label : {"2021-2022", "2022-2023", "2023-2024"})
        labels.Add(label);
    struct Case {
        const char* what;
        int firstMonth, lastMonth, firstYear, lastYear;
        bool modify;
        const char* operationDate;
        bool previousMonth;
        const char* today;
        const char *firstDay, *lastDay, *shownDay;
        // True when last month was asked for but lies before the open year. The calendar then
        // stays on today, and the user has to be told to open the other year.
        bool lastMonthInLastYear;
    };
    // Outside a modification the shown day is today, or last month's first day, held within the
    // year. For 2025 seen from June 2026, last month is 2025-12-01 and not May. In September 2025
    // a year that starts in September has no previous month, so the flag is set. A modification
    // ignores the request for last month and opens on its row's date.
    const Case cases[] = {
        {"a calendar year opens on today", 1, 12, 2024, 2024, false, "", false, "2024-03-10", "2024-01-01",
         "2024-12-31", "2024-03-10", false},
        {"September to August, in a leap year", 9, 8, 2023, 2024, false, "", false, "2023-11-02",
         "2023-09-01", "2024-08-31", "2023-11-02", false},
        {"February's last day outside a leap year", 3, 2, 2022, 2023, false, "", false, "2022-05-01",
         "2022-03-01", "2023-02-28", "2022-05-01", false},
        {"last month's first day", 1, 12, 2024, 2024, false, "", true, "2024-03-10", "2024-01-01",
         "2024-12-31", "2024-02-01", false},
        {"last month in January is last year's", 1, 12, 2024, 2024, false, "", true, "2024-01-20",
         "2024-01-01", "2024-12-31", "2024-01-20", true},
        {"last month in December", 1, 12, 2024, 2024, false, "", true, "2024-12-31", "2024-01-01",
         "2024-12-31", "2024-11-01", false},
        {"a modification runs over every year and opens on its row", 9, 8, 2023, 2024, true, "2023-10-05",
         true, "2024-01-20", "2021-09-01", "2024-08-31", "2023-10-05", false},
        // Last year's file opened after the year has ended, as in January or later.
        {"an ended year opens on its last day", 1, 12, 2025, 2025, false, "", false, "2026-06-15", "2025-01-01",
         "2025-12-31", "2025-12-31", false},
        {"a year not begun opens on its first day", 1, 12, 2027, 2027, false, "", false, "2026-06-15",
         "2027-01-01", "2027-12-31", "2027-01-01", false},
        {"an ended fiscal year over two calendar years", 9, 8, 2024, 2025, false, "", false, "2026-01-10",
         "2024-09-01", "2025-08-31", "2025-08-31", false},
        {"last month of an ended year is its last month", 1, 12, 2025, 2025, false, "", true, "2026-06-15",
         "2025-01-01", "2025-12-31", "2025-12-01", false},
        {"last month, in January, of last year's file", 1, 12, 2025, 2025, false, "", true, "2026-01-20",
         "2025-01-01", "2025-12-31", "2025-12-01", false},
        {"last month of a year not begun", 1, 12, 2027, 2027, false, "", true, "2026-06-15", "2027-01-01",
         "2027-12-31", "2027-01-01", false},
        {"last month in a fiscal year's first month is last year's", 9, 8, 2025, 2026, false, "", true,
         "2025-09-10", "2025-09-01", "2026-08-31", "2025-09-10", true},
        {"last month across the calendar years of a fiscal year", 9, 8, 2025, 2026, false, "", true, "2026-01-10",
         "2025-09-01", "2026-08-31", "2025-12-01", false},
        {"last month of an ended fiscal year", 9, 8, 2024, 2025, false, "", true, "2025-09-03", "2024-09-01",
         "2025-08-31", "2025-08-01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryCalendarInput in;
        in.firstMonth = c.firstMonth;
        in.lastMonth = c.lastMonth;
        in.firstYear = c.firstYear;
        in.lastYear = c.lastYear;
        in.modify = c.modify;
        in.operationDate = c.operationDate;
        in.yearLabels = &labels;
        in.previousMonth = c.previousMonth;
        // Today is passed in as text, so the results do not depend on the day the tests are run.
        in.todayIso = c.today;
        const EntryCalendar calendar = PlanEntryCalendar(in);
        EXPECT_EQ(calendar.firstDay, c.firstDay);
        EXPECT_EQ(calendar.lastDay, c.lastDay);
        EXPECT_EQ(calendar.shownDay, c.shownDay);
        EXPECT_EQ(calendar.lastMonthInLastYear, c.lastMonthInLastYear);
    }
    // The newest label, when the list does not end with it; a calendar year's label has no dash.
    EntryCalendarInput in;
    // The years are left unset: for a modification both ends come from the labels and the months.
    in.firstMonth = 1;
    in.lastMonth = 12;
    in.modify = true;
    wxArrayString years;
    years.Add("2022");
    years.Add("2023");
    in.yearLabels = &years;
    // The list ends with 2023, yet the calendar must reach the end of 2025, so the newest label
    // wins over the last one in the list. With no operation date given, the calendar opens on
    // today.
    in.newestYearLabel = "2025";
    in.todayIso = "2023-06-01";
    const EntryCalendar calendar = PlanEntryCalendar(in);
    EXPECT_EQ(calendar.firstDay, "2022-01-01");
    EXPECT_EQ(calendar.lastDay, "2025-12-31");
    EXPECT_EQ(calendar.shownDay, "2023-06-01");
}

TEST(TransactionEntryRules, LastYearsLastMonthIsNamedByTheFiscalYearInEachLanguage) {
    // A calendar year says "last year"; a year from September to August (or any year not starting
    // in January) names its previous exercise, since August is in the same calendar year as today.
    struct Case {
        int lastMonth;
        const char* english;
        const char* french;
    };
    // The months cover both forms of the French preposition: "de" before décembre and juin, "d'"
    // before août, avril and octobre. December is the one that ends a calendar year and so says
    // "last year".
    const Case cases[] = {
        {12, "For December of last year, please select last year in Years menu",
         "Pour le mois de décembre de l'an dernier, choisissez l'année précédente dans le menu Années"},
        {8, "For August of the previous exercise, please select the previous exercise in Years menu",
         "Pour le mois d'août de l'exercice précédent, choisissez l'exercice précédent dans le menu Années"},
        {4, "For April of the previous exercise, please select the previous exercise in Years menu",
         "Pour le mois d'avril de l'exercice précédent, choisissez l'exercice précédent dans le menu Années"},
        {10, "For October of the previous exercise, please select the previous exercise in Years menu",
         "Pour le mois d'octobre de l'exercice précédent, choisissez l'exercice précédent dans le menu "
         "Années"},
        {6, "For June of the previous exercise, please select the previous exercise in Years menu",
         "Pour le mois de juin de l'exercice précédent, choisissez l'exercice précédent dans le menu Années"},
    };
    // Checked before a catalog is loaded, when the messages come out in their English source text.
    for (const Case& c : cases)
        EXPECT_EQ(LastMonthInLastYearMessage(c.lastMonth), c.english) << c.lastMonth;

    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    auto* translations = new wxTranslations;
    // Set takes ownership of the object, so it is not deleted here; the reset at the end frees it.
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    // The result is kept and checked after the reset. If the French comparisons fail, it tells a
    // catalog that was not found from a wrong translation.
    const bool loaded = translations->AddCatalog("fr_FR");
    for (const Case& c : cases)
        EXPECT_EQ(LastMonthInLastYearMessage(c.lastMonth), wxString::FromUTF8(c.french)) << c.lastMonth;
    // The translations are global to the program. Left in place, they would make later tests that
    // compare English messages fail.
    wxTranslations::Set(nullptr);
    EXPECT_TRUE(loaded);
}

} // namespace
