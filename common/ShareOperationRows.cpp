/*
 * Reads a year's share operations and pairs them with the cash rows they produced in the
 * associated current accounts, to find the cash notes that must be rewritten.
 * ReadStoredShareOperations supplies the operations with their associated accounts. The cash rows
 * then come either from the query here, made per account and day, or from a caller's own read
 * guided by CashTwinKeysOf. Both ways end in CashTwinsAmong, which does the matching in memory and
 * returns the rewrites without writing anything to the database.
 */
#include "common/ShareOperationRows.h"

#include "common/DatabaseHelpers.h"
#include "common/TextHelpers.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <wx/wxsqlite3.h>

// ShareOperationRowAt reads these columns by position, so a new column must take the same place
// here and in its list of fields, and kShareOperationColumnCount must grow with them.
const char* const kShareOperationColumns =
    "Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
    "Frais, Cours, Categorie, Rapprochement, Note, Dividends";

ShareOperationRow ShareOperationRowAt(wxSQLite3ResultSet& rs) {
    ShareOperationRow row;
    wxString* values[] = {&row.ordinal,  &row.compte,    &row.dateOperation, &row.operation,
                          &row.titre,    &row.nombre,    &row.coutTitres,    &row.frais,
                          &row.cours,    &row.categorie, &row.rapprochement, &row.note,
                          &row.dividends};
    // NULL and '' both become an empty text here, which is why ReadStoredShareOperations asks
    // separately whether Dividends and Note are NULL.
    for (int i = 0; i < kShareOperationColumnCount; ++i)
        *values[i] = rs.IsNull(i) ? wxString() : rs.GetAsString(i);
    return row;
}

std::vector<StoredShareOperation> ReadStoredShareOperations(wxSQLite3Database& yearDb) {
    // The share accounts' associated accounts: a few rows, read once rather than looked up per operation.
    std::map<wxString, wxString> associated;
    // A yearly file whose table lacks the column leaves the map empty: its operations are still
    // returned, but without an associated account, so no twin is looked for.
    if (ColumnExists(yearDb, "ComptesTitres", "CompteAssocie")) {
        wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
            "SELECT Compte, CompteAssocie FROM ComptesTitres WHERE CompteAssocie IS NOT NULL");
        while (rs.NextRow())
            associated.emplace(rs.GetAsString(0), rs.GetAsString(1));
    }
    std::vector<StoredShareOperation> operations;
    // The two IS NULL tests follow the 13 columns of the row, so they are read at positions 13 and
    // 14.
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT " + wxString(kShareOperationColumns) +
                            ", Dividends IS NULL, Note IS NULL FROM MouvementsTitres ORDER BY "
                            "Ordinal");
    while (rs.NextRow()) {
        StoredShareOperation operation;
        operation.row = ShareOperationRowAt(rs);
        operation.dividendsNull = rs.GetInt(kShareOperationColumnCount) != 0;
        operation.noteNull = rs.GetInt(kShareOperationColumnCount + 1) != 0;
        const auto account = associated.find(operation.row.compte);
        if (account != associated.end()) operation.associatedAccount = account->second;
        operations.push_back(std::move(operation));
    }
    return operations;
}

std::vector<CashTwinNoteRewrite> CashTwinsNamingAnEarlierShareName(wxSQLite3Database& yearDb) {
    return CashTwinsNamingAnEarlierShareName(yearDb, ReadStoredShareOperations(yearDb));
}

namespace {

// The keys, the day query and the matching share this test. They must agree, or CashTwinsAmong
// would look for rows that were never read. An associated account stored as '' counts as none.
bool LooksForTwin(const StoredShareOperation& operation) {
    return !operation.associatedAccount.empty() && HasCashTwin(ShareOperationKindOf(operation.row.operation));
}

} // namespace

// The three lists are independent, so a read using them can bring extra rows: operations on
// account A on day 1 and account B on day 2 also let through A on day 2. CashTwinsAmong drops
// these by comparing account, day and amount together.
CashTwinKeys CashTwinKeysOf(const std::vector<StoredShareOperation>& operations) {
    std::set<wxString> accounts, days;
    std::set<long long> amounts;
    for (const StoredShareOperation& operation : operations)
        if (LooksForTwin(operation)) {
            accounts.insert(operation.associatedAccount);
            days.insert(operation.row.dateOperation);
            amounts.insert(CashTwinAmount(operation.row));
        }
    return {{accounts.begin(), accounts.end()}, {days.begin(), days.end()}, {amounts.begin(), amounts.end()}};
}

std::vector<CashTwinNoteRewrite>
CashTwinsNamingAnEarlierShareName(wxSQLite3Database& yearDb,
                                  const std::vector<StoredShareOperation>& operations) {
    // A set, so that two operations of one account on one day lead to one query. Reading the day
    // twice would list its cash rows twice, and one row could then serve as the twin of two
    // operations.
    std::set<std::pair<wxString, wxString>> days;
    for (const StoredShareOperation& operation : operations)
        if (LooksForTwin(operation)) days.emplace(operation.associatedAccount, operation.row.dateOperation);
    if (days.empty()) return {};
    std::vector<PostedCashRow> rows;
    // Each account and day through the index of account and day: the year's statement rows are never
    // read whole, nor once per operation.
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Ordinal, Montant, Note FROM Mouvements WHERE "
                                                    "Compte = ? AND DateOperation = ? AND Montant IS "
                                                    "NOT NULL ORDER BY Ordinal");
    for (const auto& [account, date] : days) {
        st.Bind(1, account);
        st.Bind(2, date);
        {
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            while (rs.NextRow())
                rows.push_back({rs.GetAsString(0), account, date,
                                rs.IsNull(2) ? wxString() : rs.GetAsString(2), rs.GetInt64(1).GetValue()});
        }
        // The result set is closed by the block above before the reset, and SQLite accepts new
        // values on a statement that has run only after a reset.
        st.Reset();
    }
    return CashTwinsAmong(operations, rows);
}

std::vector<CashTwinNoteRewrite> CashTwinsAmong(const std::vector<StoredShareOperation>& operations,
                                                const std::vector<PostedCashRow>& rows) {
    std::vector<CashTwinNoteRewrite> rewrites;
    // The rows by account, day and amount, each list in the order of the rows' numbers (the order the
    // deletion takes them in).
    struct CashRow {
        // Points into the caller's rows, which outlive this map.
        const PostedCashRow* row;
        bool taken = false;
    };
    using Key = std::tuple<wxString, wxString, long long>;
    std::map<Key, std::vector<CashRow>> cashRows;
    for (const PostedCashRow& row : rows)
        cashRows[Key(row.account, row.date, row.amount)].push_back({&row});
    if (cashRows.empty()) return rewrites;
    for (const StoredShareOperation& operation : operations) {
        const ShareOperationRow& row = operation.row;
        if (!LooksForTwin(operation)) continue;
        const auto found =
            cashRows.find(Key(operation.associatedAccount, row.dateOperation, CashTwinAmount(row)));
        if (found == cashRows.end()) continue;
        const wxString note = CashTwinNote(row);
        // Each operation has one twin: a row already found for another operation is not its twin.
        std::vector<CashRow>& candidates = found->second;
        // An exact note is tried first and needs no rewrite. With two purchases of 5 "L'ORÉAL"
        // alike in day and amount, and the notes "5 l'oréal" and "5 L'ORÉAL", the first purchase
        // takes the second row and the other purchase gets the rewrite of the first row.
        auto twin = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const CashRow& cash) { return !cash.taken && cash.row->note == note; });
        if (twin == candidates.end()) {
            twin = std::find_if(candidates.begin(), candidates.end(), [&](const CashRow& cash) {
                return !cash.taken && cash.row->note != note && UpperCased(cash.row->note) == note;
            });
            if (twin == candidates.end()) continue;
            rewrites.push_back({twin->row->ordinal, note});
        }
        // Taken in both cases, whether the note matched exactly or is to be rewritten.
        twin->taken = true;
    }
    return rewrites;
}
