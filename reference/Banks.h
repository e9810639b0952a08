// The banks of the open yearly database: the names the prototypes and client checks record.
// Each change is one transaction, and the shared bank list follows the table once it committed.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Every bank name, in ascending order.
wxArrayString LoadBanks(wxSQLite3Database& yearDb);

enum class BankChange { Added, Renamed, Merged, Deleted, Unchanged, EmptyName, AlreadyListed };

// Stores the name without its surrounding blanks. A name the list holds (case-sensitive) or an
// empty one writes nothing. Database errors throw wxSQLite3Exception with the table and the list
// as they were.
BankChange AddBank(wxSQLite3Database& yearDb, wxArrayString& banks, const wxString& name);
// Renames a bank and the prototypes that name it; onto an existing bank the two merge (Merged).
BankChange ModifyBank(wxSQLite3Database& yearDb, wxArrayString& banks, const wxString& oldName,
                      const wxString& newName);
// Deletes the bank; prototypes keep its name.
BankChange DeleteBank(wxSQLite3Database& yearDb, wxArrayString& banks, const wxString& name);
