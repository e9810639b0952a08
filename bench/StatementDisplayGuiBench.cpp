// Displaying the statement of an account in the main window, as a click on the account does, beside
// SQLite alone reading the same rows. Arg 0: an account of 42,000 rows; 1: one of 100 rows.
//
// Each iteration is the click's work until control returns to the event loop (the account's
// settings, the statement query, the model's single pass, the balances, the header), then the
// window's first paint after it (the header and the rows in view). The counters give the two parts
// apart, in milliseconds per iteration:
//   display_ms  the handler's work (what the user waits for before the program answers again);
//   paint_ms    the first paint that follows, of the whole 1900 x 1000 window;
// and the memory the shown statement holds, per listed row:
//   model_B_per_row  what the model says it holds (lines, texts, look-ups);
//   heap_B_per_row   the heap the display left allocated, SQLite's own memory taken out;
//   sqlite_B_per_row SQLite's own memory at the same time (page cache, statements).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StatementDisplayGuiBench
#include "bench/GuiBenchMain.h"
#include "bench/StatementBenchBook.h"
#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "mainframe/gui/Accounts.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <sqlite3.h>
#include <wx/app.h>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The raw read on a connection with the page cache the program sets on its own: what part of the
// gain over the plain raw read is the cache's alone.
double RawSecondsWithProgramCache(const wxString& path, const std::string& sql) {
    sqlite3* db = OpenRawSqlite(path);
    RawExec(db, "PRAGMA cache_size = -32768");
    RawQueryRows(db, sql); // the pages into the cache, as in the program after its first display
    const double seconds = MedianSeconds([&] { RawQueryRows(db, sql); });
    CloseRawSqlite(db);
    return seconds;
}

// Bytes the program has allocated and not freed.
long long HeapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

} // namespace

static void BM_DisplayCheckingStatement(benchmark::State& state) {
    StatementBenchBook book;
    const wxString account = state.range(0) == 0 ? StatementBenchBook::kLarge : StatementBenchBook::kSmall;
    auto* frame = new Accounts(wxString(), wxSize(800, 500));
    frame->StartupTimer.Stop();
    frame->SetSize(wxSize(1900, 1000));
    frame->Show();
    frame->YearDatabase->Open(book.path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    ConfigureYearConnection(*frame->YearDatabase, 2); // as the opening of the data does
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

    // The memory of one display, measured before the timed ones: the heap and SQLite's memory
    // before any statement is shown, then once it is.
    malloc_trim(0);
    const long long heapBefore = HeapInUse();
    const long long sqliteBefore = sqlite3_memory_used();
    frame->DisplayCheckingStatement(account);
    frame->Update();
    const long long heapAfter = HeapInUse();
    const long long sqliteAfter = sqlite3_memory_used();
    const double rows = static_cast<double>(frame->Statement().TransactionLineCount());

    double displayMs = 0, paintMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(frame->DisplayCheckingStatement(account));
        displayMs += MillisecondsSince(start);
        start = std::chrono::steady_clock::now();
        frame->Update(); // the first paint: the header and the rows in view
        paintMs += MillisecondsSince(start);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["display_ms"] = displayMs / iterations;
    state.counters["paint_ms"] = paintMs / iterations;
    state.counters["rows"] = rows;
    state.counters["model_B_per_row"] = static_cast<double>(frame->Statement().MemoryBytes()) / rows;
    state.counters["sqlite_B_per_row"] = static_cast<double>(sqliteAfter) / rows;
    state.counters["heap_B_per_row"] =
        static_cast<double>((heapAfter - heapBefore) - (sqliteAfter - sqliteBefore)) / rows;
    frame->Destroy();
    wxTheApp->Yield();
    const std::string sql = RawStatementSql({account}, book.latest, kDefaultStatementOrderTail);
    SetRawSeconds(state, RawQuerySeconds(book.path, sql));
    state.counters["raw_cached_ms"] = RawSecondsWithProgramCache(book.path, sql) * 1000;
}
BENCHMARK(BM_DisplayCheckingStatement)->Arg(0)->Arg(1)->MinTime(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
