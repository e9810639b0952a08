// The category manager on the benchmark book: the dialog built, its tree filled from the main
// window's list of categories (the dialog reads no table) and painted. SQLite alone reading the
// same names stands beside it. With a few dozen categories the raw read takes a fraction of a
// millisecond, so what this shows is the fixed cost of building and showing the dialog.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/CategoriesGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "datastore/SharedLists.h"
#include "reference/gui/Categories.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

namespace {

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
    sqlite3* raw = OpenRawSqlite(path);
    RunBesideRaw(state, {[&] {
                             Categories dialog(nullptr, "Categories");
                             CategoriesDTX& dtx = dialog.DTX;
                             dtx.YearDatabase = &year;
                             dtx.GeneralDatabase = &year;
                             dtx.CategoryList = &lists.categories;
                             dtx.Lists = &lists;
                             dtx.DatabaseFileList = &files;
                             dtx.YearFile = path;
                             dialog.Show(); // fills it, as ShowModal does
                             dialog.Update();
                             // The tree's rows below its root: the categories shown.
                             const long long rows = static_cast<long long>(dialog.Tree()->GetCount()) - 1;
                             dialog.Hide();
                             return ReadTally{rows, 0};
                         },
                         [&] { return ReadTally{RawQueryRows(raw, "SELECT Categorie FROM Categories"), 0}; }});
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
