// Share quantities and average costs are read from every yearly file: ten years of an active
// portfolio (2,000 operations a year over 50 shares).
#include "bench/RawSqlite.h"
#include "common/ShareHoldings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// Owns a temporary folder with one file for each year from 2014 to 2023, and removes it all when
// destroyed.
struct Portfolio {
    wxString folder;
    wxArrayString files;
    wxArrayString shares;

    Portfolio() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qx-bench-XXXXXX";
        folder = wxString::FromUTF8(mkdtemp(tmpl));
        for (int s = 0; s < 50; ++s) shares.Add(wxString::Format("SHARE %02d", s));
        for (int year = 2014; year < 2024; ++year) {
            const wxString path = folder + wxString::Format("/Quendrix%d.db", year);
            files.Add(path);
            wxSQLite3Database db;
            db.Open(path);
            db.ExecuteUpdate("CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Compte TEXT, "
                             "DateOperation DATE, Operation TEXT, Titre TEXT, Nombre INT, CoutTitres INT, Frais INT)");
            // Declared after db, so it is destroyed before the connection closes; it also spares a
            // commit for each of the 2,000 inserts.
            wxSQLite3Transaction tr(&db);
            wxSQLite3Statement st = db.PrepareStatement(
                "INSERT INTO MouvementsTitres (Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, Frais) "
                "VALUES ('PEA', ?, ?, ?, ?, ?, 500)");
            for (int i = 0; i < 2000; ++i) {
                // Every third operation is a sale: 667 sales and 1,333 purchases a year. Since 3
                // and 50 have no common factor, each share gets both kinds among its 40 yearly
                // operations.
                const bool buy = i % 3 != 0;
                // Days stop at 28, so the date exists in every month. Rows are not inserted in
                // date order: i = 11 falls in December, i = 12 in January.
                st.Bind(1, wxString::Format("%d-%02d-%02d", year, 1 + i % 12, 1 + i % 28));
                st.Bind(2, buy ? "Buy" : "Sell");
                st.Bind(3, shares[i % 50]);
                // Sales are stored as negative quantities, so a plain SUM gives the net holding:
                // 13,330 - 3,335 = 9,995 a year, 99,950 over the ten files.
                st.Bind(4, buy ? 10 : -5);
                st.Bind(5, 100000 + i);
                st.ExecuteUpdate();
                // A stepped statement must be reset before new values can be bound; all five
                // parameters are bound again on each pass.
                st.Reset();
            }
            tr.Commit();
        }
    }
    ~Portfolio() { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }
};

void BM_ComputeShareHoldingsAllYears(benchmark::State& state) {
    // Must stay before the portfolio: static locals are destroyed in reverse order, so wxWidgets
    // is still initialised when the folder is removed.
    static wxInitializer init;
    static Portfolio portfolio;
    // SQLite alone: each file's quantities by share, read on a connection opened for it.
    RunBesideRaw(state, {[&] {
                             // Declared inside the run, so each one starts from empty results and
                             // pays for their allocation.
                             std::vector<int> quantities, bought;
                             std::vector<double> costs;
                             wxArrayString averages;
                             ComputeShareHoldingsAllYears(portfolio.files, portfolio.shares, "Quendrix", quantities,
                                                          bought, costs, averages);
                             ReadTally tally;
                             for (int q : quantities)
                                 tally.sum += q;
                             tally.rows = static_cast<long long>(quantities.size());
                             return tally;
                         },
                         [&] {
                             ReadTally tally;
                             for (const wxString& file : portfolio.files) {
                                 sqlite3* db = OpenRawSqlite(file);
                                 // Column 1 is SUM(Nombre); the costs and fees are summed by
                                 // SQLite as well but stay out of the tally.
                                 tally.sum += RawQueryTally(db,
                                                            "SELECT Titre, SUM(Nombre), SUM(CoutTitres), SUM(Frais) "
                                                            "FROM MouvementsTitres GROUP BY Titre",
                                                            1)
                                                  .sum;
                                 CloseRawSqlite(db);
                             }
                             // Counts the 50 shares, not the 500 groups read over ten files, to
                             // match the one quantity per share counted on the other side.
                             tally.rows = static_cast<long long>(portfolio.shares.size());
                             return tally;
                         }});
}
BENCHMARK_BESIDE_RAW(BM_ComputeShareHoldingsAllYears);

} // namespace
