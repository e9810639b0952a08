// Displaying the statement of an account in the main window, as a click on the account does:
// the account's settings, the statement query, the model's single pass, the balances and the
// paint of the rows in view; beside SQLite alone reading the same rows. Arg 0: an account of
// 42,000 rows; 1: one of 100 rows.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StatementDisplayGuiBench
#include "bench/GuiBenchMain.h"
#include "bench/StatementBenchBook.h"
#include "common/gui/TransactionList.h"
#include "mainframe/gui/Accounts.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>

static void BM_DisplayCheckingStatement(benchmark::State& state) {
    StatementBenchBook book;
    const wxString account = state.range(0) == 0 ? StatementBenchBook::kLarge : StatementBenchBook::kSmall;
    auto* frame = new Accounts(wxString(), wxSize(800, 500));
    frame->StartupTimer.Stop();
    frame->SetSize(wxSize(1900, 1000));
    frame->Show();
    frame->YearDatabase->Open(book.path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->YearLabel = book.today.Left(4);
    frame->TodayIso = book.today;
    frame->General.preferences.separatorComma = true;
    frame->General.preferences.dateOrder = 1;
    frame->General.exercisePeriod = ExercisePeriod{1, 12, 2024, 2024, 0, true};
    frame->PendingCutoffDate = book.latest;
    frame->SharedLists.accountNames.Add(account);
    frame->ListFont = frame->FrameFont;
    frame->CreateStatementList(wxSize(1860, 700));
    frame->DisplayedAccountType = "Checking";
    frame->BuildAccountHeader(account, "Checking");
    wxTheApp->Yield();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame->DisplayCheckingStatement(account));
        frame->Update(); // the window is painted once, header and the rows in view
    }
    state.counters["rows"] = static_cast<double>(frame->Statement().TransactionLineCount());
    state.counters["bytes_per_row"] =
        static_cast<double>(frame->Statement().MemoryBytes()) / frame->Statement().TransactionLineCount();
    frame->Destroy();
    wxTheApp->Yield();
    SetRawSeconds(state, RawQuerySeconds(
                             book.path, RawStatementSql({account}, book.latest, kDefaultStatementOrderTail)));
}
BENCHMARK(BM_DisplayCheckingStatement)->Arg(0)->Arg(1)->MinTime(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
