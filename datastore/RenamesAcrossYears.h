// Renaming a third party or a category, or changing a third party's information, in every
// yearly database of the data folder.
//
// In each year: the named table ("Tiers" or "Categories") is renamed, or the old row deleted when
// the new name exists already (the two merge); the prototypes, posted and pending transactions
// and, for categories, the budget follow; a group row "Group:Member" is renamed where its group
// part or its member part is the old name.
#pragma once

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

struct RenameOutcome {
    bool ok = false;
    bool noYearFile = false;              // the list held no yearly file: nothing could change
    std::vector<wxString> changedFiles;   // yearly files whose change is written
    std::vector<wxString> unchangedFiles; // yearly files left as they were (after a failure)
    wxString failedFile;                  // the file whose statements failed, if any
    wxString error;                       // the database's message
};

// What to change. For a rename `whereClause` is empty: `column` is "Tier" or "Categorie" of the
// table "Tiers" or "Categories", and the values are the names as stored (no quoting). With
// `whereClause` set, one row's column is set instead: `oldValue` then names the key column and the
// row whose key holds `whereClause` gets `newValue` in `column` (the third party's information:
// "Tiers", "InfoDivers", "Tier", text, name); nothing else of the year changes. Tables and columns
// must be those of the yearly schema; anything else throws std::invalid_argument.

// Attaches the yearly files (at most as many at once as the connection allows) to `db`, which
// must hold no transaction, and makes the change in one transaction per batch. Every file is first
// checked for the tables the change needs, so a file of an older format changes no year. Up to the
// connection's limit (10) of yearly files the change is all or nothing; beyond it a failure in a
// later batch keeps the batches written before, and the outcome lists both. `files` (the data
// folder's "*.db" files) is sorted in place; the general database in it is skipped. A list without
// a yearly file changes nothing and is no success (`noYearFile`).
RenameOutcome PropagateRenameInAllYears(wxSQLite3Database& db, std::vector<wxString>& files,
                                        const wxString& table, const wxString& column,
                                        const wxString& oldValue, const wxString& newValue,
                                        const wxString& whereClause);

// One change as PropagateRenameInAllYears takes it.
struct YearChange {
    wxString table;
    wxString column;
    wxString oldValue;
    wxString newValue;
    wxString whereClause;
};
// Several changes made in each year in their order, in the same transaction: a third party's new
// name and its new information are stored together or not at all.
RenameOutcome PropagateChangesInAllYears(wxSQLite3Database& db, std::vector<wxString>& files,
                                         const std::vector<YearChange>& changes);

// Renames a third party or a category (`whereClause` empty, as above) in the yearly database open on
// `db` alone, merging with the new name when it exists, inside the caller's transaction. Errors throw
// wxSQLite3Exception.
void RenameInOpenYear(wxSQLite3Database& db, const wxString& table, const wxString& column,
                      const wxString& oldValue, const wxString& newValue);

// Several third-party renames in the yearly database open on `db`, inside the caller's transaction:
// the outcome of one RenameInOpenYear("Tiers", "Tier", ...) after another, in the order given
// (merges included), but each table is read once, not once per name. Errors throw
// wxSQLite3Exception.
struct NameChange {
    wxString oldName;
    wxString newName;
};
void RenameThirdPartiesInOpenYear(wxSQLite3Database& db, const std::vector<NameChange>& changes);
