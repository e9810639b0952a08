// Steps of the opening of the 10-year benchmark book.
//
// Not here: the first start under other format rules (kYearFormatRules), which checks every year and
// upgrades those short of them once; it was timed by hand on a copy of the book whose years lacked the
// index of group items, at that start and the next (README, start-up figures).
#include <algorithm>
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/BookYears.h"
#include "datastore/CarriedRows.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/YearUpgrade.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// What every opening does for the years of the book once they are all its own: each year's mark
// and highest number read and the counter checked, beside SQLite's own open of each file and MAX of
// its three tables. The book is copied first and joined once, untimed (the one opening that marks
// every year).
void BM_JoinYearsToBook(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const wxString scratch = MakeBenchScratchFolder();
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(scratch));
    std::vector<wxString> years;
    for (const wxString& label : BenchBookYearLabels(size)) {
        years.push_back(BenchBookYearFile(scratch, label));
        CopyBenchFile(BenchBookYearFile(book, label), years.back());
    }
    BookYearsInput input;
    input.databaseFiles = ListDatabaseFiles(scratch);
    input.dataFolderName = "Quendrix";
    wxSQLite3Database generalDb;
    OpenBenchFile(generalDb, BenchBookGeneralFile(scratch));
    if (!JoinYearsToBook(generalDb, input).message.empty()) state.SkipWithError("the book's years did not join");
    RunBesideRaw(state, {[&] {
                             const BookYearsResult joined = JoinYearsToBook(generalDb, input);
                             return ReadTally{static_cast<long long>(joined.joined.size() + years.size()),
                                              joined.counter};
                         },
                         [&] {
                             long long highest = 0;
                             for (const wxString& year : years) {
                                 sqlite3* raw = OpenRawSqlite(year);
                                 for (const char* table : {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"})
                                     highest = std::max(highest, RawInteger(raw, std::string("SELECT MAX(Ordinal) FROM ") + table));
                                 CloseRawSqlite(raw);
                             }
                             return ReadTally{static_cast<long long>(years.size()), highest};
                         }});
    generalDb.Close();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_JoinYearsToBook)->Unit(benchmark::kMicrosecond);

// The opening's join when a year is put back from another copy of the book: its 100,000 numbers are
// all held by the book's own year it was copied from, so every row of it takes a new number, in the
// order of its old ones, and the shares are counted again. Beside SQLite moving the same rows above
// the counter by one plain shift per table (which keeps each table's order, not the order across
// tables) and raising the counter. The put-back file is copied in afresh before each turn, untimed.
void BM_JoinYearsToBookWithAPutBackYear(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const wxString scratch = MakeBenchScratchFolder();
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(scratch));
    const std::vector<wxString> labels = BenchBookYearLabels(size);
    for (const wxString& label : labels)
        CopyBenchFile(BenchBookYearFile(book, label), BenchBookYearFile(scratch, label));
    // The book's newest full year, as a copy of the book made before the join left it, put back
    // under a year the folder lacks.
    const wxString copied = BenchBookYearFile(book, labels[labels.size() - 2]);
    long firstYear = 0;
    labels.front().ToLong(&firstYear);
    const wxString putBack = BenchBookYearFile(scratch, wxString::Format("%ld", firstYear - 1));
    const wxString general = BenchBookGeneralFile(scratch);

    wxSQLite3Database generalDb;
    OpenBenchFile(generalDb, general);
    BookYearsInput input;
    input.dataFolderName = "Quendrix";
    input.databaseFiles = ListDatabaseFiles(scratch);
    // Every year of the book joined once, untimed.
    if (!JoinYearsToBook(generalDb, input).message.empty())
        state.SkipWithError("the book's years did not join");
    CopyBenchFile(copied, putBack);
    input.databaseFiles = ListDatabaseFiles(scratch);

    const char* const tables[] = {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"};
    long long counterBefore = 0;
    const auto putBackFresh = [&] {
        CopyBenchFile(copied, putBack);
        sqlite3* raw = OpenRawSqlite(general);
        counterBefore = RawInteger(raw, "SELECT MAX(Ordinal) FROM Ordinals");
        CloseRawSqlite(raw);
    };
    // The rows of the put-back year, and how many of them now lie above the counter they found.
    const auto renumbered = [&] {
        sqlite3* raw = OpenRawSqlite(putBack);
        ReadTally tally;
        for (const char* table : tables) {
            tally.rows += RawInteger(raw, std::string("SELECT COUNT(*) FROM ") + table);
            tally.sum += RawInteger(raw, std::string("SELECT COUNT(*) FROM ") + table + " WHERE Ordinal > " +
                                             std::to_string(counterBefore));
        }
        CloseRawSqlite(raw);
        return tally;
    };
    BesideRawSides sides;
    sides.beforeOurs = putBackFresh;
    sides.beforeRaw = putBackFresh;
    sides.ours = [&] {
        const BookYearsResult joined = JoinYearsToBook(generalDb, input);
        if (joined.renumbered.size() != 1) state.SkipWithError("the put-back year was not renumbered");
        return ReadTally{};
    };
    sides.raw = [&] {
        sqlite3* year = OpenRawSqlite(putBack);
        sqlite3* raw = OpenRawSqlite(general);
        RawExec(year, "BEGIN IMMEDIATE");
        RawExec(raw, "BEGIN IMMEDIATE");
        long long lowest = 0, highest = 0;
        bool any = false;
        for (const char* table : tables) {
            if (RawInteger(year, std::string("SELECT EXISTS (SELECT 1 FROM ") + table + ")") == 0) continue;
            const long long low = RawInteger(year, std::string("SELECT MIN(Ordinal) FROM ") + table);
            lowest = any ? std::min(lowest, low) : low;
            highest = std::max(highest, RawInteger(year, std::string("SELECT MAX(Ordinal) FROM ") + table));
            any = true;
        }
        const long long counter = std::max(RawInteger(raw, "SELECT MAX(Ordinal) FROM Ordinals"), highest);
        const long long shift = counter + 1 - lowest;
        for (const char* table : tables)
            RawExec(year,
                    std::string("UPDATE ") + table + " SET Ordinal = Ordinal + " + std::to_string(shift));
        RawExec(raw, "UPDATE Ordinals SET Ordinal = " + std::to_string(highest + shift));
        RawExec(year, "COMMIT");
        RawExec(raw, "COMMIT");
        CloseRawSqlite(year);
        CloseRawSqlite(raw);
        return ReadTally{};
    };
    sides.afterOurs = renumbered;
    sides.afterRaw = renumbered;
    RunBesideRaw(state, sides);
    generalDb.Close();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_JoinYearsToBookWithAPutBackYear);

// The check of every year's format at a start that knows none of them (the user's list of checked
// years emptied before each turn, untimed) beside the same calls on a list that knows every year: what
// is left over is the check itself, read file by file. The book's years are read in place: the check
// only reads them, and the list lives in a scratch cache folder of its own for each side.
void BM_CheckYearsWithNoCache(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    std::vector<wxString> years;
    for (const wxString& label : BenchBookYearLabels(size))
        years.push_back(BenchBookYearFile(book, label));
    const wxString scratch = MakeBenchScratchFolder();
    const wxString unknown = scratch + "cache-empty", known = scratch + "cache-known";
    const char* const before = std::getenv("XDG_CACHE_HOME");
    const std::string kept = before ? before : "";
    const auto useCache = [](const wxString& folder) {
        setenv("XDG_CACHE_HOME", folder.utf8_str().data(), 1);
    };
    const auto checkEveryYear = [&] {
        long long final = 0;
        for (const wxString& year : years)
            final += CheckYearFileFormat(year) == YearFileFormat::Final;
        return ReadTally{static_cast<long long>(years.size()), final};
    };
    // The known side's list, filled once.
    useCache(known);
    checkEveryYear();
    BesideRawSides sides;
    sides.beforeOurs = [&] {
        useCache(unknown);
        wxFileName::Rmdir(unknown, wxPATH_RMDIR_RECURSIVE);
    };
    sides.ours = checkEveryYear;
    sides.beforeRaw = [&] { useCache(known); };
    sides.raw = checkEveryYear;
    RunBesideRaw(state, sides);
    if (before)
        setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_CheckYearsWithNoCache);

// A copy of the book in `scratch`, each pair of its years holding `perPair` records of moves between
// them at both ends and in the general base, as the moves of a book long in use leave them (every
// record held by both files under the same identity: there is nothing to do at a joining).
void CopyBookWithMoveRecords(const wxString& book, const wxString& scratch,
                             const std::vector<wxString>& labels, int perPair) {
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(scratch));
    for (const wxString& label : labels)
        CopyBenchFile(BenchBookYearFile(book, label), BenchBookYearFile(scratch, label));
    if (perPair == 0) return;
    wxSQLite3Database general;
    OpenBenchFile(general, BenchBookGeneralFile(scratch));
    long long first = 900000000;
    for (size_t f = 0; f < labels.size(); ++f) {
        for (size_t t = f + 1; t < labels.size(); ++t, first += perPair) {
            const auto add = [&](wxSQLite3Database& db, const char* table) {
                MakeMoveRecordTable(db, "main", table);
                wxSQLite3Statement st = db.PrepareStatement(
                    wxString(
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?3) "
                        "INSERT INTO ") +
                    table +
                    " (MoveId, TableName, Ordinal, YearFrom, YearTo, RowValues, ToTable, ToOrdinal, "
                    "ToValues) "
                    "SELECT CAST(printf('%016d', ?4 + i) AS BLOB), 'MouvementsEnAttente', ?4 + i, ?1, ?2, "
                    "'Compte=''Compte ' || (i % 8) || '''' || "
                    "char(31) || 'Montant=' || (i * 37 % 100000) || char(31) || 'Note=''' || "
                    "hex(randomblob(60)) || '''', 'MouvementsEnAttente', ?4 + i + 1000000, "
                    "'Compte=''Compte ' || (i % 8) || '''' || char(31) || 'Montant=' || (i * 37 % 100000) "
                    "FROM n");
                st.Bind(1, labels[f]);
                st.Bind(2, labels[t]);
                st.Bind(3, perPair);
                st.Bind(4, wxLongLong(first));
                st.ExecuteUpdate();
            };
            for (const wxString& label : {labels[f], labels[t]}) {
                wxSQLite3Database year;
                OpenBenchFile(year, BenchBookYearFile(scratch, label));
                add(year, kMoveRecordTable);
            }
            add(general, kGeneralMoveRecordTable);
        }
    }
}

// The opening's join of the 10-year book, every year trusted, each pair of its years holding
// `records` records of moves (45,000 in the general base, 9,000 in each year's file), beside the same
// join of the same book without any: no pair changed since the last joining, so no record is read.
// With `entering` set, the fourth year is copied in afresh before each turn of both sides, untimed: it
// entered the book, and its nine pairs are read on ours, the rest of the joining the same on both.
void BM_JoinYearsToBookWithMoveRecords(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const bool entering = state.range(1) != 0;
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const std::vector<wxString> labels = BenchBookYearLabels(size);
    const wxString withRecords = MakeBenchScratchFolder(), without = MakeBenchScratchFolder();
    CopyBookWithMoveRecords(book, withRecords, labels, records);
    CopyBookWithMoveRecords(book, without, labels, 0);
    const wxString entered = labels[std::min<size_t>(3, labels.size() - 1)];
    // The entering year as it stands in each book, copied aside: a copy put back is a new file.
    const wxString aside = MakeBenchScratchFolder();
    struct Side {
        wxString folder;
        wxSQLite3Database general;
        BookYearsInput input;
    } sides[2];
    sides[0].folder = withRecords;
    sides[1].folder = without;
    for (Side& side : sides) {
        OpenBenchFile(side.general, BenchBookGeneralFile(side.folder));
        side.input.databaseFiles = ListDatabaseFiles(side.folder);
        side.input.dataFolderName = "Quendrix";
        // Every year joined and checked once, untimed: the book as its openings leave it.
        if (!JoinYearsToBook(side.general, side.input).message.empty())
            state.SkipWithError("the book's years did not join");
        CopyBenchFile(BenchBookYearFile(side.folder, entered),
                      aside + "/" + (&side == sides ? "with" : "without"));
    }
    const auto join = [&](Side& side) {
        const BookYearsResult joined = JoinYearsToBook(side.general, side.input);
        if (!joined.message.empty() || !joined.broughtBack.empty() || !joined.possibleDoubles.empty())
            state.SkipWithError("the join did more than read");
        if (entering && joined.returned.size() != 1) state.SkipWithError("the year did not enter");
        return ReadTally{static_cast<long long>(joined.returned.size() + labels.size()), joined.counter};
    };
    BesideRawSides turns;
    turns.ours = [&] { return join(sides[0]); };
    turns.raw = [&] { return join(sides[1]); };
    if (entering) {
        turns.beforeOurs = [&] { CopyBenchFile(aside + "/with", BenchBookYearFile(withRecords, entered)); };
        turns.beforeRaw = [&] { CopyBenchFile(aside + "/without", BenchBookYearFile(without, entered)); };
    }
    RunBesideRaw(state, turns);
    for (Side& side : sides)
        side.general.Close();
    for (const wxString& folder : {withRecords, without, aside})
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_JoinYearsToBookWithMoveRecords)
    ->ArgNames({"records", "entering"})
    ->Args({1000, 0})
    ->Args({250, 1})
    ->Args({1000, 1})
    ->Args({4000, 1});

} // namespace
