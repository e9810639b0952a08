// The statement's model on the current year of the benchmark book, each beside SQLite alone doing
// the same read: filling an account of 42,000 rows and one of 100, a column sort and a search over
// 50,000 rows, the consolidated statement of the book's eight accounts, and removing the first row
// of 50,000 with its totals patch.
#include "bench/StatementBenchBook.h"
#include "statement/ConsolidatedStatement.h"
#include "statement/StatementModel.h"
#include "statement/StatementOrder.h"
#include "statement/StatementRows.h"
#include "statement/StatementSearch.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// The book is built on the first call and shared by the benchmarks here until the program exits,
// so a row one of them changes stays changed for those that run after it.
StatementBenchBook& TheBook() {
    static StatementBenchBook book;
    return book;
}

// The model filled by `fill` beside SQLite alone reading the same rows.
template <class Fill>
void FillBesideRaw(benchmark::State& state, StatementModel& model, const std::string& sql, Fill fill) {
    // A second connection to the file that book.db holds open, so the raw side reads the same rows
    // without going through the program's own connection.
    sqlite3* raw = OpenRawSqlite(TheBook().path);
    RunBesideRaw(state, {[&] {
                             fill();
                             // The row count and the debit and credit totals, to set against the
                             // raw side's count and sum of Montant: a fill that dropped a row
                             // would show as a different tally.
                             return ModelTally(model);
                         },
                         [&] { return RawQueryTally(raw, sql, kRawStatementAmountColumn); }});
    CloseRawSqlite(raw);
}

// Arg 0: 42,000 rows; 1: 100 rows.
void BM_StatementFill(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    const wxString account = state.range(0) == 0 ? StatementBenchBook::kLarge : StatementBenchBook::kSmall;
    StatementModel model;
    FillBesideRaw(state, model, RawStatementSql({account}, book.latest, kDefaultStatementOrderTail), [&] {
        // Choosing the account is part of the measured fill, and comes first because Fill reads
        // for whichever account the model was last told to show.
        book.Show(model, {account});
        model.Fill(book.db, book.Fill());
    });
    // The model still holds its last fill here. Whatever it holds regardless of size is spread
    // over few rows for the small account, so the two figures are not directly comparable.
    state.counters["bytes_per_row"] = static_cast<double>(model.MemoryBytes()) / model.TransactionLineCount();
}
BENCHMARK_BESIDE_RAW(BM_StatementFill)->Arg(0)->Arg(1);

void BM_ColumnSort50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    book.Show(model, book.fiftyThousand);
    model.Fill(book.db, book.Fill());
    const ColumnSort sort =
        SortByColumn(StatementKind::Consolidated, 5 /* third party */, "DateOperation", "ASC");
    // The same tail goes to the raw query, to SetSort and to Fill; if one differed, the two sides
    // would no longer be ordering the rows alike.
    FillBesideRaw(state, model, RawStatementSql(book.fiftyThousand, book.latest, sort.tail), [&] {
        model.SetSort(sort.column, sort.direction, sort.tail);
        model.Fill(book.db, book.Fill(sort.tail));
    });
}
BENCHMARK_BESIDE_RAW(BM_ColumnSort50000)->MinTime(2);

void BM_ConsolidatedOfEightAccounts(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    const wxString limit = EndOfMonthLimit(book.today);
    // Read here once for the raw query's text, and again inside the measured fill, so that looking
    // up the members counts in the program's time.
    const std::vector<wxString> members = ReadConsolidatedMembers(book.db, "All").members;
    FillBesideRaw(state, model, RawStatementSql(members, limit, kDefaultStatementOrderTail), [&] {
        const ConsolidatedMembers all = ReadConsolidatedMembers(book.db, "All");
        model.ShowConsolidated("All", all.members, all.openingBalance);
        StatementFill fill = book.Fill();
        // Fill() sets the book's own limit, today plus 30 days; it is replaced by the limit
        // written into the raw query, or the two sides could list different rows.
        fill.latestDate = limit;
        model.Fill(book.db, fill);
    });
    state.counters["members"] = static_cast<double>(members.size());
}
BENCHMARK_BESIDE_RAW(BM_ConsolidatedOfEightAccounts)->MinTime(2);

void BM_SearchHitOnTheLastOf50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    book.Show(model, book.fiftyThousand);
    model.Fill(book.db, book.Fill());
    // The last row gets a note found nowhere else.
    const long last = model.RowsEnd() - 1;
    wxSQLite3Statement mark =
        book.db.PrepareStatement("UPDATE Mouvements SET Note = 'chez Zyxwv' WHERE Ordinal = ?");
    mark.Bind(1, wxLongLong(model.Row(last).ordinal));
    mark.ExecuteUpdate();
    // The model was filled before the note was written, so it is filled again for the search to
    // meet the new text.
    model.Fill(book.db, book.Fill());
    std::string sql = "SELECT Ordinal FROM Mouvements WHERE Compte IN (";
    for (size_t i = 0; i < book.fiftyThousand.size(); ++i)
        sql += (i ? "," : "") + QuotedForRaw(book.fiftyThousand[i]);
    // SQLite's LIKE ignores ASCII case, so '%zyxwv%' matches the note "chez Zyxwv".
    sql += ") AND (Nature = 'Global' OR Nature = '') AND (Tier LIKE '%zyxwv%' OR Note LIKE '%zyxwv%')";
    sqlite3* raw = OpenRawSqlite(book.path);
    // Both find one row, by its number.
    RunBesideRaw(state, {[&] {
                             // A new search each turn, so that nothing is carried over from the
                             // previous hit.
                             StatementSearch search;
                             const long found = search.Next(model, "zyxwv", true).line;
                             // The line's Ordinal stands in for the sum, as the raw side sums
                             // column 0, its Ordinal; a miss gives an empty tally.
                             return found < 0 ? ReadTally{} : ReadTally{1, model.Row(found).ordinal};
                         },
                         [&] { return RawQueryTally(raw, sql, 0); }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_SearchHitOnTheLastOf50000);

void BM_RemoveFirstOf50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel filled;
    book.Show(filled, book.fiftyThousand);
    filled.Fill(book.db, book.Fill());
    const int64_t ordinal = filled.Row(0).ordinal;
    // SQLite alone deleting the row (undone).
    sqlite3* raw = OpenRawSqlite(book.path);
    const std::string remove = "DELETE FROM Mouvements WHERE Ordinal = " + std::to_string(ordinal);
    StatementModel model;
    RunBesideRaw(state, {[&] {
                             model.RemoveLine(0);
                             // The count before less the count after, 1 for a single transaction
                             // removed, matches the number of rows the raw DELETE reports.
                             return ReadTally{filled.TransactionLineCount() - model.TransactionLineCount(), 0};
                         },
                         [&] {
                             RawExec(raw, "BEGIN");
                             const long long removed = RawChanges(raw, remove);
                             // Puts the row back for the next turn; without it, a second DELETE of
                             // the same Ordinal would remove 0 rows and the tallies would differ.
                             RawExec(raw, "ROLLBACK");
                             return ReadTally{removed, 0};
                         },
                         [&] { model = filled; }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_RemoveFirstOf50000);

} // namespace
