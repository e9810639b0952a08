// Building the lines of a statement of 50,000 rows, query included: the work behind
// FillTransactionList, without a display.
#include "bench/MovementBook.h"
#include "bench/RawSqlite.h"
#include "common/Dates.h"
#include "common/TransactionLines.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

static void BM_BuildTransactionLines(benchmark::State& state) {
    MovementBookDatabase db;
    CreateMovementBook(db, static_cast<int>(state.range(0)));
    TransactionFillSettings settings;
    settings.dateOrder = 1;
    settings.today = TodayIso();
    const char* const sql = "SELECT * FROM Mouvements WHERE Compte='Main account' ORDER BY DateOperation, Montant";
    sqlite3* raw = db.Handle();
    // Both count the rows that have a mark or none: every row the list shows as a transaction.
    RunBesideRaw(state, {[&] {
                             wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
                             std::vector<TransactionLine> lines;
                             TransactionFillTotals totals;
                             BuildTransactionLines(rows, settings, lines, totals);
                             return ReadTally{totals.ticked + totals.other + totals.open, 0};
                         },
                         [&] { return RawListedTally(raw, sql); }});
}
BENCHMARK_BESIDE_RAW(BM_BuildTransactionLines)->Arg(50000);
