// Reconciliation on real yearly files: ticking a row, validating or clearing the ticked rows, the
// validation date and the accounts' Matched flags.
#include "statement/Reconciliation.h"

#include "statement/StatementModel.h"
#include "statement/StatementOrder.h"
#include "statement/StatementRows.h"
#include "tests/support/FailingCommit.h"
#include "tests/support/StatementBook.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>

namespace {

// Holds a yearly file and the statement model filled from it. The Stored and Matched helpers read
// the file, so a test can check that file and model agree after each operation.
class ReconciliationTest : public ::testing::Test {
protected:
    // Fills the model from the file as it stands, so rows must be added before this call. The end
    // of the year as latest date keeps all the rows of these tests in view.
    void Show(const wxString& account, int64_t opening) {
        model.ShowAccount(account, "Checking", opening);
        StatementDisplaySettings s;
        s.comma = true;
        s.dateOrder = 1;
        s.today = "2024-06-15";
        model.SetDisplaySettings(s);
        StatementFill fill;
        fill.latestDate = "2024-12-31";
        fill.orderTail = kDefaultStatementOrderTail;
        // A failed ASSERT leaves only this helper. The test goes on, with the failure recorded.
        ASSERT_TRUE(model.Fill(book.db, fill));
    }
    wxString StoredMark(int64_t ordinal) {
        return book.db
            .ExecuteQuery(wxString::Format("SELECT Rapprochement FROM Mouvements WHERE Ordinal = %lld",
                                           static_cast<long long>(ordinal)))
            .GetAsString(0);
    }
    wxString StoredDate(int64_t ordinal) {
        return book.db
            .ExecuteQuery(wxString::Format("SELECT DateValidationRap FROM Mouvements WHERE Ordinal = %lld",
                                           static_cast<long long>(ordinal)))
            .GetAsString(0);
    }
    wxString Matched(const wxString& account) {
        wxSQLite3Statement st =
            book.db.PrepareStatement("SELECT Matched FROM ComptesCourants WHERE Compte = ?");
        // The name is bound, not pasted into the SQL, so a quote in it does no harm.
        st.Bind(1, account);
        return st.ExecuteQuery().GetAsString(0);
    }
    StatementBook book;
    StatementModel model;
};

TEST(ReconciliationDate, FollowsTheStatementDay) {
    struct Case {
        const char* bankDate;
        int day;
        const char* expected;
    } cases[] = {
        {"2024-03-31", 99, "2024-03-01"}, // month's end: the month's first day
        {"2024-01-15", 15, "2023-12-15"}, // January goes back to December of the year before
        {"2024-07-10", 10, "2024-06-10"}, {"2024-07-10", 0, "2024-08-02"}, // no statement day: today
        // No bank-statement date shown (a savings account): the statement its day last ended.
        {"", 15, "2024-06-15"}, {"", 99, "2024-08-01"}, {"", 2, "2024-07-02"}, {"", 0, "2024-08-02"},
        // Day 31: the caption shows November's last day; the statement started on October's 31st.
        {"2026-11-30", 31, "2026-10-31"}, {"2024-03-31", 31, "2024-02-29"}, {"2024-03-30", 30, "2024-02-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bankDate);
        // The result is the start of the statement period. With no bank date and day 15, on
        // 2024-08-02 the last statement ended on 15 July and so began on 15 June. With day 2, the
        // one ending today already counts, which gives 2 July. A day the month lacks falls back to
        // its last: day 31 in February 2024 gives the 29th.
        EXPECT_EQ(c.expected, Reconciliation::ValidationDate(c.bankDate, c.day, "2024-08-02"));
    }
}

TEST(ReconciliationDate, AValidationInAnotherYearStoresADateOfTheOpenYear) {
    // 2026 open, validated on 12 January 2027; then 2027 open before it began.
    struct Case {
        const char* what;
        const char* bankDate;
        int day;
        // The first and last days of the open year bound the result. Today's 2027-01-12 is brought
        // back to 2026-12-31. One month before 2027-01-15 is 2026-12-15, which is raised to
        // 2027-01-01.
        const char *today, *first, *last, *expected;
    } cases[] = {
        {"December's statement, month's end", "2026-12-31", 99, "2027-01-12", "2026-01-01", "2026-12-31",
         "2026-12-01"},
        {"December's statement, day 15", "2026-12-15", 15, "2027-01-12", "2026-01-01", "2026-12-31", "2026-11-15"},
        {"a savings account, day 15", "", 15, "2027-01-12", "2026-01-01", "2026-12-31", "2026-11-15"},
        {"no statement day: the year's last day", "", 0, "2027-01-12", "2026-01-01", "2026-12-31", "2026-12-31"},
        {"a year not begun: never the year before", "2027-01-15", 15, "2026-06-15", "2027-01-01", "2027-12-31",
         "2027-01-01"},
        {"no statement day in a year not begun", "", 0, "2026-06-15", "2027-01-01", "2027-12-31", "2027-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reconciliation::ValidationDate(c.bankDate, c.day, c.today, c.first, c.last), c.expected);
    }
}

TEST_F(ReconciliationTest, ToggleWritesTheMarkThenMovesCountsBalanceAndButton) {
    book.AddAccount({"Courant", "Checking", 100000});
    book.AddRow({1, "Courant", "2024-02-01", 4500, "D"});
    book.AddRow({2, "Courant", "2024-02-02", 1000, "C", "Check", "X", "Food", "R"});
    Show("Courant", 100000);
    // Toggle works on a line of the model, while the stored marks are looked up by ordinal, so the
    // line has to be found first.
    const long debit = model.FindOrdinal(1);
    // 101000: the opening 100000 plus the validated credit of 1000. The unmarked debit does not
    // count yet.
    const int64_t before = model.ReconciledBalance();
    ASSERT_FALSE(model.Commands().validateRecon);

    // Toggle returns the new mark. Ticking the debit takes 4500 off the reconciled balance at
    // once, leaving 96500, since "r" counts there just as "R" does.
    EXPECT_EQ("r", Reconciliation::Toggle(book.db, model, debit));
    EXPECT_EQ("r", StoredMark(1));
    EXPECT_EQ("r", model.MarkOf(debit));
    EXPECT_EQ(before - 4500, model.ReconciledBalance());
    EXPECT_EQ(1, model.TickedCount());
    // No row is left without a mark: one is ticked and the other validated.
    EXPECT_EQ(0, model.OpenCount());
    EXPECT_TRUE(model.Commands().validateRecon);
    EXPECT_TRUE(model.ValidateReconHighlighted());

    // Unticking the last "r" row disables the button again.
    EXPECT_EQ("", Reconciliation::Toggle(book.db, model, debit));
    EXPECT_EQ("", StoredMark(1));
    EXPECT_EQ(before, model.ReconciledBalance());
    EXPECT_FALSE(model.Commands().validateRecon);
    EXPECT_FALSE(model.ValidateReconHighlighted());

    // A validated row loses its mark (the window asks first).
    const long validated = model.FindOrdinal(2);
    // A validated row goes straight to no mark, not back to "r". Its credit leaves the balance,
    // which falls to the opening 100000.
    EXPECT_EQ("", Reconciliation::Toggle(book.db, model, validated));
    EXPECT_EQ("", StoredMark(2));
    EXPECT_EQ(before - 1000, model.ReconciledBalance());
    EXPECT_EQ(0, model.MarkedCount());
}

TEST_F(ReconciliationTest, FailedToggleLeavesFileAndModelAsTheyWere) {
    book.AddAccount({"Courant", "Checking", 0});
    book.AddRow({1, "Courant", "2024-02-01", 4500, "D"});
    Show("Courant", 0);
    const int64_t balance = model.ReconciledBalance();
    // The mark is written before the commit fails, so the exception comes late. The model may
    // change only once the commit has succeeded, or it would show a mark the file does not hold.
    MakeCommitFailAfterWriteTo(book.db, "Mouvements");
    EXPECT_THROW(Reconciliation::Toggle(book.db, model, 0), wxSQLite3Exception);
    LetCommitSucceed(book.db);
    EXPECT_EQ("", StoredMark(1));
    EXPECT_EQ("", model.MarkOf(0));
    EXPECT_EQ(balance, model.ReconciledBalance());
    EXPECT_EQ(0, model.TickedCount());
    EXPECT_FALSE(model.Commands().validateRecon);
}

// A grouped row's mark reaches its own items only; a plain row or another account's row with the
// same note (here one holding a quote) keeps its mark.
TEST_F(ReconciliationTest, GroupedRowMarksOnlyItsOwnGroup) {
    book.AddAccount({"Courant", "Checking", 0});
    book.AddAccount({"Livret", "Savings", 0});
    const wxString note = "lot d'avril";
    book.AddRow(
        {1, "Courant", "2024-04-01", 10000, "D", "Check", "Shop", "Grouped debits", "", "Global", note});
    book.AddRow({2, "Courant", "2024-04-01", 6000, "D", "Check", "Shop", "Food", "", "Detail", note});
    book.AddRow({3, "Courant", "2024-04-01", 4000, "D", "Check", "Shop", "Car", "", "Multi", note});
    book.AddRow({4, "Courant", "2024-04-02", 500, "D", "Check", "Shop", "Food", "", "", note});
    book.AddRow({5, "Livret", "2024-04-01", 700, "D", "Check", "Shop", "Food", "", "Detail", note});
    // An item of amount 0 changes no total but belongs to the group all the same, so it must take
    // the mark.
    book.AddRow({6, "Courant", "2024-04-01", 0, "D", "Check", "Shop", "Food", "", "Split", note});
    Show("Courant", 0);
    const long grouped = model.FindOrdinal(1);
    // Stops here if the row is not in the statement, as the calls below need a valid line.
    ASSERT_GE(grouped, 0);
    ASSERT_TRUE(model.IsGroupedRow(grouped));
    Reconciliation::Toggle(book.db, model, grouped);
    EXPECT_EQ("r", StoredMark(1));
    EXPECT_EQ("r", StoredMark(2));
    EXPECT_EQ("r", StoredMark(3));
    EXPECT_EQ("r", StoredMark(6));
    EXPECT_EQ("", StoredMark(4));
    EXPECT_EQ("", StoredMark(5));

    // Validating the grouped row takes its items along: their "r" becomes "R" and they receive the
    // date as well.
    Reconciliation::Validate(book.db, model, true, "2024-04-30");
    EXPECT_EQ("R", StoredMark(2));
    EXPECT_EQ("2024-04-30", StoredDate(3));
    EXPECT_EQ("R", StoredMark(6));
    EXPECT_EQ("", StoredMark(4));
    EXPECT_EQ("", StoredMark(5));
}

TEST_F(ReconciliationTest, ValidationTurnsTickedRowsIntoValidatedAndSetsMatched) {
    book.AddAccount({"Courant", "Checking", 0});
    book.AddAccount({"Livret", "Savings", 0});
    book.AddRow({1, "Courant", "2024-02-01", 4500, "D", "Check", "A", "Food", "r"});
    book.AddRow({2, "Courant", "2024-02-03", 2000, "C", "Check", "B", "Food", "R"});
    book.AddRow({3, "Courant", "2024-02-05", 100, "D", "Check", "C", "Food", ""});
    book.AddRow({4, "Courant", "2024-02-06", 300, "D", "Check", "D", "Food", "r"});
    Show("Courant", 0);

    // One unmarked row: validated, but the account is not matched.
    auto outcome = Reconciliation::Validate(book.db, model, true, "2024-03-01");
    // Rows 1 and 4 change. Row 2 was validated already and is not reported again.
    EXPECT_EQ(2u, outcome.changedLines.size());
    EXPECT_FALSE(outcome.matched);
    EXPECT_EQ("N", Matched("Courant"));
    EXPECT_EQ("R", StoredMark(1));
    EXPECT_EQ("2024-03-01", StoredDate(4));
    // Row 3 was not ticked, so it gets no date.
    EXPECT_EQ("", StoredDate(3));
    EXPECT_EQ(0, model.TickedCount());
    // Ticked rows and marked rows are counted apart: validation brings the ticked count to 0,
    // while the three "R" rows remain marked.
    EXPECT_EQ(3, model.MarkedCount());
    EXPECT_FALSE(model.Commands().validateRecon);

    // Every row "r" or "R" (the Totals and Net lines are no rows): matched.
    Reconciliation::Toggle(book.db, model, model.FindOrdinal(3));
    // Makes sure the statement does end with lines that are no transactions. Without them the
    // check below would not show that they are ignored.
    ASSERT_GT(model.LineCount(), model.TransactionLineCount());
    outcome = Reconciliation::Validate(book.db, model, true, "2024-03-01");
    EXPECT_TRUE(outcome.matched);
    EXPECT_EQ("Y", Matched("Courant"));
}

// "All accounts are reconciled" is said from the rows themselves: every account is made with
// Matched "Y", so the flags alone would say it while another account holds unmarked rows.
TEST_F(ReconciliationTest, AllAccountsReconciledOnlyWhenNoRowOfACashAccountIsLeftUnvalidated) {
    book.AddAccount({"Courant", "Checking", 0});
    book.AddAccount({"Livret", "Savings", 0});
    book.AddAccount({"PEA", "Stocks", 0});
    book.AddRow({1, "Courant", "2024-02-01", 4500, "D", "Check", "A", "Food", "r"});
    book.AddRow({2, "Livret", "2024-02-03", 2000, "C", "Check", "B", "Food", ""});
    book.AddRow({3, "Livret", "2024-02-04", 1000, "C", "Check", "B", "Food", "R"});
    book.AddRow({4, "PEA", "2024-02-05", 100, "D", "Check", "C", "Food", ""});
    // Sets the flags by hand to the state in which they would wrongly answer for Livret, whose row
    // 2 has no mark.
    book.db.ExecuteUpdate("UPDATE ComptesCourants SET Matched = 'Y'");
    Show("Courant", 0);
    Reconciliation::Validate(book.db, model, true, "2024-03-01");
    ASSERT_EQ("Y", Matched("Courant"));
    // PEA has an unmarked row too, but as a share account it is not among the names searched.
    EXPECT_EQ("Livret", Reconciliation::FirstUnvalidatedAccount(
                            book.db, Reconciliation::ReconciledAccountNames(book.db)));
    EXPECT_FALSE(Reconciliation::AllAccountsReconciled(book.db));

    // A row without any mark (NULL, as older files hold it) is not validated either; a share
    // account's rows are not reconciled against a bank.
    book.db.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = NULL WHERE Ordinal = 2");
    EXPECT_FALSE(Reconciliation::AllAccountsReconciled(book.db));
    book.db.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = 'R' WHERE Ordinal = 2");
    // PEA's unmarked row is still there and does not prevent the answer.
    EXPECT_TRUE(Reconciliation::AllAccountsReconciled(book.db));
}

TEST_F(ReconciliationTest, RemovalClearsTickedRowsWithTheDateAndGivesBackTheBalance) {
    book.AddAccount({"Courant", "Checking", 0});
    book.AddRow({1, "Courant", "2024-02-01", 4500, "D", "Check", "A", "Food", "r"});
    book.AddRow({2, "Courant", "2024-02-03", 2000, "C", "Check", "B", "Food", "R"});
    Show("Courant", 0);
    // Both marks count: 2000 - 4500 = -2500.
    ASSERT_EQ(-2500, model.ReconciledBalance());
    // With false, Validate clears the ticked rows instead of validating them. Rows marked "R" stay
    // as they are.
    const auto outcome = Reconciliation::Validate(book.db, model, false, "2024-01-01");
    EXPECT_EQ(1u, outcome.changedLines.size());
    EXPECT_EQ("", StoredMark(1));
    // The date is written to the cleared row as well.
    EXPECT_EQ("2024-01-01", StoredDate(1));
    EXPECT_EQ("R", StoredMark(2));
    // The ticked debit no longer counts: -2500 + 4500 = 2000.
    EXPECT_EQ(2000, model.ReconciledBalance());
    // Row 1 has no mark any more, so the account cannot be matched.
    EXPECT_EQ("N", Matched("Courant"));
}

TEST_F(ReconciliationTest, FailedValidationRollsBackEverything) {
    book.AddAccount({"Courant", "Checking", 0});
    book.AddRow({1, "Courant", "2024-02-01", 4500, "D", "Check", "A", "Food", "r"});
    book.AddRow({2, "Courant", "2024-02-03", 2000, "C", "Check", "B", "Food", "r"});
    Show("Courant", 0);
    // The failure is tied to the write of the account's flag, not to that of the rows. The marks
    // going back to "r" shows that both writes share one transaction.
    MakeCommitFailAfterWriteTo(book.db, "ComptesCourants");
    EXPECT_THROW(Reconciliation::Validate(book.db, model, true, "2024-03-01"), wxSQLite3Exception);
    LetCommitSucceed(book.db);
    EXPECT_EQ("r", StoredMark(1));
    EXPECT_EQ("r", StoredMark(2));
    EXPECT_EQ("r", model.MarkOf(0));
    // The model still counts both ticks, so the validation can be tried again.
    EXPECT_EQ(2, model.TickedCount());
    // Both rows were ticked, so a validation that went through would have set "Y".
    EXPECT_EQ("N", Matched("Courant"));
}

TEST_F(ReconciliationTest, RefusedOnInactiveAccountAndConsolidatedStatement) {
    // The last value is the active flag. Filling the model does not pass it on, so the button is
    // still enabled until SetAccountActive is called.
    book.AddAccount({"Ancien", "Checking", 0, "Y", "N"});
    book.AddRow({1, "Ancien", "2024-02-01", 4500, "D", "Check", "A", "Food", "r"});
    Show("Ancien", 0);
    // The button stays off once the window has told the model the account is inactive.
    EXPECT_TRUE(model.Commands().validateRecon);
    model.SetAccountActive(false);
    EXPECT_FALSE(model.Commands().validateRecon);
    // The refusal is silent: no exception, just an outcome without changed lines, and the file
    // keeps its "r".
    EXPECT_TRUE(Reconciliation::Validate(book.db, model, true, "2024-03-01").changedLines.empty());
    EXPECT_EQ("r", StoredMark(1));

    // The ticked row is now seen through a consolidated statement, where Validate again changes
    // nothing.
    model.ShowConsolidated("Tout", {"Ancien"}, 0);
    StatementFill fill;
    fill.latestDate = "2024-12-31";
    fill.orderTail = kDefaultStatementOrderTail;
    ASSERT_TRUE(model.Fill(book.db, fill));
    EXPECT_TRUE(Reconciliation::Validate(book.db, model, true, "2024-03-01").changedLines.empty());
    EXPECT_EQ("r", StoredMark(1));
}

// A share statement's marks live in the share table, which keeps no validation date; the share
// account's Matched flag follows its own rows.
TEST_F(ReconciliationTest, ShareStatementTicksAndValidatesItsOwnRows) {
    book.AddAccount({"PEA", "Stocks", 0});
    book.db.ExecuteUpdate("INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched) VALUES ('PEA', "
                          "'Stocks', 0, 'Y', 'N')");
    AddShareOperation(book.db, 7, "PEA", "2024-03-01", "Buy", "ACME", 10, 100000, 500);
    AddShareOperation(book.db, 8, "PEA", "2024-04-01", "Sell", "ACME", -4, 60000, 200);
    model.ShowShareAccount("PEA", TransactionFillTotals());
    ASSERT_TRUE(model.FillShares(book.db, ""));
    // StoredMark reads the cash table, so the share rows need a reader of their own.
    auto mark = [this](int ordinal) {
        return book.db.ExecuteQuery(wxString::Format("SELECT Rapprochement FROM MouvementsTitres WHERE Ordinal = %d",
                                                     ordinal))
            .GetAsString(0);
    };

    EXPECT_EQ(Reconciliation::Toggle(book.db, model, 1), "r");
    EXPECT_EQ(mark(8), "r");
    EXPECT_EQ(model.TickedCount(), 1);
    const auto outcome = Reconciliation::Validate(book.db, model, true, "2024-05-01");
    // The outcome gives lines of the model, not ordinals: 1, where the file's row is 8.
    EXPECT_EQ(outcome.changedLines, std::vector<long>{1});
    EXPECT_EQ(mark(8), "R");
    EXPECT_EQ(model.CellText(1, 9), "R");
    // Operation 7 was never ticked, so one row remains unvalidated and the account stays
    // unmatched.
    EXPECT_EQ(book.db.ExecuteQuery("SELECT Matched FROM ComptesTitres WHERE Compte = 'PEA'").GetAsString(0), "N");
}

} // namespace
