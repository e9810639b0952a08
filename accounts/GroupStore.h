// The four kinds of groups of the yearly database: groups of categories, of third parties, of
// accounts, and consolidated checking accounts. A group is one row holding its name, and each
// member one row "group:member".
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

enum class GroupKind { Categories = 0, ThirdParties = 1, Accounts = 2, Consolidated = 3 };

extern const char* const kGroupExistsMessage;        // "*" stands for the group
extern const char* const kMemberExistsMessage;       // "*" the member, "?" the group
extern const char* const kGroupAccountExistsMessage; // the consolidated account's name is an account
extern const char* const kInvalidGroupNameMessage;

// The kind whose word is at that position of the list, or -1 for a word that is not there.
int GroupKindIndex(const wxArrayString& kindWords, const wxString& kindWord);

// A typed group name as it is stored: first character in upper case, the rest in lower case.
wxString CapitaliseGroupName(const wxString& typed);
// The member text of a category path: its ":" written ".".
wxString CategoryMemberText(const wxString& categoryPath);

enum class GroupOutcome {
    Done,
    GroupExists,   // the group is stored already: nothing written
    AccountExists, // a consolidated account would take the name of an account: nothing written
    InvalidName,   // empty once trimmed, or holding ':': nothing written
    Failed,        // rolled back: nothing written
};
struct GroupResult {
    GroupOutcome outcome = GroupOutcome::Failed;
    wxString group;                     // the stored name
    long rank = -1;                     // a new consolidated account's rank
    std::vector<wxString> added;        // member texts written
    std::vector<wxString> alreadyThere; // member texts the group held already
    std::vector<wxString> deletedRows;  // rows removed
    wxString error;
};

// Creates the group from the typed name in one transaction. A consolidated account also gets its
// TousLesComptes row, type "Consolidation", one rank above the highest. `entries` are the rows the
// dialog knows; a name stored in either place is refused.
GroupResult CreateGroup(wxSQLite3Database& yearDb, GroupKind kind, const wxString& typedName,
                        const wxArrayString& entries);

// Adds the members to the group in one transaction; those the group holds already (in `entries`
// or stored) are left out and listed in alreadyThere.
GroupResult AddGroupMembers(wxSQLite3Database& yearDb, GroupKind kind, const wxString& group,
                            const std::vector<wxString>& members, const wxArrayString& entries);

// Deletes one member, or (member empty) the group with all its members, in one transaction. A
// consolidated account also loses its TousLesComptes row and the other accounts are renumbered.
GroupResult DeleteGroup(wxSQLite3Database& yearDb, GroupKind kind, const wxString& group,
                        const wxString& member);

// The "Checking" accounts of one currency, by name.
wxArrayString ListCheckingAccountsOfCurrency(wxSQLite3Database& yearDb, const wxString& currency);
// The currencies of the "Checking" accounts, each once.
wxArrayString ListCheckingCurrencies(wxSQLite3Database& yearDb);
// The currency of a group of accounts: that of its first member found among the cash accounts;
// empty when it has none.
wxString GroupCurrency(wxSQLite3Database& yearDb, const wxArrayString& groupRows, const wxString& group);

// Every stored row of the kind, sorted.
wxArrayString ReadGroupRows(wxSQLite3Database& yearDb, GroupKind kind);
