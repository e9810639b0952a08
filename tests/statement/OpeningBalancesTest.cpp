/*
 * Checks that the accounts of a year open at the balance they closed with the year before. The
 * first test gives ClosingBalance rows held in memory. The fixture's tests build two yearly files,
 * fill the older one through Row, run GenerateOpeningBalances and read the stored result back,
 * mostly through Balances. Rows added by Row are validated, because a row that is not makes the
 * whole computation refuse. The file list puts the general database first and then the years from
 * oldest to newest, and the tests pick their file by index.
 */
#include "statement/OpeningBalances.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

using Rows = std::vector<wxString>;

// Credits add, debits subtract, and a value row replaces the balance despite its "C": 100000 +
// 50000 - 20000 = 130000, then "Year-end value" makes it 150000, where adding would give 280000.
// Order matters, since a credit after the value still counts: 150000 + 50000 = 200000.
TEST(OpeningBalances, ClosingBalanceAddsMovementsAndTakesValuations) {
    const BalanceRow credit{50000, "C", "Transfer received"}, debit{20000, "D", "Check"};
    const BalanceRow yearEnd{150000, "C", "Year-end value"}, update{140000, "C", "Update value"};
    const BalanceRow deposit{100000, "C", "Deposit"}, valued{1150000, "C", "Update value"};
    struct Case {
        long long opening;
        std::vector<BalanceRow> rows;
        long long expected;
    } cases[] = {
        {100000, {credit, debit}, 130000},
        // A value row sets the balance: it is measured from the balance the movements before it made.
        {100000, {credit, debit, yearEnd}, 150000},
        {100000, {credit, debit, yearEnd, update}, 140000},
        {100000, {yearEnd, credit}, 200000}, // what moved after the value counts on top of it
        {100000, {}, 100000},
        // A life insurance: 10 000,00, a deposit of 1 000,00, valued 11 500,00.
        {1000000, {deposit, valued}, 1150000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClosingBalance(c.opening, c.rows), c.expected) << c.rows.size();
}

class OpeningBalancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This path takes index 0, so files[1] is 2023 and files[2] is 2024. SetUp makes databases
        // for the two years only.
        files.Add(folder.Path("Quendrix.db"));
        for (const char* label : {"2023", "2024"}) {
            files.Add(folder.Path(wxString("Quendrix") + label + ".db"));
            MakeYearDatabase(files.Last());
        }
        // Opened without the create flag, so the file must have been made by the loop above.
        previous.Open(files[1], wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(previous, "Bank", "Checking", 0, 100000);
        AddAccount(previous, "Assurance d'Anne", "Life Insurance", 1, 100000);
        Row(1, "Bank", "2023-02-01", 50000, "C", "Transfer received");
        Row(2, "Bank", "2023-03-01", 20000, "D", "Check");
        Row(3, "Assurance d'Anne", "2023-02-01", 50000, "C", "Transfer received");
        Row(4, "Assurance d'Anne", "2023-03-01", 20000, "D", "Check");
        Row(5, "Assurance d'Anne", "2023-12-31", 150000, "C", "Year-end value");
        // A composite debit: its total counts, its items do not.
        Row(6, "Bank", "2023-04-01", 3000, "D", "Debit card", "Global");
        Row(7, "Bank", "2023-04-01", 1000, "D", "Debit card", "Detail");
        Row(8, "Bank", "2023-04-01", 2000, "D", "Debit card", "Detail");

        // Accounts known to both years start at 0 here, so any other balance was computed. "New"
        // has no counterpart last year and starts at 555 to show that it is left alone.
        open.Open(files[2], wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(open, "Bank", "Checking", 0, 0);
        AddAccount(open, "Assurance d'Anne", "Life Insurance", 1, 0);
        AddAccount(open, "New", "Savings", 2, 555);
        AddAccount(open, "PEA", "Stocks", 3);
        AddAccount(open, "All", "Consolidation", 4);
    }
    void Row(long long ordinal, const wxString& account, const wxString& date, long long cents,
             const wxString& direction, const wxString& instrument, const wxString& nature = wxString()) {
        MovementRow row = Movement(ordinal, account, date, cents, direction);
        row.instrument = instrument;
        row.nature = nature;
        // "R" is the validated mark. Any other mark on these rows would stop the computation.
        row.rapprochement = "R";
        AddMovement(previous, MovementTable::Posted, row);
    }
    Rows Balances() {
        // Joins name and balance into one text per account, in rank order. "PEA" and "All" do not
        // show up in it, as a share account and a consolidated one are not in this table.
        return ColumnTexts(open, "SELECT Compte || '=' || SoldeInitial FROM ComptesCourants ORDER BY RANK");
    }

    TempDataFolder folder;
    wxArrayString files;
    wxSQLite3Database previous;
    wxSQLite3Database open;
};

TEST_F(OpeningBalancesTest, EveryAccountTakesLastYearsClosingBalance) {
    const OpeningBalancesResult result = GenerateOpeningBalances(open, files, files[2]);
    ASSERT_EQ(result.outcome, OpeningBalancesResult::Outcome::Updated);
    // 100000 + 50000 - 20000 - 3000 for the bank; the insurance takes its year-end value.
    EXPECT_EQ(Balances(), (Rows{"Bank=127000", "Assurance d'Anne=150000", "New=555"}));
    // An account without a previous year is reported as skipped and keeps its own balance.
    EXPECT_EQ(result.skipped, Rows{"New"});
    EXPECT_EQ(
        OpeningBalancesMessage(result),
        "Opening balances of all accounts are up to date.\nA budget is created on the basis of last year.");
    // Computed again from the same data, the same balances.
    GenerateOpeningBalances(open, files, files[2]);
    // The second run starts from last year's opening balance again, not from the 127000 already
    // stored.
    EXPECT_EQ(Balances(), (Rows{"Bank=127000", "Assurance d'Anne=150000", "New=555"}));
}

TEST_F(OpeningBalancesTest, ALifeInsuranceOpensAtItsLastRecordedValue) {
    // 1000000 + 100000 would make 1100000, but the later "Update value" sets 1150000. The ranks
    // differ, 2 last year and 5 now, so the accounts are paired by name.
    AddAccount(previous, "Vie", "Life Insurance", 2, 1000000);
    AddAccount(open, "Vie", "Life Insurance", 5, 0);
    Row(20, "Vie", "2023-05-02", 100000, "C", "Deposit");
    Row(21, "Vie", "2023-11-30", 1150000, "C", "Update value");
    const OpeningBalancesResult result = GenerateOpeningBalances(open, files, files[2]);
    ASSERT_EQ(result.outcome, OpeningBalancesResult::Outcome::Updated);
    EXPECT_EQ(ColumnTexts(open, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Vie'"),
              Rows{"1150000"});
}

TEST_F(OpeningBalancesTest, ATransactionNotValidatedLastYearChangesNoAccount) {
    for (const char* mark : {"r", "", "NULL"}) {
        SCOPED_TRACE(mark);
        // Each pass adds row 9 afresh, so the one from the pass before must go first. The first
        // pass deletes nothing.
        previous.ExecuteUpdate("DELETE FROM Mouvements WHERE Ordinal = 9");
        Row(9, "Assurance d'Anne", "2023-06-01", 100, "D", "Check");
        wxSQLite3Statement st =
            previous.PrepareStatement("UPDATE Mouvements SET Rapprochement = ? WHERE Ordinal = 9");
        // For the "NULL" case the parameter is left unbound, which SQLite stores as NULL.
        if (wxString(mark) != "NULL") st.Bind(1, wxString(mark));
        st.ExecuteUpdate();

        const OpeningBalancesResult result = GenerateOpeningBalances(open, files, files[2]);
        EXPECT_EQ(result.outcome, OpeningBalancesResult::Outcome::NotReconciled);
        EXPECT_EQ(result.account, "Assurance d'Anne");
        // The bank's rows are all validated, yet its balance stays 0 too: one unvalidated row
        // anywhere stops the update for every account.
        EXPECT_EQ(Balances(), (Rows{"Bank=0", "Assurance d'Anne=0", "New=555"}));
        EXPECT_EQ(
            OpeningBalancesMessage(result),
            "Calculation of initial balance of 'Assurance d'Anne' for the current exercise requires that all "
            "transactions of the previous exercise are reconciled and validated.\n\n");
    }
}

TEST_F(OpeningBalancesTest, TheOldestYearHasNothingToComputeFrom) {
    const wxString before = DumpDatabase(previous);
    // The only file listed before files[1] is the general database, which must not be taken for a
    // previous year.
    const OpeningBalancesResult result = GenerateOpeningBalances(previous, files, files[1]);
    EXPECT_EQ(result.outcome, OpeningBalancesResult::Outcome::NoPreviousYear);
    EXPECT_EQ(DumpDatabase(previous), before);
    EXPECT_FALSE(OpeningBalancesMessage(result).empty());
}

} // namespace
