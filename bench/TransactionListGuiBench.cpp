// Filling the statement's list control with 50,000 rows, query and first paint included.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/TransactionListGuiBench
#include "bench/GuiBenchMain.h"
#include "bench/MovementBook.h"
#include "common/gui/TransactionList.h"
#include "common/gui/TransactionListColumns.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <sqlite3.h>

// The frame, list and columns are made once; each turn reruns the query and refills the same
// control.
static void BM_FillTransactionList(benchmark::State& state) {
    MovementBookDatabase db;
    CreateMovementBook(db, static_cast<int>(state.range(0)));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1600, 900));
    auto* list = new TransactionListCtrl(frame, wxID_ANY);
    frame->Show();
    // Handles the events left by Show now, so that they don't fall into the first turn.
    wxTheApp->Yield();
    SetupCheckingListColumns(list, false, false);
    const char* const sql = "SELECT * FROM Mouvements WHERE Compte='Main account' ORDER BY DateOperation, Montant";
    // The handle belongs to db: both sides read through one connection, and nothing here closes
    // it.
    sqlite3* raw = db.Handle();
    RunBesideRaw(state, {[&] {
                             wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
                             int32_t ticked = 0, other = 0, open = 0;
                             int64_t toDay = 0, projected = 0, reconciled = 0;
                             wxArrayString dates;
                             // As text, this sorts after every ISO date, such as 2024-12-31.
                             wxString toDate = "9999-99-99";
                             FillTransactionList(list, rows, 0, 1, true, wxColour(220, 255, 255),
                                                 wxColour(145, 215, 250), wxColour(220, 255, 220),
                                                 wxColour(140, 240, 140), true, &ticked, &other, &open,
                                                 &dates, &toDay, &projected, &reconciled, true, &toDate);
                             // Without this call, painting would wait for the event loop, after
                             // the turn has returned.
                             list->Update(); // the rows in view are painted
                             return ReadTally{ticked + other + open, 0};
                         },
                         [&] { return RawListedTally(raw, sql); }});
    // Destroy takes the child list along but may defer the deletion, so events are handled once
    // more before db goes out of scope.
    frame->Destroy();
    wxTheApp->Yield();
}
// The 50000 arrives as state.range(0), the size given to CreateMovementBook.
BENCHMARK_BESIDE_RAW(BM_FillTransactionList)->Arg(50000);

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
