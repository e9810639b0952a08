/*
 * Picks the rows of a whole statement, one month or a selection, and sums them. For a month or a
 * selection, the transactions before the first chosen row are added to the opening balance; Sum
 * then totals the chosen rows, from which the closing balance follows. Amounts are read back from
 * the cell texts, so the request's comma must match the way the lines write them.
 */
#include "reports/StatementPrintRows.h"

#include "common/Amounts.h"

#include <algorithm>

namespace {

int64_t CellCents(const wxString& text, bool comma) {
    const ParsedAmount amount = ParseAmountText(text, comma);
    // A cell that does not parse counts as 0 and does not stop the sum.
    return amount.ok ? amount.cents : 0;
}

// Credit minus debit of a transaction line; summary lines count for nothing.
int64_t Movement(const TransactionLineSource& lines, long line, bool comma, int64_t* debit = nullptr,
                 int64_t* credit = nullptr) {
    if (lines.KindOf(line) != LineKind::Transaction) return 0;
    const int64_t d = CellCents(lines.CellText(line, kColDebit), comma);
    const int64_t c = CellCents(lines.CellText(line, kColCredit), comma);
    // The amounts are added to what the caller passes, so one pair of totals can run over many
    // rows.
    if (debit) *debit += d;
    if (credit) *credit += c;
    return c - d;
}

void Sum(const TransactionLineSource& lines, StatementRowChoice& choice, const StatementRowRequest& request) {
    // A share account's totals stay 0.
    if (request.stocks) return;
    for (size_t row : choice.rows)
        Movement(lines, static_cast<long>(row), request.comma, &choice.debitTotal, &choice.creditTotal);
}

int LineMonth(const TransactionLineSource& lines, size_t row, int dateOrder) {
    return StatementLineMonth(lines.CellText(static_cast<long>(row), kColTransactionDate), dateOrder);
}

} // namespace

int StatementLineMonth(const wxString& date, int dateOrder) {
    // The month starts at character 5 in 2025-09-14, 3 in 14-09-2025 and 0 in 09-14-2025.
    const size_t start = dateOrder == 0 ? 5 : dateOrder == 1 ? 3 : 0;
    long month = 0;
    // The 0 returned for an unreadable date matches no requested month, so such a transaction
    // never starts a month.
    if (date.length() < start + 2 || !date.Mid(start, 2).ToLong(&month) || month < 1 || month > 12) return 0;
    return static_cast<int>(month);
}

StatementRowChoice ChooseStatementRows(const TransactionLineSource& lines,
                                       const StatementRowRequest& request) {
    StatementRowChoice choice;
    choice.openingBalance = request.stocks ? 0 : request.openingBalance;
    const size_t count = static_cast<size_t>(std::max(0L, lines.LineCount()));
    auto kind = [&lines](size_t row) { return lines.KindOf(static_cast<long>(row)); };
    if (request.month == 0) {
        for (size_t row = 0; row < count; ++row)
            if (kind(row) == LineKind::Transaction || kind(row) == LineKind::TotalsToDate)
                choice.rows.push_back(row);
    } else {
        size_t row = 0;
        // Everything before the month's first transaction goes into the opening balance: 10000
        // with an earlier credit of 2500 and debit of 4000 becomes 8500. If the month has no
        // transaction, the loop reaches the end and no row is chosen.
        for (; row < count; ++row) {
            if (kind(row) == LineKind::Transaction &&
                LineMonth(lines, row, request.dateOrder) == request.month)
                break;
            if (!request.stocks)
                choice.openingBalance += Movement(lines, static_cast<long>(row), request.comma);
        }
        // It goes on from where the first loop stopped, so a month is one unbroken run of rows;
        // transactions of the same month further down, after another month, are not taken.
        for (; row < count; ++row) {
            const LineKind k = kind(row);
            if (k == LineKind::Totals || k == LineKind::Net) break;
            // A "Totals to-date" line inside the month stays with it; a dated row of another
            // month ends it.
            if (k == LineKind::Transaction && LineMonth(lines, row, request.dateOrder) != request.month)
                break;
            choice.rows.push_back(row);
        }
        // A "Totals to-date" line right after the month's last row belongs to the next month.
        while (!choice.rows.empty() && kind(choice.rows.back()) == LineKind::TotalsToDate)
            choice.rows.pop_back();
    }
    Sum(lines, choice, request);
    return choice;
}

StatementRowChoice ChooseSelectedStatementRows(const TransactionLineSource& lines,
                                               const std::vector<size_t>& selected,
                                               const StatementRowRequest& request) {
    StatementRowChoice choice;
    const size_t count = static_cast<size_t>(std::max(0L, lines.LineCount()));
    for (size_t row : selected)
        if (row < count) choice.rows.push_back(row);
    // Sorting restores statement order and brings duplicates together, as std::unique drops only
    // neighbours. With 20 lines, a selection of 7, 3, 3, 99 becomes 3, 7.
    std::sort(choice.rows.begin(), choice.rows.end());
    choice.rows.erase(std::unique(choice.rows.begin(), choice.rows.end()), choice.rows.end());
    if (!request.stocks) {
        choice.openingBalance = request.openingBalance;
        // With nothing selected, the opening balance stays the request's own.
        const size_t first = choice.rows.empty() ? 0 : choice.rows.front();
        // Rows skipped between two selected ones enter neither the opening balance nor the totals.
        for (size_t row = 0; row < first; ++row)
            choice.openingBalance += Movement(lines, static_cast<long>(row), request.comma);
    }
    Sum(lines, choice, request);
    return choice;
}
