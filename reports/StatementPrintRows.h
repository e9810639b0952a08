// Which statement rows a printout or a month export carries, and their sums. Both read the lines
// the statement list shows, so what is printed or written is what the user sees.
#pragma once

#include "common/TransactionLineSource.h"

#include <cstdint>
#include <vector>

struct StatementRowChoice {
    std::vector<size_t> rows; // indexes into the lines, in order
    int64_t openingBalance = 0;
    int64_t debitTotal = 0;  // positive cents
    int64_t creditTotal = 0; // positive cents
    int64_t Net() const { return creditTotal - debitTotal; }
    int64_t ClosingBalance() const { return openingBalance + Net(); }
};

struct StatementRowRequest {
    int64_t openingBalance = 0; // the account's SoldeInitial, cents
    int month = 0;              // 0 the whole statement, else the calendar month 1 to 12
    int dateOrder = 0;          // how column 1 writes a date (0 ISO, 1 DD-MM-YYYY, 2 MM-DD-YYYY)
    bool comma = true;          // the decimal mark of the amount cells
    bool stocks = false;        // a share account: its rows carry no money to sum
};

// The calendar month (1-12) of a line's date cell, or 0 when the cell holds no date.
int StatementLineMonth(const wxString& dateCell, int dateOrder);

// The whole statement (its trailing "Totals" and "Net" lines left out) or one month. Summary lines
// never count in a sum or an opening balance; "Totals to-date" lines are carried in the rows.
StatementRowChoice ChooseStatementRows(const TransactionLineSource& lines,
                                       const StatementRowRequest& request);
inline StatementRowChoice ChooseStatementRows(const std::vector<TransactionLine>& lines,
                                              const StatementRowRequest& request) {
    return ChooseStatementRows(VectorLineSource(lines), request);
}

// Exactly the selected rows (indexes in any order, out-of-range ones ignored). A cash account's
// opening balance is its balance before the first selected row.
StatementRowChoice ChooseSelectedStatementRows(const TransactionLineSource& lines,
                                               const std::vector<size_t>& selected,
                                               const StatementRowRequest& request);
inline StatementRowChoice ChooseSelectedStatementRows(const std::vector<TransactionLine>& lines,
                                                      const std::vector<size_t>& selected,
                                                      const StatementRowRequest& request) {
    return ChooseSelectedStatementRows(VectorLineSource(lines), selected, request);
}
