// The query across every yearly file of the book, beside SQLite selecting and summing the same rows
// in each file on a connection of its own, in the same run; and the loading of the seven name lists.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "common/DatabaseOpening.h"
#include "exchange/TransactionQuery.h"

#include <benchmark/benchmark.h>
#include <set>
#include <string>
#include <sqlite3.h>
#include <wx/wxsqlite3.h>

namespace {

BenchBookSize Book(int64_t which) {
    if (which == 2) {
        BenchBookSize five;
        five.years = 5;
        return five;
    }
    return which == 0 ? BenchBookSize() : TwelveYearBook();
}

std::vector<wxString> YearFiles(const BenchBookSize& size) {
    const wxString folder = BenchBookDataFolder(size);
    std::vector<wxString> files;
    for (const wxString& label : BenchBookYearLabels(size))
        files.push_back(BenchBookYearFile(folder, label));
    return files;
}

struct Case {
    QueryCriteria criteria;
    std::string where; // the same condition written out for SQLite alone
};

Case CaseOf(int64_t kind) {
    Case c;
    switch (kind) {
    case 0: // one third party, about 1% of the rows
        c.criteria.thirdParties = {"Home Loan"};
        c.where = "Tier IN ('Home Loan')";
        break;
    case 1: // a text anywhere in the note
        c.criteria.noteText = "-77";
        c.where = "Note LIKE '%-77%'";
        break;
    case 3: // three third parties: more than 15,000 rows over 5 years
        c.criteria.thirdParties = {"Credit Union", "Savings Plan", "Home Loan"};
        c.where = "Tier IN ('Credit Union', 'Savings Plan', 'Home Loan')";
        break;
    default: {
        // 2: an amount above 4,000.00; 4: above 500.00, 68,448 rows over 5 years, where keeping
        // the rows weighs most.
        const long long cents = kind == 4 ? 50000 : 400000;
        c.criteria.hasAmount = true;
        c.criteria.amountOperator = ">";
        c.criteria.amountCents = cents;
        c.where = "Montant > " + std::to_string(cents);
        break;
    }
    }
    return c;
}

void BM_QueryAllYears(benchmark::State& state) {
    const BenchBookSize size = Book(state.range(0));
    const std::vector<wxString> files = YearFiles(size);
    const Case c = CaseOf(state.range(1));
    // SQLite alone: one pass over each file, the same rows in the same order, summed as they come
    // (the book's rows are entered in date order: SQLite finds them in the query's order).
    RunBesideRaw(state, {[&] {
                             const QueryResult result = RunTransactionQuery(files, c.criteria);
                             if (!result.ok) state.SkipWithError(result.error.utf8_string().c_str());
                             return ReadTally{static_cast<long long>(result.rows.size()),
                                              result.debitCents + result.creditCents};
                         },
                         [&] { return RawQueryPassOverFiles(files, c.where, FastestRawQueryWay(false)); }});
}

// The floor of the query window, its ways side by side: SQLite alone reading the rows of an amount
// above 500.00 in each way of RawQueryWays, beside the query as the window runs it (the rows written
// into the memory of the result before, kept from one turn to the next). The way whose median is the
// lowest is the floor (FastestRawQueryWay); each benchmark names its way in its label.
// The files the window reads over `years` (12, 5, or 1: the newest of five, the open year alone,
// as the window opens), in the book whose dates are in order or shuffled in each year.
std::vector<wxString> QueriedFiles(int64_t years, bool shuffled) {
    BenchBookSize size = years == 12 ? TwelveYearBook() : BenchBookSize();
    if (years != 12) size.years = 5;
    size.shuffledDates = shuffled;
    std::vector<wxString> files = YearFiles(size);
    if (years == 1) files = {files.back()};
    return files;
}

void BM_QueryFloor(benchmark::State& state) {
    const bool shuffled = state.range(1) != 0;
    const std::vector<wxString> files = QueriedFiles(state.range(0), shuffled);
    const std::vector<RawQueryWay> ways = RawQueryWays(shuffled);
    const RawQueryWay way = ways[static_cast<size_t>(state.range(2))];
    state.SetLabel(RawQueryWayName(way));
    const Case c = CaseOf(4);
    QueryRows room;
    RunBesideRaw(state, {[&] {
                             QueryResult result = RunTransactionQuery(files, c.criteria, std::move(room));
                             if (!result.ok) state.SkipWithError(result.error.utf8_string().c_str());
                             const ReadTally tally{static_cast<long long>(result.rows.size()),
                                                   result.debitCents + result.creditCents};
                             room = std::move(result.rows);
                             return tally;
                         },
                         [&] { return RawQueryPassOverFiles(files, c.where, way); }});
}

// What the query does and its floor does not, each timed apart beside the floor in one loop: the
// floor with the look-up the window adds to each row (whether a composite's head has items:
// what: 0), or the window's forecast of each part's rows (what: 1), run on one thread part after
// part before the floor reads (the window runs each part's on the part's own thread).
void BM_QueryCostsApart(benchmark::State& state) {
    const bool shuffled = state.range(1) != 0;
    const std::vector<wxString> files = QueriedFiles(state.range(0), shuffled);
    const RawQueryWay floor = FastestRawQueryWay(shuffled);
    const Case c = CaseOf(4);
    const BuiltQuery query = BuildTransactionQuery(c.criteria);
    // The parts as the window makes them: a file in as many ranges of its keys as threads, when
    // there are fewer files than threads.
    const size_t threads = QueryReadingThreads();
    const size_t perFile = files.size() < threads ? (threads + files.size() - 1) / files.size() : 1;
    const auto forecasts = [&] {
        size_t rows = 0;
        for (const wxString& file : files) {
            wxSQLite3Database db;
            OpenDatabaseForOnePass(db, file);
            if (perFile == 1) {
                rows += ForeseeQueryRows(db, query).rows;
                continue;
            }
            const auto bound = [&db](const char* sql) {
                wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
                return rs.NextRow() ? rs.GetInt64(0).GetValue() : 0;
            };
            const long long lowest = bound("SELECT MIN(rowid) FROM Mouvements");
            const long long highest = bound("SELECT MAX(rowid) FROM Mouvements");
            const long long each = (highest - lowest + 1) / static_cast<long long>(perFile);
            for (size_t k = 0; k < perFile; ++k) {
                const long long first = lowest + each * static_cast<long long>(k);
                rows += ForeseeQueryRowsOfKeys(db, query, first, k + 1 == perFile ? highest : first + each - 1).rows;
            }
        }
        benchmark::DoNotOptimize(rows);
    };
    RawQueryWay withLookup = floor;
    withLookup.groupLookup = true;
    state.SetLabel(state.range(2) == 0 ? RawQueryWayName(withLookup) : "the forecasts, then " + RawQueryWayName(floor));
    RunBesideRaw(state, {[&] {
                             if (state.range(2) == 0) return RawQueryPassOverFiles(files, c.where, withLookup);
                             forecasts();
                             return RawQueryPassOverFiles(files, c.where, floor);
                         },
                         [&] { return RawQueryPassOverFiles(files, c.where, floor); }});
}

const std::pair<const char*, const char*> kNameLists[] = {{"TousLesComptes", "Compte"},
                                                          {"Tiers", "Tier"},
                                                          {"Instruments", "Instrument"},
                                                          {"Categories", "Categorie"},
                                                          {"CompositeAccounts", "CompositeAccount"},
                                                          {"CompositeTiers", "CompositeTier"},
                                                          {"CompositeCategories", "CompositeCategorie"}};

void BM_QueryNameLists(benchmark::State& state) {
    const std::vector<wxString> files = YearFiles(Book(state.range(0)));
    // Both give the names of each list, each once over the files, as the query window reads them
    // (all lists in one pass, each file opened once): SQLite alone reads each list of each file and
    // the names are merged as they come.
    std::vector<QueryNameSource> sources;
    for (const auto& list : kNameLists)
        sources.push_back({list.first, list.second});
    RunBesideRaw(state, {[&] {
                             ReadTally tally;
                             for (const QueryNameList& list : LoadQueryNameLists(files, sources))
                                 tally.rows += static_cast<long long>(list.names.size());
                             return tally;
                         },
                         [&] {
                             ReadTally tally;
                             std::vector<sqlite3*> dbs;
                             for (const wxString& file : files)
                                 dbs.push_back(OpenRawSqlite(file, RawOpening::ReadOnlyQuery));
                             for (const auto& list : kNameLists) {
                                 std::set<std::string> names;
                                 for (sqlite3* db : dbs) {
                                     sqlite3_stmt* st = nullptr;
                                     const std::string sql = std::string("SELECT DISTINCT ") + list.second +
                                                             " FROM " + list.first + " ORDER BY 1";
                                     if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
                                     while (sqlite3_step(st) == SQLITE_ROW)
                                         if (const unsigned char* text = sqlite3_column_text(st, 0))
                                             names.insert(reinterpret_cast<const char*>(text));
                                     sqlite3_finalize(st);
                                 }
                                 tally.rows += static_cast<long long>(names.size());
                             }
                             for (sqlite3* db : dbs)
                                 CloseRawSqlite(db);
                             return tally;
                         }});
}

} // namespace

// book: 0 the 10-year book, 1 the 12-year one, 2 a 5-year one; what: 0 a third party, 1 a note
// text, 2 an amount above 4,000.00, 3 three third parties, 4 an amount above 500.00.
BENCHMARK_BESIDE_RAW(BM_QueryAllYears)->ArgNames({"book", "what"})->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}});
// years: 1 (the newest of five), 5 or 12; shuffled: 1 for the book whose dates are in no order in
// its years; way: the index in RawQueryWays (4 ways in date order, 8 shuffled).
BENCHMARK_BESIDE_RAW(BM_QueryFloor)
    ->ArgNames({"years", "shuffled", "way"})
    ->ArgsProduct({{1, 5, 12}, {0}, {0, 1, 2, 3}})
    ->ArgsProduct({{1, 5, 12}, {1}, {0, 1, 2, 3, 4, 5, 6, 7}});
// years and shuffled as above; what: 0 the look-up of composites' items, 1 the forecasts.
BENCHMARK_BESIDE_RAW(BM_QueryCostsApart)
    ->ArgNames({"years", "shuffled", "what"})
    ->ArgsProduct({{1, 5, 12}, {0, 1}, {0, 1}});
BENCHMARK_BESIDE_RAW(BM_QueryNameLists)->ArgName("book")->Arg(0)->Arg(1);
