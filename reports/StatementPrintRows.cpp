#include "reports/StatementPrintRows.h"

#include "common/Amounts.h"

#include <algorithm>

namespace {

int64_t CellCents(const wxString& text, bool comma) {
    const ParsedAmount amount = ParseAmountText(text, comma);
    return amount.ok ? amount.cents : 0;
}

// Credit minus debit of a transaction line; summary lines count for nothing.
int64_t Movement(const TransactionLine& line, bool comma, int64_t* debit = nullptr,
                 int64_t* credit = nullptr) {
    if (line.kind != LineKind::Transaction) return 0;
    const int64_t d = CellCents(line.cells[kColDebit], comma);
    const int64_t c = CellCents(line.cells[kColCredit], comma);
    if (debit) *debit += d;
    if (credit) *credit += c;
    return c - d;
}

void Sum(const std::vector<TransactionLine>& lines, StatementRowChoice& choice,
         const StatementRowRequest& request) {
    if (request.stocks) return;
    for (size_t row : choice.rows)
        Movement(lines[row], request.comma, &choice.debitTotal, &choice.creditTotal);
}

} // namespace

int StatementLineMonth(const TransactionLine& line, int dateOrder) {
    const wxString& date = line.cells[kColTransactionDate];
    const size_t start = dateOrder == 0 ? 5 : dateOrder == 1 ? 3 : 0;
    long month = 0;
    if (date.length() < start + 2 || !date.Mid(start, 2).ToLong(&month) || month < 1 || month > 12) return 0;
    return static_cast<int>(month);
}

StatementRowChoice ChooseStatementRows(const std::vector<TransactionLine>& lines,
                                       const StatementRowRequest& request) {
    StatementRowChoice choice;
    choice.openingBalance = request.stocks ? 0 : request.openingBalance;
    if (request.month == 0) {
        for (size_t row = 0; row < lines.size(); ++row)
            if (lines[row].kind == LineKind::Transaction || lines[row].kind == LineKind::TotalsToDate)
                choice.rows.push_back(row);
    } else {
        size_t row = 0;
        for (; row < lines.size(); ++row) {
            if (lines[row].kind == LineKind::Transaction &&
                StatementLineMonth(lines[row], request.dateOrder) == request.month)
                break;
            if (!request.stocks) choice.openingBalance += Movement(lines[row], request.comma);
        }
        for (; row < lines.size(); ++row) {
            const TransactionLine& line = lines[row];
            if (line.kind == LineKind::Totals || line.kind == LineKind::Net) break;
            // A "Totals to-date" line inside the month stays with it; a dated row of another
            // month ends it.
            if (line.kind == LineKind::Transaction &&
                StatementLineMonth(line, request.dateOrder) != request.month)
                break;
            choice.rows.push_back(row);
        }
        // A "Totals to-date" line right after the month's last row belongs to the next month.
        while (!choice.rows.empty() && lines[choice.rows.back()].kind == LineKind::TotalsToDate)
            choice.rows.pop_back();
    }
    Sum(lines, choice, request);
    return choice;
}

StatementRowChoice ChooseSelectedStatementRows(const std::vector<TransactionLine>& lines,
                                               const std::vector<size_t>& selected,
                                               const StatementRowRequest& request) {
    StatementRowChoice choice;
    for (size_t row : selected)
        if (row < lines.size()) choice.rows.push_back(row);
    std::sort(choice.rows.begin(), choice.rows.end());
    choice.rows.erase(std::unique(choice.rows.begin(), choice.rows.end()), choice.rows.end());
    if (!request.stocks) {
        choice.openingBalance = request.openingBalance;
        const size_t first = choice.rows.empty() ? 0 : choice.rows.front();
        for (size_t row = 0; row < first; ++row)
            choice.openingBalance += Movement(lines[row], request.comma);
    }
    Sum(lines, choice, request);
    return choice;
}
