// A Preferences OK that moves the pending cut-off by ten days on a year of 100,000 transactions over
// 8 accounts: the row stored, then the rows sent across the new cut-off. Each iteration moves the
// cut-off ten days back or forth, so the book keeps its shape. Beside it, the raw SQL of the same
// move on the same file.
#include "accounts/PreferencesStore.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/SharedLists.h"
#include "datastore/YearSchema.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

namespace {

constexpr int kRows = 100000;
const char* const kToday = "2026-06-15";

struct LargeYear {
    wxString folder;
    wxSQLite3Database year;
    wxSQLite3Database general;
    SharedLists lists;

    LargeYear() {
        char tmpl[] = "/tmp/qx-bench-XXXXXX";
        folder = wxString::FromUTF8(mkdtemp(tmpl));
        const wxString path = folder + "/Quendrix2026.db";
        if (!CreateYearDatabase(path).ok) std::abort();
        if (!CreateGeneralDatabase(general, folder + "/Quendrix.db")) std::abort();
        general.ExecuteUpdate("UPDATE Preferences SET DaysInAdvance = 15");
        year.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        wxSQLite3Transaction tr(&year);
        for (int a = 0; a < 8; ++a) {
            const wxString name = wxString::Format("Account %d", a);
            wxSQLite3Statement own =
                year.PrepareStatement("INSERT INTO ComptesCourants (Compte, SoldeInitial, RANK, Type) VALUES "
                                      "(?, 1000, ?, 'Checking')");
            own.Bind(1, name);
            own.Bind(2, a);
            own.ExecuteUpdate();
            wxSQLite3Statement all = year.PrepareStatement(
                "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Checking', ?)");
            all.Bind(1, name);
            all.Bind(2, a);
            all.ExecuteUpdate();
        }
        // Spread over the whole year; those after the cut-off of 15 days are pending, as the
        // opening leaves them.
        const wxString cutoff = "2026-06-30";
        const wxDateTime start(1, wxDateTime::Jan, 2026);
        for (int i = 0; i < kRows; ++i) {
            const wxString date = (start + wxDateSpan::Days(i * 365 / kRows)).FormatISODate();
            wxSQLite3Statement st = year.PrepareStatement(
                wxString("INSERT INTO ") + (date > cutoff ? "MouvementsEnAttente" : "Mouvements") +
                " (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, DebitCredit, "
                "Montant, "
                "Categorie, Note, Rapprochement, Nature, NumGrandLivre, NoteDetail, DateValidationRap) "
                "VALUES "
                "(?, ?, ?, ?, 'Check', 'Grocer', 'D', ?, 'Food', 'note', '', '', '0', '', '')");
            st.Bind(1, i + 1);
            st.Bind(2, wxString::Format("Account %d", i % 8));
            st.Bind(3, date);
            st.Bind(4, date);
            st.Bind(5, 100 + (i * 7919) % 250000);
            st.ExecuteUpdate();
        }
        tr.Commit();
        LoadSharedLists(year, lists);
    }
    ~LargeYear() {
        year.Close();
        general.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
};

LargeYear& Book() {
    static wxInitializer init;
    static LargeYear book;
    return book;
}

void BM_PreferencesOkMovesCutoffTenDays(benchmark::State& state) {
    LargeYear& book = Book();
    UserPreferences row;
    LoadUserPreferences(book.general, row);
    PreferencesChange change;
    change.openYearLabel = change.currentYearLabel = "2026";
    change.todayIso = kToday;
    change.oldCutoff = "2026-06-30";
    size_t moved = 0;
    for (auto _ : state) {
        row.daysInAdvance = row.daysInAdvance == 15 ? 5 : 15;
        StorePreferences(book.general, row);
        change.daysInAdvance = row.daysInAdvance;
        const PreferencesFollowUp done = FollowUpStoredPreferences(book.year, book.lists, change);
        if (done.moved.failed) state.SkipWithError("the move failed");
        moved += done.moved.moved;
        change.oldCutoff = done.cutoff;
    }
    state.counters["rows moved"] = benchmark::Counter(static_cast<double>(moved) / state.iterations());
    // Left as it was found, for the raw SQL measure.
    if (change.oldCutoff != "2026-06-30") {
        row.daysInAdvance = 15;
        StorePreferences(book.general, row);
        change.daysInAdvance = 15;
        FollowUpStoredPreferences(book.year, book.lists, change);
    }
}
BENCHMARK(BM_PreferencesOkMovesCutoffTenDays)->Unit(benchmark::kMillisecond);

// The same work in plain SQL: the row, then the rows between the two cut-offs copied and deleted in
// one transaction.
void BM_RawSqlMovesCutoffTenDays(benchmark::State& state) {
    LargeYear& book = Book();
    bool earlier = true;
    for (auto _ : state) {
        book.general.ExecuteUpdate(earlier ? "UPDATE Preferences SET DaysInAdvance = 5"
                                           : "UPDATE Preferences SET DaysInAdvance = 15");
        const char* from = earlier ? "Mouvements" : "MouvementsEnAttente";
        const char* to = earlier ? "MouvementsEnAttente" : "Mouvements";
        const wxString where = earlier ? "DateOperation > '2026-06-20'" : "DateOperation <= '2026-06-30'";
        book.year.ExecuteUpdate("BEGIN IMMEDIATE");
        book.year.ExecuteUpdate(
            wxString::Format("INSERT INTO %s SELECT * FROM %s WHERE %s", to, from, where));
        book.year.ExecuteUpdate(wxString::Format("DELETE FROM %s WHERE %s", from, where));
        book.year.ExecuteUpdate("COMMIT");
        earlier = !earlier;
    }
}
BENCHMARK(BM_RawSqlMovesCutoffTenDays)->Unit(benchmark::kMillisecond);

} // namespace
