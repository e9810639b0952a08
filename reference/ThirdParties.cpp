/*
 * Reads and edits the rows of Tiers, and keeps the shared list of names in step with them.
 * Additions and deletions commit to the open year first and touch the list afterwards, so a
 * database error leaves the list unchanged. A changed name or information goes to all yearly files
 * through PropagateChangesInAllYears, with the yearly connection closed meanwhile; that path does
 * not update the shared list, which ReloadThirdParties can refill from the table.
 */
#include "reference/ThirdParties.h"
#include "common/DatabaseOpening.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"
#include "datastore/YearFiles.h"

#include <algorithm>
#include <wx/wxsqlite3.h>

TextRows LoadThirdPartyRows(wxSQLite3Database& yearDb) {
    TextRows rows(2);
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Tier, InfoDivers FROM Tiers ORDER BY Tier");
    rows.ReadAll(yearDb, rs);
    return rows;
}

// The result keeps the order of `names`, and a name given twice and stored comes back twice.
std::vector<wxString> StoredThirdParties(wxSQLite3Database& yearDb, const wxArrayString& names) {
    std::vector<wxString> stored;
    wxSQLite3Statement known = yearDb.PrepareStatement("SELECT 1 FROM Tiers WHERE Tier = ?");
    for (const wxString& name : names) {
        known.Bind(1, name);
        if (known.ExecuteQuery().NextRow()) stored.push_back(name);
        // SQLite takes no new binding on a statement that has been stepped until it is reset.
        known.Reset();
    }
    return stored;
}

wxString InfoOnOneLine(const wxString& info) {
    wxString line = info;
    // The pair must go first: "a\r\nb" becomes "a b", whereas replacing the single characters
    // first would leave two blanks.
    line.Replace("\r\n", " ");
    line.Replace("\n", " ");
    line.Replace("\r", " ");
    return line;
}

// The name is looked up in the shared list, not in Tiers, so the list must be current. Case
// counts: "Shop" and "shop" are two third parties.
ThirdPartyAddResult AddThirdParty(wxSQLite3Database& yearDb, wxArrayString& thirdParties,
                                  const wxString& name, const wxString& info) {
    if (name.empty()) return ThirdPartyAddResult::EmptyName;
    if (thirdParties.Index(name, true) != wxNOT_FOUND) return ThirdPartyAddResult::AlreadyListed;
    WriteTransaction tr(yearDb);
    wxSQLite3Statement insert = yearDb.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers) VALUES (?, ?)");
    insert.Bind(1, name);
    insert.Bind(2, info);
    insert.ExecuteUpdate();
    insert.Finalize();
    tr.Commit();
    thirdParties.Add(name);
    // Add appends at the end; sorting restores the order in which LoadThirdPartyRows reads the
    // names.
    thirdParties.Sort();
    return ThirdPartyAddResult::Added;
}

ThirdPartyDeleteResult DeleteThirdParty(wxSQLite3Database& yearDb, wxArrayString& thirdParties,
                                        const wxString& name) {
    if (name.empty()) return ThirdPartyDeleteResult::EmptyName;
    WriteTransaction tr(yearDb);
    {
        // One matching row is enough to refuse. The block ends the life of this statement before
        // the deletion, and returning from it leaves the transaction uncommitted.
        wxSQLite3Statement used = yearDb.PrepareStatement("SELECT 1 FROM Mouvements WHERE Tier = ? LIMIT 1");
        used.Bind(1, name);
        if (used.ExecuteQuery().NextRow()) return ThirdPartyDeleteResult::UsedInTransactions;
    }
    wxSQLite3Statement remove = yearDb.PrepareStatement("DELETE FROM Tiers WHERE Tier = ?");
    remove.Bind(1, name);
    remove.ExecuteUpdate();
    remove.Finalize();
    tr.Commit();
    const int index = thirdParties.Index(name, true);
    if (index != wxNOT_FOUND) thirdParties.RemoveAt(index);
    return ThirdPartyDeleteResult::Deleted;
}

// The caller must have finalized its statements on the yearly connection, since it is closed here.
// When neither name nor information changes, the function returns before closing anything.
ThirdPartyChangeOutcome ChangeThirdPartyInAllYears(wxSQLite3Database& generalDb, wxSQLite3Database& yearDb,
                                                   const wxString& yearFile,
                                                   const wxArrayString& databaseFiles,
                                                   const wxString& oldName, const wxString& newName,
                                                   bool infoChanged, const wxString& info) {
    ThirdPartyChangeOutcome outcome;
    std::vector<wxString> files(databaseFiles.begin(), databaseFiles.end());
    std::vector<YearChange> changes;
    if (newName != oldName) changes.push_back({"Tiers", "Tier", oldName, newName, wxString()});
    // The information is addressed by the new name, which fits once the rename listed before it is
    // made, and equally when the name stays the same.
    if (infoChanged) changes.push_back({"Tiers", "InfoDivers", "Tier", info, newName});
    if (changes.empty()) return outcome;
    if (yearDb.IsOpen()) yearDb.Close();
    RenameOutcome done;
    try {
        done = PropagateChangesInAllYears(generalDb, files, changes);
    } catch (const wxSQLite3Exception& e) {
        done.error = e.GetMessage();
        for (const wxString& file : files)
            if (IsBookYearFile(file, DataFolderNameOf(generalDb))) done.unchangedFiles.push_back(file);
    }
    outcome.ok = done.ok;
    outcome.noYearFile = done.noYearFile;
    if (!done.ok) {
        outcome.unchangedFiles = done.unchangedFiles;
        outcome.error = done.error;
    }
    OpenDatabase(yearDb, yearFile, WXSQLITE_OPEN_READWRITE);
    return outcome;
}

// The rows are read before the list is touched, so a failing query leaves the list as it was.
TextRows ReloadThirdParties(wxSQLite3Database& yearDb, wxArrayString& thirdParties) {
    TextRows rows = LoadThirdPartyRows(yearDb);
    // The list kept by the main window usually holds these very names already: comparing them costs
    // far less than freeing and copying 20,000 texts.
    if (rows.FirstColumnIs(thirdParties)) return rows;
    thirdParties.Clear();
    thirdParties.Alloc(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        thirdParties.Add(rows.Text(i, kThirdPartyName));
    return rows;
}
