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
    sqlite3* raw = OpenRawSqlite(previous);
    RunBesideRaw(state, {[&] {
                             if (DeriveBudgetFromLastYear(db, previous, kAccount, yes) != BudgetDerivation::Created)
                                 state.SkipWithError("the budget was not made");
                             lines = ReadBudgetLines(db, kAccount).size();
                             // The budget's lines (mains with their subs, amounts rounded to units) are
                             // checked by its own tests; here both sides only have to give some.
                             return ReadTally{lines > 0, 0};
                         },
                         // SQLite alone: the same totals by category of last year's rows of the account.
                         [&] {
                             return ReadTally{
                                 RawQueryRows(raw, "SELECT Categorie, SUM(CASE WHEN DebitCredit = 'D' THEN "
                                                   "-Montant ELSE Montant END) FROM Mouvements WHERE Compte = "
                                                   "'Compte Courant' GROUP BY Categorie") > 0,
                                 0};
                         }});
    CloseRawSqlite(raw);
    state.counters["lines"] = static_cast<double>(lines);
    db.Close();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}

void BM_ReportAvailability(benchmark::State& state) {
    const wxString folder = BenchBookDataFolder();
    const std::vector<wxString> labels = BenchBookYearLabels();
    const wxString file = BenchBookYearFile(folder, labels.back());
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    ReportAvailabilityInput input;
    input.previousYearFile = BenchBookYearFile(folder, labels[labels.size() - 2]);
    sqlite3* raw = OpenRawSqlite(file);
    // SQLite alone asks the same questions: two accounts or more, any row, any budget line.
    RunBesideRaw(state, {[&] {
                             const ReportItemStates states = ComputeReportAvailability(db, input);
                             return ReadTally{states.global.value_or(false) + 2 * states.budgetReport.value_or(false), 0};
                         },
                         [&] {
                             const long long accounts =
                                 RawInteger(raw, "SELECT COUNT(*) FROM (SELECT 1 FROM TousLesComptes LIMIT 2)");
                             const long long rows = RawInteger(raw, "SELECT EXISTS (SELECT 1 FROM Mouvements)");
                             const long long budget = RawInteger(raw, "SELECT EXISTS (SELECT 1 FROM Budget)");
                             return ReadTally{(accounts >= 2 && rows) + 2 * budget, 0};
                         }});
    CloseRawSqlite(raw);
}

} // namespace

BENCHMARK_BESIDE_RAW(BM_BudgetFromLastYear);
BENCHMARK_BESIDE_RAW(BM_ReportAvailability)->Unit(benchmark::kMicrosecond);
