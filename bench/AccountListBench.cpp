// Deleting an account from a year of 100,000 posted transactions over 8 accounts: the checks
// (posted, pending, share operations, share accounts it serves), the deletion and the renumbering,
// against the same statements run raw on the same file.
#include "accounts/AccountList.h"
#include "common/WriteTransaction.h"
#include "datastore/YearSchema.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

namespace {

struct BusyYear {
    wxString folder;
    wxSQLite3Database db;

    BusyYear() {
        char tmpl[] = "/tmp/qx-bench-XXXXXX";
        folder = wxString::FromUTF8(mkdtemp(tmpl));
        const wxString path = folder + "/Quendrix2024.db";
        if (!CreateYearDatabase(path).ok) std::abort();
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        WriteTransaction tr(db);
        for (int a = 0; a < 8; ++a)
            AddAccount(wxString::Format("Account %d", a), a);
        wxSQLite3Statement st = db.PrepareStatement(
            "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
            "DebitCredit, Montant, Categorie, Note) VALUES (?, ?, ?, ?, 'Check', 'Grocer', 'D', 1234, "
            "'Food', '')");
        for (int i = 0; i < 100000; ++i) {
            const wxString date = wxString::Format("2024-%02d-%02d", 1 + i % 12, 1 + i % 28);
            st.Bind(1, i + 1);
            st.Bind(2, wxString::Format("Account %d", i % 8));
            st.Bind(3, date);
            st.Bind(4, date);
            st.ExecuteUpdate();
            st.Reset();
        }
        tr.Commit();
    }
    ~BusyYear() {
        db.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    void AddAccount(const wxString& name, int rank) {
        wxSQLite3Statement st = db.PrepareStatement(
            "INSERT INTO ComptesCourants (Compte, SoldeInitial, RANK, Type) VALUES (?, 0, ?, 'Checking')");
        st.Bind(1, name);
        st.Bind(2, rank);
        st.ExecuteUpdate();
        wxSQLite3Statement all =
            db.PrepareStatement("INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Checking', ?)");
        all.Bind(1, name);
        all.Bind(2, rank);
        all.ExecuteUpdate();
    }
};

BusyYear& Year() {
    static wxInitializer init;
    static BusyYear year;
    return year;
}

// An account without rows: every check reads the whole table, the slowest case.
void BM_DeleteAccountWithChecks(benchmark::State& state) {
    BusyYear& year = Year();
    for (auto _ : state) {
        state.PauseTiming();
        year.AddAccount("Spare", 3);
        state.ResumeTiming();
        if (DeleteAccount(year.db, "Spare").outcome != DeleteOutcome::Deleted)
            state.SkipWithError("not deleted");
    }
}
BENCHMARK(BM_DeleteAccountWithChecks)->Unit(benchmark::kMillisecond);

// An account with rows: refused at its first row.
void BM_RefuseAccountWithRows(benchmark::State& state) {
    BusyYear& year = Year();
    for (auto _ : state)
        if (DeleteAccount(year.db, "Account 7").outcome != DeleteOutcome::HasTransactions)
            state.SkipWithError("not refused");
}
BENCHMARK(BM_RefuseAccountWithRows)->Unit(benchmark::kMillisecond);

// The same statements by hand: the four checks, the two deletions and the renumbering.
void BM_RawDeleteAccount(benchmark::State& state) {
    BusyYear& year = Year();
    wxSQLite3Database& db = year.db;
    for (auto _ : state) {
        state.PauseTiming();
        year.AddAccount("Spare", 3);
        state.ResumeTiming();
        db.ExecuteUpdate("BEGIN IMMEDIATE");
        for (const char* sql : {"SELECT 1 FROM Mouvements WHERE Compte = 'Spare' LIMIT 1",
                                "SELECT 1 FROM MouvementsEnAttente WHERE Compte = 'Spare' LIMIT 1",
                                "SELECT 1 FROM ComptesTitres WHERE CompteAssocie = 'Spare' LIMIT 1"}) {
            wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
            if (rs.NextRow()) state.SkipWithError("in use");
        }
        db.ExecuteUpdate("DELETE FROM ComptesCourants WHERE Compte = 'Spare'");
        db.ExecuteUpdate("DELETE FROM TousLesComptes WHERE Compte = 'Spare'");
        db.ExecuteUpdate("UPDATE TousLesComptes SET Rank = (SELECT COUNT(*) FROM TousLesComptes t "
                         "WHERE t.Rank < TousLesComptes.Rank)");
        db.ExecuteUpdate("COMMIT");
    }
}
BENCHMARK(BM_RawDeleteAccount)->Unit(benchmark::kMillisecond);

} // namespace
