#include "reports/StatementPrintRows.h"

#include "tests/support/StatementLineRow.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Two months of a cash statement as the list shows it, with its summary lines; the summary
// lines carry amounts that would spoil every sum if they counted.
std::vector<TransactionLine> Statement() {
    return {
        StatementLineRow("2024-01-05", "50.00", ""),                                   // 0
        StatementLineRow("2024-01-20", "", "200.00"),                                  // 1
        StatementLineRow("Totals to-date", "50.00", "200.00", LineKind::TotalsToDate), // 2
        StatementLineRow("2024-02-03", "30.00", ""),                                   // 3
        StatementLineRow("Totals", "80.00", "200.00", LineKind::Totals),               // 4
        StatementLineRow("Net", "", "120.00", LineKind::Net),                          // 5
    };
}

StatementRowRequest Request(int month, bool stocks = false) {
    StatementRowRequest request;
    request.openingBalance = 100000;
    request.month = month;
    request.comma = false;
    request.stocks = stocks;
    return request;
}

} // namespace

TEST(StatementPrintRows, WholeStatementLeavesOutTrailingSummariesAndSumsOnlyTransactions) {
    const StatementRowChoice choice = ChooseStatementRows(Statement(), Request(0));
    EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3}), choice.rows);
    EXPECT_EQ(100000, choice.openingBalance);
    EXPECT_EQ(8000, choice.debitTotal);
    EXPECT_EQ(20000, choice.creditTotal);
    EXPECT_EQ(12000, choice.Net());
    EXPECT_EQ(112000, choice.ClosingBalance());
}

TEST(StatementPrintRows, MonthOpensWithTheBalanceOfTheRowsBefore) {
    struct Case {
        int month;
        std::vector<size_t> rows;
        int64_t opening, debit, credit;
    } cases[] = {
        {1, {0, 1}, 100000, 5000, 20000}, // the to-date line after the month's last row is not its own
        {2, {3}, 115000, 3000, 0},        // summary lines before it do not count in the opening
        {3, {}, 112000, 0, 0},            // a month without rows: every transaction before counts, no summary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        const StatementRowChoice choice = ChooseStatementRows(Statement(), Request(c.month));
        EXPECT_EQ(c.rows, choice.rows);
        EXPECT_EQ(c.opening, choice.openingBalance);
        EXPECT_EQ(c.debit, choice.debitTotal);
        EXPECT_EQ(c.credit, choice.creditTotal);
    }
}

TEST(StatementPrintRows, MonthOfEachDateOrder) {
    EXPECT_EQ(3, StatementLineMonth("2024-03-09", 0));
    EXPECT_EQ(3, StatementLineMonth("09-03-2024", 1));
    EXPECT_EQ(3, StatementLineMonth("03-09-2024", 2));
    EXPECT_EQ(0, StatementLineMonth("Totals", 0));
}

TEST(StatementPrintRows, SelectionPrintsExactlyTheSelectedRows) {
    std::vector<TransactionLine> lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(StatementLineRow(wxString::Format("2024-01-%02d", i + 1), "1.00", ""));
    const StatementRowChoice choice = ChooseSelectedStatementRows(lines, {9, 3, 7, 3, 40}, Request(0));
    EXPECT_EQ((std::vector<size_t>{3, 7, 9}), choice.rows);
    EXPECT_EQ(100000 - 300, choice.openingBalance); // the balance before row 3
    EXPECT_EQ(300, choice.debitTotal);
}

TEST(StatementPrintRows, StocksCarryRowsWithoutSums) {
    const StatementRowChoice choice = ChooseStatementRows(Statement(), Request(2, true));
    EXPECT_EQ((std::vector<size_t>{3}), choice.rows);
    EXPECT_EQ(0, choice.openingBalance);
    EXPECT_EQ(0, choice.debitTotal);
}
