// The detail-list window opened on the benchmark book's current year, as from a report cell (a whole
// year of the largest main category, every account, the pending rows too) and as the pending list
// of 10,000 rows: the window built and shown, its list filled and the rows in view painted. Beside
// it, SQLite alone reading the same rows with every column, the amounts summed.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/DetailListGuiBench
#include "bench/DetailBenchBook.h"
#include "bench/GuiBenchMain.h"
#include "common/gui/TransactionList.h"
#include "pending/gui/DetailDesOperations.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>
#include <wx/app.h>
#include <wx/font.h>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Arg 0: a report cell; 1: the pending list.
void BM_DetailListWindow(benchmark::State& state) {
    DetailBenchBook& book = TheDetailBook();
    const bool pending = state.range(0) == 1;
    const BoundQuery query =
        pending ? PendingListQuery(DetailOrder()) : ReportCellQuery(YearOfTheLargestCategory(book), DetailOrder());
    const ReportDetailCriteria cell = YearOfTheLargestCategory(book);
    sqlite3* raw = OpenRawSqlite(book.path);
    const std::string sql = Inline(query);
    // Where our side's time goes, medians in ms: the window built and shown, the list filled, the
    // first paint of its rows, the window closed.
    std::vector<double> build, fill, paint, close;
    RunBesideRaw(state, {[&] {
                             const Clock::time_point start = Clock::now();
                             ReadTally tally;
                             {
                             DetailDesOperations dialog(nullptr, "Details");
                             dialog.FillWhenShown = false; // filled below, without the timer's wait
                             DetailDesOperationsDTX& d = dialog.Data;
                             d.YearConnection = &book.db;
                             d.TodayIso = book.year + "-06-30";
                             // The list's font the openers give: the preferences' Arial 11 by default.
                             d.ListFontOfDialog = DialogsFont();
                             if (pending) {
                                 d.PendingView = true;
                                 d.WindowTitle = "Pending transactions";
                                 d.LabelTemplate = "Pending transactions";
                             } else {
                                 d.ReportCell = true;
                                 d.AccountList.Add(kAllAccountsMarker);
                                 d.CategoryPath = cell.category.name;
                                 d.MainCategory = cell.category.withSubCategories;
                                 d.DateAfter = cell.fromDate;
                                 d.DateBefore = cell.toDate;
                                 d.IncludePending = cell.includePending;
                                 d.WindowTitle = "Details";
                                 d.LabelTemplate = "Transactions of * ?";
                             }
                             dialog.Show(); // TransferDataToWindow, as ShowModal does
                             const Clock::time_point built = Clock::now();
                             dialog.FillNow();
                             const Clock::time_point filled = Clock::now();
                             UntilPainted(dialog.List->GetTargetWindow()); // the rows in view
                             const Clock::time_point painted = Clock::now();
                             tally = LinesTally(dialog.Lines());
                             dialog.Hide();
                             build.push_back(Milliseconds(start, built));
                             fill.push_back(Milliseconds(built, filled));
                             paint.push_back(Milliseconds(filled, painted));
                             }
                             close.push_back(Milliseconds(start, Clock::now()) - build.back() - fill.back() -
                                             paint.back());
                             return tally;
                         },
                         // The list keeps every row the statement chooses: the raw side counts
                         // every row too.
                         [&] { return RawQueryTally(raw, sql, 7); }});
    CloseRawSqlite(raw);
    state.counters["build_ms"] = Median(build);
    state.counters["fill_ms"] = Median(fill);
    state.counters["paint_ms"] = Median(paint);
    state.counters["close_ms"] = Median(close);
    wxTheApp->Yield();
}
BENCHMARK_BESIDE_RAW(BM_DetailListWindow)->ArgName("pending")->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
