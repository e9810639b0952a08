// Opening the transaction dialog: its filling (with the beginning of its database transaction) and
// the deferred set-up (other accounts, the most-used and full third-party list, the category tree,
// the enable rules), with 5,000 third parties, 300 categories and 100 most-used names; beside it the
// raw SQLite reads of the same file the lists come from.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/TransactionDialogGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "entry/gui/MouvementCC.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/wxsqlite3.h>

namespace {

BenchBookSize DialogBook() {
    BenchBookSize size;
    size.years = 1;
    size.transactionsPerYear = 20000;
    size.thirdParties = 5000;
    return size;
}

wxArrayString Column(wxSQLite3Database& db, const char* sql) {
    wxArrayString out;
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow())
        out.Add(rs.GetAsString(0));
    return out;
}

void BM_OpenTransactionDialog(benchmark::State& state) {
    const BenchBookSize size = DialogBook();
    const wxString folder = BenchBookDataFolder(size);
    const wxString yearPath = BenchBookYearFile(folder, BenchBookYearLabels(size).back());
    wxSQLite3Database year, general;
    OpenBenchFile(year, yearPath);
    OpenBenchFile(general, BenchBookGeneralFile(folder));

    wxArrayString thirdParties = Column(year, "SELECT Tier FROM Tiers ORDER BY Tier");
    wxArrayString mostUsed;
    for (size_t i = 0; i < 100 && i < thirdParties.size(); ++i)
        mostUsed.Add(thirdParties[i * 7 % thirdParties.size()]);
    wxArrayString categories;
    for (int main = 0; main < 30; ++main)
        for (int sub = 0; sub < 10; ++sub)
            categories.Add(sub == 0 ? wxString::Format("Category %02d", main)
                                    : wxString::Format("Category %02d:Sub %d", main, sub));
    wxArrayString names = Column(year, "SELECT Instrument FROM Instruments ORDER BY Instrument");
    wxArrayString directions = Column(year, "SELECT Sens FROM Instruments ORDER BY Instrument");
    wxArrayString accounts = Column(year, "SELECT Compte FROM ComptesCourants ORDER BY Rank");
    wxArrayString empty;

    MouvementCCDTX data;
    data.Compte = accounts.empty() ? wxString() : accounts[0];
    data.AccountType = "Checking";
    data.YearDb = &year;
    data.GeneralDb = &general;
    data.FirstYear = data.LastYear = static_cast<int>(wxDateTime::Today().GetYear());
    data.NewTransaction = true;
    data.Ordinal = "-1";
    data.InstrumentLabels = data.InstrumentNames = &names;
    data.InstrumentDirections = &directions;
    data.TranslatedTerms = data.EnglishTerms = &names;
    data.ThirdParties = &thirdParties;
    data.MostUsedThirdParties = &mostUsed;
    data.Categories = &categories;
    data.Accounts = &accounts;
    data.Banks = &empty;
    sqlite3* raw = OpenRawSqlite(yearPath);
    RunBesideRaw(state, {[&] {
                             MouvementCC dialog(nullptr, "Financial account operation");
                             dialog.Data.CopyFrom(data);
                             dialog.TransferDataToWindow();
                             dialog.Show();
                             dialog.DeferredSetUp();
                             dialog.Update();
                             // The whole list ends the rows, after the most used names that fit and
                             // their separator.
                             const long long shown = dialog.ThirdPartyList->GetCount();
                             const long long whole = static_cast<long long>(thirdParties.size());
                             const bool endsWithAll =
                                 shown >= whole && dialog.ThirdPartyList->GetString(static_cast<unsigned>(shown - 1)) ==
                                                       thirdParties.Last();
                             dialog.Hide();
                             return ReadTally{endsWithAll ? whole : shown, 0};
                         }, // the dialog's transaction, which wrote nothing, ends with it
                         [&] {
                             const long long rows = RawQueryRows(raw, "SELECT Tier FROM Tiers ORDER BY Tier");
                             RawQueryRows(raw, "SELECT Compte FROM TousLesComptes");
                             return ReadTally{rows, 0};
                         }});
    CloseRawSqlite(raw);
    wxTheApp->Yield();
}
BENCHMARK_BESIDE_RAW(BM_OpenTransactionDialog);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
