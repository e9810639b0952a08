/*
 * Runs short queries on a yearly base and copies what they return into the caller's variables,
 * keeping no state between calls. Account names are bound as parameters. The language column
 * cannot be, since SQL takes no parameter for a column name, so its form and its existence are
 * checked before it is put into the statement text. NULL texts are read as empty ones.
 */
#include "datastore/OpeningData.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

namespace {

// Accepts lower-case a to z alone, so the code cannot carry a quote into the SQL text: "de"
// passes, while "pt_BR" stops at the underscore and leads to the English column.
bool IsLanguageCode(const wxString& code) {
    if (code.empty()) return false;
    for (wxUniChar c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

} // namespace

void LoadTermLists(wxSQLite3Database& yearDb, const wxString& languageCode, wxArrayString& english,
                   wxArrayString& translated) {
    english.clear();
    translated.clear();
    // The column is named after the language; only a column the table really has is named in SQL.
    const wxString column = IsLanguageCode(languageCode) && ColumnExists(yearDb, "DBTerms", languageCode)
                                ? languageCode
                                : wxString("en");
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT en, \"" + column + "\" FROM DBTerms ORDER BY \"" + column + "\"");
    while (rs.NextRow()) {
        english.Add(rs.GetString(0, wxString()));
        translated.Add(rs.GetString(1, wxString()));
    }
}

void LoadBanks(wxSQLite3Database& yearDb, wxArrayString& banks) {
    banks.clear();
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Name FROM Banks ORDER BY Name ASC");
    while (rs.NextRow()) {
        const wxString name = rs.GetString(0, wxString());
        if (!name.empty()) banks.Add(name);
    }
}

// When no row matches, both output texts keep what the caller had in them.
bool AccountOfRankZero(wxSQLite3Database& yearDb, wxString& account, wxString& type) {
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Type, Compte FROM TousLesComptes WHERE Rank = 0");
    if (!rs.NextRow()) return false;
    type = rs.GetString(0, wxString());
    account = rs.GetString(1, wxString());
    return true;
}

// An account whose Type is NULL gives an empty text too; YearHoldsAccount tells that case from a
// missing account.
wxString StoredAccountType(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Type FROM TousLesComptes WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetString(0, wxString()) : wxString();
}

bool YearHoldsAccount(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT 1 FROM TousLesComptes WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

int CountAccounts(wxSQLite3Database& yearDb) {
    return yearDb.ExecuteScalar("SELECT COUNT(*) FROM TousLesComptes");
}

bool HasActiveCashAccount(wxSQLite3Database& yearDb) {
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Compte FROM ComptesCourants WHERE Modifiable = 'Y'");
    return rs.NextRow();
}
