// Filling the third parties manager with 20,000 third parties: the one query, the shared list,
// the list control and its first paint; and the raw SQLite query on the same file for comparison.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/ThirdPartiesGuiBench
#include "bench/GuiBenchMain.h"
#include "common/WriteTransaction.h"
#include "datastore/YearSchema.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/ReferenceList.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

struct BookFolder {
    BookFolder() : folder(wxFileName::CreateTempFileName("qxbench")) {
        wxRemoveFile(folder);
        wxMkdir(folder);
    }
    ~BookFolder() { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }
    wxString folder;
};

// A yearly file whose Tiers holds `count` third parties, one in three with two lines of information.
wxString CreateBook(const wxString& folder, int count) {
    const wxString path = folder + "/Quendrix2024.db";
    if (!CreateYearDatabase(path).ok) return wxString();
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    WriteTransaction tr(db);
    wxSQLite3Statement insert = db.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers) VALUES (?, ?)");
    for (int i = 0; i < count; ++i) {
        insert.Bind(1, wxString::Format("Tiers %05d %c", (i * 7919) % count, 'A' + i % 26));
        insert.Bind(2, i % 3 == 0 ? wxString::Format("Client %d\nRue %d", i, i % 90) : wxString());
        insert.ExecuteUpdate();
        insert.Reset();
    }
    insert.Finalize();
    tr.Commit();
    return path;
}

void BM_FillThirdPartiesManager(benchmark::State& state) {
    BookFolder temp;
    const wxString path = CreateBook(temp.folder, int(state.range(0)));
    wxSQLite3Database year, general;
    year.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    wxArrayString thirdParties, files;
    for (auto _ : state) {
        GestionTiers dialog(nullptr, "Third parties");
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.GeneralDatabase = &general;
        dialog.DTX.ThirdParties = &thirdParties;
        dialog.DTX.DatabaseFileList = &files;
        dialog.DTX.YearFile = path;
        dialog.TransferDataToWindow();
        dialog.Show();
        dialog.Update(); // the rows in view are painted
        state.counters["rows"] = double(dialog.List()->GetItemCount());
        dialog.Hide();
    }
    wxTheApp->Yield();
}
BENCHMARK(BM_FillThirdPartiesManager)->Arg(20000)->Unit(benchmark::kMillisecond);

// The dialog's one query and the shared list alone, without the window.
void BM_ReloadThirdParties(benchmark::State& state) {
    BookFolder temp;
    const wxString path = CreateBook(temp.folder, int(state.range(0)));
    wxSQLite3Database year;
    year.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    wxArrayString thirdParties;
    for (auto _ : state) {
        const std::vector<ThirdPartyRow> rows = ReloadThirdParties(year, thirdParties);
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_ReloadThirdParties)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same rows read with SQLite's own interface, for comparison.
void BM_RawThirdPartiesQuery(benchmark::State& state) {
    BookFolder temp;
    const wxString path = CreateBook(temp.folder, int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Tier, InfoDivers FROM Tiers ORDER BY Tier", -1, &st, nullptr);
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++rows;
        }
        sqlite3_finalize(st);
        state.counters["rows"] = double(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawThirdPartiesQuery)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
