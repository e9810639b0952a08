/*
 * Holds the SQL that gives a new general database its tables and first rows, and reads the list of
 * currency codes from a text file. Creation runs two fixed lists of statements in order on the
 * caller's connection, with no transaction of its own. The currency reader touches no database: it
 * hands its codes back, and the general upgrade puts them in Currencies. Databases that already
 * exist get their changes from UpgradeGeneralSchema, not from the statements here.
 */
#include "datastore/GeneralSchema.h"

#include "platform/Drives.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/wxsqlite3.h>

// The first ten come from kCreateTables, and Currencies and Exchanges from kDefaultRows. The size
// is fixed in the header too: with fewer names than twelve this would still compile, leaving null
// pointers at the end.
const char* const kGeneralTables[12] = {"StatBourse",         "ClassesTVA",     "Versions",    "CompositeCategories",
                                        "CompositeTiers",     "CompositeAccounts", "Preferences", "Ordinals",
                                        "Titres",             "ExerciseDates",  "Currencies",  "Exchanges"};

namespace {

// A column added here also needs a step in UpgradeGeneralSchema, or older files will lack it.
// ExerciseDates gets no row at creation, whereas the upgrade inserts months 1 to 12. PrintFontSize
// is absent from the Preferences insert, so it takes its column default, 8.
const char* const kCreateTables[] = {
    "CREATE TABLE StatBourse (DateValeur CHAR(10), HeureValeur CHAR(5), Valeur INT)",
    "CREATE TABLE ClassesTVA (Classe INT DEFAULT '0', Taux DOUBLE)",
    "CREATE TABLE Versions (Version CHAR(6) UNIQUE NOT NULL, LastShortlistUpdateMonth INT DEFAULT 0)",
    "CREATE TABLE CompositeCategories (CompositeCategorie CHAR(64) UNIQUE NOT NULL)",
    "CREATE TABLE CompositeTiers (CompositeTier CHAR(64) UNIQUE NOT NULL)",
    "CREATE TABLE CompositeAccounts (CompositeAccount CHAR(64) UNIQUE NOT NULL)",
    "CREATE TABLE Preferences (SeparatorComma CHAR(1), DateYYYYMMDD INT, DaysInAdvance INT, "
    "DisplayAntiVirusMessage CHAR(1) DEFAULT 'N', BaseFontSize INT, DisplayPageSetupDialog CHAR(1) DEFAULT 'N', "
    "ListControlFontSize INT, PrintFontSize INT DEFAULT '8', ApplicationFontSize INT DEFAULT '11', "
    "MaxApplicationFontSize INT, DisplayFutureTransactionWarning CHAR(1), DisplayTotalsToDate CHAR(1) DEFAULT 'N', "
    "PrincipalCurrency TEXT DEFAULT '', CardPaymentSystem TEXT DEFAULT '')",
    "CREATE TABLE Ordinals (Ordinal INTEGER)",
    "CREATE TABLE Titres (Nom CHAR(32) UNIQUE NOT NULL, CodeISIN CHAR(16), CodeExch TEXT DEFAULT '', Nombre INT, "
    "NombrePamp INT, PAMP DOUBLE, Devise TEXT DEFAULT '', Bourse TEXT DEFAULT '')",
    "CREATE TABLE ExerciseDates (MonthStartOfExercise INT, MonthEndOfExercise INT)",
};

// The font sizes of a new database are the dialog font size, 11.
const char* const kDefaultRows[] = {
    "INSERT INTO Versions (Version, LastShortlistUpdateMonth) VALUES ('', 0)",
    "INSERT INTO Ordinals (Ordinal) VALUES (0)",
    "INSERT INTO ClassesTVA (Classe, Taux) VALUES ('0', '20.0')",
    "INSERT INTO ClassesTVA (Classe, Taux) VALUES ('1', '10.0')",
    "INSERT INTO ClassesTVA (Classe, Taux) VALUES ('2', '5.5')",
    "INSERT INTO ClassesTVA (Classe, Taux) VALUES ('3', '2.1')",
    "INSERT INTO ClassesTVA (Classe, Taux) VALUES ('4', '0.0')",
    "CREATE TABLE Currencies (Currency TEXT)",
    "INSERT INTO Currencies (Currency) VALUES ('EUR')",
    "INSERT INTO Currencies (Currency) VALUES ('GBP')",
    "INSERT INTO Currencies (Currency) VALUES ('JPY')",
    "INSERT INTO Currencies (Currency) VALUES ('USD')",
    "CREATE TABLE Exchanges (ShortName TEXT, LongName TEXT, TimeZone INT)",
    "INSERT INTO Exchanges (ShortName, LongName, TimeZone) VALUES ('NYSE', 'new-york-stock-exchange-inc', '')",
    "INSERT INTO Exchanges (ShortName, LongName, TimeZone) VALUES ('Euronext', 'euronext-paris', '')",
    "INSERT INTO Exchanges (ShortName, LongName, TimeZone) VALUES ('TSE', 'tokyo-stock-exchange', '')",
    "INSERT INTO Exchanges (ShortName, LongName, TimeZone) VALUES ('LSE', 'london-stock-exchange', '')",
    "INSERT INTO Preferences (SeparatorComma, DateYYYYMMDD, DaysInAdvance, DisplayAntiVirusMessage, BaseFontSize, "
    "DisplayPageSetupDialog, ListControlFontSize, ApplicationFontSize, MaxApplicationFontSize, "
    "DisplayFutureTransactionWarning, DisplayTotalsToDate, PrincipalCurrency, CardPaymentSystem) "
    "VALUES ('Y', 1, 15, 'N', 11, 'Y', 11, 11, 11, 'Y', 'N', 'EUR', '')",
};

bool IsCurrencyCode(const wxString& line) {
    if (line.length() != 3) return false;
    // Compared with plain A to Z, so accented capitals fail: "EUR" passes, "Eur" and "EU1" do not.
    return std::all_of(line.begin(), line.end(), [](wxUniChar c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

void CreateGeneralTables(wxSQLite3Database& generalDb) {
    // Tables come first because the inserts need them. No statement says IF NOT EXISTS, so a base
    // that already has one of these tables throws, and the caller's rollback must undo what ran
    // before.
    for (const char* sql : kCreateTables) generalDb.ExecuteUpdate(sql);
    for (const char* sql : kDefaultRows) generalDb.ExecuteUpdate(sql);
}

std::vector<wxString> ReadCurrencyCodesFile(const wxString& path) {
    std::vector<wxString> codes;
    wxTextFile file;
    // A file that exists but cannot be opened also gives an empty list, on which ReloadCurrencies
    // keeps the currencies in place.
    if (!wxFileName::FileExists(path) || !file.Open(path)) return codes;
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        wxString line = file[i];
        line.Trim(true).Trim(false);
        // The first occurrence sets the place: lines "USD", " EUR " and "USD" give USD, EUR.
        if (IsCurrencyCode(line) && std::find(codes.begin(), codes.end(), line) == codes.end()) codes.push_back(line);
    }
    return codes;
}

wxString DefaultCurrenciesFile() { return platform::JoinPath(platform::ProgramResourceFolder(), "currencies.h"); }
