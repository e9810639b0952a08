#include "tests/support/AccountsFixture.h"

#include "datastore/MovementInsert.h"

namespace {

// TEMPORARY: the yearly tables the account code touches, in their upgraded form, until the
// project's own creation code is there to build the file.
const char* const kYearTables[] = {
    "CREATE TABLE Budget (Categorie TEXT, Montant INT, DebitCredit TEXT, Compte TEXT DEFAULT '')",
    "CREATE TABLE CompositeAccounts (CompositeAccount TEXT UNIQUE NOT NULL)",
    "CREATE TABLE ComptesCourants (Compte TEXT UNIQUE NOT NULL, SoldeInitial INT, CardCutoffDay TEXT, "
    "CardDebitDay TEXT, RANK INT, Type TEXT, Etablissement TEXT, NumeroDeCompte TEXT, SoldeReel TEXT, "
    "Modifiable TEXT, Matched TEXT, JourReleve TEXT, RankInstrument INT DEFAULT '1', "
    "RankDateOperation INT DEFAULT '2', RankMontant INT DEFAULT '3', MajLifeInsurance TEXT, "
    "RankDateComptabilisation INT DEFAULT '0', MonthStartOfExercise INT DEFAULT '1', "
    "MonthEndOfExercise INT DEFAULT '12', NCarte TEXT DEFAULT 'N', NumGL TEXT DEFAULT 'N', "
    "AuthorizedLimit INT DEFAULT '0', PremierJourReleve TEXT DEFAULT '01', DernierJourReleve TEXT DEFAULT '99', "
    "Currency TEXT DEFAULT 'EUR')",
    "CREATE TABLE ComptesTitres (Compte TEXT UNIQUE NOT NULL, Etablissement TEXT, NumeroDeCompte TEXT, "
    "Matched TEXT, Type TEXT, Modifiable TEXT, Rank INT, CompteAssocie TEXT, DerniereEvaluation INT, "
    "DateDerniereEvaluationJJMMAAAA TEXT)",
    "CREATE TABLE ComptesConsolides (CompteConsolide TEXT UNIQUE NOT NULL, RankDateOperation INT DEFAULT '0', "
    "RankDateComptabilisation INT DEFAULT '1', RankInstrument INT DEFAULT '2', RankMontant INT DEFAULT '3')",
    "CREATE TABLE Mouvements (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation DATE, "
    "DateOperation DATE, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT, "
    "Rapprochement TEXT, Note TEXT, Nature TEXT, NumGrandLivre INT, NoteDetail TEXT, DateValidationRap TEXT DEFAULT '')",
    "CREATE TABLE MouvementsEnAttente (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation DATE, "
    "DateOperation DATE, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT, "
    "Rapprochement TEXT, Note TEXT, Nature TEXT, NumGrandLivre INT, NoteDetail TEXT, DateValidationRap TEXT DEFAULT '')",
    "CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateOperation DATE, Operation TEXT, "
    "Titre TEXT, Nombre INT, CoutTitres INT, Frais INT, Cours DOUBLE, Categorie TEXT, Rapprochement TEXT, "
    "Note TEXT, Dividends INT)",
    "CREATE TABLE TousLesComptes (Compte TEXT, Type TEXT, Rank INT, Currency TEXT DEFAULT 'EUR')",
    "CREATE TABLE TypesDeCompte (TypeDeCompte TEXT UNIQUE NOT NULL)",
};

} // namespace

AccountsFixture::AccountsFixture() {
    year.Open(folder.Path("Quendrix2024.db"));
    for (const char* sql : kYearTables) year.ExecuteUpdate(sql);
    for (const char* type : {"Loan", "Checking", "Checking Pro", "Savings", "Life Insurance", "Stocks"}) {
        year.ExecuteUpdate(wxString::Format("INSERT INTO TypesDeCompte (TypeDeCompte) VALUES ('%s')", type));
        english.Add(type);
        translated.Add(type);
    }
    general.Open(folder.Path("Quendrix.db"));
    general.ExecuteUpdate("CREATE TABLE Currencies (Currency TEXT)");
    for (const char* code : {"EUR", "GBP", "JPY", "USD"})
        general.ExecuteUpdate(wxString::Format("INSERT INTO Currencies (Currency) VALUES ('%s')", code));
}

AccountsFixture::~AccountsFixture() {
    year.Close();
    general.Close();
}

void AccountsFixture::AddCashAccount(const wxString& name, const wxString& type, const wxString& currency) {
    const int rank = Count("SELECT COUNT(*) FROM TousLesComptes");
    wxSQLite3Statement st = year.PrepareStatement(
        "INSERT INTO ComptesCourants (Compte, SoldeInitial, CardCutoffDay, CardDebitDay, RANK, Type, Etablissement, "
        "NumeroDeCompte, SoldeReel, Modifiable, Matched, JourReleve, Currency, MajLifeInsurance, PremierJourReleve) "
        "VALUES (?, 12345, '0', '15', ?, ?, 'Banque', '0042', 'Y', 'Y', 'Y', '5', ?, 'M', '06')");
    st.Bind(1, name);
    st.Bind(2, rank);
    st.Bind(3, type);
    st.Bind(4, currency);
    st.ExecuteUpdate();
    wxSQLite3Statement all = year.PrepareStatement("INSERT INTO TousLesComptes (Compte, Type, Rank, Currency) VALUES (?, ?, ?, ?)");
    all.Bind(1, name);
    all.Bind(2, type);
    all.Bind(3, rank);
    all.Bind(4, currency);
    all.ExecuteUpdate();
}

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
    wxSQLite3Statement all = year.PrepareStatement("INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Stocks', ?)");
    all.Bind(1, name);
    all.Bind(2, rank);
    all.ExecuteUpdate();
}

void AccountsFixture::AddMovement(const char* table, const wxString& account, const wxString& thirdParty,
                                  const wxString& instrument, const wxString& category) {
    MovementRow r;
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
    while (c.NextRow()) cash.Add(c.GetAsString(0));
    wxSQLite3ResultSet s = year.ExecuteQuery("SELECT Compte FROM ComptesTitres ORDER BY Rank");
    while (s.NextRow()) shares.Add(s.GetAsString(0));
}

wxString AccountsFixture::Text(const wxString& sql, const wxString& value) {
    wxSQLite3Statement st = year.PrepareStatement(sql);
    if (sql.Find('?') != wxNOT_FOUND) st.Bind(1, value);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

int AccountsFixture::Count(const wxString& sql, const wxString& value) {
    return wxAtoi(Text(sql, value));
}
