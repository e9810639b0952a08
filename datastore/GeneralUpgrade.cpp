#include "datastore/GeneralUpgrade.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"

#include "common/DatabaseHelpers.h"
#include "common/ShareHoldings.h"
#include "common/TextHelpers.h"
#include "datastore/GeneralSchema.h"
#include "datastore/HeldShares.h"

#include <algorithm>
#include <vector>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

// The yearly tables whose rows carry a transaction number, in renumbering order. Mouvements is
// always there; the others only in some formats.
const char* const kNumberedTables[] = {"MouvementsMensualises", "MouvementsEnAttente", "Mouvements",
                                       "MouvementsTitres"};

bool IsYearlyFile(const wxString& path, const wxString& dataFolderName) {
    return !IsGeneralDatabaseFile(path, dataFolderName);
}

bool HasNumberedTable(wxSQLite3Database& year, const wxString& table) {
    return table == "Mouvements" || TableExists(year, table);
}

// Every transaction number of every yearly file gets a new one above all the old ones, so that
// one counter can serve them all; the counter is then created in the general database.
void RenumberTransactions(wxSQLite3Database& generalDb, const GeneralUpgradeInput& input) {
    generalDb.ExecuteUpdate("CREATE TABLE Ordinals (Ordinal INTEGER)");
    long long counter = 0;
    for (const wxString& path : input.databaseFiles) {
        if (!IsYearlyFile(path, input.dataFolderName)) continue;
        wxSQLite3Database year;
        OpenDatabase(year, path, WXSQLITE_OPEN_READONLY);
        for (const char* table : kNumberedTables) {
            if (!HasNumberedTable(year, table)) continue;
            wxSQLite3ResultSet rs = year.ExecuteQuery(wxString::Format("SELECT MAX(Ordinal) FROM %s", table));
            if (rs.NextRow() && !rs.IsNull(0)) counter = std::max(counter, static_cast<long long>(rs.GetInt64(0).GetValue()));
        }
    }
    counter += 10;
    for (const wxString& path : input.databaseFiles) {
        if (!IsYearlyFile(path, input.dataFolderName)) continue;
        wxSQLite3Database year;
        OpenDatabase(year, path, WXSQLITE_OPEN_READWRITE);
        WriteTransaction tr(year);
        for (const char* table : kNumberedTables) {
            if (!HasNumberedTable(year, table)) continue;
            // Posted and pending rows are taken from the highest number down.
            const bool descending = wxString(table) == "Mouvements" || wxString(table) == "MouvementsEnAttente";
            std::vector<wxLongLong> rows;
            {
                wxSQLite3ResultSet rs = year.ExecuteQuery(
                    wxString::Format("SELECT rowid FROM %s%s", table, descending ? " ORDER BY Ordinal DESC" : ""));
                while (rs.NextRow()) rows.push_back(rs.GetInt64(0));
            }
            // By row, so that two rows that shared a number still get one each. New numbers lie above
            // every old one, hence above every rowid still to visit.
            wxSQLite3Statement st =
                year.PrepareStatement(wxString::Format("UPDATE %s SET Ordinal = ? WHERE rowid = ?", table));
            for (const wxLongLong& row : rows) {
                st.Bind(1, wxLongLong(counter));
                st.Bind(2, row);
                st.ExecuteUpdate();
                st.Reset();
                ++counter;
            }
        }
        tr.Commit();
    }
    wxSQLite3Statement st = generalDb.PrepareStatement("INSERT INTO Ordinals (Ordinal) VALUES (?)");
    st.Bind(1, wxLongLong(counter));
    st.ExecuteUpdate();
}

void ReloadCurrencies(wxSQLite3Database& generalDb, const wxString& currenciesFile) {
    const std::vector<wxString> codes = ReadCurrencyCodesFile(currenciesFile);
    // Without a usable file the list in place is kept rather than emptied.
    if (codes.empty()) return;
    generalDb.ExecuteUpdate("DELETE FROM Currencies");
    wxSQLite3Statement st = generalDb.PrepareStatement("INSERT INTO Currencies (Currency) VALUES (?)");
    for (const wxString& code : codes) {
        st.Bind(1, code);
        st.ExecuteUpdate();
        st.Reset();
    }
}

wxString UpperCased(const wxString& text) {
    wxString upper;
    upper.reserve(text.length());
    for (wxUniChar c : text) upper += UpperChar(c);
    return upper;
}

void UpperCaseShareNames(wxSQLite3Database& generalDb) {
    wxArrayString names;
    {
        wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Nom FROM Titres ORDER BY Nom");
        while (rs.NextRow()) names.Add(rs.GetString(0));
    }
    wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Titres SET Nom = ? WHERE Nom = ?");
    for (const wxString& name : names) {
        const wxString upper = UpperCased(name);
        if (upper == name) continue;
        st.Bind(1, upper);
        st.Bind(2, name);
        st.ExecuteUpdate();
        st.Reset();
    }
}

// An old Titres with the column DerniereCotation is rebuilt without it. The new table has every
// column the loading and the share commands read (NombrePamp comes with a later step, whose
// averages are computed after the yearly upgrades), and keeps the values of the columns the old one had.
void RebuildOldShareTable(wxSQLite3Database& generalDb) {
    generalDb.ExecuteUpdate("ALTER TABLE Titres RENAME TO TitresOld");
    generalDb.ExecuteUpdate(
        "CREATE TABLE Titres (Nom CHAR(32) UNIQUE NOT NULL, CodeISIN CHAR(16), CodeExch TEXT DEFAULT '', Nombre INT, "
        "PAMP DOUBLE, Devise TEXT DEFAULT '', Bourse TEXT DEFAULT '')");
    wxString kept;
    for (const char* column : {"Nom", "CodeISIN", "CodeExch", "Nombre", "PAMP", "Devise", "Bourse"}) {
        if (!ColumnExists(generalDb, "TitresOld", column)) continue;
        if (!kept.empty()) kept += ", ";
        kept += column;
    }
    generalDb.ExecuteUpdate(wxString::Format("INSERT INTO Titres (%s) SELECT %s FROM TitresOld", kept, kept));
    generalDb.ExecuteUpdate("DROP TABLE TitresOld");
}

void ComputeAverageCosts(wxSQLite3Database& generalDb, const GeneralUpgradeInput& input) {
    wxArrayString shares, averages;
    {
        wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Nom, PAMP FROM Titres ORDER BY Nom");
        while (rs.NextRow()) {
            shares.Add(rs.GetString(0));
            averages.Add(rs.GetAsString(1));
        }
    }
    std::vector<int> quantities, bought;
    std::vector<double> costs;
    ComputeShareHoldingsAllYears(input.databaseFiles, shares, input.dataFolderName, quantities, bought, costs,
                                 averages);
    wxSQLite3Statement st =
        generalDb.PrepareStatement("UPDATE Titres SET Nombre = ?, NombrePamp = ?, PAMP = ? WHERE Nom = ?");
    for (size_t i = 0; i < shares.size(); ++i) {
        st.Bind(1, quantities[i]);
        st.Bind(2, bought[i]);
        if (averages[i].empty())
            st.BindNull(3);
        else
            st.Bind(3, averages[i]);
        st.Bind(4, shares[i]);
        st.ExecuteUpdate();
        st.Reset();
    }
}

void AddPreferenceColumns(wxSQLite3Database& generalDb, int applicationFontSize) {
    // Each column is looked for in the whole table: adding one that is there would fail and undo
    // the whole upgrade.
    if (!ColumnExists(generalDb, "Preferences", "PrintFontSize"))
        generalDb.ExecuteUpdate("ALTER TABLE Preferences ADD PrintFontSize INT DEFAULT '8'");
    if (!ColumnExists(generalDb, "Preferences", "ListControlFontSize")) {
        generalDb.ExecuteUpdate("ALTER TABLE Preferences ADD ListControlFontSize INT");
        generalDb.ExecuteUpdate("UPDATE Preferences SET ListControlFontSize = 11");
    }
    if (!ColumnExists(generalDb, "Preferences", "ApplicationFontSize")) {
        generalDb.ExecuteUpdate("ALTER TABLE Preferences ADD ApplicationFontSize INT");
        wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Preferences SET ApplicationFontSize = ?");
        st.Bind(1, applicationFontSize);
        st.ExecuteUpdate();
    }
    if (!ColumnExists(generalDb, "Preferences", "MaxApplicationFontSize")) {
        generalDb.ExecuteUpdate("ALTER TABLE Preferences ADD MaxApplicationFontSize INT");
        generalDb.ExecuteUpdate("UPDATE Preferences SET MaxApplicationFontSize = 0");
    }
    if (!ColumnExists(generalDb, "Preferences", "DisplayFutureTransactionWarning")) {
        generalDb.ExecuteUpdate("ALTER TABLE Preferences ADD DisplayFutureTransactionWarning CHAR(1)");
        generalDb.ExecuteUpdate("UPDATE Preferences SET DisplayFutureTransactionWarning = 'Y'");
    }
}

// Calls UpgradeFinished however the upgrade ends.
class UpgradeWindow {
public:
    explicit UpgradeWindow(GeneralUpgradeHooks& hooks) : m_hooks(hooks) { m_hooks.UpgradeStarted(); }
    ~UpgradeWindow() { m_hooks.UpgradeFinished(); }
    UpgradeWindow(const UpgradeWindow&) = delete;
    UpgradeWindow& operator=(const UpgradeWindow&) = delete;

private:
    GeneralUpgradeHooks& m_hooks;
};

} // namespace

bool UpgradeGeneralSchema(wxSQLite3Database& db, const GeneralUpgradeInput& input) {
    WriteTransaction tr(db);
    if (!ColumnExists(db, "Preferences", "CardPaymentSystem"))
        db.ExecuteUpdate("ALTER TABLE Preferences ADD COLUMN CardPaymentSystem TEXT DEFAULT ''");
    if (!ColumnExists(db, "Versions", "LastShortlistUpdateMonth"))
        db.ExecuteUpdate("ALTER TABLE Versions ADD COLUMN LastShortlistUpdateMonth INT DEFAULT 0");
    if (TableExists(db, "CompositeAccounts")) {
        db.ExecuteUpdate("DROP TABLE IF EXISTS CompositeAccounts");
        db.ExecuteUpdate("DROP TABLE IF EXISTS CompositeCategories");
        db.ExecuteUpdate("DROP TABLE IF EXISTS CompositeTiers");
    }
    if (!ColumnExists(db, "Preferences", "PrincipalCurrency"))
        db.ExecuteUpdate("ALTER TABLE Preferences ADD COLUMN PrincipalCurrency TEXT DEFAULT ''");
    if (!ColumnExists(db, "Titres", "CodeExch")) db.ExecuteUpdate("ALTER TABLE Titres ADD COLUMN CodeExch TEXT DEFAULT ''");
    if (!TableExists(db, "ExerciseDates")) {
        db.ExecuteUpdate("CREATE TABLE ExerciseDates (MonthStartOfExercise INT, MonthEndOfExercise INT)");
        db.ExecuteUpdate("INSERT INTO ExerciseDates (MonthStartOfExercise, MonthEndOfExercise) VALUES ('1','12')");
    }
    if (!TableExists(db, "Currencies")) db.ExecuteUpdate("CREATE TABLE Currencies (Currency TEXT)");
    if (db.ExecuteScalar("SELECT COUNT(*) FROM Currencies WHERE Currency = 'AED'") == 0)
        ReloadCurrencies(db, input.currenciesFile);
    if (!TableExists(db, "Exchanges")) {
        db.ExecuteUpdate("CREATE TABLE Exchanges (ShortName TEXT, LongName TEXt, TimeZone INT)");
        db.ExecuteUpdate("INSERT INTO Exchanges (ShortName,LongName,TimeZone) VALUES "
                         "('NYSE','new-york-stock-exchange-inc','0'), ('Euronext','euronext-paris','0'), "
                         "('TSE','tokyo-stock-exchange','0'), ('LSE','london-stock-exchange','0')");
    }
    if (!ColumnExists(db, "Titres", "Devise")) db.ExecuteUpdate("ALTER TABLE Titres ADD COLUMN Devise TEXT DEFAULT ''");
    if (!ColumnExists(db, "Titres", "Bourse")) db.ExecuteUpdate("ALTER TABLE Titres ADD COLUMN Bourse TEXT DEFAULT ''");
    UpperCaseShareNames(db);
    if (!TableExists(db, "Ordinals")) RenumberTransactions(db, input);
    if (!ColumnExists(db, "Preferences", "DisplayTotalsToDate"))
        db.ExecuteUpdate("ALTER TABLE Preferences ADD COLUMN DisplayTotalsToDate CHAR(1) DEFAULT 'N'");
    if (ColumnExists(db, "Titres", "DerniereCotation")) RebuildOldShareTable(db);
    if (!TableExists(db, "StatBourse"))
        db.ExecuteUpdate("CREATE TABLE StatBourse (DateValeur CHAR(10), HeureValeur CHAR(5), Valeur INT)");
    if (!TableExists(db, "ClassesTVA")) {
        db.ExecuteUpdate("CREATE TABLE ClassesTVA (Classe INT DEFAULT '0',Taux DOUBLE)");
        db.ExecuteUpdate("INSERT INTO ClassesTVA (Classe,Taux) VALUES ('0','20.0'), ('1','10.0'), ('2','5.5'), "
                         "('3','2.1'), ('4','0.0')");
    }
    const bool averagesAdded = !ColumnExists(db, "Titres", "NombrePamp");
    if (averagesAdded) db.ExecuteUpdate("ALTER TABLE Titres ADD NombrePamp INT DEFAULT 0");
    AddPreferenceColumns(db, input.applicationFontSize);
    if (!ColumnExists(db, "Preferences", "DisplayPageSetupDialog"))
        db.ExecuteUpdate("ALTER TABLE Preferences ADD DisplayPageSetupDialog TEXT DEFAULT 'Y'");
    tr.Commit();
    return averagesAdded;
}

GeneralUpgradeResult UpgradeGeneralDatabase(wxSQLite3Database& generalDb, const GeneralUpgradeInput& input,
                                            GeneralUpgradeHooks& hooks) {
    GeneralUpgradeResult result;
    UpgradeWindow window(hooks);
    bool averagesAdded = false;
    try {
        averagesAdded = UpgradeGeneralSchema(generalDb, input);
        result.generalUpgraded = true;
    } catch (const wxSQLite3Exception& e) {
        result.error = e.GetMessage();
        hooks.GeneralUpgradeFailed(GeneralUpgradeFailedMessage(result.error));
    }

    result.yearsUpgraded = true;
    for (const wxString& path : input.databaseFiles) {
        if (IsGeneralDatabaseFile(path, input.dataFolderName) || !path.EndsWith(".db")) continue;
        if (!hooks.UpgradeYearDatabase(path)) {
            result.yearsUpgraded = false;
            result.failedYears.Add(path);
        }
    }

    // The share names of the general database were put in capitals before those of the operations,
    // which the yearly upgrades do: the counts are taken now that both agree. A column of averages
    // just added gets them now even if a year failed, as the column stays and no later opening
    // would compute them; computing them writes the counts too.
    if (result.generalUpgraded && averagesAdded) {
        WriteTransaction tr(generalDb);
        ComputeAverageCosts(generalDb, input);
        tr.Commit();
    } else {
        RecountShareHoldings(generalDb, input.databaseFiles, input.dataFolderName);
    }
    if (result.generalUpgraded && result.yearsUpgraded) {
        wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Versions SET Version = ?");
        st.Bind(1, input.programVersion);
        st.ExecuteUpdate();
        result.versionRecorded = true;
    }
    return result;
}

wxString GeneralUpgradeFailedMessage(const wxString& databaseError) {
    return _("The update of the general database failed and was undone. It will be tried again at the next "
             "start.") +
           "\n\n" + databaseError;
}
