/*
 * Keeps the Banks table and the caller's bank list in step. The three changes strip the typed
 * name, refuse an empty one, write under a WriteTransaction and touch the list only after Commit,
 * so an exception on the way leaves the list alone. Names compare with letter case in the list.
 */
#include "reference/Banks.h"

#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

namespace {

// Binds `second` only when the SQL has a second placeholder, so one helper serves both the
// one-name and the two-name statements.
void Run(wxSQLite3Database& db, const char* sql, const wxString& first, const wxString& second = wxString()) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, first);
    if (st.GetParamCount() > 1) st.Bind(2, second);
    st.ExecuteUpdate();
}

bool IsStored(wxSQLite3Database& db, const wxString& name) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT 1 FROM Banks WHERE Name = ?");
    st.Bind(1, name);
    return st.ExecuteQuery().NextRow();
}

void Remove(wxArrayString& banks, const wxString& name) {
    const int index = banks.Index(name, true);
    if (index != wxNOT_FOUND) banks.RemoveAt(index);
}

} // namespace

wxArrayString LoadBanks(wxSQLite3Database& yearDb) {
    wxArrayString banks;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Name FROM Banks ORDER BY Name");
    while (rs.NextRow())
        banks.Add(rs.GetString(0, wxString()));
    return banks;
}

BankChange AddBank(wxSQLite3Database& yearDb, wxArrayString& banks, const wxString& typed) {
    const wxString name = wxString(typed).Strip(wxString::both);
    if (name.empty()) return BankChange::EmptyName;
    // Tested against the list, not the table, so the list must have been loaded from this
    // database.
    if (banks.Index(name, true) != wxNOT_FOUND) return BankChange::AlreadyListed;
    WriteTransaction tr(yearDb);
    Run(yearDb, "INSERT INTO Banks (Name) VALUES (?)", name);
    tr.Commit();
    banks.Add(name);
    banks.Sort();
    return BankChange::Added;
}

BankChange ModifyBank(wxSQLite3Database& yearDb, wxArrayString& banks, const wxString& oldName,
                      const wxString& typed) {
    const wxString newName = wxString(typed).Strip(wxString::both);
    if (newName.empty()) return BankChange::EmptyName;
    if (newName == oldName) return BankChange::Unchanged;
    WriteTransaction tr(yearDb);
    Run(yearDb, "DELETE FROM Banks WHERE Name = ?", oldName);
    // Asked of the table inside the transaction. With "A" and "B" stored, renaming "A" to "B"
    // deletes A's row, finds B, inserts nothing and points A's prototypes at B.
    const bool merged = IsStored(yearDb, newName);
    if (!merged) Run(yearDb, "INSERT INTO Banks (Name) VALUES (?)", newName);
    Run(yearDb, "UPDATE MouvementsType SET Banque = ? WHERE Banque = ?", newName, oldName);
    tr.Commit();
    Remove(banks, oldName);
    if (banks.Index(newName, true) == wxNOT_FOUND) banks.Add(newName);
    banks.Sort();
    return merged ? BankChange::Merged : BankChange::Renamed;
}

BankChange DeleteBank(wxSQLite3Database& yearDb, wxArrayString& banks, const wxString& typed) {
    const wxString name = wxString(typed).Strip(wxString::both);
    if (name.empty()) return BankChange::EmptyName;
    WriteTransaction tr(yearDb);
    Run(yearDb, "DELETE FROM Banks WHERE Name = ?", name);
    tr.Commit();
    Remove(banks, name);
    // Also the answer when no row had that name.
    return BankChange::Deleted;
}
