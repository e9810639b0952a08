// The third parties of the open yearly database as their manager edits them: one query for the
// whole list, additions and deletions in the open year, and names and information changed in
// every year of the data folder.
#pragma once

#include "datastore/RenamesAcrossYears.h"
#include "common/TextRows.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The columns of the rows LoadThirdPartyRows gives: the name, and InfoDivers as stored, line
// breaks kept.
enum ThirdPartyColumn { kThirdPartyName = 0, kThirdPartyInfo = 1 };

// Every row of Tiers in ascending order of the exact name (character code order, as the shared
// list is sorted).
TextRows LoadThirdPartyRows(wxSQLite3Database& yearDb);
// The names of `names` that are third parties of the open year (rows of Tiers, exact name), in
// their order.
std::vector<wxString> StoredThirdParties(wxSQLite3Database& yearDb, const wxArrayString& names);
// The information on one line, as the list shows it: each line break becomes one blank.
wxString InfoOnOneLine(const wxString& info);

enum class ThirdPartyAddResult { Added, EmptyName, AlreadyListed };
// Stores the third party with its information exactly as given, then puts the name into the shared
// list and sorts it. A name the list holds (case-sensitive) or an empty one writes nothing. A
// database error throws wxSQLite3Exception with the table and the list as they were.
ThirdPartyAddResult AddThirdParty(wxSQLite3Database& yearDb, wxArrayString& thirdParties,
                                  const wxString& name, const wxString& info);

enum class ThirdPartyDeleteResult { Deleted, EmptyName, UsedInTransactions };
// Deletes the third party from the open year's Tiers and from the shared list, unless the open
// year's transactions use it. A database error throws wxSQLite3Exception with both as they were.
ThirdPartyDeleteResult DeleteThirdParty(wxSQLite3Database& yearDb, wxArrayString& thirdParties,
                                        const wxString& name);

// What a change of name and information did.
struct ThirdPartyChangeOutcome {
    bool ok = true;
    bool noYearFile = false; // the list held no yearly file: nothing was changed
    std::vector<wxString> unchangedFiles; // the yearly files left without the change after a failure
    wxString error;
};

// Gives the third party its new name in every yearly file (merging with a third party of that
// name where one exists) and, when `infoChanged`, its information, both in one change: all years
// or none as far as PropagateChangesInAllYears makes it so. The yearly connection is closed for
// the change, so that the files are written by one connection, and opened again on `yearFile`
// afterwards whatever happened.
ThirdPartyChangeOutcome ChangeThirdPartyInAllYears(wxSQLite3Database& generalDb, wxSQLite3Database& yearDb,
                                                   const wxString& yearFile,
                                                   const wxArrayString& databaseFiles,
                                                   const wxString& oldName, const wxString& newName,
                                                   bool infoChanged, const wxString& info);

// Empties the shared list and fills it from Tiers; returns the rows read, in the list's order.
TextRows ReloadThirdParties(wxSQLite3Database& yearDb, wxArrayString& thirdParties);
