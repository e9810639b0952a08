/*
 * Builds yearly databases through the program's own creation and upgrade code, then fills them
 * with rows for tests. MakeYearDatabase works on a path and leaves no connection to the caller,
 * while the other database helpers expect one that is already open and holds the tables they name.
 * Amounts are passed as whole numbers, and dates and account names are stored just as given,
 * without any check here.
 */
#include "tests/support/YearFixture.h"

#include "datastore/ProgramVersion.h"
#include "datastore/YearSchema.h"
#include "datastore/YearUpgrade.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

void MakeYearDatabase(const wxString& path, bool finalFormat) {
    // Without the final format the file stays as CreateYearDatabase leaves it, which gives a test
    // of the upgrade its starting point.
    if (!finalFormat) {
        const YearCreationResult created = CreateYearDatabase(path);
        // A fatal assertion returns from this function only. The calling test goes on unless it
        // checks HasFatalFailure or wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(created.ok) << created.error.utf8_str().data();
        return;
    }
    // The final format is what the opening makes of a missing file: creation, then the whole chain.
    YearUpgradeSettings settings;
    settings.programVersion = "2.2088";
    settings.dataFolderName = "Quendrix";
    settings.newestYearFile = path;
    settings.principalCurrency = "EUR";
    wxString progress;
    // The handle is passed in unopened and goes out of scope at the end, so the test opens the
    // file for itself.
    wxSQLite3Database db;
    const YearUpgradeResult upgraded = UpgradeYearDatabase(db, path, settings, progress);
    ASSERT_TRUE(upgraded.Ok()) << upgraded.error.utf8_str().data();
}

void AddAccount(wxSQLite3Database& db, const wxString& name, const wxString& type, int rank,
                long long openingBalance) {
    // The account's name, type and rank go into two tables and have to agree in both. No
    // transaction is opened here, so if the second insert throws, the first row stays unless the
    // caller rolls it back.
    wxSQLite3Statement all =
        db.PrepareStatement("INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, ?, ?)");
    all.Bind(1, name);
    all.Bind(2, type);
    all.Bind(3, rank);
    all.ExecuteUpdate();
    // A consolidation is listed in TousLesComptes only and has no row in either of the detail
    // tables.
    if (type == "Consolidation") return;
    wxSQLite3Statement own =
        type == "Stocks"
            ? db.PrepareStatement("INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched) "
                                  "VALUES (?, ?, ?, 'Y', 'N')")
            : db.PrepareStatement("INSERT INTO ComptesCourants (Compte, Type, RANK, SoldeInitial, SoldeReel, "
                                  "Modifiable, Matched) VALUES (?, ?, ?, ?, 'Y', 'Y', 'N')");
    own.Bind(1, name);
    own.Bind(2, type);
    own.Bind(3, rank);
    // The statement for "Stocks" has three placeholders and no opening balance, so a fourth bind
    // would fail; a balance passed for such an account is ignored.
    if (type != "Stocks") own.Bind(4, wxLongLong(openingBalance));
    own.ExecuteUpdate();
}

MovementRow Movement(long long ordinal, const wxString& account, const wxString& date, long long cents,
                     const wxString& debitCredit, const wxString& note) {
    MovementRow row;
    // The row carries its numbers as text: ordinal 7 becomes "7", and 1250 cents become "1250",
    // with no decimal point.
    row.ordinal = wxString::Format("%lld", ordinal);
    row.compte = account;
    row.dateComptabilisation = date;
    // Both dates get the same day; a test that needs them to differ changes the returned row
    // before inserting it.
    row.dateOperation = date;
    row.instrument = "Check";
    row.tier = "Grocer";
    row.debitCredit = debitCredit;
    row.montant = wxString::Format("%lld", cents);
    row.categorie = "Food";
    row.note = note;
    row.numGrandLivre = "0";
    return row;
}

void AddMovement(wxSQLite3Database& db, MovementTable table, const MovementRow& row) {
    InsertMovement(db, table, row);
}

void AddMovement(wxSQLite3Database& db, const char* table, int ordinal, const wxString& note) {
    // A table name cannot be a bound parameter, so it is formatted into the SQL and must be a
    // plain, valid name. The account is always the literal 'Compte'.
    wxSQLite3Statement st = db.PrepareStatement(
        wxString::Format("INSERT INTO %s (Ordinal, Compte, Note) VALUES (?, 'Compte', ?)", table));
    st.Bind(1, ordinal);
    st.Bind(2, note);
    st.ExecuteUpdate();
}

void AddShareOperation(wxSQLite3Database& db, int ordinal, const wxString& account, const wxString& date,
                       const wxString& operation, const wxString& share, int quantity, int costCents,
                       int feeCents) {
    wxSQLite3Statement st = db.PrepareStatement("INSERT INTO MouvementsTitres (Ordinal, Compte, "
                                                "DateOperation, Operation, Titre, Nombre, CoutTitres, Frais) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    st.Bind(1, ordinal);
    st.Bind(2, account);
    st.Bind(3, date);
    st.Bind(4, operation);
    st.Bind(5, share);
    st.Bind(6, quantity);
    st.Bind(7, costCents);
    st.Bind(8, feeCents);
    st.ExecuteUpdate();
}

std::vector<wxString> ColumnTexts(wxSQLite3Database& db, const wxString& sql) {
    std::vector<wxString> out;
    // A null in the first column and the text "NULL" come out alike, and further columns are
    // ignored. The order is that of the query, so a test comparing lists needs an ORDER BY.
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow())
        out.push_back(rs.IsNull(0) ? wxString("NULL") : rs.GetAsString(0));
    return out;
}

void AddBudgetRow(wxSQLite3Database& db, const wxString& category, long long amount,
                  const wxString& debitCredit, const wxString& account) {
    wxSQLite3Statement st = db.PrepareStatement(
        "INSERT INTO Budget (Categorie, Montant, DebitCredit, Compte) VALUES (?, ?, ?, ?)");
    st.Bind(1, category);
    st.Bind(2, wxLongLong(amount));
    st.Bind(3, debitCredit);
    st.Bind(4, account);
    st.ExecuteUpdate();
}

std::vector<wxString> BudgetRowTexts(wxSQLite3Database& db, const wxString& account) {
    std::vector<wxString> texts;
    // Joining with || yields null as soon as one part is null, so the rows need all three columns
    // filled. Lines sharing a category have no fixed order among themselves.
    wxSQLite3Statement st = db.PrepareStatement("SELECT Categorie || ' ' || DebitCredit || ' ' || Montant "
                                                "FROM Budget WHERE Compte = ? ORDER BY Categorie");
    st.Bind(1, account);
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    while (rows.NextRow())
        texts.push_back(rows.GetAsString(0));
    return texts;
}

YearUpgradeSettings CurrentYearUpgradeSettings(const wxString& newestYearFile) {
    YearUpgradeSettings settings;
    // Both versions are set to the same value, unlike in MakeYearDatabase, which sets only the
    // program's.
    settings.programVersion = settings.recordedVersion = kProgramVersion;
    settings.dataFolderName = "Quendrix";
    settings.newestYearFile = newestYearFile;
    settings.principalCurrency = "EUR";
    return settings;
}
