// The statement's row actions on the benchmark book's current year, each beside SQLite alone:
// deleting the first row of a 50,000-row statement with its linked rows (read whole for Undo, the
// other side of a transfer looked for) and the model's patch, written back after each run; the
// refill of the statement that follows a deletion of a value row; a new transaction written and
// appended to the end of that statement.
#include "bench/StatementBenchBook.h"
#include "common/WriteTransaction.h"
#include "datastore/MovementInsert.h"
#include "statement/RowActions.h"
#include "statement/StatementModel.h"
#include "statement/StatementOrder.h"

#include <benchmark/benchmark.h>
#include <string>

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
    RowActions::DeletedRows deleted;
    for (auto _ : state) {
        state.PauseTiming();
        StatementModel model = filled;
        state.ResumeTiming();
        const RowActions::DeletionOutcome outcome = RowActions::Delete(book.db, row);
        model.RemoveLine(line);
        benchmark::DoNotOptimize(model.ProjectedBalance());
        state.PauseTiming();
        deleted = outcome.deleted;
        RowActions::Restore(book.db, deleted);
        state.ResumeTiming();
    }
    state.counters["rows_deleted"] = static_cast<double>(deleted.rows.size());
    // SQLite alone: the same rows read whole, then deleted, in one committed transaction (written
    // back between runs, untimed), so that both figures include the commit.
    std::string raw = "BEGIN;";
    for (const LocatedMovement& located : deleted.rows) {
        const std::string table = MovementTableName(located.table);
        const std::string ordinal = located.row.ordinal.utf8_string();
        raw += " SELECT * FROM " + table + " WHERE Ordinal = " + ordinal + "; DELETE FROM " + table +
               " WHERE Ordinal = " + ordinal + ";";
    }
    raw += " COMMIT";
    sqlite3* db = OpenRawSqlite(book.path);
    SetRawSeconds(state, MedianSeconds([&] { RawExec(db, raw); }, 5,
                                       [&] {
                                           if (!ReadMovement(book.db, deleted.rows.front().table,
                                                             deleted.rows.front().row.ordinal))
                                               RowActions::Restore(book.db, deleted);
                                       }));
    if (!ReadMovement(book.db, deleted.rows.front().table, deleted.rows.front().row.ordinal))
        RowActions::Restore(book.db, deleted);
    CloseRawSqlite(db);
}
// Arg 0: the first row; 1: the first transfer (with its other side).
BENCHMARK(BM_DeleteWithLinkedRowsOf50000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    const wxString remove = "DELETE FROM Mouvements WHERE Ordinal = " + row.ordinal;
    for (auto _ : state) {
        state.PauseTiming();
        StatementModel model = filled;
        state.ResumeTiming();
        {
            WriteTransaction tx(book.db);
            InsertMovement(book.db, MovementTable::Posted, row);
            tx.Commit();
        }
        benchmark::DoNotOptimize(model.AppendTransaction(book.db, ordinal));
        benchmark::DoNotOptimize(model.ProjectedBalance());
        state.PauseTiming();
        book.db.ExecuteUpdate(remove);
        state.ResumeTiming();
    }
    // SQLite alone: the same row inserted and committed, then read back whole by its number.
    const std::string raw =
        "BEGIN; INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, "
        "DateOperation, Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, "
        "Note, Nature, NumGrandLivre, NoteDetail, DateValidationRap) VALUES (" +
        std::string(row.ordinal.utf8_str()) + ", " + QuotedForRaw(row.compte) + ", " +
        QuotedForRaw(book.today) + ", " + QuotedForRaw(book.today) +
        ", 'Check', 'Boulangerie', 'D', 1250, 'Food', '', '', '', '0', '', ''); COMMIT";
    const std::string read =
        "SELECT * FROM Mouvements WHERE Ordinal = " + std::string(row.ordinal.utf8_str());
    sqlite3* db = OpenRawSqlite(book.path);
    SetRawSeconds(state, MedianSeconds(
                             [&] {
                                 RawExec(db, raw);
                                 RawQueryRows(db, read);
                             },
                             5, [&] { RawExec(db, std::string(remove.utf8_str())); }));
    RawExec(db, std::string(remove.utf8_str()));
    CloseRawSqlite(db);
}
BENCHMARK(BM_AppendNewRowTo50000)->Unit(benchmark::kMillisecond);

void BM_RefillOf50000(benchmark::State& state) {
    StatementBenchBook& book = TheBook();
    StatementModel model;
    book.Show(model, book.fiftyThousand);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.Fill(book.db, book.Fill()));
    state.counters["rows"] = static_cast<double>(model.TransactionLineCount());
    SetRawSeconds(state, RawQuerySeconds(book.path, RawStatementSql(book.fiftyThousand, book.latest,
                                                                    kDefaultStatementOrderTail)));
}
BENCHMARK(BM_RefillOf50000)->Unit(benchmark::kMillisecond);

} // namespace
