/*
 * Lookups for the transaction dialog, plus two inserts that run only after a lookup has found
 * nothing. Nothing is kept between calls: each function prepares its own statements on the
 * connection it is given. A missing row is an ordinary answer, returned as false or an empty
 * string.
 */
#include "entry/TransactionEntryQueries.h"

#include <wx/wxsqlite3.h>

bool FutureWarningPreference(wxSQLite3Database& generalDb) {
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT DisplayFutureTransactionWarning FROM Preferences");
    // The row test comes first, so no column is read from an empty result. Only an exact capital
    // "Y" counts as yes.
    return rs.NextRow() && rs.GetAsString(0) == "Y";
}

bool YearEndValueExists(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT 1 FROM Mouvements WHERE Compte = ? AND Instrument = 'Year-end value'");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

wxArrayString OtherAccounts(wxSQLite3Database& yearDb, const wxString& account) {
    wxArrayString others;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Compte FROM TousLesComptes");
    while (rs.NextRow()) {
        const wxString name = rs.GetAsString(0);
        // The comparison is case-sensitive, and an account absent from the table leaves the list
        // whole.
        if (name != account) others.Add(name);
    }
    return others;
}

wxString LedgerNumberOfRow(wxSQLite3Database& yearDb, const wxString& thirdParty, const wxString& isoDate,
                           const wxString& cents) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT NumGrandLivre FROM Mouvements WHERE Tier = ? AND DateOperation = ? AND Montant = ?");
    st.Bind(1, thirdParty);
    st.Bind(2, isoDate);
    st.Bind(3, cents);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    // When several rows share the three values, the first one returned is used; the query sets no
    // order.
    if (!rs.NextRow()) return wxString();
    const wxString number = rs.GetAsString(0);
    return number == "0" ? wxString() : number;
}

wxString CashAccountType(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Type FROM ComptesCourants WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

bool AddCategoryIfMissing(wxSQLite3Database& yearDb, const wxString& category) {
    wxSQLite3Statement find = yearDb.PrepareStatement("SELECT 1 FROM Categories WHERE Categorie = ?");
    wxSQLite3Statement add = yearDb.PrepareStatement("INSERT INTO Categories (Categorie) VALUES (?)");
    auto addIfMissing = [&](const wxString& name) {
        find.Bind(1, name);
        const bool found = find.ExecuteQuery().NextRow();
        // The statement serves twice, and SQLite refuses a new binding on one that has been
        // stepped and not reset.
        find.Reset();
        if (found) return false;
        add.Bind(1, name);
        add.ExecuteUpdate();
        add.Reset();
        return true;
    };
    // A sub-category stored without its main category would leave the next opening to add it, a
    // write that another program's lock can refuse.
    const int colon = category.Find(':');
    // "Food:Bakery" has its colon at 4, so "Food" is looked up first, then the whole text. A name
    // without a colon gives -1 and one starting with a colon gives 0; neither has a main category
    // to add. The result for the main category is dropped, as callers learn only about the full
    // name.
    if (colon > 0) addIfMissing(category.Left(colon));
    return addIfMissing(category);
}

bool AddBankIfMissing(wxSQLite3Database& yearDb, const wxString& bank) {
    wxSQLite3Statement find = yearDb.PrepareStatement("SELECT 1 FROM Banks WHERE Name = ?");
    find.Bind(1, bank);
    if (find.ExecuteQuery().NextRow()) return false;
    // Without a column list, this insert works only while Banks has exactly one column.
    wxSQLite3Statement add = yearDb.PrepareStatement("INSERT INTO Banks VALUES (?)");
    add.Bind(1, bank);
    add.ExecuteUpdate();
    return true;
}
