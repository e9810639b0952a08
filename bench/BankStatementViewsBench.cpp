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
#include <sqlite3.h>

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
    sqlite3* raw = OpenRawSqlite(book.path);
    RunBesideRaw(state,
                 {[&] {
                      const long long validated =
                          Reconciliation::Validate(book.db, model, true, "2024-03-01").changedLines.size();
                      return ReadTally{validated, 0};
                  },
                  // SQLite alone: one UPDATE of the ticked rows and the account's flag, committed.
                  [&] {
                      RawExec(raw, "BEGIN");
                      const long long validated =
                          RawChanges(raw, "UPDATE Mouvements SET Rapprochement = 'R', DateValidationRap = "
                                          "'2024-03-01' WHERE Compte = 'Releve' AND Rapprochement = 'r'");
                      RawExec(raw, "UPDATE ComptesCourants SET Matched = 'N' WHERE Compte = 'Releve'; COMMIT");
                      return ReadTally{validated, 0};
                  },
                  [&] {
                      book.db.ExecuteUpdate(kTickTwoInFive);
                      book.Show(model, {kFifty});
                      model.Fill(book.db, book.Fill());
                  },
                  [&] { RawExec(raw, kTickTwoInFive); }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_Validate20000Of50000);

void BM_BankStatementViewOfTheLargestAccount(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    // 50,000 rows, none validated: the whole account is to match.
    book.db.ExecuteUpdate(kTickTwoInFive);
    const wxString account = kFifty;
    const BankStatementViews::UnmatchedSource source =
        BankStatementViews::UnmatchedSourceFor(book.today, 1, 12, book.today.Left(4));
    StatementModel model;
    const std::string sql = "SELECT " + std::string(kStatementLineColumns) +
                            " FROM Mouvements WHERE Compte = " + QuotedForRaw(account) +
                            " AND Rapprochement != 'R' AND DateOperation <= " + QuotedForRaw(source.limit) +
                            " AND (Nature = 'Global' OR Nature = '') ORDER BY Instrument ASC, DateOperation "
                            "ASC, Montant ASC";
    sqlite3* raw = OpenRawSqlite(book.path);
    RunBesideRaw(state, {[&] {
                             BankStatementViews::ShowUnmatched(book.db, model, source.limit);
                             return ModelTally(model);
                         },
                         [&] { return RawQueryTally(raw, sql, kRawStatementAmountColumn); },
                         // The box is ticked while the account's statement is shown.
                         [&] {
                             book.Show(model, {account});
                             model.Fill(book.db, book.Fill());
                         }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_BankStatementViewOfTheLargestAccount);

} // namespace
