// The prototype list with 5,000 prototypes: filling the dialog (its one query, the list control and
// its first paint), and the reading again of the main window's four prototype lists after
// "Finished". The raw SQLite query on the same file stands beside both, and beside the dialog, in
// the same loop, a bare dialog of its size with a plain list showing the rows SQLite read (the floor).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/PrototypeListGuiBench
#include "bench/BareListFloor.h"
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "datastore/OpeningData.h"
#include "entry/gui/GestionPrototypes.h"
#include "reference/gui/ReferenceList.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/wxsqlite3.h>

namespace {

// The book records a prototype for every third third party: 15,000 of them give 5,000.
BenchBookSize PrototypesBook() {
    BenchBookSize size;
    size.years = 1;
    size.transactionsPerYear = 20000;
    size.thirdParties = 15000;
    return size;
}

// Arg 0: three columns; 1: four, as for a displayed "Checking Pro" account.
void BM_FillPrototypeList(benchmark::State& state) {
    KeepFreedMemory();
    const wxString path = BenchBookNewestYearFile(PrototypesBook());
    wxSQLite3Database year;
    OpenBenchFile(year, path);
    wxArrayString banks, categories, instruments;
    const bool showBank = state.range(0) == 1;
    const wxFont font = DialogsFont();
    wxSize dialogSize, listSize;
    wxColour even, odd;
    const auto open = [&] {
        GestionPrototypes dialog(nullptr, "Management of transaction prototypes");
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.ShowBank = showBank;
        dialog.DTX.Banks = &banks;
        dialog.DTX.Categories = &categories;
        dialog.DTX.OfferedInstruments = &instruments;
        dialog.DTX.Font = font;
        even = dialog.DTX.EvenRowColour;
        odd = dialog.DTX.OddRowColour;
        return ShowUntilPainted(
            dialog, dialog.List(), dialog.List()->GetTargetWindow(), [&] { return dialog.List()->GetItemCount(); },
            dialogSize, listSize);
    };
    open(); // the sizes the floor takes
    const std::string sql = "SELECT Tier, Instrument, Categorie, Banque FROM MouvementsType ORDER BY Tier";
    sqlite3* raw = OpenRawSqlite(path);
    std::vector<BareListFloor::Column> columns = {{"Third party", 200}, {"Instrument", 200}, {"Category", 250}};
    if (showBank) columns.push_back({"Bank", 200});
    BareListFloor floor(raw, sql, columns, dialogSize, listSize, font, even, odd);
    BesideRawSides sides{open, [&] { return ReadTally{RawQueryRows(raw, sql), 0}; }};
    sides.floor = [&] { return floor.Turn(); };
    RunBesideRaw(state, sides);
    CloseRawSqlite(raw);
    wxTheApp->Yield();
}
BENCHMARK_BESIDE_RAW(BM_FillPrototypeList)->Arg(0)->Arg(1);

// What "Finished" reads again: the main window's four parallel lists.
void BM_ReloadPrototypeLists(benchmark::State& state) {
    const wxString path = BenchBookNewestYearFile(PrototypesBook());
    wxSQLite3Database year;
    OpenBenchFile(year, path);
    wxArrayString thirdParties, instruments, categories, banks;
    sqlite3* raw = OpenRawSqlite(path);
    RunBesideRaw(state, {[&] {
                             LoadPrototypeLists(year, thirdParties, instruments, categories, banks);
                             return ReadTally{static_cast<long long>(thirdParties.size()), 0};
                         },
                         [&] { return ReadTally{RawQueryRows(raw, "SELECT * FROM MouvementsType ORDER BY Tier"), 0}; }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_ReloadPrototypeLists);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
