#include "datastore/NextYearCreation.h"
#include "common/DatabaseOpening.h"

#include "common/DatabaseHelpers.h"
#include "common/FilesAsLeft.h"
#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"
#include "datastore/BookYears.h"
#include "datastore/CarriedRows.h"
#include "datastore/FiscalYear.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

const char* const kNextYearCreationFailedMessage = "Create base for year plus 1 failed";

namespace {

int Exec(wxSQLite3Database& db, const wxString& sql, const wxString& value = wxString(), int index = 1) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    if (!value.empty()) st.Bind(index, value);
    return st.ExecuteUpdate();
}

void RemoveFiles(const wxString& path) {
    for (const wxString& file : {path, path + "-journal"})
        if (wxFileExists(file)) wxRemoveFile(file);
}

// Forces the file's content (or a folder's entries) to the disk.
void SyncPath(const wxString& path, int flags) {
    const int fd = ::open(path.utf8_str().data(), flags);
    if (fd < 0) throw std::runtime_error("cannot open " + path.utf8_string());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) throw std::runtime_error("cannot write " + path.utf8_string() + " to disk");
}

struct SchemaEntry {
    wxString type;
    wxString name;
    wxString sql;
};

// The open file's own definitions, in their order of creation: the new file gets exactly the
// tables, indexes and triggers the old one has, whatever format an earlier upgrade left.
std::vector<SchemaEntry> ReadSchema(wxSQLite3Database& db) {
    std::vector<SchemaEntry> entries;
    wxSQLite3ResultSet rs =
        db.ExecuteQuery("SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL "
                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (rs.NextRow())
        entries.push_back({rs.GetAsString(0), rs.GetAsString(1), rs.GetAsString(2)});
    return entries;
}

// "rowid, "A", "B", ...": a table's rows are copied with their row numbers, as a copy of the file
// would keep them.
wxString CopiedColumns(wxSQLite3Database& db, const wxString& table) {
    wxString columns = "rowid";
    wxSQLite3Statement st = db.PrepareStatement("SELECT name FROM pragma_table_info(?, 'main')");
    st.Bind(1, table);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        columns += ", " + QuotedName(rs.GetAsString(0));
    return columns;
}

bool IsMovingTable(const wxString& table) {
    return table == "Mouvements" || table == "MouvementsEnAttente" || table == "MouvementsTitres";
}

// The rows a creation moves; the pending cut is bound as ?1, the share cut as ?2.
const char* const kMovedPending =
    "SELECT * FROM main.MouvementsEnAttente WHERE DateOperation IS NULL OR DateOperation >= ?1";
const char* const kMovedShares =
    "SELECT * FROM main.MouvementsTitres WHERE DateOperation IS NULL OR DateOperation >= ?2";

// The new file under its private name: the old file's tables, their rows except those of the
// transaction tables, the pending rows and share operations that move, and the opening balances of
// checking accounts at 0. Nobody else knows the file yet, so it is written without journal or
// sync; a failure only has to remove it.
void BuildPrivateCopy(wxSQLite3Database& oldDb, const wxString& privatePath, const MovingCuts& cuts,
                      NextYearCreationResult& result) {
    const std::vector<SchemaEntry> schema = ReadSchema(oldDb);
    {
        wxSQLite3Database newDb;
        OpenDatabase(newDb, privatePath, WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
        WriteWithoutJournal(newDb);
        newDb.ExecuteUpdate("PRAGMA synchronous = OFF");
        // The file's own settings: the first two must come before its first table.
        for (const char* pragma : {"page_size", "auto_vacuum", "user_version", "application_id"})
            newDb.ExecuteUpdate(wxString::Format("PRAGMA %s = %d", pragma,
                                                 oldDb.ExecuteScalar(wxString("PRAGMA main.") + pragma)));
        WriteTransaction tr(newDb);
        for (const SchemaEntry& entry : schema)
            if (entry.type == "table" || entry.type == "index") newDb.ExecuteUpdate(entry.sql);
        tr.Commit();
        newDb.Close();
    }
    {
        AttachedYear attached(oldDb, privatePath);
        const wxString next = YearSchemaName(YearFile::Attached);
        WriteWithoutJournal(oldDb, next);
        oldDb.ExecuteUpdate("PRAGMA " + next + ".synchronous = OFF");
        WriteTransaction tr(oldDb);
        for (const SchemaEntry& entry : schema) {
            // The records of the rows that moved into or out of the old year stay with it.
            if (entry.type != "table" || IsMovingTable(entry.name) || entry.name == kMoveRecordTable)
                continue;
            const wxString columns = CopiedColumns(oldDb, entry.name);
            oldDb.ExecuteUpdate("INSERT INTO " + next + "." + QuotedName(entry.name) + " (" + columns +
                                ") SELECT " + columns + " FROM main." + QuotedName(entry.name));
        }
        // A row without a date moves, as a copy that dropped the earlier rows kept it.
        result.pendingPorted = Exec(oldDb, "INSERT INTO " + next + ".MouvementsEnAttente " + kMovedPending, cuts.pending);
        result.shareOperationsPorted =
            Exec(oldDb, "INSERT INTO " + next + ".MouvementsTitres " + kMovedShares, cuts.shares, 2);
        if (TableExists(oldDb, "sqlite_sequence"))
            oldDb.ExecuteUpdate("INSERT INTO " + next +
                                ".sqlite_sequence SELECT * FROM main.sqlite_sequence");
        Exec(oldDb, "UPDATE " + next +
                        ".ComptesCourants SET SoldeInitial = 0, SoldeReel = 'N' WHERE Compte IN "
                        "(SELECT Compte FROM " +
                        next + ".TousLesComptes WHERE Type IN ('Checking', 'Checking Pro'))");
        tr.Commit();
    }
    wxSQLite3Database newDb;
    OpenDatabase(newDb, privatePath, WXSQLITE_OPEN_READWRITE);
    WriteWithoutJournal(newDb);
    newDb.ExecuteUpdate("PRAGMA synchronous = OFF");
    WriteTransaction tr(newDb);
    for (const SchemaEntry& entry : schema)
        if (entry.type != "table" && entry.type != "index") newDb.ExecuteUpdate(entry.sql);
    tr.Commit();
    newDb.Close();
}

// Takes out of the open file the pending rows and share operations that a creation moves and whose
// copy the attached next year holds under the same number, every column equal (CopiedRowsSql): the
// ones the creation copied there. A row before the cuts stays whatever the other file holds, so a
// file copied under the next year's name takes nothing from its original. Each row taken out is
// recorded as moved, in the next year and (with the general base attached, `general`) in the book,
// in the same transaction: a backup of the old year put back later is then known for a copy of those
// rows, and nothing else is. Gives the number of rows taken out.
struct CarryLabels {
    wxString from;
    wxString to;
};

int RemoveMovedRows(wxSQLite3Database& oldDb, const MovingCuts& cuts, const CarryLabels& labels,
                    bool general) {
    const wxString next = YearSchemaName(YearFile::Attached);
    int removed = 0;
    for (const char* table : kCarriedTables) {
        const bool pending = wxString(table) == kCarriedTables[0];
        const int cutIndex = pending ? 1 : 2;
        const wxString& cut = pending ? cuts.pending : cuts.shares;
        // The copies are found once: recorded, then taken out by their rowids.
        std::vector<long long> rowids, numbers;
        {
            wxSQLite3Statement st =
                oldDb.PrepareStatement(CopiedRowsSql(oldDb, table, "main", next, cutIndex));
            st.Bind(cutIndex, cut);
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            while (rs.NextRow()) {
                rowids.push_back(rs.GetInt64(0).GetValue());
                numbers.push_back(rs.GetInt64(1).GetValue());
            }
        }
        MoveRecorder recorder(oldDb, table, "main", next, general ? AttachedGeneralBase::Schema() : "",
                              labels.from, labels.to, table);
        recorder.RecordAll(numbers);
        recorder.Arrived();
        wxSQLite3Statement remove =
            oldDb.PrepareStatement("DELETE FROM main." + wxString(table) + " WHERE rowid = ?");
        for (long long rowid : rowids) {
            remove.Reset();
            remove.Bind(1, wxLongLong(rowid));
            removed += remove.ExecuteUpdate();
        }
    }
    return removed;
}

// The label of a yearly file: its name's last nine or four characters.
wxString LabelInFileName(const wxString& path) {
    const wxString name = wxFileName(path).GetName();
    for (size_t length : {size_t(9), size_t(4)})
        if (name.length() > length && IsYearLabel(name.Right(length))) return name.Right(length);
    return wxString();
}

} // namespace

NextYearCreationResult CreateNextYearDatabase(wxSQLite3Database& oldDb, const NextYearCreationInput& input) {
    NextYearCreationResult result;
    if (wxFileExists(input.newPath)) {
        result.outcome = NextYearCreationResult::Outcome::AlreadyExists;
        return result;
    }
    const wxString privatePath = FileBeingMadePath(input.newPath);
    bool inPlace = false;
    try {
        const MovingCuts cuts = CutsOfCreation(input.oldLabel, input.newLabel, input.startMonth, input.endMonth);

        // What an interrupted creation left under the private name is nobody's.
        RemoveFiles(privatePath);
        BuildPrivateCopy(oldDb, privatePath, cuts, result);
        // Once, before the name makes it the next year's file.
        SyncPath(privatePath, O_RDONLY);
        if (input.afterStep) input.afterStep("built");
        if (wxFileExists(input.newPath)) throw std::runtime_error("the next year's file appeared meanwhile");
        if (std::rename(privatePath.utf8_str().data(), input.newPath.utf8_str().data()) != 0)
            throw std::runtime_error("cannot name " + input.newPath.utf8_string());
        inPlace = true;
        SyncPath(wxFileName(input.newPath).GetPath(), O_RDONLY | O_DIRECTORY);
        // The program made the file: the book trusts it as it trusts the years the program writes,
        // rather than check it at the next opening as a year that entered from elsewhere.
        NoteFileAsLeft(input.newPath, FileStateAsLeft(input.newPath));
        if (input.afterStep) input.afterStep("renamed");
        {
            // The moving rows leave the old file in one transaction over both files, with both
            // journals: from here on they are in the new file only.
            AttachedYear attached(oldDb, input.newPath);
            std::unique_ptr<AttachedGeneralBase> general;
            if (!input.generalPath.empty())
                general = std::make_unique<AttachedGeneralBase>(oldDb, input.generalPath);
            WriteTransaction tr(oldDb);
            RemoveMovedRows(oldDb, cuts, {input.oldLabel, input.newLabel}, general != nullptr);
            tr.Commit();
        }
        result.outcome = NextYearCreationResult::Outcome::Created;
    } catch (const wxSQLite3Exception& e) {
        result.error = FailureCause(e, oldDb);
    } catch (const std::exception& e) {
        result.error = wxString::FromUTF8(e.what());
    }
    if (result.outcome == NextYearCreationResult::Outcome::Failed) {
        result.pendingPorted = result.shareOperationsPorted = 0;
        RemoveFiles(privatePath);
        if (inPlace) {
            RemoveFiles(input.newPath);
            NoteFileAsLeft(input.newPath, wxString());
        }
    }
    return result;
}

NextYearCreationResult CreateNextYearDatabase(const NextYearCreationInput& input) {
    if (wxFileExists(input.newPath)) {
        NextYearCreationResult result;
        result.outcome = NextYearCreationResult::Outcome::AlreadyExists;
        return result;
    }
    wxSQLite3Database oldDb;
    try {
        OpenDatabase(oldDb, input.oldPath, WXSQLITE_OPEN_READWRITE);
    } catch (const wxSQLite3Exception& e) {
        NextYearCreationResult result;
        wxArrayString files;
        files.Add(input.oldPath);
        result.error = FailureCauseIn(e, files);
        return result;
    }
    NextYearCreationResult result = CreateNextYearDatabase(oldDb, input);
    oldDb.Close();
    return result;
}

namespace {

// The failure says nothing of the files' content: a lock, a full disk, a file that cannot be written
// now. A file that is no year of this format fails otherwise, and its upgrade names it.
bool IsPassingFailure(const wxSQLite3Exception& e) {
    // Our own checks of a file ("not a yearly database") throw wxSQLite3's code, whose low byte is no
    // SQLite code.
    if (e.GetExtendedErrorCode() == WXSQLITE_ERROR) return false;
    switch (e.GetErrorCode() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_FORMAT:
        return false;
    default:
        return true;
    }
}

// While the old year cannot be written, the carry is recorded where it can be: in the new year and the
// general base, the old year being read only, and the book forgets the old year as it left it. Until
// the rows leave it, the old year joins the book only as a year that entered it, whose rows that moved
// go by these records, even those the new year has posted or changed meanwhile. Best effort: without
// them, the next opening finds the copies as they are then.
void RecordCarryWithoutTheOldYear(const wxString& oldPath, const wxString& newPath,
                                  const wxString& generalPath, const MovingCuts& cuts,
                                  const CarryLabels& labels) {
    if (generalPath.empty()) return;
    try {
        wxSQLite3Database newDb;
        OpenDatabase(newDb, newPath, WXSQLITE_OPEN_READWRITE);
        AttachedYear attached(newDb, oldPath);
        AttachedGeneralBase general(newDb, generalPath);
        const wxString old = YearSchemaName(YearFile::Attached);
        // Deferred: the old year is only read, and another program's write lock on it allows that.
        WriteTransaction tr(newDb, WXSQLITE_TRANSACTION_DEFERRED);
        for (const char* table : kCarriedTables) {
            const bool pending = wxString(table) == kCarriedTables[0];
            const int cutIndex = pending ? 1 : 2;
            // Recorded as every move is, save in the old year: the joining then finds the record only
            // where the rows went, the old year's file older than the move, and takes the copies out.
            MoveRecorder recorder(newDb, table, old, "main", AttachedGeneralBase::Schema(), labels.from,
                                  labels.to, table, false);
            recorder.RecordAll("SELECT Ordinal FROM (" + CopiedRowsSql(newDb, table, old, "main", cutIndex) +
                                   ")",
                               cutIndex, pending ? cuts.pending : cuts.shares);
            recorder.Arrived();
        }
        ForgetYearAsLeft(newDb, AttachedGeneralBase::Schema(), oldPath);
        tr.Commit();
    } catch (const wxSQLite3Exception&) {
    }
}

} // namespace

InterruptedCreationOutcome FinishInterruptedNextYearCreation(const wxString& dataFolder,
                                                             const wxArrayString& bookFiles,
                                                             wxSQLite3Database& generalDb) {
    InterruptedCreationOutcome outcome;
    wxArrayString leftovers;
    if (wxDirExists(dataFolder)) wxDir::GetAllFiles(dataFolder, &leftovers, "*.db.creating", wxDIR_FILES);
    const wxString dataFolderName = DataFolderNameOf(generalDb);
    for (const wxString& leftover : leftovers)
        if (IsBookYearFile(leftover.BeforeLast('.'), dataFolderName)) RemoveFiles(leftover);

    wxString before, newest;
    bool beforeRead = false;
    try {
        // No fiscal year stored: no creation has run in this folder.
        int startMonth = 0, endMonth = 0;
        if (!ReadExerciseMonths(generalDb, startMonth, endMonth)) return outcome;
        // A creation only ever makes the newest year of the book, from the one before it. The years
        // are taken under the book's months: a "2024-2025" file in a calendar-year book is no year
        // of it, and taken as one it would hide the two years a creation left.
        std::vector<wxString> years;
        for (const wxString& file : BookYearFiles(bookFiles, dataFolderName, startMonth))
            years.push_back(file);
        if (years.size() < 2) return outcome;
        std::sort(years.begin(), years.end());
        const wxString newLabel = LabelInFileName(years[years.size() - 1]);
        const wxString oldLabel = LabelInFileName(years[years.size() - 2]);
        if (PreviousYearLabel(newLabel) != oldLabel) return outcome;
        const MovingCuts cuts = CutsOfCreation(oldLabel, newLabel, startMonth, endMonth);
        newest = years[years.size() - 1];
        before = years[years.size() - 2];
        wxSQLite3Database oldDb;
        OpenDatabase(oldDb, before, WXSQLITE_OPEN_READWRITE);
        // An older year that cannot be read now is read by no one: the joining names it.
        oldDb.ExecuteScalar("SELECT COUNT(*) FROM main.sqlite_master");
        beforeRead = true;
        AttachedYear attached(oldDb, newest);
        const wxString generalPath = MainFileOf(generalDb);
        std::unique_ptr<AttachedGeneralBase> general;
        if (!generalPath.empty()) general = std::make_unique<AttachedGeneralBase>(oldDb, generalPath);
        const wxString next = YearSchemaName(YearFile::Attached);
        // Read first: an opening after a whole creation, or beside a next year whose rows under those
        // numbers are other rows, writes nothing.
        bool anyCopy = false;
        for (const char* table : kCarriedTables) {
            const bool pending = wxString(table) == kCarriedTables[0];
            wxSQLite3Statement st = oldDb.PrepareStatement(
                "SELECT EXISTS (" + CopiedRowsSql(oldDb, table, "main", next, 1) + ")");
            st.Bind(1, pending ? cuts.pending : cuts.shares);
            anyCopy = anyCopy || st.ExecuteScalar() != 0;
        }
        if (!anyCopy) return outcome;
        try {
            WriteTransaction tr(oldDb);
            RemoveMovedRows(oldDb, cuts, {oldLabel, newLabel}, general != nullptr);
            tr.Commit();
        } catch (const wxSQLite3Exception& e) {
            // Read with the rows the new year holds, the old year would count them twice: it is left out.
            outcome.leftOut = before;
            outcome.message = MovedRowsLeftOutMessage(before, FailureCause(e, oldDb));
            RecordCarryWithoutTheOldYear(before, newest, generalPath, cuts, {oldLabel, newLabel});
        }
    } catch (const wxSQLite3Exception& e) {
        // A newer year that cannot be read now may hold the rows of a creation stopped after its rename:
        // the old year is left out until it can be. Files of another format are left as they are.
        if (beforeRead && IsPassingFailure(e)) {
            wxArrayString files;
            files.Add(newest);
            outcome.leftOut = before;
            outcome.message = MovedRowsNotCheckedMessage(before, FailureCauseIn(e, files));
        }
    } catch (const std::invalid_argument&) {
        // Months or labels no creation could have used.
    }
    return outcome;
}

InterruptedCreationOutcome FinishInterruptedCreationBeforeTheYears(const wxString& dataFolder,
                                                                   const wxArrayString& bookFiles,
                                                                   wxArrayString& failedYearFiles,
                                                                   wxSQLite3Database& generalDb) {
    const InterruptedCreationOutcome finished =
        FinishInterruptedNextYearCreation(dataFolder, bookFiles, generalDb);
    // Read with the rows the newer year holds, the older year would count them twice.
    if (!finished.leftOut.empty() && failedYearFiles.Index(finished.leftOut) == wxNOT_FOUND)
        failedYearFiles.Add(finished.leftOut);
    return finished;
}

wxString NextYearCreationReport(const wxString& oldLabel, const wxString& newLabel, const wxString& newFileName) {
    wxString text = _("A new base - Quendrix*.db - was created\n");
    // The file as it is on disk: its prefix is the data folder's translated name.
    text.Replace("Quendrix*.db", newFileName);
    text += _("with the same accounts, third parties, payment instruments and categories used in %.\n\n"
              "Pending transactions (generated through the 'Repeat' mechanism) $$ ported to the new base.\n\n"
              "The initial balances of accounts in * were set to 0.\n\n"
              "Menu entry 'Generation of initial balances' will set the initial balances of * to the closing "
              "balances of % when all the transactions of % are reconciled.");
    // The labels hold neither "*" nor "%", so the order of the replacements does not matter.
    text.Replace("*", newLabel);
    text.Replace("%", oldLabel);
    text.Replace("$$", _("were"));
    return text;
}
