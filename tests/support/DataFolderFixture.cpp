/*
 * Creates general and yearly databases through the program's own creation and upgrade functions,
 * then adds rows to them directly. The free functions make files at a path the caller chooses; the
 * class keeps a folder and a name, derives the paths from them and hands the work to the same
 * functions. Files are closed again before the makers return, so a test opens them afresh. A
 * database that cannot be made throws, which ends the setup at once.
 */
#include "tests/support/DataFolderFixture.h"

#include "datastore/FiscalYear.h"
#include "datastore/GeneralDatabase.h"
#include "common/MovementInsert.h"
#include "datastore/YearSchema.h"
#include "datastore/YearUpgrade.h"

#include <stdexcept>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

// `driveLetters` has to include D, since the folder is placed on that drive. With the default name
// it ends in "/Quendrix/".
DataFolderFixture::DataFolderFixture(const wxString& folderName, const wxString& driveLetters)
    : drives(driveLetters), name(folderName) {
    folder = drives.Drive('D') + "/" + name + "/";
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
}

wxString DataFolderFixture::GeneralPath() const {
    return folder + name + ".db";
}

wxString DataFolderFixture::YearPath(const wxString& label) const {
    return folder + YearDatabaseFileName(name, label);
}

// A `startMonth` of 0 leaves the fiscal year unset, whatever `endMonth` is.
void MakeGeneralDatabaseFile(const wxString& path, int startMonth, int endMonth) {
    wxSQLite3Database general;
    if (!CreateGeneralDatabase(general, path)) throw std::runtime_error("general database not created");
    if (startMonth) StoreExerciseMonths(general, startMonth, endMonth);
    // An UPDATE, so it relies on the Preferences row that the creation put there; without a row it
    // would change nothing and raise no error.
    general.ExecuteUpdate("UPDATE Preferences SET PrincipalCurrency = 'EUR'");
    general.Close();
}

void MakeYearFile(const wxString& path, const wxString& dataFolderName) {
    wxSQLite3Database year;
    YearUpgradeSettings settings;
    settings.programVersion = "test";
    settings.dataFolderName = dataFolderName;
    settings.newestYearFile = path;
    settings.principalCurrency = "EUR";
    wxString progress;
    // Only the outcome Created is accepted: any other result throws, even one that leaves a usable
    // file.
    const YearUpgradeResult made = UpgradeYearDatabase(year, path, settings, progress);
    if (made.outcome != YearUpgradeResult::Outcome::Created)
        throw std::runtime_error("yearly database not created: " + made.error.utf8_string());
    year.Close();
}

void MakeReadyBase(const wxString& folder, const wxString& dataFolderName, const wxString& label) {
    // Takes the folder with or without its final "/", since the file names are appended straight
    // to it.
    const wxString dir = folder.EndsWith("/") ? folder : folder + "/";
    wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
    MakeGeneralDatabaseFile(dir + dataFolderName + ".db", 1, 12);
    const wxString yearPath = dir + YearDatabaseFileName(dataFolderName, label);
    MakeYearFile(yearPath, dataFolderName);
    wxSQLite3Database year;
    // Without the create flag, a wrong path fails here instead of giving a new empty database.
    year.Open(yearPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
    // Only the first four characters of the label make the date: "2024" and "2024-2025" both give
    // 2024-01-02.
    DataFolderFixture::AddMovement(year, "Mouvements", 1, "Compte courant", label.Left(4) + "-01-02",
                                   "Boulangerie", "D");
    year.Close();
}

void DataFolderFixture::MakeGeneral(int startMonth, int endMonth) {
    MakeGeneralDatabaseFile(GeneralPath(), startMonth, endMonth);
}

void DataFolderFixture::MakeYear(const wxString& label) {
    MakeYearFile(YearPath(label), name);
}

// Writes the account to both tables with the same name, type and rank. The two inserts are
// separate statements, so they are saved together only if the caller has a transaction open.
// `active` is stored as 'Y' or 'N' in Modifiable.
void DataFolderFixture::AddCashAccount(wxSQLite3Database& yearDb, const wxString& account,
                                       const wxString& type, int rank, bool active) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "INSERT INTO ComptesCourants (Compte, SoldeInitial, CardCutoffDay, CardDebitDay, RANK, Type, "
        "Etablissement, "
        "NumeroDeCompte, SoldeReel, Modifiable, Matched, JourReleve, Currency, MajLifeInsurance, "
        "PremierJourReleve) "
        "VALUES (?, 10000, '0', '15', ?, ?, 'Banque', '0042', 'Y', ?, 'Y', '5', 'EUR', 'M', '06')");
    st.Bind(1, account);
    st.Bind(2, rank);
    st.Bind(3, type);
    st.Bind(4, active ? "Y" : "N");
    st.ExecuteUpdate();
    wxSQLite3Statement all = yearDb.PrepareStatement(
        "INSERT INTO TousLesComptes (Compte, Type, Rank, Currency) VALUES (?, ?, ?, 'EUR')");
    all.Bind(1, account);
    all.Bind(2, type);
    all.Bind(3, rank);
    all.ExecuteUpdate();
}

// Both dates are the one given, and the amount is "1000" for either direction: a debit does not
// get a negative sign here.
void DataFolderFixture::AddMovement(wxSQLite3Database& yearDb, const char* table, long ordinal,
                                    const wxString& account, const wxString& date, const wxString& thirdParty,
                                    const char* direction) {
    MovementRow r;
    r.ordinal = wxString::Format("%ld", ordinal);
    r.compte = account;
    r.dateComptabilisation = r.dateOperation = date;
    r.instrument = "Check";
    r.tier = thirdParty;
    r.debitCredit = direction;
    r.montant = "1000";
    r.categorie = "Food";
    r.numGrandLivre = "0";
    InsertMovement(yearDb, MovementTableFromName(table), r);
}
