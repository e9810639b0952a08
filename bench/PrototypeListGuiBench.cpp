// The prototype list with 5,000 prototypes: filling the dialog (its one query, the list control and
// its first paint), and the reading again of the main window's four prototype lists after
// "Finished". The raw SQLite query on the same file stands beside both, and beside the dialog, in
// the same loop, a bare dialog of its size with a plain list showing the rows SQLite read (the floor):
// the list alone, or with the window's other controls built plainly around it.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/PrototypeListGuiBench
#include "bench/BareListFloor.h"
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "common/gui/Images.h"
#include "datastore/OpeningData.h"
#include "entry/PrototypeList.h"
#include "entry/gui/GestionPrototypes.h"
#include "reference/gui/ReferenceList.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/sizer.h>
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

// The list's other controls as a plain wx program builds them: the letter button above the list,
// Modify and Delete (disabled) and the two closing buttons below.
wxSizer* PrototypeListControls(wxDialog& dialog, wxWindow* list, size_t) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* letter = new wxBitmapButton(&dialog, wxID_ANY, CompiledBitmap("A.xpm"));
    letter->SetToolTip("Go to the first name beginning with a letter");
    top->Add(letter, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(list, 1, wxEXPAND | wxALL, 5);
    AddPlainButtons(dialog, top, {"Modify", "Delete"}, "&Abandon");
    return top;
}

// First arg 0: three columns; 1: four, as for a displayed "Checking Pro" account. Second arg 0: the
// floor is the list alone; 1: the list with the window's other controls.
void BM_FillPrototypeList(benchmark::State& state) {
    const wxString path = BenchBookNewestYearFile(PrototypesBook());
    wxSQLite3Database year;
    OpenBenchFile(year, path);
    wxArrayString banks, categories, instruments;
    const bool showBank = state.range(0) == 1;
    const wxFont font = DialogsFont();
    wxSize dialogSize, listSize;
    wxColour even, odd;
    const auto open = [&] {
        GestionPrototypes dialog(nullptr, "Management of transaction prototypes", font);
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.ShowBank = showBank;
        dialog.DTX.Banks = &banks;
        dialog.DTX.Categories = &categories;
        dialog.DTX.OfferedInstruments = &instruments;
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
    if (state.range(1) == 1) floor.SetControls(PrototypeListControls);
    BesideRawSides sides{open, [&] { return ReadTally{RawQueryRows(raw, sql), 0}; }};
    sides.floor = [&] { return floor.Turn(); };
    RunBesideRaw(state, sides);
    CloseRawSqlite(raw);
    wxTheApp->Yield();
}
BENCHMARK_BESIDE_RAW(BM_FillPrototypeList)->ArgsProduct({{0, 1}, {0, 1}});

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
