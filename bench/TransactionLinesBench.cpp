// Building the lines of a statement of 50,000 rows, query included: the work behind
// FillTransactionList, without a display.
#include "bench/MovementBook.h"
#include "common/Dates.h"
#include "common/TransactionLines.h"

#include <benchmark/benchmark.h>

static void BM_BuildTransactionLines(benchmark::State& state) {
    wxSQLite3Database db;
    CreateMovementBook(db, static_cast<int>(state.range(0)));
    TransactionFillSettings settings;
    settings.dateOrder = 1;
    settings.today = TodayIso();
    for (auto _ : state) {
        wxSQLite3ResultSet rows = db.ExecuteQuery(
            "SELECT * FROM Mouvements WHERE Compte='Main account' ORDER BY DateOperation, Montant");
        std::vector<TransactionLine> lines;
        TransactionFillTotals totals;
        benchmark::DoNotOptimize(BuildTransactionLines(rows, settings, lines, totals));
        state.counters["lines"] = static_cast<double>(lines.size());
    }
}
BENCHMARK(BM_BuildTransactionLines)->Arg(50000)->Unit(benchmark::kMillisecond);
