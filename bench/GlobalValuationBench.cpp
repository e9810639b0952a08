// The global valuation's account lines on a whole year of the 10-year book (100,000 rows over 8
// accounts): every account's value and transaction count and the report's lines, beside SQLite's
// own GROUP BY of the same sums on the same file.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "shares/GlobalValuation.h"

#include <benchmark/benchmark.h>
#include <wx/wxsqlite3.h>

namespace {

// A whole year of the book (the one before the current, which is still being filled).
wxString YearLabel() {
    const std::vector<wxString> labels = BenchBookYearLabels();
    return labels[labels.size() - 2];
}

void BM_GlobalValuationAccountLines(benchmark::State& state) {
    const wxString file = BenchBookYearFile(BenchBookDataFolder(), YearLabel());
    const wxString stamp = YearLabel() + "-12-31T23:59:59";
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    const HeldShareLists noShares;
    size_t lines = 0;
    int transactions = 0;
    for (auto _ : state) {
        const std::vector<GlobalAccount> accounts = ReadGlobalAccounts(db, stamp);
        const wxArrayString currencies = GlobalCurrencies("EUR", accounts, noShares);
        const GlobalLayout layout = LayOutGlobalValuation("EUR", accounts, noShares, currencies, {}, false);
        lines = layout.lines.size();
        transactions = 0;
        for (const GlobalAccount& a : accounts)
            transactions += a.count;
        benchmark::DoNotOptimize(layout.totalValueCents);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["transactions"] = transactions;
    SetRawSeconds(
        state, RawQuerySeconds(file, ("SELECT Compte, SUM(CASE WHEN DebitCredit = 'D' THEN -Montant "
                                      "ELSE Montant END), COUNT(*) FROM Mouvements WHERE DateOperation < '" +
                                      stamp + "' GROUP BY Compte")
                                         .utf8_string()));
}

} // namespace

BENCHMARK(BM_GlobalValuationAccountLines)->Unit(benchmark::kMillisecond);
