// Deleting an account from the newest year of the benchmark book (100,000 transactions): the
// checks (posted, pending, share operations, share accounts it serves), the deletion and the
// renumbering of the others, beside the same statements run by SQLite alone on the same file.
#include "accounts/AccountList.h"
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// An account without rows, ranked first so that every other account is renumbered after it goes:
// each check reads its whole table, the slowest deletion there is.
const char* const kAddSpare =
    "UPDATE TousLesComptes SET Rank = Rank + 1;"
    "INSERT INTO ComptesCourants (Compte, SoldeInitial, RANK, Type) "
    "VALUES ('Spare', 0, 0, 'Checking');"
    "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES ('Spare', 'Checking', 0)";

struct YearCopy {
    wxString scratch = MakeBenchScratchFolder();
    wxString path;
    YearCopy() {
        const BenchBookSize size;
        path = scratch + "year.db";
        CopyBenchFile(BenchBookYearFile(BenchBookDataFolder(size), BenchBookYearLabels(size).back()), path);
    }
    ~YearCopy() { wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE); }
};

void BM_DeleteAccountWithChecks(benchmark::State& state) {
    YearCopy year;
    wxSQLite3Database db;
    OpenBenchFile(db, year.path);
    sqlite3* raw = OpenRawSqlite(year.path);
    const auto addSpare = [&] { RawExec(raw, std::string("BEGIN;") + kAddSpare + ";COMMIT"); };
    // Both leave the accounts without the spare one, the others renumbered from 0.
    const auto accounts = [&] {
        return ReadTally{RawInteger(raw, "SELECT COUNT(*) FROM TousLesComptes"),
                         RawInteger(raw, "SELECT SUM(Rank) FROM TousLesComptes")};
    };
    RunBesideRaw(state, {[&] {
                             if (DeleteAccount(db, "Spare").outcome != DeleteOutcome::Deleted)
                                 state.SkipWithError("not deleted");
                             return ReadTally{};
                         },
                         [&] {
                             RawExec(raw, "BEGIN IMMEDIATE");
                             for (const char* check : {"SELECT 1 FROM Mouvements WHERE Compte = 'Spare' LIMIT 1",
                                                       "SELECT 1 FROM MouvementsEnAttente WHERE Compte = 'Spare' LIMIT 1",
                                                       "SELECT 1 FROM ComptesTitres WHERE CompteAssocie = 'Spare' LIMIT 1"})
                                 if (RawQueryRows(raw, check) != 0) std::abort();
                             RawExec(raw, "DELETE FROM ComptesCourants WHERE Compte = 'Spare';"
                                          "DELETE FROM TousLesComptes WHERE Compte = 'Spare';"
                                          "UPDATE TousLesComptes SET Rank = Rank - 1;"
                                          "COMMIT");
                             return ReadTally{};
                         },
                         addSpare, addSpare, accounts, accounts});
    CloseRawSqlite(raw);
    db.Close();
}
BENCHMARK_BESIDE_RAW(BM_DeleteAccountWithChecks);

// An account with rows: refused at its first row, nothing written.
void BM_RefuseAccountWithRows(benchmark::State& state) {
    const BenchBookSize size;
    const wxString file = BenchBookYearFile(BenchBookDataFolder(size), BenchBookYearLabels(size).back());
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    const wxString account = db.ExecuteQuery("SELECT Compte FROM Mouvements LIMIT 1").GetAsString(0);
    wxString quoted = account;
    quoted.Replace("'", "''");
    const std::string sql = "SELECT 1 FROM Mouvements WHERE Compte = '" + quoted.utf8_string() + "' LIMIT 1";
    sqlite3* raw = OpenRawSqlite(file);
    RunBesideRaw(state,
                 {[&] { return ReadTally{DeleteAccount(db, account).outcome == DeleteOutcome::HasTransactions, 0}; },
                  [&] { return ReadTally{RawQueryRows(raw, sql), 0}; }});
    CloseRawSqlite(raw);
    db.Close();
}
BENCHMARK_BESIDE_RAW(BM_RefuseAccountWithRows);

} // namespace
