// The same work done by SQLite alone, beside a benchmark of the program's own code, in the same run
// and on the same file: the ratio between the two is the program's own cost.
//
//     void BM_Statement(benchmark::State& state) {
//         const wxString file = BenchBookYearFile(BenchBookDataFolder(), "2026");
//         for (auto _ : state) { ... the program's code ... }
//         SetRawSeconds(state, RawQuerySeconds(file, "SELECT * FROM Mouvements WHERE Compte = 'Joint
//         Account'"));
//     }
//
// The benchmark then shows the counters "raw_ms" (SQLite alone, per iteration) and "x_raw" (the
// benchmark's real time divided by it), and the run ends with a table of every benchmark beside
// its raw figure. Programs linking qx_bench_main get that main; window benchmarks call
// RunBenchmarksBesideRaw from their own main.
#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <wx/string.h>

struct sqlite3;

// Opens a file through the C API (read-write, never created). Aborts when it cannot.
sqlite3* OpenRawSqlite(const wxString& path);
void CloseRawSqlite(sqlite3* db);

// Runs the statement and steps through every row, reading every column as text, as a program
// that shows the rows must. Gives the number of rows. Aborts on an error.
long long RawQueryRows(sqlite3* db, const std::string& sql);
// Runs statements that give no rows (several may be separated by ";"). Aborts on an error.
void RawExec(sqlite3* db, const std::string& sql);

// The median time, in seconds, of `repeats` runs of `work`; `setup` (when given) runs before each
// and is not timed.
double MedianSeconds(const std::function<void()>& work, int repeats = 5,
                     const std::function<void()>& setup = nullptr);

// RawQueryRows of the statement on the file, on a connection opened once: the median time.
double RawQuerySeconds(const wxString& path, const std::string& sql, int repeats = 5);

// Records the raw figure (seconds per iteration) on the benchmark, for the counters and the table.
void SetRawSeconds(benchmark::State& state, double rawSeconds);

// Runs the registered benchmarks with the console output that adds the ratio to the raw figure
// and prints the table at the end. Gives main's exit code.
int RunBenchmarksBesideRaw(int argc, char** argv);
