#include "bench/RawSqlite.h"
#include "bench/BenchBook.h"
#include "common/DatabaseOpening.h"
#include "common/TransactionLines.h"
#include "exchange/TransactionQuery.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    std::fprintf(stderr, "raw SQLite: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "");
    std::abort();
}

double LoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The time a side gave for its turn (SetTurnSeconds); negative when it gave none.
double& GivenTurnSeconds() {
    static double given = -1;
    return given;
}

double SecondsOf(const std::function<ReadTally()>& work, ReadTally& tally) {
    GivenTurnSeconds() = -1;
    const auto start = std::chrono::steady_clock::now();
    tally = work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return GivenTurnSeconds() >= 0 ? GivenTurnSeconds() : wall;
}

// One side's turn: what comes before and after it untimed, its work timed.
double Turn(const std::function<void()>& before, const std::function<ReadTally()>& work,
            const std::function<ReadTally()>& after, ReadTally& tally) {
    if (before) before();
    const double seconds = SecondsOf(work, tally);
    if (after) tally = after();
    return seconds;
}

// A median needs a few turns: the slow benchmarks, which the library stops after one or two,
// take more after its loop (QX_BENCH_MIN_PAIRS, 3 when unset; 1 in a smoke run).
size_t MinimumTurns(bool smoke) {
    const char* wanted = std::getenv("QX_BENCH_MIN_PAIRS");
    return smoke ? 1 : wanted && std::atoi(wanted) > 0 ? size_t(std::atoi(wanted)) : 3;
}

// The side this process runs alone (--side=ours, raw or floor); empty: every side, alternated.
std::string& SideOfProcess() {
    static std::string side;
    return side;
}

// What the last benchmark run on one side timed and read, for the reporter's line.
struct SideRun {
    std::vector<double> seconds;
    ReadTally tally;
};
SideRun& LastSideRun() {
    static SideRun run;
    return run;
}

// The counters every benchmark beside raw gives; a side's line names the others (memory, ...).
bool CommonCounter(const std::string& name) {
    for (const char* common : {"ours_min_ms", "ours_med_ms", "raw_min_ms", "raw_med_ms", "floor_min_ms",
                               "floor_med_ms", "x_raw", "x_floor", "rows", "n", "load", "side_min_ms",
                               "side_med_ms"})
        if (name == common) return true;
    return false;
}

// The console output, then the table of every benchmark that ran beside raw SQLite.
class BesideRawReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration) continue;
            if (!SideOfProcess().empty()) {
                PrintSideLine(run);
                continue;
            }
            Line line;
            line.name = run.benchmark_name();
            line.error = run.error_occurred ? run.error_message : std::string();
            const auto get = [&](const char* name) {
                const auto c = run.counters.find(name);
                return c == run.counters.end() ? -1.0 : c->second.value;
            };
            line.oursMin = get("ours_min_ms");
            line.oursMed = get("ours_med_ms");
            line.rawMin = get("raw_min_ms");
            line.rawMed = get("raw_med_ms");
            line.floorMin = get("floor_min_ms");
            line.floorMed = get("floor_med_ms");
            line.load = get("load");
            line.count = get("n");
            m_lines.push_back(line);
        }
        benchmark::ConsoleReporter::ReportRuns(reports);
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        if (m_lines.empty()) return;
        std::printf("\n%-58s %9s %9s %9s %9s %7s %4s %5s\n", "beside raw SQLite (ms)", "ours min", "ours med",
                    "raw min", "raw med", "ratio", "n", "load");
        for (const Line& l : m_lines) {
            if (!l.error.empty()) {
                std::printf("%-58s FAILED: %s\n", l.name.c_str(), l.error.c_str());
                continue;
            }
            if (l.oursMed < 0) {
                std::printf("%-58s (not run beside raw)\n", l.name.c_str());
                continue;
            }
            std::printf("%-58s %9.3f %9.3f %9.3f %9.3f %6.2fx %4.0f %5.2f\n", l.name.c_str(), l.oursMin,
                        l.oursMed, l.rawMin, l.rawMed, l.oursMed / l.rawMed, l.count, l.load);
        }
        // The windows measured beside a bare window showing the same rows: the same pairs' ours.
        bool floors = false;
        for (const Line& l : m_lines) {
            if (!l.error.empty() || l.oursMed < 0 || l.floorMed < 0) continue;
            if (!floors)
                std::printf("\n%-58s %9s %9s %9s %9s %7s %4s %5s\n", "beside a bare window (ms)", "ours min",
                            "ours med", "floor min", "floor med", "ratio", "n", "load");
            floors = true;
            std::printf("%-58s %9.3f %9.3f %9.3f %9.3f %6.2fx %4.0f %5.2f\n", l.name.c_str(), l.oursMin,
                        l.oursMed, l.floorMin, l.floorMed, l.oursMed / l.floorMed, l.count, l.load);
        }
        std::fflush(stdout);
    }

    bool AnyFailed() const {
        for (const Line& l : m_lines)
            if (!l.error.empty()) return true;
        return m_failed;
    }

private:
    // One line a driver reads (scripts/alternate-sides.sh): the benchmark, the side, what it read,
    // the load, every timed turn in milliseconds, and the benchmark's own counters.
    void PrintSideLine(const Run& run) {
        if (run.error_occurred) {
            std::printf("side-run\t%s\t%s\tFAILED: %s\n", run.benchmark_name().c_str(), SideOfProcess().c_str(),
                        run.error_message.c_str());
            m_failed = true;
            return;
        }
        const SideRun& side = LastSideRun();
        std::string turns;
        for (double seconds : side.seconds) {
            char ms[32];
            std::snprintf(ms, sizeof ms, "%s%.3f", turns.empty() ? "" : ",", seconds * 1000);
            turns += ms;
        }
        std::string extra;
        for (const auto& counter : run.counters)
            if (!CommonCounter(counter.first)) {
                char value[64];
                std::snprintf(value, sizeof value, "%s%s=%g", extra.empty() ? "" : " ", counter.first.c_str(),
                              counter.second.value);
                extra += value;
            }
        std::printf("side-run\t%s\t%s\t%lld\t%lld\t%.2f\t%s\t%s\n", run.benchmark_name().c_str(),
                    SideOfProcess().c_str(), side.tally.rows, side.tally.sum, LoadAverage(), turns.c_str(),
                    extra.c_str());
        std::fflush(stdout);
    }

    struct Line {
        std::string name, error;
        double oursMin, oursMed, rawMin, rawMed, floorMin, floorMed, load, count;
    };
    std::vector<Line> m_lines;
    bool m_failed = false;
};

// One side alone in this process, checked, then timed turn after turn.
void RunOneSide(benchmark::State& state, const BesideRawSides& sides, const std::string& name) {
    std::function<void()> before;
    std::function<ReadTally()> work, after;
    if (name == "ours") {
        before = sides.beforeOurs;
        work = sides.ours;
        after = sides.afterOurs;
    } else if (name == "raw") {
        before = sides.beforeRaw;
        work = sides.raw;
        after = sides.afterRaw;
    } else if (name == "floor") {
        work = sides.floor;
    }
    if (!work) {
        state.SkipWithError(("this benchmark has no side " + name).c_str());
        for (auto _ : state) {
        }
        return;
    }
    // The check, untimed unless the first turn is a user's first action: what the other side read
    // is compared by the driver.
    ReadTally first, tally;
    const double firstSeconds = Turn(before, work, after, first);
    if (sides.firstTurnTimed) state.counters["first_ms"] = firstSeconds * 1000;
    std::vector<double> times;
    const bool smoke = BenchSmokeRun();
    // After a first turn timed apart, the second is given apart too ("second_ms"): it is the first
    // that finds the memory the first one left.
    bool secondApart = sides.firstTurnTimed && !smoke;
    for (auto _ : state) {
        if (smoke && !times.empty()) {
            state.SetIterationTime(0);
            continue;
        }
        if (secondApart) {
            secondApart = false;
            const double second = Turn(before, work, after, tally);
            state.counters["second_ms"] = second * 1000;
            state.SetIterationTime(second);
            if (tally != first) {
                state.SkipWithError("the side read something else from one turn to the next");
                break;
            }
            continue;
        }
        times.push_back(Turn(before, work, after, tally));
        state.SetIterationTime(smoke ? 3600 : times.back());
        if (tally != first) {
            state.SkipWithError("the side read something else from one turn to the next");
            break;
        }
    }
    const bool looped = !times.empty() || state.counters.count("second_ms");
    while (looped && !state.error_occurred() && times.size() < MinimumTurns(smoke)) {
        times.push_back(Turn(before, work, after, tally));
        if (tally != first) state.SkipWithError("the side read something else from one turn to the next");
    }
    LastSideRun() = {times, first};
    if (times.empty()) return;
    state.counters["side_min_ms"] = *std::min_element(times.begin(), times.end()) * 1000;
    state.counters["side_med_ms"] = Median(times) * 1000;
    state.counters["rows"] = static_cast<double>(first.rows);
    state.counters["n"] = static_cast<double>(times.size());
    state.counters["load"] = LoadAverage();
}

} // namespace

void SetTurnSeconds(double seconds) {
    GivenTurnSeconds() = seconds;
}

const std::string& BenchSideOfProcess() {
    return SideOfProcess();
}

void RunBesideRaw(benchmark::State& state, const BesideRawSides& sides) {
    if (!SideOfProcess().empty()) {
        RunOneSide(state, sides, SideOfProcess());
        return;
    }
    const auto& turn = Turn;
    // The check, untimed; it also brings every side's pages into their caches. Ours' first turn is
    // timed when it is a user's first action, and given apart: the raw check that follows it is not
    // a first pass in a fresh process.
    ReadTally ours, raw, floor;
    const double oursFirst = turn(sides.beforeOurs, sides.ours, sides.afterOurs, ours);
    if (sides.firstTurnTimed) state.counters["ours_first_ms"] = oursFirst * 1000;
    turn(sides.beforeRaw, sides.raw, sides.afterRaw, raw);
    if (sides.floor) turn(nullptr, sides.floor, nullptr, floor);
    const auto differ = [&](const ReadTally& other, const char* side) {
        if (ours == other) return false;
        const std::string message = std::string("ours and ") + side + " differ: ours " + std::to_string(ours.rows) +
                                    " rows, sum " + std::to_string(ours.sum) + "; " + side + " " +
                                    std::to_string(other.rows) + " rows, sum " + std::to_string(other.sum);
        state.SkipWithError(message.c_str());
        return true;
    };
    if (differ(raw, "raw") || (sides.floor && differ(floor, "floor"))) {
        for (auto _ : state) {
        }
        return;
    }
    std::vector<double> oursTimes, rawTimes, floorTimes;
    // One turn of each side; false when a side read something else than ours.
    const auto pair = [&] {
        oursTimes.push_back(turn(sides.beforeOurs, sides.ours, sides.afterOurs, ours));
        rawTimes.push_back(turn(sides.beforeRaw, sides.raw, sides.afterRaw, raw));
        if (sides.floor) floorTimes.push_back(turn(nullptr, sides.floor, nullptr, floor));
        return ours == raw && (!sides.floor || ours == floor);
    };
    // A smoke run times one pair, and reports it long enough that the library asks for no more; the
    // iterations a benchmark fixed itself pass without work.
    const bool smoke = BenchSmokeRun();
    for (auto _ : state) {
        if (smoke && !oursTimes.empty()) {
            state.SetIterationTime(0);
            continue;
        }
        const bool same = pair();
        state.SetIterationTime(smoke ? 3600 : oursTimes.back());
        if (!same) {
            state.SkipWithError("ours and raw (or floor) differ during the loop");
            break;
        }
    }
    const size_t minPairs = MinimumTurns(smoke);
    while (!oursTimes.empty() && !state.error_occurred() && oursTimes.size() < minPairs)
        if (!pair()) state.SkipWithError("ours and raw (or floor) differ during the loop");
    if (oursTimes.empty()) return;
    state.counters["ours_min_ms"] = *std::min_element(oursTimes.begin(), oursTimes.end()) * 1000;
    state.counters["ours_med_ms"] = Median(oursTimes) * 1000;
    state.counters["raw_min_ms"] = *std::min_element(rawTimes.begin(), rawTimes.end()) * 1000;
    state.counters["raw_med_ms"] = Median(rawTimes) * 1000;
    state.counters["x_raw"] = Median(oursTimes) / Median(rawTimes);
    if (!floorTimes.empty()) {
        state.counters["floor_min_ms"] = *std::min_element(floorTimes.begin(), floorTimes.end()) * 1000;
        state.counters["floor_med_ms"] = Median(floorTimes) * 1000;
        state.counters["x_floor"] = Median(oursTimes) / Median(floorTimes);
    }
    state.counters["rows"] = static_cast<double>(ours.rows);
    state.counters["n"] = static_cast<double>(oursTimes.size());
    state.counters["load"] = LoadAverage();
}

sqlite3* OpenRawSqlite(const wxString& path, RawOpening opening) {
    sqlite3* db = nullptr;
    // The library set as the program sets it for its whole process.
    ConfigureSqliteLibrary();
    const bool year = opening == RawOpening::YearConnection;
    if (sqlite3_open_v2(path.utf8_str().data(), &db, year ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        Fail(db, "cannot open " + path.utf8_string());
    if (year) {
        // As ConfigureYearConnection sets the program's year connection.
        RawExec(db, "PRAGMA cache_size = -32768");
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 30);
    } else if (opening == RawOpening::OnePassQuery) {
        // As the query window's parts open their files (OpenDatabaseForOnePass).
        RawExec(db, "PRAGMA cache_size = -" + std::to_string(kOnePassCacheKiB));
    }
    return db;
}

void CloseRawSqlite(sqlite3* db) {
    sqlite3_close_v2(db);
}

namespace {

ReadTally Tally(sqlite3* db, const std::string& sql, int sumColumn, bool skipItems) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(db, sql);
    int nature = -1;
    if (skipItems)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (std::string(sqlite3_column_name(st, c)) == "Nature") nature = c;
    ReadTally tally;
    size_t bytes = 0;
    long long integers = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(st);
        // Each value as the program reads it: an integer (a number, an amount) as an integer, the
        // rest as text.
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER) {
                integers += sqlite3_column_int64(st, c);
                continue;
            }
            const unsigned char* text = sqlite3_column_text(st, c);
            if (text) bytes += size_t(sqlite3_column_bytes(st, c));
        }
        if (nature >= 0) {
            const unsigned char* kind = sqlite3_column_text(st, nature);
            if (kind && std::string(reinterpret_cast<const char*>(kind)) == "Detail") continue;
        }
        if (sumColumn >= 0) tally.sum += sqlite3_column_int64(st, sumColumn);
        ++tally.rows;
    }
    if (rc != SQLITE_DONE) Fail(db, sql);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(integers);
    return tally;
}

} // namespace

ReadTally RawQueryTally(sqlite3* db, const std::string& sql, int sumColumn) {
    return Tally(db, sql, sumColumn, false);
}

ReadTally RawListedTally(sqlite3* db, const std::string& sql, int sumColumn) {
    return Tally(db, sql, sumColumn, true);
}

namespace {

// A row's place in the query's order: its date's digits as one number (YYYYMMDD), then its number.
struct RawSortKey {
    uint32_t date;
    long long ordinal;
    bool operator<(const RawSortKey& other) const {
        return date != other.date ? date < other.date : ordinal < other.ordinal;
    }
};

uint32_t DateDigits(const unsigned char* text) {
    uint32_t digits = 0;
    for (; text && *text; ++text)
        if (*text >= '0' && *text <= '9') digits = digits * 10 + uint32_t(*text - '0');
    return digits;
}

// One part of the floor's read: a file whole, or a range of its keys; what it read is kept with it.
struct RawPart {
    size_t file = 0;
    size_t part = 0, parts = 1;
    std::vector<RawSortKey> keys;    // in the query's order, when the rows are sorted
    std::vector<long long> ordinals; // as found, when asked for
    ReadTally tally;
    size_t bytes = 0;
    long long numbers = 0;
};

void ReadRawPart(const std::string& path, const std::string& select, const RawQueryWay& way, bool keepOrdinals,
                 RawPart& part) {
    sqlite3* db = OpenRawSqlite(wxString::FromUTF8(path.c_str()),
                                way.defaultCache ? RawOpening::ReadOnlyQuery : RawOpening::OnePassQuery);
    std::string sql = select;
    long long lowest = 0, highest = 0;
    if (part.parts > 1) {
        // The bounds of the file's keys, each one look at an end of the table's tree.
        lowest = RawInteger(db, "SELECT MIN(rowid) FROM Mouvements");
        highest = RawInteger(db, "SELECT MAX(rowid) FROM Mouvements");
        const long long each = (highest - lowest + 1) / static_cast<long long>(part.parts);
        const long long first = lowest + each * static_cast<long long>(part.part);
        const long long last = part.part + 1 == part.parts ? highest : first + each - 1;
        sql += " AND rowid BETWEEN " + std::to_string(first) + " AND " + std::to_string(last);
    }
    if (way.order == RawOrder::OrderBy) sql += " ORDER BY DateOperation, Ordinal";
    enum { kOrdinal = 0, kOperationDate = 2, kInstrument = 4, kAmount = 7, kCategory = 8, kNature = 11, kColumns = 12 };
    if (way.groupLookup) sql.replace(sql.find(" FROM Mouvements"), 0, ", " + LoneGroupHeadCondition("Mouvements").utf8_string());
    const auto is = [](const unsigned char* text, const char* word) {
        return text && std::strcmp(reinterpret_cast<const char*>(text), word) == 0;
    };
    const bool sorted = way.order != RawOrder::AsFound;
    part.keys.clear();
    part.ordinals.clear();
    part.tally = ReadTally();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(db, sql);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const long long ordinal = sqlite3_column_int64(st, kOrdinal);
        part.numbers += ordinal;
        const long long cents = sqlite3_column_int64(st, kAmount);
        const unsigned char* texts[kColumns] = {};
        for (int c = 1; c < kColumns; ++c) {
            if (c == kAmount) continue;
            texts[c] = sqlite3_column_text(st, c);
            part.bytes += size_t(sqlite3_column_bytes(st, c));
        }
        if (way.groupLookup) part.numbers += sqlite3_column_int64(st, kColumns);
        if (sorted)
            part.keys.push_back({DateDigits(texts[kOperationDate]), ordinal});
        else if (keepOrdinals)
            part.ordinals.push_back(ordinal);
        const bool groupAside =
            is(texts[kNature], "Split") ||
            (is(texts[kNature], "Global") &&
             (is(texts[kCategory], "Grouped debits") || is(texts[kCategory], "Grouped credits")));
        const bool valueRow = is(texts[kInstrument], "Update value") || is(texts[kInstrument], "Year-end value");
        if (!groupAside && !valueRow) part.tally.sum += cents;
        ++part.tally.rows;
    }
    if (rc != SQLITE_DONE) Fail(db, sql);
    sqlite3_finalize(st);
    CloseRawSqlite(db);
    if (way.order == RawOrder::SortedInMemory && !std::is_sorted(part.keys.begin(), part.keys.end()))
        std::sort(part.keys.begin(), part.keys.end());
}

} // namespace

std::string RawQueryWayName(const RawQueryWay& way) {
    std::string name = std::to_string(way.threads) + (way.threads == 1 ? " thread, " : " threads, ");
    name += way.defaultCache ? "default cache" : "small cache";
    if (way.order == RawOrder::OrderBy) name += ", ORDER BY";
    if (way.order == RawOrder::SortedInMemory) name += ", sorted in memory";
    if (way.groupLookup) name += ", with the look-up of composites' items";
    return name;
}

std::vector<RawQueryWay> RawQueryWays(bool shuffled) {
    std::vector<RawQueryWay> ways;
    // On one core both are one thread: the ways keep their places whatever the machine.
    const std::vector<size_t> threads = {1, QueryReadingThreads()};
    for (RawOrder order : shuffled ? std::vector<RawOrder>{RawOrder::OrderBy, RawOrder::SortedInMemory}
                                   : std::vector<RawOrder>{RawOrder::AsFound})
        for (size_t t : threads)
            for (bool defaultCache : {false, true})
                ways.push_back({t, defaultCache, order});
    return ways;
}

RawQueryWay FastestRawQueryWay(bool shuffled) {
    // Measured side by side (BM_QueryFloor): the window's own number of threads by key ranges, the
    // parts' small cache, the sort in memory where the rows are not in order.
    return {QueryReadingThreads(), false, shuffled ? RawOrder::SortedInMemory : RawOrder::AsFound};
}

ReadTally RawQueryPassOverFiles(const std::vector<wxString>& files, const std::string& where,
                                const RawQueryWay& way, std::vector<long long>* ordinals) {
    const std::string select =
        "SELECT Ordinal, DateComptabilisation, DateOperation, Compte, Instrument, Tier, "
        "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature FROM Mouvements WHERE (" +
        where + ")";
    // Kept from one pass to the next, as the window keeps the memory of its result.
    static std::vector<RawPart> parts;
    static std::vector<long long> merged;
    std::vector<std::string> paths;
    for (const wxString& file : files)
        paths.push_back(file.utf8_string());
    const size_t threads = std::max<size_t>(1, way.threads);
    const size_t perFile = paths.size() < threads ? (threads + paths.size() - 1) / paths.size() : 1;
    parts.resize(paths.size() * perFile);
    for (size_t f = 0, i = 0; f < paths.size(); ++f)
        for (size_t k = 0; k < perFile; ++k, ++i) {
            parts[i].file = f;
            parts[i].part = k;
            parts[i].parts = perFile;
        }
    std::atomic<size_t> next{0};
    const auto readUntilNoneLeft = [&] {
        for (size_t i; (i = next++) < parts.size();)
            ReadRawPart(paths[parts[i].file], select, way, ordinals != nullptr, parts[i]);
    };
    std::vector<std::thread> started;
    for (size_t t = 1; t < std::min(threads, parts.size()); ++t)
        started.emplace_back(readUntilNoneLeft);
    readUntilNoneLeft();
    for (std::thread& thread : started)
        thread.join();

    ReadTally tally;
    size_t bytes = 0;
    long long numbers = 0;
    for (const RawPart& part : parts) {
        tally.rows += part.tally.rows;
        tally.sum += part.tally.sum;
        bytes += part.bytes;
        numbers += part.numbers;
    }
    if (way.order == RawOrder::AsFound) {
        if (ordinals)
            for (const RawPart& part : parts)
                ordinals->insert(ordinals->end(), part.ordinals.begin(), part.ordinals.end());
    } else {
        // Each file's parts merged in the query's order, the files one after the other.
        merged.clear();
        std::vector<size_t> at(perFile);
        for (size_t f = 0; f < paths.size(); ++f) {
            RawPart* first = &parts[f * perFile];
            std::fill(at.begin(), at.end(), 0);
            while (true) {
                size_t best = perFile;
                for (size_t k = 0; k < perFile; ++k)
                    if (at[k] < first[k].keys.size() &&
                        (best == perFile || first[k].keys[at[k]] < first[best].keys[at[best]]))
                        best = k;
                if (best == perFile) break;
                merged.push_back(first[best].keys[at[best]++].ordinal);
            }
        }
        if (ordinals) ordinals->insert(ordinals->end(), merged.begin(), merged.end());
    }
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(numbers);
    return tally;
}

long long RawQueryRows(sqlite3* db, const std::string& sql) {
    return RawQueryTally(db, sql).rows;
}

long long RawInteger(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(db, sql);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db, sql);
    const long long value = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return value;
}

long long RawChanges(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(db, sql);
    if (sqlite3_step(st) != SQLITE_DONE) Fail(db, sql);
    sqlite3_finalize(st);
    return sqlite3_changes64(db);
}

void RawExec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "raw SQLite: %s: %s\n", sql.c_str(), message ? message : "");
        std::abort();
    }
}

ProcessMemory ReadProcessMemory() {
    ProcessMemory memory;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) memory.residentMb = kb / 1024.0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) memory.peakMb = kb / 1024.0;
        }
        std::fclose(f);
    }
    return memory;
}

int RunBenchmarksBesideRaw(int argc, char** argv) {
    // --side=ours|raw|floor: this process runs that side alone (the library never sees the flag).
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--side=", 0) == 0)
            SideOfProcess() = arg.substr(7);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (!SideOfProcess().empty() && SideOfProcess() != "ours" && SideOfProcess() != "raw" &&
        SideOfProcess() != "floor") {
        std::fprintf(stderr, "--side= takes ours, raw or floor\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BesideRawReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark that stopped on an error, or a filter that matched nothing, fails the program.
    return reporter.AnyFailed() || ran == 0 ? 1 : 0;
}
