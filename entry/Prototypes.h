// The prototype of a third party (MouvementsType): the instrument, category and client-check bank
// that its next transaction is offered.
#pragma once

#include "common/PrototypeRow.h"

#include <optional>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Shown (through the catalog) when the update of a prototype failed.
extern const char* const kPrototypeNotChangedMessage;

// The prototype of `thirdParty` in the parallel prototype lists of the shared lists; null lists
// give nothing.
std::optional<PrototypeRow> FindPrototype(const wxString& thirdParty, const wxArrayString* thirdParties,
                                          const wxArrayString* instruments, const wxArrayString* categories,
                                          const wxArrayString* banks);

// The stored Banque of the third party's prototype, "" without a row.
wxString StoredPrototypeBank(wxSQLite3Database& yearDb, const wxString& thirdParty);

// The category a picked tree item stands for: a main category alone, or "Main:Sub".
wxString CategoryOfTreeItem(const wxString& itemText, const wxString& parentText, bool parentIsRoot);

// The stored name of the instrument a user chose by its label: the name at the label's position
// among `names`. An untouched choice, a label not listed (a stored name shown as it is) or missing
// lists keep `stored`.
wxString InstrumentOfLabel(const wxString& label, bool chosen, const wxArrayString* labels,
                           const wxArrayString* names, const wxString& stored);

// Rewrites the instrument, category and bank of the third party's prototype, values bound, in a
// transaction of its own (a savepoint of one already open). Errors throw wxSQLite3Exception after
// the rollback; returns the number of rows changed.
int UpdatePrototype(wxSQLite3Database& yearDb, const PrototypeRow& prototype);
