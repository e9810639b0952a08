// The recurrence dialog on the newest year of the benchmark book (100,000 rows) with 10,000
// pending rows: "Complete to the end of the year" (the look-up of the transaction's pending copies)
// then the writing of 12 monthly copies, inside the transaction dialog's transaction, which is
// rolled back after each run so that every run finds the same file. Beside it, SQLite alone doing
// the same look-up and writes.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "common/WriteTransaction.h"
#include "common/MovementInsert.h"
#include "pending/RecurringCopies.h"

#include <sqlite3.h>
#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

constexpr int kPendingRows = 10000;

struct Scratch {
    Scratch() {
        const BenchBookSize size;
        const wxString book = BenchBookDataFolder(size);
        label = BenchBookYearLabels(size).back();
        folder = MakeBenchScratchFolder();
        yearPath = folder + "/year.db";
        generalPath = folder + "/general.db";
        CopyBenchFile(BenchBookYearFile(book, label), yearPath);
        CopyBenchFile(BenchBookGeneralFile(book), generalPath);
        OpenBenchFile(year, yearPath);
        OpenBenchFile(general, generalPath);
        wxSQLite3ResultSet rs = year.ExecuteQuery(
            "SELECT Compte FROM ComptesCourants WHERE Type = 'Checking' ORDER BY RANK LIMIT 1");
        if (rs.NextRow()) account = rs.GetAsString(0);
        // Fill the pending table up to 10,000 rows with rows of the next year.
        const int present = year.ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente");
        WriteTransaction tr(year);
        MovementRow r;
        r.compte = account;
        r.instrument = "Check";
        r.debitCredit = "D";
        r.categorie = "Food";
        r.numGrandLivre = "0";
        for (int i = present; i < kPendingRows; ++i) {
            r.ordinal = wxString::Format("%d", 800000000 + i);
            r.dateOperation = r.dateComptabilisation =
                wxString::Format("%d-%02d-%02d", wxAtoi(label) + 1, 1 + i % 12, 1 + i % 28);
            r.tier = wxString::Format("Party %d", i % 300);
            r.montant = wxString::Format("%d", 100 + i);
            InsertMovement(year, MovementTable::Pending, r);
        }
        tr.Commit();
    }
    ~Scratch() {
        year.Close();
        general.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    RecurrenceSource Source() const {
        RecurrenceSource s;
        s.account = account;
        s.operationDate = s.bookingDate = label + "-01-10";
        s.instrument = "Check";
        s.thirdParty = "Rent Office";
        s.direction = "D";
        s.amountText = "750,00";
        s.category = "Housing";
        s.note = "bench";
        return s;
    }

    wxString folder, yearPath, generalPath, label, account;
    wxSQLite3Database year, general;
};

void BM_CompleteToYearEndAndWrite12Copies(benchmark::State& state) {
    Scratch s;
    const wxString today = s.label + "-01-10";
    // SQLite alone: the look-up, then twelve numbers from the counter (each in its own transaction)
    // and twelve rows written in a savepoint of an open transaction, rolled back as ours are.
    sqlite3* general = OpenRawSqlite(s.generalPath);
    sqlite3* year = OpenRawSqlite(s.yearPath);
    const std::string account = s.account.utf8_string();
    const int y = wxAtoi(s.label);
    long long next = 900000000;
    RunBesideRaw(state, {[&] {
                             WriteTransaction dialog(s.year); // never committed: the next run finds the same file
                             RecurrencePlanner planner(s.Source());
                             planner.CompleteToYearEnd(s.year, true);
                             if (planner.Count() != 11) state.SkipWithError("unexpected count");
                             const std::vector<PlannedCopy> copies = PlanCopies(
                                 planner.Source().operationDate, planner.Source().bookingDate, 12, 1, today);
                             return ReadTally{WriteRecurringCopies(s.year, s.general, planner.Source(), copies), 0};
                         },
                         [&] {
                             RawExec(year, "BEGIN IMMEDIATE");
                             RawQueryRows(year, "SELECT DateOperation, DateComptabilisation FROM MouvementsEnAttente "
                                                "WHERE Montant = '75000' AND Categorie = 'Housing' AND Tier = 'Rent "
                                                "Office' AND Instrument = 'Check' AND Note = 'bench' ORDER BY "
                                                "DateOperation DESC LIMIT 2");
                             std::string sql = "SAVEPOINT s; ";
                             for (int i = 1; i <= 12; ++i) {
                                 RawExec(general, "BEGIN IMMEDIATE; SELECT Ordinal FROM Ordinals; UPDATE Ordinals "
                                                  "SET Ordinal = Ordinal + 1; COMMIT");
                                 const int month = 1 + i;
                                 const std::string date =
                                     std::to_string(y + (month > 12 ? 1 : 0)) + "-" +
                                     (month > 12 ? "01" : (month < 10 ? "0" : "") + std::to_string(month)) + "-10";
                                 sql += "INSERT INTO MouvementsEnAttente (Ordinal, Compte, DateComptabilisation, "
                                        "DateOperation, Instrument, Tier, DebitCredit, Montant, Categorie, "
                                        "Rapprochement, Note, NumGrandLivre, Nature, NoteDetail, DateValidationRap) "
                                        "VALUES (" +
                                        std::to_string(++next) + ", '" + account + "', '" + date + "', '" + date +
                                        "', 'Check', 'Rent Office', 'D', '75000', 'Housing', '', 'bench', 0, '', '', "
                                        "''); ";
                             }
                             RawExec(year, sql + "RELEASE s;");
                             const long long written =
                                 RawInteger(year, "SELECT COUNT(*) FROM MouvementsEnAttente WHERE Note = 'bench'");
                             RawExec(year, "ROLLBACK");
                             return ReadTally{written, 0};
                         }});
    CloseRawSqlite(year);
    CloseRawSqlite(general);
}
BENCHMARK_BESIDE_RAW(BM_CompleteToYearEndAndWrite12Copies);

} // namespace
