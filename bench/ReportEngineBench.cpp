// The three reports of one year of the 10-year book, each beside SQLite's own GROUP BY of the same
// rows on the same file.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "reports/ReportEngine.h"

#include <benchmark/benchmark.h>
#include <wx/wxsqlite3.h>

namespace {

// A whole year of the book (the one before the current, which is still being filled).
wxString YearLabel() {
    const std::vector<wxString> labels = BenchBookYearLabels();
    return labels[labels.size() - 2];
}

ReportRequest Request(ReportKind kind) {
    ReportRequest r;
    r.kind = kind;
    long year = 0;
    YearLabel().ToLong(&year);
    r.startYear = r.endYear = static_cast<int>(year);
    r.excludedCategories = DefaultExcludedCategories();
    r.budgetAccount = ""; // the book's budget is kept for every account
    return r;
}

std::string RawSql(const wxString& label, const wxString& table) {
    wxString excluded;
    for (const wxString& name : DefaultExcludedCategories())
        excluded += (excluded.empty() ? "'" : ",'") + name + "'";
    return ("SELECT " + label +
            ", substr(DateOperation, 6, 2), DebitCredit, SUM(CASE WHEN DebitCredit = 'D' THEN -Montant ELSE "
            "Montant END) FROM " +
            table +
            " WHERE DateOperation BETWEEN '" + YearLabel() + "-01-00' AND '" + YearLabel() +
            "-12-32' AND Nature != 'Global' AND Instrument != 'Update value' AND Categorie NOT IN (" +
            excluded + ") GROUP BY 1, 2, 3")
        .utf8_string();
}

void BM_Report(benchmark::State& state) {
    const auto kind = static_cast<ReportKind>(state.range(0));
    const wxString file = BenchBookYearFile(BenchBookDataFolder(), YearLabel());
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    const ReportRequest request = Request(kind);
    const wxString label = kind == ReportKind::ByThirdParties ? "Tier" : "Categorie";
    sqlite3* raw = OpenRawSqlite(file);
    // Both add up the amounts the report holds, credits less debits: the raw side's groups, the
    // report's totals of the whole period.
    RunBesideRaw(state, {[&] {
                             const ReportData data = BuildReportData(db, request);
                             // The budget comparison's rows are the budget's, in whole units: only
                             // the two reports of amounts are summed.
                             if (kind == ReportKind::BudgetComparison) return ReadTally{1, 0};
                             return ReadTally{1, kind == ReportKind::ByThirdParties
                                                     ? data.creditTotals[0] - data.debitTotals[0]
                                                     : data.categoryTotals[0]};
                         },
                         [&] {
                             ReadTally tally{1, RawQueryTally(raw, RawSql(label, "Mouvements"), 3).sum};
                             if (kind == ReportKind::BudgetComparison) {
                                 RawQueryTally(raw, RawSql(label, "MouvementsEnAttente"), 3);
                                 tally.sum = 0;
                             }
                             return tally;
                         }});
    CloseRawSqlite(raw);
    state.counters["report_rows"] = static_cast<double>(BuildReportData(db, request).RowCount(true));
}

} // namespace

BENCHMARK_BESIDE_RAW(BM_Report)
    ->ArgName("kind")
    ->Arg(static_cast<int>(ReportKind::ByCategories))
    ->Arg(static_cast<int>(ReportKind::ByThirdParties))
    ->Arg(static_cast<int>(ReportKind::BudgetComparison))
    ->Unit(benchmark::kMillisecond);
