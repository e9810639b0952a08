// Creating the next year's database from the newest year of the benchmark book (100,000 posted
// transactions, pending rows of the next year, share operations), beside SQLite's VACUUM INTO of
// the same file: the cheapest whole copy SQLite makes of it.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/NextYearCreation.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

void BM_CreateNextYearDatabase(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const wxString label = BenchBookYearLabels(size).back();
    const wxString scratch = MakeBenchScratchFolder();
    const wxString pristine = BenchBookYearFile(book, label);

    NextYearCreationInput input;
    input.oldPath = scratch + "Quendrix" + label + ".db";
    input.oldLabel = label;
    input.newLabel = wxString::Format("%d", wxAtoi(label) + 1);
    input.newPath = scratch + "Quendrix" + input.newLabel + ".db";
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts from the same year, since a creation moves rows out of it.
        if (wxFileExists(input.newPath)) wxRemoveFile(input.newPath);
        CopyBenchFile(pristine, input.oldPath);
        state.ResumeTiming();
        const NextYearCreationResult result = CreateNextYearDatabase(input);
        if (result.outcome != NextYearCreationResult::Outcome::Created)
            state.SkipWithError("creation failed");
    }
    state.counters["new_file_kB"] = double(wxFileName::GetSize(input.newPath).ToDouble() / 1024);

    const wxString vacuumed = scratch + "vacuumed.db";
    sqlite3* raw = OpenRawSqlite(pristine);
    SetRawSeconds(state,
                  MedianSeconds([&] { RawExec(raw, "VACUUM INTO '" + vacuumed.utf8_string() + "'"); }, 5,
                                [&] {
                                    if (wxFileExists(vacuumed)) wxRemoveFile(vacuumed);
                                }));
    CloseRawSqlite(raw);
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_CreateNextYearDatabase)->Unit(benchmark::kMillisecond);

} // namespace
