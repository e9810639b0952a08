// Creating the next year's database from a large open year: 100,000 posted transactions, 3,000
// pending ones (a third of them in the next year) and 2,000 share operations over 8 accounts.
#include "datastore/NextYearCreation.h"
#include "datastore/YearSchema.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

namespace {

struct LargeYear {
    wxString folder;
    wxString path;

    LargeYear() {
        char tmpl[] = "/tmp/qx-bench-XXXXXX";
        folder = wxString::FromUTF8(mkdtemp(tmpl));
        path = folder + "/Quendrix2024.db";
        if (!CreateYearDatabase(path).ok) std::abort();
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        wxSQLite3Transaction tr(&db);
        for (int a = 0; a < 8; ++a) {
            wxSQLite3Statement st = db.PrepareStatement("INSERT INTO ComptesCourants (Compte, SoldeInitial, "
                                                        "RANK, Type) VALUES (?, 1000, ?, 'Checking')");
            st.Bind(1, wxString::Format("Account %d", a));
            st.Bind(2, a);
            st.ExecuteUpdate();
            wxSQLite3Statement all = db.PrepareStatement(
                "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Checking', ?)");
            all.Bind(1, wxString::Format("Account %d", a));
            all.Bind(2, a);
            all.ExecuteUpdate();
        }
        int ordinal = 1;
        for (const char* table : {"Mouvements", "MouvementsEnAttente"}) {
            const int rows = wxString(table) == "Mouvements" ? 100000 : 3000;
            wxSQLite3Statement st = db.PrepareStatement(
                wxString("INSERT INTO ") + table +
                " (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, DebitCredit, "
                "Montant, "
                "Categorie, Note) VALUES (?, ?, ?, ?, 'Check', 'Grocer', 'D', 1234, 'Food', 'note')");
            for (int i = 0; i < rows; ++i) {
                const int year = wxString(table) == "Mouvements" || i % 3 ? 2024 : 2025;
                const wxString date = wxString::Format("%d-%02d-%02d", year, 1 + i % 12, 1 + i % 28);
                st.Bind(1, ordinal++);
                st.Bind(2, wxString::Format("Account %d", i % 8));
                st.Bind(3, date);
                st.Bind(4, date);
                st.ExecuteUpdate();
                st.Reset();
            }
        }
        wxSQLite3Statement shares = db.PrepareStatement(
            "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre) "
            "VALUES (?, 'PEA', ?, 'Buy', 'ORANGE', 1)");
        for (int i = 0; i < 2000; ++i) {
            shares.Bind(1, ordinal++);
            shares.Bind(2, wxString::Format("%d-%02d-01", i % 2 ? 2024 : 2025, 1 + i % 12));
            shares.ExecuteUpdate();
            shares.Reset();
        }
        tr.Commit();
    }
    ~LargeYear() { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }
};

void BM_CreateNextYearDatabase(benchmark::State& state) {
    static wxInitializer init;
    static LargeYear year;
    NextYearCreationInput input;
    input.oldPath = year.path;
    input.newPath = year.folder + "/Quendrix2025.db";
    input.oldLabel = "2024";
    input.newLabel = "2025";
    const wxString pristine = year.folder + "/pristine.db";
    wxCopyFile(year.path, pristine);
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts from the same open year, since a creation moves rows out of it.
        wxRemoveFile(input.newPath);
        wxCopyFile(pristine, year.path);
        state.ResumeTiming();
        const NextYearCreationResult result = CreateNextYearDatabase(input);
        if (result.outcome != NextYearCreationResult::Outcome::Created)
            state.SkipWithError("creation failed");
    }
}
BENCHMARK(BM_CreateNextYearDatabase)->Unit(benchmark::kMillisecond);

} // namespace
