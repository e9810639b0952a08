// The rows of the prototype list (MouvementsType) and their deletion, for the dialog that lists
// every third party's prototype; and the shared lists of prototypes the transaction dialog offers.
#pragma once

#include "common/TextRows.h"
#include "entry/Prototypes.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The columns of the rows ReadPrototypeRows gives, as PrototypeRow names them.
enum PrototypeColumn {
    kPrototypeThirdParty = 0,
    kPrototypeInstrument = 1, // stored (English) name
    kPrototypeCategory = 2,
    kPrototypeBank = 3
};

// Every prototype row, by third party, as stored.
TextRows ReadPrototypeRows(wxSQLite3Database& yearDb);
// One of those rows as a PrototypeRow.
PrototypeRow PrototypeOfRow(const TextRows& rows, size_t row);

// Deletes the prototype of the third party, the name bound, in a transaction of its own (a
// savepoint of one already open). Returns the number of rows deleted; errors throw
// wxSQLite3Exception after the rollback.
int DeletePrototype(wxSQLite3Database& yearDb, const wxString& thirdParty);

// The first row whose third party begins with `letter` (compared in upper case), or -1. A name
// beginning with an accented letter or a digit is reached by no letter of A-Z.
int FirstRowOfLetter(const TextRows& rows, wxChar letter);

// The four parallel prototype lists (third party, instrument, category, bank), one entry per
// prototype with a third party, ordered by third party. Every list is emptied first.
void LoadPrototypeLists(wxSQLite3Database& yearDb, wxArrayString& thirdParties, wxArrayString& instruments,
                        wxArrayString& categories, wxArrayString& banks);
