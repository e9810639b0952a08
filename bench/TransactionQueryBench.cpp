// The query across every yearly file of the book, beside SQLite selecting and summing the same rows
// in each file on a connection of its own, in the same run; and the loading of the seven name lists.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "exchange/TransactionQuery.h"

#include <benchmark/benchmark.h>

namespace {

BenchBookSize Book(int64_t which) {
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
    default: // an amount above 4,000.00
        c.criteria.hasAmount = true;
        c.criteria.amountOperator = ">";
        c.criteria.amountCents = 400000;
        c.where = "Montant > 400000";
        break;
    }
    return c;
}

void BM_QueryAllYears(benchmark::State& state) {
    const BenchBookSize size = Book(state.range(0));
    const std::vector<wxString> files = YearFiles(size);
    const Case c = CaseOf(state.range(1));
    size_t rows = 0;
    for (auto _ : state) {
        const QueryResult result = RunTransactionQuery(files, c.criteria);
        if (!result.ok) state.SkipWithError(result.error.utf8_string().c_str());
        rows = result.rows.size();
        benchmark::DoNotOptimize(result.debitCents);
    }
    state.counters["rows"] = static_cast<double>(rows);
    const std::string select =
        "SELECT Ordinal, DateComptabilisation, DateOperation, Compte, Instrument, Tier, "
        "DebitCredit, Montant, Categorie, Rapprochement, Note FROM Mouvements WHERE " +
        c.where + " ORDER BY DateOperation, Ordinal";
    const std::string sums =
        "SELECT DebitCredit, SUM(Montant) FROM Mouvements WHERE " + c.where + " GROUP BY DebitCredit";
    SetRawSeconds(state, MedianSeconds([&] {
                      for (const wxString& file : files) {
                          sqlite3* db = OpenRawSqlite(file);
                          RawQueryRows(db, select);
                          RawQueryRows(db, sums);
                          CloseRawSqlite(db);
                      }
                  }));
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
    size_t names = 0;
    for (auto _ : state) {
        names = 0;
        for (const auto& list : kNameLists)
            names += LoadQueryNames(files, list.first, list.second).names.size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["names"] = static_cast<double>(names);
    SetRawSeconds(state, MedianSeconds([&] {
                      for (const auto& list : kNameLists)
                          for (const wxString& file : files) {
                              sqlite3* db = OpenRawSqlite(file);
                              RawQueryRows(db, std::string("SELECT DISTINCT ") + list.second + " FROM " +
                                                   list.first + " ORDER BY 1");
                              CloseRawSqlite(db);
                          }
                  }));
}

} // namespace

// book: 0 the 10-year book, 1 the 12-year one (two batches of attachments for SQLite's limit);
// what: 0 a third party, 1 a note text, 2 an amount.
BENCHMARK(BM_QueryAllYears)
    ->ArgNames({"book", "what"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryNameLists)->ArgName("book")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
