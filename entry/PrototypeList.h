// The rows of the prototype list (MouvementsType) and their deletion, for the dialog that lists
// every third party's prototype.
#pragma once

#include "entry/Prototypes.h"

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// Every prototype row, by third party, as stored.
std::vector<PrototypeRow> ReadPrototypeRows(wxSQLite3Database& yearDb);

// Deletes the prototype of the third party, the name bound, in a transaction of its own (a
// savepoint of one already open). Returns the number of rows deleted; errors throw
// wxSQLite3Exception after the rollback.
int DeletePrototype(wxSQLite3Database& yearDb, const wxString& thirdParty);

// The first row whose third party begins with `letter` (compared in upper case), or -1. A name
// beginning with an accented letter or a digit is reached by no letter of A-Z.
int FirstRowOfLetter(const std::vector<PrototypeRow>& rows, wxChar letter);
