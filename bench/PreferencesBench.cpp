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
#include <sqlite3.h>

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

    // SQLite alone: the row updated, the rows past the nearer cut-off copied and deleted in one
    // transaction. Each side's turn moves the cut-off ten days earlier; before it, untimed, the rows
    // are put back across the farther one.
    sqlite3* rawYear = OpenRawSqlite(yearPath);
    sqlite3* rawGeneral = OpenRawSqlite(generalPath);
    const std::string nearText = near.utf8_string(), farText = far.utf8_string();
    const auto move = [&](bool earlier) {
        RawExec(rawGeneral, earlier ? "UPDATE Preferences SET DaysInAdvance = 5"
                                    : "UPDATE Preferences SET DaysInAdvance = 15");
        const std::string where =
            earlier ? "DateOperation > '" + nearText + "'" : "DateOperation <= '" + farText + "'";
        const std::string from = earlier ? "Mouvements" : "MouvementsEnAttente";
        const std::string to = earlier ? "MouvementsEnAttente" : "Mouvements";
        RawExec(rawYear, "BEGIN IMMEDIATE");
        RawExec(rawYear, "INSERT INTO " + to + " SELECT * FROM " + from + " WHERE " + where);
        const long long moved = RawChanges(rawYear, "DELETE FROM " + from + " WHERE " + where);
        RawExec(rawYear, "COMMIT");
        return moved;
    };
    const auto putBack = [&] {
        if (row.daysInAdvance == 15) return;
        move(false);
        row.daysInAdvance = 15;
        change.oldCutoff = far;
    };
    RunBesideRaw(state, {[&] {
                             row.daysInAdvance = 5;
                             StorePreferences(general, row);
                             change.daysInAdvance = row.daysInAdvance;
                             const PreferencesFollowUp done = FollowUpStoredPreferences(year, lists, change);
                             if (done.moved.failed) state.SkipWithError("the move failed");
                             change.oldCutoff = done.cutoff;
                             return ReadTally{static_cast<long long>(done.moved.moved), 0};
                         },
                         [&] {
                             row.daysInAdvance = 5;
                             return ReadTally{move(true), 0};
                         },
                         putBack, putBack});
    putBack();
    CloseRawSqlite(rawYear);
    CloseRawSqlite(rawGeneral);
    year.Close();
    general.Close();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_PreferencesOkMovesCutoffTenDays)->Iterations(6);

} // namespace
