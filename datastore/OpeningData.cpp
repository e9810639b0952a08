#include "datastore/OpeningData.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

namespace {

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

bool AccountOfRankZero(wxSQLite3Database& yearDb, wxString& account, wxString& type) {
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Type, Compte FROM TousLesComptes WHERE Rank = 0");
    if (!rs.NextRow()) return false;
    type = rs.GetString(0, wxString());
    account = rs.GetString(1, wxString());
    return true;
}

wxString StoredAccountType(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Type FROM TousLesComptes WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetString(0, wxString()) : wxString();
}

int CountAccounts(wxSQLite3Database& yearDb) {
    return yearDb.ExecuteScalar("SELECT COUNT(*) FROM TousLesComptes");
}

bool HasActiveCashAccount(wxSQLite3Database& yearDb) {
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Compte FROM ComptesCourants WHERE Modifiable = 'Y'");
    return rs.NextRow();
}

long long BringOrdinalCounterUp(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb) {
    // The number is each table's row key, so each MAX is one look at the end of its tree; a UNION of
    // every number would read and sort them all.
    wxSQLite3ResultSet highest = yearDb.ExecuteQuery(
        "SELECT MAX(Ordinal) FROM (SELECT MAX(Ordinal) AS Ordinal FROM MouvementsEnAttente UNION ALL SELECT "
        "MAX(Ordinal) FROM Mouvements UNION ALL SELECT MAX(Ordinal) FROM MouvementsTitres)");
    const long long used = highest.NextRow() && !highest.IsNull(0) ? highest.GetInt64(0).GetValue() : 0;
    highest.Finalize();

    // The counter is read before any lock is asked for: it is almost always ahead already, and another
    // program holding the general base's write lock then keeps nothing from opening.
    const auto read = [&generalDb](bool& hasRow) {
        wxSQLite3ResultSet counter = generalDb.ExecuteQuery("SELECT MAX(Ordinal), COUNT(*) FROM Ordinals");
        counter.NextRow();
        hasRow = counter.GetInt(1) > 0;
        return counter.IsNull(0) ? 0LL : counter.GetInt64(0).GetValue();
    };
    bool hasRow = false;
    long long current = read(hasRow);
    if (hasRow && current >= used) return current;

    WriteTransaction tr(generalDb, WXSQLITE_TRANSACTION_IMMEDIATE);
    current = read(hasRow);
    if (hasRow && current >= used) return current;
    wxSQLite3Statement st = generalDb.PrepareStatement(hasRow ? "UPDATE Ordinals SET Ordinal = ?"
                                                              : "INSERT INTO Ordinals (Ordinal) VALUES (?)");
    st.Bind(1, wxLongLong(used));
    st.ExecuteUpdate();
    tr.Commit();
    return used;
}
