// The currency codes of the general database and the principal currency among them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The codes of Currencies, by code.
wxArrayString ReadCurrencyCodesSorted(wxSQLite3Database& generalDb);

enum class TypedCurrency {
    Ignored,      // not three characters long
    Added,        // a new code, now in Currencies
    AlreadyListed // the code is in the list already (case ignored); nothing written
};
// A code typed by the user: three characters are turned to upper case and added to Currencies
// unless the list holds them already. The upper-case code is returned in code.
// Database errors throw wxSQLite3Exception.
TypedCurrency AddTypedCurrency(wxSQLite3Database& generalDb, const wxString& typed, const wxArrayString& listed,
                               wxString& code);

// Stores the principal currency in the one Preferences row, in a transaction of its own.
// Database errors throw wxSQLite3Exception after the rollback.
void StorePrincipalCurrency(wxSQLite3Database& generalDb, const wxString& code);
