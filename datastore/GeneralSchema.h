// The general database's format: its tables and default rows, and the currency list shipped with
// the program.
#pragma once

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// The twelve tables of a new general database, in creation order.
extern const char* const kGeneralTables[12];

// Creates the tables and their default rows (including the Versions row with the empty version,
// which counts as current). Runs inside the caller's transaction; errors throw wxSQLite3Exception.
void CreateGeneralTables(wxSQLite3Database& generalDb);

// The currency codes of a "currencies.h" file: the lines that are exactly three capital letters
// (blanks around them ignored), each once, in file order. A missing file gives an empty list.
std::vector<wxString> ReadCurrencyCodesFile(const wxString& path);
// "currencies.h" in the program's resource folder.
wxString DefaultCurrenciesFile();
