// Reconciliation against the bank on the current year of the benchmark book (100,000
// transactions), each beside SQLite alone doing the same work: validating 20,000 ticked rows of a
// 50,000-row statement, and the bank-statement view of the largest account.
#include "bench/StatementBenchBook.h"
#include "statement/BankStatementViews.h"
#include "statement/Reconciliation.h"
#include "statement/StatementModel.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/datetime.h>
#include <wx/wxsqlite3.h>

namespace {

constexpr const char* kFifty = "Releve";

StatementBenchBook& TheBook() {
    static StatementBenchBook book;
    static bool fiftyAdded = false;
    if (!fiftyAdded) {
        book.AddCopiedAccount(kFifty, 50000);
        fiftyAdded = true;
    }
    return book;
}

// Two rows in five ticked, the others without a mark: 20,000 of 50,000.
const char* const kTickTwoInFive =
    "UPDATE Mouvements SET Rapprochement = CASE WHEN Ordinal % 5 < 2 THEN 'r' ELSE "
    "'' END, DateValidationRap = '' WHERE Compte = 'Releve'";

void BM_Validate20000Of50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    size_t validated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        book.db.ExecuteUpdate(kTickTwoInFive);
        book.Show(model, {kFifty});
        model.Fill(book.db, book.Fill());
        state.ResumeTiming();
        validated = Reconciliation::Validate(book.db, model, true, "2024-03-01").changedLines.size();
    }
    state.counters["validated"] = static_cast<double>(validated);
    state.counters["rows"] = static_cast<double>(model.TransactionLineCount());
    // SQLite alone: one UPDATE of the ticked rows and the account's flag, committed.
    sqlite3* raw = OpenRawSqlite(book.path);
    SetRawSeconds(state, MedianSeconds(
                             [&] {
                                 RawExec(raw, "BEGIN; UPDATE Mouvements SET Rapprochement = 'R', "
                                              "DateValidationRap = '2024-03-01' WHERE Compte = 'Releve' AND "
                                              "Rapprochement = 'r'; UPDATE ComptesCourants SET Matched = 'N' "
                                              "WHERE Compte = 'Releve'; COMMIT");
                             },
                             5, [&] { RawExec(raw, kTickTwoInFive); }));
    CloseRawSqlite(raw);
}
BENCHMARK(BM_Validate20000Of50000)->Unit(benchmark::kMillisecond);

void BM_BankStatementViewOfTheLargestAccount(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    // 50,000 rows, none validated: the whole account is to match.
    book.db.ExecuteUpdate(kTickTwoInFive);
    const wxString account = kFifty;
    const BankStatementViews::UnmatchedSource source =
        BankStatementViews::UnmatchedSourceFor(book.today, 1, 12, book.today.Left(4));
    StatementModel model;
    for (auto _ : state) {
        // The box is ticked while the account's statement is shown.
        state.PauseTiming();
        book.Show(model, {account});
        model.Fill(book.db, book.Fill());
        state.ResumeTiming();
        benchmark::DoNotOptimize(BankStatementViews::ShowUnmatched(book.db, model, source.limit));
    }
    state.counters["rows"] = static_cast<double>(model.TransactionLineCount());
    const std::string raw =
        "SELECT " + std::string(kStatementLineColumns) +
        " FROM Mouvements WHERE Compte = " + QuotedForRaw(account) +
        " AND Rapprochement != 'R' AND DateOperation <= " + QuotedForRaw(source.limit) +
        " AND (Nature = 'Global' OR Nature = '') ORDER BY Instrument ASC, DateOperation ASC, "
        "Montant ASC";
    SetRawSeconds(state, RawQuerySeconds(book.path, raw));
}
BENCHMARK(BM_BankStatementViewOfTheLargestAccount)->Unit(benchmark::kMillisecond);

} // namespace
