// A Preferences OK that moves the pending cut-off by ten days on the newest year of the benchmark
// book (100,000 transactions over 8 accounts): the settings row stored, then the rows sent across
// the new cut-off. Each iteration moves the cut-off ten days back or forth, so the year keeps its
// shape. Beside it, SQLite alone doing the same update and the same move on the same files.
#include "accounts/PreferencesStore.h"
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/SharedLists.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

void BM_PreferencesOkMovesCutoffTenDays(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const wxString label = BenchBookYearLabels(size).back();
    const wxString scratch = MakeBenchScratchFolder();
    const wxString yearPath = scratch + "Quendrix" + label + ".db";
    const wxString generalPath = scratch + "Quendrix.db";
    CopyBenchFile(BenchBookYearFile(book, label), yearPath);
    CopyBenchFile(BenchBookGeneralFile(book), generalPath);

    wxSQLite3Database year, general;
    OpenBenchFile(year, yearPath);
    OpenBenchFile(general, generalPath);
    SharedLists lists;
    LoadSharedLists(year, lists);
    UserPreferences row;
    LoadUserPreferences(general, row);

    // A fixed day in the middle of the year, with 15 days in advance as the opening leaves them.
    PreferencesChange change;
    change.openYearLabel = change.currentYearLabel = label;
    change.todayIso = label + "-06-15";
    const wxString far = label + "-06-30", near = label + "-06-20";
    ApplyPendingCutoff(year, "9999-99-99", far, lists);
    ApplyPendingCutoff(year, "0000-00-00", far, lists);
    change.oldCutoff = far;
    row.daysInAdvance = 15;

    size_t moved = 0;
    for (auto _ : state) {
        row.daysInAdvance = row.daysInAdvance == 15 ? 5 : 15;
        StorePreferences(general, row);
        change.daysInAdvance = row.daysInAdvance;
        const PreferencesFollowUp done = FollowUpStoredPreferences(year, lists, change);
        if (done.moved.failed) state.SkipWithError("the move failed");
        moved += done.moved.moved;
        change.oldCutoff = done.cutoff;
    }
    state.counters["rows_moved"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
    if (change.oldCutoff != far) {
        change.daysInAdvance = 15;
        FollowUpStoredPreferences(year, lists, change);
    }
    year.Close();
    general.Close();

    // SQLite alone: the row updated, the rows between the two cut-offs copied and deleted in one
    // transaction, one way then the other.
    sqlite3* rawYear = OpenRawSqlite(yearPath);
    sqlite3* rawGeneral = OpenRawSqlite(generalPath);
    bool earlier = true;
    const std::string nearText = near.utf8_string(), farText = far.utf8_string();
    SetRawSeconds(state, MedianSeconds(
                             [&] {
                                 RawExec(rawGeneral, earlier ? "UPDATE Preferences SET DaysInAdvance = 5"
                                                             : "UPDATE Preferences SET DaysInAdvance = 15");
                                 const std::string where = earlier ? "DateOperation > '" + nearText + "'"
                                                                   : "DateOperation <= '" + farText + "'";
                                 const std::string from = earlier ? "Mouvements" : "MouvementsEnAttente";
                                 const std::string to = earlier ? "MouvementsEnAttente" : "Mouvements";
                                 RawExec(rawYear, "BEGIN IMMEDIATE; INSERT INTO " + to + " SELECT * FROM " +
                                                      from + " WHERE " + where + "; DELETE FROM " + from +
                                                      " WHERE " + where + "; COMMIT");
                                 earlier = !earlier;
                             },
                             6));
    CloseRawSqlite(rawYear);
    CloseRawSqlite(rawGeneral);
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_PreferencesOkMovesCutoffTenDays)->Unit(benchmark::kMillisecond);

} // namespace
