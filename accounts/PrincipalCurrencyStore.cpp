/*
 * Lists the currency codes, adds a typed one and stores the principal one; each write commits its
 * own transaction.
 */
#include "accounts/PrincipalCurrencyStore.h"
#include "common/WriteTransaction.h"

#include "common/TextHelpers.h"

#include <wx/wxsqlite3.h>

wxArrayString ReadCurrencyCodesSorted(wxSQLite3Database& generalDb) {
    wxArrayString codes;
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Currency FROM Currencies ORDER BY Currency");
    while (rs.NextRow()) codes.Add(rs.GetString(0));
    return codes;
}

TypedCurrency AddTypedCurrency(wxSQLite3Database& generalDb, const wxString& typed, const wxArrayString& listed,
                               wxString& code) {
    if (typed.length() != 3) return TypedCurrency::Ignored;
    // Clearing code first means typed and code must not be the same string, or the loop would find
    // nothing to copy.
    code.clear();
    for (wxUniChar c : typed) code += UpperChar(c);
    // With "eur" typed, code is "EUR" and a listed "Eur" matches; the check uses the caller's
    // list, not the table.
    for (const wxString& existing : listed)
        if (existing.IsSameAs(code, false)) return TypedCurrency::AlreadyListed;
    WriteTransaction tr(generalDb);
    wxSQLite3Statement st = generalDb.PrepareStatement("INSERT INTO Currencies (Currency) VALUES (?)");
    st.Bind(1, code);
    st.ExecuteUpdate();
    tr.Commit();
    return TypedCurrency::Added;
}

void StorePrincipalCurrency(wxSQLite3Database& generalDb, const wxString& code) {
    WriteTransaction tr(generalDb);
    wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Preferences SET PrincipalCurrency = ?");
    st.Bind(1, code);
    st.ExecuteUpdate();
    tr.Commit();
}
