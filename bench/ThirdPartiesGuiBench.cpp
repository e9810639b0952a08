// Filling the third parties manager with 20,000 third parties of the benchmark book: the one
// query, the shared list, the list control and its first paint; and the query and the shared list
// alone. The raw SQLite query on the same file stands beside both, and beside the window, in the
// same loop, a bare dialog of its size with a plain list showing the rows SQLite read (the floor):
// the list alone (arg 0), or with the window's other controls built plainly around it (arg 1).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/ThirdPartiesGuiBench
#include "bench/BareListFloor.h"
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "common/gui/Images.h"
#include "reference/ThirdParties.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/ReferenceList.h"
#include "statement/gui/RowColours.h"

#include <array>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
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

// The manager's other controls as a plain wx program builds them: the count and the letter button
// above the list, the entry box with its hint and two fields below, then the three edit buttons
// (disabled) and the two closing ones.
wxSizer* ManagerControls(wxDialog& dialog, wxWindow* list, size_t rows) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    top->Add(head, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    head->Add(new wxStaticText(&dialog, wxID_ANY, wxString::Format("%zu items", rows)), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* letter = new wxBitmapButton(&dialog, wxID_ANY, CompiledBitmap("A.xpm"));
    letter->SetToolTip("Go to the first name beginning with a letter");
    head->Add(letter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(list, 1, wxEXPAND | wxALL, 5);
    auto* entry = new wxStaticBoxSizer(wxVERTICAL, &dialog, "Data entry");
    top->Add(entry, 0, wxEXPAND | wxALL, 5);
    wxStaticBox* box = entry->GetStaticBox();
    entry->Add(new wxStaticText(box, wxID_ANY,
                                "Right-click an item to select/modify\nRight-click again to unselect",
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    entry->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_ANY, "Third party"), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wxSize(280, -1)), 0, wxALL, 5);
    grid->Add(new wxStaticText(box, wxID_ANY, "Additional info"), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wxSize(280, 60), wxTE_MULTILINE), 0, wxALL,
              5);
    AddPlainButtons(dialog, top, {"Add", "Modify", "Delete"}, "Abandon");
    return top;
}

void BM_FillThirdPartiesManager(benchmark::State& state) {
    const wxString path = BenchBookNewestYearFile(ThirdPartiesBook());
    wxSQLite3Database year, general;
    OpenBenchFile(year, path);
    wxArrayString thirdParties, files;
    // What the main window gives the dialog: the dialogs' font and its row colours.
    const wxFont font = DialogsFont();
    const std::array<wxColour, 7> colours = DefaultRowColours(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    wxSize dialogSize, listSize;
    const auto open = [&] {
        GestionTiers dialog(nullptr, "Third parties", font);
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.GeneralDatabase = &general;
        dialog.DTX.ThirdParties = &thirdParties;
        dialog.DTX.DatabaseFileList = &files;
        dialog.DTX.YearFile = path;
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
    if (state.range(0) == 1) floor.SetControls(ManagerControls);
    BesideRawSides sides{open, [&] { return ReadTally{RawQueryRows(raw, kRawQuery), 0}; }};
    sides.floor = [&] { return floor.Turn(); };
    RunBesideRaw(state, sides);
    CloseRawSqlite(raw);
    wxTheApp->Yield();
}
BENCHMARK_BESIDE_RAW(BM_FillThirdPartiesManager)->Arg(0)->Arg(1);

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
