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

namespace {

StatementBenchBook& TheBook() {
    static StatementBenchBook book;
    return book;
}

// Arg 0: 42,000 rows; 1: 100 rows.
void BM_StatementFill(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    const wxString account = state.range(0) == 0 ? StatementBenchBook::kLarge : StatementBenchBook::kSmall;
    StatementModel model;
    for (auto _ : state) {
        book.Show(model, {account});
        benchmark::DoNotOptimize(model.Fill(book.db, book.Fill()));
    }
    state.counters["rows"] = static_cast<double>(model.TransactionLineCount());
    state.counters["bytes_per_row"] = static_cast<double>(model.MemoryBytes()) / model.TransactionLineCount();
    SetRawSeconds(state, RawQuerySeconds(
                             book.path, RawStatementSql({account}, book.latest, kDefaultStatementOrderTail)));
}
BENCHMARK(BM_StatementFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ColumnSort50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    book.Show(model, book.fiftyThousand);
    model.Fill(book.db, book.Fill());
    const ColumnSort sort =
        SortByColumn(StatementKind::Consolidated, 5 /* third party */, "DateOperation", "ASC");
    for (auto _ : state) {
        model.SetSort(sort.column, sort.direction, sort.tail);
        benchmark::DoNotOptimize(model.Fill(book.db, book.Fill(sort.tail)));
    }
    state.counters["rows"] = static_cast<double>(model.TransactionLineCount());
    SetRawSeconds(state,
                  RawQuerySeconds(book.path, RawStatementSql(book.fiftyThousand, book.latest, sort.tail)));
}
BENCHMARK(BM_ColumnSort50000)->MinTime(2)->Unit(benchmark::kMillisecond);

void BM_ConsolidatedOfEightAccounts(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    const wxString limit = EndOfMonthLimit(book.today);
    std::vector<wxString> members;
    for (auto _ : state) {
        const ConsolidatedMembers all = ReadConsolidatedMembers(book.db, "All");
        members = all.members;
        model.ShowConsolidated("All", all.members, all.openingBalance);
        StatementFill fill = book.Fill();
        fill.latestDate = limit;
        benchmark::DoNotOptimize(model.Fill(book.db, fill));
    }
    state.counters["members"] = static_cast<double>(members.size());
    state.counters["rows"] = static_cast<double>(model.TransactionLineCount());
    SetRawSeconds(state,
                  RawQuerySeconds(book.path, RawStatementSql(members, limit, kDefaultStatementOrderTail)));
}
BENCHMARK(BM_ConsolidatedOfEightAccounts)->MinTime(2)->Unit(benchmark::kMillisecond);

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
    model.Fill(book.db, book.Fill());
    long found = -1;
    for (auto _ : state) {
        StatementSearch search;
        found = search.Next(model, "zyxwv", true).line;
        benchmark::DoNotOptimize(found);
    }
    if (found != last) state.SkipWithError("the hit is not the last row");
    std::string raw = "SELECT Ordinal FROM Mouvements WHERE Compte IN (";
    for (size_t i = 0; i < book.fiftyThousand.size(); ++i)
        raw += (i ? "," : "") + QuotedForRaw(book.fiftyThousand[i]);
    raw += ") AND (Nature = 'Global' OR Nature = '') AND (Tier LIKE '%zyxwv%' OR Note LIKE '%zyxwv%')";
    SetRawSeconds(state, RawQuerySeconds(book.path, raw));
}
BENCHMARK(BM_SearchHitOnTheLastOf50000)->Unit(benchmark::kMillisecond);

void BM_RemoveFirstOf50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel filled;
    book.Show(filled, book.fiftyThousand);
    filled.Fill(book.db, book.Fill());
    const int64_t ordinal = filled.Row(0).ordinal;
    for (auto _ : state) {
        state.PauseTiming();
        StatementModel model = filled;
        state.ResumeTiming();
        model.RemoveLine(0);
        benchmark::DoNotOptimize(model.DebitTotal());
    }
    // SQLite alone deleting the row (undone).
    sqlite3* raw = OpenRawSqlite(book.path);
    const std::string remove =
        "BEGIN; DELETE FROM Mouvements WHERE Ordinal = " + std::to_string(ordinal) + "; ROLLBACK";
    SetRawSeconds(state, MedianSeconds([&] { RawExec(raw, remove); }));
    CloseRawSqlite(raw);
}
BENCHMARK(BM_RemoveFirstOf50000)->Unit(benchmark::kMillisecond);

} // namespace
