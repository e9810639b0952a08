#include "reports/StatementPrintBody.h"

#include "common/Amounts.h"

#include <utility>

namespace {

wxString Amount(int64_t cents, bool comma) {
    return cents == 0 ? wxString() : Cents64ToAmountText(cents, comma);
}

} // namespace

StatementPrintBody::StatementPrintBody(const TransactionLineSource& lines, StatementRowChoice choice,
                                       size_t columns, bool cash, bool comma, StatementPrintLabels labels)
    : m_lines(lines), m_choice(std::move(choice)), m_columns(columns), m_cash(cash), m_comma(comma),
      m_labels(std::move(labels)) {}

size_t StatementPrintBody::LineCount() const {
    return m_choice.rows.size() + (m_cash ? 4 : 0);
}

size_t StatementPrintBody::ClosingStart() const {
    // With 10 rows a cash statement has 14 lines and its closing lines start at 11.
    return m_cash ? 1 + m_choice.rows.size() : LineCount();
}

PrintedLineKind StatementPrintBody::Kind(size_t line) const {
    if (!m_cash) return PrintedLineKind::Row;
    if (line == 0) return PrintedLineKind::Opening;
    if (line <= m_choice.rows.size()) return PrintedLineKind::Row;
    switch (line - m_choice.rows.size()) {
    case 1:
        return PrintedLineKind::Totals;
    case 2:
        return PrintedLineKind::Results;
    default:
        return PrintedLineKind::Closing;
    }
}

wxString StatementPrintBody::Cell(size_t line, size_t column) const {
    const PrintedLineKind kind = Kind(line);
    if (kind == PrintedLineKind::Row) {
        const size_t row = m_choice.rows[m_cash ? line - 1 : line];
        return m_lines.CellText(static_cast<long>(row), static_cast<int>(column));
    }
    if (column != kColDebit && column != kColCredit) return wxString();
    const bool debit = column == kColDebit;
    const int64_t net = m_choice.Net();
    switch (kind) {
    case PrintedLineKind::Opening:
        // A negative balance goes to the debit column, any other to the credit column, where zero
        // is left empty.
        return (m_choice.openingBalance < 0) == debit ? Amount(m_choice.openingBalance, m_comma) : wxString();
    case PrintedLineKind::Totals:
        return Amount(debit ? m_choice.debitTotal : m_choice.creditTotal, m_comma);
    case PrintedLineKind::Results:
        // The difference of the two totals, under the larger one.
        return (net > 0) == !debit ? Amount(net < 0 ? -net : net, m_comma) : wxString();
    case PrintedLineKind::Closing: {
        const int64_t closing = m_choice.ClosingBalance();
        return (closing < 0) == debit ? Amount(closing, m_comma) : wxString();
    }
    default:
        return wxString();
    }
}

wxString StatementPrintBody::Label(size_t line) const {
    switch (Kind(line)) {
    case PrintedLineKind::Opening:
        return m_labels.opening;
    case PrintedLineKind::Totals:
        return m_labels.totals;
    case PrintedLineKind::Results:
        return m_labels.results;
    case PrintedLineKind::Closing:
        return m_labels.closing;
    default:
        return wxString();
    }
}

bool StatementPrintBody::IsTotalsToDate(size_t line) const {
    if (Kind(line) != PrintedLineKind::Row) return false;
    const size_t row = m_choice.rows[m_cash ? line - 1 : line];
    return m_lines.KindOf(static_cast<long>(row)) == LineKind::TotalsToDate;
}
