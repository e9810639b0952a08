// The same work done by SQLite alone, beside a benchmark of the program's own code, in the same loop
// and on the same file: the ratio between the two is the program's own cost.
//
//     void BM_Statement(benchmark::State& state) {
//         const wxString file = BenchBookNewestYearFile();
//         wxSQLite3Database db;  ... the program's connection ...
//         sqlite3* raw = OpenRawSqlite(file);
//         RunBesideRaw(state, {
//             [&] { const Rows rows = ReadTheStatement(db, ...); return ReadTally{rows.size(), rows.sum}; },
//             [&] { return RawQueryTally(raw, "SELECT ..., Montant FROM Mouvements WHERE ...", 7); }});
//         CloseRawSqlite(raw);
//     }
//     BENCHMARK_BESIDE_RAW(BM_Statement);
//
// RunBesideRaw first runs each side once, untimed, and fails the benchmark when they do not read the
// same number of rows and the same sum: a ratio between two different pieces of work means nothing.
// It then alternates them in the benchmark's own loop (ours, raw, ours, raw …), the same number of
// times (at least three pairs: QX_BENCH_MIN_PAIRS), and records both sides' minimum and median ("ours_min_ms", "ours_med_ms", "raw_min_ms",
// "raw_med_ms"), their ratio of medians ("x_raw") and the load average of the machine at the end
// ("load"): the load is what makes two runs' absolute times differ, the ratio from one loop holds.
// The run ends with a table of every benchmark's figures, and one of the floors when some
// benchmark has one (see BesideRawSides::floor).
//
// No benchmark sets an allocator policy the program lacks: both sides run with the heap as the
// program has it. Where one side's freed memory would cost the other (a long list's blocks handed
// back to the system, then SQLite's pages faulted in again by the next side), the sides run in
// processes of their own: `--side=ours`, `--side=raw` or `--side=floor` makes a process run that
// side alone (checked once untimed, then timed turn after turn) and print one line per benchmark,
// "side-run", with each turn's time and what it read; scripts/alternate-sides.sh starts such
// processes in turn and gives each side's minimum and median over them all, having checked that
// every side read the same.
//
// The raw side opens its file with the program's own SQLite settings (OpenRawSqlite): the same open
// flags, so the same mutex mode, and the same page cache as the connection the program reads with
// (its year connection, or the query's read-only one).
//
// Programs linking qx_bench_main get the main; window benchmarks call RunGuiBenchmarks
// (GuiBenchMain.h), which also makes any modal window fail the run at once with its title.
#pragma once

#include "datastore/YearSchema.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>
#include <wx/string.h>

struct sqlite3;

// What one side read: both sides must give the same before anything is timed.
struct ReadTally {
    long long rows = 0;
    long long sum = 0; // of amounts in cents, quantities, lengths: whatever both sides can add up
    bool operator==(const ReadTally& other) const { return rows == other.rows && sum == other.sum; }
    bool operator!=(const ReadTally& other) const { return !(*this == other); }
};

// The two sides of a benchmark. `beforeOurs` and `beforeRaw`, when given, run before each side's
// turn and are not timed (a fresh copy of a file for work that writes, for example).
struct BesideRawSides {
    std::function<ReadTally()> ours;
    std::function<ReadTally()> raw;
    std::function<void()> beforeOurs = nullptr;
    std::function<void()> beforeRaw = nullptr;
    // For work that writes: when given, what the side left is read after its turn, untimed, and
    // stands for the tally it returned.
    std::function<ReadTally()> afterOurs = nullptr;
    std::function<ReadTally()> afterRaw = nullptr;
    // For a window: when given, a third side alternated in the same loop (ours, raw, floor …) and
    // checked the same way: the least any wx program does to show the same rows (a bare window with
    // a plain list, its rows read by SQLite alone). Its figures are recorded beside the raw read's
    // ("floor_min_ms", "floor_med_ms", "x_floor"), which stays the ratio the table leads with.
    std::function<ReadTally()> floor = nullptr;
    // For an action a user always pays once in a process (the query window's first OK): ours' first
    // turn is timed and given apart ("ours_first_ms"), never among the turns after it; the raw
    // side's check stays untimed. Run alone in a process (--side=...), every side's first turn is
    // timed and given apart ("first_ms"): the raw side's first pass in a fresh process of its own
    // is the one to set beside ours' first; so is its second ("second_ms"), the first to find the
    // memory the first one left, and the later turns are those after it.
    bool firstTurnTimed = false;
};

// The side this process runs alone ("ours", "raw" or "floor"; empty when the sides alternate in it):
// a benchmark may leave out what the other sides alone need (a window the raw side never shows).
const std::string& BenchSideOfProcess();

// Checks, then alternates, the two sides in the benchmark's loop (see above). The benchmark must be
// registered through BENCHMARK_BESIDE_RAW, which makes its time the program's side alone.
void RunBesideRaw(benchmark::State& state, const BesideRawSides& sides);

// A side whose time is taken elsewhere gives it here during its turn, and it stands for the turn's
// wall time: a program launched and watched from outside is timed from its spawn to what was seen
// on screen, not to the end of the reading that follows and of the child's ending.
void SetTurnSeconds(double seconds);

// The registration every benchmark of this folder goes through: manual time (ours alone), in
// milliseconds; more settings may follow, as after BENCHMARK.
#define BENCHMARK_BESIDE_RAW(function) BENCHMARK(function)->UseManualTime()->Unit(benchmark::kMillisecond)

// How the program opens the file the raw side reads: as its year connection (read-write, the year
// connection's page cache and attachment limit); read-only with SQLite's default page cache, as the
// query window reads its name lists (ReadOnlyQuery); or read-only with the small page cache of a
// connection that reads its rows once through, as the query's parts open each yearly file
// (OnePassQuery, OpenDatabaseForOnePass).
enum class RawOpening { YearConnection, ReadOnlyQuery, OnePassQuery };

// Opens a file through the C API as the program opens it: never created, with the same flags (so
// the library's default mutex mode, as wxSQLite3 passes the flags unchanged) and the same page
// cache. Aborts when it cannot.
sqlite3* OpenRawSqlite(const wxString& path, RawOpening opening = RawOpening::YearConnection);
void CloseRawSqlite(sqlite3* db);

// Runs the statement and steps through every row, reading every column as the program reads it:
// an integer value as an integer, any other as text. Gives the number of rows and the sum of column `sumColumn` read as
// an integer (no sum when it is negative). Aborts on an error.
ReadTally RawQueryTally(sqlite3* db, const std::string& sql, int sumColumn = -1);
// The same, but the rows whose column "Nature" holds "Detail" (the items of a composite amount, which
// a list of transactions does not show) are stepped through and not counted.
ReadTally RawListedTally(sqlite3* db, const std::string& sql, int sumColumn = -1);
// The number of rows only.
long long RawQueryRows(sqlite3* db, const std::string& sql);
// Runs statements that give no rows (several may be separated by ";"). Aborts on an error.
void RawExec(sqlite3* db, const std::string& sql);
// Runs one statement that gives no rows; the number of rows it changed.
long long RawChanges(sqlite3* db, const std::string& sql);
// The first column of the first row as an integer (0 when there is no row).
long long RawInteger(sqlite3* db, const std::string& sql);

// The process's resident size and its peak so far (VmRSS, VmHWM), in MiB.
struct ProcessMemory {
    double residentMb = -1;
    double peakMb = -1;
};
ProcessMemory ReadProcessMemory();

// Runs the registered benchmarks with the console output that adds the ratio to the raw figure
// and prints the table at the end. Gives main's exit code: 1 when a benchmark stopped on an error or
// none ran.
int RunBenchmarksBesideRaw(int argc, char** argv);

// RawQueryTally over each file in turn (a std::vector<wxString> or a wxArrayString), each opened for
// its pass and closed after it; the counts and sums added up.
template <class Files>
ReadTally RawQueryTallyOverFiles(const Files& files, const std::string& sql, int sumColumn = -1,
                                 RawOpening opening = RawOpening::YearConnection) {
    ReadTally tally;
    for (const wxString& file : files) {
        sqlite3* db = OpenRawSqlite(file, opening);
        const ReadTally one = RawQueryTally(db, sql, sumColumn);
        tally.rows += one.rows;
        tally.sum += one.sum;
        CloseRawSqlite(db);
    }
    return tally;
}

// How SQLite alone reads the query window's rows at its fastest, the ways side by side: on one
// thread file after file, or on `threads` threads by ranges of each file's keys as the window reads
// them (each part on a read-only connection of its own, the parts of a file read side by side when
// there are fewer files than threads); with the parts' small page cache (OpenDatabaseForOnePass) or
// SQLite's default one; and, on a book whose rows are in no order of date, the order made by SQLite
// (ORDER BY DateOperation, Ordinal in each part) or as the window makes it (each part's rows sorted
// in memory by date and number), the parts of a file then merged.
enum class RawOrder { AsFound, OrderBy, SortedInMemory };
struct RawQueryWay {
    size_t threads = 1;
    bool defaultCache = false;
    RawOrder order = RawOrder::AsFound;
    // The column the window adds and the floor does not: whether a composite's head has items
    // (LoneGroupHeadCondition), read as an integer; for timing that look-up apart.
    bool groupLookup = false;
};
// "4 threads, default cache, sorted in memory".
std::string RawQueryWayName(const RawQueryWay& way);
// The ways tried for a book in date order (rows as found) or shuffled (each order): every pairing of
// one thread or the window's own number (QueryReadingThreads) with each cache, in that order.
std::vector<RawQueryWay> RawQueryWays(bool shuffled);
// The fastest of them on this machine (measured, BM_QueryFloor): the floor of the query window.
RawQueryWay FastestRawQueryWay(bool shuffled);

// The query window's read of the movements matching `where` (a condition written out for SQLite
// alone) over the files, in `way`: the same columns in the same order, each value read once in the
// type the schema gives it (the number and the amount as integers, the rest as text), with no column
// added to the statement, and every row stepped. The rows come in the query's order (date, then
// number): on a book entered in date order SQLite finds them so; `way.order` sorts the others.
// `ordinals`, when given, receives the rows' numbers in that order. The sum is what the query
// counts, decided from the row's own values: a composite once, through its items (a group's head
// row, a group category on a "Global" row, and the halves of a split item are listed but stay out of
// the sum), and a recorded value ("Update value", "Year-end value") listed but not summed.
ReadTally RawQueryPassOverFiles(const std::vector<wxString>& files, const std::string& where,
                                const RawQueryWay& way, std::vector<long long>* ordinals = nullptr);

// The columns of Mouvements in the schema's order, as the raw side names them (asCopied false) or
// copies a moved row: a new number from `numberExpression`, the validation date emptied, the other
// columns read under `alias` (empty for none).
inline std::string MovementCopyColumns(bool asCopied, const std::string& numberExpression = "",
                                       const std::string& alias = "") {
    std::string columns;
    for (const YearColumn& column : YearTableByName("Mouvements").columns) {
        const std::string name = column.name;
        std::string value = name;
        if (asCopied && name == "Ordinal") value = numberExpression;
        else if (asCopied && name == "DateValidationRap") value = "''";
        else if (asCopied && !alias.empty()) value = alias + "." + name;
        columns += (columns.empty() ? "" : ", ") + value;
    }
    return columns;
}
