#include "datastore/BookYears.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/FilesAsLeft.h"
#include "common/WriteTransaction.h"
#include "datastore/CheckedYearFiles.h"
#include "datastore/HeldShares.h"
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

struct YearFileState {
    wxString path;
    std::vector<size_t> tables; // indexes into kNumberedTables of the tables the file has
    bool marked = false;        // numbered by this book
    wxString stateAsLeft;       // FileStateAsLeft when it was read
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

YearFileState ReadYearFileNow(const wxString& path, const wxString& bookId) {
    wxSQLite3Database db;
    OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
    YearFileState year;
    year.path = path;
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
// opening asks every year for its bounds.
YearFileState ReadYearFile(const wxString& path, const wxString& bookId) {
    if (bookId.empty()) return ReadYearFileNow(path, bookId);
    YearFileState year;
    bool read = false;
    const wxString known = RecallOrFindYearFileFact(path, "numbered-by " + bookId, [&] {
        year = ReadYearFileNow(path, bookId);
        read = true;
        return year.marked ? DescribeNumbered(year) : wxString();
    });
    if (read) return year;
    year.path = path;
    if (!ReadNumbered(known, year)) return ReadYearFileNow(path, bookId);
    year.marked = true;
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

void ReadNumberedRows(wxSQLite3Database& db, const YearFileState& year, size_t file, std::vector<NumberedRow>& rows) {
    for (size_t t : year.tables) {
        wxSQLite3ResultSet rs = db.ExecuteQuery(wxString::Format("SELECT rowid, Ordinal FROM %s", kNumberedTables[t]));
        while (rs.NextRow()) {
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

// What each year entering the book must renumber. A year without this book's mark (`isNew`) takes
// new numbers for all its rows when one of its numbers is held by another row of the book, in
// another year or in another row of its own (a number missing is one no row can be found by). A year
// of this book that entered again (`returned`: put back from a backup, copied from another copy of
// the folder) renumbers only its rows whose number another row holds, unless that row is the same
// transaction seen twice: a row of another year of this book of the same account and third party
// (share: the same share), such as a pending row that New year > Creation moved, changed since, and
// an older copy of it put back. Of rows sharing a number, the one that keeps it is a row of a year
// the book trusts, else the returned year's row of the oldest year. Years of the book hold numbers
// the counter gave out, or that an earlier joining checked: only those whose range meets an entering
// year's are read whole.
struct Renumbering {
    std::vector<bool> wholeYear;                // by year: every row
    std::vector<std::vector<NumberedRow>> rows; // by year: only these rows
};

// The account and third party (share, for a share operation) of rows, read from their files.
using RowKey = std::pair<size_t, long long>; // table, rowid
std::map<RowKey, wxString> TransactionKeys(const YearFileState& year, const std::vector<NumberedRow>& rows) {
    std::map<RowKey, wxString> keys;
    if (rows.empty()) return keys;
    wxSQLite3Database db;
    OpenDatabase(db, year.path, WXSQLITE_OPEN_READONLY);
    std::map<size_t, wxSQLite3Statement> statements;
    for (const NumberedRow& row : rows) {
        const wxString table = kNumberedTables[row.table];
        if (!statements.count(row.table)) {
            const wxString party = table == "MouvementsTitres" ? "Titre" : "Tier";
            // A table without those columns (an old monthly table) holds no transaction to compare.
            if (!ColumnExists(db, table, "Compte") || !ColumnExists(db, table, party)) continue;
            statements[row.table] =
                db.PrepareStatement("SELECT Compte, " + party + " FROM " + table + " WHERE rowid = ?");
        }
        wxSQLite3Statement& st = statements[row.table];
        st.Reset();
        st.Bind(1, wxLongLong(row.rowid));
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        if (rs.NextRow())
            keys[{row.table, row.rowid}] = table + "\t" + rs.GetAsString(0) + "\t" + rs.GetAsString(1);
    }
    return keys;
}

Renumbering RowsToRenumber(const std::vector<YearFileState>& years, const std::vector<bool>& isNew,
                           const std::vector<bool>& returned) {
    Renumbering result;
    result.wholeYear.assign(years.size(), false);
    result.rows.assign(years.size(), {});
    std::vector<bool> entering(years.size(), false);
    for (size_t i = 0; i < years.size(); ++i)
        entering[i] = isNew[i] || returned[i];
    std::vector<NumberedRow> rows;
    for (size_t i = 0; i < years.size(); ++i) {
        bool read = entering[i];
        for (size_t j = 0; !read && j < years.size(); ++j)
            read = entering[j] && Overlap(years[i], years[j]);
        if (!read || !years[i].hasRows) continue;
        wxSQLite3Database db;
        OpenDatabase(db, years[i].path, WXSQLITE_OPEN_READONLY);
        ReadNumberedRows(db, years[i], i, rows);
    }
    std::sort(rows.begin(), rows.end());

    // Groups of rows sharing a number where a returned year's row must be compared with the holder.
    struct Shared {
        size_t holder;              // index into rows
        std::vector<size_t> others; // rows of returned years other than the holder
    };
    std::vector<Shared> toCompare;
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
            for (size_t k = start; k < end; ++k)
                if (isNew[rows[k].file]) result.wholeYear[rows[k].file] = true;
            // The row that keeps the number: a trusted year's, else the oldest returned year's.
            size_t holder = end;
            for (size_t k = start; k < end && holder == end; ++k)
                if (!entering[rows[k].file]) holder = k;
            if (holder == end)
                for (size_t k = start; k < end; ++k)
                    if (returned[rows[k].file] && (holder == end || rows[k].file < rows[holder].file))
                        holder = k;
            Shared shared{holder, {}};
            for (size_t k = start; k < end; ++k)
                if (k != holder && returned[rows[k].file]) shared.others.push_back(k);
            if (holder != end && !shared.others.empty()) toCompare.push_back(shared);
        }
        start = end;
    }
    if (toCompare.empty()) return result;

    // The account and third party of every row compared, read file by file.
    std::vector<std::vector<NumberedRow>> byFile(years.size());
    for (const Shared& shared : toCompare) {
        byFile[rows[shared.holder].file].push_back(rows[shared.holder]);
        for (size_t k : shared.others)
            byFile[rows[k].file].push_back(rows[k]);
    }
    std::vector<std::map<RowKey, wxString>> keys(years.size());
    for (size_t i = 0; i < years.size(); ++i)
        keys[i] = TransactionKeys(years[i], byFile[i]);
    const auto keyOf = [&](const NumberedRow& row) {
        const auto found = keys[row.file].find({row.table, row.rowid});
        return found == keys[row.file].end() ? wxString() : found->second;
    };
    for (const Shared& shared : toCompare) {
        const NumberedRow& holder = rows[shared.holder];
        const wxString holderKey = keyOf(holder);
        // Each year keeps the number for one row at most.
        std::set<size_t> keeping{holder.file};
        for (size_t k : shared.others) {
            const NumberedRow& row = rows[k];
            const bool seenTwice = !isNew[holder.file] && !keeping.count(row.file) && !holderKey.empty() &&
                                   keyOf(row) == holderKey;
            if (seenTwice)
                keeping.insert(row.file);
            else
                result.rows[row.file].push_back(row);
        }
    }
    return result;
}

// Keeps of `rows` those of `chosen`, by table and row, in their order.
void KeepOnly(std::vector<NumberedRow>& rows, const std::vector<NumberedRow>& chosen) {
    std::set<RowKey> wanted;
    for (const NumberedRow& row : chosen)
        wanted.insert({row.table, row.rowid});
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&wanted](const NumberedRow& row) {
                                  return !wanted.count({row.table, row.rowid});
                              }),
               rows.end());
}

void MarkYear(wxSQLite3Database& yearDb, const wxString& bookId) {
    yearDb.ExecuteUpdate(wxString("CREATE TABLE IF NOT EXISTS ") + kYearMark + " (Id TEXT)");
    yearDb.ExecuteUpdate(wxString("DELETE FROM ") + kYearMark);
    wxSQLite3Statement st = yearDb.PrepareStatement(wxString("INSERT INTO ") + kYearMark + " (Id) VALUES (?)");
    st.Bind(1, bookId);
    st.ExecuteUpdate();
}

// The rows, in their order, take the numbers from `first` on, by one statement per table through a
// table of each row's new number: a statement per row cost SQLite several times the change itself.
// The new numbers lie above every number of the file, so that while a statement runs no row meets a
// number that another row still holds; the table of new numbers is the connection's own and goes
// with the transaction.
void GiveNewNumbers(wxSQLite3Database& db, const std::vector<NumberedRow>& rows, long long first) {
    struct NewNumber {
        size_t table;
        long long rowid;
        long long number;
    };
    std::vector<NewNumber> numbers;
    numbers.reserve(rows.size());
    for (const NumberedRow& row : rows)
        numbers.push_back({row.table, row.rowid, first + static_cast<long long>(numbers.size())});
    // Written in the order of the table's key, each page once.
    std::sort(numbers.begin(), numbers.end(), [](const NewNumber& a, const NewNumber& b) {
        return a.table != b.table ? a.table < b.table : a.rowid < b.rowid;
    });
    db.ExecuteUpdate("CREATE TEMP TABLE NewNumbers (NumberedTable INTEGER, OldRowid INTEGER, Number INTEGER, "
                     "PRIMARY KEY (NumberedTable, OldRowid)) WITHOUT ROWID");
    // Many rows a statement: each statement has a cost of its own.
    constexpr size_t kRowsAStatement = 500;
    wxString values;
    for (size_t i = 0; i < kRowsAStatement; ++i)
        values += i ? ", (?, ?, ?)" : "(?, ?, ?)";
    wxSQLite3Statement full = db.PrepareStatement("INSERT INTO temp.NewNumbers VALUES " + values);
    for (size_t from = 0; from < numbers.size(); from += kRowsAStatement) {
        const size_t count = std::min(kRowsAStatement, numbers.size() - from);
        wxSQLite3Statement part;
        if (count < kRowsAStatement)
            part = db.PrepareStatement("INSERT INTO temp.NewNumbers VALUES " + values.Left(count * 11 - 2));
        wxSQLite3Statement& insert = count < kRowsAStatement ? part : full;
        insert.Reset();
        for (size_t i = 0; i < count; ++i) {
            const NewNumber& n = numbers[from + i];
            insert.Bind(static_cast<int>(3 * i + 1), static_cast<int>(n.table));
            insert.Bind(static_cast<int>(3 * i + 2), wxLongLong(n.rowid));
            insert.Bind(static_cast<int>(3 * i + 3), wxLongLong(n.number));
        }
        insert.ExecuteUpdate();
    }
    for (size_t t = 0; t < sizeof kNumberedTables / sizeof *kNumberedTables; ++t) {
        const bool any =
            std::any_of(numbers.begin(), numbers.end(), [t](const NewNumber& n) { return n.table == t; });
        if (!any) continue;
        // The table's name is one of the program's own, never input.
        wxSQLite3Statement update = db.PrepareStatement(wxString::Format(
            "UPDATE %s SET Ordinal = n.Number FROM temp.NewNumbers AS n WHERE n.NumberedTable = ? "
            "AND n.OldRowid = %s.rowid",
            kNumberedTables[t], kNumberedTables[t]));
        update.Bind(1, static_cast<int>(t));
        update.ExecuteUpdate();
    }
    db.ExecuteUpdate("DROP TABLE temp.NewNumbers");
}

// Every row of the year (given `only`, those of its rows alone) takes a number above every number of
// the book, in the order of its old numbers (rows of two tables that shared one keep the order of the tables), so that whatever finds
// a row by its values and the first of them by number finds the same row as before. The numbers are
// reserved on the counter first: a failure later leaves them unused, never given twice. Without a
// book identity (a general database that cannot be written) the year is renumbered but not marked.
void RenumberYear(wxSQLite3Database& generalDb, const YearFileState& year, const wxString& bookId,
                  const std::vector<NumberedRow>* only = nullptr) {
    wxSQLite3Database db;
    OpenDatabase(db, year.path, WXSQLITE_OPEN_READWRITE);
    WriteTransaction tr(db);
    std::vector<NumberedRow> rows;
    ReadNumberedRows(db, year, 0, rows);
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
        GiveNewNumbers(db, rows, first);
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
        if (result.message.empty())
            result.message =
                WithCause(_("The shares held and their average costs could not be counted again with the "
                            "year that joined the data: they stay as they were."),
                          DatabaseCause(e));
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

std::map<wxString, wxString> RecordedStates(wxSQLite3Database& generalDb) {
    std::map<wxString, wxString> states;
    if (!TableExists(generalDb, kYearsAsLeft)) return states;
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery(wxString("SELECT Name, State FROM ") + kYearsAsLeft);
    while (rs.NextRow())
        states[rs.GetAsString(0)] = rs.GetAsString(1);
    return states;
}

// Records the state of each year now where it differs from the one recorded. A general database that
// cannot be written now records nothing: the years are checked again at the next opening.
bool RecordStates(wxSQLite3Database& generalDb, const wxArrayString& paths,
                  const std::map<wxString, wxString>& recorded) {
    std::vector<std::pair<wxString, wxString>> changed;
    for (const wxString& path : paths) {
        const wxString state = FileStateAsLeft(path), name = wxFileName(path).GetFullName();
        const auto known = recorded.find(name);
        if (!state.empty() && (known == recorded.end() || known->second != state))
            changed.emplace_back(name, state);
    }
    if (changed.empty()) {
        ForgetYearsUnrecorded(paths);
        return true;
    }
    try {
        WriteTransaction tr(generalDb);
        generalDb.ExecuteUpdate(wxString("CREATE TABLE IF NOT EXISTS ") + kYearsAsLeft +
                                " (Name TEXT PRIMARY KEY, State TEXT)");
        wxSQLite3Statement st = generalDb.PrepareStatement(wxString("INSERT OR REPLACE INTO ") +
                                                           kYearsAsLeft + " (Name, State) VALUES (?, ?)");
        for (const auto& [name, state] : changed) {
            st.Reset();
            st.Bind(1, name);
            st.Bind(2, state);
            st.ExecuteUpdate();
        }
        tr.Commit();
        for (const wxString& path : paths)
            NoteStateRecordedAgain(path);
        ForgetYearsUnrecorded(paths);
        return true;
    } catch (const wxSQLite3Exception&) {
        return false;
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
        wxArrayString written;
        for (const wxString& path : databaseFiles)
            if (IsBookYearFile(path, dataFolderName) && !StateLeftByThisProcess(path).empty() &&
                StateLeftByThisProcess(path) == FileStateAsLeft(path))
                written.Add(path);
        RecordStates(generalDb, written, RecordedStates(generalDb));
    } catch (const wxSQLite3Exception&) {
        // Not recorded: those years are checked again at the next opening.
    }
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

        std::vector<YearFileState> years;
        for (const wxString& path : input.databaseFiles) {
            if (!IsBookYearFile(path, input.dataFolderName) || input.leftOut.Index(path) != wxNOT_FOUND ||
                !wxFileExists(path))
                continue;
            try {
                // Taken before the read: a write meanwhile leaves the year to be checked again.
                const wxString state = FileStateAsLeft(path);
                YearFileState year = ReadYearFile(path, bookId);
                year.stateAsLeft = state;
                // A file without tables is made when it is opened; it holds no number.
                if (!year.tables.empty()) years.push_back(year);
            } catch (const wxSQLite3Exception& e) {
                // Not a database: its upgrade has named it. Another program's lock: its numbers are
                // not known, so it cannot join now.
                if (!IsLockedByAnotherProgram(e)) continue;
                result.notJoined.Add(path);
                if (result.message.empty()) result.message = KeptFromJoiningMessage(FileInUseMessage(path));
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
            const wxString& state = years[i].stateAsLeft;
            const auto known = recorded.find(wxFileName(years[i].path).GetFullName());
            // A year noted unrecorded was written by the program while its record could not go.
            const bool unrecorded = IsYearUnrecorded(years[i].path);
            returned[i] = years[i].marked &&
                          (state.empty() || ((unrecorded || known == recorded.end() || known->second != state) &&
                                             StateLeftByThisProcess(years[i].path) != state));
            anyEntering = anyEntering || isNew[i] || returned[i];
        }
        result.counter = RaiseOrdinalCounter(generalDb, highest);
        // The years as read are the ones checked: the joining's own writes into them are the
        // program's, another's meanwhile is not.
        for (const YearFileState& year : years)
            NoteFileAsLeft(year.path, year.stateAsLeft);

        if (anyEntering) {
            const auto renumber = [&](size_t i, const std::vector<NumberedRow>* only) {
                try {
                    RenumberYear(generalDb, years[i], bookId, only);
                    result.renumbered.Add(years[i].path);
                    return true;
                } catch (const wxSQLite3Exception& e) {
                    result.notJoined.Add(years[i].path);
                    if (!result.message.empty()) return false;
                    wxArrayString written;
                    written.Add(years[i].path);
                    written.Add(MainFileOf(generalDb));
                    result.message = KeptFromJoiningMessage(
                        IsLockedByAnotherProgram(e) ? FileInUseMessage(FileLockedByAnotherProgram(written))
                                                    : DatabaseCause(e));
                    return false;
                }
            };
            const Renumbering renumbering = RowsToRenumber(years, isNew, returned);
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
            if (!result.joined.empty() || !result.returned.empty())
                CountSharesWithJoinedYears(generalDb, input, result);
        }

        // What the book now holds is as the program leaves it, but for a year kept from joining or
        // changed by another meanwhile; after a joining whose count of shares failed, every year is
        // checked again next time.
        wxArrayString left;
        for (const YearFileState& year : years) {
            const bool joined = result.notJoined.Index(year.path) == wxNOT_FOUND &&
                                (year.marked || result.joined.Index(year.path) != wxNOT_FOUND);
            if (!joined)
                NoteFileAsLeft(year.path, wxString());
            else if (FileStateAsLeft(year.path) == StateLeftByThisProcess(year.path))
                left.Add(year.path);
        }
        if (!bookId.empty() && result.message.empty()) RecordStates(generalDb, left, recorded);
    }
    return result;
}
