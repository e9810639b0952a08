// Preparing the printout of a 50,000-row statement on a real device: the rows chosen from the
// statement's model, the printed lines and the page plan, its font fitting measuring text with
// the font the pages are drawn in. Beside it, SQLite's own read of the same rows.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StatementPrintGuiBench
#include "bench/GuiBenchMain.h"
#include "bench/StatementBenchBook.h"
#include "reports/StatementPrintBody.h"
#include "reports/gui/ListCtrlPrint.h"
#include "reports/gui/PrintRunner.h"
#include "statement/StatementRows.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace {

void BM_PrepareStatementPrintout(benchmark::State& state) {
    static StatementBenchBook book;
    StatementModel model;
    book.Show(model, book.fiftyThousand);
    model.Fill(book.db, book.Fill());
    StatementPrintColumns columns;
    for (int c = 0; c < kLineCellCount; ++c) {
        columns.headings.push_back(wxString::Format("Column %d", c));
        columns.shown.push_back(c != kColOrdinal && c != kColCard);
    }
    // A landscape A4 page at screen resolution.
    wxBitmap page(1123, 794);
    wxMemoryDC dc(page);
    size_t pages = 0;
    sqlite3* raw = OpenRawSqlite(book.path);
    const std::string sql = RawStatementSql(book.fiftyThousand, book.latest, kDefaultStatementOrderTail);
    RunBesideRaw(state, {[&] {
                             StatementRowRequest request;
                             request.openingBalance = 150000;
                             const StatementRowChoice chosen = ChooseStatementRows(model, request);
                             const StatementPrintBody body(model, chosen, columns.headings.size(), true, true,
                                                           {"Opening balance", "Totals", "Results", "Closing balance"});
                             ListCtrlPrint printout(body, columns, "Bench", wxString(), false, DefaultPageSetup(),
                                                    wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), 10);
                             printout.SetPPIScreen(96, 96);
                             printout.SetPPIPrinter(96, 96);
                             printout.SetPageSizePixels(1123, 794);
                             printout.SetPageSizeMM(297, 210);
                             printout.SetPaperRectPixels(wxRect(0, 0, 1123, 794));
                             printout.SetDC(&dc);
                             printout.OnPreparePrinting();
                             pages = printout.Plan().pageCount;
                             printout.SetDC(nullptr);
                             return ReadTally{static_cast<long long>(chosen.rows.size()),
                                              chosen.debitTotal + chosen.creditTotal};
                         },
                         [&] { return RawQueryTally(raw, sql, kRawStatementAmountColumn); }});
    CloseRawSqlite(raw);
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK_BESIDE_RAW(BM_PrepareStatementPrintout);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
