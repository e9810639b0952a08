// The general ledger of a whole year of the 10-year book (100,000 rows): the rows with their
// running balance and totals, beside SQLite's own SELECT of the same rows in the ledger's order.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "reports/GeneralLedger.h"

#include <benchmark/benchmark.h>

namespace {

// A whole year of the book (the one before the current, which is still being filled).
wxString YearLabel() {
    const std::vector<wxString> labels = BenchBookYearLabels();
    return labels[labels.size() - 2];
}

void BM_GeneralLedgerYear(benchmark::State& state) {
    const wxString file = BenchBookYearFile(BenchBookDataFolder(), YearLabel());
    const wxString start = YearLabel() + "-01-01", end = YearLabel() + "-12-31";
    size_t rows = 0;
    for (auto _ : state) {
        const LedgerResult ledger = BuildGeneralLedger({file}, start, end);
        if (!ledger.ok) state.SkipWithError(ledger.error.utf8_string().c_str());
        rows = ledger.rows.size();
        benchmark::DoNotOptimize(ledger.balanceCents);
    }
    state.counters["rows"] = static_cast<double>(rows);
    SetRawSeconds(
        state, RawQuerySeconds(file, ("SELECT Compte, Ordinal, DateOperation, Note, NumGrandLivre, "
                                      "Categorie, Tier, DebitCredit, Montant FROM Mouvements WHERE "
                                      "COALESCE(Nature, '') != 'Global' AND DateOperation BETWEEN '" +
                                      start + "' AND '" + end + "' ORDER BY Compte, DateOperation, Categorie")
                                         .utf8_string()));
}

// Two files: the last two full years, read and merged into one ledger order.
void BM_GeneralLedgerTwoYears(benchmark::State& state) {
    const std::vector<wxString> labels = BenchBookYearLabels();
    const wxString folder = BenchBookDataFolder();
    const std::vector<wxString> files = {BenchBookYearFile(folder, labels[labels.size() - 3]),
                                         BenchBookYearFile(folder, labels[labels.size() - 2])};
    const wxString start = labels[labels.size() - 3] + "-01-01", end = labels[labels.size() - 2] + "-12-31";
    size_t rows = 0;
    for (auto _ : state) {
        const LedgerResult ledger = BuildGeneralLedger(files, start, end);
        rows = ledger.rows.size();
        benchmark::DoNotOptimize(ledger.balanceCents);
    }
    state.counters["rows"] = static_cast<double>(rows);
    const std::string sql =
        ("SELECT Compte, Ordinal, DateOperation, Note, NumGrandLivre, Categorie, Tier, "
         "DebitCredit, Montant FROM Mouvements WHERE COALESCE(Nature, '') != 'Global' AND "
         "DateOperation BETWEEN '" +
         start + "' AND '" + end + "' ORDER BY Compte, DateOperation, Categorie")
            .utf8_string();
    SetRawSeconds(state, RawQuerySeconds(files[0], sql) + RawQuerySeconds(files[1], sql));
}

} // namespace

BENCHMARK(BM_GeneralLedgerYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralLedgerTwoYears)->Unit(benchmark::kMillisecond);
