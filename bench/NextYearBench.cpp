// Creating the next year's database from the newest year of the benchmark book (100,000 posted
// transactions, pending rows of the next year, share operations), its carry recorded in both years
// and in the book's general base as the program records it, beside SQLite's VACUUM INTO of
// the same file: the cheapest whole copy SQLite makes of it. The former creation (a whole copy, then
// deletions) runs beside it.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "common/WriteTransaction.h"
#include "datastore/NextYearCreation.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// SQLite's own copy of the whole year, without its free pages: the raw side of both benchmarks.
struct VacuumInto {
    VacuumInto(const wxString& year, const wxString& scratch) : vacuumed(scratch + "vacuumed.db") {
        raw = OpenRawSqlite(year);
    }
    ~VacuumInto() { CloseRawSqlite(raw); }
    void Remove() const {
        if (wxFileExists(vacuumed)) wxRemoveFile(vacuumed);
    }
    ReadTally Run() const {
        RawExec(raw, "VACUUM INTO '" + vacuumed.utf8_string() + "'");
        return ReadTally{};
    }
    wxString vacuumed;
    sqlite3* raw = nullptr;
};

// A file exists where it should: the check both sides make of the copy they wrote.
ReadTally Written(const wxString& path) {
    return ReadTally{wxFileExists(path), 0};
}

void BM_CreateNextYearDatabase(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const wxString label = BenchBookYearLabels(size).back();
    const wxString scratch = MakeBenchScratchFolder();
    const wxString pristine = BenchBookYearFile(book, label);

    NextYearCreationInput input;
    input.oldPath = scratch + "Quendrix" + label + ".db";
    input.oldLabel = label;
    input.newLabel = wxString::Format("%d", wxAtoi(label) + 1);
    input.newPath = scratch + "Quendrix" + input.newLabel + ".db";
    // The book's general base, as the program gives it: the carry is recorded there too.
    input.generalPath = BenchBookGeneralFile(scratch);
    {
        const VacuumInto vacuum(pristine, scratch);
        RunBesideRaw(state, {[&] {
                                 const NextYearCreationResult result = CreateNextYearDatabase(input);
                                 if (result.outcome != NextYearCreationResult::Outcome::Created)
                                     state.SkipWithError("creation failed");
                                 return ReadTally{};
                             },
                             [&] { return vacuum.Run(); },
                             // Each round starts from the same year, since a creation moves rows out of it.
                             [&] {
                                 if (wxFileExists(input.newPath)) wxRemoveFile(input.newPath);
                                 CopyBenchFile(pristine, input.oldPath);
                                 CopyBenchFile(BenchBookGeneralFile(book), input.generalPath);
                             },
                             [&] { vacuum.Remove(); }, [&] { return Written(input.newPath); },
                             [&] { return Written(vacuum.vacuumed); }});
    }
    state.counters["new_file_kB"] = double(wxFileName::GetSize(input.newPath).ToDouble() / 1024);
    {
        // The same content packed by SQLite: the new file should be no larger.
        const wxString packed = scratch + "packed.db";
        sqlite3* created = OpenRawSqlite(input.newPath);
        RawExec(created, "VACUUM INTO '" + packed.utf8_string() + "'");
        CloseRawSqlite(created);
        state.counters["packed_kB"] = double(wxFileName::GetSize(packed).ToDouble() / 1024);
    }
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_CreateNextYearDatabase);

// The creation as it was made before: a copy of the whole file, then the deletion of what the new
// year does not keep, with its journal, in one transaction over both files.
void BM_CopyThenDeleteNextYear(benchmark::State& state) {
    const BenchBookSize size;
    const wxString label = BenchBookYearLabels(size).back();
    const wxString pristine = BenchBookYearFile(BenchBookDataFolder(size), label);
    const wxString scratch = MakeBenchScratchFolder();
    const wxString oldPath = scratch + "old.db", newPath = scratch + "new.db";
    const wxString cut = wxString::Format("%d-01-01", wxAtoi(label) + 1);
    {
        const VacuumInto vacuum(pristine, scratch);
        RunBesideRaw(state, {[&] {
                                 wxSQLite3Database db;
                                 OpenBenchFile(db, oldPath);
                                 db.Backup(newPath);
                                 wxSQLite3Statement attach = db.PrepareStatement("ATTACH DATABASE ? AS next");
                                 attach.Bind(1, newPath);
                                 attach.ExecuteUpdate();
                                 attach.Finalize();
                                 WriteTransaction tr(db);
                                 db.ExecuteUpdate("DELETE FROM next.Mouvements");
                                 for (const char* table : {"MouvementsTitres", "MouvementsEnAttente"}) {
                                     wxSQLite3Statement st = db.PrepareStatement(wxString("DELETE FROM next.") + table +
                                                                                 " WHERE DateOperation < ?");
                                     st.Bind(1, cut);
                                     st.ExecuteUpdate();
                                     wxSQLite3Statement moved =
                                         db.PrepareStatement(wxString("DELETE FROM main.") + table +
                                                             " WHERE Ordinal IN (SELECT Ordinal FROM next." + table + ")");
                                     moved.ExecuteUpdate();
                                 }
                                 tr.Commit();
                                 db.ExecuteUpdate("DETACH DATABASE next");
                                 return ReadTally{};
                             },
                             [&] { return vacuum.Run(); },
                             [&] {
                                 if (wxFileExists(newPath)) wxRemoveFile(newPath);
                                 CopyBenchFile(pristine, oldPath);
                             },
                             [&] { vacuum.Remove(); }, [&] { return Written(newPath); },
                             [&] { return Written(vacuum.vacuumed); }});
    }
    state.counters["new_file_kB"] = double(wxFileName::GetSize(newPath).ToDouble() / 1024);
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_CopyThenDeleteNextYear);

} // namespace
