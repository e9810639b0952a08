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
    sqlite3* raw = OpenRawSqlite(file);
    const std::string sql = ("SELECT Compte, SUM(CASE WHEN DebitCredit = 'D' THEN -Montant ELSE Montant END), "
                             "COUNT(*) FROM Mouvements WHERE DateOperation < '" +
                             stamp + "' GROUP BY Compte")
                                .utf8_string();
    // Both list the accounts with rows (the valuation leaves the items of composite amounts and the
    // valuation rows out of its counts, which the plain GROUP BY keeps).
    RunBesideRaw(state, {[&] {
                             const std::vector<GlobalAccount> accounts = ReadGlobalAccounts(db, stamp);
                             const wxArrayString currencies = GlobalCurrencies("EUR", accounts, noShares);
                             const GlobalLayout layout =
                                 LayOutGlobalValuation("EUR", accounts, noShares, currencies, {}, false);
                             lines = layout.lines.size();
                             ReadTally tally;
                             for (const GlobalAccount& a : accounts)
                                 if (a.count > 0) ++tally.rows;
                             benchmark::DoNotOptimize(layout.totalValueCents);
                             return tally;
                         },
                         [&] { return ReadTally{RawQueryRows(raw, sql), 0}; }});
    CloseRawSqlite(raw);
    state.counters["lines"] = static_cast<double>(lines);
}

} // namespace

BENCHMARK_BESIDE_RAW(BM_GlobalValuationAccountLines);
