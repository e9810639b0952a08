// The general ledger of a whole year of the 10-year book (100,000 rows): the rows with their
// running balance and totals, beside SQLite's own SELECT of the same rows in the ledger's order.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "reports/GeneralLedger.h"

#include <benchmark/benchmark.h>

namespace {

// A whole year of the book (the one before the current, which is still being filled).
wxString YearLabel() {
    const std::vector<wxString> labels = BenchBookYearLabels();
    return labels[labels.size() - 2];
}

std::string LedgerSql(const wxString& start, const wxString& end) {
    return ("SELECT Compte, Ordinal, DateOperation, Note, NumGrandLivre, Categorie, Tier, DebitCredit, "
            "Montant FROM Mouvements WHERE COALESCE(Nature, '') != 'Global' AND DateOperation BETWEEN '" +
            start + "' AND '" + end + "' ORDER BY Compte, DateOperation, Categorie")
        .utf8_string();
}

ReadTally LedgerTally(const std::vector<wxString>& files, const wxString& start, const wxString& end) {
    const LedgerResult ledger = BuildGeneralLedger(files, start, end);
    if (!ledger.ok) return {-1, 0};
    return {static_cast<long long>(ledger.rows.size()), ledger.debitCents + ledger.creditCents};
}

// SQLite alone reads each file on a connection opened beforehand.
void RunLedgerBesideRaw(benchmark::State& state, const std::vector<wxString>& files, const wxString& start,
                        const wxString& end) {
    std::vector<sqlite3*> raw;
    for (const wxString& file : files)
        raw.push_back(OpenRawSqlite(file));
    const std::string sql = LedgerSql(start, end);
    RunBesideRaw(state, {[&] { return LedgerTally(files, start, end); },
                         [&] {
                             ReadTally tally;
                             for (sqlite3* db : raw) {
                                 const ReadTally one = RawQueryTally(db, sql, 8);
                                 tally.rows += one.rows;
                                 tally.sum += one.sum;
                             }
                             return tally;
                         }});
    for (sqlite3* db : raw)
        CloseRawSqlite(db);
}

void BM_GeneralLedgerYear(benchmark::State& state) {
    RunLedgerBesideRaw(state, {BenchBookYearFile(BenchBookDataFolder(), YearLabel())}, YearLabel() + "-01-01",
                       YearLabel() + "-12-31");
}

// Two files: the last two full years, read and merged into one ledger order.
void BM_GeneralLedgerTwoYears(benchmark::State& state) {
    const std::vector<wxString> labels = BenchBookYearLabels();
    const wxString folder = BenchBookDataFolder();
    RunLedgerBesideRaw(state,
                       {BenchBookYearFile(folder, labels[labels.size() - 3]),
                        BenchBookYearFile(folder, labels[labels.size() - 2])},
                       labels[labels.size() - 3] + "-01-01", labels[labels.size() - 2] + "-12-31");
}

} // namespace

BENCHMARK_BESIDE_RAW(BM_GeneralLedgerYear);
BENCHMARK_BESIDE_RAW(BM_GeneralLedgerTwoYears);
