#include "accounts/PreferencesStore.h"

#include "datastore/SharedLists.h"
#include "statement/AccountInstruments.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

TEST(DaysInAdvance, OnlyAWholeNumberOfZeroOrMoreIsAccepted) {
    struct Case {
        const char* text;
        bool accepted;
        int days;
    } cases[] = {
        {"0", true, 0},         {"12", true, 12},     {"+5", true, 5},   {"007", true, 7},
        {"99999", true, 99999}, {"100000", false, 0}, {"", false, 0},    {"-", false, 0},
        {"+", false, 0},        {"-5", false, 0},     {"-1", false, 0},  {"1a", false, 0},
        {" 5", false, 0},       {"5 ", false, 0},     {"1.5", false, 0}, {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        int days = -42;
        EXPECT_EQ(ParseDaysInAdvance(c.text, days), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(days, c.days) << c.text;
        }
    }
}

UserPreferences Stored(const wxString& days) {
    UserPreferences row;
    row.daysInAdvanceText = days;
    row.daysInAdvance = days == "-1" ? -1 : wxAtoi(days);
    row.printFontSize = 8;
    return row;
}

TEST(PreferencesFormDays, EndOfMonthBoxAndField) {
    // Opened at the end of the month: the box ticked, the field empty, OK stores "-1" again.
    PreferencesForm monthEnd(Stored("-1"), "-1");
    EXPECT_TRUE(monthEnd.EndOfMonth());
    EXPECT_EQ(monthEnd.DaysField(), "");
    EXPECT_TRUE(monthEnd.OkEnabled());
    EXPECT_EQ(monthEnd.Result().daysInAdvanceText, "-1");
    EXPECT_EQ(monthEnd.Result().daysInAdvance, -1);

    // Typing unticks the box and the number typed is stored.
    monthEnd.DaysTyped("12");
    EXPECT_FALSE(monthEnd.EndOfMonth());
    EXPECT_EQ(monthEnd.Result().daysInAdvanceText, "12");
    EXPECT_EQ(monthEnd.Result().daysInAdvance, 12);
    monthEnd.DaysTyped("+8");
    EXPECT_EQ(monthEnd.Result().daysInAdvanceText, "8");

    // A letter after a digit disables OK until it is removed; so do a sign alone and negatives.
    PreferencesForm form(Stored("15"), "15");
    EXPECT_EQ(form.DaysField(), "15");
    EXPECT_FALSE(form.EndOfMonth());
    for (const char* refused : {"1a", "-", "-5", "+"}) {
        form.DaysTyped(refused);
        EXPECT_FALSE(form.OkEnabled()) << refused;
    }
    form.DaysTyped("1");
    EXPECT_TRUE(form.OkEnabled());

    // Typing 7 and then ticking the box empties the field and stores -1, also after unticking.
    form.DaysTyped("7");
    form.EndOfMonthClicked(true);
    EXPECT_EQ(form.DaysField(), "");
    EXPECT_TRUE(form.EndOfMonth());
    EXPECT_EQ(form.Result().daysInAdvance, -1);
    form.EndOfMonthClicked(false);
    EXPECT_EQ(form.Result().daysInAdvanceText, "-1");

    // Ticking the box over a refused text empties the field, which OK accepts.
    PreferencesForm refused(Stored("15"), "15");
    refused.DaysTyped("-5");
    refused.EndOfMonthClicked(true);
    EXPECT_TRUE(refused.OkEnabled());
    EXPECT_EQ(refused.Result().daysInAdvance, -1);

    // A field emptied by the user keeps the days the dialog opened with.
    PreferencesForm emptied(Stored("15"), "15");
    emptied.DaysTyped("");
    EXPECT_TRUE(emptied.OkEnabled());
    EXPECT_EQ(emptied.Result().daysInAdvanceText, "15");
}

TEST(PreferencesFormPrintFont, StepsStopAtTheBounds) {
    PreferencesForm form(Stored("15"), "15");
    for (int step : {+1, +1, +1, -1})
        form.StepPrintFontSize(step);
    EXPECT_EQ(form.PrintFontSize(), 10);
    EXPECT_EQ(form.Result().printFontSize, 10);

    UserPreferences big = Stored("15");
    big.printFontSize = 72;
    PreferencesForm top(big, "15");
    top.StepPrintFontSize(+1);
    EXPECT_EQ(top.PrintFontSize(), 72);

    // A size stored out of bounds opens inside them.
    UserPreferences zero = Stored("15");
    zero.printFontSize = 0;
    PreferencesForm bottom(zero, "15");
    EXPECT_EQ(bottom.PrintFontSize(), 1);
    bottom.StepPrintFontSize(-1);
    EXPECT_EQ(bottom.PrintFontSize(), 1);
}

class PreferencesRowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db"))); }
    UserPreferences Load() {
        UserPreferences row;
        LoadUserPreferences(general, row);
        return row;
    }
    TempDataFolder folder;
    wxSQLite3Database general;
};

TEST_F(PreferencesRowTest, OneUpdateStoresEveryEditedSettingAsTyped) {
    UserPreferences row = Load();
    const int listFont = row.listControlFontSize;
    row.separatorComma = false;
    row.dateOrder = 2;
    row.daysInAdvance = 12;
    row.displayAntiVirusMessage = true;
    row.displayPageSetupDialog = false;
    row.printFontSize = 10;
    row.displayTotalsToDate = true;
    row.principalCurrency = "JPY";
    row.cardPaymentSystem = "Pay'n go";
    StorePreferences(general, row);
    EXPECT_TRUE(general.GetAutoCommit());

    const UserPreferences stored = Load();
    EXPECT_FALSE(stored.separatorComma);
    EXPECT_EQ(stored.dateOrder, 2);
    EXPECT_EQ(stored.daysInAdvanceText, "12");
    EXPECT_TRUE(stored.displayAntiVirusMessage);
    EXPECT_FALSE(stored.displayPageSetupDialog);
    EXPECT_EQ(stored.listControlFontSize, listFont);
    EXPECT_EQ(stored.printFontSize, 10);
    EXPECT_TRUE(stored.displayTotalsToDate);
    EXPECT_EQ(stored.principalCurrency, "JPY");
    EXPECT_EQ(stored.cardPaymentSystem, "Pay'n go");
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Preferences"), 1);

    row.daysInAdvance = -1;
    StorePreferences(general, row);
    EXPECT_EQ(Load().daysInAdvanceText, "-1");
}

TEST_F(PreferencesRowTest, AFailedUpdateLeavesTheRowAsItWas) {
    const wxString before = DumpDatabase(general);
    general.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Preferences BEGIN SELECT RAISE(ABORT, 'full'); END");
    UserPreferences row = Load();
    row.cardPaymentSystem = "Visa";
    EXPECT_THROW(StorePreferences(general, row), wxSQLite3Exception);
    EXPECT_THROW(StoreFutureTransactionWarning(general, false), wxSQLite3Exception);
    EXPECT_TRUE(general.GetAutoCommit());
    general.ExecuteUpdate("DROP TRIGGER refuse");
    EXPECT_EQ(DumpDatabase(general), before);
}

TEST_F(PreferencesRowTest, FutureWarningFlagIsWrittenAlone) {
    const UserPreferences before = Load();
    StoreFutureTransactionWarning(general, false);
    EXPECT_FALSE(Load().displayFutureTransactionWarning);
    StoreFutureTransactionWarning(general, true);
    UserPreferences after = Load();
    EXPECT_TRUE(after.displayFutureTransactionWarning);
    EXPECT_EQ(after.daysInAdvanceText, before.daysInAdvanceText);
}

class CardInstrumentTest : public ::testing::Test {
protected:
    int Count(const char* sql, const wxString& value) {
        wxSQLite3Statement st = book.db.PrepareStatement(sql);
        st.Bind(1, value);
        return st.ExecuteScalar();
    }
    StatementBook book;
};

TEST_F(CardInstrumentTest, ANewCardSystemIsADebitOfCheckingAccounts) {
    const wxString name = wxString::FromUTF8("Carte d'Or");
    EXPECT_EQ(AddCardPaymentInstrument(book.db, name), CardInstrument::Added);
    EXPECT_TRUE(book.db.GetAutoCommit());
    wxSQLite3Statement st = book.db.PrepareStatement("SELECT Sens || Display || Checking || \"Checking Pro\" "
                                                     "|| \"Life Insurance\" || Savings || Stocks || Loan "
                                                     "FROM Instruments WHERE Instrument = ?");
    st.Bind(1, name);
    EXPECT_EQ(st.ExecuteQuery().GetAsString(0), "DYYYNNNN");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DBTerms WHERE en = ?1 AND fr = ?1", name), 1);

    wxArrayString labels, names, directions;
    ReadInstrumentsForAccountType(book.db, "Checking", labels, names, directions);
    const int at = names.Index(name);
    ASSERT_NE(at, wxNOT_FOUND);
    EXPECT_EQ(directions[at], "D");
    EXPECT_NE(labels.Index(name), wxNOT_FOUND);
    ReadInstrumentsForAccountType(book.db, "Loan", labels, names, directions);
    EXPECT_EQ(names.Index(name), wxNOT_FOUND);

    // Back to a name already recorded: nothing more, and no error.
    const wxString dump = DumpDatabase(book.db);
    EXPECT_EQ(AddCardPaymentInstrument(book.db, name), CardInstrument::AlreadyInstrument);
    EXPECT_EQ(AddCardPaymentInstrument(book.db, ""), CardInstrument::EmptyName);
    EXPECT_EQ(AddCardPaymentInstrument(book.db, "   "), CardInstrument::EmptyName);
    EXPECT_EQ(DumpDatabase(book.db), dump);
}

TEST_F(CardInstrumentTest, ATermLeftBehindIsKeptAndAFailureAddsNeitherRow) {
    book.db.ExecuteUpdate("INSERT INTO DBTerms (en, fr) VALUES ('Visa', 'Carte Visa')");
    EXPECT_EQ(AddCardPaymentInstrument(book.db, "Visa"), CardInstrument::Added);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Instruments WHERE Instrument = ?", "Visa"), 1);
    EXPECT_EQ(QueryRows(book.db, "SELECT en, fr FROM DBTerms WHERE en = 'Visa'"),
              TextList({"Visa|Carte Visa"}));

    // The term insert fails: the instrument row goes with it.
    book.db.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE INSERT ON DBTerms BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_THROW(AddCardPaymentInstrument(book.db, "Paylib"), wxSQLite3Exception);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Instruments WHERE Instrument = ?", "Paylib"), 0);
    EXPECT_TRUE(book.db.GetAutoCommit());
}

class PreferencesFollowUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        book.AddAccount({"Courant"});
        LoadSharedLists(book.db, lists);
        change.openYearLabel = change.currentYearLabel = "2026";
        change.todayIso = "2026-02-10";
        for (int day : {12, 16, 20, 24, 28}) {
            const wxString date = wxString::Format("2026-02-%02d", day);
            book.AddRow({day, "Courant", date, 100 * day},
                        day > 25 ? MovementTable::Pending : MovementTable::Posted);
        }
    }
    std::vector<wxString> Posted() { return book.Ordinals(MovementTable::Posted, "Courant"); }
    std::vector<wxString> Pending() { return book.Ordinals(MovementTable::Pending, "Courant"); }
    StatementBook book{"2026"};
    SharedLists lists;
    PreferencesChange change;
};

TEST_F(PreferencesFollowUpTest, TheCutoffMovesTheRowsBothWays) {
    change.oldCutoff = "2026-02-25";
    change.daysInAdvance = 5;
    PreferencesFollowUp result = FollowUpStoredPreferences(book.db, lists, change);
    EXPECT_EQ(result.cutoff, "2026-02-15");
    EXPECT_FALSE(result.moved.failed);
    EXPECT_EQ(result.moved.moved, 3u);
    EXPECT_EQ(Posted(), (std::vector<wxString>{"12"}));
    EXPECT_EQ(Pending(), (std::vector<wxString>{"16", "20", "24", "28"}));
    EXPECT_FALSE(result.cardChanged);

    change.oldCutoff = result.cutoff;
    change.daysInAdvance = 15;
    result = FollowUpStoredPreferences(book.db, lists, change);
    EXPECT_EQ(result.cutoff, "2026-02-25");
    EXPECT_EQ(Posted(), (std::vector<wxString>{"12", "16", "20", "24"}));
    EXPECT_EQ(Pending(), (std::vector<wxString>{"28"}));

    // The end of the month keeps the whole of February posted.
    change.oldCutoff = result.cutoff;
    change.daysInAdvance = -1;
    result = FollowUpStoredPreferences(book.db, lists, change);
    EXPECT_EQ(result.cutoff, "2026-02-32");
    EXPECT_EQ(Pending(), std::vector<wxString>{});
}

TEST_F(PreferencesFollowUpTest, AnotherYearKeepsNothingPendingAndAnUnchangedCutoffMovesNothing) {
    change.openYearLabel = "2025";
    change.oldCutoff = "9999-99-99";
    change.daysInAdvance = 5;
    EXPECT_EQ(FollowUpStoredPreferences(book.db, lists, change).cutoff, "9999-99-99");
    EXPECT_EQ(Pending(), (std::vector<wxString>{"28"}));

    change.openYearLabel = "2026";
    change.oldCutoff = "2026-02-25";
    change.daysInAdvance = 15;
    const wxString dump = DumpDatabase(book.db);
    const PreferencesFollowUp same = FollowUpStoredPreferences(book.db, lists, change);
    EXPECT_EQ(same.cutoff, "2026-02-25");
    EXPECT_EQ(same.moved.moved, 0u);
    EXPECT_EQ(DumpDatabase(book.db), dump);
}

TEST_F(PreferencesFollowUpTest, AChangedCardSystemIsRecordedOnce) {
    change.oldCutoff = "2026-02-25";
    change.daysInAdvance = 15;
    change.oldCardSystem = "";
    change.newCardSystem = wxString::FromUTF8("Carte d'Or");
    PreferencesFollowUp result = FollowUpStoredPreferences(book.db, lists, change);
    EXPECT_TRUE(result.cardChanged);
    EXPECT_EQ(result.card, CardInstrument::Added);

    change.oldCardSystem = change.newCardSystem;
    change.newCardSystem = "Visa";
    EXPECT_EQ(FollowUpStoredPreferences(book.db, lists, change).card, CardInstrument::Added);
    change.oldCardSystem = "Visa";
    change.newCardSystem = wxString::FromUTF8("Carte d'Or");
    result = FollowUpStoredPreferences(book.db, lists, change);
    EXPECT_EQ(result.card, CardInstrument::AlreadyInstrument);
    EXPECT_TRUE(result.cardError.empty());
    EXPECT_EQ(
        book.db.ExecuteScalar("SELECT COUNT(*) FROM Instruments WHERE Instrument IN ('Visa', 'Carte d''Or')"),
        2);

    // A failure is reported, not thrown: the rest of the follow-up stands.
    book.db.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE INSERT ON Instruments BEGIN SELECT RAISE(ABORT, 'full'); END");
    change.oldCardSystem = "Visa";
    change.newCardSystem = "Paylib";
    result = FollowUpStoredPreferences(book.db, lists, change);
    EXPECT_TRUE(result.cardChanged);
    EXPECT_FALSE(result.cardError.empty());
}

} // namespace
