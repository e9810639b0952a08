/*
 * Reads and writes the share list of the general database, with the currencies and exchanges that
 * go with it. What the user typed passes through one normalisation, which the check, the insert
 * and the change each apply for themselves, so names are compared in the form in which they are
 * stored. A rename first looks through the yearly files, because their operations refer to a share
 * by name and not by rowid. The lists held in memory do not follow a write by themselves; they are
 * refreshed by a separate reload.
 */
#include "shares/ShareList.h"
#include "common/DatabaseOpening.h"

#include "common/ShareHoldings.h"
#include "common/WriteTransaction.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/HeldShares.h"

#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

wxString Trimmed(wxString text) {
    return text.Trim().Trim(false);
}

// Plain ASCII ranges, so the answer does not depend on the locale and accented letters do not
// count.
bool IsAsciiLetter(wxUniChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(wxUniChar c) {
    return c >= '0' && c <= '9';
}

// The SQL is run as it stands, with nothing bound, so it must be a fixed statement and not hold
// typed text.
wxArrayString FirstColumn(wxSQLite3Database& db, const char* sql) {
    wxArrayString values;
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow())
        values.Add(rs.GetAsString(0));
    return values;
}

} // namespace

std::vector<ShareRow> ReadShareRows(wxSQLite3Database& db) {
    std::vector<ShareRow> rows;
    wxSQLite3ResultSet rs =
        db.ExecuteQuery("SELECT rowid, Nom, Bourse, CodeISIN, CodeExch, Devise FROM Titres ORDER BY Nom");
    while (rs.NextRow()) {
        ShareRow row;
        // The rowid is what ModifyShare later finds the row by, since the name itself may be what
        // changes.
        row.rowid = rs.GetInt64(0).GetValue();
        row.name = rs.GetAsString(1);
        row.exchange = rs.GetAsString(2);
        row.isinCode = rs.GetAsString(3);
        row.exchangeCode = rs.GetAsString(4);
        row.currency = rs.GetAsString(5);
        rows.push_back(row);
    }
    return rows;
}

wxArrayString ReadExchangeNames(wxSQLite3Database& db) {
    return FirstColumn(db, "SELECT ShortName FROM Exchanges ORDER BY ShortName");
}

wxArrayString ReadCurrencies(wxSQLite3Database& db) {
    return FirstColumn(db, "SELECT Currency FROM Currencies ORDER BY Currency");
}

// Only the name and the ISIN code change case; the exchange, its code and the currency are trimmed
// and otherwise kept as typed.
ShareEntry NormalisedShareEntry(const ShareEntry& entry) {
    ShareEntry out;
    out.name = Trimmed(entry.name).Upper();
    out.exchange = Trimmed(entry.exchange);
    out.isinCode = Trimmed(entry.isinCode).Upper();
    out.exchangeCode = Trimmed(entry.exchangeCode);
    out.currency = Trimmed(entry.currency);
    return out;
}

wxString ShareEntryProblem(const ShareEntry& raw) {
    const ShareEntry entry = NormalisedShareEntry(raw);
    // Each kind of share is checked on one field only: the ISIN code for "Euronext", the exchange
    // code for the others. The test runs on the normalised entry, so " ab1234567890 " passes as 12
    // characters, and a blank is refused only inside an exchange code. An empty exchange code
    // passes.
    if (entry.exchange == "Euronext") {
        bool ok = entry.isinCode.length() == 12;
        for (wxUniChar c : entry.isinCode)
            ok = ok && (IsAsciiLetter(c) || IsAsciiDigit(c));
        if (!ok) return _("An ISIN code is made of 12 letters and digits");
    } else {
        for (wxUniChar c : entry.exchangeCode) {
            if (c == '/' || c == '?' || c == '#' || c == '%' || c == ' ')
                return _("The code on the exchange cannot hold '/', '?', '#', '%' or a blank");
        }
    }
    return wxString();
}

bool ShareNameTaken(wxSQLite3Database& db, const wxString& name, long long exceptRowid) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT rowid FROM Titres WHERE Nom = ?");
    // The name is brought to its stored form before the search, so " abc " finds "ABC".
    // ModifyShare passes its own rowid, so a share does not clash with itself.
    st.Bind(1, Trimmed(name).Upper());
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        if (rs.GetInt64(0).GetValue() != exceptRowid) return true;
    return false;
}

void InsertShare(wxSQLite3Database& db, const ShareEntry& raw) {
    const ShareEntry entry = NormalisedShareEntry(raw);
    WriteTransaction tr(db);
    wxSQLite3Statement st = db.PrepareStatement(
        "INSERT INTO Titres (Nom, CodeISIN, CodeExch, Devise, Bourse) VALUES (?, ?, ?, ?, ?)");
    st.Bind(1, entry.name);
    st.Bind(2, entry.isinCode);
    st.Bind(3, entry.exchangeCode);
    st.Bind(4, entry.currency);
    st.Bind(5, entry.exchange);
    st.ExecuteUpdate();
    tr.Commit();
}

// Stops at the first file that settles the answer: an unreadable file met before one that holds an
// operation gives Unreadable, met after it Used. The name is bound as given, so it must be the
// stored spelling.
ShareUse FindShareUse(const wxArrayString& files, const wxString& dataFolderName, const wxString& name,
                      wxString* unreadableFile) {
    for (const wxString& path : files) {
        if (!IsBookYearFile(path, dataFolderName)) continue;
        try {
            wxSQLite3Database year;
            OpenDatabase(year, path, WXSQLITE_OPEN_READONLY);
            // A yearly file without this table throws here and so counts as unreadable, not as
            // unused.
            wxSQLite3Statement st =
                year.PrepareStatement("SELECT 1 FROM MouvementsTitres WHERE Titre = ? LIMIT 1");
            st.Bind(1, name);
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            if (rs.NextRow()) return ShareUse::Used;
        } catch (const wxSQLite3Exception&) {
            if (unreadableFile) *unreadableFile = path;
            return ShareUse::Unreadable;
        }
    }
    return ShareUse::Unused;
}

ShareChange ModifyShare(wxSQLite3Database& db, long long rowid, const ShareEntry& raw,
                        const wxArrayString& files, const wxString& dataFolderName) {
    const ShareEntry entry = NormalisedShareEntry(raw);
    wxString oldName;
    {
        // The end of this block closes the read before the update of the same table starts.
        wxSQLite3Statement st = db.PrepareStatement("SELECT Nom FROM Titres WHERE rowid = ?");
        st.Bind(1, wxLongLong(rowid));
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        if (!rs.NextRow()) return ShareChange::NotFound;
        oldName = rs.GetAsString(0);
    }
    // With the name unchanged, neither check runs, so the other fields of a share that has
    // operations can still be changed.
    if (entry.name != oldName) {
        if (ShareNameTaken(db, entry.name, rowid)) return ShareChange::NameTaken;
        switch (FindShareUse(files, dataFolderName, oldName)) {
        case ShareUse::Used:
            return ShareChange::HasOperations;
        case ShareUse::Unreadable:
            return ShareChange::Unreadable;
        case ShareUse::Unused:
            break;
        }
    }
    WriteTransaction tr(db);
    wxSQLite3Statement st = db.PrepareStatement(
        "UPDATE Titres SET Nom = ?, CodeISIN = ?, CodeExch = ?, Devise = ?, Bourse = ? WHERE rowid = ?");
    st.Bind(1, entry.name);
    st.Bind(2, entry.isinCode);
    st.Bind(3, entry.exchangeCode);
    st.Bind(4, entry.currency);
    st.Bind(5, entry.exchange);
    st.Bind(6, wxLongLong(rowid));
    const int changed = st.ExecuteUpdate();
    tr.Commit();
    // A row that vanished between the read above and the update changes 0 rows and is reported as
    // NotFound.
    return changed == 1 ? ShareChange::Changed : ShareChange::NotFound;
}

// The name is bound without being normalised, so it must be the stored one; a name that matches
// nothing deletes nothing and raises no error. Operations of the share are not looked for here:
// that is the work of FindShareUse.
void DeleteShare(wxSQLite3Database& db, const wxString& name) {
    WriteTransaction tr(db);
    wxSQLite3Statement st = db.PrepareStatement("DELETE FROM Titres WHERE Nom = ?");
    st.Bind(1, name);
    st.ExecuteUpdate();
    tr.Commit();
}

ListAddition AddCurrency(wxSQLite3Database& db, const wxString& typed) {
    // Trimming and upper case come before the tests: " eur " is stored as "EUR", while "EU1" and
    // "EURO" are Invalid.
    const wxString code = Trimmed(typed).Upper();
    if (code.length() != 3) return ListAddition::Invalid;
    for (wxUniChar c : code)
        if (c < 'A' || c > 'Z') return ListAddition::Invalid;
    for (const wxString& known : ReadCurrencies(db))
        if (known.IsSameAs(code, false)) return ListAddition::AlreadyThere;
    WriteTransaction tr(db);
    wxSQLite3Statement st = db.PrepareStatement("INSERT INTO Currencies (Currency) VALUES (?)");
    st.Bind(1, code);
    st.ExecuteUpdate();
    tr.Commit();
    return ListAddition::Added;
}

// Unlike a currency, the name keeps its case and is compared exactly, so "Paris" and "PARIS" can
// stand side by side.
ListAddition AddExchange(wxSQLite3Database& db, const wxString& typed) {
    const wxString name = Trimmed(typed);
    if (name.empty()) return ListAddition::Invalid;
    for (const wxString& known : ReadExchangeNames(db))
        if (known == name) return ListAddition::AlreadyThere;
    WriteTransaction tr(db);
    wxSQLite3Statement st =
        db.PrepareStatement("INSERT INTO Exchanges (ShortName, LongName, TimeZone) VALUES (?, '', '')");
    st.Bind(1, name);
    st.ExecuteUpdate();
    tr.Commit();
    return ListAddition::Added;
}

void ReloadShareLists(wxSQLite3Database& db, GeneralDatabaseState& state) {
    long long total = 0;
    state.shareCatalog = ReadShareCatalog(db, &total);
    LoadHeldShares(db, state.heldShares);
    state.sharesHistoryEnabled = !state.shareCatalog.names.empty();
    // The history report needs only a share in the list, while the portfolio report also needs a
    // total other than 0, which ReadShareCatalog hands back through its second argument.
    state.sharesPortfolioEnabled = state.sharesHistoryEnabled && total != 0;
}
