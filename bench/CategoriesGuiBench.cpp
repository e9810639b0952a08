// The category manager on the benchmark book: the dialog built, its tree filled from the main
// window's list of categories (the dialog reads no table) and painted. SQLite alone reading the
// same names stands beside it. With a few dozen categories the raw read takes a fraction of a
// millisecond, so what this shows is the fixed cost of building and showing the dialog; beside it,
// in the same loop, the floor that is the same window: a bare dialog of its size with a plain list
// of the names SQLite read, in the tree's place, and the dialog's other controls built plainly.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/CategoriesGuiBench
#include "bench/BareListFloor.h"
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "datastore/SharedLists.h"
#include "reference/gui/Categories.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

namespace {

// The manager's other controls as a plain wx program builds them: the hint, the attachment and
// the name below the list, the two rows of edit buttons (disabled) and the two closing ones.
wxSizer* ManagerControls(wxDialog& dialog, wxWindow* list, size_t) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(list, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(&dialog, wxID_ANY, "(Double click an item to modify)", wxDefaultPosition,
                              wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
             0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(new wxStaticText(&dialog, wxID_ANY, "Attachment: "), 0, wxEXPAND | wxALL, 5);
    top->Add(new wxTextCtrl(&dialog, wxID_ANY, "", wxDefaultPosition, wxSize(300, -1)), 0, wxALL, 5);
    AddPlainButtonRow(dialog, top, {"Add", "Modify", "Move"});
    AddPlainButtons(dialog, top, {"Replace", "Delete"}, "Abandon");
    return top;
}

void BM_FillCategoriesManager(benchmark::State& state) {
    // A copy: loading the lists may repair the file it reads.
    const wxString scratch = MakeBenchScratchFolder();
    const wxString path = scratch + "/year.db";
    CopyBenchFile(BenchBookNewestYearFile(BenchBookSize()), path);
    wxSQLite3Database year;
    OpenBenchFile(year, path);
    SharedLists lists;
    LoadSharedLists(year, lists);
    wxArrayString files;
    const wxFont font = DialogsFont();
    wxSize dialogSize, treeSize;
    const auto open = [&] {
        Categories dialog(nullptr, "Categories", font);
        CategoriesDTX& dtx = dialog.DTX;
        dtx.YearDatabase = &year;
        dtx.GeneralDatabase = &year;
        dtx.Font = font;
        dtx.CategoryList = &lists.categories;
        dtx.Lists = &lists;
        dtx.DatabaseFileList = &files;
        dtx.YearFile = path;
        // The tree's rows below its root: the categories shown.
        return ShowUntilPainted(
            dialog, dialog.Tree(), dialog.Tree(),
            [&] { return static_cast<long long>(dialog.Tree()->GetCount()) - 1; }, dialogSize, treeSize);
    };
    open(); // the sizes the floor takes
    const std::string sql = "SELECT Categorie FROM Categories";
    sqlite3* raw = OpenRawSqlite(path);
    BareListFloor floor(raw, sql, {{"Category", treeSize.x - 30}}, dialogSize, treeSize, font, *wxWHITE, *wxWHITE);
    floor.SetControls(ManagerControls);
    BesideRawSides sides{open, [&] { return ReadTally{RawQueryRows(raw, sql), 0}; }};
    sides.floor = [&] { return floor.Turn(); };
    RunBesideRaw(state, sides);
    CloseRawSqlite(raw);
    wxTheApp->Yield();
    year.Close();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_FillCategoriesManager);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
