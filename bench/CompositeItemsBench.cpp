// The composite amount dialog on the newest year of the benchmark book (100,000 rows): loading a
// group of 200 items into its rows, and checking that a new reference is not taken yet (a
// reference nobody uses: every row is looked at). Beside each, SQLite alone on the same file.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "common/WriteTransaction.h"
#include "entry/CompositeItems.h"

#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const kReference = "Bench group of 200";

// A private copy of the newest year with one group of 200 items on its first Checking account.
struct Scratch {
    Scratch() {
        const BenchBookSize size;
        const wxString book = BenchBookDataFolder(size);
        label = BenchBookYearLabels(size).back();
        folder = MakeBenchScratchFolder();
        yearPath = folder + "/year.db";
        CopyBenchFile(BenchBookYearFile(book, label), yearPath);
        OpenBenchFile(year, yearPath);
        wxSQLite3ResultSet rs = year.ExecuteQuery(
            "SELECT Compte FROM ComptesCourants WHERE Type = 'Checking' ORDER BY RANK LIMIT 1");
        if (rs.NextRow()) account = rs.GetAsString(0);
        WriteTransaction tr(year);
        MovementRow row;
        row.compte = account;
        row.dateOperation = row.dateComptabilisation = label + "-06-15";
        row.instrument = "Check";
        row.debitCredit = "D";
        row.categorie = "Grouped debits";
        row.note = kReference;
        row.numGrandLivre = "0";
        row.tier = "Bench group";
        row.montant = "200000";
        row.nature = "Global";
        long long ordinal = 990000000;
        row.ordinal = wxString::Format("%lld", ordinal++);
        InsertMovement(year, MovementTable::Posted, row);
        row.nature = "Detail";
        row.montant = "1000";
        row.categorie = "Food";
        for (int i = 0; i < 200; ++i) {
            row.ordinal = wxString::Format("%lld", ordinal++);
            row.tier = wxString::Format("Member %03d", i);
            InsertMovement(year, MovementTable::Posted, row);
        }
        tr.Commit();
    }
    ~Scratch() {
        year.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    wxString folder, yearPath, label, account;
    wxSQLite3Database year;
};

void BM_LoadGroupOf200Items(benchmark::State& state) {
    Scratch s;
    sqlite3* raw = OpenRawSqlite(s.yearPath);
    const std::string account = s.account.utf8_string();
    RunBesideRaw(state, {[&] {
                             CompositeItems items;
                             items.Load(LoadCompositeItems(s.year, MovementTable::Posted, s.account, kReference),
                                        true);
                             return ReadTally{static_cast<long long>(items.Count()), 0};
                         },
                         // SQLite alone: the group's rows (its "Global" row and its items), then each
                         // item's member card.
                         [&] {
                             const long long rows = RawQueryRows(
                                 raw, "SELECT * FROM Mouvements WHERE Compte = '" + account + "' AND Note = '" +
                                          kReference +
                                          "' AND Nature IN ('Global', 'Detail', 'Multi', 'Split') ORDER BY Ordinal");
                             for (int i = 0; i < 200; ++i) {
                                 char name[32];
                                 std::snprintf(name, sizeof name, "Member %03d", i);
                                 RawQueryRows(raw, std::string("SELECT NCarte FROM Tiers WHERE Tier = '") + name + "'");
                             }
                             return ReadTally{rows - 1, 0};
                         }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_LoadGroupOf200Items);

void BM_ReferenceNotInUse(benchmark::State& state) {
    Scratch s;
    sqlite3* raw = OpenRawSqlite(s.yearPath);
    RunBesideRaw(state,
                 {[&] { return ReadTally{CompositeReferenceInUse(s.year, "A reference nobody uses"), 0}; },
                  [&] {
                      return ReadTally{
                          RawQueryRows(raw, "SELECT 1 FROM Mouvements WHERE Note = 'A reference nobody uses' LIMIT 1"),
                          0};
                  }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_ReferenceNotInUse);

} // namespace
