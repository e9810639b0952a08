#include "datastore/BookYears.h"

#include "common/BookFiles.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/FilesAsLeft.h"
#include "common/WriteTransaction.h"
#include "datastore/CarriedRows.h"
#include "datastore/CheckedYearFiles.h"
#include "datastore/FiscalYear.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/HeldShares.h"
#include "datastore/SharedLists.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {


// The mark of the book that numbered a year, in the year, and the book's own identity, in the
// general database. Both are tables of their own, which every earlier version leaves alone.
const char* const kYearMark = "NumberedByBook";
const char* const kBookIdentity = "BookIdentity";
// The state of each year of the book as the program last left it (FileStateAsLeft), by file name, in
// the general database: it travels with the book. A year that differs from it entered the book again.
const char* const kYearsAsLeft = "BookYearsAsLeft";
// The years whose records of moves were checked against the other years', by file name, with their
// state then, in the general database: a pair of years of which neither entered since, nor was never
// checked, is not read again.
const char* const kMovesChecked = "MovedRowsChecked";

// A year of the book as the joining reads it: its path, resolved path and label as the folder's list
// gave them, and its state taken once, before it was read.
struct YearFileState : BookYear {
    FileStates state;
    std::vector<size_t> tables; // indexes into kNumberedTables of the tables the file has
    bool marked = false;        // numbered by this book
    bool hasRows = false;
    long long lowest = 0;
    long long highest = 0;
};

wxString ReadIdentity(wxSQLite3Database& db) {
    if (!TableExists(db, kBookIdentity)) return wxString();
    wxSQLite3ResultSet rs =
        db.ExecuteQuery(wxString("SELECT Id FROM ") + kBookIdentity + " WHERE IFNULL(Id, '') != '' LIMIT 1");
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

YearFileState ReadYearFileNow(const BookYear& listed, const wxString& bookId) {
    wxSQLite3Database db;
    OpenDatabase(db, listed.path, WXSQLITE_OPEN_READONLY);
    YearFileState year;
    static_cast<BookYear&>(year) = listed;
    for (size_t t = 0; t < sizeof kNumberedTables / sizeof *kNumberedTables; ++t)
        if (TableExists(db, kNumberedTables[t])) year.tables.push_back(t);
    if (!bookId.empty() && TableExists(db, kYearMark)) {
        wxSQLite3Statement st = db.PrepareStatement(wxString("SELECT COUNT(*) FROM ") + kYearMark + " WHERE Id = ?");
        st.Bind(1, bookId);
        year.marked = st.ExecuteScalar() > 0;
    }
    for (size_t t : year.tables) {
        // The number is the row key of the final format: each bound is one look at an end of its
        // tree, as long as each is asked alone (beside a count, SQLite reads the whole table).
        const char* table = kNumberedTables[t];
        wxSQLite3ResultSet rs = db.ExecuteQuery(
            wxString::Format("SELECT (SELECT MIN(Ordinal) FROM %s), (SELECT MAX(Ordinal) FROM %s), EXISTS (SELECT 1 "
                             "FROM %s)",
                             table, table, table));
        if (!rs.NextRow() || rs.GetInt(2) == 0) continue;
        const long long lowest = rs.IsNull(0) ? 0 : rs.GetInt64(0).GetValue();
        const long long highest = rs.IsNull(1) ? 0 : rs.GetInt64(1).GetValue();
        year.lowest = year.hasRows ? std::min(year.lowest, lowest) : lowest;
        year.highest = year.hasRows ? std::max(year.highest, highest) : highest;
        year.hasRows = true;
    }
    return year;
}

// What a year of this book gave, remembered with the file's state so that the next opening reads it
// only once it changed: "<tables> <has rows> <lowest> <highest>", the tables by their indexes.
wxString DescribeNumbered(const YearFileState& year) {
    wxString tables;
    for (size_t t : year.tables)
        tables << (tables.empty() ? "" : ",") << t;
    return wxString::Format("%s %d %lld %lld", tables.empty() ? wxString("-") : tables, year.hasRows ? 1 : 0,
                            year.lowest, year.highest);
}

bool ReadNumbered(const wxString& text, YearFileState& year) {
    const wxArrayString parts = wxSplit(text, ' ', '\0');
    long long hasRows = 0;
    if (parts.size() != 4 || !parts[1].ToLongLong(&hasRows) || !parts[2].ToLongLong(&year.lowest) ||
        !parts[3].ToLongLong(&year.highest))
        return false;
    year.tables.clear();
    if (parts[0] != "-")
        for (const wxString& t : wxSplit(parts[0], ',', '\0')) {
            unsigned long index = 0;
            if (!t.ToULong(&index) || index >= sizeof kNumberedTables / sizeof *kNumberedTables) return false;
            year.tables.push_back(index);
        }
    year.hasRows = hasRows != 0;
    return true;
}

// A year already marked by this book and unchanged since it was last read is not opened again: every
// opening asks every year for its bounds. `state` is the year's, taken before the read.
YearFileState ReadYearFile(const BookYear& listed, const FileStates& state, const wxString& bookId) {
    YearFileState year;
    if (bookId.empty()) {
        year = ReadYearFileNow(listed, bookId);
    } else {
        bool read = false;
        const wxString known =
            RecallOrFindYearFileFact(listed, state.withIdentity, "numbered-by " + bookId, [&] {
                year = ReadYearFileNow(listed, bookId);
                read = true;
                return year.marked ? DescribeNumbered(year) : wxString();
            });
        if (!read) {
            static_cast<BookYear&>(year) = listed;
            if (ReadNumbered(known, year))
                year.marked = true;
            else
                year = ReadYearFileNow(listed, bookId);
        }
    }
    year.state = state;
    return year;
}

// A row of a numbered table, in the order the renumbering keeps.
struct NumberedRow {
    bool numbered = false; // a number at all (an old table may hold NULL)
    long long number = 0;
    size_t table = 0;
    long long rowid = 0;
    size_t file = 0;

    bool operator<(const NumberedRow& other) const {
        if (numbered != other.numbered) return !numbered;
        if (number != other.number) return number < other.number;
        if (table != other.table) return table < other.table;
        return rowid < other.rowid;
    }
};

// Rows are read, and new numbers written, this many between two reports of progress.
constexpr size_t kRowsBetweenReports = 5000;

// The translated `format`, its "D*one" and "T*otal" replaced by the counts.
wxString RowsText(const wxString& format, long long done, long long total) {
    wxString text = format;
    text.Replace("D*one", ProgressCount(done));
    text.Replace("T*otal", ProgressCount(total));
    return text;
}

// The rows of the year's numbered tables; `progress` told as they are read.
void ReadNumberedRows(wxSQLite3Database& db, const YearFileState& year, size_t file, std::vector<NumberedRow>& rows,
                      const WorkProgress& progress = WorkProgress()) {
    long long total = 0, read = 0;
    if (!progress.Silent())
        for (size_t t : year.tables)
            total += db.ExecuteScalar(wxString::Format("SELECT COUNT(*) FROM %s", kNumberedTables[t]));
    for (size_t t : year.tables) {
        wxSQLite3ResultSet rs = db.ExecuteQuery(wxString::Format("SELECT rowid, Ordinal FROM %s", kNumberedTables[t]));
        while (rs.NextRow()) {
            if (!progress.Silent() && read % kRowsBetweenReports == 0)
                progress.Report(read, total, RowsText(_("Rows read: D*one of T*otal"), read, total));
            ++read;
            NumberedRow row;
            row.rowid = rs.GetInt64(0).GetValue();
            row.numbered = !rs.IsNull(1);
            row.number = row.numbered ? rs.GetInt64(1).GetValue() : 0;
            row.table = t;
            row.file = file;
            rows.push_back(row);
        }
    }
}

bool Overlap(const YearFileState& a, const YearFileState& b) {
    return a.hasRows && b.hasRows && a.lowest <= b.highest && b.lowest <= a.highest;
}

// What each year entering the book must renumber. The rows that moved out of an entering year to a
// later one are gone by then (TakeOutMovedRows): any number two rows share is a collision. One row
// keeps the number: a row of a year the book trusts, else the row of the oldest entering year; each
// other row of an entering year (two copies of the folder gave the number apart, as they do to a
// monthly rent or a salary of the same account and third party) takes a new one. A year without this
// book's mark (`isNew`) then takes new numbers for all its rows, as it does when a row of it has no
// number at all (no row can be found by it); a year of this book that entered again (`returned`: put
// back from a backup, copied from another copy of the folder) only for its rows that collide. Years
// of the book hold numbers the counter gave out, or that an earlier joining checked: only those whose
// range meets an entering year's are read whole.
struct Renumbering {
    std::vector<bool> wholeYear;                // by year: every row
    std::vector<std::vector<NumberedRow>> rows; // by year: only these rows
};

Renumbering RowsToRenumber(const std::vector<YearFileState>& years, const std::vector<bool>& isNew,
                           const std::vector<bool>& returned, const WorkProgress& progress) {
    Renumbering result;
    result.wholeYear.assign(years.size(), false);
    result.rows.assign(years.size(), {});
    std::vector<bool> entering(years.size(), false);
    for (size_t i = 0; i < years.size(); ++i)
        entering[i] = isNew[i] || returned[i];
    std::vector<size_t> toRead;
    for (size_t i = 0; i < years.size(); ++i) {
        bool read = entering[i];
        for (size_t j = 0; !read && j < years.size(); ++j)
            read = entering[j] && Overlap(years[i], years[j]);
        if (read && years[i].hasRows) toRead.push_back(i);
    }
    std::vector<NumberedRow> rows;
    for (size_t k = 0; k < toRead.size(); ++k) {
        const size_t i = toRead[k];
        wxSQLite3Database db;
        OpenDatabase(db, years[i].path, WXSQLITE_OPEN_READONLY);
        wxString what = _("Comparing the numbers of year Y*ear");
        what.Replace("Y*ear", years[i].label);
        ReadNumberedRows(db, years[i], i, rows, progress.Part(k, toRead.size(), what));
    }
    std::sort(rows.begin(), rows.end());

    // Groups of rows sharing a number, at least one of an entering year: [first, last).
    std::vector<std::pair<size_t, size_t>> groups;
    for (size_t start = 0; start < rows.size();) {
        size_t end = start + 1;
        while (end < rows.size() && rows[end].numbered && rows[start].numbered &&
               rows[end].number == rows[start].number)
            ++end;
        if (!rows[start].numbered) {
            for (size_t k = start; k < end; ++k) {
                if (isNew[rows[k].file])
                    result.wholeYear[rows[k].file] = true;
                else if (returned[rows[k].file])
                    result.rows[rows[k].file].push_back(rows[k]);
            }
        } else if (end - start > 1) {
            bool anyEntering = false;
            for (size_t k = start; k < end; ++k)
                anyEntering = anyEntering || entering[rows[k].file];
            if (anyEntering) groups.emplace_back(start, end);
        }
        start = end;
    }
    if (groups.empty()) return result;

    for (const auto& [start, end] : groups) {
        size_t holder = start;
        for (size_t k = start; k < end; ++k) {
            const bool trusted = !entering[rows[k].file], holderTrusted = !entering[rows[holder].file];
            if ((trusted && !holderTrusted) ||
                (trusted == holderTrusted && years[rows[k].file].label < years[rows[holder].file].label))
                holder = k;
        }
        for (size_t k = start; k < end; ++k) {
            if (k == holder) continue;
            if (isNew[rows[k].file])
                result.wholeYear[rows[k].file] = true;
            else if (returned[rows[k].file])
                result.rows[rows[k].file].push_back(rows[k]);
        }
    }
    return result;
}

using RowKey = std::pair<size_t, long long>; // table, rowid

// Keeps of `rows` those of `chosen` (or those not of it), by table and row, in their order.
void Filter(std::vector<NumberedRow>& rows, const std::vector<NumberedRow>& chosen, bool keepChosen) {
    std::set<RowKey> listed;
    for (const NumberedRow& row : chosen)
        listed.insert({row.table, row.rowid});
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&listed, keepChosen](const NumberedRow& row) {
                                  return (listed.count({row.table, row.rowid}) != 0) != keepChosen;
                              }),
               rows.end());
}
void KeepOnly(std::vector<NumberedRow>& rows, const std::vector<NumberedRow>& chosen) {
    Filter(rows, chosen, true);
}

void MarkYear(wxSQLite3Database& yearDb, const wxString& bookId) {
    yearDb.ExecuteUpdate(wxString("CREATE TABLE IF NOT EXISTS ") + kYearMark + " (Id TEXT)");
    yearDb.ExecuteUpdate(wxString("DELETE FROM ") + kYearMark);
    wxSQLite3Statement st = yearDb.PrepareStatement(wxString("INSERT INTO ") + kYearMark + " (Id) VALUES (?)");
    st.Bind(1, bookId);
    st.ExecuteUpdate();
}

// The rows, in their order, take the numbers from `first` on. A stretch of a table's rows whose
// keys follow each other with no row left out, and whose old numbers and new ones rise by one row
// by row, moves by one shift of its numbers, as SQLite moves a table: the stretches a year is made of
// between a share operation and the next, or around a deleted row. The rows between them take their
// numbers through a table of each row's new number, by one statement per range of rows: a statement
// per row cost SQLite several times the change itself.
// The new numbers lie above every number of the file, so that while a statement runs no row meets a
// number that another row still holds; the table of new numbers is the connection's own and goes
// with the transaction.
// `progress` is told by rows: as the table of new numbers is written, then as the rows take them, in
// ranges of their old row keys.
void GiveNewNumbers(wxSQLite3Database& db, const std::vector<NumberedRow>& rows, long long first,
                    const WorkProgress& progress) {
    struct NewNumber {
        size_t table;
        long long rowid;
        long long number;
        const NumberedRow* old;
        bool shifted;
    };
    std::vector<NewNumber> numbers;
    numbers.reserve(rows.size());
    for (const NumberedRow& row : rows)
        numbers.push_back(
            {row.table, row.rowid, first + static_cast<long long>(numbers.size()), &row, false});
    // In the order of the table's key, each page once.
    std::sort(numbers.begin(), numbers.end(), [](const NewNumber& a, const NewNumber& b) {
        return a.table != b.table ? a.table < b.table : a.rowid < b.rowid;
    });
    const auto follows = [](const NewNumber& a, const NewNumber& b) {
        return a.table == b.table && a.old->numbered && b.old->numbered && b.rowid == a.rowid + 1 &&
               b.old->number == a.old->number + 1 && b.number == a.number + 1;
    };
    // A shorter stretch costs more as a statement of its own than through the table of new numbers.
    constexpr size_t kShortestShift = 32;
    size_t shifted = 0;
    for (size_t from = 0; from < numbers.size();) {
        size_t to = from + 1;
        while (to < numbers.size() && follows(numbers[to - 1], numbers[to]))
            ++to;
        if (to - from >= kShortestShift) {
            for (size_t k = from; k < to; ++k)
                numbers[k].shifted = true;
            shifted += to - from;
        }
        from = to;
    }
    const size_t listed = numbers.size() - shifted;
    // The table is written for the rows between the stretches alone; its share of the progress is theirs.
    const double preparing = numbers.empty() ? 0.0 : 0.3 * listed / numbers.size();
    if (listed > 0) {
        // The table of new numbers is the connection's own and goes with it: kept in memory, it is
        // never written to a file of its own and read back.
        db.ExecuteUpdate("PRAGMA temp_store = MEMORY");
        db.ExecuteUpdate(
            "CREATE TEMP TABLE NewNumbers (NumberedTable INTEGER, OldRowid INTEGER, Number INTEGER, "
            "PRIMARY KEY (NumberedTable, OldRowid)) WITHOUT ROWID");
        // Many rows a statement: each statement has a cost of its own.
        constexpr size_t kRowsAStatement = 500;
        wxString values;
        for (size_t i = 0; i < kRowsAStatement; ++i)
            values += i ? ", (?, ?, ?)" : "(?, ?, ?)";
        wxSQLite3Statement full = db.PrepareStatement("INSERT INTO temp.NewNumbers VALUES " + values);
        std::vector<const NewNumber*> pending;
        pending.reserve(kRowsAStatement);
        size_t written = 0;
        const auto write = [&] {
            wxSQLite3Statement part;
            if (pending.size() < kRowsAStatement)
                part = db.PrepareStatement("INSERT INTO temp.NewNumbers VALUES " +
                                           values.Left(pending.size() * 11 - 2));
            wxSQLite3Statement& insert = pending.size() < kRowsAStatement ? part : full;
            if (written % kRowsBetweenReports == 0)
                progress.Report(preparing * written / listed, _("Preparing the new numbers"));
            insert.Reset();
            for (size_t i = 0; i < pending.size(); ++i) {
                insert.Bind(static_cast<int>(3 * i + 1), static_cast<int>(pending[i]->table));
                insert.Bind(static_cast<int>(3 * i + 2), wxLongLong(pending[i]->rowid));
                insert.Bind(static_cast<int>(3 * i + 3), wxLongLong(pending[i]->number));
            }
            insert.ExecuteUpdate();
            written += pending.size();
            pending.clear();
        };
        for (const NewNumber& n : numbers) {
            if (n.shifted) continue;
            pending.push_back(&n);
            if (pending.size() == kRowsAStatement) write();
        }
        if (!pending.empty()) write();
    }
    // Each table's rows in ranges of their old keys, so that the progress moves inside a table of
    // 100,000 rows; the new numbers lie above every old key, so no range meets a row moved already.
    // OR FAIL: a statement that would undo its own changes on a failure keeps a statement journal,
    // where each range copies again every page the ranges before it changed (the table's end, its
    // indexes); with no number ever met twice, nothing is left to undo but by the transaction, which
    // a failure rolls back whole.
    constexpr size_t kRowsAnUpdate = 10000;
    const WorkProgress updating = progress.Span(preparing, 1.0);
    const long long total = static_cast<long long>(numbers.size());
    long long done = 0, told = -1;
    const auto tell = [&] {
        if (told >= 0 && done - told < static_cast<long long>(kRowsBetweenReports)) return;
        updating.Report(done, total, RowsText(_("Rows numbered: D*one of T*otal"), done, total));
        told = done;
    };
    for (size_t from = 0; from < numbers.size();) {
        const size_t table = numbers[from].table;
        size_t end = from;
        while (end < numbers.size() && numbers[end].table == table)
            ++end;
        // The table's name is one of the program's own, never input.
        const char* name = kNumberedTables[table];
        // The stretches, each by a shift of its numbers.
        wxSQLite3Statement shift;
        for (size_t k = from; k < end;) {
            if (!numbers[k].shifted) {
                ++k;
                continue;
            }
            size_t to = k + 1;
            while (to < end && to - k < kRowsAnUpdate && numbers[to].shifted &&
                   follows(numbers[to - 1], numbers[to]))
                ++to;
            tell();
            if (!shift.IsOk())
                shift = db.PrepareStatement(wxString::Format(
                    "UPDATE OR FAIL %s SET Ordinal = Ordinal + ? WHERE rowid BETWEEN ? AND ?", name));
            shift.Reset();
            shift.Bind(1, wxLongLong(numbers[k].number - numbers[k].old->number));
            shift.Bind(2, wxLongLong(numbers[k].rowid));
            shift.Bind(3, wxLongLong(numbers[to - 1].rowid));
            shift.ExecuteUpdate();
            done += static_cast<long long>(to - k);
            k = to;
        }
        // The rows between them, through the table of new numbers, in ranges of their old keys: the
        // rows shifted are not in it, and lie above every old key by now.
        wxSQLite3Statement update;
        for (size_t k = from; k < end;) {
            if (numbers[k].shifted) {
                ++k;
                continue;
            }
            size_t to = k, count = 0;
            while (to < end && count < kRowsAnUpdate) {
                if (!numbers[to].shifted) ++count;
                ++to;
            }
            size_t last = to - 1;
            while (numbers[last].shifted)
                --last;
            tell();
            if (!update.IsOk())
                update = db.PrepareStatement(wxString::Format(
                    "UPDATE OR FAIL %s SET Ordinal = n.Number FROM temp.NewNumbers AS n WHERE "
                    "n.NumberedTable = ? AND n.OldRowid = %s.rowid AND %s.rowid BETWEEN ? AND ?",
                    name, name, name));
            update.Reset();
            update.Bind(1, static_cast<int>(table));
            update.Bind(2, wxLongLong(numbers[k].rowid));
            update.Bind(3, wxLongLong(numbers[last].rowid));
            update.ExecuteUpdate();
            done += static_cast<long long>(count);
            k = to;
        }
        from = end;
    }
    updating.Report(1.0, RowsText(_("Rows numbered: D*one of T*otal"), total, total));
    if (listed > 0) db.ExecuteUpdate("DROP TABLE temp.NewNumbers");
}

// Every row of the year (given `only`, those of its rows alone) takes a number above every number of
// the book, in the order of its old numbers (rows of two tables that shared one keep the order of the tables), so that whatever finds
// a row by its values and the first of them by number finds the same row as before. The numbers are
// reserved on the counter first: a failure later leaves them unused, never given twice. Without a
// book identity (a general database that cannot be written) the year is renumbered but not marked.
// `progress` is told as the rows are read (the first fifth) and as they take their numbers.
void RenumberYear(wxSQLite3Database& generalDb, const YearFileState& year, const wxString& bookId,
                  const std::vector<NumberedRow>* only, const WorkProgress& progress) {
    wxSQLite3Database db;
    OpenDatabase(db, year.path, WXSQLITE_OPEN_READWRITE);
    // The year connection's page cache: with SQLite's default, a year of 100,000 rows moving to new
    // keys overflows it, and its pages are written out and read again before the commit.
    ConfigureYearConnection(db, 1);
    WriteTransaction tr(db);
    std::vector<NumberedRow> rows;
    ReadNumberedRows(db, year, 0, rows, progress.Span(0.0, 0.2));
    std::sort(rows.begin(), rows.end());
    if (only) KeepOnly(rows, *only);
    if (!rows.empty()) {
        long long highest = 0;
        for (const NumberedRow& row : rows)
            if (row.numbered) highest = std::max(highest, row.number);
        // New numbers above the file's own: no row takes a number another row still has.
        RaiseOrdinalCounter(generalDb, highest);
        wxString cause;
        const long long first = ReserveOrdinals(generalDb, static_cast<long long>(rows.size()), "main", &cause);
        if (first <= 0) throw wxSQLite3Exception(WXSQLITE_ERROR, cause.empty() ? wxString("Update Error in Ordinals") : cause);
        GiveNewNumbers(db, rows, first, progress.Span(0.2, 1.0));
    }
    if (!bookId.empty()) MarkYear(db, bookId);
    tr.Commit();
}

// A year whose numbers are its own only takes the mark, without waiting for another program's
// lock: the mark can wait for the next opening.
void MarkYearFile(const wxString& path, const wxString& bookId) {
    try {
        wxSQLite3Database db;
        OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE);
        db.SetBusyTimeout(0);
        WriteTransaction tr(db);
        MarkYear(db, bookId);
        tr.Commit();
    } catch (const wxSQLite3Exception&) {
        // A read-only file or a lock: it is checked again at the next opening.
    }
}

wxString KeptFromJoiningMessage(const wxString& cause) {
    return WithCause(_("The transactions of a year could not be given numbers that no other year holds. It is "
                       "tried again at the next opening and at each change of year."),
                     cause);
}

// Why a year's renumbering failed, naming the file: the one of the year and the general database that
// another program holds, the disk that is full, the one whose trigger refused the change; SQLite's
// words otherwise (the counter's own failure already names its file in them).
wxString RenumberingCause(const wxSQLite3Exception& e, const wxString& yearPath,
                          wxSQLite3Database& generalDb) {
    wxArrayString written;
    written.Add(yearPath);
    written.Add(MainFileOf(generalDb));
    if (IsLockedByAnotherProgram(e)) return FileInUseMessage(FileLockedByAnotherProgram(written));
    if (IsDiskFull(e)) return DiskFullMessage(yearPath);
    if (IsRefusedByTrigger(e)) {
        // The year's connection went with its rolled-back transaction: the trigger is looked for again.
        wxSQLite3Database year;
        try {
            OpenDatabase(year, yearPath, WXSQLITE_OPEN_READONLY);
        } catch (const wxSQLite3Exception&) {
        }
        const wxString refusing = FileWhoseTriggerRefused(e, {&year, &generalDb});
        if (!refusing.empty()) return TriggerRefusalMessage(refusing, DatabaseCause(e));
    }
    return DatabaseCause(e);
}

// The years that joined bring share operations that none of the figures kept by the recordings saw.
// Years not read (upgrade failed, another program's lock) are left out of the count.
void CountSharesWithJoinedYears(wxSQLite3Database& generalDb, const BookYearsInput& input,
                                BookYearsResult& result) {
    wxArrayString leftOut = input.leftOut;
    for (const wxString& path : result.notJoined)
        leftOut.Add(path);
    try {
        RecountHoldingsAndAverages(generalDb, input.databaseFiles, input.dataFolderName, leftOut);
        result.sharesRecounted = true;
    } catch (const wxSQLite3Exception& e) {
        if (result.message.empty()) {
            // The count writes the general base and reads each year on a connection of its own.
            wxArrayString files;
            files.Add(MainFileOf(generalDb));
            for (const wxString& path : input.databaseFiles)
                if (leftOut.Index(path) == wxNOT_FOUND && files.Index(path) == wxNOT_FOUND) files.Add(path);
            result.message =
                WithCause(_("The shares held and their average costs could not be counted again with the "
                            "year that joined the data: they stay as they were."),
                          IsLockedByAnotherProgram(e) ? FileInUseMessage(FileLockedByAnotherProgram(files))
                                                      : FailureCause(e, generalDb));
        }
    }
}

// The book whose record of years the first write of a year drops.
struct WatchedBook {
    wxString general; // resolved path
    wxString dataFolderName;
};
std::mutex g_watchedLock;
WatchedBook g_watched;

// Of the book's years `names`, how many have a record in the general database `schema` of `db`
// (`drop`: those records are deleted). Errors throw.
long long YearRecords(wxSQLite3Database& db, const wxString& schema, const wxArrayString& names, bool drop) {
    {
        wxSQLite3Statement st = db.PrepareStatement("SELECT COUNT(*) FROM " + QuotedName(schema) +
                                                    ".sqlite_master WHERE type = 'table' AND name = ?");
        st.Bind(1, kYearsAsLeft);
        if (st.ExecuteScalar() == 0) return 0;
    }
    wxString marks;
    for (size_t i = 0; i < names.size(); ++i)
        marks << (i ? ", ?" : "?");
    wxSQLite3Statement st = db.PrepareStatement(wxString(drop ? "DELETE" : "SELECT COUNT(*)") + " FROM " +
                                                QuotedName(schema) + "." + kYearsAsLeft + " WHERE Name IN (" +
                                                marks + ")");
    for (size_t i = 0; i < names.size(); ++i)
        st.Bind(static_cast<int>(i + 1), names[i]);
    return drop ? st.ExecuteUpdate() : st.ExecuteScalar();
}

// Before the first commit of a run that writes a year of the book: the year's record goes, with that
// commit when the general database is one of the connection's files, in a commit of its own before
// it otherwise. When that commit cannot be made, the user's cache notes the year unrecorded; when
// neither can be written, the year's commit is refused.
void DropRecordsBeforeFirstWrite(wxSQLite3Database& db, const wxArrayString& files) {
    WatchedBook book;
    {
        std::lock_guard<std::mutex> hold(g_watchedLock);
        book = g_watched;
    }
    if (book.general.empty()) return;
    const wxString folder = wxFileName(book.general).GetPath();
    wxArrayString names, years;
    for (const wxString& file : files) {
        const wxFileName resolved(ResolvedPath(file));
        if (resolved.GetPath() == folder && IsBookYearFile(resolved.GetFullPath(), book.dataFolderName)) {
            names.Add(resolved.GetFullName());
            years.Add(resolved.GetFullPath());
        }
    }
    if (names.empty()) return;
    wxString schema;
    {
        wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA database_list");
        while (rs.NextRow())
            if (!rs.GetAsString(2).empty() && ResolvedPath(rs.GetAsString(2)) == book.general)
                schema = rs.GetAsString(1);
    }
    if (!schema.empty()) {
        YearRecords(db, schema, names, true);
        return;
    }
    if (!wxFileExists(book.general)) return; // no general database, no record
    try {
        wxSQLite3Database general;
        OpenDatabase(general, book.general, WXSQLITE_OPEN_READWRITE);
        // No record, no write: the general database's lock is only taken when there is one to drop.
        if (YearRecords(general, "main", names, false) == 0) return;
        WriteTransaction tr(general);
        YearRecords(general, "main", names, true);
        tr.Commit();
    } catch (const wxSQLite3Exception&) {
        // The general database cannot be written now (another program's lock): the year is written
        // all the same, and the user's cache says to check it again at the next opening. Only when
        // that cannot be kept either is the year's commit refused.
        for (const wxString& year : years)
            if (!NoteYearUnrecorded(year)) throw;
    }
}

// The names and states one of the general base's lists of years holds (`table` is ours, never input).
std::map<wxString, wxString> StatesOfTable(wxSQLite3Database& generalDb, const char* table) {
    std::map<wxString, wxString> states;
    if (!TableExists(generalDb, table)) return states;
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery(wxString("SELECT Name, State FROM ") + table);
    while (rs.NextRow())
        states[rs.GetAsString(0)] = rs.GetAsString(1);
    return states;
}

std::map<wxString, wxString> RecordedStates(wxSQLite3Database& generalDb) {
    return StatesOfTable(generalDb, kYearsAsLeft);
}

// Writes these names with their states into such a list, inside the caller's transaction.
void WriteStates(wxSQLite3Database& generalDb, const char* table,
                 const std::vector<std::pair<wxString, wxString>>& states) {
    generalDb.ExecuteUpdate(wxString("CREATE TABLE IF NOT EXISTS ") + table +
                            " (Name TEXT PRIMARY KEY, State TEXT)");
    wxSQLite3Statement st = generalDb.PrepareStatement(wxString("INSERT OR REPLACE INTO ") + table +
                                                       " (Name, State) VALUES (?, ?)");
    for (const auto& [name, state] : states) {
        st.Reset();
        st.Bind(1, name);
        st.Bind(2, state);
        st.ExecuteUpdate();
    }
}

// A year of the book and the state the program leaves it in, read once: the state that was found to be
// the program's is the one recorded.
struct YearLeftAs {
    BookYear year;
    wxString state; // FileStateAsLeft
};

// Records the state of each year where it differs from the one recorded. A general database that
// cannot be written now records nothing: the years are checked again at the next opening.
bool RecordStates(wxSQLite3Database& generalDb, const std::vector<YearLeftAs>& years,
                  const std::map<wxString, wxString>& recorded) {
    std::vector<std::pair<wxString, wxString>> changed;
    std::vector<ResolvedFile> files;
    for (const auto& [year, state] : years) {
        files.push_back(year);
        const wxString name = wxFileName(year.path).GetFullName();
        const auto known = recorded.find(name);
        if (!state.empty() && (known == recorded.end() || known->second != state))
            changed.emplace_back(name, state);
    }
    if (changed.empty()) {
        ForgetYearsUnrecorded(files);
        return true;
    }
    try {
        WriteTransaction tr(generalDb);
        WriteStates(generalDb, kYearsAsLeft, changed);
        tr.Commit();
        for (const ResolvedFile& file : files)
            NoteStateRecordedAgain(file);
        ForgetYearsUnrecorded(files);
        return true;
    } catch (const wxSQLite3Exception&) {
        return false;
    }
}

// Notes the years whose moves were all checked at this joining (`checked`, with their state then),
// and forgets those some pair of which could not be (`unchecked`): checked again at the next joining.
// Writes only what differs; a general database that cannot be written now notes nothing.
void RecordMovesChecked(wxSQLite3Database& generalDb,
                        const std::vector<std::pair<wxString, wxString>>& checked,
                        const std::vector<wxString>& unchecked) {
    try {
        const std::map<wxString, wxString> recorded = StatesOfTable(generalDb, kMovesChecked);
        std::vector<std::pair<wxString, wxString>> added;
        for (const auto& [name, state] : checked)
            if (!recorded.count(name)) added.emplace_back(name, state);
        std::vector<wxString> dropped;
        for (const wxString& name : unchecked)
            if (recorded.count(name)) dropped.push_back(name);
        if (added.empty() && dropped.empty()) return;
        WriteTransaction tr(generalDb);
        WriteStates(generalDb, kMovesChecked, added);
        wxSQLite3Statement drop =
            generalDb.PrepareStatement(wxString("DELETE FROM ") + kMovesChecked + " WHERE Name = ?");
        for (const wxString& name : dropped) {
            drop.Reset();
            drop.Bind(1, name);
            drop.ExecuteUpdate();
        }
        tr.Commit();
    } catch (const wxSQLite3Exception&) {
    }
}

// A year of the book that could not be read at this joining.
struct YearOutOfReach {
    BookYear year;
    wxString cause; // empty when the result's message names it already
};

// Each pair of years of which one entered, or was never checked, settles the
// records of the rows that moved between them, before any row is read and before a year is renumbered
// (the records name the rows by their numbers): a copy of a moved row leaves the year it left, a row
// lost by the year it went to comes back. A year whose rows could not be settled is left out, as a
// year whose upgrade failed: read as it is, it would count a row twice or lose it. A year that keeps
// a row under a recorded number, or takes one back, is read again as a year that returned: its rows
// are compared with the book's, and its shares counted again. So is an entering year left out while a
// later year is out of reach (`out`: another program's lock, a failed upgrade, each with what the user
// is told of it): the records and copies that later year holds are not known. Gives the years whose
// moves were not all checked.
std::set<wxString> TakeOutRowsThatMoved(wxSQLite3Database& generalDb, std::vector<YearFileState>& years,
                                        std::vector<bool>& isNew, std::vector<bool>& returned,
                                        const std::vector<YearOutOfReach>& out, BookYearsResult& result) {
    std::map<wxString, wxString> checked;
    try {
        checked = StatesOfTable(generalDb, kMovesChecked);
    } catch (const wxSQLite3Exception&) {
        // Not known: every pair is checked.
    }
    std::vector<MovedRowsYear> moved;
    MovedRowsOutcome beforeOut;
    for (size_t i = 0; i < years.size(); ++i) {
        MovedRowsYear year;
        static_cast<BookYear&>(year) = years[i];
        year.entering = isNew[i] || returned[i];
        year.foreign = isNew[i];
        const auto known = checked.find(wxFileName(years[i].path).GetFullName());
        // The program's own writes keep the records of a pair at both ends in one commit: only a year
        // never checked since this version first read it is read for them, besides the entering ones.
        year.changed = known == checked.end();
        // A year out of reach was not paired with this one: checked again once it is back.
        if (!out.empty() && (year.entering || year.changed)) beforeOut.unchecked.push_back(year.path);
        const auto later = std::find_if(out.begin(), out.end(), [&years, i](const YearOutOfReach& o) {
            return o.year.label > years[i].label;
        });
        if (year.entering && later != out.end()) {
            beforeOut.leftOut.push_back(years[i].path);
            if (beforeOut.message.empty())
                beforeOut.message = MovedRowsNotCheckedMessage(years[i].path, later->cause);
            continue;
        }
        moved.push_back(year);
    }
    int startMonth = 0, endMonth = 0;
    UserPreferences preferences;
    try {
        if (!ReadExerciseMonths(generalDb, startMonth, endMonth)) startMonth = endMonth = 0;
        LoadUserPreferences(generalDb, preferences);
    } catch (const wxSQLite3Exception&) {
        // No months stored: no creation ran in this book.
        startMonth = endMonth = 0;
    }
    // First the rows of moves an earlier version recorded without identity that neither year holds,
    // against the files as they were before this joining brought anything back; then the moves it
    // recorded only in the general base: trusted years too.
    const MovedRowsOutcome lost = BringBackRowsOnlyTheBookRecorded(generalDb, moved);
    MovedRowsOutcome outcome = TakeOutCopiesOnlyTheBookRecorded(generalDb, moved);
    outcome.broughtBack = lost.broughtBack;
    outcome.unchecked.insert(outcome.unchecked.end(), lost.unchecked.begin(), lost.unchecked.end());
    outcome.leftOut.insert(outcome.leftOut.begin(), beforeOut.leftOut.begin(), beforeOut.leftOut.end());
    outcome.unchecked.insert(outcome.unchecked.end(), beforeOut.unchecked.begin(), beforeOut.unchecked.end());
    if (!beforeOut.message.empty()) outcome.message = beforeOut.message;
    for (MovedRowsYear& year : moved)
        if (std::find(outcome.leftOut.begin(), outcome.leftOut.end(), year.path) != outcome.leftOut.end()) {
            // Left out below: its records are read for the other years, and it is not written again.
            year.entering = year.changed = false;
            year.leftOut = true;
        }
    const MovedRowsOutcome byFiles = TakeOutMovedRows(moved, startMonth, endMonth);
    outcome.kept.insert(outcome.kept.end(), byFiles.kept.begin(), byFiles.kept.end());
    outcome.broughtBack.insert(outcome.broughtBack.end(), byFiles.broughtBack.begin(),
                               byFiles.broughtBack.end());
    outcome.removed += byFiles.removed;
    outcome.leftOut.insert(outcome.leftOut.end(), byFiles.leftOut.begin(), byFiles.leftOut.end());
    outcome.unchecked.insert(outcome.unchecked.end(), byFiles.unchecked.begin(), byFiles.unchecked.end());
    if (outcome.message.empty()) outcome.message = byFiles.message;
    // A kept row of a trusted year keeps its number where the year the row moved to entered: that
    // year's row under it, if any, takes a new one (RowsToRenumber). Between two trusted years the
    // kept row takes it, as no row the user put back can.
    for (KeptRow& row : outcome.kept) {
        if (row.takesNewNumber) continue;
        const auto to = std::find_if(moved.begin(), moved.end(),
                                     [&row](const MovedRowsYear& y) { return y.label == row.moved.label; });
        row.takesNewNumber = to == moved.end() || !to->entering;
    }
    result.keptRows = outcome.kept;
    result.possibleDoubles =
        PossibleDoublesMessage(outcome.kept, preferences.dateOrder, preferences.separatorComma);
    result.broughtBackRows = outcome.broughtBack;
    result.broughtBack =
        BroughtBackMessage(outcome.broughtBack, preferences.dateOrder, preferences.separatorComma);
    std::set<wxString> unchecked(outcome.unchecked.begin(), outcome.unchecked.end());
    for (size_t i = 0; i < years.size(); ++i) {
        const auto touched = [&years, i](const auto& rows) {
            return std::any_of(rows.begin(), rows.end(),
                               [&](const auto& row) { return row.path == years[i].path; });
        };
        // Read again as a year that returned: a year holding a kept row that takes a new number, or
        // a row brought back.
        const bool renumbered =
            std::any_of(outcome.kept.begin(), outcome.kept.end(),
                        [&](const KeptRow& row) { return row.takesNewNumber && row.path == years[i].path; });
        if (!isNew[i] && (renumbered || touched(outcome.broughtBack))) returned[i] = true;
    }
    if (outcome.leftOut.empty()) return unchecked;
    // The year left out first: a lock that kept a later year from joining, named already, is why.
    result.message = result.message.empty() ? outcome.message : outcome.message + "\n\n" + result.message;
    for (size_t i = years.size(); i-- > 0;) {
        if (std::find(outcome.leftOut.begin(), outcome.leftOut.end(), years[i].path) == outcome.leftOut.end())
            continue;
        result.leftOut.Add(years[i].path);
        result.notJoined.Add(years[i].path);
        unchecked.insert(years[i].path);
        // Not as the program left it: checked again at the next opening.
        NoteFileAsLeft(years[i], wxString());
        years.erase(years.begin() + static_cast<std::ptrdiff_t>(i));
        isNew.erase(isNew.begin() + static_cast<std::ptrdiff_t>(i));
        returned.erase(returned.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return unchecked;
}

// A row kept under a number whose move a later year recorded is a transaction of its own now: where
// it takes a new number (KeptRow::takesNewNumber), no record names it again.
void RenumberKeptRows(const std::vector<YearFileState>& years, const std::vector<bool>& isNew,
                      const std::vector<bool>& returned, const std::vector<KeptRow>& kept,
                      Renumbering& renumbering) {
    for (const KeptRow& row : kept) {
        const auto year = std::find_if(years.begin(), years.end(),
                                       [&row](const YearFileState& y) { return y.path == row.path; });
        const auto table = std::find_if(std::begin(kNumberedTables), std::end(kNumberedTables),
                                        [&row](const char* t) { return row.table == t; });
        if (year == years.end() || table == std::end(kNumberedTables)) continue;
        const size_t i = static_cast<size_t>(year - years.begin());
        if (isNew[i]) {
            renumbering.wholeYear[i] = true;
            continue;
        }
        if (!returned[i] || !row.takesNewNumber) continue;
        NumberedRow numbered;
        numbered.numbered = true;
        numbered.number = row.number;
        numbered.table = static_cast<size_t>(table - std::begin(kNumberedTables));
        numbered.rowid = row.rowid;
        numbered.file = i;
        std::vector<NumberedRow>& rows = renumbering.rows[i];
        if (std::none_of(rows.begin(), rows.end(), [&numbered](const NumberedRow& r) {
                return r.table == numbered.table && r.rowid == numbered.rowid;
            }))
            rows.push_back(numbered);
    }
}

} // namespace

void WatchBookYears(const wxString& generalPath, const wxString& dataFolderName) {
    {
        std::lock_guard<std::mutex> hold(g_watchedLock);
        g_watched = {ResolvedPath(generalPath), dataFolderName};
    }
    SetFirstWriteHook(DropRecordsBeforeFirstWrite);
}

void RememberYearsAsLeft(wxSQLite3Database& generalDb, const wxArrayString& databaseFiles,
                         const wxString& dataFolderName) {
    try {
        if (!generalDb.IsOpen() || !TableExists(generalDb, kBookIdentity)) return;
        std::vector<YearLeftAs> written;
        for (const BookYear& year : BookYearsOf(databaseFiles, dataFolderName)) {
            const wxString left = StateLeftByThisProcess(year);
            if (!left.empty() && left == FileStateAsLeft(year.path)) written.push_back({year, left});
        }
        RecordStates(generalDb, written, RecordedStates(generalDb));
    } catch (const wxSQLite3Exception&) {
        // Not recorded: those years are checked again at the next opening.
    }
}

void ForgetYearAsLeft(wxSQLite3Database& db, const wxString& generalSchema, const wxString& yearPath) {
    YearRecords(db, generalSchema, wxArrayString(1, wxFileName(yearPath).GetFullName()), true);
    NoteFileAsLeft(yearPath, wxString());
}

long long RaiseOrdinalCounter(wxSQLite3Database& generalDb, long long used) {
    const auto read = [&generalDb](bool& hasRow) {
        wxSQLite3ResultSet counter = generalDb.ExecuteQuery("SELECT MAX(Ordinal), COUNT(*) FROM Ordinals");
        counter.NextRow();
        hasRow = counter.GetInt(1) > 0;
        return counter.IsNull(0) ? 0LL : counter.GetInt64(0).GetValue();
    };
    bool hasRow = false;
    long long current = read(hasRow);
    if (hasRow && current >= used) return current;

    WriteTransaction tr(generalDb, WXSQLITE_TRANSACTION_IMMEDIATE);
    current = read(hasRow);
    if (hasRow && current >= used) return current;
    wxSQLite3Statement st = generalDb.PrepareStatement(hasRow ? "UPDATE Ordinals SET Ordinal = ?"
                                                              : "INSERT INTO Ordinals (Ordinal) VALUES (?)");
    st.Bind(1, wxLongLong(used));
    st.ExecuteUpdate();
    tr.Commit();
    return used;
}

wxString BookIdentity(wxSQLite3Database& generalDb) {
    wxString id = ReadIdentity(generalDb);
    if (!id.empty()) return id;
    WriteTransaction tr(generalDb);
    id = ReadIdentity(generalDb);
    if (!id.empty()) return id;
    generalDb.ExecuteUpdate(wxString("CREATE TABLE IF NOT EXISTS ") + kBookIdentity + " (Id TEXT)");
    generalDb.ExecuteUpdate(wxString("INSERT INTO ") + kBookIdentity + " (Id) VALUES (lower(hex(randomblob(16))))");
    id = ReadIdentity(generalDb);
    tr.Commit();
    return id;
}

BookYearsResult JoinYearsToBook(wxSQLite3Database& generalDb, const BookYearsInput& input) {
    BookYearsResult result;
    {
        // Without a counter the general database's own upgrade, still to come, numbers every year.
        if (!TableExists(generalDb, "Ordinals")) return result;
        WatchBookYears(MainFileOf(generalDb), input.dataFolderName);
        wxString bookId;
        try {
            bookId = BookIdentity(generalDb);
        } catch (const wxSQLite3Exception&) {
            // A general database that cannot be written now: the years are checked, not marked.
        }

        // Each year is taken once from the folder's list, its path resolved and its label made then;
        // every later step takes those values.
        std::vector<YearFileState> years;
        std::vector<YearOutOfReach> out;
        for (const BookYear& listed : BookYearsOf(input.databaseFiles, input.dataFolderName)) {
            if (!wxFileExists(listed.path)) continue;
            if (input.leftOut.Index(listed.path) != wxNOT_FOUND) {
                wxString cause =
                    _("The file 'F*ile' of a later year is left out: what it holds is not known now.");
                cause.Replace("F*ile", listed.path);
                out.push_back({listed, cause});
                continue;
            }
            try {
                // Taken before the read: a write meanwhile leaves the year to be checked again.
                YearFileState year = ReadYearFile(listed, FileStatesNow(listed.path), bookId);
                // A file without tables is made when it is opened; it holds no number.
                if (!year.tables.empty()) years.push_back(year);
            } catch (const wxSQLite3Exception& e) {
                // Not a database: its upgrade has named it. Another program's lock: its numbers are
                // not known, so it cannot join now.
                if (!IsLockedByAnotherProgram(e)) continue;
                out.push_back({listed, result.message.empty() ? wxString() : FileInUseMessage(listed.path)});
                result.notJoined.Add(listed.path);
                if (result.message.empty())
                    result.message = KeptFromJoiningMessage(FileInUseMessage(listed.path));
            }
        }

        // A year of this book is trusted as the program last left it: the state the book recorded,
        // or the one the last commit of this run left.
        const std::map<wxString, wxString> recorded = RecordedStates(generalDb);
        long long highest = 0;
        std::vector<bool> isNew(years.size(), false), returned(years.size(), false);
        bool anyEntering = false;
        for (size_t i = 0; i < years.size(); ++i) {
            highest = std::max(highest, years[i].highest);
            isNew[i] = !years[i].marked;
            const wxString& state = years[i].state.portable;
            const auto known = recorded.find(wxFileName(years[i].path).GetFullName());
            // A year noted unrecorded was written by the program while its record could not go.
            const bool unrecorded = IsYearUnrecorded(years[i]);
            returned[i] =
                years[i].marked &&
                (state.empty() || ((unrecorded || known == recorded.end() || known->second != state) &&
                                   StateLeftByThisProcess(years[i]) != state));
            anyEntering = anyEntering || isNew[i] || returned[i];
        }
        result.counter = RaiseOrdinalCounter(generalDb, highest);
        // The years as read are the ones checked: the joining's own writes into them are the
        // program's, another's meanwhile is not.
        for (const YearFileState& year : years)
            NoteFileAsLeft(year, year.state.portable);

        // Before the test for entering years: a year that keeps or takes back a moved row is read again.
        const std::set<wxString> movesUnchecked =
            TakeOutRowsThatMoved(generalDb, years, isNew, returned, out, result);
        // A row brought back under a number its year gave it stands below the counter too.
        long long broughtBackHighest = 0;
        for (const BroughtBackRow& row : result.broughtBackRows)
            broughtBackHighest = std::max(broughtBackHighest, row.number);
        if (broughtBackHighest > result.counter)
            result.counter = RaiseOrdinalCounter(generalDb, broughtBackHighest);
        anyEntering = false;
        for (size_t i = 0; i < years.size(); ++i)
            anyEntering = anyEntering || isNew[i] || returned[i];
        if (anyEntering) {
            // The long part of a joining: the rows of the years compared (a tenth of the work), the
            // rows of each year renumbered, the shares counted again (the last twentieth).
            const WorkProgress& progress = input.progress;
            Renumbering renumbering = RowsToRenumber(years, isNew, returned, progress.Span(0.0, 0.1));
            RenumberKeptRows(years, isNew, returned, result.keptRows, renumbering);
            std::vector<size_t> renumbered;
            for (size_t i = 0; i < years.size(); ++i)
                if ((returned[i] && !renumbering.rows[i].empty()) || (isNew[i] && renumbering.wholeYear[i]))
                    renumbered.push_back(i);
            const auto yearProgress = [&](size_t i) {
                const size_t k = std::find(renumbered.begin(), renumbered.end(), i) - renumbered.begin();
                wxString what = _("Giving new numbers to year Y*ear (N* of T*otal)");
                what.Replace("Y*ear", years[i].label);
                what.Replace("N*", wxString::Format("%zu", k + 1));
                what.Replace("T*otal", wxString::Format("%zu", renumbered.size()));
                return progress.Span(0.1, 0.95).Part(k, renumbered.size(), what);
            };
            const auto renumber = [&](size_t i, const std::vector<NumberedRow>* only) {
                try {
                    RenumberYear(generalDb, years[i], bookId, only, yearProgress(i));
                    result.renumbered.Add(years[i].path);
                    return true;
                } catch (const wxSQLite3Exception& e) {
                    result.notJoined.Add(years[i].path);
                    if (result.message.empty())
                        result.message =
                            KeptFromJoiningMessage(RenumberingCause(e, years[i].path, generalDb));
                    return false;
                }
            };
            for (size_t i = 0; i < years.size(); ++i) {
                if (returned[i]) {
                    if (renumbering.rows[i].empty() || renumber(i, &renumbering.rows[i]))
                        result.returned.Add(years[i].path);
                    continue;
                }
                if (!isNew[i]) continue;
                if (!renumbering.wholeYear[i]) {
                    // Without the book's identity (a general database another program holds, before its
                    // first opening), the year cannot be marked: it joins, and its shares are counted, at
                    // the next opening that can write the general database.
                    if (bookId.empty()) {
                        result.notJoined.Add(years[i].path);
                        continue;
                    }
                    MarkYearFile(years[i].path, bookId);
                    result.joined.Add(years[i].path);
                    continue;
                }
                if (renumber(i, nullptr)) result.joined.Add(years[i].path);
            }
            result.counter = RaiseOrdinalCounter(generalDb, 0);
            if (!result.joined.empty() || !result.returned.empty()) {
                progress.Report(0.95, _("Counting the shares held"));
                CountSharesWithJoinedYears(generalDb, input, result);
            }
        }

        // What the book now holds is as the program leaves it, but for a year kept from joining or
        // changed by another meanwhile; after a joining whose count of shares failed, every year is
        // checked again next time.
        std::vector<YearLeftAs> left;
        for (const YearFileState& year : years) {
            const bool joined = result.notJoined.Index(year.path) == wxNOT_FOUND &&
                                (year.marked || result.joined.Index(year.path) != wxNOT_FOUND);
            if (!joined) {
                NoteFileAsLeft(year, wxString());
                continue;
            }
            const wxString now = FileStateAsLeft(year.path);
            if (now == StateLeftByThisProcess(year)) left.push_back({year, now});
        }
        // A year that entered the book may hold names this version did not spell: its next opening
        // repairs them. When that cannot be noted, no year is recorded, and all are checked again.
        wxArrayString entered = result.joined;
        for (const wxString& path : result.returned)
            entered.Add(path);
        const bool spellingForgotten = ForgetThirdPartiesSpelled(generalDb, entered);
        std::vector<std::pair<wxString, wxString>> checkedNow;
        if (!bookId.empty() && result.message.empty() && spellingForgotten &&
            RecordStates(generalDb, left, recorded))
            for (const auto& [year, state] : left)
                if (!movesUnchecked.count(year.path))
                    checkedNow.emplace_back(wxFileName(year.path).GetFullName(), state);
        std::vector<wxString> uncheckedNames;
        for (const wxString& path : movesUnchecked)
            uncheckedNames.push_back(wxFileName(path).GetFullName());
        RecordMovesChecked(generalDb, checkedNow, uncheckedNames);
    }
    return result;
}
