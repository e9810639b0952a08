// The transaction dialog's OK on the newest year of the benchmark book (100,000 rows): recording a
// transfer, then modifying it (a date change carried to 12 pending copies), each inside its own
// write transaction as the dialog holds it. Beside each, SQLite alone doing the same writes.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "common/WriteTransaction.h"
#include "entry/TransactionRecorder.h"

#include <sqlite3.h>
#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

// A private copy of the newest year and of the general file, with two cash accounts of it.
struct Scratch {
    // The files are copied before they are opened, so every write of a run lands in the copies and
    // the benchmark book keeps its rows for the next one.
    Scratch() {
        const BenchBookSize size;
        const wxString book = BenchBookDataFolder(size);
        // The last label is taken for the newest year, which relies on the labels coming in
        // ascending order.
        label = BenchBookYearLabels(size).back();
        folder = MakeBenchScratchFolder();
        yearPath = folder + "/year.db";
        generalPath = folder + "/general.db";
        CopyBenchFile(BenchBookYearFile(book, label), yearPath);
        CopyBenchFile(BenchBookGeneralFile(book), generalPath);
        OpenBenchFile(year, yearPath);
        OpenBenchFile(general, generalPath);
        // Ranked order makes the choice the same on every run: accounts[0] sends and accounts[1]
        // receives. Both are indexed without a check later on, so the book must hold at least two
        // such accounts.
        wxSQLite3ResultSet rs = year.ExecuteQuery(
            "SELECT Compte FROM ComptesCourants WHERE Type = 'Checking' ORDER BY RANK LIMIT 2");
        while (rs.NextRow())
            accounts.Add(rs.GetAsString(0));
        // One pass fills both lists, so that an instrument's name and its direction share the same
        // index.
        wxSQLite3ResultSet ins = year.ExecuteQuery("SELECT Instrument, Sens FROM Instruments");
        while (ins.NextRow()) {
            names.Add(ins.GetAsString(0));
            directions.Add(ins.GetAsString(1));
        }
    }
    // Both connections are closed before the folder that holds their files is removed. A raw
    // connection opened on the same files has to be closed earlier still, by the function that
    // opened it.
    ~Scratch() {
        year.Close();
        general.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    // The context points at this object's lists instead of holding its own, so the Scratch must
    // outlive it.
    EntryContext Context() {
        EntryContext c;
        c.account = accounts[0];
        c.accountType = "Checking";
        c.firstYear = c.lastYear = wxAtoi(label);
        c.instrumentNames = &names;
        c.instrumentDirections = &directions;
        return c;
    }
    // Values follow the field order of TransferPlan. The first half describes the sending side,
    // whose third party is accounts[1]; the second half the receiving side, whose third party is
    // accounts[0].
    TransferPlan Plan() const {
        return TransferPlan{accounts[1],         "Transfer sent", "Account to account transfer", accounts[1],
                            "Transfer received", accounts[0],     "Account to account transfer", ""};
    }
    // The day comes with its leading dash, since it is appended to the year's label: "2024" and
    // "-06-15" would give "2024-06-15".
    EntryInput Input(const wxString& day) const {
        EntryInput in;
        in.dateOperation = label + day;
        in.thirdParty = accounts[1];
        in.amountText = "100,00";
        in.instrument = "Transfer sent";
        in.category = "Account to account transfer";
        in.note = "bench";
        return in;
    }

    wxString folder, yearPath, generalPath, label;
    wxSQLite3Database year, general;
    wxArrayString accounts, names, directions;
};

// Answers at once in place of a dialog, so that a date change reaches the pending copies with
// nobody to ask.
class Yes : public PendingQuestion {
public:
    bool ApplyToPendingCopies() override { return true; }
};

// Both sides write to the same two files through connections of their own, so each has to commit
// before the other's turn. Nothing is deleted between runs: the tables grow as the benchmark goes
// on.
void BM_RecordTransfer(benchmark::State& state) {
    Scratch s;
    const EntryContext context = s.Context();
    const std::optional<TransferPlan> plan = s.Plan();
    // SQLite alone: two numbers from the general file's counter, each in its own transaction, then the
    // two rows in one transaction of the yearly file.
    sqlite3* general = OpenRawSqlite(s.generalPath);
    sqlite3* year = OpenRawSqlite(s.yearPath);
    const std::string a = s.accounts[0].utf8_string(), b = s.accounts[1].utf8_string();
    const std::string date = s.label.utf8_string() + "-06-15";
    // Raw rows take their numbers from here and not from the counter's value, the first being
    // 900000001. They share Mouvements with the rows RecordNew writes.
    long long next = 900000000;
    // Each call advances the number, so the two rows of a transfer get consecutive ones. The 10000
    // is the "100,00" of Input counted in hundredths.
    auto insert = [&](const std::string& account, const std::string& instrument, const std::string& party,
                      const char* direction) {
        return "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, "
               "Tier, "
               "DebitCredit, Montant, Categorie) VALUES (" +
               std::to_string(++next) + ", '" + account + "', '" + date + "', '" + date + "', '" +
               instrument + "', '" + party + "', '" + direction + "', 10000, 'x');";
    };
    RunBesideRaw(state, {[&] {
                             WriteTransaction tr(s.year);
                             const RecordOutcome out =
                                 RecordNew(s.year, s.general, context, s.Input("-06-15"), plan, {});
                             // Marks the benchmark as failed, so that a refused transfer does not
                             // pass for a fast one.
                             if (out.status != RecordOutcome::Status::Recorded) state.SkipWithError("not recorded");
                             tr.Commit();
                             // A transfer with its other side counts as 2 rows, to be compared
                             // with the two inserts of the raw side.
                             return ReadTally{out.twinOrdinal.empty() ? 1 : 2, 0};
                         },
                         [&] {
                             // BEGIN IMMEDIATE takes the write lock before the SELECT, so no other
                             // connection can read the same number before it is advanced.
                             for (int i = 0; i < 2; ++i)
                                 RawExec(general, "BEGIN IMMEDIATE; SELECT Ordinal FROM Ordinals; UPDATE Ordinals "
                                                  "SET Ordinal = Ordinal + 1; COMMIT");
                             // SQLite's total runs since the connection was opened, hence the
                             // difference. The plain change count would cover the last INSERT
                             // alone.
                             const long long before = sqlite3_total_changes64(year);
                             std::string sql = "BEGIN IMMEDIATE; ";
                             sql += insert(a, "Transfer sent", b, "D");
                             sql += insert(b, "Transfer received", a, "C");
                             RawExec(year, sql + " COMMIT");
                             return ReadTally{sqlite3_total_changes64(year) - before, 0};
                         }});
    CloseRawSqlite(year);
    CloseRawSqlite(general);
}
BENCHMARK_BESIDE_RAW(BM_RecordTransfer);

void BM_ModifyTransferWith12PendingCopies(benchmark::State& state) {
    Scratch s;
    const EntryContext context = s.Context();
    RecordOutcome recorded;
    {
        // The block commits the preparation and ends its transaction before the raw connection is
        // opened and the timed runs begin.
        WriteTransaction tr(s.year);
        recorded = RecordNew(s.year, s.general, context, s.Input("-06-15"), s.Plan(), {});
        // Twelve monthly copies waiting in the pending table.
        for (int month = 1; month <= 12; ++month) {
            // Starting from the whole recorded row keeps account, third party, instrument and
            // amount equal, the values by which the raw side finds the copies. Only the number and
            // the dates differ.
            MovementRow copy = recorded.row;
            copy.ordinal = TakeOrdinal(s.general);
            // The copies fall in the year after the recorded row: for label 2024, month 3 gives
            // 2025-03-15.
            copy.dateOperation = copy.dateComptabilisation =
                wxString::Format("%d-%02d-15", wxAtoi(s.label) + 1, month);
            InsertMovement(s.year, MovementTable::Pending, copy);
        }
        tr.Commit();
    }
    ChangeFlags flags;
    flags.dateChanged = true;
    Yes yes;
    MovementRow opening = recorded.row;
    bool later = true;
    // SQLite alone: finding the other side and the copies by their values, then the row, its other
    // side and the twelve copies updated by number.
    sqlite3* year = OpenRawSqlite(s.yearPath);
    const std::string a = s.accounts[0].utf8_string(), b = s.accounts[1].utf8_string();
    const std::string ordinal = recorded.row.ordinal.utf8_string(), twin = recorded.twinOrdinal.utf8_string();
    const std::string date = recorded.row.dateOperation.utf8_string();
    RunBesideRaw(state, {[&] {
                             // Back and forth by one day, so that every run moves the row, its other side
                             // and the copies.
                             EntryInput in = s.Input(later ? "-06-16" : "-06-15");
                             WriteTransaction tr(s.year);
                             const ModificationOutcome out =
                                 RecordModification(s.year, context, opening, in, flags, yes);
                             tr.Commit();
                             // The next run starts from the row as just stored, not from the one
                             // first recorded.
                             opening = out.row;
                             later = !later;
                             // With the other side found and all copies moved this is 12 + 2 = 14,
                             // the same as the raw side's 2 + 12.
                             return ReadTally{out.copiesUpdated + (out.twinUpdated ? 2 : 1), 0};
                         },
                         [&] {
                             RawQueryRows(year, "SELECT * FROM Mouvements WHERE Compte = '" + b + "' AND Tier = '" +
                                                    a + "' AND Instrument = 'Transfer received' AND DateOperation = '" +
                                                    date + "' AND Montant = 10000");
                             // No date in this search, because each copy has its own.
                             RawQueryRows(year, "SELECT Ordinal FROM MouvementsEnAttente WHERE Compte = '" + a +
                                                    "' AND Tier = '" + b +
                                                    "' AND Instrument = 'Transfer sent' AND Montant = 10000");
                             RawExec(year, "BEGIN IMMEDIATE");
                             // Setting the column to itself keeps the values as they are, yet
                             // SQLite counts each matched row as changed.
                             long long changed = RawChanges(year, "UPDATE Mouvements SET DateOperation = DateOperation "
                                                                  "WHERE Ordinal IN (" + ordinal + ", " + twin + ")");
                             changed += RawChanges(year, "UPDATE MouvementsEnAttente SET DateOperation = DateOperation "
                                                         "WHERE Note = 'bench'");
                             RawExec(year, "COMMIT");
                             return ReadTally{changed, 0};
                         }});
    // Closed while the Scratch still exists, as its destructor removes the file.
    CloseRawSqlite(year);
}
BENCHMARK_BESIDE_RAW(BM_ModifyTransferWith12PendingCopies);

} // namespace
