// The opening posting 20,000 due pending rows of the open year (the newest of the benchmark book)
// into its transactions. Beside it, SQLite alone posting the same rows: the numbers taken from the
// general base's counter as one block in one commit, the rows copied under them in the order of
// their old numbers and deleted from the pending ones, in one transaction of the yearly file.
// Before each side's turn, untimed, the yearly file and the general base are put back as they were.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/FiscalYear.h"
#include "datastore/PendingPosting.h"
#include "datastore/YearSchema.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// 20,000 due rows; a smoke run's small book has fewer rows in its year.
const int kDueRows = BenchSmokeRun() ? 500 : 20000;
constexpr long long kFirstNumber = 1000000001;

struct PostingBook {
    wxString scratch, label, pristineYear, pristineGeneral, yearPath, generalPath;

    PostingBook() {
        const BenchBookSize size;
        const wxString book = BenchBookDataFolder(size);
        label = BenchBookYearLabels(size).back();
        scratch = MakeBenchScratchFolder();
        pristineYear = scratch + "pristine-year.db";
        pristineGeneral = scratch + "pristine-general.db";
        yearPath = scratch + "Quendrix" + label + ".db";
        generalPath = scratch + "Quendrix.db";
        CopyBenchFile(BenchBookYearFile(book, label), pristineYear);
        CopyBenchFile(BenchBookGeneralFile(book), pristineGeneral);
        // 20,000 pending rows of the open year, all due: copies of its own rows of cash accounts
        // under numbers above the counter's, which is then brought up to them.
        sqlite3* year = OpenRawSqlite(pristineYear);
        RawExec(year, "BEGIN; DELETE FROM MouvementsEnAttente; INSERT INTO MouvementsEnAttente SELECT 900000000 + "
                      "Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, Tier, DebitCredit, Montant, "
                      "Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail, DateValidationRap FROM "
                      "Mouvements WHERE Compte IN (SELECT Compte FROM ComptesCourants) AND DateOperation LIKE '" +
                          label.utf8_string() + "-%' ORDER BY Ordinal LIMIT " + std::to_string(kDueRows) +
                          "; COMMIT");
        if (RawInteger(year, "SELECT COUNT(*) FROM MouvementsEnAttente") != kDueRows) std::abort();
        CloseRawSqlite(year);
        sqlite3* general = OpenRawSqlite(pristineGeneral);
        RawExec(general, "UPDATE Ordinals SET Ordinal = " + std::to_string(kFirstNumber - 1));
        CloseRawSqlite(general);
    }
    ~PostingBook() { wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE); }

    void PutBack() const {
        CopyBenchFile(pristineYear, yearPath);
        CopyBenchFile(pristineGeneral, generalPath);
    }
    // The posted rows as the year holds them, and the numbers they took.
    ReadTally Posted() const {
        sqlite3* year = OpenRawSqlite(yearPath);
        const std::string posted = " FROM Mouvements WHERE Ordinal >= " + std::to_string(kFirstNumber);
        ReadTally tally;
        tally.rows = RawInteger(year, "SELECT COUNT(*)" + posted) +
                     RawInteger(year, "SELECT COUNT(*) FROM MouvementsEnAttente");
        tally.sum = RawInteger(year, "SELECT TOTAL(Montant) + TOTAL(Ordinal - " + std::to_string(kFirstNumber) +
                                         ") + TOTAL(length(Note))" + posted);
        CloseRawSqlite(year);
        return tally;
    }
};


void BM_PostingDuePendingRowsAtTheOpening(benchmark::State& state) {
    static const PostingBook book;
    const ExercisePeriod period = ExercisePeriodOfLabel(book.label, 1, 12);
    const std::string cutoff = book.label.utf8_string() + "-12-31";
    const std::string due = " FROM MouvementsEnAttente WHERE DateOperation <= '" + cutoff + "'";
    const std::string copy = "INSERT INTO Mouvements (" + MovementCopyColumns(false) + ") SELECT " +
                             MovementCopyColumns(true, "?1 + (row_number() OVER (ORDER BY Ordinal)) - 1") + due + " ORDER BY Ordinal";
    RunBesideRaw(state, {[&] {
                             wxSQLite3Database year, general;
                             OpenBenchFile(year, book.yearPath);
                             OpenBenchFile(general, book.generalPath);
                             const PostingResult result =
                                 PostDuePendingTransactions(year, general, cutoff, period, wxString());
                             if (result.failed || result.postedInOpenYear != kDueRows)
                                 state.SkipWithError(("not posted: " + result.error).utf8_str().data());
                             return ReadTally{};
                         },
                         [&] {
                             sqlite3* year = OpenRawSqlite(book.yearPath);
                             sqlite3* general = OpenRawSqlite(book.generalPath);
                             RawExec(year, "BEGIN IMMEDIATE");
                             const long long count = RawInteger(year, "SELECT COUNT(*)" + due);
                             RawExec(general, "BEGIN IMMEDIATE");
                             const long long first = RawInteger(general, "SELECT Ordinal FROM Ordinals") + 1;
                             RawExec(general, "UPDATE Ordinals SET Ordinal = Ordinal + " + std::to_string(count) +
                                                  "; COMMIT");
                             sqlite3_stmt* st = nullptr;
                             if (sqlite3_prepare_v2(year, copy.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
                             sqlite3_bind_int64(st, 1, first);
                             if (sqlite3_step(st) != SQLITE_DONE) std::abort();
                             sqlite3_finalize(st);
                             RawExec(year, "DELETE" + due + "; COMMIT");
                             CloseRawSqlite(general);
                             CloseRawSqlite(year);
                             return ReadTally{};
                         },
                         [&] { book.PutBack(); }, [&] { book.PutBack(); }, [&] { return book.Posted(); },
                         [&] { return book.Posted(); }});
}
BENCHMARK_BESIDE_RAW(BM_PostingDuePendingRowsAtTheOpening)->Iterations(9);

} // namespace
