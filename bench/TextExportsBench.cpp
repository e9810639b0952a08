// The transaction export of a 100,000-row year and the page plan of a 50,000-line statement.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "bench/StatementBenchBook.h"
#include "exchange/TextExports.h"
#include "reports/PagePlan.h"
#include "reports/StatementPrintBody.h"
#include "statement/StatementRows.h"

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

// The printout of a 50,000-row statement as the print command prepares it: the rows chosen from
// the statement's model, the printed lines, and the page plan with its font fitting. The device is
// replaced by a measure whose width grows with the text and the size, as a font's does; on a
// device, only a column's few longest texts are measured, so its cost does not grow with the rows.
static void BM_PlanStatementPages(benchmark::State& state) {
    static StatementBenchBook book;
    StatementModel model;
    book.Show(model, book.fiftyThousand);
    model.Fill(book.db, book.Fill());
    const std::vector<bool> shown = {false, true, true, true, true, true,
                                     true,  true, true, true, true, false};
    const MeasureText measure = [](const wxString& text, int size) {
        return TextExtent{static_cast<int>(text.length()) * size, 2 * size};
    };
    size_t pages = 0;
    for (auto _ : state) {
        StatementRowRequest request;
        request.openingBalance = 150000;
        const StatementPrintBody body(model, ChooseStatementRows(model, request), shown.size(), true, true,
                                      {"Opening balance", "Totals", "Results", "Closing balance"});
        PagePlanInput input;
        input.pageWidth = 1000;
        input.pageHeight = 700;
        input.preferredPointSize = 10;
        input.headerLines = 4;
        input.columnShown = shown;
        input.bodyLines = body.LineCount();
        input.cell = [&body](size_t line, size_t column) { return body.Cell(line, column); };
        pages = PlanPages(input, measure).pageCount;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rows"] = static_cast<double>(model.TransactionLineCount());
    state.counters["pages"] = static_cast<double>(pages);
    SetRawSeconds(state, RawQuerySeconds(book.path, RawStatementSql(book.fiftyThousand, book.latest,
                                                                    kDefaultStatementOrderTail)));
}
BENCHMARK(BM_PlanStatementPages)->Unit(benchmark::kMillisecond);
