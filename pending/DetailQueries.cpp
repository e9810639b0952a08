/*
 * Writes the SQL of three lists of transactions (pending ones, those behind a report cell, an
 * account's statement up to a date) and holds the lines they give. A query travels as text with
 * its values apart, and DetailLines binds and runs it, then loads the rows into a StatementModel.
 * Lines of its own may follow those of the model, so a line number is first compared with the
 * model's count. Header clicks only change a DetailOrder; the list changes when a query built from
 * it is run.
 */
#include "pending/DetailQueries.h"

#include "common/Amounts.h"
#include "statement/StatementRows.h"

#include <wx/intl.h>
#include <wx/wxsqlite3.h>

const char* const kAllAccountsMarker = "__AllAccounts__";

namespace {

// Rows of older files may have no Nature: they count as simple rows. The items of a group (the
// halves of a split item among them) are reached through their group row.
const char* const kNotAnItem = "IFNULL(Nature, '') NOT IN ('Detail', 'Split')";

wxString Direction(bool descending) {
    return descending ? " DESC" : " ASC";
}

// The keys of a header, then the number, so that equal keys keep one order from fill to fill.
wxString OrderBy(const DetailOrder& order, const wxString& ownKeys) {
    // Column 0 means that no header was chosen, and the list's own keys apply, always with Ordinal
    // ascending. The third-party column in descending order gives "Tier DESC, DateOperation DESC,
    // Ordinal DESC". Any other column must be one that DetailSortKeys knows, since empty keys
    // would leave a bare comma after ORDER BY.
    const wxString keys = order.column == 0 ? ownKeys : DetailSortKeys(order.column, order.descending);
    return " ORDER BY " + keys + ", Ordinal" + Direction(order.column != 0 && order.descending);
}

} // namespace

// The marker counts only in first place; further on in the list it is taken for an ordinary
// account name.
bool CoversAllAccounts(const std::vector<wxString>& accounts) {
    return accounts.empty() || accounts.front() == kAllAccountsMarker;
}

// Debit and credit share one key, as both amounts are in Montant. An empty result means the column
// cannot be sorted, and ClickDetailHeader relies on that.
wxString DetailSortKeys(int column, bool descending) {
    const wxString d = Direction(descending);
    switch (column) {
    case kColTransactionDate:
        return "DateOperation" + d;
    case kColAccount:
        return "Compte" + d + ", DateOperation" + d;
    case kColOperation:
        return "Instrument" + d + ", DateOperation" + d;
    case kColThirdParty:
        return "Tier" + d + ", DateOperation" + d;
    case kColDebit:
    case kColCredit:
        return "Montant" + d + ", DateOperation" + d;
    case kColRec:
        return "Rapprochement" + d + ", DateOperation" + d;
    case kColCategory:
        return "Categorie" + d + ", DateOperation" + d;
    case kColNote:
        return "Note" + d + ", DateOperation" + d;
    default:
        return wxString();
    }
}

bool ClickDetailHeader(DetailOrder& order, int column) {
    // A column without keys leaves the order untouched, and false tells the caller there is
    // nothing to refill.
    if (DetailSortKeys(column, false).empty()) return false;
    // A second click on the same header reverses it; another header starts ascending. Debit,
    // Debit, Credit thus gives ascending, descending, ascending.
    if (order.column == column) {
        order.descending = !order.descending;
    } else {
        order.column = column;
        order.descending = false;
    }
    return true;
}

BoundQuery PendingListQuery(const DetailOrder& order) {
    BoundQuery query;
    query.sql = wxString("SELECT ") + kLineColumns + " FROM MouvementsEnAttente WHERE " + kNotAnItem +
                OrderBy(order, "DateOperation ASC, Tier ASC");
    return query;
}

BoundQuery ReportCellQuery(const ReportDetailCriteria& criteria, const DetailOrder& order) {
    // The report's own statement of the cell, so that the list and the cell cannot part.
    const ReportDetailStatement select = ReportDetailSelect(criteria, kLineColumns);
    BoundQuery query;
    query.sql = select.sql + OrderBy(order, "DateOperation ASC, Montant ASC");
    // The values follow the order of the placeholders in the report's statement. The ORDER BY
    // added after it contains none, so they still match.
    query.values = select.values;
    return query;
}

BoundQuery AccountStatementQuery(const wxString& account, const wxString& lastDate) {
    BoundQuery query;
    query.sql = wxString("SELECT ") + kLineColumns + " FROM Mouvements WHERE Compte = ? AND " + kNotAnItem +
                " AND Instrument NOT IN ('Update value', 'Year-end value') AND DateOperation <= ?"
                " ORDER BY DateOperation ASC, Ordinal ASC";
    // Same order as the two placeholders: the account, then the last date, which is itself
    // included.
    query.values = {account, lastDate};
    return query;
}

// ---- Lines ---------------------------------------------------------------------------------------

bool DetailLines::FillFrom(wxSQLite3Database& yearDb, const BoundQuery& query, int64_t openingBalance) {
    wxSQLite3Statement statement = yearDb.PrepareStatement(query.sql);
    // SQLite numbers its parameters from 1, hence the shift: values[0] goes to the first
    // placeholder.
    for (size_t i = 0; i < query.values.size(); ++i)
        statement.Bind(static_cast<int>(i) + 1, query.values[i]);
    // A fresh model, so that a failed fill leaves the lines shown as they were.
    StatementModel model;
    model.SetDisplaySettings(m_model.DisplaySettings());
    model.ShowAccount(wxString(), wxString(), openingBalance);
    // Each view's query chooses its rows: the model leaves none out.
    StatementFill fill;
    fill.keepItemRows = true;
    const bool listed = model.FillFromStatement(statement, fill);
    // Reached only if nothing above threw. A false result still replaces the lines. The extra
    // lines and the start-of-year position belonged to the old model, so they are reset with it.
    m_model = std::move(model);
    m_extra.clear();
    m_startOfYearLine = -1;
    return listed;
}

bool DetailLines::Fill(wxSQLite3Database& yearDb, const BoundQuery& query) {
    return FillFrom(yearDb, query, 0);
}

bool DetailLines::FillAccountStatement(wxSQLite3Database& yearDb, const wxString& account,
                                       const wxString& lastDate, int64_t openingBalance) {
    if (!FillFrom(yearDb, AccountStatementQuery(account, lastDate), openingBalance)) return false;
    const bool comma = m_model.DisplaySettings().comma;
    // Two rows or more end with their summary lines: the last of them takes the opening balance.
    if (m_model.TransactionLineCount() > 1) {
        m_startOfYearLine = m_model.LineCount() - 1;
        m_startOfYearAmount = BalanceText(openingBalance, comma);
    }
    ExtraLine balance;
    balance.cells[kColTransactionDate] = _("Balance: ");
    // Opening balance plus credits minus debits: 10000 + 2500 - 4000 shows the text for 8500.
    balance.cells[kColOperation] =
        BalanceText(openingBalance + m_model.CreditTotal() - m_model.DebitTotal(), comma);
    balance.blue = true;
    m_extra.push_back(balance);
    return true;
}

void DetailLines::Clear() {
    // The display settings are carried over, so that the next fill writes its amounts in the same
    // way.
    StatementModel model;
    model.SetDisplaySettings(m_model.DisplaySettings());
    m_model = std::move(model);
    m_extra.clear();
    m_startOfYearLine = -1;
}

long DetailLines::LineCount() const {
    return m_model.LineCount() + static_cast<long>(m_extra.size());
}

LineKind DetailLines::KindOf(long line) const {
    if (line < m_model.LineCount()) return m_model.KindOf(line);
    return LineKind::Totals;
}

wxString DetailLines::CellText(long line, int column) const {
    if (line < 0 || line >= LineCount()) return wxString();
    // Tested before the model, because this line is one of the model's own and two of its cells
    // are replaced. Its other columns fall through to the model's text.
    if (line == m_startOfYearLine) {
        if (column == kColTransactionDate) return _("Start of year:");
        if (column == kColOperation) return m_startOfYearAmount;
    }
    if (line < m_model.LineCount()) return m_model.CellText(line, column);
    const ExtraLine& extra = m_extra[static_cast<size_t>(line - m_model.LineCount())];
    return column >= 0 && column < kLineCellCount ? extra.cells[static_cast<size_t>(column)] : wxString();
}

LineColours DetailLines::ColoursOf(long line) const {
    if (line < m_model.LineCount()) return m_model.ColoursOf(line);
    LineColours colours;
    if (line < LineCount() && m_extra[static_cast<size_t>(line - m_model.LineCount())].blue) {
        colours.hasTextColour = true;
        colours.textColour = RgbColour{0, 0, 255};
    }
    return colours;
}

int64_t DetailLines::OrdinalAt(long line) const {
    // Zero stands for "no transaction here". The kind is checked before Row is called, as summary
    // and extra lines have no transaction behind them.
    if (line < 0 || line >= m_model.LineCount() || m_model.KindOf(line) != LineKind::Transaction) return 0;
    return m_model.Row(line).ordinal;
}
