/*
 * Builds a general database and a 2024 yearly database in the fixture's own folder through the
 * program's creation code, then offers helpers to fill and query the yearly one. Each account is
 * written twice, once in the table of its kind and once in TousLesComptes, under a rank shared by
 * cash and share accounts. The in-memory lists are not updated by those inserts: call LoadLists
 * after adding accounts and before using them.
 */
#include "tests/support/AccountsFixture.h"

#include "datastore/GeneralSchema.h"
#include "common/MovementInsert.h"
#include "datastore/YearUpgrade.h"

#include <stdexcept>

AccountsFixture::AccountsFixture() {
    // The project's own files: a yearly database created and brought to its final format, and a
    // general database with its default rows.
    general.Open(folder.Path("Quendrix.db"));
    {
        // The tables are committed as one unit; leaving the block without Commit would roll them
        // back. The braces also end the transaction object before the yearly file is made.
        wxSQLite3Transaction tr(&general);
        CreateGeneralTables(general);
        tr.Commit();
    }
    YearUpgradeSettings settings;
    settings.programVersion = "test";
    settings.dataFolderName = "Quendrix";
    settings.newestYearFile = folder.Path("Quendrix2024.db");
    settings.principalCurrency = "EUR";
    wxString progress;
    const YearUpgradeResult made =
        UpgradeYearDatabase(year, folder.Path("Quendrix2024.db"), settings, progress);
    // Any outcome but a fresh creation stops the test here, since later inserts would fail with
    // less telling errors. Throwing is used because GoogleTest's fatal assertions cannot be placed
    // in a constructor.
    if (made.outcome != YearUpgradeResult::Outcome::Created)
        throw std::runtime_error("yearly database not created: " + made.error.utf8_string());
    // Both arrays are filled from the same row, so an index in one matches the same index in the
    // other.
    wxSQLite3ResultSet terms = year.ExecuteQuery("SELECT en, fr FROM DBTerms");
    while (terms.NextRow()) {
        english.Add(terms.GetAsString(0));
        translated.Add(terms.GetAsString(1));
    }
}

// The body runs before the members are destroyed, so both files are closed by the time the folder
// object goes away.
AccountsFixture::~AccountsFixture() {
    year.Close();
    general.Close();
}

void AccountsFixture::AddCashAccount(const wxString& name, const wxString& type, const wxString& currency) {
    // Counted before the insert, so ranks start at 0 and follow the order of the calls: the first
    // account gets 0, the next 1, whatever their kinds.
    const int rank = Count("SELECT COUNT(*) FROM TousLesComptes");
    wxSQLite3Statement st = year.PrepareStatement(
        "INSERT INTO ComptesCourants (Compte, SoldeInitial, CardCutoffDay, CardDebitDay, RANK, Type, "
        "Etablissement, "
        "NumeroDeCompte, SoldeReel, Modifiable, Matched, JourReleve, Currency, MajLifeInsurance, "
        "PremierJourReleve) "
        "VALUES (?, 12345, '0', '15', ?, ?, 'Banque', '0042', 'Y', 'Y', 'Y', '5', ?, 'M', '06')");
    st.Bind(1, name);
    st.Bind(2, rank);
    st.Bind(3, type);
    st.Bind(4, currency);
    st.ExecuteUpdate();
    // The placeholders are not in the same order as above: here the type comes second and the rank
    // third. Both rows must carry the same name and rank, or the lists would disagree on the
    // order.
    wxSQLite3Statement all = year.PrepareStatement(
        "INSERT INTO TousLesComptes (Compte, Type, Rank, Currency) VALUES (?, ?, ?, ?)");
    all.Bind(1, name);
    all.Bind(2, type);
    all.Bind(3, rank);
    all.Bind(4, currency);
    all.ExecuteUpdate();
}

// The associated account is stored as given, without a check that it exists. The row in
// TousLesComptes names no currency, so that column keeps whatever its table definition supplies.
void AccountsFixture::AddShareAccount(const wxString& name, const wxString& associated) {
    const int rank = Count("SELECT COUNT(*) FROM TousLesComptes");
    wxSQLite3Statement st = year.PrepareStatement(
        "INSERT INTO ComptesTitres (Compte, Etablissement, NumeroDeCompte, Matched, Type, Modifiable, Rank, "
        "CompteAssocie, DerniereEvaluation, DateDerniereEvaluationJJMMAAAA) "
        "VALUES (?, 'Courtier', 'T-1', 'N', 'Stocks', 'Y', ?, ?, 250000, '31122024')");
    st.Bind(1, name);
    st.Bind(2, rank);
    st.Bind(3, associated);
    st.ExecuteUpdate();
    wxSQLite3Statement all =
        year.PrepareStatement("INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Stocks', ?)");
    all.Bind(1, name);
    all.Bind(2, rank);
    all.ExecuteUpdate();
}

void AccountsFixture::AddMovement(const char* table, const wxString& account, const wxString& thirdParty,
                                  const wxString& instrument, const wxString& category) {
    MovementRow r;
    // One counter serves all the movement tables, so an ordinal is not reused even when a test
    // fills two of them.
    r.ordinal = wxString::Format("%d", m_nextOrdinal++);
    r.compte = account;
    r.dateComptabilisation = r.dateOperation = "2024-03-10";
    r.instrument = instrument;
    r.tier = thirdParty;
    r.debitCredit = "D";
    r.montant = "1000";
    r.categorie = category;
    r.numGrandLivre = "0";
    InsertMovement(year, MovementTableFromName(table), r);
}

// Clearing first lets a test call this again after adding accounts without doubling the entries.
// Names and types stay parallel, both in the order of the shared rank.
void AccountsFixture::LoadLists() {
    names.Clear();
    types.Clear();
    cash.Clear();
    shares.Clear();
    wxSQLite3ResultSet all = year.ExecuteQuery("SELECT Compte, Type FROM TousLesComptes ORDER BY Rank");
    while (all.NextRow()) {
        names.Add(all.GetAsString(0));
        types.Add(all.GetAsString(1));
    }
    wxSQLite3ResultSet c = year.ExecuteQuery("SELECT Compte FROM ComptesCourants ORDER BY RANK");
    while (c.NextRow())
        cash.Add(c.GetAsString(0));
    wxSQLite3ResultSet s = year.ExecuteQuery("SELECT Compte FROM ComptesTitres ORDER BY Rank");
    while (s.NextRow())
        shares.Add(s.GetAsString(0));
}

wxString AccountsFixture::Text(const wxString& sql, const wxString& value) {
    wxSQLite3Statement st = year.PrepareStatement(sql);
    // Binding a parameter the statement does not have would raise an error, so the value is used
    // only when the query has a placeholder. One value is bound at most, to the first.
    if (sql.Find('?') != wxNOT_FOUND) st.Bind(1, value);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

// A query that returns no row gives an empty text, which converts to 0, so a result of 0 does not
// tell a missing row from a stored zero.
int AccountsFixture::Count(const wxString& sql, const wxString& value) {
    return wxAtoi(Text(sql, value));
}
