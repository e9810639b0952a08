#include "bench/RawSqlite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    std::fprintf(stderr, "raw SQLite: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "");
    std::abort();
}

const char* const kRawCounter = "raw_ms";
const char* const kRatioCounter = "x_raw";

// The console output with the ratio added to every run that recorded a raw figure, and the table
// of those runs once all are done.
class BesideRawReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        std::vector<Run> runs = reports;
        for (Run& run : runs) {
            const auto raw = run.counters.find(kRawCounter);
            if (run.error_occurred || raw == run.counters.end() || raw->second.value <= 0) continue;
            const double oursMs =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000;
            run.counters[kRatioCounter] = oursMs / raw->second.value;
            m_lines.push_back({run.benchmark_name(), oursMs, raw->second.value});
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        if (m_lines.empty()) return;
        std::printf("\n%-60s %12s %12s %8s\n", "beside raw SQLite", "ours (ms)", "raw (ms)", "ratio");
        for (const Line& line : m_lines)
            std::printf("%-60s %12.3f %12.3f %7.2fx\n", line.name.c_str(), line.oursMs, line.rawMs,
                        line.oursMs / line.rawMs);
        std::fflush(stdout);
    }

private:
    struct Line {
        std::string name;
        double oursMs;
        double rawMs;
    };
    std::vector<Line> m_lines;
};

} // namespace

sqlite3* OpenRawSqlite(const wxString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.utf8_str().data(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fail(db, "cannot open " + path.utf8_string());
    return db;
}

void CloseRawSqlite(sqlite3* db) {
    sqlite3_close_v2(db);
}

long long RawQueryRows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(db, sql);
    long long rows = 0;
    size_t bytes = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(st, c);
            if (text) bytes += size_t(sqlite3_column_bytes(st, c));
        }
        ++rows;
    }
    if (rc != SQLITE_DONE) Fail(db, sql);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void RawExec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "raw SQLite: %s: %s\n", sql.c_str(), message ? message : "");
        std::abort();
    }
}

double MedianSeconds(const std::function<void()>& work, int repeats, const std::function<void()>& setup) {
    std::vector<double> times;
    for (int i = 0; i < std::max(1, repeats); ++i) {
        if (setup) setup();
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double RawQuerySeconds(const wxString& path, const std::string& sql, int repeats) {
    sqlite3* db = OpenRawSqlite(path);
    const double seconds = MedianSeconds([&] { RawQueryRows(db, sql); }, repeats);
    CloseRawSqlite(db);
    return seconds;
}

void SetRawSeconds(benchmark::State& state, double rawSeconds) {
    state.counters[kRawCounter] = rawSeconds * 1000;
}

int RunBenchmarksBesideRaw(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BesideRawReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
