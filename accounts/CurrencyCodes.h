// The currency codes of the general database, as the account dialog offers and extends them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Every code of Currencies, in code order. Errors throw wxSQLite3Exception.
wxArrayString LoadCurrencyCodes(wxSQLite3Database& generalDb);

// What a code typed into the currency box leads to.
enum class TypedCurrency {
    NotYet,        // not three characters: the user is still typing
    AlreadyListed, // the code is listed, whatever its case
    New,           // `code` (upper-cased) is to be added
};
TypedCurrency ClassifyTypedCurrency(const wxString& typed, const wxArrayString& listed, wxString& code);

// Adds one code as a statement of its own (no transaction is open around it).
void AddCurrencyCode(wxSQLite3Database& generalDb, const wxString& code);
