// Share accounts on the benchmark book, each beside SQLite alone on the same files: recording and
// deleting one operation (with its cash twin and the Titres row) in a year of 100,000 cash rows
// and 20,000 share operations, the share statement of an account with 20,000 operations, and the
// share history over ten years of 2,000 share operations each.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "shares/ShareHistory.h"
#include "shares/ShareOperations.h"
#include "statement/ShareStatementRows.h"
#include "statement/StatementModel.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

// Brings the share operations of a yearly file up to `count` rows, all in the account "PEA".
void FillShareOperations(const wxString& path, int count) {
    // The file must already hold at least one operation, since the year of the added rows is taken
    // from it. The connection is local, so it is closed on return and the caller can open the same
    // file afterwards.
    wxSQLite3Database db;
    OpenBenchFile(db, path);
    // With every row in one account, the count of the whole table is also the count of that
    // account.
    db.ExecuteUpdate("UPDATE MouvementsTitres SET Compte = 'PEA'");
    // Numbering goes on from the rows already there. A file with `count` rows or more gets no
    // insert and loses none.
    const int existing = db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres");
    const wxString year =
        db.ExecuteQuery("SELECT MIN(DateOperation) FROM MouvementsTitres").GetAsString(0).Left(4);
    // One transaction for all the inserts: otherwise each row would be committed to disk by
    // itself.
    db.Begin();
    // The Ordinal is left out, so the table numbers the new rows itself without touching the
    // counter kept in the general file.
    wxSQLite3Statement st = db.PrepareStatement("INSERT INTO MouvementsTitres (Compte, DateOperation, "
                                                "Operation, Titre, Nombre, CoutTitres, Frais, Cours, "
                                                "Categorie, Rapprochement, Note, Dividends) VALUES ('PEA', "
                                                "?, ?, ?, ?, ?, 250, 100, 'Investments', '', '', "
                                                "'')");
    const char* shares[] = {"ORANGE", "TOTALENERGIES", "AIR LIQUIDE", "SANOFI", "MICHELIN"};
    // Three and five share no factor, so 15 rows in a row give each share two purchases of 10 and
    // one sale of 5, a net gain of 15.
    for (int i = existing; i < count; ++i) {
        // Days stop at 28 so that the date exists in every month: i = 29 gives month 1 + 5 and day
        // 1 + 1, the 2nd of June.
        st.Bind(1, wxString::Format("%s-%02d-%02d", year, 1 + i % 12, 1 + i % 28));
        st.Bind(2, i % 3 == 2 ? "Sell" : "Buy");
        st.Bind(3, shares[i % 5]);
        st.Bind(4, i % 3 == 2 ? -5 : 10);
        // The cost grows with i, so no two added rows are the same operation.
        st.Bind(5, 100000 + i);
        st.ExecuteUpdate();
        st.Reset();
    }
    db.Commit();
}

// Scratch copies of the book's last year and of its general file. Recording an operation writes to
// both, so both are copied, and the benchmarks open these copies alone.
struct ShareYear {
    wxString scratch, yearFile, generalFile;
    ShareYear() {
        const BenchBookSize size;
        const wxString folder = BenchBookDataFolder(size);
        scratch = MakeBenchScratchFolder();
        yearFile = scratch + "/Quendrix" + BenchBookYearLabels(size).back() + ".db";
        generalFile = scratch + "/Quendrix.db";
        CopyBenchFile(BenchBookYearFile(folder, BenchBookYearLabels(size).back()), yearFile);
        CopyBenchFile(BenchBookGeneralFile(folder), generalFile);
        FillShareOperations(yearFile, 20000);
        // The added rows took numbers above the counter: move the counter past them.
        wxSQLite3Database year, general;
        OpenBenchFile(year, yearFile);
        OpenBenchFile(general, generalFile);
        // The two-argument MAX keeps the larger value, so the counter can only go up: at 130,000
        // with a highest row of 120,000 it stays where it is. The value comes from the yearly file
        // through the other connection.
        wxSQLite3Statement st = general.PrepareStatement("UPDATE Ordinals SET Ordinal = MAX(Ordinal, ?)");
        st.Bind(1, year.ExecuteScalar("SELECT MAX(Ordinal) FROM MouvementsTitres"));
        st.ExecuteUpdate();
    }
    ~ShareYear() { wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE); }
};

// Built at the first call, outside the timed work, and removed at normal exit. Both benchmarks on
// this year share it, so whatever one leaves in the files the other reads.
ShareYear& Year() {
    static ShareYear year;
    return year;
}

void BM_RecordAndDeleteShareOperation(benchmark::State& state) {
    ShareYear& files = Year();
    wxSQLite3Database year, general;
    OpenBenchFile(year, files.yearFile);
    OpenBenchFile(general, files.generalFile);
    ShareOperationRow row;
    row.compte = "PEA";
    // Dates stored as year-month-day sort as text, so MAX gives the latest one. The added rows go
    // no further than 28 December.
    row.dateOperation = year.ExecuteQuery("SELECT MAX(DateOperation) FROM MouvementsTitres").GetAsString(0);
    row.operation = "Buy";
    row.titre = "ORANGE";
    row.categorie = "Investments";
    row.note = "bench";
    FillShareAmounts(ShareOperationKind::Buy, "10", "100000", "500", "", row);
    // The same cash account goes to the recording and to the deletion, and into the raw
    // statements, so that each side handles the twin in the same account.
    const wxString cash =
        year.ExecuteQuery("SELECT CompteAssocie FROM ComptesTitres WHERE Compte = 'PEA'").GetAsString(0);
    // SQLite alone: the same rows written and removed, each in a transaction over both files.
    sqlite3* raw = OpenRawSqlite(files.yearFile);
    // Attaching the general file to this connection lets one transaction cover both files.
    RawExec(raw, "ATTACH DATABASE '" + std::string(files.generalFile.utf8_str()) + "' AS g");
    // The counter goes up by two first: from 500 to 502, the share row takes 501 and the cash row
    // 502. It is not lowered again, so the deletion still finds the share row at the counter less
    // one, while the cash row is found by its content. The cash amount is 100000 + 500 = 100500,
    // which over 10 shares makes 10050, written as the average price 100.5.
    const std::string record =
        "BEGIN IMMEDIATE;"
        "UPDATE g.Ordinals SET Ordinal = Ordinal + 2;"
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
        "Frais, "
        "Cours, Categorie, Rapprochement, Note, Dividends) VALUES ((SELECT Ordinal - 1 FROM g.Ordinals), "
        "'PEA', "
        "'2026-12-31', 'Buy', 'ORANGE', 10, 100000, 500, 100, 'Investments', '', 'raw', '');"
        "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
        "DebitCredit, "
        "Montant, Categorie, Note) VALUES ((SELECT Ordinal FROM g.Ordinals), '" +
        std::string(cash.utf8_str()) +
        "', '2026-12-31', '2026-12-31', 'Transfer sent', 'PEA', 'D', 100500, 'Shares bought', '10 ORANGE');"
        "UPDATE g.Titres SET NombrePamp = NombrePamp + 10, PAMP = 100.5, Nombre = Nombre + 10 WHERE Nom = "
        "'ORANGE';"
        "COMMIT;"
        "BEGIN IMMEDIATE;"
        "DELETE FROM MouvementsTitres WHERE Ordinal = (SELECT Ordinal - 1 FROM g.Ordinals);"
        "DELETE FROM Mouvements WHERE Ordinal = (SELECT Ordinal FROM Mouvements WHERE Compte = '" +
        std::string(cash.utf8_str()) +
        "' AND DateOperation = '2026-12-31' AND Montant = 100500 AND Note = '10 ORANGE' LIMIT 1);"
        "UPDATE g.Titres SET NombrePamp = NombrePamp - 10, PAMP = 0, Nombre = Nombre - 10 WHERE Nom = "
        "'ORANGE';"
        "COMMIT;";
    // Counted before either side runs. The tallies below subtract it, so a pass that removes what
    // it added gives 0, and one row left behind gives 1.
    const long long before = RawInteger(raw, "SELECT COUNT(*) FROM MouvementsTitres");
    // Each side records and deletes: both leave the table as they found it.
    const auto rows = [&] { return ReadTally{RawInteger(raw, "SELECT COUNT(*) FROM MouvementsTitres") - before, 0}; };
    // No preparation is passed for either side, because each pass undoes its own rows and the next
    // can start on the same files.
    RunBesideRaw(state, {[&] {
                             // An identical operation found here means that an earlier pass did
                             // not remove its own.
                             if (HasIdenticalShareOperation(year, row)) state.SkipWithError("left over");
                             const ShareRecordOutcome recorded = RecordShareOperation(year, general, row, cash);
                             // The number to delete is read from the outcome of the recording,
                             // which must therefore come first.
                             const ShareDeleteOutcome deleted =
                                 DeleteShareOperation(year, general, recorded.row.ordinal, cash);
                             if (deleted.status != ShareDeleteStatus::Deleted) state.SkipWithError("not deleted");
                             return ReadTally{};
                         },
                         [&] {
                             RawExec(raw, record);
                             return ReadTally{};
                         },
                         nullptr, nullptr, rows, rows});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_RecordAndDeleteShareOperation);

void BM_ShareStatementOf20000Operations(benchmark::State& state) {
    ShareYear& files = Year();
    wxSQLite3Database year;
    OpenBenchFile(year, files.yearFile);
    sqlite3* raw = OpenRawSqlite(files.yearFile);
    RunBesideRaw(state, {[&] {
                             // A new model for each pass, so that no lines are carried over from
                             // the one before.
                             StatementModel model;
                             // The account is set before the rows are filled in.
                             model.ShowShareAccount("PEA", TransactionFillTotals());
                             model.FillShares(year, kShareStatementOrderTail);
                             return ReadTally{static_cast<long long>(model.LineCount()), 0};
                         },
                         [&] {
                             return ReadTally{
                                 RawQueryRows(raw, "SELECT Ordinal, DateOperation, Titre, Nombre, Cours, Operation, "
                                                   "CoutTitres, Frais, Categorie, Rapprochement, Dividends, Note FROM "
                                                   "MouvementsTitres WHERE Compte = 'PEA' ORDER BY Titre, DateOperation"),
                                 0};
                         }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_ShareStatementOf20000Operations);

// The general file is files[0] and the yearly files follow in the order of their labels. The
// benchmark relies on this when it skips the first entry.
struct HistoryBook {
    wxString scratch;
    wxArrayString files;
    wxArrayString shares;
    HistoryBook() {
        const BenchBookSize size;
        const wxString folder = BenchBookDataFolder(size);
        scratch = MakeBenchScratchFolder();
        files.Add(scratch + "/Quendrix.db");
        CopyBenchFile(BenchBookGeneralFile(folder), files[0]);
        for (const wxString& label : BenchBookYearLabels(size)) {
            const wxString path = scratch + "/Quendrix" + label + ".db";
            CopyBenchFile(BenchBookYearFile(folder, label), path);
            // Each year is filled before its path joins the list, so the history only meets
            // complete files.
            FillShareOperations(path, 2000);
            files.Add(path);
        }
        wxSQLite3Database general;
        OpenBenchFile(general, files[0]);
        wxSQLite3ResultSet rs = general.ExecuteQuery("SELECT Nom FROM Titres ORDER BY Nom");
        while (rs.NextRow())
            shares.Add(rs.GetAsString(0));
    }
    ~HistoryBook() { wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE); }
};

// The book is static, so repeated calls of the benchmark reuse the copies instead of filling them
// again.
void BM_ShareHistoryOverTenYears(benchmark::State& state) {
    static HistoryBook book;
    // These connections are opened once and stay open over all the passes, whereas the program's
    // side is handed the paths of the files.
    std::vector<sqlite3*> raw;
    for (size_t i = 1; i < book.files.size(); ++i)
        raw.push_back(OpenRawSqlite(book.files[i]));
    RunBesideRaw(state, {[&] {
                             const ShareHistory history =
                                 LoadShareHistory(book.files, "Quendrix", "PEA", false, book.shares);
                             return ReadTally{static_cast<long long>(history.rows.size()), 0};
                         },
                         [&] {
                             // One tally adds up the rows of every yearly file, to stand beside
                             // the single history that the program builds from them all.
                             ReadTally tally;
                             for (sqlite3* db : raw)
                                 tally.rows += RawQueryRows(
                                     db, "SELECT * FROM MouvementsTitres WHERE Compte = 'PEA' ORDER BY Ordinal");
                             return tally;
                         }});
    for (sqlite3* db : raw)
        CloseRawSqlite(db);
}
BENCHMARK_BESIDE_RAW(BM_ShareHistoryOverTenYears);

} // namespace
