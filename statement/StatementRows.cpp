/*
 * Builds and runs the queries that read Mouvements for a statement and passes the rows to
 * BuildTransactionLines. LoadStatementContents lists the chosen accounts up to a date, while
 * ComputeWholeAccountTotals keeps only the totals of one account. Both set the three balances to
 * the opening balance before the rows are read.
 */
#include "statement/StatementRows.h"

#include <limits>
#include <wx/wxsqlite3.h>

const char* const kDefaultStatementOrderTail = " DateOperation ASC, Montant ASC";

namespace {
constexpr char kColumns[] = "Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, Tier, "
                            "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature";
} // namespace

const char* const kLineColumns = kColumns;
// IFNULL is needed because NULL IN (...) is not true in SQL, which would drop rows without a
// nature.
const char* const kStatementListedRows = "IFNULL(Nature, '') IN ('Global', '')";
const char* const kStatementLineColumns = kColumns;

namespace {

// The line builder keeps its running balance in 32 bits; an opening balance beyond them is
// carried by the 64-bit totals, which is what the header shows.
int32_t Clamp32(int64_t cents) {
    // An opening balance of 3,000,000,000 cents is held at 2,147,483,647 instead of wrapping to a
    // negative number.
    if (cents > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (cents < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(cents);
}

void StartTotals(TransactionFillTotals& totals, int64_t openingBalance) {
    totals.balanceToDate = openingBalance;
    totals.projectedBalance = openingBalance;
    totals.reconciledBalance = openingBalance;
}

} // namespace

wxString ReverseOrderTail(const wxString& orderTail) {
    wxString tail = orderTail;
    // Only one replacement runs, since doing both would undo the first. A mixed tail such as "A
    // ASC, B DESC" becomes all DESC, and a second call makes it all ASC.
    if (!tail.Contains("ASC"))
        tail.Replace("DESC", "ASC");
    else
        tail.Replace("ASC", "DESC");
    return tail;
}

// Two accounts give "IN (?, ?)", so the date is the third placeholder. The tail is joined in as
// text because column names and directions cannot be bound.
wxString StatementSql(size_t accountCount, const wxString& orderTail) {
    wxString accounts;
    for (size_t i = 0; i < accountCount; ++i)
        accounts += i == 0 ? "?" : ", ?";
    const wxString tail =
        orderTail.Strip(wxString::both).empty() ? wxString(kDefaultStatementOrderTail) : orderTail;
    return wxString("SELECT ") + kLineColumns + " FROM Mouvements WHERE (Compte IN (" + accounts + ")) AND " +
           kStatementListedRows + " AND DateOperation <= ? ORDER BY " + tail;
}

StatementContents LoadStatementContents(wxSQLite3Database& yearDb, const StatementRequest& request) {
    StatementContents contents;
    StartTotals(contents.totals, request.openingBalance);
    // Without accounts the query would hold an empty IN list; the result has no lines and its
    // balances equal the opening balance.
    if (request.accounts.empty()) return contents;

    wxSQLite3Statement st = yearDb.PrepareStatement(StatementSql(request.accounts.size(), request.orderTail));
    // SQLite numbers placeholders from 1; after the loop index points at the date's.
    int index = 1;
    for (const wxString& account : request.accounts)
        st.Bind(index++, account);
    st.Bind(index, request.latestDate);
    wxSQLite3ResultSet rows = st.ExecuteQuery();

    TransactionFillSettings settings = request.fill;
    // Replaces any opening balance the caller put in request.fill.
    settings.openingBalance = Clamp32(request.openingBalance);
    contents.listedCount = BuildTransactionLines(rows, settings, contents.lines, contents.totals);
    return contents;
}

TransactionFillTotals ComputeWholeAccountTotals(wxSQLite3Database& yearDb, const wxString& account,
                                                int64_t openingBalance, const wxString& todayIso) {
    // There is no nature filter here, so rows the statement does not list are read too.
    wxSQLite3Statement st = yearDb.PrepareStatement(wxString("SELECT ") + kLineColumns +
                                                    " FROM Mouvements WHERE Compte = ? ORDER BY Ordinal");
    st.Bind(1, account);
    wxSQLite3ResultSet rows = st.ExecuteQuery();

    TransactionFillSettings settings;
    settings.openingBalance = Clamp32(openingBalance);
    settings.display = false;
    settings.today = todayIso;
    TransactionFillTotals totals;
    StartTotals(totals, openingBalance);
    std::vector<TransactionLine> lines;
    BuildTransactionLines(rows, settings, lines, totals);
    return totals;
}
