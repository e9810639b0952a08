// A click on an account in the main window, as the user makes it: from another account's statement
// to this one's, until the window is painted and the events the click left are handled. Beside it,
// in the same loop: SQLite alone reading the same rows with the program's page cache (arg 0, an
// account of 42,000 rows; arg 2, a savings account), or that read with a bare wx list painting the
// same rows in a frame of the same size (arg 1, an account of 100 rows): the floor of any program
// that shows them. For the savings account that floor is measured too, as a third side. Arg 3 is
// the savings account's click right after a write of one row of the year (a reconciliation tick
// on the account shown before), in a book of 20,000 third parties: each side writes the row with
// its own connection before its turn, untimed, so that each finds the file changed by the other.
//
// Before each side's turn, untimed, the window shows another account, so that the labels, the
// columns and the model's capacity are those a real switch finds. Each window's turn ends once it
// is laid out and painted (FinishDrawing), so that none leaves drawing to the other's turn, and
// the toolkit's animations are off for both. The counters give, in milliseconds per click
// (medians), the handler's work ("display_ms"), the first paint ("paint_ms") and the events after
// it with the layout and paint they asked for ("events_ms"); and the memory the shown statement
// holds, per listed row:
//   model_B_per_row  what the model says it holds (lines, texts, look-ups);
//   heap_B_per_row   the heap the display left allocated, SQLite's own memory taken out;
//   model_after_small_kB  what the model holds once a small account follows the largest one.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StatementDisplayGuiBench
#include "bench/GuiBenchMain.h"
#include "bench/StatementBenchBook.h"
#include "common/SqliteHandle.h"
#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "mainframe/gui/Accounts.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Bytes the program has allocated and not freed.
long long HeapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

// The floor: a frame of the program's size holding, at the size of the program's list and not
// stretched over the frame, a plain virtual list of the columns the program's list shows (those
// with a width), with their titles and widths, the list's font and alternating row colours, so
// that as many rows are in view as the program shows. Its texts are the rows SQLite read, kept as
// SQLite gave them and made into the list's texts only for the rows drawn, as the program's own
// list does.
class BareList : public wxListCtrl {
public:
    BareList(wxWindow* parent, wxListCtrl& shown)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, shown.GetSize(), wxLC_REPORT | wxLC_VIRTUAL | wxLC_VRULES) {
        SetFont(shown.GetFont());
        for (int c = 0; c < shown.GetColumnCount(); ++c) {
            if (shown.GetColumnWidth(c) <= 0) continue;
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT);
            shown.GetColumn(c, item);
            AppendColumn(item.GetText(), wxLIST_FORMAT_LEFT, shown.GetColumnWidth(c));
            cells.push_back(c);
        }
        m_even.SetBackgroundColour(wxColour(255, 255, 255));
        m_odd.SetBackgroundColour(wxColour(220, 255, 255));
    }
    std::vector<int> cells; // per list column, the statement list's cell it shows
    void Clear() {
        texts.clear();
        starts.clear();
    }
    void AddCell(const unsigned char* text) {
        starts.push_back(static_cast<uint32_t>(texts.size()));
        if (text) texts.append(reinterpret_cast<const char*>(text));
    }
    long RowCount() const { return static_cast<long>(starts.size() / cells.size()); }

protected:
    wxString OnGetItemText(long item, long column) const override {
        const size_t cell = static_cast<size_t>(item) * cells.size() + static_cast<size_t>(column);
        const size_t end = cell + 1 < starts.size() ? starts[cell + 1] : texts.size();
        return wxString::FromUTF8(texts.data() + starts[cell], end - starts[cell]);
    }
    wxListItemAttr* OnGetItemAttr(long item) const override { return item % 2 == 0 ? &m_even : &m_odd; }

private:
    mutable wxListItemAttr m_even, m_odd;
    std::string texts;
    std::vector<uint32_t> starts;
};

} // namespace

static void BM_ClickAccount(benchmark::State& state) {
    StatementBenchBook book;
    const int which = static_cast<int>(state.range(0));
    const wxString account = which == 0   ? wxString(StatementBenchBook::kLarge)
                             : which == 1 ? wxString(StatementBenchBook::kSmall)
                                          : wxString("Livret A");
    // The account shown before each click: another one, as a user moves from one to the next.
    const wxString other = which == 0 ? wxString(StatementBenchBook::kSmall) : wxString("Compte Courant");
    const bool afterWrite = which == 3;
    if (afterWrite) book.AddThirdParties(20000);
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
    for (const wxString& name : book.accounts)
        frame->SharedLists.accountNames.Add(name);
    frame->SharedLists.accountNames.Add(StatementBenchBook::kLarge);
    frame->SharedLists.accountNames.Add(StatementBenchBook::kSmall);
    frame->ListFont = frame->FrameFont;
    frame->CreateStatementList(wxSize(1860, 700));
    frame->DisplayedAccountType = "Checking";
    frame->BuildAccountHeader(account, "Checking");
    wxTheApp->Yield();

    // The memory of one display, measured before the timed ones.
    malloc_trim(0);
    const long long heapBefore = HeapInUse();
    // SQLite's own memory: the connection's page cache, schema and statements (the program keeps no
    // count of the library's whole memory, ConfigureSqliteLibrary).
    const auto sqliteHeld = [frame] {
        sqlite3* db = SqliteHandle::Of(*frame->YearDatabase);
        long long held = 0;
        for (const int what : {SQLITE_DBSTATUS_CACHE_USED, SQLITE_DBSTATUS_SCHEMA_USED, SQLITE_DBSTATUS_STMT_USED}) {
            int current = 0, highest = 0;
            if (sqlite3_db_status(db, what, &current, &highest, 0) == SQLITE_OK) held += current;
        }
        return held;
    };
    const long long sqliteBefore = sqliteHeld();
    frame->ShowChosenAccount(account);
    frame->Update();
    const long long heapAfter = HeapInUse();
    const long long sqliteAfter = sqliteHeld();
    const double rows = static_cast<double>(frame->Statement().TransactionLineCount());
    state.counters["model_B_per_row"] = static_cast<double>(frame->Statement().MemoryBytes()) / rows;
    state.counters["heap_B_per_row"] =
        static_cast<double>((heapAfter - heapBefore) - (sqliteAfter - sqliteBefore)) / rows;
    if (which == 0) {
        frame->ShowChosenAccount(StatementBenchBook::kSmall);
        state.counters["model_after_small_kB"] = static_cast<double>(frame->Statement().MemoryBytes()) / 1024;
    }

    // The raw side's connection and, but for the largest account, the bare list in its own frame.
    const std::string sql = RawStatementSql({account}, book.latest, kDefaultStatementOrderTail);
    sqlite3* raw = OpenRawSqlite(book.path);
    wxFrame* bareFrame = nullptr;
    BareList* bare = nullptr;
    if (which == 1 || which == 2) {
        bareFrame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), frame->GetSize());
        bare = new BareList(bareFrame, *frame->StatementList);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(bare, 0, wxALL, 5); // the program's list's size, whatever room the frame leaves
        bareFrame->SetSizer(sizer);
        bareFrame->Show();
        wxTheApp->Yield();
    }
    // The row the write ticks (after a write only): the first transaction of the account shown
    // before whose mark was not validated (untick a validated one, and the program asks first).
    // The other benchmarks never tick, and their other account may have no such row.
    frame->ShowChosenAccount(other);
    long tickedLine = 0;
    std::string rawTick;
    if (afterWrite) {
        while (tickedLine < frame->Statement().LineCount() &&
               (frame->Statement().KindOf(tickedLine) != LineKind::Transaction ||
                frame->Statement().MarkOf(tickedLine) == "R"))
            ++tickedLine;
        if (tickedLine == frame->Statement().LineCount()) {
            state.SkipWithError("no row of the other account can be ticked");
            for (auto _ : state) {
            }
            CloseRawSqlite(raw);
            if (bareFrame) bareFrame->Destroy();
            frame->Destroy();
            wxTheApp->Yield();
            return;
        }
        rawTick = "UPDATE Mouvements SET Rapprochement = CASE Rapprochement WHEN 'r' THEN ' ' ELSE 'r' END "
                  "WHERE Ordinal = " +
                  std::to_string(frame->Statement().Row(tickedLine).ordinal);
    }
    const auto showOther = [&] {
        frame->ShowChosenAccount(other);
        frame->Update();
        wxTheApp->Yield();
        FinishDrawing(frame);
    };
    // The rows of a statement read, their texts kept, the list painted. The bare list goes from the
    // other account's rows to this one's, as the program's does: emptied between the two, it would
    // lose its scroll bar and lay its columns out again at each fill, which the program's list
    // does not.
    const auto fillBare = [&](const std::string& query) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, query.c_str(), -1, &st, nullptr);
        ReadTally tally;
        bare->Clear();
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (const int cell : bare->cells)
                bare->AddCell(RawStatementCellText(st, cell));
            tally.sum += sqlite3_column_int64(st, kRawStatementAmountColumn);
            ++tally.rows;
        }
        sqlite3_finalize(st);
        bare->SetItemCount(bare->RowCount());
        if (bare->RowCount() > 0) bare->EnsureVisible(bare->RowCount() - 1); // the last rows, as the program
        bare->Refresh();
        bareFrame->Update();
        wxTheApp->Yield();
        FinishDrawing(bareFrame);
        return tally;
    };
    const std::string otherSql = RawStatementSql({other}, book.latest, kDefaultStatementOrderTail);
    const auto bareTurn = [&] { return fillBare(sql); };
    const auto showOtherBoth = [&] {
        showOther();
        if (bare) fillBare(otherSql);
    };
    std::vector<double> display, paint, events;
    RunBesideRaw(state, {[&] {
                             auto start = std::chrono::steady_clock::now();
                             frame->ShowChosenAccount(account);
                             display.push_back(MillisecondsSince(start));
                             start = std::chrono::steady_clock::now();
                             frame->Update(); // the first paint: the header and the rows in view
                             paint.push_back(MillisecondsSince(start));
                             start = std::chrono::steady_clock::now();
                             wxTheApp->Yield(); // what the click left to handle
                             FinishDrawing(frame);
                             events.push_back(MillisecondsSince(start));
                             return ModelTally(frame->Statement());
                         },
                         [&] {
                             if (which != 1) return RawQueryTally(raw, sql, kRawStatementAmountColumn);
                             return bareTurn();
                         },
                         [&] {
                             showOtherBoth();
                             if (afterWrite) frame->ToggleReconciliation(tickedLine);
                         },
                         [&] {
                             showOtherBoth();
                             if (afterWrite) RawExec(raw, rawTick);
                         },
                         nullptr, nullptr,
                         which == 2 ? std::function<ReadTally()>(bareTurn) : nullptr});
    state.counters["display_ms"] = Median(display);
    if (state.counters.count("raw_med_ms"))
        state.counters["display_x_raw"] = state.counters["display_ms"] / state.counters["raw_med_ms"];
    state.counters["paint_ms"] = Median(paint);
    state.counters["events_ms"] = Median(events);
    if (state.counters.count("ours_med_ms"))
        state.counters["beyond_raw_ms"] = state.counters["ours_med_ms"] - state.counters["raw_med_ms"];
    CloseRawSqlite(raw);
    if (bareFrame) bareFrame->Destroy();
    frame->Destroy();
    wxTheApp->Yield();
}
// Arg 0: 42,000 rows beside the raw read; 1: 100 rows beside a bare list; 2: a savings account
// beside the raw read and a bare list; 3: the savings account after a write, beside the raw read.
BENCHMARK_BESIDE_RAW(BM_ClickAccount)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->MinTime(2);

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
