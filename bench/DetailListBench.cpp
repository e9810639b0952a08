// The fills of the detail list on the benchmark book, each beside SQLite alone reading the same
// rows: a report cell over a whole year of 100,000 rows (every account, one main category, the
// pending rows too), the pending list of a year holding 10,000 pending rows, and one share's
// operations over the ten yearly files.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/YearSchema.h"
#include "pending/DetailQueries.h"
#include "pending/ShareOperations.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// A copy of the current year with the indexes an opening adds and 10,000 pending rows.
struct DetailBenchBook {
    wxString dataFolder, scratch, path, year, category, share;
    wxSQLite3Database db;

    DetailBenchBook() {
        dataFolder = BenchBookDataFolder();
        year = BenchBookYearLabels().back();
        scratch = MakeBenchScratchFolder();
        path = scratch + "/year.db";
        CopyBenchFile(BenchBookYearFile(dataFolder, year), path);
        OpenBenchFile(db, path);
        for (const char* index : YearIndexSql())
            db.ExecuteUpdate(wxString(index));
        const int pending = db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente");
        // More pending rows from posted ones, under numbers of their own.
        db.ExecuteUpdate(wxString::Format(
            "INSERT INTO MouvementsEnAttente SELECT Ordinal + 100000000, Compte, DateComptabilisation, "
            "DateOperation, Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, "
            "NumGrandLivre, "
            "Nature, NoteDetail, DateValidationRap FROM Mouvements WHERE IFNULL(Nature, '') != 'Detail' "
            "LIMIT %d",
            10000 - pending));
        wxSQLite3ResultSet rs = db.ExecuteQuery(
            "SELECT substr(Categorie, 1, instr(Categorie || ':', ':') - 1) AS Main, COUNT(*) FROM Mouvements "
            "GROUP BY Main ORDER BY 2 DESC LIMIT 1");
        rs.NextRow();
        category = rs.GetAsString(0);
        rs.Finalize();
        wxSQLite3ResultSet shares = db.ExecuteQuery(
            "SELECT Titre FROM MouvementsTitres GROUP BY Titre ORDER BY COUNT(*) DESC LIMIT 1");
        shares.NextRow();
        share = shares.GetAsString(0);
    }
    ~DetailBenchBook() {
        db.Close();
        wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    }

    DetailLines Lines() const {
        DetailLines lines;
        StatementDisplaySettings display;
        display.today = year + "-06-30";
        lines.SetDisplaySettings(display);
        return lines;
    }
};

DetailBenchBook& TheBook() {
    static DetailBenchBook book;
    return book;
}

// The statement with its values written in, for SQLite alone.
std::string Inline(const BoundQuery& query) {
    std::string sql = query.sql.utf8_string();
    for (const wxString& value : query.values) {
        wxString quoted = value;
        quoted.Replace("'", "''");
        const size_t mark = sql.find('?');
        sql.replace(mark, 1, "'" + quoted.utf8_string() + "'");
    }
    return sql;
}

// The rows a detail list shows and their amounts, as the raw side adds up the same rows.
ReadTally LinesTally(const DetailLines& lines) {
    return {lines.TransactionCount(), lines.DebitTotal() + lines.CreditTotal()};
}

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
    DetailBenchBook& book = TheBook();
    ReportDetailCriteria criteria;
    criteria.category = CategoryChoice{book.category, true};
    criteria.fromDate = book.year + "-01-00";
    criteria.toDate = book.year + "-12-32";
    criteria.includePending = true;
    RunQueryBesideRaw(state, book, ReportCellQuery(criteria, DetailOrder()));
}
BENCHMARK_BESIDE_RAW(BM_ReportCellOfAYear);

void BM_PendingListOf10000(benchmark::State& state) {
    DetailBenchBook& book = TheBook();
    RunQueryBesideRaw(state, book, PendingListQuery(DetailOrder()));
}
BENCHMARK_BESIDE_RAW(BM_PendingListOf10000);

void BM_ShareOperationsOverTenYears(benchmark::State& state) {
    DetailBenchBook& book = TheBook();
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
                         [&] {
                             ReadTally tally;
                             for (const wxString& file : request.yearFiles) {
                                 sqlite3* raw = OpenRawSqlite(file);
                                 const ReadTally one = RawQueryTally(raw, sql, 7);
                                 tally.rows += one.rows;
                                 tally.sum += one.sum;
                                 CloseRawSqlite(raw);
                             }
                             return tally;
                         }});
}
BENCHMARK_BESIDE_RAW(BM_ShareOperationsOverTenYears);

} // namespace
