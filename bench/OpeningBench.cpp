// Steps of the opening of the newest year of the 10-year benchmark book.
#include <algorithm>
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/OpeningData.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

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
    sqlite3* raw = OpenRawSqlite(year);
    RunBesideRaw(state, {[&] { return ReadTally{1, static_cast<long long>(BringOrdinalCounterUp(yearDb, generalDb))}; },
                         [&] {
                             long long highest = 0;
                             for (const char* table : {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"})
                                 highest = std::max(highest, RawInteger(raw, std::string("SELECT MAX(Ordinal) FROM ") + table));
                             // The general base's counter is read too, and taken when it is higher.
                             return ReadTally{1, highest};
                         }});
    CloseRawSqlite(raw);
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_BringOrdinalCounterUp)->Unit(benchmark::kMicrosecond);

} // namespace
