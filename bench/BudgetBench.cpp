// A budget made from a whole year of the 10-year book, and the report menu's availability rule,
// each beside SQLite alone on the same file.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "reports/Budget.h"
#include "reports/ReportAvailability.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

class AlwaysYes : public BudgetQuestions {
public:
    bool ConfirmNewBudget(const wxString&, bool) override { return true; }
};

const char* const kAccount = "Compte Courant";

void BM_BudgetFromLastYear(benchmark::State& state) {
    const wxString folder = BenchBookDataFolder();
    const std::vector<wxString> labels = BenchBookYearLabels();
    const wxString previous = BenchBookYearFile(folder, labels[labels.size() - 2]);
    const wxString scratch = MakeBenchScratchFolder();
    const wxString target = scratch + "/current.db";
    CopyBenchFile(BenchBookYearFile(folder, labels.back()), target);
    wxSQLite3Database db;
    OpenBenchFile(db, target);
    AlwaysYes yes;
    size_t lines = 0;
    for (auto _ : state) {
        if (DeriveBudgetFromLastYear(db, previous, kAccount, yes) != BudgetDerivation::Created)
            state.SkipWithError("the budget was not made");
        lines = ReadBudgetLines(db, kAccount).size();
    }
    state.counters["lines"] = static_cast<double>(lines);
    db.Close();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    // SQLite alone: the same totals by category of last year's rows of the account.
    SetRawSeconds(state, RawQuerySeconds(previous,
                                         "SELECT Categorie, SUM(CASE WHEN DebitCredit = 'D' THEN -Montant "
                                         "ELSE Montant END) FROM Mouvements WHERE Compte = 'Compte Courant' "
                                         "GROUP BY Categorie"));
}

void BM_ReportAvailability(benchmark::State& state) {
    const wxString folder = BenchBookDataFolder();
    const std::vector<wxString> labels = BenchBookYearLabels();
    const wxString file = BenchBookYearFile(folder, labels.back());
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    ReportAvailabilityInput input;
    input.previousYearFile = BenchBookYearFile(folder, labels[labels.size() - 2]);
    for (auto _ : state) {
        const ReportItemStates states = ComputeReportAvailability(db, input);
        benchmark::DoNotOptimize(states.budgetReport);
    }
    // The full reads the rule would make if it read the tables instead of asking whether rows exist.
    SetRawSeconds(state, RawQuerySeconds(file, "SELECT * FROM Mouvements") +
                             RawQuerySeconds(file, "SELECT * FROM Budget"));
}

} // namespace

BENCHMARK(BM_BudgetFromLastYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportAvailability)->Unit(benchmark::kMicrosecond);
