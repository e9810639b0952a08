// The rows and balances of a cash statement, read from a real yearly file.
#include "statement/StatementRows.h"

#include "common/ListColumnLayouts.h"
#include "tests/support/StatementBook.h"

#include <gtest/gtest.h>

namespace {

// A fixed day keeps the balances independent of the clock. It falls between the fixture's rows of
// 2024-03-05 and 2024-06-20, which is what makes the balance to date differ from the projected
// one.
const wxString kToday = "2024-06-15";

// The opening balance travels in the request, in cents, next to the account names, so a test that
// checks balances must pass the figure it gave to AddAccount. The fill settings decide the
// expected cell texts: a decimal comma as in 2500,00 and the day first as in 10-01-2024.
StatementRequest Request(const std::vector<wxString>& accounts, int64_t opening, const wxString& latest,
                         const wxString& tail = kDefaultStatementOrderTail) {
    StatementRequest r;
    r.accounts = accounts;
    r.latestDate = latest;
    r.orderTail = tail;
    r.openingBalance = opening;
    r.fill.comma = true;
    r.fill.dateOrder = 1;
    r.fill.today = kToday;
    return r;
}

// Leaves out the summary lines, so index n in the result is the nth transaction and the expected
// lists need no entries for the totals.
std::vector<wxString> Column(const StatementContents& c, int column) {
    std::vector<wxString> cells;
    for (const TransactionLine& line : c.lines)
        if (line.kind == LineKind::Transaction) cells.push_back(line.cells[column]);
    return cells;
}

// GoogleTest builds a new fixture object for each test, so accounts and rows added inside one test
// do not reach the others.
class StatementRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        book.AddAccount({"Courant", "Checking", 100000});
        book.AddAccount({"Epargne", "Savings", 0});
        // Out of date order on purpose; one row after today, one after the cut-off, a composite
        // group with its items, another account's row.
        book.AddRow({5, "Courant", "2024-06-20", 3000, "D", "Check", "Garage", "Car", "r"});
        book.AddRow({1, "Courant", "2024-01-10", 250000, "C", "Transfer received", "Salary", "Income", "R"});
        book.AddRow({2, "Courant", "2024-02-01", 4500, "D", "Debit card", "Market", "Food", ""});
        book.AddRow(
            {3, "Courant", "2024-03-05", 10000, "D", "Check", "Shop", "Grouped debits", "", "Global"});
        // This item belongs to the group in row 3, whose 100,00 already covers it. Counting both
        // would take its 60,00 off the balance twice.
        book.AddRow({4, "Courant", "2024-03-05", 6000, "D", "Check", "Shop", "Food", "", "Detail"});
        // A single cent, so that a balance which wrongly takes in this late row, or wrongly omits
        // it, is off by exactly 1.
        book.AddRow({6, "Courant", "2024-09-01", 1, "D"});
        book.AddRow({7, "Epargne", "2024-02-01", 99999, "C"});
    }
    StatementBook book;
};

// Of the seven rows, 4 is an item of a group, 6 lies past the latest date and 7 belongs to another
// account, which leaves 1, 2, 3 and 5.
TEST_F(StatementRowsTest, ListsTheAccountsRowsUpToTheLatestDateWithTheirBalances) {
    const StatementContents c = LoadStatementContents(book.db, Request({"Courant"}, 100000, "2024-07-15"));
    ASSERT_TRUE(c.HasRows());
    EXPECT_EQ(Column(c, kColOrdinal), (std::vector<wxString>{"1", "2", "3", "5"}));
    EXPECT_EQ(Column(c, kColTransactionDate),
              (std::vector<wxString>{"10-01-2024", "01-02-2024", "05-03-2024", "20-06-2024"}));
    EXPECT_EQ(Column(c, kColCredit)[0], "2500,00");
    EXPECT_EQ(Column(c, kColDebit)[2], "100,00");
    // Opening 1000,00 + 2500,00 - 45,00 - 100,00 up to today; the row after today is still projected.
    EXPECT_EQ(c.totals.balanceToDate, 100000 + 250000 - 4500 - 10000);
    EXPECT_EQ(c.totals.projectedBalance, 100000 + 250000 - 4500 - 10000 - 3000);
    // Only the rows marked R or r count, here 1 and 5. Row 5 is included although it is dated
    // after today, so this balance follows the marks and not the date.
    EXPECT_EQ(c.totals.reconciledBalance, 100000 + 250000 - 3000);
    EXPECT_EQ(c.totals.ticked, 1);
    EXPECT_EQ(c.totals.other, 1);
    EXPECT_EQ(c.totals.open, 2);
    EXPECT_EQ(c.totals.accountingDates.size(), 4u);
    // "Totals" and "Net" follow the rows.
    ASSERT_EQ(c.lines.size(), 6u);
    // The four transactions take indexes 0 to 3, so the summary lines start at 4.
    EXPECT_EQ(c.lines[4].kind, LineKind::Totals);
    EXPECT_EQ(c.lines[5].kind, LineKind::Net);
}

// With no transaction the summary lines are left out too, and each balance is the opening one,
// negative sign kept.
TEST_F(StatementRowsTest, AnAccountWithoutRowsKeepsItsOpeningBalance) {
    book.AddAccount({"Vide", "Checking", -2500});
    const StatementContents c = LoadStatementContents(book.db, Request({"Vide"}, -2500, "2024-07-15"));
    EXPECT_FALSE(c.HasRows());
    EXPECT_TRUE(c.lines.empty());
    EXPECT_EQ(c.totals.balanceToDate, -2500);
    EXPECT_EQ(c.totals.projectedBalance, -2500);
    EXPECT_EQ(c.totals.reconciledBalance, -2500);
}

TEST_F(StatementRowsTest, NamesAreBoundValuesAndMembersAreListedTogether) {
    // A quote in a name neither breaks the query nor widens it.
    book.AddAccount({"L'Epargne", "Savings", 0});
    book.AddRow({8, "L'Epargne", "2024-04-01", 700, "C"});
    StatementContents c = LoadStatementContents(book.db, Request({"L'Epargne"}, 0, "2024-07-15"));
    EXPECT_EQ(Column(c, kColOrdinal), (std::vector<wxString>{"8"}));
    // Pasted into the SQL text, this name would close the list and make the condition true for
    // every row. Bound, it is merely a name that no account has.
    c = LoadStatementContents(book.db, Request({"x') OR ('1'='1"}, 0, "2024-07-15"));
    EXPECT_FALSE(c.HasRows());

    // Rows of both accounts are merged by date instead of being listed account by account. Rows 2
    // and 7 share 2024-02-01, and the 45,00 comes before the 999,99.
    c = LoadStatementContents(book.db, Request({"Courant", "Epargne"}, 0, "2024-07-15"));
    EXPECT_EQ(Column(c, kColOrdinal), (std::vector<wxString>{"1", "2", "7", "3", "5"}));
    EXPECT_EQ(Column(c, kColAccount)[2], "Epargne");
}

// Each credit fits a signed 32-bit integer, whose limit is 2147483647, but their sum of 2500000000
// does not. The balance of 5500000000 exceeds even the unsigned limit, so a narrow type anywhere
// in the sum would show.
TEST_F(StatementRowsTest, BalancesAreSummedOnSixtyFourBits) {
    // 30 million in the opening balance and 25 million credited: beyond 32-bit cents.
    const int64_t opening = 3000000000LL;
    book.AddAccount({"Gros", "Checking", opening});
    book.AddRow({10, "Gros", "2024-01-02", 2000000000LL, "C"});
    book.AddRow({11, "Gros", "2024-01-03", 500000000LL, "C"});
    const StatementContents c = LoadStatementContents(book.db, Request({"Gros"}, opening, "2024-07-15"));
    EXPECT_EQ(c.totals.balanceToDate, 5500000000LL);
    EXPECT_EQ(c.totals.projectedBalance, 5500000000LL);
    EXPECT_EQ(c.totals.creditTotal, 2500000000LL);
}

// Montant holds the amount without its direction, so descending order gives 2500,00, 100,00, 45,00
// and 30,00, with debits and credits mixed.
TEST_F(StatementRowsTest, OrderTailIsFollowedAndTurnedRound) {
    StatementContents c =
        LoadStatementContents(book.db, Request({"Courant"}, 0, "2024-07-15", " Montant DESC , Tier ASC"));
    EXPECT_EQ(Column(c, kColOrdinal), (std::vector<wxString>{"1", "3", "2", "5"}));
    // A blank tail falls back to the date order instead of failing.
    c = LoadStatementContents(book.db, Request({"Courant"}, 0, "2024-07-15", "  "));
    EXPECT_EQ(Column(c, kColOrdinal), (std::vector<wxString>{"1", "2", "3", "5"}));

    struct Case {
        const char* tail;
        const char* reversed;
    };
    // Reversal swaps ASC and DESC on the keys that state one. The tail led by Rapprochement is the
    // exception: that key keeps DESC, so marked rows stay first, the date without a direction is
    // left alone, and only Montant turns.
    for (const Case& k : {Case{" DateOperation ASC, Montant ASC", " DateOperation DESC, Montant DESC"},
                          Case{" Tier DESC , DateOperation DESC", " Tier ASC , DateOperation ASC"},
                          Case{" Rapprochement DESC , DateOperation, Montant ASC",
                               " Rapprochement DESC , DateOperation, Montant DESC"}})
        EXPECT_EQ(ReverseOrderTail(k.tail), k.reversed) << k.tail;
}

// No latest date is passed, so the September cent enters the projected balance, giving 332499. The
// balance to date still stops at today, and the group's item stays uncounted.
TEST_F(StatementRowsTest, WholeAccountTotalsIgnoreTheCutoffAndTheOtherAccounts) {
    const TransactionFillTotals t = ComputeWholeAccountTotals(book.db, "Courant", 100000, kToday);
    EXPECT_EQ(t.projectedBalance, 100000 + 250000 - 4500 - 10000 - 3000 - 1);
    EXPECT_EQ(t.balanceToDate, 100000 + 250000 - 4500 - 10000);
    EXPECT_EQ(t.ticked, 1);
}

} // namespace
