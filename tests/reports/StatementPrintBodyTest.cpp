/*
 * Builds printed statements from small lists of rows and checks which lines come out, what they
 * are labelled and in which column each amount lands. Rows go into a VectorLineSource, a chooser
 * picks those to print and sums them, and StatementPrintBody takes the source, the choice and the
 * labels. The tests then read it back by line number; an opening line, where there is one, moves
 * each row down by one.
 */
#include "reports/StatementPrintBody.h"

#include "tests/support/StatementLineRow.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Results differs from the Net label of the source row on purpose: a summary row copied from the
// source would not match.
StatementPrintLabels Labels() {
    return {"Opening balance", "Totals", "Results", "Closing balance"};
}

struct BalanceLine {
    wxString label, debit, credit;
};

BalanceLine Balance(const StatementPrintBody& body, size_t line) {
    return {body.Label(line), body.Cell(line, kColDebit), body.Cell(line, kColCredit)};
}

} // namespace

TEST(StatementPrintBody, CashStatementOpensWithItsBalanceAndClosesWithTotalsResultAndBalance) {
    const std::vector<TransactionLine> lines = {
        StatementLineRow("2024-01-05", "50,00", ""),
        StatementLineRow("2024-01-09", "30,00", ""),
        StatementLineRow("Totals to-date", "80,00", "", LineKind::TotalsToDate),
        StatementLineRow("2024-02-01", "", "200,00"),
        StatementLineRow("Totals", "80,00", "200,00", LineKind::Totals),
        StatementLineRow("Net", "", "120,00", LineKind::Net),
    };
    const VectorLineSource source(lines);
    StatementRowRequest request;
    request.openingBalance = 100000;
    // The source's own Totals and Net rows are not among the chosen ones; the body makes its
    // closing lines from the sums of the choice.
    const StatementPrintBody body(source, ChooseStatementRows(source, request), 12, true, true, Labels());

    ASSERT_EQ(8u, body.LineCount()); // opening, 4 rows, 3 closing lines
    EXPECT_EQ(PrintedLineKind::Opening, body.Kind(0));
    EXPECT_EQ("", body.Cell(0, kColDebit));
    EXPECT_EQ("1000,00", body.Cell(0, kColCredit));
    EXPECT_EQ("", body.Cell(0, kColTransactionDate));
    EXPECT_EQ("2024-01-05", body.Cell(1, kColTransactionDate));
    EXPECT_EQ("", body.Label(1));
    EXPECT_TRUE(body.IsTotalsToDate(3));
    EXPECT_FALSE(body.IsTotalsToDate(4));
    EXPECT_EQ(5u, body.ClosingStart());

    // In cents, 100000 - 8000 + 20000 = 112000, hence 1120,00; the result of 12000 is positive and
    // so stands under the credits.
    const struct {
        size_t line;
        const char *label, *debit, *credit;
    } expected[] = {
        {5, "Totals", "80,00", "200,00"},
        {6, "Results", "", "120,00"},
        {7, "Closing balance", "", "1120,00"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.label);
        const BalanceLine b = Balance(body, e.line);
        EXPECT_EQ(e.label, b.label);
        EXPECT_EQ(e.debit, b.debit);
        EXPECT_EQ(e.credit, b.credit);
    }
}

TEST(StatementPrintBody, BalancesLandUnderTheirSideAndZeroPrintsNothing) {
    const std::vector<TransactionLine> lines = {StatementLineRow("2024-01-05", "50,00", "")};
    const VectorLineSource source(lines);
    StatementRowRequest request; // opening balance 0
    const StatementPrintBody body(source, ChooseStatementRows(source, request), 12, true, true, Labels());
    // One opening line, one row and three closing lines: a zero opening balance keeps its line.
    ASSERT_EQ(5u, body.LineCount());
    const struct {
        size_t line;
        const char *debit, *credit;
    } expected[] = {
        {0, "", ""},       // a zero opening balance: the label alone
        {3, "50,00", ""},  // debits exceed credits: the result under the debits, unsigned
        {4, "-50,00", ""}, // a negative closing balance under the debits
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.line);
        EXPECT_EQ(e.debit, body.Cell(e.line, kColDebit));
        EXPECT_EQ(e.credit, body.Cell(e.line, kColCredit));
    }
}

TEST(StatementPrintBody, ShareStatementCarriesItsRowsOnly) {
    const std::vector<TransactionLine> lines = {StatementLineRow("2024-01-05", "12", "3"),
                                                StatementLineRow("2024-01-06", "4", "5")};
    const VectorLineSource source(lines);
    // No opening balance is set, and the body must print no balance or closing line around the
    // row.
    StatementRowRequest request;
    request.stocks = true;
    const StatementPrintBody body(source, ChooseSelectedStatementRows(source, {1}, request), 9, false, true,
                                  Labels());
    ASSERT_EQ(1u, body.LineCount());
    EXPECT_EQ(PrintedLineKind::Row, body.Kind(0));
    EXPECT_EQ("4", body.Cell(0, kColDebit));
    // With no closing lines, ClosingStart equals LineCount, one past the last row.
    EXPECT_EQ(1u, body.ClosingStart());
}
