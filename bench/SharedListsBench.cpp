// The first opening of a year whose third-party names are not in proper case (150 names, as an
// import brings them) on the newest year of the benchmark book: the loading of the shared lists
// with the repair of every name, beside the raw UPDATEs of the same rows, and beside the repair one
// name at a time, as it was made before.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/RenamesAcrossYears.h"
#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"
#include "datastore/SharedLists.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

constexpr int kBadNames = 150;

struct BadNamesYear {
    wxString scratch = MakeBenchScratchFolder();
    wxString path = scratch + "bad-names.db";
    std::vector<NameChange> repairs; // as the loading finds them: stored name, proper form

    BadNamesYear() {
        const BenchBookSize size;
        CopyBenchFile(BenchBookYearFile(BenchBookDataFolder(size), BenchBookYearLabels(size).back()), path);
        wxSQLite3Database db;
        OpenBenchFile(db, path);
        std::vector<wxString> names;
        {
            wxSQLite3ResultSet rs =
                db.ExecuteQuery(wxString::Format("SELECT Tier FROM Tiers LIMIT %d", kBadNames));
            while (rs.NextRow())
                names.push_back(rs.GetAsString(0));
        }
        WriteTransaction tr(db);
        for (const wxString& name : names) {
            const wxString shouted = name.Upper();
            for (const char* table : {"Tiers", "MouvementsType", "Mouvements", "MouvementsEnAttente"}) {
                wxSQLite3Statement st =
                    db.PrepareStatement(wxString("UPDATE ") + table + " SET Tier = ? WHERE Tier = ?");
                st.Bind(1, shouted);
                st.Bind(2, name);
                st.ExecuteUpdate();
            }
        }
        tr.Commit();
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Tier FROM Tiers ORDER BY Tier");
        while (rs.NextRow()) {
            const wxString stored = rs.GetAsString(0);
            if (RepairedThirdPartyName(stored) != stored)
                repairs.push_back({stored, RepairedThirdPartyName(stored)});
        }
    }
    ~BadNamesYear() { wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE); }
};

BadNamesYear& Year() {
    static BadNamesYear year;
    return year;
}

// The same row changes through the C API: the pairs in a temporary table, one UPDATE per table.
// The names left to repair after it.
ReadTally RawUpdates(const wxString& work) {
    sqlite3* db = OpenRawSqlite(work);
    RawExec(db, "BEGIN IMMEDIATE; CREATE TEMP TABLE r (o TEXT PRIMARY KEY, n TEXT)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO r VALUES (?, ?)", -1, &insert, nullptr);
    for (const NameChange& c : Year().repairs) {
        const wxScopedCharBuffer o = c.oldName.utf8_str(), n = c.newName.utf8_str();
        sqlite3_bind_text(insert, 1, o.data(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, n.data(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ReadTally tally;
    for (const char* table : {"Tiers", "MouvementsType", "Mouvements", "MouvementsEnAttente"})
        RawExec(db, std::string("UPDATE ") + table + " SET Tier = r.n FROM r WHERE " + table + ".Tier = r.o");
    RawExec(db, "COMMIT");
    CloseRawSqlite(db);
    return tally;
}

// What the work left: the rows of the shouted names that remain.
ReadTally LeftShouted(const wxString& work) {
    sqlite3* db = OpenRawSqlite(work);
    ReadTally tally;
    tally.rows = RawInteger(db, "SELECT COUNT(*) FROM Mouvements WHERE Tier = upper(Tier) AND Tier <> lower(Tier)");
    tally.sum = RawInteger(db, "SELECT COUNT(*) FROM Tiers WHERE Tier = upper(Tier) AND Tier <> lower(Tier)");
    CloseRawSqlite(db);
    return tally;
}

void BM_LoadSharedListsRepairingNames(benchmark::State& state) {
    const wxString work = Year().scratch + "work.db";
    size_t listed = 0;
    wxSQLite3Database db;
    const auto fresh = [&] {
        if (db.IsOpen()) db.Close();
        CopyBenchFile(Year().path, work);
    };
    RunBesideRaw(state, {[&] {
                             OpenBenchFile(db, work);
                             SharedLists lists;
                             LoadSharedLists(db, lists);
                             listed = lists.thirdParties.Of(db).size();
                             db.Close();
                             return ReadTally{};
                         },
                         [&] { return RawUpdates(work); }, fresh, fresh, [&] { return LeftShouted(work); },
                         [&] { return LeftShouted(work); }});
    state.counters["repaired"] = double(Year().repairs.size());
    state.counters["listed"] = double(listed);
}
BENCHMARK_BESIDE_RAW(BM_LoadSharedListsRepairingNames);

// The repair as it was: a transaction and a full scan of each table per name.
void BM_RepairNamesOneAtATime(benchmark::State& state) {
    const wxString work = Year().scratch + "work.db";
    const auto fresh = [&] { CopyBenchFile(Year().path, work); };
    RunBesideRaw(state, {[&] {
                             wxSQLite3Database db;
                             OpenBenchFile(db, work);
                             for (const NameChange& c : Year().repairs) {
                                 WriteTransaction tr(db);
                                 RenameInOpenYear(db, "Tiers", "Tier", c.oldName, c.newName);
                                 tr.Commit();
                             }
                             return ReadTally{};
                         },
                         [&] { return RawUpdates(work); }, fresh, fresh, [&] { return LeftShouted(work); },
                         [&] { return LeftShouted(work); }});
}
BENCHMARK_BESIDE_RAW(BM_RepairNamesOneAtATime)->Iterations(1);

// The names a reader of the open year first asks for (the transaction dialog's list), on the newest
// year of the bench book with 20,000 more third parties (a long-kept association), beside the same
// rows read by SQLite alone.
void BM_ReadOpenYearThirdParties(benchmark::State& state) {
    BenchBookSize size;
    size.newestYearExtraThirdParties = 20000;
    const wxString path = BenchBookNewestYearFile(size);
    wxSQLite3Database db;
    OpenBenchFile(db, path);
    sqlite3* raw = OpenRawSqlite(path);
    RunBesideRaw(state, {[&] {
                             OpenYearThirdParties names;
                             return ReadTally{static_cast<long long>(names.Of(db).size()), 0};
                         },
                         [&] {
                             return ReadTally{RawQueryRows(raw, "SELECT Tier FROM Tiers ORDER BY Tier"), 0};
                         }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_ReadOpenYearThirdParties);

} // namespace
