// The lines a statement printout carries, in order: for a cash account the opening balance, the
// chosen rows, then the totals, the result and the closing balance; for a share account the rows
// alone. The page plan lays these lines out and the printout draws them, so a page printed alone
// carries the same lines and sums as in the whole job.
#pragma once

#include "common/TransactionLineSource.h"
#include "reports/StatementPrintRows.h"

#include <wx/string.h>

enum class PrintedLineKind { Opening, Row, Totals, Results, Closing };

struct StatementPrintLabels {
    wxString opening; // translated "Opening balance"
    wxString totals;  // translated "Totals"
    wxString results; // translated "Results"
    wxString closing; // translated "Closing balance"
};

class StatementPrintBody {
public:
    // `columns`: the statement list's column count. The lines source must outlive the body.
    StatementPrintBody(const TransactionLineSource& lines, StatementRowChoice choice, size_t columns,
                       bool cash, bool comma, StatementPrintLabels labels);

    size_t LineCount() const;
    size_t ColumnCount() const { return m_columns; }
    PrintedLineKind Kind(size_t line) const;
    // A row's cell as the list shows it; on a balance line, its amount in the debit or credit
    // column (empty for zero) and nothing elsewhere.
    wxString Cell(size_t line, size_t column) const;
    // The label of a balance line, drawn from the left edge; empty for a row.
    wxString Label(size_t line) const;
    // A "Totals to-date" row, drawn apart from the transactions.
    bool IsTotalsToDate(size_t line) const;
    // The first closing line, after which a rule is drawn; LineCount() when there is none.
    size_t ClosingStart() const;
    const StatementRowChoice& Choice() const { return m_choice; }

private:
    const TransactionLineSource& m_lines;
    StatementRowChoice m_choice;
    size_t m_columns;
    bool m_cash;
    bool m_comma;
    StatementPrintLabels m_labels;
};
