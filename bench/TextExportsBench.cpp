// The transaction export of a 100,000-row year and the page plan of a 50,000-line statement.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "exchange/TextExports.h"
#include "reports/PagePlan.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

static void BM_ExportMovements(benchmark::State& state) {
    const wxString folder = BenchBookDataFolder();
    const wxString file = BenchBookYearFile(folder, BenchBookYearLabels().back());
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    const wxString scratch = MakeBenchScratchFolder();
    const std::vector<wxString> titles(20, "Title");
    for (auto _ : state) {
        const GridExportResult result = ExportMovements(db, scratch, titles);
        if (!result.ok) state.SkipWithError("export failed");
    }
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    SetRawSeconds(state, RawQuerySeconds(file, "SELECT * FROM Mouvements"));
}
BENCHMARK(BM_ExportMovements)->Unit(benchmark::kMillisecond);

static void BM_PlanStatementPages(benchmark::State& state) {
    const size_t lines = static_cast<size_t>(state.range(0));
    std::vector<std::vector<wxString>> cells(lines, std::vector<wxString>(12));
    for (size_t i = 0; i < lines; ++i) {
        cells[i][1] = "2024-03-15";
        cells[i][5] = wxString::Format("Third party %zu", i % 300);
        cells[i][6] = wxString::Format("%zu,%02zu", i, i % 100);
        cells[i][9] = "Food:Groceries";
    }
    PagePlanInput input;
    input.pageWidth = 2500;
    input.pageHeight = 1800;
    input.columnShown = {false, true, true, true, true, true, true, true, true, true, true, false};
    input.bodyLines = lines;
    input.cell = [&cells](size_t line, size_t column) { return cells[line][column]; };
    // A stand-in for the device: width grows with the text and the size, as a font's does.
    const MeasureText measure = [](const wxString& text, int size) {
        return TextExtent{static_cast<int>(text.length()) * size, 2 * size};
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanPages(input, measure).pageCount);
}
BENCHMARK(BM_PlanStatementPages)->Arg(50000)->Unit(benchmark::kMillisecond);
