/*
 * Reads the known currency codes, decides what a code typed by the user amounts to, and inserts a
 * new one. The code that classification hands back in upper case is the form meant for the insert.
 */
#include "accounts/CurrencyCodes.h"

#include "common/TextHelpers.h"

#include <wx/wxsqlite3.h>

wxArrayString LoadCurrencyCodes(wxSQLite3Database& generalDb) {
    wxArrayString codes;
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Currency FROM Currencies ORDER BY Currency");
    while (rs.NextRow())
        codes.Add(rs.GetAsString(0));
    return codes;
}

TypedCurrency ClassifyTypedCurrency(const wxString& typed, const wxArrayString& listed, wxString& code) {
    code.clear();
    if (typed.length() != 3) return TypedCurrency::NotYet;
    for (wxUniChar c : typed)
        code += UpperChar(c);
    // The comparison ignores case, so "eur" typed against a listed "Eur" is already listed. By now
    // `code` holds "EUR" for either answer; it is empty only for NotYet.
    for (const wxString& known : listed)
        if (known.IsSameAs(code, false)) return TypedCurrency::AlreadyListed;
    return TypedCurrency::New;
}

void AddCurrencyCode(wxSQLite3Database& generalDb, const wxString& code) {
    wxSQLite3Statement st = generalDb.PrepareStatement("INSERT INTO Currencies (Currency) VALUES (?)");
    st.Bind(1, code);
    st.ExecuteUpdate();
}
