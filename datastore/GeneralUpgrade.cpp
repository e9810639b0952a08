#include "datastore/GeneralUpgrade.h"
#include "platform/UsableCores.h"
#include "datastore/CarriedRows.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"

#include "common/DatabaseHelpers.h"
#include "common/ShareHoldings.h"
#include "common/TextHelpers.h"
#include "common/BookFiles.h"
#include "datastore/GeneralSchema.h"
#include "datastore/HeldShares.h"
#include "datastore/YearFiles.h"
#include "datastore/YearUpgrade.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {


bool HasNumberedTable(wxSQLite3Database& year, const wxString& table) {
    return table == "Mouvements" || TableExists(year, table);
}

// A yearly file without any table (an interrupted creation left it) or that is not a database holds
// no number to move: the renumbering leaves it to its own upgrade, which follows and creates it or
// names it with what to do. Another program's lock is waited for and is no reason to skip a file.
bool HoldsTransactionNumbers(const wxString& path) {
    try {
        wxSQLite3Database year;
        OpenDatabase(year, path, WXSQLITE_OPEN_READONLY);
        return year.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'") > 0;
    } catch (const wxSQLite3Exception& e) {
        if (IsLockedByAnotherProgram(e)) throw;
        return false;
    }
}

// Every transaction number of every yearly file gets a new one above all the old ones, so that
// one counter can serve them all; the counter is then created in the general database.
void RenumberTransactions(wxSQLite3Database& generalDb, const GeneralUpgradeInput& input) {
    generalDb.ExecuteUpdate("CREATE TABLE Ordinals (Ordinal INTEGER)");
    wxArrayString years;
    for (const BookYear& year : BookYearsOf(input.databaseFiles, input.dataFolderName))
        if (HoldsTransactionNumbers(year.path)) years.Add(year.path);
    long long counter = 0;
    for (const wxString& path : years) {
        wxSQLite3Database year;
        OpenDatabase(year, path, WXSQLITE_OPEN_READONLY);
        for (const char* table : kNumberedTables) {
            if (!HasNumberedTable(year, table)) continue;
            wxSQLite3ResultSet rs = year.ExecuteQuery(wxString::Format("SELECT MAX(Ordinal) FROM %s", table));
            if (rs.NextRow() && !rs.IsNull(0)) counter = std::max(counter, static_cast<long long>(rs.GetInt64(0).GetValue()));
        }
    }
    counter += 10;
    for (const wxString& path : years) {
        wxSQLite3Database year;
        OpenDatabase(year, path, WXSQLITE_OPEN_READWRITE);
        // A file another program still writes once the wait is over keeps its numbers: they lie below
        // the counter, under every new one, so no two files share a number. Its own upgrade, which
        // follows, names the program's lock; the other years are renumbered and open.
        std::unique_ptr<WriteTransaction> started;
        try {
            started = std::make_unique<WriteTransaction>(year);
        } catch (const wxSQLite3Exception& e) {
            if (!IsLockedByAnotherProgram(e)) throw;
            continue;
        }
        WriteTransaction& tr = *started;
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

void UpperCaseShareNames(wxSQLite3Database& generalDb) {
    wxArrayString names;
    {
        wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Nom FROM Titres ORDER BY Nom");
        while (rs.NextRow()) names.Add(rs.GetString(0));
    }
    wxSQLite3Statement rename = generalDb.PrepareStatement("UPDATE Titres SET Nom = ? WHERE Nom = ?");
    wxSQLite3Statement exists = generalDb.PrepareStatement("SELECT COUNT(*) FROM Titres WHERE Nom = ?");
    // Two names that differ only by case ("total sa" and "TOTAL SA") are one share once the
    // operations of the years are in capitals too, as their upgrade puts them: the row already in
    // capitals stays, taking from the other what it lacks (its codes, currency, market and average
    // cost, the bought quantity going with the average), and the other goes. The quantities are
    // counted again after the yearly upgrades.
    wxString carried;
    auto take = [&](const char* column, const char* lacking, const char* decidedBy) {
        if (!ColumnExists(generalDb, "Titres", column)) return;
        carried += wxString::Format(
            "%s%s = CASE WHEN IFNULL(%s, '') IN (%s) THEN (SELECT %s FROM Titres WHERE Nom = "
            "?1) ELSE %s END",
            carried.empty() ? "" : ", ", column, decidedBy, lacking, column, column);
    };
    for (const char* column : {"CodeISIN", "CodeExch", "Devise", "Bourse"})
        take(column, "''", column);
    take("PAMP", "'', 0", "PAMP");
    if (ColumnExists(generalDb, "Titres", "PAMP")) take("NombrePamp", "'', 0", "PAMP");
    wxSQLite3Statement takeLacking;
    if (!carried.empty())
        takeLacking = generalDb.PrepareStatement("UPDATE Titres SET " + carried + " WHERE Nom = ?2");
    wxSQLite3Statement remove = generalDb.PrepareStatement("DELETE FROM Titres WHERE Nom = ?");
    for (const wxString& name : names) {
        const wxString upper = UpperCased(name);
        if (upper == name) continue;
        exists.Bind(1, upper);
        const bool taken = exists.ExecuteScalar() > 0;
        exists.Reset();
        if (taken) {
            if (takeLacking.IsOk()) {
                takeLacking.Bind(1, name);
                takeLacking.Bind(2, upper);
                takeLacking.ExecuteUpdate();
                takeLacking.Reset();
            }
            remove.Bind(1, name);
            remove.ExecuteUpdate();
            remove.Reset();
            continue;
        }
        rename.Bind(1, upper);
        rename.Bind(2, name);
        rename.ExecuteUpdate();
        rename.Reset();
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

// Calls YearChecksFinished however the checks end.
class YearChecksWindow {
public:
    explicit YearChecksWindow(GeneralUpgradeHooks& hooks)
        : progress(hooks.YearChecksStarted()), m_hooks(hooks) {}
    ~YearChecksWindow() { m_hooks.YearChecksFinished(); }
    YearChecksWindow(const YearChecksWindow&) = delete;
    YearChecksWindow& operator=(const YearChecksWindow&) = delete;
    const WorkProgress progress;

private:
    GeneralUpgradeHooks& m_hooks;
};

// Each year (BookYearsOf: a file of the folder that is not one of its years, a copy under another
// name or another base, is left as it is) through the yearly upgrade; the files whose upgrade failed.
// Each year is an equal part of `progress`, named by its label and its place among the years.
wxArrayString UpgradeYearFiles(const std::vector<BookYear>& years, GeneralUpgradeHooks& hooks,
                               const WorkProgress& progress) {
    wxArrayString failed;
    for (size_t i = 0; i < years.size(); ++i) {
        const WorkProgress year =
            progress.Part(i, years.size(), UpgradedYearPart(years[i].label, i, years.size()));
        year.Report(0.0);
        if (!hooks.UpgradeYearDatabase(years[i].path, year)) failed.Add(years[i].path);
    }
    return failed;
}

// Reads of years' formats side by side, each on a thread and a connection of its own (SQLite is
// built safe for a connection per thread); the thread that starts them waits for them in short
// slices, between which it says how far they are. The threads take no translation, write nothing
// the process shares and show nothing: the results are recorded by the caller.
class YearReadsAside {
public:
    // What the waiting thread is told between slices: how many reads are done, and the first read
    // not done yet.
    using Between = std::function<void(size_t done, size_t firstNotDone)>;

    YearReadsAside(const std::vector<wxString>& paths, const YearFormatWords& words)
        : m_paths(paths), m_found(paths.size()), m_done(paths.size(), false), m_failed(paths.size()) {
        const size_t threads =
            std::min<size_t>(paths.size(), platform::UsableCores());
        try {
            for (size_t t = 0; t < threads; ++t)
                m_threads.emplace_back([this, words] { ReadUntilNoneLeft(words); });
        } catch (const std::system_error&) {
            // The system lets no more threads start: those started read every year, and without any
            // the caller reads them one after another.
        }
        if (m_threads.empty()) {
            m_next = m_finished = paths.size();
            m_done.assign(paths.size(), true);
        }
    }
    // A wait left by an exception takes no further year and waits for the reads under way.
    ~YearReadsAside() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_next = m_paths.size();
        }
        for (std::thread& thread : m_threads)
            thread.join();
    }
    YearReadsAside(const YearReadsAside&) = delete;
    YearReadsAside& operator=(const YearReadsAside&) = delete;

    // What each read found, in the order of the paths; empty for a year to be read on this thread.
    // An error other than SQLite's reaches the caller here.
    std::vector<std::optional<YearFileFormat>> Wait(const Between& between) {
        std::unique_lock<std::mutex> hold(m_lock);
        while (true) {
            const size_t first = std::find(m_done.begin(), m_done.end(), false) - m_done.begin();
            if (first == m_paths.size()) break;
            const size_t done = m_finished;
            hold.unlock();
            between(done, first);
            hold.lock();
            m_changed.wait_for(hold, kSlice, [&] { return m_finished != done; });
        }
        for (const std::exception_ptr& failed : m_failed)
            if (failed) std::rethrow_exception(failed);
        return m_found;
    }

private:
    // Short enough for the please-wait box to come up on time and its window to be drawn again.
    static constexpr std::chrono::milliseconds kSlice{20};

    void ReadUntilNoneLeft(const YearFormatWords& words) {
        while (true) {
            size_t i = 0;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                if (m_next == m_paths.size()) return;
                i = m_next++;
            }
            std::optional<YearFileFormat> found;
            std::exception_ptr failed;
            try {
                found = ReadYearFileFormatAside(m_paths[i], words);
            } catch (...) {
                failed = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> hold(m_lock);
                m_found[i] = found;
                m_failed[i] = failed;
                m_done[i] = true;
                ++m_finished;
            }
            m_changed.notify_one();
        }
    }

    const std::vector<wxString> m_paths; // each read by the one thread that takes it
    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_next = 0;
    size_t m_finished = 0;
    std::vector<std::optional<YearFileFormat>> m_found;
    std::vector<bool> m_done;
    std::vector<std::exception_ptr> m_failed;
    std::vector<std::thread> m_threads;
};

// Each year's format, in the years' order. A year the cache of checked years knows takes no read. Two
// years or more that it does not know are read side by side (a year of 100,000 rows takes about 50 ms,
// which a book of many years would otherwise pay for each in turn), the box naming the first one still
// read; one is read here, on the connection the caller may watch. What was found is recorded here, in
// the years' order.
std::vector<YearFileFormat> CheckYearFormats(const std::vector<BookYear>& years, GeneralUpgradeHooks& hooks,
                                             const WorkProgress& progress) {
    std::vector<YearFormatCheck> checks;
    std::vector<std::optional<YearFileFormat>> found;
    std::vector<size_t> unknown;
    for (size_t i = 0; i < years.size(); ++i) {
        checks.emplace_back(years[i]);
        found.push_back(checks.back().Known());
        if (!found.back()) unknown.push_back(i);
    }
    if (unknown.size() > 1) {
        std::vector<wxString> paths;
        for (size_t i : unknown)
            paths.push_back(years[i].path); // a copy of its own for the thread that reads it
        YearReadsAside reads(paths, YearFormatWordsNow());
        const size_t known = years.size() - unknown.size();
        const std::vector<std::optional<YearFileFormat>> read = reads.Wait([&](size_t done, size_t first) {
            const size_t i = unknown[first];
            progress.Span(0, 1, CheckedYearPart(years[i].label, i, years.size()))
                .Report(static_cast<long long>(known + done), static_cast<long long>(years.size()));
        });
        for (size_t k = 0; k < unknown.size(); ++k)
            found[unknown[k]] = read[k];
    }
    std::vector<YearFileFormat> formats;
    for (size_t i = 0; i < years.size(); ++i) {
        if (found[i]) {
            formats.push_back(checks[i].Record(*found[i]));
            continue;
        }
        progress.Part(i, years.size(), CheckedYearPart(years[i].label, i, years.size())).Report(0.0);
        formats.push_back(checks[i].Check(hooks.YearCheckConnection()));
    }
    return formats;
}

} // namespace

void UpgradeGeneralSchema(wxSQLite3Database& db, const GeneralUpgradeInput& input) {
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
    if (!ColumnExists(db, "Titres", "NombrePamp"))
        db.ExecuteUpdate("ALTER TABLE Titres ADD NombrePamp INT DEFAULT 0");
    AddPreferenceColumns(db, input.applicationFontSize);
    // The records of moves as this version writes and reads them: where each row went, and an index
    // by pair of years.
    if (TableExists(db, kGeneralMoveRecordTable)) MakeMoveRecordTable(db, "main", kGeneralMoveRecordTable);
    if (!ColumnExists(db, "Preferences", "DisplayPageSetupDialog"))
        db.ExecuteUpdate("ALTER TABLE Preferences ADD DisplayPageSetupDialog TEXT DEFAULT 'Y'");
    tr.Commit();
}

GeneralUpgradeResult UpgradeGeneralDatabase(wxSQLite3Database& generalDb, const GeneralUpgradeInput& input,
                                            GeneralUpgradeHooks& hooks) {
    GeneralUpgradeResult result;
    UpgradeWindow window(hooks);
    try {
        UpgradeGeneralSchema(generalDb, input);
        result.generalUpgraded = true;
    } catch (const wxSQLite3Exception& e) {
        result.error = FailureCause(e, generalDb);
        hooks.GeneralUpgradeFailed(GeneralUpgradeFailedMessage(result.error));
    }

    // The years are the long part; the shares are counted over all of them at the end.
    const WorkProgress progress = hooks.Progress();
    result.failedYears = UpgradeYearFiles(BookYearsOf(input.databaseFiles, input.dataFolderName), hooks,
                                          progress.Span(0.0, 0.95));
    progress.Report(0.95, _("Counting the shares held"));
    result.yearsUpgraded = result.failedYears.empty();

    // The share names of the general database were put in capitals before those of the operations,
    // which the yearly upgrades do: the counts are taken now that both agree. Every year went
    // through its upgrade, a year repaired since an earlier failed run too, so the averages are
    // counted with the quantities, whether their column was just added or not.
    // A year whose upgrade failed has been named; its operations are not in the form the counts read
    // (it may be no database at all), so it is left out until the start that upgrades it counts again.
    RecountHoldingsAndAverages(generalDb, input.databaseFiles, input.dataFolderName, result.failedYears);
    if (result.generalUpgraded && result.yearsUpgraded) {
        wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Versions SET Version = ?");
        st.Bind(1, input.programVersion);
        st.ExecuteUpdate();
        result.versionRecorded = true;
    }
    return result;
}

wxArrayString UpgradeOutdatedYearFiles(const wxArrayString& databaseFiles, const wxString& dataFolderName,
                                       GeneralUpgradeHooks& hooks) {
    std::vector<BookYear> outdated;
    wxArrayString inUse;
    {
        YearChecksWindow window(hooks);
        const std::vector<BookYear> years = BookYearsOf(databaseFiles, dataFolderName);
        const std::vector<YearFileFormat> formats = CheckYearFormats(years, hooks, window.progress);
        for (size_t i = 0; i < years.size(); ++i) {
            switch (formats[i]) {
            case YearFileFormat::Final:
                break;
            case YearFileFormat::NotFinal:
                outdated.push_back(years[i]);
                break;
            case YearFileFormat::InUse:
                inUse.Add(years[i].path);
                break;
            }
        }
    }
    // Nothing is known of their format: no update is announced, and the lock is named, once the
    // checks are over.
    for (const wxString& path : inUse)
        hooks.YearFileInUse(path);
    if (outdated.empty()) return inUse;
    UpgradeWindow window(hooks);
    wxArrayString failed = UpgradeYearFiles(outdated, hooks, hooks.Progress());
    for (const wxString& path : inUse)
        failed.Add(path);
    return failed;
}

namespace {

// A progress line naming a year and its place among the years, from its translated pattern.
wxString YearPart(wxString what, const wxString& label, size_t index, size_t count) {
    what.Replace("Y*ear", label);
    what.Replace("N*", wxString::Format("%zu", index + 1));
    what.Replace("T*otal", wxString::Format("%zu", count));
    return what;
}

} // namespace

wxString CheckedYearPart(const wxString& label, size_t index, size_t count) {
    return YearPart(_("Checking the format of year Y*ear (N* of T*otal)"), label, index, count);
}

wxString UpgradedYearPart(const wxString& label, size_t index, size_t count) {
    return YearPart(_("Year Y*ear (N* of T*otal)"), label, index, count);
}

wxString GeneralUpgradeFailedMessage(const wxString& databaseError) {
    return _("The update of the general database failed and was undone. It will be tried again at the next "
             "start.") +
           "\n\n" + databaseError;
}
