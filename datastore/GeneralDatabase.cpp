#include "datastore/GeneralDatabase.h"

#include "datastore/BookYears.h"
#include "common/DatabaseOpening.h"
#include "datastore/YearSchema.h"
#include "common/WriteTransaction.h"

#include "common/DatabaseHelpers.h"
#include "common/Dates.h"
#include "datastore/GeneralSchema.h"
#include "datastore/RowReader.h"

#include <algorithm>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>


namespace {

void LoadShareCatalog(wxSQLite3Database& db, GeneralDatabaseState& state) {
    state.shareCatalog.Clear();
    state.sharesHistoryEnabled = state.sharesPortfolioEnabled = false;
    if (!TableExists(db, "Titres")) return;
    long long total = 0;
    ShareCatalogLists rows = ReadShareCatalog(db, &total);
    state.sharesHistoryEnabled = !rows.names.empty();
    state.sharesPortfolioEnabled = !rows.names.empty() && total != 0;
    // Kept even with nothing held: the share operation dialog offers every share, and the first
    // purchase after everything was sold needs it.
    state.shareCatalog = std::move(rows);
}

} // namespace

void LoadUserPreferences(wxSQLite3Database& db, UserPreferences& prefs) {
    if (!TableExists(db, "Preferences")) return;
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT * FROM Preferences");
    if (!rs.NextRow()) return;
    RowReader row(rs);
    prefs.baseFontSize = row.Int("BaseFontSize", prefs.baseFontSize);
    prefs.separatorComma = row.Yes("SeparatorComma");
    prefs.dateOrder = row.Int("DateYYYYMMDD", 0);
    prefs.daysInAdvanceText = row.Text("DaysInAdvance");
    prefs.daysInAdvance = row.Int("DaysInAdvance", 0);
    prefs.displayAntiVirusMessage = row.Yes("DisplayAntiVirusMessage");
    prefs.displayPageSetupDialog = row.Yes("DisplayPageSetupDialog");
    prefs.listControlFontSize = row.Int("ListControlFontSize", prefs.listControlFontSize);
    prefs.printFontSize = row.Int("PrintFontSize", prefs.printFontSize);
    prefs.applicationFontSize = row.Int("ApplicationFontSize", prefs.applicationFontSize);
    prefs.maxApplicationFontSize = row.Int("MaxApplicationFontSize", prefs.maxApplicationFontSize);
    // The largest size found to fit the screen bounds the size used: above it the header leaves
    // the screen (0 is a maximum never measured).
    if (prefs.maxApplicationFontSize > 0 && prefs.applicationFontSize > prefs.maxApplicationFontSize)
        prefs.applicationFontSize = prefs.maxApplicationFontSize;
    prefs.displayFutureTransactionWarning = row.Yes("DisplayFutureTransactionWarning");
    prefs.displayTotalsToDate = row.Yes("DisplayTotalsToDate");
    prefs.principalCurrency = row.Text("PrincipalCurrency");
    prefs.cardPaymentSystem = row.Text("CardPaymentSystem");
}

int StoredApplicationFontSize(const wxString& generalDatabaseFile) {
    if (!wxFileName::FileExists(generalDatabaseFile)) return 0;
    try {
        wxSQLite3Database db;
        OpenDatabase(db, generalDatabaseFile, WXSQLITE_OPEN_READONLY);
        UserPreferences prefs;
        prefs.applicationFontSize = 0;
        LoadUserPreferences(db, prefs);
        return std::max(0, prefs.applicationFontSize);
    } catch (const wxSQLite3Exception&) {
        // The opening reads it again and says what is wrong.
        return 0;
    }
}

void ShareCatalogLists::Clear() { *this = ShareCatalogLists(); }

ShareCatalogLists ReadShareCatalog(wxSQLite3Database& db, long long* totalQuantity) {
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT * FROM Titres ORDER BY Nom");
    RowReader row(rs);
    ShareCatalogLists rows;
    long long total = 0;
    while (rs.NextRow()) {
        const int quantity = row.Int("Nombre", 0);
        total += quantity;
        rows.names.Add(row.Text("Nom"));
        rows.exchanges.Add(row.Text("Bourse"));
        rows.isinCodes.Add(row.Text("CodeISIN"));
        rows.exchangeCodes.Add(row.Text("CodeExch"));
        rows.quantities.push_back(quantity);
        rows.averageCosts.Add(row.Text("PAMP"));
        rows.currencies.Add(row.Text("Devise"));
        for (int k = 0; k < 2; ++k) {
            rows.workTexts[k].Add(wxString());
            rows.workReals[k].push_back(0.0);
            rows.workCounts[k].push_back(0);
        }
    }
    if (totalQuantity) *totalQuantity = total;
    return rows;
}

wxArrayString ListDatabaseFiles(const wxString& folder) {
    wxArrayString files;
    if (wxDirExists(folder)) wxDir::GetAllFiles(folder, &files, "*.db", wxDIR_FILES);
    files.Sort();
    return files;
}

wxArrayString ListBookFiles(const wxString& folder, const wxString& dataFolderName, int startMonth) {
    return BookFiles(ListDatabaseFiles(folder), dataFolderName, startMonth);
}

int AttachLimitFor(size_t databaseFileCount) {
    if (databaseFileCount <= 10) return 10;
    return static_cast<int>(std::min<size_t>(databaseFileCount + 1, 30));
}

void ConfigureYearConnection(wxSQLite3Database& yearDb, size_t databaseFileCount) {
    yearDb.SetLimit(WXSQLITE_LIMIT_ATTACHED, AttachLimitFor(databaseFileCount));
    yearDb.ExecuteUpdate("PRAGMA cache_size = -32768");
}

bool CreateGeneralDatabase(wxSQLite3Database& db, const wxString& path) {
    // The base is made under another name and takes its own only when complete: an interruption
    // leaves no half-made base, and a base already there is left as it was until the new one is
    // whole.
    const wxString made = FileBeingMadePath(path);
    try {
        if (db.IsOpen()) db.Close();
        if (wxFileName::FileExists(path)) {
            OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
            const bool hasTables = db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'") > 0;
            db.Close();
            if (hasTables) return false;
        }
        if (wxFileName::FileExists(made)) wxRemoveFile(made);
        OpenDatabase(db, made);
        {
            WriteTransaction tr(db);
            CreateGeneralTables(db);
            tr.Commit();
        }
        db.Close();
        if (!ReplaceFileWith(made, path)) throw wxSQLite3Exception(WXSQLITE_ERROR, "the new base could not take its name");
        OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE);
        return true;
    } catch (const wxSQLite3Exception&) {
        if (db.IsOpen()) db.Close();
        if (wxFileName::FileExists(made)) wxRemoveFile(made);
        return false;
    }
}

wxString ReadRecordedVersion(wxSQLite3Database& db) {
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Version FROM Versions");
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

void LoadGeneralDatabaseState(wxSQLite3Database& db, GeneralDatabaseState& state, const wxString& todayIso) {
    LoadUserPreferences(db, state.preferences);
    state.pendingCutoffDate = ShiftIsoDate(todayIso, 0, state.preferences.daysInAdvance);

    state.currencyList.clear();
    if (TableExists(db, "Currencies")) {
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Currency FROM Currencies");
        while (rs.NextRow()) state.currencyList.Add(rs.GetString(0));
    }
    state.exchangeList.clear();
    if (TableExists(db, "Exchanges")) {
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT ShortName, LongName FROM Exchanges ORDER BY ShortName");
        while (rs.NextRow()) state.exchangeList.Add(rs.GetString(0) + ":" + rs.GetString(1));
    }

    ExercisePeriod& period = state.exercisePeriod;
    period = ExercisePeriod();
    if (TableExists(db, "ExerciseDates")) ReadExerciseMonths(db, period.startMonth, period.endMonth);
    period.calendarYear = IsCalendarYear(period.startMonth, period.endMonth);

    LoadShareCatalog(db, state);
    if (TableExists(db, "Titres"))
        LoadHeldShares(db, state.heldShares);
    else
        state.heldShares.Clear();
}

bool CreateOrUpgradeGeneralDatabase(wxSQLite3Database& db, const wxString& path, GeneralDatabaseState& state,
                                    GeneralDatabaseHooks& hooks, const GeneralDatabaseOptions& options) {
    if (db.IsOpen()) db.Close();
    state.preferences.applicationFontSize = 11;
    state.preferences.listControlFontSize = 11;
    // The months are not known before the general database is read: either form of label is taken
    // until then.
    state.databaseFileList = ListBookFiles(wxFileName(path).GetPath(), options.dataFolderName);
    state.recordedVersion.clear();
    state.failedYearFiles.clear();
    // A write over several files killed in its commit leaves journals beside older years, which
    // the opening never opens read-write: every file is brought back to its last commit now.
    RecoverInterruptedFiles(state.databaseFileList);

    // An empty file is what an interrupted creation of an older version left: it is made anew.
    if (!wxFileName::FileExists(path) || wxFileName::GetSize(path) == 0) {
        if (!CreateGeneralDatabase(db, path)) return false;
    } else {
        OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE);
        // The upgrades below may write years the book recorded as the program left them.
        WatchBookYears(path, options.dataFolderName);
        int startMonth = 0, endMonth = 0;
        if (TableExists(db, "ExerciseDates") && ReadExerciseMonths(db, startMonth, endMonth))
            state.databaseFileList = BookFiles(state.databaseFileList, options.dataFolderName, startMonth);
        state.recordedVersion = ReadRecordedVersion(db);
        if (!IsRecordedVersionCurrent(state.recordedVersion, options.programVersion)) {
            GeneralUpgradeInput input;
            input.databaseFiles = state.databaseFileList;
            input.dataFolderName = options.dataFolderName;
            input.programVersion = options.programVersion;
            input.currenciesFile = options.currenciesFile.empty() ? DefaultCurrenciesFile() : options.currenciesFile;
            input.applicationFontSize = state.preferences.applicationFontSize;
            const GeneralUpgradeResult upgraded = UpgradeGeneralDatabase(db, input, hooks);
            state.failedYearFiles = upgraded.failedYears;
            // Every file is at this version now: the opening does not upgrade the open year again.
            if (upgraded.versionRecorded) state.recordedVersion = options.programVersion;
        } else {
            // The recorded version speaks for the files the upgrade went over, not for a year put
            // back from a backup or copied from another machine since: each file's own format decides.
            state.failedYearFiles =
                UpgradeOutdatedYearFiles(state.databaseFileList, options.dataFolderName, hooks);
        }
    }

    LoadGeneralDatabaseState(db, state, options.today.empty() ? TodayIso() : options.today);
    if (state.preferences.principalCurrency.empty()) {
        // Closing the question leaves it empty; it is asked again at the next opening.
        const wxString chosen = hooks.AskPrincipalCurrency(db, state.currencyList);
        if (!chosen.empty()) state.preferences.principalCurrency = chosen;
    }
    state.attachLimit = AttachLimitFor(state.databaseFileList.size());
    db.SetLimit(WXSQLITE_LIMIT_ATTACHED, state.attachLimit);
    return true;
}
