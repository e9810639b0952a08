// New year > Update moving 50,000 posted rows of the next year from the open year (the newest of the
// benchmark book) to the next year's base, created beforehand as New year > Creation makes it.
// Beside it, SQLite alone moving the same rows: the numbers taken from the general base's counter as
// one block, the rows copied under them and deleted, in one transaction over both yearly files.
// Before each side's turn, untimed, both yearly files and the general base are put back as they were.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/FiscalYear.h"
#include "datastore/NextYearCreation.h"
#include "datastore/NextYearSync.h"
#include "datastore/YearSchema.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

constexpr int kMovedRows = 50000;

struct UpdateBook {
    wxString scratch, label, nextLabel, pristineYear, pristineNext, pristineGeneral, yearPath, nextPath,
        generalPath;

    UpdateBook() {
        const BenchBookSize size;
        const wxString book = BenchBookDataFolder(size);
        label = BenchBookYearLabels(size).back();
        nextLabel = wxString::Format("%d", wxAtoi(label) + 1);
        scratch = MakeBenchScratchFolder();
        pristineYear = scratch + "pristine-year.db";
        pristineNext = scratch + "pristine-next.db";
        pristineGeneral = scratch + "pristine-general.db";
        yearPath = scratch + "Quendrix" + label + ".db";
        nextPath = scratch + "Quendrix" + nextLabel + ".db";
        generalPath = scratch + "Quendrix.db";
        CopyBenchFile(BenchBookYearFile(book, label), pristineYear);
        CopyBenchFile(BenchBookGeneralFile(book), pristineGeneral);
        // The next year made as the creation makes it, then 50,000 posted rows of the next year
        // recorded in the open one (copies of its own rows of cash accounts, a year later, under
        // numbers above the counter's, which is then brought up to them).
        NextYearCreationInput input;
        input.oldPath = pristineYear;
        input.newPath = pristineNext;
        input.oldLabel = label;
        input.newLabel = nextLabel;
        if (CreateNextYearDatabase(input).outcome != NextYearCreationResult::Outcome::Created) std::abort();
        sqlite3* year = OpenRawSqlite(pristineYear);
        RawExec(year, "BEGIN; INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, DateOperation, "
                      "Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, "
                      "NumGrandLivre, NoteDetail, DateValidationRap) SELECT 900000000 + Ordinal, Compte, '" +
                          nextLabel.utf8_string() + "' || substr(DateComptabilisation, 5), '" +
                          nextLabel.utf8_string() +
                          "' || substr(DateOperation, 5), Instrument, Tier, DebitCredit, Montant, Categorie, "
                          "Rapprochement, Note, Nature, NumGrandLivre, NoteDetail, DateValidationRap FROM "
                          "Mouvements WHERE Compte IN (SELECT Compte FROM ComptesCourants) AND DateOperation "
                          "LIKE '" +
                          label.utf8_string() + "-%' ORDER BY Ordinal LIMIT " + std::to_string(kMovedRows) +
                          "; COMMIT");
        CloseRawSqlite(year);
        sqlite3* general = OpenRawSqlite(pristineGeneral);
        RawExec(general, "UPDATE Ordinals SET Ordinal = 1000000000");
        CloseRawSqlite(general);
    }
    ~UpdateBook() { wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE); }

    void PutBack() const {
        CopyBenchFile(pristineYear, yearPath);
        CopyBenchFile(pristineNext, nextPath);
        CopyBenchFile(pristineGeneral, generalPath);
    }
    // The moved rows as the next year holds them, and the numbers they took.
    ReadTally Moved() const {
        sqlite3* next = OpenRawSqlite(nextPath);
        ReadTally tally;
        tally.rows = RawInteger(next, "SELECT COUNT(*) FROM Mouvements");
        tally.sum = RawInteger(next, "SELECT TOTAL(Montant) + TOTAL(Ordinal) FROM Mouvements");
        CloseRawSqlite(next);
        return tally;
    }
};


void BM_UpdateMoving50000PostedRows(benchmark::State& state) {
    static const UpdateBook book;
    const ExercisePeriod period = ExercisePeriodOfLabel(book.label, 1, 12);
    const std::string start = NextFiscalYearStart(period).utf8_string();
    const std::string where = " FROM main.Mouvements m JOIN main.ComptesCourants c ON c.Compte = m.Compte WHERE "
                              "m.DateOperation >= '" + start + "'";
    const std::string copy = "INSERT INTO next.Mouvements (" + MovementCopyColumns(false) + ") SELECT " +
                             MovementCopyColumns(true, "?1 + (row_number() OVER (ORDER BY c.rowid, m.rowid)) - 1", "m") +
                             where + " ORDER BY c.rowid, m.rowid";
    RunBesideRaw(state, {[&] {
                             wxSQLite3Database year, general;
                             OpenBenchFile(year, book.yearPath);
                             OpenBenchFile(general, book.generalPath);
                             const NextYearSyncResult result =
                                 SyncNextYearDatabase(year, general, book.nextPath, period);
                             if (result.outcome != NextYearSyncResult::Outcome::Updated)
                                 state.SkipWithError(("not updated: " + result.error).utf8_str().data());
                             return ReadTally{};
                         },
                         [&] {
                             sqlite3* year = OpenRawSqlite(book.yearPath);
                             sqlite3* general = OpenRawSqlite(book.generalPath);
                             RawExec(year, "ATTACH DATABASE '" + book.nextPath.utf8_string() + "' AS next");
                             RawExec(year, "BEGIN IMMEDIATE");
                             const long long count = RawInteger(year, "SELECT COUNT(*)" + where);
                             // The block of numbers, in one commit of the general base.
                             RawExec(general, "BEGIN IMMEDIATE");
                             const long long first = RawInteger(general, "SELECT Ordinal FROM Ordinals") + 1;
                             RawExec(general, "UPDATE Ordinals SET Ordinal = Ordinal + " + std::to_string(count) +
                                                  "; COMMIT");
                             sqlite3_stmt* st = nullptr;
                             if (sqlite3_prepare_v2(year, copy.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
                             sqlite3_bind_int64(st, 1, first);
                             if (sqlite3_step(st) != SQLITE_DONE) std::abort();
                             sqlite3_finalize(st);
                             RawExec(year, "DELETE FROM main.Mouvements WHERE Ordinal IN (SELECT m.Ordinal" + where +
                                               "); COMMIT; DETACH DATABASE next");
                             CloseRawSqlite(general);
                             CloseRawSqlite(year);
                             return ReadTally{};
                         },
                         [&] { book.PutBack(); }, [&] { book.PutBack(); }, [&] { return book.Moved(); },
                         [&] { return book.Moved(); }});
}
BENCHMARK_BESIDE_RAW(BM_UpdateMoving50000PostedRows)->Iterations(5);

} // namespace
