// The fills of the detail list on the benchmark book, each beside SQLite alone reading the same
// rows: a report cell over a whole year of 100,000 rows (every account, one main category, the
// pending rows too), the pending list of a year holding 10,000 pending rows, and one share's
// operations over the ten yearly files.
#include "bench/DetailBenchBook.h"
#include "pending/ShareOperations.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// Column 7 of a detail query's rows (those of Mouvements in table order) is the amount.
void RunQueryBesideRaw(benchmark::State& state, DetailBenchBook& book, const BoundQuery& query) {
    DetailLines lines = book.Lines();
    sqlite3* raw = OpenRawSqlite(book.path);
    const std::string sql = Inline(query);
    RunBesideRaw(state, {[&] {
                             lines.Fill(book.db, query);
                             return LinesTally(lines);
                         },
                         // Each detail query chooses its own rows, composite items included, and
                         // the list keeps every one: the raw side counts every row too.
                         [&] { return RawQueryTally(raw, sql, 7); }});
    CloseRawSqlite(raw);
}

void BM_ReportCellOfAYear(benchmark::State& state) {
    DetailBenchBook& book = TheDetailBook();
    RunQueryBesideRaw(state, book, ReportCellQuery(YearOfTheLargestCategory(book), DetailOrder()));
}
BENCHMARK_BESIDE_RAW(BM_ReportCellOfAYear);

void BM_PendingListOf10000(benchmark::State& state) {
    DetailBenchBook& book = TheDetailBook();
    RunQueryBesideRaw(state, book, PendingListQuery(DetailOrder()));
}
BENCHMARK_BESIDE_RAW(BM_PendingListOf10000);

void BM_ShareOperationsOverTenYears(benchmark::State& state) {
    DetailBenchBook& book = TheDetailBook();
    ShareOperationsRequest request;
    for (const wxString& label : BenchBookYearLabels())
        request.yearFiles.Add(BenchBookYearFile(book.dataFolder, label));
    request.dataFolderName = "Quendrix";
    request.share = book.share;
    request.accounts = {kAllAccountsMarker};
    // SQLite alone opens each file, reads the share's rows and closes it, as the list does.
    wxString quoted = book.share;
    quoted.Replace("'", "''");
    const std::string sql =
        ("SELECT DateOperation, Compte, Titre, Nombre, Cours, Operation, CoutTitres, Frais, "
         "Categorie, Rapprochement, Dividends, Note FROM MouvementsTitres WHERE Titre = '" +
         quoted + "' ORDER BY Ordinal")
            .utf8_string();
    RunBesideRaw(state, {[&] {
                             const ShareOperationsList list = LoadShareOperations(request);
                             return ReadTally{static_cast<long long>(list.lines.size()) - 1, list.feesTotal};
                         },
                         [&] { return RawQueryTallyOverFiles(request.yearFiles, sql, 7); }});
}
BENCHMARK_BESIDE_RAW(BM_ShareOperationsOverTenYears);

} // namespace
