// Filling the third parties manager with 20,000 third parties of the benchmark book: the one
// query, the shared list, the list control and its first paint; and the query and the shared list
// alone. The raw SQLite query on the same file stands beside both, and beside the window, in the
// same loop, a bare dialog of its size with a plain list showing the rows SQLite read (the floor).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/ThirdPartiesGuiBench
#include "bench/BareListFloor.h"
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "reference/ThirdParties.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/ReferenceList.h"
#include "statement/gui/RowColours.h"

#include <array>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const kRawQuery = "SELECT Tier, InfoDivers FROM Tiers ORDER BY Tier";

// Two years of 20,000 transactions among 20,000 third parties.
BenchBookSize ThirdPartiesBook() {
    BenchBookSize size;
    size.years = 2;
    size.transactionsPerYear = 20000;
    size.thirdParties = 20000;
    return size;
}

void BM_FillThirdPartiesManager(benchmark::State& state) {
    KeepFreedMemory();
    const wxString path = BenchBookNewestYearFile(ThirdPartiesBook());
    wxSQLite3Database year, general;
    OpenBenchFile(year, path);
    wxArrayString thirdParties, files;
    // What the main window gives the dialog: the dialogs' font and its row colours.
    const wxFont font = DialogsFont();
    const std::array<wxColour, 7> colours = DefaultRowColours(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    wxSize dialogSize, listSize;
    const auto open = [&] {
        GestionTiers dialog(nullptr, "Third parties");
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.GeneralDatabase = &general;
        dialog.DTX.ThirdParties = &thirdParties;
        dialog.DTX.DatabaseFileList = &files;
        dialog.DTX.YearFile = path;
        dialog.DTX.Font = font;
        dialog.DTX.OddRowColour = colours[0];
        dialog.DTX.EvenRowColour = colours[5];
        return ShowUntilPainted(
            dialog, dialog.List(), dialog.List()->GetTargetWindow(), [&] { return dialog.List()->GetItemCount(); },
            dialogSize, listSize);
    };
    open(); // the sizes the floor takes
    sqlite3* raw = OpenRawSqlite(path);
    BareListFloor floor(raw, kRawQuery, {{"Third party", 300}, {"Additional info", 300}}, dialogSize, listSize,
                        font, colours[5], colours[0]);
    BesideRawSides sides{open, [&] { return ReadTally{RawQueryRows(raw, kRawQuery), 0}; }};
    sides.floor = [&] { return floor.Turn(); };
    RunBesideRaw(state, sides);
    CloseRawSqlite(raw);
    wxTheApp->Yield();
}
BENCHMARK_BESIDE_RAW(BM_FillThirdPartiesManager);

// The dialog's one query and the shared list alone, without the window.
void BM_ReloadThirdParties(benchmark::State& state) {
    const wxString path = BenchBookNewestYearFile(ThirdPartiesBook());
    wxSQLite3Database year;
    OpenBenchFile(year, path);
    wxArrayString thirdParties;
    sqlite3* raw = OpenRawSqlite(path);
    RunBesideRaw(state, {[&] { return ReadTally{static_cast<long long>(ReloadThirdParties(year, thirdParties).size()), 0}; },
                         [&] { return ReadTally{RawQueryRows(raw, kRawQuery), 0}; }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_ReloadThirdParties);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
