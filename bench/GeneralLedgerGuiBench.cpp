// The general ledger window on a whole year of the 10-year book (100,000 rows): Generate, from the
// file to the grid filled, sized and shown. Beside it, SQLite's own SELECT of the same rows.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/GeneralLedgerGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "reports/gui/GrandLivre.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>

namespace {

void BM_GenerateLedgerWindow(benchmark::State& state) {
    const std::vector<wxString> labels = BenchBookYearLabels();
    const wxString label = labels[labels.size() - 2];
    const wxString folder = BenchBookDataFolder();
    const wxString file = BenchBookYearFile(folder, label);
    auto* dialog = new GrandLivre(nullptr, "Grand Livre");
    GrandLivreDTX& data = dialog->Data();
    data.DataFolder = folder;
    data.DataFolderName = "Quendrix";
    data.DatabaseFiles.Add(file);
    data.LedgerStartYear = data.LedgerEndYear = label;
    data.CurrentExerciseText = label;
    data.LedgerDatabasePath = file;
    dialog->TransferDataToWindow();
    dialog->Show();
    sqlite3* raw = OpenRawSqlite(file);
    const std::string sql = ("SELECT Compte, Ordinal, DateOperation, Note, NumGrandLivre, Categorie, Tier, "
                             "DebitCredit, Montant FROM Mouvements WHERE COALESCE(Nature, '') != 'Global' AND "
                             "DateOperation BETWEEN '" +
                             label + "-01-01' AND '" + label + "-12-31' ORDER BY Compte, DateOperation, Categorie")
                                .utf8_string();
    // The grid ends with a line of totals: the raw side counts it too.
    RunBesideRaw(state, {[&] {
                             if (!dialog->Generate()) state.SkipWithError("not generated");
                             dialog->Update();
                             wxYield();
                             return ReadTally{dialog->Grid()->GetNumberRows(), 0};
                         },
                         [&] { return ReadTally{RawQueryRows(raw, sql) + 1, 0}; }});
    CloseRawSqlite(raw);
    state.counters["grid_rows"] = static_cast<double>(dialog->Grid()->GetNumberRows());
    dialog->Destroy();
    wxYield();
}

} // namespace

BENCHMARK_BESIDE_RAW(BM_GenerateLedgerWindow);

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
