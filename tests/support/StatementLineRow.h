// A line of a cash statement list as the tests of its printout and its sums need it.
#pragma once

#include "common/TransactionLines.h"

inline TransactionLine StatementLineRow(const wxString& date, const wxString& debit, const wxString& credit,
                                        LineKind kind = LineKind::Transaction) {
    TransactionLine line;
    line.kind = kind;
    line.cells[kColTransactionDate] = date;
    line.cells[kColDebit] = debit;
    line.cells[kColCredit] = credit;
    return line;
}
