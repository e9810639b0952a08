#include "datastore/BookYears.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/CheckedYearFiles.h"
#include "datastore/HeldShares.h"
#include "datastore/YearFiles.h"

#include <algorithm>
#include <vector>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {


// The mark of the book that numbered a year, in the year, and the book's own identity, in the
// general database. Both are tables of their own, which every earlier version leaves alone.
const char* const kYearMark = "NumberedByBook";
const char* const kBookIdentity = "BookIdentity";

struct YearFileState {
    wxString path;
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
    const wxString fact = "numbered-by " + bookId;
    YearFileState year;
    year.path = path;
    if (!bookId.empty()) {
        const wxString remembered = RecallYearFileFact(path, fact);
        if (!remembered.empty() && ReadNumbered(remembered, year)) {
            year.marked = true;
            return year;
        }
    }
    const wxString before = YearFileStateNow(path);
    year = ReadYearFileNow(path, bookId);
    if (year.marked) RememberYearFileFact(path, before, fact, DescribeNumbered(year));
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

// Which of the years new to the book must take new numbers: those holding a number that another
// row of the book holds too, in another year or in another row of their own (a number missing is
// one no row can be found by). Years of the book hold numbers the counter gave out, or that an
// earlier joining checked: only those whose range meets a new year's are read whole.
std::vector<bool> YearsToRenumber(const std::vector<YearFileState>& years, const std::vector<bool>& isNew) {
    std::vector<bool> renumber(years.size(), false);
    std::vector<NumberedRow> rows;
    for (size_t i = 0; i < years.size(); ++i) {
        bool read = isNew[i];
        for (size_t j = 0; !read && j < years.size(); ++j) read = isNew[j] && Overlap(years[i], years[j]);
        if (!read || !years[i].hasRows) continue;
        wxSQLite3Database db;
        OpenDatabase(db, years[i].path, WXSQLITE_OPEN_READONLY);
        ReadNumberedRows(db, years[i], i, rows);
    }
    std::sort(rows.begin(), rows.end());
    for (size_t start = 0; start < rows.size();) {
        size_t end = start + 1;
        while (end < rows.size() && rows[end].numbered && rows[start].numbered &&
               rows[end].number == rows[start].number)
            ++end;
        if (!rows[start].numbered || end - start > 1)
            for (size_t k = start; k < end; ++k)
                if (isNew[rows[k].file]) renumber[rows[k].file] = true;
        start = end;
    }
    return renumber;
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

// Every row of the year takes a number above every number of the book, in the order of its old
// numbers (rows of two tables that shared one keep the order of the tables), so that whatever finds
// a row by its values and the first of them by number finds the same row as before. The numbers are
// reserved on the counter first: a failure later leaves them unused, never given twice. Without a
// book identity (a general database that cannot be written) the year is renumbered but not marked.
void RenumberYear(wxSQLite3Database& generalDb, const YearFileState& year, const wxString& bookId) {
    wxSQLite3Database db;
    OpenDatabase(db, year.path, WXSQLITE_OPEN_READWRITE);
    WriteTransaction tr(db);
    std::vector<NumberedRow> rows;
    ReadNumberedRows(db, year, 0, rows);
    std::sort(rows.begin(), rows.end());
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

} // namespace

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
                YearFileState year = ReadYearFile(path, bookId);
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

        long long highest = 0;
        std::vector<bool> isNew(years.size(), false);
        bool anyNew = false;
        for (size_t i = 0; i < years.size(); ++i) {
            highest = std::max(highest, years[i].highest);
            isNew[i] = !years[i].marked;
            anyNew = anyNew || isNew[i];
        }
        result.counter = RaiseOrdinalCounter(generalDb, highest);
        if (!anyNew) return result;

        const std::vector<bool> renumber = YearsToRenumber(years, isNew);
        for (size_t i = 0; i < years.size(); ++i) {
            if (!isNew[i]) continue;
            if (!renumber[i]) {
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
            try {
                RenumberYear(generalDb, years[i], bookId);
                result.joined.Add(years[i].path);
                result.renumbered.Add(years[i].path);
            } catch (const wxSQLite3Exception& e) {
                result.notJoined.Add(years[i].path);
                if (!result.message.empty()) continue;
                wxArrayString written;
                written.Add(years[i].path);
                written.Add(MainFileOf(generalDb));
                result.message = KeptFromJoiningMessage(
                    IsLockedByAnotherProgram(e) ? FileInUseMessage(FileLockedByAnotherProgram(written)) : DatabaseCause(e));
            }
        }
        result.counter = RaiseOrdinalCounter(generalDb, 0);
        if (!result.joined.empty()) CountSharesWithJoinedYears(generalDb, input, result);
    }
    return result;
}
