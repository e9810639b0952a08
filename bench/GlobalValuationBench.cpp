// The global valuation's account lines on a whole year of the 10-year book (100,000 rows over 8
// accounts): every account's value and transaction count and the report's lines, beside SQLite alone
// reading the same sums, counts and valuation notes on the same file.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "shares/GlobalValuation.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>
#include <wx/wxsqlite3.h>

// After wxsqlite3.h, which declares names that sqlite3.h defines as macros.
#include <sqlite3.h>

namespace {

// A whole year of the book (the one before the current, which is still being filled).
wxString YearLabel() {
    const std::vector<wxString> labels = BenchBookYearLabels();
    return labels[labels.size() - 2];
}

// SQLite alone reading what the valuation reads: every account's opening balance, sum and count of
// the rows that count (not the items of composite amounts, not the valuation rows), then for each
// life-insurance account the note of the valuation row that sets its value.
ReadTally RawValuation(sqlite3* raw, const std::string& stamp) {
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT t.Compte, t.Type, IFNULL(t.Currency, ''), IFNULL(c.SoldeInitial, 0), IFNULL(m.Total, 0), "
        "IFNULL(m.Number, 0) FROM TousLesComptes t "
        "LEFT JOIN ComptesCourants c ON c.Compte = t.Compte "
        "LEFT JOIN (SELECT Compte, SUM(CASE WHEN DebitCredit = 'D' THEN -Montant ELSE Montant END) AS Total, "
        "COUNT(*) AS Number FROM Mouvements WHERE IFNULL(Nature, '') NOT IN ('Detail', 'Split') "
        "AND Instrument NOT IN ('Update value', 'Year-end value') AND DateOperation < ? GROUP BY Compte) m "
        "ON m.Compte = t.Compte "
        "WHERE t.Type NOT IN ('Stocks', 'Consolidation') ORDER BY t.Rank";
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    sqlite3_bind_text(st, 1, stamp.c_str(), -1, SQLITE_TRANSIENT);
    ReadTally tally;
    std::vector<std::string> lifeInsurance;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
        const long long cents = sqlite3_column_int64(st, 3) + sqlite3_column_int64(st, 4);
        ++tally.rows;
        tally.sum += sqlite3_column_int64(st, 5);
        if (type == "Life Insurance")
            lifeInsurance.push_back(name);
        else
            tally.sum += cents;
    }
    sqlite3_finalize(st);
    for (const std::string& name : lifeInsurance) {
        sqlite3_stmt* note = nullptr;
        if (sqlite3_prepare_v2(raw,
                               "SELECT Note FROM Mouvements WHERE Compte = ? AND Instrument IN ('Year-end value', "
                               "'Update value') ORDER BY Instrument = 'Year-end value' DESC, "
                               "CASE WHEN Instrument = 'Year-end value' THEN rowid END ASC, DateOperation DESC, "
                               "Ordinal DESC LIMIT 1",
                               -1, &note, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_bind_text(note, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(note) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(note, 0));
        sqlite3_finalize(note);
    }
    return tally;
}

void BM_GlobalValuationAccountLines(benchmark::State& state) {
    const wxString file = BenchBookYearFile(BenchBookDataFolder(), YearLabel());
    const wxString stamp = YearLabel() + "-12-31T23:59:59";
    wxSQLite3Database db;
    OpenBenchFile(db, file);
    const HeldShareLists noShares;
    size_t lines = 0;
    sqlite3* raw = OpenRawSqlite(file);
    const std::string rawStamp = stamp.utf8_string();
    // Both list the same accounts with the same counts and the same values (a life-insurance
    // account's value, parsed from its valuation note, is left out of the sum).
    RunBesideRaw(state, {[&] {
                             const std::vector<GlobalAccount> accounts = ReadGlobalAccounts(db, stamp);
                             const wxArrayString currencies = GlobalCurrencies("EUR", accounts, noShares);
                             const GlobalLayout layout = LayOutGlobalValuation("EUR", accounts, noShares,
                                                                               currencies, {}, false, true);
                             lines = layout.lines.size();
                             ReadTally tally;
                             for (const GlobalAccount& a : accounts) {
                                 ++tally.rows;
                                 tally.sum += a.count + (a.type == "Life Insurance" ? 0 : a.cents);
                             }
                             benchmark::DoNotOptimize(layout.totalValueCents);
                             return tally;
                         },
                         [&] { return RawValuation(raw, rawStamp); }});
    CloseRawSqlite(raw);
    state.counters["lines"] = static_cast<double>(lines);
}

} // namespace

BENCHMARK_BESIDE_RAW(BM_GlobalValuationAccountLines);
