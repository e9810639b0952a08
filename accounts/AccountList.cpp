/*
 * Deletes and reorders the accounts of the year database and makes the same changes to the lists
 * in memory. DeleteAccount and ApplyAccountOrder each open a transaction, write the tables
 * concerned and turn a database error into a result. DeleteConsolidatedAccount and
 * RenumberAccountRanks open none, so they can run inside a caller's. RemoveAccountFromLists and
 * ApplyOrderToLists update the lists, in which names and types are linked by position alone.
 * AccountOrder holds an order while it is edited, and AccountToShowAfterList works out what can be
 * displayed afterwards.
 */
#include "accounts/AccountList.h"

#include "common/WriteTransaction.h"

#include <wx/translation.h>
#include <wx/wxsqlite3.h>

const char* const kAccountHasTransactionsMessage =
    wxTRANSLATE("It is impossible to suppress an account with transactions");
const char* const kConsolidatedDeletedMessage = wxTRANSLATE("Consolidated account % is deleted");

namespace {

bool HasRow(wxSQLite3Database& db, const char* sql, const wxString& value) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, value);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

int Execute(wxSQLite3Database& db, const wxString& sql, const wxString& value) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, value);
    return st.ExecuteUpdate();
}

} // namespace

bool AccountHasTransactions(wxSQLite3Database& yearDb, const wxString& account, const wxString& type) {
    if (HasRow(yearDb, "SELECT 1 FROM Mouvements WHERE Compte = ? LIMIT 1", account) ||
        HasRow(yearDb, "SELECT 1 FROM MouvementsEnAttente WHERE Compte = ? LIMIT 1", account))
        return true;
    if (type == "Stocks")
        return HasRow(yearDb, "SELECT 1 FROM MouvementsTitres WHERE Compte = ? LIMIT 1", account);
    // A share account's purchases and sales are posted on its associated current account.
    return HasRow(yearDb, "SELECT 1 FROM ComptesTitres WHERE CompteAssocie = ? LIMIT 1", account);
}

DeleteAccountResult DeleteAccount(wxSQLite3Database& yearDb, const wxString& account) {
    DeleteAccountResult r;
    try {
        WriteTransaction tr(yearDb);
        // For an unknown account the type is empty: it takes the cash branch, deletes nothing and
        // ends at the row count of TousLesComptes, which throws.
        r.type = LookUpAccountType(yearDb, account);
        std::vector<wxString> groupRows;
        if (r.type == "Consolidation") {
            int accountRows = 0;
            groupRows = DeleteConsolidatedAccount(yearDb, account, accountRows);
            if (accountRows == 0) throw wxSQLite3Exception(WXSQLITE_ERROR, "The account was not found");
        } else {
            if (AccountHasTransactions(yearDb, account, r.type)) {
                r.outcome = DeleteOutcome::HasTransactions;
                return r; // the guard rolls back: nothing was written
            }
            Execute(yearDb,
                    r.type == "Stocks" ? "DELETE FROM ComptesTitres WHERE Compte = ?"
                                       : "DELETE FROM ComptesCourants WHERE Compte = ?",
                    account);
            if (Execute(yearDb, "DELETE FROM TousLesComptes WHERE Compte = ?", account) == 0)
                throw wxSQLite3Exception(WXSQLITE_ERROR, "The account was not found");
            RenumberAccountRanks(yearDb);
        }
        tr.Commit();
        // Handed over only after Commit, so a failed deletion does not list rows that are still
        // stored.
        r.removedGroupRows = std::move(groupRows);
        r.outcome = DeleteOutcome::Deleted;
    } catch (const wxSQLite3Exception& e) {
        r.outcome = DeleteOutcome::Failed;
        r.error = e.GetMessage();
    }
    return r;
}

std::vector<wxString> DeleteConsolidatedAccount(wxSQLite3Database& yearDb, const wxString& account,
                                                int& accountRows) {
    std::vector<wxString> deleted;
    const wxArrayString rows = ConsolidatedAccountRows(yearDb, account);
    wxSQLite3Statement remove =
        yearDb.PrepareStatement("DELETE FROM ComptesConsolides WHERE CompteConsolide = ?");
    // The members first, then the account's own row.
    for (int pass = 0; pass < 2; ++pass) {
        for (const wxString& row : rows) {
            // Pass 0 skips the row equal to the account and takes rows such as "Family:Livret";
            // pass 1 takes "Family" alone. The rows were read in full beforehand, so deleting does
            // not disturb the reading.
            if ((row == account) != (pass == 1)) continue;
            remove.Bind(1, row);
            remove.ExecuteUpdate();
            remove.Reset();
            deleted.push_back(row);
        }
    }
    accountRows = Execute(yearDb, "DELETE FROM TousLesComptes WHERE Compte = ?", account);
    RenumberAccountRanks(yearDb);
    return deleted;
}

void RenumberAccountRanks(wxSQLite3Database& yearDb) {
    // The rows are collected and the result set closed before the first UPDATE, so no query is
    // open on the table while it changes. A NULL rank, which SQLite sorts first, is held as -1: it
    // equals no index and so gets written.
    std::vector<std::pair<wxLongLong, long>> rows;
    {
        wxSQLite3ResultSet rs =
            yearDb.ExecuteQuery("SELECT rowid, Rank FROM TousLesComptes ORDER BY Rank, rowid");
        while (rs.NextRow())
            rows.emplace_back(rs.GetInt64(0), rs.IsNull(1) ? -1L : static_cast<long>(rs.GetInt(1)));
    }
    wxSQLite3Statement st = yearDb.PrepareStatement("UPDATE TousLesComptes SET Rank = ? WHERE rowid = ?");
    for (size_t i = 0; i < rows.size(); ++i) {
        // When the account ranked 1 among 0, 1, 2, 3 is gone, 0, 2, 3 remain: the first row is
        // skipped, the other two become 1 and 2.
        if (rows[i].second == static_cast<long>(i)) continue;
        st.Bind(1, static_cast<int>(i));
        st.Bind(2, rows[i].first);
        st.ExecuteUpdate();
        st.Reset();
    }
}

bool ApplyAccountOrder(wxSQLite3Database& yearDb, const wxArrayString& order, wxString& error) {
    try {
        WriteTransaction tr(yearDb);
        wxSQLite3Statement all =
            yearDb.PrepareStatement("UPDATE TousLesComptes SET Rank = ? WHERE Compte = ?");
        wxSQLite3Statement cash =
            yearDb.PrepareStatement("UPDATE ComptesCourants SET Rank = ? WHERE Compte = ?");
        wxSQLite3Statement shares =
            yearDb.PrepareStatement("UPDATE ComptesTitres SET Rank = ? WHERE Compte = ?");
        for (size_t i = 0; i < order.size(); ++i) {
            const wxString type = LookUpAccountType(yearDb, order[i]);
            // A consolidated account has no row of its own beside TousLesComptes.
            if (type != "Consolidation") {
                // An unknown name has an empty type and goes to the cash table, where it matches
                // nothing; the check on TousLesComptes below then throws, which undoes the ranks
                // already given.
                wxSQLite3Statement& own = type == "Stocks" ? shares : cash;
                own.Bind(1, static_cast<int>(i));
                own.Bind(2, order[i]);
                own.ExecuteUpdate();
                own.Reset();
            }
            all.Bind(1, static_cast<int>(i));
            all.Bind(2, order[i]);
            if (all.ExecuteUpdate() == 0)
                throw wxSQLite3Exception(WXSQLITE_ERROR, "The account '" + order[i] + "' was not found");
            all.Reset();
        }
        tr.Commit();
        return true;
    } catch (const wxSQLite3Exception& e) {
        error = e.GetMessage();
        return false;
    }
}

wxArrayString RowsOfGroup(const wxArrayString& rows, const wxString& group) {
    wxArrayString own;
    const wxString prefix = group + ":";
    for (const wxString& row : rows)
        if (row == group || row.StartsWith(prefix)) own.Add(row);
    return own;
}

wxArrayString ConsolidatedAccountRows(wxSQLite3Database& yearDb, const wxString& account) {
    wxArrayString rows;
    // The filter runs in RowsOfGroup and not in SQL, where a LIKE pattern would read "%" and "_"
    // in a name as wildcards.
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT CompteConsolide FROM ComptesConsolides ORDER BY rowid");
    while (rs.NextRow())
        rows.Add(rs.GetAsString(0));
    return RowsOfGroup(rows, account);
}

void RemoveAccountFromLists(const wxString& account, AccountLists& lists) {
    if (lists.names) {
        const int i = lists.names->Index(account, true);
        if (i != wxNOT_FOUND) {
            lists.names->RemoveAt(i);
            // The position found in names is the only link to the type, so both lists must lose
            // the same index. The bound check covers a shorter type list.
            if (lists.types && static_cast<size_t>(i) < lists.types->size()) lists.types->RemoveAt(i);
        }
    }
    for (wxArrayString* list : {lists.cash, lists.shares}) {
        if (!list) continue;
        const int i = list->Index(account, true);
        if (i != wxNOT_FOUND) list->RemoveAt(i);
    }
}

void AccountOrder::Select(int index) {
    m_selection = index >= 0 && index < static_cast<int>(m_names.size()) ? index : -1;
}

void AccountOrder::MoveUp() {
    if (!CanMoveUp()) return;
    // A copy, not a reference, because RemoveAt destroys the element. With A, B, C and C selected,
    // the list becomes A, C, B with index 1 selected.
    const wxString name = m_names[m_selection];
    m_names.RemoveAt(m_selection);
    m_names.Insert(name, --m_selection);
    if (m_selection == 0) m_selection = -1;
    m_changed = true;
}

void AccountOrder::MoveDown() {
    if (!CanMoveDown()) return;
    const wxString name = m_names[m_selection];
    m_names.RemoveAt(m_selection);
    // The new index counts in the shortened list: from A, B, C with A selected, removal leaves B,
    // C and insertion at 1 gives B, A, C. For the last place the index equals the size, and Insert
    // appends.
    m_names.Insert(name, ++m_selection);
    if (m_selection + 1 == static_cast<int>(m_names.size())) m_selection = -1;
    m_changed = true;
}

void AccountOrder::SyncWith(const wxArrayString& names) {
    // A name changed in the store but not through Rename counts as one gone and one new, and lands
    // at the end; to keep its place, Rename must come first. m_changed is not touched.
    wxArrayString kept;
    for (const wxString& name : m_names)
        if (names.Index(name, true) != wxNOT_FOUND) kept.Add(name);
    for (const wxString& name : names)
        if (kept.Index(name, true) == wxNOT_FOUND) kept.Add(name);
    m_names = kept;
    m_selection = -1;
}

void AccountOrder::Rename(const wxString& from, const wxString& to) {
    const int i = m_names.Index(from, true);
    if (i != wxNOT_FOUND) m_names[i] = to;
}

void ApplyOrderToLists(const wxArrayString& order, AccountLists& lists) {
    // The types are gathered while names still holds the old order; replacing names first would
    // pair types with the wrong accounts. A name with no type gets an empty one, so both lists end
    // up equally long.
    if (lists.names && lists.types) {
        wxArrayString types;
        for (const wxString& name : order) {
            const int i = lists.names->Index(name, true);
            types.Add(i != wxNOT_FOUND && static_cast<size_t>(i) < lists.types->size() ? (*lists.types)[i]
                                                                                       : wxString());
        }
        *lists.types = types;
    }
    if (lists.names) *lists.names = order;
    for (wxArrayString* own : {lists.cash, lists.shares}) {
        if (!own) continue;
        wxArrayString ordered;
        for (const wxString& name : order)
            if (own->Index(name, true) != wxNOT_FOUND) ordered.Add(name);
        // Accounts that the order does not name are kept, after the others: order B, A applied to
        // A, C, B gives B, A, C.
        for (const wxString& name : *own)
            if (ordered.Index(name, true) == wxNOT_FOUND) ordered.Add(name);
        *own = ordered;
    }
}

AccountToShow AccountToShowAfterList(const wxString& displayed, const wxString& deleted,
                                     const wxArrayString& names) {
    AccountToShow show;
    // The deleted name is tested apart from the list, so the answer holds even if names still
    // contains it.
    show.displayedGone =
        (!deleted.empty() && deleted == displayed) || names.Index(displayed, true) == wxNOT_FOUND;
    if (!show.displayedGone) {
        show.candidates.Add(displayed);
        return show;
    }
    show.noneLeft = names.empty();
    show.candidates = names;
    return show;
}
