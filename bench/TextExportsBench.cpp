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
#include <sqlite3.h>

// The lines of a written file.
long long LinesOf(const wxString& path) {
    long long lines = 0;
    if (std::FILE* f = std::fopen(path.utf8_str().data(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            lines += c == '\n';
        std::fclose(f);
    }
    return lines;
}

static void BM_ExportMovements(benchmark::State& state) {
    const wxString folder = BenchBookDataFolder();
    const wxString file = BenchBookYearFile(folder, BenchBookYearLabels().back());
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    const wxString scratch = MakeBenchScratchFolder();
    const std::vector<wxString> titles(20, "Title");
    wxString written;
    const wxString rawPath = scratch + "raw.csv";
    sqlite3* raw = OpenRawSqlite(file);
    // SQLite alone: every row read and written as a line of text, its columns separated.
    RunBesideRaw(state, {[&] {
                             const GridExportResult result = ExportMovements(db, scratch, titles);
                             if (!result.ok) state.SkipWithError("export failed");
                             written = result.path;
                             return ReadTally{};
                         },
                         [&] {
                             std::FILE* out = std::fopen(rawPath.utf8_str().data(), "wb");
                             sqlite3_stmt* st = nullptr;
                             sqlite3_prepare_v2(raw, "SELECT * FROM Mouvements", -1, &st, nullptr);
                             std::fputs("header\n", out);
                             while (sqlite3_step(st) == SQLITE_ROW) {
                                 for (int c = 0; c < sqlite3_column_count(st); ++c) {
                                     const unsigned char* text = sqlite3_column_text(st, c);
                                     if (text) std::fputs(reinterpret_cast<const char*>(text), out);
                                     std::fputc(';', out);
                                 }
                                 std::fputc('\n', out);
                             }
                             sqlite3_finalize(st);
                             std::fclose(out);
                             return ReadTally{};
                         },
                         nullptr, nullptr, [&] { return ReadTally{LinesOf(written), 0}; },
                         [&] { return ReadTally{LinesOf(rawPath), 0}; }});
    CloseRawSqlite(raw);
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_ExportMovements);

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
    sqlite3* raw = OpenRawSqlite(book.path);
    const std::string sql = RawStatementSql(book.fiftyThousand, book.latest, kDefaultStatementOrderTail);
    RunBesideRaw(state, {[&] {
                             StatementRowRequest request;
                             request.openingBalance = 150000;
                             const StatementRowChoice chosen = ChooseStatementRows(model, request);
                             const StatementPrintBody body(model, chosen, shown.size(), true, true,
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
                             return ReadTally{static_cast<long long>(chosen.rows.size()),
                                              chosen.debitTotal + chosen.creditTotal};
                         },
                         [&] { return RawQueryTally(raw, sql, kRawStatementAmountColumn); }});
    CloseRawSqlite(raw);
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK_BESIDE_RAW(BM_PlanStatementPages);
