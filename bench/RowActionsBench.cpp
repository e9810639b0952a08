// The statement's row actions on the benchmark book's current year, each beside SQLite alone:
// deleting the first row of a 50,000-row statement with its linked rows (read whole for Undo, the
// other side of a transfer looked for) and the model's patch, written back after each run; the
// refill of the statement that follows a deletion of a value row; a new transaction written and
// appended to the end of that statement.
#include "bench/StatementBenchBook.h"
#include "common/WriteTransaction.h"
#include "common/MovementInsert.h"
#include "statement/RowActions.h"
#include "statement/StatementModel.h"
#include "statement/StatementOrder.h"

#include <benchmark/benchmark.h>
#include <string>
#include <sqlite3.h>

namespace {

StatementBenchBook& TheBook() {
    static StatementBenchBook book;
    return book;
}

// The first line of the statement that is one side of a transfer, else the first line.
long FirstTransferLine(StatementBenchBook& book, const StatementModel& model) {
    for (long line = 0; line < model.RowsEnd(); ++line) {
        if (model.KindOf(line) != LineKind::Transaction) continue;
        const std::optional<MovementRow> row = RowActions::StoredRowOf(book.db, model, line);
        if (row && FindCorrespondingTransaction(book.db, *row)) return line;
    }
    return 0;
}

void BM_DeleteWithLinkedRowsOf50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel filled;
    book.Show(filled, book.fiftyThousand);
    filled.Fill(book.db, book.Fill());
    const long line = state.range(0) == 0 ? 0 : FirstTransferLine(book, filled);
    const MovementRow row = *RowActions::StoredRowOf(book.db, filled, line);
    // One deletion first, untimed, to know the rows it takes with it (for the raw side's statements).
    const RowActions::DeletedRows deleted = RowActions::Delete(book.db, row).deleted;
    const auto restore = [&] {
        if (!ReadMovement(book.db, deleted.rows.front().table, deleted.rows.front().row.ordinal))
            RowActions::Restore(book.db, deleted);
    };
    restore();
    StatementModel model;
    sqlite3* db = OpenRawSqlite(book.path);
    // SQLite alone: the same rows read whole, then deleted, in one committed transaction (written
    // back between runs, untimed), so that both figures include the commit.
    RunBesideRaw(state, {[&] {
                             const RowActions::DeletionOutcome outcome = RowActions::Delete(book.db, row);
                             model.RemoveLine(line);
                             benchmark::DoNotOptimize(model.ProjectedBalance());
                             return ReadTally{static_cast<long long>(outcome.deleted.rows.size()), 0};
                         },
                         [&] {
                             ReadTally tally;
                             RawExec(db, "BEGIN");
                             for (const LocatedMovement& located : deleted.rows) {
                                 const std::string table = MovementTableName(located.table);
                                 const std::string ordinal = located.row.ordinal.utf8_string();
                                 RawQueryRows(db, "SELECT * FROM " + table + " WHERE Ordinal = " + ordinal);
                                 tally.rows += RawChanges(db, "DELETE FROM " + table + " WHERE Ordinal = " + ordinal);
                             }
                             RawExec(db, "COMMIT");
                             return tally;
                         },
                         [&] {
                             restore();
                             model = filled;
                         },
                         restore});
    restore();
    CloseRawSqlite(db);
    state.counters["rows_deleted"] = static_cast<double>(deleted.rows.size());
}
// Arg 0: the first row; 1: the first transfer (with its other side).
BENCHMARK_BESIDE_RAW(BM_DeleteWithLinkedRowsOf50000)->Arg(0)->Arg(1);

// A new transaction of today written in its own committed transaction, then put at the end of a
// 50,000-row statement by its number (removed again between runs, untimed).
void BM_AppendNewRowTo50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel filled;
    book.Show(filled, book.fiftyThousand);
    filled.Fill(book.db, book.Fill());
    const int64_t ordinal = book.db.ExecuteScalar("SELECT MAX(Ordinal) FROM Mouvements") + 1;
    MovementRow row;
    row.ordinal = wxString::Format("%lld", static_cast<long long>(ordinal));
    row.compte = book.fiftyThousand.front();
    row.dateOperation = row.dateComptabilisation = book.today;
    row.instrument = "Check";
    row.tier = "Boulangerie";
    row.debitCredit = "D";
    row.montant = "1250";
    row.categorie = "Food";
    row.numGrandLivre = "0";
    const std::string remove = "DELETE FROM Mouvements WHERE Ordinal = " + row.ordinal.utf8_string();
    // SQLite alone: the same row inserted and committed, then read back whole by its number.
    const std::string raw =
        "BEGIN; INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, "
        "DateOperation, Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, "
        "Note, Nature, NumGrandLivre, NoteDetail, DateValidationRap) VALUES (" +
        std::string(row.ordinal.utf8_str()) + ", " + QuotedForRaw(row.compte) + ", " +
        QuotedForRaw(book.today) + ", " + QuotedForRaw(book.today) +
        ", 'Check', 'Boulangerie', 'D', 1250, 'Food', '', '', '', '0', '', ''); COMMIT";
    const std::string read = "SELECT Montant FROM Mouvements WHERE Ordinal = " + std::string(row.ordinal.utf8_str());
    sqlite3* db = OpenRawSqlite(book.path);
    StatementModel model;
    RunBesideRaw(state, {[&] {
                             {
                                 WriteTransaction tx(book.db);
                                 InsertMovement(book.db, MovementTable::Posted, row);
                                 tx.Commit();
                             }
                             const bool appended = model.AppendTransaction(book.db, ordinal);
                             return ReadTally{appended, model.ProjectedBalance() - filled.ProjectedBalance()};
                         },
                         [&] {
                             RawExec(db, raw);
                             const ReadTally tally = RawQueryTally(db, read, 0);
                             return ReadTally{tally.rows, -tally.sum};
                         },
                         [&] {
                             RawExec(db, remove);
                             model = filled;
                         },
                         [&] { RawExec(db, remove); }});
    RawExec(db, remove);
    CloseRawSqlite(db);
}
BENCHMARK_BESIDE_RAW(BM_AppendNewRowTo50000);

void BM_RefillOf50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    book.Show(model, book.fiftyThousand);
    sqlite3* raw = OpenRawSqlite(book.path);
    const std::string sql = RawStatementSql(book.fiftyThousand, book.latest, kDefaultStatementOrderTail);
    RunBesideRaw(state, {[&] {
                             model.Fill(book.db, book.Fill());
                             return ModelTally(model);
                         },
                         [&] { return RawQueryTally(raw, sql, kRawStatementAmountColumn); }});
    CloseRawSqlite(raw);
}
BENCHMARK_BESIDE_RAW(BM_RefillOf50000);

} // namespace
