// Steps of the opening of the newest year of the 10-year benchmark book.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/OpeningData.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

// The highest transaction number of the year, beside SQLite's own MAX of the three tables and the
// UNION of every number that was used before.
void BM_BringOrdinalCounterUp(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const wxString year = BenchBookYearFile(book, BenchBookYearLabels(size).back());
    const wxString scratch = MakeBenchScratchFolder();
    CopyBenchFile(BenchBookGeneralFile(book), scratch + "general.db");
    wxSQLite3Database yearDb, generalDb;
    OpenBenchFile(yearDb, year);
    OpenBenchFile(generalDb, scratch + "general.db");
    for (auto _ : state)
        benchmark::DoNotOptimize(BringOrdinalCounterUp(yearDb, generalDb));
    const char* const tables[] = {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"};
    double raw = 0;
    for (const char* table : tables)
        raw += RawQuerySeconds(year, std::string("SELECT MAX(Ordinal) FROM ") + table);
    SetRawSeconds(state, raw);
    state.counters["union_ms"] =
        1000 * RawQuerySeconds(year,
                               "SELECT MAX(Ordinal) FROM (SELECT Ordinal FROM MouvementsEnAttente UNION "
                               "SELECT Ordinal FROM Mouvements UNION SELECT Ordinal FROM MouvementsTitres)");
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_BringOrdinalCounterUp)->Unit(benchmark::kMicrosecond);

} // namespace
