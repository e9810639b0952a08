#include "datastore/CarriedRows.h"

#include "common/Amounts.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"
#include "datastore/FiscalYear.h"
#include "datastore/MovementMove.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"

#include "common/Dates.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/random.h>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

const char* const kCarriedTables[2] = {"MouvementsEnAttente", "MouvementsTitres"};
const char* const kMoveRecordTable = "MovedRows";

const char* const kGeneralMoveRecordTable = "CarriedRows";

namespace {

const char* const kGeneralRecordTable = kGeneralMoveRecordTable;

// The tables rows move from; a record naming any other is none of the program's.
const char* const kMovedTables[3] = {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"};

const char* MovedTable(const wxString& table) {
    for (const char* known : kMovedTables)
        if (table == known) return known;
    return nullptr;
}

// The posted table for the pending one and the other way round; null for share operations.
const char* OtherMovementTable(const char* table) {
    if (wxString(table) == kMovedTables[0]) return kMovedTables[1];
    if (wxString(table) == kMovedTables[1]) return kMovedTables[0];
    return nullptr;
}

// The names of the columns a record holds, in its order; empty when the text is not a record's.
std::vector<wxString> RecordedColumns(const wxString& values) {
    std::vector<wxString> columns;
    const wxUniChar separator = wxUniChar(31);
    size_t i = 0;
    while (i < values.length()) {
        const size_t equals = values.find('=', i);
        if (equals == wxString::npos || equals == i) return {};
        columns.push_back(values.substr(i, equals - i));
        i = equals + 1;
        if (i < values.length() && values[i] == '\'') {
            // A quoted text may hold the separator: its end is a quote not doubled.
            for (++i;; ++i) {
                if (i >= values.length()) return {};
                if (values[i] != '\'') continue;
                if (i + 1 < values.length() && values[i + 1] == '\'') {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
        } else {
            while (i < values.length() && values[i] != separator)
                ++i;
        }
        if (i < values.length()) {
            if (values[i] != separator) return {};
            ++i;
        }
    }
    return columns;
}

std::vector<wxString> TableColumns(wxSQLite3Database& db, const wxString& schema, const wxString& table) {
    std::vector<wxString> columns;
    wxSQLite3Statement st = db.PrepareStatement("SELECT name FROM pragma_table_info(?, ?)");
    st.Bind(1, table);
    st.Bind(2, schema);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        columns.push_back(rs.GetAsString(0));
    return columns;
}

// The RowValuesSql text over `columns` only; "NULL" when the table lacks one of them, so that no row
// holds the recorded values.
wxString ValuesOfColumnsSql(const std::vector<wxString>& tableColumns, std::vector<wxString> columns,
                            const wxString& alias) {
    if (columns.empty()) return "NULL";
    std::sort(columns.begin(), columns.end());
    wxString sql;
    for (const wxString& column : columns) {
        if (std::find(tableColumns.begin(), tableColumns.end(), column) == tableColumns.end()) return "NULL";
        wxString name = column;
        name.Replace("'", "''");
        sql << (sql.empty() ? "" : " || char(31) || ") << "'" << name << "=' || quote(" << alias << "."
            << QuotedName(column) << ")";
    }
    return sql;
}

} // namespace

wxString RowValuesSql(wxSQLite3Database& db, const wxString& schema, const wxString& table,
                      const wxString& alias) {
    const std::vector<wxString> columns = TableColumns(db, schema, table);
    return ValuesOfColumnsSql(columns, columns, alias);
}

MovingCuts CutsOfCreation(const wxString& oldLabel, const wxString& newLabel, int startMonth, int endMonth) {
    if (startMonth < 1 || startMonth > 12 || endMonth < 1 || endMonth > 12)
        throw std::invalid_argument("no fiscal months");
    MovingCuts cuts;
    cuts.pending = NextFiscalYearStart(ExercisePeriodOfLabel(oldLabel, startMonth, endMonth));
    int newFirstYear = 0, newLastYear = 0;
    if (!YearsFromLabel(newLabel, newFirstYear, newLastYear))
        throw std::invalid_argument("not a yearly database label");
    cuts.shares = wxString::Format("%04d-01-01", newFirstYear);
    return cuts;
}

wxString CopiedRowsSql(wxSQLite3Database& db, const wxString& table, const wxString& fromSchema,
                       const wxString& toSchema, int cutIndex) {
    return wxString::Format("SELECT o.rowid AS RowKey, o.Ordinal AS Ordinal FROM %s.%s o JOIN %s.%s n ON "
                            "n.Ordinal = o.Ordinal WHERE "
                            "(o.DateOperation IS NULL OR o.DateOperation >= ?%d) AND ",
                            fromSchema, QuotedName(table), toSchema, QuotedName(table), cutIndex) +
           "(" + RowValuesSql(db, fromSchema, table, "o") + ") = (" + RowValuesSql(db, toSchema, table, "n") +
           ")";
}

namespace {

// The columns of a record of this version, after the five an earlier version wrote.
const char* const kArrivalColumns[3][2] = {
    {"ToTable", "TEXT"}, {"ToOrdinal", "INTEGER"}, {"ToValues", "TEXT"}};
const char* const kRecordColumns =
    "MoveId, TableName, Ordinal, YearFrom, YearTo, RowValues, ToTable, ToOrdinal, ToValues";
// The arrival values of a row that arrived under its own number with every value it left with (a
// creation's carry): the record need not hold them twice.
const char* const kSameValues = "=";
const char* const kArrivedAsItLeft = "?2, '='";
const char* const kRecordTableColumns =
    " (MoveId BLOB, TableName TEXT NOT NULL, Ordinal INTEGER NOT NULL, YearFrom TEXT NOT NULL, "
    "YearTo TEXT NOT NULL, RowValues TEXT, ToTable TEXT, ToOrdinal INTEGER, ToValues TEXT)";

} // namespace

MoveId NewMoveId() {
    // Nothing stored in the book tells two copies of it apart (a copied folder keeps the book's id and
    // its counter): only the system's random source makes each move's own.
    MoveId id(16, '\0');
    size_t filled = 0;
    while (filled < id.size()) {
        const ssize_t got = getrandom(&id[filled], id.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw wxSQLite3Exception(WXSQLITE_ERROR, "no random source");
        }
        filled += static_cast<size_t>(got);
    }
    return id;
}

void MakeMoveRecordTable(wxSQLite3Database& db, const wxString& schema, const wxString& table) {
    const std::vector<wxString> columns = TableColumns(db, schema, table);
    if (columns.empty()) {
        db.ExecuteUpdate("CREATE TABLE " + schema + "." + table + kRecordTableColumns);
    } else if (std::find(columns.begin(), columns.end(), "MoveId") == columns.end()) {
        // An earlier version keyed its records by the row's number: a second move under one number
        // replaced the first. The records are kept as they are, without identity, in a table keyed
        // by the move.
        wxString copied = "TableName, Ordinal, YearFrom, YearTo, RowValues";
        for (const auto& [column, type] : kArrivalColumns) {
            (void)type;
            if (std::find(columns.begin(), columns.end(), column) != columns.end()) copied << ", " << column;
        }
        const wxString rebuilt = table + "ByMove";
        db.ExecuteUpdate("CREATE TABLE " + schema + "." + rebuilt + kRecordTableColumns);
        db.ExecuteUpdate("INSERT INTO " + schema + "." + rebuilt + " (" + copied + ") SELECT " + copied +
                         " FROM " + schema + "." + table + " ORDER BY rowid");
        db.ExecuteUpdate("DROP TABLE " + schema + "." + table);
        db.ExecuteUpdate("ALTER TABLE " + schema + "." + rebuilt + " RENAME TO " + table);
    }
    // A move is one record wherever it is written: by its identity, or, for an earlier version's record
    // without one, by the row's table, number, years and values.
    db.ExecuteUpdate("CREATE UNIQUE INDEX IF NOT EXISTS " + schema + "." + table + "Move ON " + table +
                     " (MoveId) WHERE MoveId IS NOT NULL");
    db.ExecuteUpdate("CREATE UNIQUE INDEX IF NOT EXISTS " + schema + "." + table + "Row ON " + table +
                     " (TableName, Ordinal, YearFrom, YearTo, RowValues) WHERE MoveId IS NULL");
    // The joining reads the records of one pair of years, an earlier version's by their empty ToTable,
    // and compares their numbers and identities from the index alone.
    db.ExecuteUpdate("DROP INDEX IF EXISTS " + schema + "." + table + "Years");
    db.ExecuteUpdate("CREATE INDEX IF NOT EXISTS " + schema + "." + table + "Pairs ON " + table +
                     " (YearFrom, YearTo, ToTable, TableName, Ordinal, MoveId)");
}

MoveRecorder::MoveRecorder(wxSQLite3Database& db, const wxString& table, const wxString& fromSchema,
                           const wxString& toSchema, const wxString& generalSchema, const wxString& fromLabel,
                           const wxString& toLabel, const wxString& toTable, bool atTheYearItLeft)
    : m_db(db), m_fromLabel(fromLabel), m_toLabel(toLabel), m_toSchema(toSchema), m_fromSchema(fromSchema),
      m_atTheYearItLeft(atTheYearItLeft) {
    const char* known = MovedTable(table);
    if (!known) throw std::invalid_argument("not a table rows move from");
    m_table = known;
    if (!toTable.empty()) {
        const char* arriving = MovedTable(toTable);
        if (!arriving) throw std::invalid_argument("not a table rows move to");
        m_toTable = arriving;
    }
    if (atTheYearItLeft) m_targets.push_back(fromSchema + "." + kMoveRecordTable);
    if (toSchema != fromSchema || !atTheYearItLeft) m_targets.push_back(toSchema + "." + kMoveRecordTable);
    if (!generalSchema.empty()) m_targets.push_back(generalSchema + "." + kGeneralRecordTable);
    m_select =
        "SELECT ?14, ?10, r.Ordinal, ?11, ?12, " + RowValuesSql(m_db, fromSchema, m_table, "r") + ", ?13, ";
}

void MoveRecorder::MakeTables() {
    // Made with the first record: a file no row moved into or out of stays as it was.
    if (m_tablesMade) return;
    for (const wxString& target : m_targets)
        MakeMoveRecordTable(m_db, target.BeforeFirst('.'), target.AfterFirst('.'));
    m_tablesMade = true;
}

void MoveRecorder::Write(std::vector<wxSQLite3Statement>& statements, const wxString& arrival,
                         long long number, long long toNumber, const wxString& toTable, const MoveId& known) {
    MakeTables();
    // One identity for the move, at each of its ends; a record one end holds already is kept as it is.
    const MoveId id = known.empty() ? NewMoveId() : known;
    statements.resize(m_targets.size());
    for (size_t k = 0; k < m_targets.size(); ++k) {
        wxSQLite3Statement& st = statements[k];
        // The row's values are read once, into the first record; the other ends copy that record.
        if (!st.IsOk())
            st = m_db.PrepareStatement(
                k == 0 ? "INSERT OR IGNORE INTO " + m_targets[k] + " (" + kRecordColumns + ") " + m_select +
                             arrival + " FROM " + m_fromSchema + "." + QuotedName(m_table) +
                             " r WHERE r.Ordinal = ?1"
                       : "INSERT OR IGNORE INTO " + m_targets[k] + " (" + kRecordColumns + ") SELECT " +
                             kRecordColumns + " FROM " + m_targets[0] + " WHERE MoveId = ?14");
        st.Reset();
        if (k == 0) {
            st.Bind(1, wxLongLong(number));
            if (arrival.StartsWith("?2")) st.Bind(2, wxLongLong(toNumber));
            st.Bind(10, m_table);
            st.Bind(11, m_fromLabel);
            st.Bind(12, m_toLabel);
            st.Bind(13, toTable);
        }
        st.Bind(14, reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
        st.ExecuteUpdate();
    }
}

void MoveRecorder::Record(long long number, long long toNumber) {
    m_anyArrival = true;
    Write(m_record, "?2, NULL", number, toNumber, m_toTable);
}

void MoveRecorder::RecordRemoved(long long number) {
    Write(m_removed, "NULL, NULL", number, 0, wxString());
}

void MoveRecorder::RecordAll(const wxString& numbersSql, int cutIndex, const wxString& cut) {
    std::vector<long long> numbers;
    {
        wxSQLite3Statement st = m_db.PrepareStatement(numbersSql);
        st.Bind(cutIndex, cut);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            numbers.push_back(rs.GetInt64(0).GetValue());
    }
    RecordAll(numbers);
}

void MoveRecorder::RecordAll(const std::vector<long long>& numbers) {
    // A carry recorded already where the rows went, while the year they left could not be written,
    // keeps its identity: it is one move. A file holding no record of the pair (a creation's new
    // year) is not searched row by row.
    MakeTables();
    wxSQLite3Statement any = m_db.PrepareStatement("SELECT EXISTS (SELECT 1 FROM " + m_toSchema + "." +
                                                   kMoveRecordTable + " WHERE YearFrom = ? AND YearTo = ?)");
    any.Bind(1, m_fromLabel);
    any.Bind(2, m_toLabel);
    m_anyArrival = m_anyArrival || !numbers.empty();
    if (any.ExecuteScalar() == 0) {
        for (long long number : numbers)
            Write(m_carried, kArrivedAsItLeft, number, number, m_toTable);
        return;
    }
    wxSQLite3Statement known = m_db.PrepareStatement(
        "SELECT MoveId FROM " + m_toSchema + "." + kMoveRecordTable +
        " WHERE YearFrom = ?1 AND YearTo = ?2 AND TableName = ?3 AND Ordinal = ?4 AND MoveId IS NOT NULL AND "
        "RowValues = (SELECT " +
        RowValuesSql(m_db, m_fromSchema, m_table, "r") + " FROM " + m_fromSchema + "." + QuotedName(m_table) +
        " r WHERE r.Ordinal = ?4) LIMIT 1");
    for (long long number : numbers) {
        known.Reset();
        known.Bind(1, m_fromLabel);
        known.Bind(2, m_toLabel);
        known.Bind(3, m_table);
        known.Bind(4, wxLongLong(number));
        MoveId id;
        {
            wxSQLite3ResultSet rs = known.ExecuteQuery();
            if (rs.NextRow() && !rs.IsNull(0)) {
                int length = 0;
                const unsigned char* bytes = rs.GetBlob(0, length);
                id.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
            }
        }
        known.Reset();
        Write(m_carried, kArrivedAsItLeft, number, number, m_toTable, id);
    }
}

void MoveRecorder::Arrived() {
    if (!m_anyArrival || m_toTable.empty()) return;
    const wxString arrived = RowValuesSql(m_db, m_toSchema, m_toTable, "d");
    for (const wxString& target : m_targets) {
        // ToOrdinal is the record's: the row read has no column of that name.
        wxSQLite3Statement st = m_db.PrepareStatement(
            "UPDATE " + target + " SET ToValues = (SELECT " + arrived + " FROM " + m_toSchema + "." +
            QuotedName(m_toTable) +
            " d WHERE d.Ordinal = ToOrdinal) WHERE YearFrom = ?1 AND YearTo = ?2 AND TableName = ?3 AND "
            "ToTable = ?4 AND ToValues IS NULL AND ToOrdinal IS NOT NULL");
        st.Bind(1, m_fromLabel);
        st.Bind(2, m_toLabel);
        st.Bind(3, m_table);
        st.Bind(4, m_toTable);
        st.ExecuteUpdate();
    }
    if (m_toSchema == m_fromSchema) return;
    // A year only read may hold no records, or an earlier version's, without where the rows went.
    if (!m_atTheYearItLeft) {
        const std::vector<wxString> columns = TableColumns(m_db, m_fromSchema, kMoveRecordTable);
        if (std::find(columns.begin(), columns.end(), "MoveId") == columns.end()) return;
    }
    // A row posted within the year it left took its number there: the record of that posting goes
    // with it, under its own identity, so that a backup of that year from before the posting is known
    // for a copy of it.
    wxSQLite3Statement carry = m_db.PrepareStatement(
        "INSERT OR IGNORE INTO " + m_toSchema + "." + kMoveRecordTable + " (" + kRecordColumns +
        ") SELECT w.MoveId, w.TableName, w.Ordinal, w.YearFrom, w.YearTo, w.RowValues, w.ToTable, "
        "w.ToOrdinal, w.ToValues FROM " +
        m_fromSchema + "." + kMoveRecordTable + " w JOIN " + m_toSchema + "." + kMoveRecordTable +
        " r ON r.TableName = w.ToTable AND r.Ordinal = w.ToOrdinal AND r.YearFrom = w.YearFrom AND "
        "r.YearTo = ?2 WHERE w.YearFrom = ?1 AND w.YearTo = ?1 AND w.ToTable = ?3");
    carry.Bind(1, m_fromLabel);
    carry.Bind(2, m_toLabel);
    carry.Bind(3, m_table);
    carry.ExecuteUpdate();
}

AttachedGeneralBase::AttachedGeneralBase(wxSQLite3Database& db, const wxString& path) : m_db(db) {
    // ATTACH would make a missing file.
    if (!wxFileExists(path)) throw wxSQLite3Exception(WXSQLITE_ERROR, "no general database " + path);
    wxSQLite3Statement attach = m_db.PrepareStatement(wxString("ATTACH DATABASE ? AS ") + Schema());
    attach.Bind(1, path);
    attach.ExecuteUpdate();
}

AttachedGeneralBase::~AttachedGeneralBase() {
    try {
        m_db.ExecuteUpdate(wxString("DETACH DATABASE ") + Schema());
    } catch (const wxSQLite3Exception&) {
        // Only a statement left open keeps it; closing the connection detaches it at the latest.
    }
}

const char* AttachedGeneralBase::Schema() {
    return "qxgeneral";
}

namespace {

struct MoveRecord {
    MoveId id;         // empty: an earlier version's record
    const char* table; // the table the row left
    long long number;
    wxString yearFrom, yearTo;
    wxString values;
    bool toKnown = false;          // recorded by this version: where the row went is known
    const char* toTable = nullptr; // null: the move only removed the row
    long long toNumber = 0;
    wxString toValues;
};

using RecordKey = std::pair<int, long long>; // the table's place in kMovedTables, the number

int TableIndex(const char* table) {
    for (size_t t = 0; t < std::size(kMovedTables); ++t)
        if (wxString(kMovedTables[t]) == table) return static_cast<int>(t);
    return -1;
}

// Takes rows of the moved tables out by their rowid, each table's statement prepared once.
class RowRemover {
public:
    explicit RowRemover(wxSQLite3Database& db) : m_db(db) {}
    int Remove(const char* table, long long rowid) {
        wxSQLite3Statement& st = m_statements[table];
        if (!st.IsOk()) st = m_db.PrepareStatement(wxString("DELETE FROM main.") + table + " WHERE rowid = ?");
        st.Reset();
        st.Bind(1, wxLongLong(rowid));
        return st.ExecuteUpdate();
    }

private:
    wxSQLite3Database& m_db;
    std::map<wxString, wxSQLite3Statement> m_statements;
};

RecordKey KeyOf(const MoveRecord& record) {
    return {TableIndex(record.table), record.number};
}

// The records `table` of `db` holds of rows that left the year `from` for `to`; `oldFormatOnly`: only
// those an earlier version wrote, without the table where the row went; `inOrder`: in the order they
// were written. Errors throw.
void AddRecords(wxSQLite3Database& db, const wxString& table, const wxString& from, const wxString& to,
                std::vector<MoveRecord>& records, bool oldFormatOnly = false,
                const std::pair<int, long long>* key = nullptr, bool inOrder = false) {
    const std::vector<wxString> columns = TableColumns(db, "main", table);
    const bool arrivals = std::find(columns.begin(), columns.end(), "ToValues") != columns.end();
    const bool ids = std::find(columns.begin(), columns.end(), "MoveId") != columns.end();
    wxSQLite3Statement st = db.PrepareStatement(
        "SELECT TableName, Ordinal, RowValues, " +
        wxString(arrivals ? "ToTable, ToOrdinal, ToValues" : "NULL, NULL, NULL") + ", " +
        (ids ? "MoveId" : "NULL") + " FROM " + table + " WHERE YearFrom = ? AND YearTo = ?" +
        (oldFormatOnly && arrivals ? " AND ToTable IS NULL" : "") +
        (key ? " AND TableName = ? AND Ordinal = ?" : "") + (inOrder ? " ORDER BY rowid" : ""));
    st.Bind(1, from);
    st.Bind(2, to);
    if (key) {
        st.Bind(3, wxString(kMovedTables[key->first]));
        st.Bind(4, wxLongLong(key->second));
    }
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
        const char* moved = MovedTable(rs.GetAsString(0));
        if (!moved) continue;
        MoveRecord record;
        record.table = moved;
        record.number = rs.GetInt64(1).GetValue();
        record.yearFrom = from;
        record.yearTo = to;
        record.values = rs.GetAsString(2);
        record.toKnown = !rs.IsNull(3);
        if (record.toKnown) {
            record.toTable = MovedTable(rs.GetAsString(3));
            if (record.toTable) {
                if (rs.IsNull(4) || rs.IsNull(5)) continue; // not a whole record: none of ours
                record.toNumber = rs.GetInt64(4).GetValue();
                record.toValues = rs.GetAsString(5);
                if (record.toValues == kSameValues) record.toValues = record.values;
            } else if (!rs.GetAsString(3).empty()) {
                continue;
            }
        }
        if (!rs.IsNull(6)) {
            int length = 0;
            const unsigned char* bytes = rs.GetBlob(6, length);
            record.id.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        }
        records.push_back(record);
    }
}

// Two records are of one move when their identities agree, or, whichever copy of the book moved it,
// when they name the same table, number and years and the row left with the same values.
bool SameMove(const MoveRecord& a, const MoveRecord& b) {
    if (!a.id.empty() && a.id == b.id) return true;
    return a.table == b.table && a.number == b.number && a.yearFrom == b.yearFrom && a.yearTo == b.yearTo &&
           a.values == b.values;
}

// The rows of a year under a record's number, each with whether it holds exactly the values the row
// moved with, compared by the columns the record holds, by name. `schema` is the year's on `db`; the
// statements are kept for the records that follow.
class RowsUnderRecords {
public:
    RowsUnderRecords(wxSQLite3Database& db, const wxString& schema) : m_db(db), m_schema(schema) {}

    std::vector<std::pair<long long, bool>> Of(const MoveRecord& record) {
        if (!m_columnsOf.count(record.table))
            m_columnsOf[record.table] = TableColumns(m_db, m_schema, record.table);
        if (m_columnsOf[record.table].empty()) return {}; // no such table: no row
        const std::vector<wxString> columns = RecordedColumns(record.values);
        wxString key = record.table;
        for (const wxString& column : columns)
            key << '\x1f' << column;
        if (!m_statements.count(key))
            m_statements[key] = m_db.PrepareStatement(
                "SELECT rowid, " + ValuesOfColumnsSql(m_columnsOf[record.table], columns, "r") + " FROM " +
                m_schema + "." + record.table + " r WHERE r.Ordinal = ?");
        wxSQLite3Statement& st = m_statements[key];
        st.Reset();
        st.Bind(1, wxLongLong(record.number));
        std::vector<std::pair<long long, bool>> rows;
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            rows.emplace_back(rs.GetInt64(0).GetValue(),
                              !columns.empty() && !rs.IsNull(1) && rs.GetAsString(1) == record.values);
        return rows;
    }

private:
    wxSQLite3Database& m_db;
    wxString m_schema;
    std::map<wxString, std::vector<wxString>> m_columnsOf;
    std::map<wxString, wxSQLite3Statement> m_statements; // by table and recorded columns
};

// The year, account, date, third party (or share) and amount of a row, as stored.
MovedRowText DescribeRow(wxSQLite3Database& db, const wxString& label, const char* table, long long rowid) {
    MovedRowText text;
    text.label = label;
    const bool shares = wxString(table) == "MouvementsTitres";
    wxSQLite3Statement st = db.PrepareStatement(wxString("SELECT Compte, DateOperation, ") +
                                                (shares ? "Titre, CoutTitres" : "Tier, Montant") +
                                                " FROM main." + table + " WHERE rowid = ?");
    st.Bind(1, wxLongLong(rowid));
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return text;
    text.account = rs.GetAsString(0);
    text.date = rs.GetAsString(1);
    text.party = rs.GetAsString(2);
    text.cents = rs.IsNull(3) ? wxString() : rs.GetAsString(3);
    return text;
}

} // namespace

wxString MovedRowsLeftOutMessage(const wxString& yearPath, const wxString& cause) {
    wxString text =
        _("The transactions that moved from the file F*ile to a later year could not be taken out "
          "of it: the year is left out until they can be, so that none counts twice.");
    text.Replace("F*ile", yearPath);
    return WithCause(text, cause);
}

wxString MovedRowsNotCheckedMessage(const wxString& yearPath, const wxString& cause) {
    wxString text =
        _("Whether transactions moved from the file F*ile to a later year could not be checked: the "
          "year is left out until it can be, so that none counts twice.");
    text.Replace("F*ile", yearPath);
    return WithCause(text, cause);
}

namespace {

wxString BroughtBackFailedMessage(const wxSQLite3Exception& e, const wxArrayString& files) {
    wxString text = _("The transactions that moved into the file F*ile, which was put back from before their "
                      "move, could not be brought back into it: the year is left out until they can be, so "
                      "that none is lost.");
    text.Replace("F*ile", files[0]);
    return WithCause(text, FailureCauseIn(e, files));
}

// The column values of a record's text, each as SQLite's quote() wrote it; empty when the text is not
// a record's.
std::vector<std::pair<wxString, wxString>> RecordedValues(const wxString& values) {
    std::vector<std::pair<wxString, wxString>> pairs;
    const std::vector<wxString> columns = RecordedColumns(values);
    size_t i = 0;
    for (const wxString& column : columns) {
        i += column.length() + 1;
        size_t end = i;
        if (end < values.length() && values[end] == '\'') {
            for (++end;; ++end) {
                if (values[end] != '\'') continue;
                if (end + 1 < values.length() && values[end + 1] == '\'') {
                    ++end;
                    continue;
                }
                ++end;
                break;
            }
        } else if (end + 1 < values.length() && (values[end] == 'X' || values[end] == 'x') &&
                   values[end + 1] == '\'') {
            end = values.find('\'', end + 2) + 1;
        } else {
            while (end < values.length() && values[end] != wxUniChar(31))
                ++end;
        }
        pairs.emplace_back(column, values.substr(i, end - i));
        i = end + 1;
    }
    return pairs;
}

// Binds a value as SQLite's quote() wrote it, with its type: the record's text never reaches the
// statement itself.
void BindQuoted(wxSQLite3Statement& st, int index, const wxString& literal) {
    if (literal == "NULL") {
        st.BindNull(index);
    } else if (literal.StartsWith("'")) {
        wxString text = literal.Mid(1, literal.length() - 2);
        text.Replace("''", "'");
        st.Bind(index, text);
    } else if (literal.StartsWith("X'") || literal.StartsWith("x'")) {
        const wxString hex = literal.Mid(2, literal.length() - 3);
        std::vector<unsigned char> bytes;
        for (size_t k = 0; k + 1 < hex.length(); k += 2) {
            unsigned long byte = 0;
            hex.Mid(k, 2).ToULong(&byte, 16);
            bytes.push_back(static_cast<unsigned char>(byte));
        }
        st.Bind(index, bytes.data(), static_cast<int>(bytes.size()));
    } else {
        long long integer = 0;
        double real = 0;
        if (literal.ToLongLong(&integer))
            st.Bind(index, wxLongLong(integer));
        else if (literal.ToCDouble(&real))
            st.Bind(index, real);
        else
            st.Bind(index, literal);
    }
}

// Writes a record into the year of `db`'s main file, as the other file holds it, its identity with it:
// both ends then compare alike. A record the file holds already is left as it is.
void WriteRecord(wxSQLite3Database& db, const MoveRecord& record) {
    wxSQLite3Statement st =
        db.PrepareStatement(wxString("INSERT OR IGNORE INTO main.") + kMoveRecordTable + " (" +
                            kRecordColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (record.id.empty())
        st.BindNull(1);
    else
        st.Bind(1, reinterpret_cast<const unsigned char*>(record.id.data()),
                static_cast<int>(record.id.size()));
    st.Bind(2, wxString(record.table));
    st.Bind(3, wxLongLong(record.number));
    st.Bind(4, record.yearFrom);
    st.Bind(5, record.yearTo);
    st.Bind(6, record.values);
    if (!record.toKnown) {
        st.BindNull(7);
        st.BindNull(8);
        st.BindNull(9);
    } else if (!record.toTable) {
        st.Bind(7, wxString());
        st.BindNull(8);
        st.BindNull(9);
    } else {
        st.Bind(7, wxString(record.toTable));
        st.Bind(8, wxLongLong(record.toNumber));
        const bool asItLeft = record.toTable == record.table && record.toNumber == record.number &&
                              record.toValues == record.values;
        st.Bind(9, asItLeft ? wxString(kSameValues) : record.toValues);
    }
    st.ExecuteUpdate();
}

// The row a record says arrived, written into the year of `db`'s main file with the columns that
// year's table has, under its number or, when another row of the year holds it (`numberTaken`), under
// one SQLite gives. Gives its rowid.
long long BringBack(wxSQLite3Database& db, const MoveRecord& record, bool numberTaken) {
    const std::vector<wxString> columns = TableColumns(db, "main", record.toTable);
    wxString names, marks;
    std::vector<wxString> literals;
    for (const auto& [column, literal] : RecordedValues(record.toValues)) {
        if (std::find(columns.begin(), columns.end(), column) == columns.end()) continue;
        if (numberTaken && column == "Ordinal") continue;
        names << (names.empty() ? "" : ", ") << QuotedName(column);
        marks << (marks.empty() ? "?" : ", ?");
        literals.push_back(literal);
    }
    if (names.empty()) return 0;
    wxSQLite3Statement st = db.PrepareStatement(wxString("INSERT INTO main.") + QuotedName(record.toTable) +
                                                " (" + names + ") VALUES (" + marks + ")");
    for (size_t k = 0; k < literals.size(); ++k)
        BindQuoted(st, static_cast<int>(k + 1), literals[k]);
    st.ExecuteUpdate();
    return db.GetLastRowId().GetValue();
}

// What a year of the book is to do for the records of the pairs of years it is in.
struct YearWork {
    std::vector<MoveRecord> takeOut;   // its file is older than the move out of it
    std::vector<MoveRecord> bringBack; // its file is older than the move into it
    std::vector<MovedRowText> besides; // by row of bringBack: the row another move under its number moved
    std::set<RecordKey> recorded;      // every number a record of a move out of it names
};

// A record as the one-pass compare reads it: its key (the table as its place in kMovedTables, a
// record of another table being none of the program's, and the number) and its identity.
struct RecordId {
    RecordKey key;
    std::array<char, 16> id{}; // held in place: the compare reads thousands of them
    bool hasId = false;
    bool operator<(const RecordId& other) const {
        if (key != other.key) return key < other.key;
        if (hasId != other.hasId) return hasId < other.hasId;
        return id < other.id;
    }
    bool SameIdentity(const RecordId& other) const { return hasId && other.hasId && id == other.id; }
};

// The records a year's file holds of moves from `from` to `to`, sorted by key and identity: the file
// gives them in the order they were written, not by number.
std::vector<RecordId> ReadRecordIds(wxSQLite3Database& db, const wxString& from, const wxString& to) {
    std::vector<RecordId> records;
    if (!TableExists(db, kMoveRecordTable)) return records;
    const std::vector<wxString> columns = TableColumns(db, "main", kMoveRecordTable);
    const bool ids = std::find(columns.begin(), columns.end(), "MoveId") != columns.end();
    wxString which = "CASE TableName";
    for (size_t t = 0; t < std::size(kMovedTables); ++t)
        which << wxString::Format(" WHEN '%s' THEN %zu", kMovedTables[t], t);
    wxSQLite3Statement st =
        db.PrepareStatement("SELECT " + which + " END, Ordinal, " + (ids ? "MoveId" : "NULL") + " FROM " +
                            kMoveRecordTable + " WHERE YearFrom = ? AND YearTo = ?");
    st.Bind(1, from);
    st.Bind(2, to);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
        if (rs.IsNull(0)) continue;
        RecordId record;
        record.key = {rs.GetInt(0), rs.GetInt64(1).GetValue()};
        if (!rs.IsNull(2)) {
            int length = 0;
            const unsigned char* bytes = rs.GetBlob(2, length);
            // An identity of another length is none of ours: its records are read whole.
            if (length == static_cast<int>(record.id.size())) {
                std::copy(bytes, bytes + length, record.id.begin());
                record.hasId = true;
            }
        }
        records.push_back(record);
    }
    std::sort(records.begin(), records.end());
    return records;
}

// The keys alone, each once, sorted.
std::vector<RecordKey> KeysOf(const std::vector<RecordId>& records) {
    std::vector<RecordKey> keys;
    for (const RecordId& record : records)
        if (keys.empty() || keys.back() != record.key) keys.push_back(record.key);
    return keys;
}

std::vector<RecordKey> ReadRecordKeys(wxSQLite3Database& db, const wxString& from, const wxString& to) {
    return KeysOf(ReadRecordIds(db, from, to));
}

// `a` less `b`, both sorted: one pass.
std::vector<RecordKey> KeysNotIn(const std::vector<RecordKey>& a, const std::vector<RecordKey>& b) {
    std::vector<RecordKey> rest;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(rest));
    return rest;
}

// The first record of a key a year's file holds (the file may hold it twice).
void AddRecordOf(wxSQLite3Database& db, const RecordKey& key, const wxString& from, const wxString& to,
                 std::vector<MoveRecord>& records) {
    const size_t before = records.size();
    AddRecords(db, kMoveRecordTable, from, to, records, false, &key);
    if (records.size() > before + 1)
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(before) + 1, records.end());
}

// The year, account, date, third party (or share) and amount of the row a record's values hold.
MovedRowText TextOfValues(const wxString& label, const char* table, const wxString& values) {
    const bool shares = wxString(table) == "MouvementsTitres";
    MovedRowText text;
    text.label = label;
    for (const auto& [column, literal] : RecordedValues(values)) {
        wxString value;
        if (literal.StartsWith("'")) {
            value = literal.Mid(1, literal.length() - 2);
            value.Replace("''", "'");
        } else if (literal != "NULL") {
            value = literal;
        }
        if (column == "Compte")
            text.account = value;
        else if (column == "DateOperation")
            text.date = value;
        else if (column == (shares ? "Titre" : "Tier"))
            text.party = value;
        else if (column == (shares ? "CoutTitres" : "Montant"))
            text.cents = value;
    }
    return text;
}

// The row a record says moved, where it is now.
MovedRowText MovedRowOf(const MoveRecord& record) {
    if (record.toTable) return TextOfValues(record.yearTo, record.toTable, record.toValues);
    return TextOfValues(record.yearTo, record.table, record.values);
}

// The records of one pair of years both files hold, compared in one pass over their sorted keys: a key
// whose records carry the same identities in both files is one set of moves both hold (d); under any
// other key the records are read whole and each one of a file is matched with one of the other
// (SameMove). A record only the year it went to holds is a move the year it left is older than (a); one
// only the year it left holds (and whose row went to a table) is one the year it went to is older than
// (b), named beside the row a move of the other file under the same number moved, if any; `foreignTo`:
// a file from elsewhere in the place of the year rows went to is not that year older than the move:
// what it lacks was never its own.
void ComparePair(wxSQLite3Database& toDb, wxSQLite3Database& fromDb, const wxString& from, const wxString& to,
                 const std::vector<RecordId>& inTo, const std::vector<RecordId>& inFrom, bool foreignTo,
                 YearWork& leaving, YearWork& receiving) {
    // The keys whose records do not carry the same identities at both ends, and which ends hold them.
    struct Unsettled {
        RecordKey key;
        bool inTo, inFrom;
    };
    std::vector<Unsettled> unsettled;
    size_t i = 0, j = 0;
    while (i < inTo.size() || j < inFrom.size()) {
        const RecordKey key = j >= inFrom.size() || (i < inTo.size() && inTo[i].key < inFrom[j].key)
                                  ? inTo[i].key
                                  : inFrom[j].key;
        size_t iEnd = i, jEnd = j;
        while (iEnd < inTo.size() && inTo[iEnd].key == key)
            ++iEnd;
        while (jEnd < inFrom.size() && inFrom[jEnd].key == key)
            ++jEnd;
        bool agree = iEnd - i == jEnd - j;
        for (size_t k = 0; agree && k < iEnd - i; ++k)
            agree = inTo[i + k].SameIdentity(inFrom[j + k]);
        if (!agree) unsettled.push_back({key, iEnd > i, jEnd > j});
        i = iEnd;
        j = jEnd;
    }
    if (unsettled.empty()) return;
    // A few keys are read one by one; many (an earlier version's records, without identity) with one
    // read of the pair in each file.
    const bool wholePair = unsettled.size() > 16;
    std::map<RecordKey, std::vector<MoveRecord>> toByKey, fromByKey;
    if (wholePair) {
        for (auto [db, byKey] : {std::make_pair(&toDb, &toByKey), std::make_pair(&fromDb, &fromByKey)}) {
            std::vector<MoveRecord> all;
            AddRecords(*db, kMoveRecordTable, from, to, all);
            for (MoveRecord& record : all)
                (*byKey)[KeyOf(record)].push_back(std::move(record));
        }
    }
    for (const Unsettled& u : unsettled) {
        std::vector<MoveRecord> toRecords, fromRecords;
        if (wholePair) {
            toRecords = std::move(toByKey[u.key]);
            fromRecords = std::move(fromByKey[u.key]);
        } else {
            if (u.inTo) AddRecords(toDb, kMoveRecordTable, from, to, toRecords, false, &u.key);
            if (u.inFrom) AddRecords(fromDb, kMoveRecordTable, from, to, fromRecords, false, &u.key);
        }
        std::vector<bool> toMatched(toRecords.size(), false), fromMatched(fromRecords.size(), false);
        // By identity first: a record matched by its values is never one another record's identity
        // names.
        for (const bool byIdentity : {true, false})
            for (size_t t = 0; t < toRecords.size(); ++t)
                for (size_t f = 0; !toMatched[t] && f < fromRecords.size(); ++f) {
                    if (fromMatched[f]) continue;
                    const bool same = byIdentity
                                          ? !toRecords[t].id.empty() && toRecords[t].id == fromRecords[f].id
                                          : SameMove(toRecords[t], fromRecords[f]);
                    if (same) toMatched[t] = fromMatched[f] = true;
                }
        const MoveRecord* other = nullptr;
        for (size_t t = 0; t < toRecords.size(); ++t)
            if (!toMatched[t]) {
                leaving.takeOut.push_back(toRecords[t]);
                if (!other) other = &toRecords[t];
            }
        for (size_t f = 0; !foreignTo && f < fromRecords.size(); ++f)
            if (!fromMatched[f] && fromRecords[f].toTable) {
                receiving.bringBack.push_back(fromRecords[f]);
                receiving.besides.push_back(other ? MovedRowOf(*other) : MovedRowText());
            }
    }
}

// Each pair of years of which one entered or was never checked, its records compared in one pass
// (ComparePair). A pair whose files cannot be read now is decided at a later joining, save for an
// entering year that left: it is left out (`outcome`).
std::vector<YearWork> DecidePairs(const std::vector<MovedRowsYear>& years, MovedRowsOutcome& outcome) {
    std::vector<YearWork> work(years.size());
    std::map<wxString, std::unique_ptr<wxSQLite3Database>> open;
    const auto reader = [&open](const wxString& path) -> wxSQLite3Database& {
        auto& db = open[path];
        if (!db) {
            db = std::make_unique<wxSQLite3Database>();
            OpenDatabase(*db, path, WXSQLITE_OPEN_READONLY);
        }
        return *db;
    };
    for (size_t f = 0; f < years.size(); ++f) {
        for (size_t t = 0; t < years.size(); ++t) {
            const MovedRowsYear& from = years[f];
            const MovedRowsYear& to = years[t];
            if (to.label <= from.label) continue;
            if (!from.entering && !from.changed && !to.entering && !to.changed) continue;
            YearWork leaving, receiving;
            std::vector<RecordId> inTo, inFrom;
            try {
                wxSQLite3Database& toDb = reader(to.path);
                wxSQLite3Database& fromDb = reader(from.path);
                inTo = ReadRecordIds(toDb, from.label, to.label);
                inFrom = ReadRecordIds(fromDb, from.label, to.label);
                ComparePair(toDb, fromDb, from.label, to.label, inTo, inFrom, to.foreign, leaving, receiving);
                // The postings within the year it left that gave moved rows their numbers there.
                const std::vector<RecordKey> postingsInTo = ReadRecordKeys(toDb, from.label, from.label);
                if (!postingsInTo.empty()) {
                    const std::vector<RecordKey> postingsInFrom =
                        ReadRecordKeys(fromDb, from.label, from.label);
                    for (const RecordKey& key : KeysNotIn(postingsInTo, postingsInFrom))
                        AddRecordOf(toDb, key, from.label, from.label, leaving.takeOut);
                }
            } catch (const wxSQLite3Exception& e) {
                open.erase(to.path);
                open.erase(from.path);
                // An entering year is not read while a later year's records of the rows that left it
                // are not known: it could count them twice. A pair of trusted years waits.
                if (from.entering && !from.leftOut &&
                    std::find(outcome.leftOut.begin(), outcome.leftOut.end(), from.path) ==
                        outcome.leftOut.end()) {
                    wxArrayString files;
                    files.Add(to.path);
                    files.Add(from.path);
                    outcome.leftOut.push_back(from.path);
                    if (outcome.message.empty())
                        outcome.message = MovedRowsNotCheckedMessage(from.path, FailureCauseIn(e, files));
                }
                outcome.unchecked.push_back(from.path);
                outcome.unchecked.push_back(to.path);
                continue;
            }
            for (const RecordId& record : inTo)
                work[f].recorded.insert(record.key);
            for (const RecordId& record : inFrom)
                work[f].recorded.insert(record.key);
            work[f].takeOut.insert(work[f].takeOut.end(), leaving.takeOut.begin(), leaving.takeOut.end());
            work[t].bringBack.insert(work[t].bringBack.end(), receiving.bringBack.begin(),
                                     receiving.bringBack.end());
            work[t].besides.insert(work[t].besides.end(), receiving.besides.begin(), receiving.besides.end());
        }
    }
    return work;
}

// What a year is to change, as its file holds it now: the rows to take out (the copies its records
// decided, then, for an entering year with its next year attached, the creation's copies without
// record), the rows kept under a recorded number with other values, and, for each row to bring back,
// whether another row of the year holds its number. Read only: the same reading under the write lock
// decides what is written.
struct YearPlan {
    std::vector<std::pair<const char*, long long>> removed; // table, rowid
    std::vector<KeptRow> kept;
    std::vector<bool> numberTaken; // by row of YearWork::bringBack
};

YearPlan PlanYear(wxSQLite3Database& db, const MovedRowsYear& year, const YearWork& todo, bool withNext,
                  const MovingCuts& cuts) {
    YearPlan plan;
    RowsUnderRecords rowsUnder(db, "main");
    // One row stands for one record: a row is the copy of a move when it holds exactly the values it
    // moved with, whatever other move under its number the other copy of the book made.
    std::set<std::pair<const char*, long long>> copies;
    std::map<std::pair<const char*, long long>, const MoveRecord*> others;
    std::vector<std::pair<const char*, long long>> othersInOrder;
    for (const MoveRecord& moved : todo.takeOut) {
        // A change of the pending cut-off moves a row between the posted and pending tables
        // under its number: an older file may hold it in the other one.
        for (const char* table : {moved.table, OtherMovementTable(moved.table)}) {
            if (!table || !TableExists(db, table)) continue;
            MoveRecord record = moved;
            record.table = table;
            for (const auto& [rowid, same] : rowsUnder.Of(record)) {
                const std::pair<const char*, long long> row(table, rowid);
                if (same) {
                    if (copies.insert(row).second) plan.removed.push_back(row);
                } else if (others.emplace(row, &moved).second) {
                    othersInOrder.push_back(row);
                }
            }
        }
    }
    // A row kept under the number of a move with other values is named only where it may be the moved
    // transaction: always in a year that entered at this joining (its number was given to that row),
    // elsewhere when it shares the moved row's account and its date, third party or amount. A row of a
    // trusted year sharing no more than its account and number with another copy's move is another
    // transaction, kept silently.
    for (const auto& row : othersInOrder) {
        if (copies.count(row)) continue;
        const MoveRecord& record = *others[row];
        KeptRow kept{year.path,
                     row.first,
                     row.second,
                     record.number,
                     DescribeRow(db, year.label, row.first, row.second),
                     MovedRowOf(record),
                     year.entering};
        const MovedRowText left = TextOfValues(year.label, record.table, record.values);
        const bool mayBeIt =
            kept.text.account == left.account &&
            (kept.text.date == left.date || kept.text.party == left.party || kept.text.cents == left.cents);
        if (year.entering || mayBeIt) plan.kept.push_back(kept);
    }
    if (withNext) {
        const wxString attachedSchema = YearSchemaName(YearFile::Attached);
        for (const char* table : kCarriedTables) {
            if (!TableExists(db, table)) continue;
            wxSQLite3Statement st = db.PrepareStatement(CopiedRowsSql(db, table, "main", attachedSchema, 1));
            st.Bind(1, wxString(table) == kCarriedTables[0] ? cuts.pending : cuts.shares);
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            // A recorded number was decided by its record.
            while (rs.NextRow())
                if (!todo.recorded.count({TableIndex(table), rs.GetInt64(1).GetValue()}))
                    plan.removed.emplace_back(MovedTable(table), rs.GetInt64(0).GetValue());
        }
    }
    plan.numberTaken.assign(todo.bringBack.size(), false);
    for (size_t k = 0; k < todo.bringBack.size(); ++k) {
        const MoveRecord& record = todo.bringBack[k];
        if (!TableExists(db, record.toTable)) continue;
        // A number names one row of a year, whatever its table.
        for (const char* table : kNumberedTables) {
            if (plan.numberTaken[k] || !TableExists(db, table)) continue;
            wxSQLite3Statement st = db.PrepareStatement(wxString("SELECT EXISTS (SELECT 1 FROM main.") +
                                                        QuotedName(table) + " WHERE Ordinal = ?)");
            st.Bind(1, wxLongLong(record.toNumber));
            plan.numberTaken[k] = st.ExecuteScalar() != 0;
        }
    }
    return plan;
}

} // namespace

MovedRowsOutcome TakeOutMovedRows(const std::vector<MovedRowsYear>& years, int startMonth, int endMonth) {
    MovedRowsOutcome outcome;
    const std::vector<YearWork> work = DecidePairs(years, outcome);
    for (size_t y = 0; y < years.size(); ++y) {
        const MovedRowsYear& year = years[y];
        const YearWork& todo = work[y];
        if (year.leftOut ||
            std::find(outcome.leftOut.begin(), outcome.leftOut.end(), year.path) != outcome.leftOut.end())
            continue;
        const auto leaveOut = [&outcome, &year](const wxString& message) {
            outcome.leftOut.push_back(year.path);
            if (outcome.message.empty()) outcome.message = message;
        };
        const MovedRowsYear* next = nullptr;
        if (year.entering)
            for (const MovedRowsYear& later : years)
                if (PreviousYearLabel(later.label) == year.label) next = &later;
        MovingCuts cuts;
        if (next) {
            try {
                cuts = CutsOfCreation(year.label, next->label, startMonth, endMonth);
            } catch (const std::invalid_argument&) {
                // No fiscal months: no creation ran in this book, so there is no copy without record.
                next = nullptr;
            }
        }
        if (todo.takeOut.empty() && todo.bringBack.empty() && !next) continue;

        wxArrayString files;
        files.Add(year.path);
        if (next) files.Add(next->path);
        wxSQLite3Database db;
        std::unique_ptr<AttachedYear> attached;
        YearPlan plan;
        try {
            // Read first: a year with nothing to change is not written, and no lock of another
            // program's on it keeps it out.
            OpenDatabase(db, year.path, WXSQLITE_OPEN_READWRITE);
            if (next) attached = std::make_unique<AttachedYear>(db, next->path);
            plan = PlanYear(db, year, todo, next != nullptr, cuts);
        } catch (const wxSQLite3Exception& e) {
            leaveOut(todo.bringBack.empty() ? MovedRowsNotCheckedMessage(year.path, FailureCauseIn(e, files))
                                            : BroughtBackFailedMessage(e, files));
            continue;
        }
        // Rows to take out or bring back make the year's commit; records alone only note that the
        // year's file holds them now.
        const bool rowsToChange = !plan.removed.empty() || !todo.bringBack.empty();
        const bool recordsToWrite = !todo.takeOut.empty() || !todo.bringBack.empty();
        int removed = 0;
        std::vector<BroughtBackRow> broughtBack;
        if (rowsToChange || recordsToWrite) {
            try {
                WriteTransaction tr(db);
                // Read again under the write lock: the file may have changed since.
                plan = PlanYear(db, year, todo, next != nullptr, cuts);
                RowRemover remover(db);
                for (const auto& [table, rowid] : plan.removed)
                    removed += remover.Remove(table, rowid);
                if (recordsToWrite) MakeMoveRecordTable(db, "main", kMoveRecordTable);
                for (const MoveRecord& record : todo.takeOut)
                    WriteRecord(db, record);
                for (size_t k = 0; k < todo.bringBack.size(); ++k) {
                    const MoveRecord& record = todo.bringBack[k];
                    if (TableExists(db, record.toTable)) {
                        const long long rowid = BringBack(db, record, plan.numberTaken[k]);
                        if (rowid) {
                            wxSQLite3Statement number =
                                db.PrepareStatement(wxString("SELECT Ordinal FROM main.") +
                                                    QuotedName(record.toTable) + " WHERE rowid = ?");
                            number.Bind(1, wxLongLong(rowid));
                            broughtBack.push_back({year.path, record.toTable, number.ExecuteScalar(),
                                                   DescribeRow(db, year.label, record.toTable, rowid),
                                                   todo.besides[k]});
                        }
                    }
                    WriteRecord(db, record);
                }
                tr.Commit();
            } catch (const wxSQLite3Exception& e) {
                if (rowsToChange) {
                    leaveOut(todo.bringBack.empty()
                                 ? MovedRowsLeftOutMessage(year.path, FailureCauseIn(e, files))
                                 : BroughtBackFailedMessage(e, files));
                    continue;
                }
                // Nothing to take out: the year is read as it is, and its records written at a later
                // joining.
                removed = 0;
                outcome.unchecked.push_back(year.path);
            }
        }
        outcome.removed += removed;
        outcome.kept.insert(outcome.kept.end(), plan.kept.begin(), plan.kept.end());
        outcome.broughtBack.insert(outcome.broughtBack.end(), broughtBack.begin(), broughtBack.end());
    }
    return outcome;
}

namespace {

// The rows of a year's moved tables, each as the text of the columns a record names (ValuesOfColumnsSql),
// counted: one row stands for one record.
class HeldRows {
public:
    HeldRows(wxSQLite3Database& db, const wxString& schema) : m_db(db), m_schema(schema) {}

    // Takes a row of `table` holding `values` over `columns`; false when none is left.
    bool Take(const char* table, const std::vector<wxString>& columns, const wxString& values) {
        wxString key = table;
        for (const wxString& column : columns)
            key << '\x1f' << column;
        auto found = m_counts.find(key);
        if (found == m_counts.end()) {
            std::map<wxString, int>& counts = m_counts[key];
            const std::vector<wxString> tableColumns = TableColumns(m_db, m_schema, table);
            const wxString text = ValuesOfColumnsSql(tableColumns, columns, "r");
            if (!tableColumns.empty() && text != "NULL") {
                wxSQLite3ResultSet rs = m_db.ExecuteQuery("SELECT " + text + " FROM " + m_schema + "." +
                                                          QuotedName(table) + " r");
                while (rs.NextRow())
                    ++counts[rs.GetAsString(0)];
            }
            found = m_counts.find(key);
        }
        const auto row = found->second.find(values);
        if (row == found->second.end() || row->second == 0) return false;
        --row->second;
        return true;
    }

private:
    wxSQLite3Database& m_db;
    wxString m_schema;
    std::map<wxString, std::map<wxString, int>> m_counts;
};

// What a move keeps of a row: every column but its number, the validation date it empties and the
// ledger number and posting date a posting or a pending row's move may write anew.
bool KeptByAMove(const wxString& column) {
    return column != "Ordinal" && column != "DateValidationRap" && column != "NumGrandLivre" &&
           column != "DateComptabilisation";
}

// Whether a row of either year holds what the record says the row left with, on the columns a move
// keeps, in the table it left or the other movement table (a posting, a change of the pending
// cut-off); the row found no longer vouches for another record.
bool HeldByEither(const MoveRecord& record, HeldRows& receiving, HeldRows& leaving) {
    std::vector<wxString> columns;
    wxString values;
    for (const auto& [column, literal] : RecordedValues(record.values)) {
        if (!KeptByAMove(column)) continue;
        columns.push_back(column);
        values << (values.empty() ? "" : "\x1f") << column << "=" << literal;
    }
    if (columns.empty()) return true; // nothing to bring back
    for (HeldRows* rows : {&receiving, &leaving})
        for (const char* table : {record.table, OtherMovementTable(record.table)})
            if (table && rows->Take(table, columns, values)) return true;
    return false;
}

} // namespace

MovedRowsOutcome BringBackRowsOnlyTheBookRecorded(wxSQLite3Database& generalDb,
                                                  const std::vector<MovedRowsYear>& years) {
    MovedRowsOutcome outcome;
    if (!TableExists(generalDb, kGeneralRecordTable)) return outcome;
    const wxString generalPath = MainFileOf(generalDb);
    for (const MovedRowsYear& from : years) {
        for (const MovedRowsYear& to : years) {
            if (to.label <= from.label || to.foreign || to.leftOut || from.leftOut) continue;
            if (!from.entering && !from.changed && !to.entering && !to.changed) continue;
            // Only a pair with a record of an earlier version is read whole.
            std::vector<MoveRecord> written; // the general base's records of the pair, in its order
            AddRecords(generalDb, kGeneralRecordTable, from.label, to.label, written, true);
            if (written.empty()) continue;
            written.clear();
            AddRecords(generalDb, kGeneralRecordTable, from.label, to.label, written, false, nullptr, true);
            try {
                wxSQLite3Database db;
                OpenDatabase(db, to.path, WXSQLITE_OPEN_READWRITE);
                AttachedYear attached(db, from.path);
                const auto decide = [&]() {
                    std::vector<MoveRecord> held;
                    if (TableExists(db, kMoveRecordTable))
                        AddRecords(db, kMoveRecordTable, from.label, to.label, held);
                    // The receiving year's file is from before a move when it holds a record the
                    // general base wrote before that move's, and not that move's. A file holding no
                    // record of the pair is from before every move when it entered at this joining; a
                    // year the book trusted lost the rows by the user's own deletions.
                    size_t earliest = written.size();
                    std::vector<bool> inReceiving(written.size(), false);
                    for (size_t g = 0; g < written.size(); ++g) {
                        inReceiving[g] = std::any_of(held.begin(), held.end(), [&](const MoveRecord& r) {
                            return SameMove(written[g], r);
                        });
                        if (inReceiving[g]) earliest = std::min(earliest, g);
                    }
                    const bool fromBeforeEvery = held.empty() && to.entering;
                    HeldRows receiving(db, "main"), leaving(db, YearSchemaName(YearFile::Attached));
                    std::vector<MoveRecord> toBring;
                    for (size_t g = 0; g < written.size(); ++g) {
                        const MoveRecord& record = written[g];
                        if (record.toKnown || inReceiving[g]) continue;
                        if (!fromBeforeEvery && (earliest == written.size() || g < earliest)) continue;
                        if (!HeldByEither(record, receiving, leaving)) toBring.push_back(record);
                    }
                    return toBring;
                };
                if (decide().empty()) continue;
                // One commit over the year, its record and the counter: a kill leaves all or nothing.
                AttachedGeneralBase general(db, generalPath);
                WriteTransaction tr(db);
                // Read again under the write lock.
                const std::vector<MoveRecord> toBring = decide();
                if (!toBring.empty()) {
                    MakeMoveRecordTable(db, "main", kMoveRecordTable);
                    long long number = TakeOrdinalBlock(db, static_cast<long long>(toBring.size()),
                                                        AttachedGeneralBase::Schema());
                    for (const MoveRecord& record : toBring) {
                        // Back into the table it left, under a new number, as a move writes it.
                        MoveRecord arrived = record;
                        arrived.toTable = record.table;
                        arrived.toValues = record.values;
                        arrived.toNumber = number++;
                        const long long rowid = BringBack(db, arrived, false);
                        if (rowid) {
                            const std::vector<wxString> columns = TableColumns(db, "main", record.table);
                            const auto has = [&columns](const char* c) {
                                return std::find(columns.begin(), columns.end(), c) != columns.end();
                            };
                            wxString set;
                            if (has("DateValidationRap")) set << "DateValidationRap = ''";
                            if (has("NumGrandLivre") && wxString(record.table) == "MouvementsEnAttente")
                                set << (set.empty() ? "" : ", ")
                                    << "NumGrandLivre = CAST(IFNULL(NULLIF(NumGrandLivre, ''), 0) AS "
                                       "INTEGER)";
                            if (!set.empty()) {
                                wxSQLite3Statement st =
                                    db.PrepareStatement("UPDATE main." + QuotedName(record.table) + " SET " +
                                                        set + " WHERE rowid = ?");
                                st.Bind(1, wxLongLong(rowid));
                                st.ExecuteUpdate();
                            }
                            outcome.broughtBack.push_back({to.path, record.table, arrived.toNumber,
                                                           DescribeRow(db, to.label, record.table, rowid),
                                                           MovedRowText()});
                        }
                        WriteRecord(db, record);
                    }
                }
                tr.Commit();
            } catch (const wxSQLite3Exception&) {
                // Nothing brought back: the records stay, and the pair is checked again at a later
                // joining.
                outcome.unchecked.push_back(to.path);
                outcome.unchecked.push_back(from.path);
            }
        }
    }
    return outcome;
}

MovedRowsOutcome TakeOutCopiesOnlyTheBookRecorded(wxSQLite3Database& generalDb,
                                                  const std::vector<MovedRowsYear>& years) {
    MovedRowsOutcome outcome;
    if (!TableExists(generalDb, kGeneralRecordTable)) return outcome;
    for (const MovedRowsYear& from : years) {
        for (const MovedRowsYear& to : years) {
            if (to.label <= from.label) continue;
            if (!from.entering && !from.changed && !to.entering && !to.changed) continue;
            std::vector<MoveRecord> records;
            AddRecords(generalDb, kGeneralRecordTable, from.label, to.label, records, true);
            if (records.empty()) continue;
            // A record either file holds is decided by the files (TakeOutMovedRows).
            std::set<RecordKey> inFiles;
            bool read = true;
            for (const MovedRowsYear* year : {&from, &to}) {
                try {
                    wxSQLite3Database db;
                    OpenDatabase(db, year->path, WXSQLITE_OPEN_READONLY);
                    const std::vector<RecordKey> keys = ReadRecordKeys(db, from.label, to.label);
                    inFiles.insert(keys.begin(), keys.end());
                } catch (const wxSQLite3Exception& e) {
                    read = false;
                    outcome.unchecked.push_back(year->path);
                    // An entering year is not read while the records of the rows that left it are not
                    // known; a pair of trusted years is decided at a later joining.
                    if (!from.entering) continue;
                    wxArrayString files;
                    files.Add(year->path);
                    outcome.leftOut.push_back(from.path);
                    if (outcome.message.empty())
                        outcome.message = MovedRowsNotCheckedMessage(from.path, FailureCauseIn(e, files));
                    break;
                }
            }
            if (!read && from.entering) break;
            if (!read) continue;
            records.erase(
                std::remove_if(records.begin(), records.end(),
                               [&inFiles](const MoveRecord& r) { return inFiles.count(KeyOf(r)) != 0; }),
                records.end());
            if (records.empty()) continue;

            try {
                wxSQLite3Database db;
                OpenDatabase(db, from.path, WXSQLITE_OPEN_READWRITE);
                AttachedYear attached(db, to.path);
                const wxString receiving = YearSchemaName(YearFile::Attached);
                RowsUnderRecords inReceiving(db, receiving), inLeft(db, "main");
                // Only a row the receiving year still holds as it moved vouches for the record: a row
                // since posted there under another number, or changed, leaves the other year's as the
                // only copy the book can trust, kept and named.
                std::vector<bool> stillThere;
                bool anyThere = false;
                for (const MoveRecord& record : records) {
                    const auto rows = inReceiving.Of(record);
                    stillThere.push_back(
                        std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.second; }));
                    anyThere = anyThere || stillThere.back();
                    if (stillThere.back()) continue;
                    for (const auto& [rowid, moved] : inLeft.Of(record)) {
                        (void)moved;
                        outcome.kept.push_back({from.path, record.table, rowid, record.number,
                                                DescribeRow(db, from.label, record.table, rowid),
                                                MovedRowOf(record), from.entering});
                    }
                }
                if (!anyThere) continue;
                WriteTransaction tr(db);
                MakeMoveRecordTable(db, receiving, kMoveRecordTable);
                wxSQLite3Statement write = db.PrepareStatement(
                    "INSERT OR IGNORE INTO " + receiving + "." + kMoveRecordTable +
                    " (TableName, Ordinal, YearFrom, YearTo, RowValues) VALUES (?, ?, ?, ?, ?)");
                int removed = 0;
                RowRemover remover(db);
                for (size_t k = 0; k < records.size(); ++k) {
                    const MoveRecord& record = records[k];
                    if (!stillThere[k]) continue;
                    write.Reset();
                    write.Bind(1, wxString(record.table));
                    write.Bind(2, wxLongLong(record.number));
                    write.Bind(3, from.label);
                    write.Bind(4, to.label);
                    write.Bind(5, record.values);
                    write.ExecuteUpdate();
                    for (const auto& [rowid, moved] : inLeft.Of(record))
                        if (moved) removed += remover.Remove(record.table, rowid);
                }
                tr.Commit();
                outcome.removed += removed;
            } catch (const wxSQLite3Exception& e) {
                outcome.leftOut.push_back(from.path);
                wxArrayString files;
                files.Add(from.path);
                files.Add(to.path);
                if (outcome.message.empty())
                    outcome.message = MovedRowsLeftOutMessage(from.path, FailureCauseIn(e, files));
                break;
            }
        }
    }
    return outcome;
}

namespace {

// "2024, Compte courant, 05-01-2025, Landlord, -1000,00": dates and amounts as the user reads them.
wxString RowLine(const MovedRowText& text, int dateOrder, bool comma) {
    const wxString amount = text.cents.empty() ? wxString() : CentsTextToAmountText(text.cents, comma);
    return text.label + ", " + text.account + ", " + IsoToDisplayDate(text.date, dateOrder) + ", " +
           text.party + ", " + amount;
}

} // namespace

wxString PossibleDoublesMessage(const std::vector<KeptRow>& kept, int dateOrder, bool comma) {
    if (kept.empty()) return wxString();
    wxString text = _("These transactions were kept, though a later year holds a transaction that moved "
                      "there from their year under the same number. Each is shown beside the one that "
                      "moved: if they are the same transaction, delete the one counted twice (year, "
                      "account, date, third party, amount):");
    text << "\n";
    for (const KeptRow& row : kept)
        text << "\n"
             << RowLine(row.text, dateOrder, comma) << "\n    " << _("moved:") << " "
             << RowLine(row.moved, dateOrder, comma);
    return text;
}

wxString BroughtBackMessage(const std::vector<BroughtBackRow>& rows, int dateOrder, bool comma) {
    if (rows.empty()) return wxString();
    wxString text = _("These transactions had moved into a year whose file does not hold them: it was put "
                      "back from before their move, or copied from another copy of the data folder. They "
                      "were brought back into it. Check them, and delete those you had deleted since (year, "
                      "account, date, third party, amount):");
    text << "\n";
    for (const BroughtBackRow& row : rows) {
        text << "\n" << RowLine(row.text, dateOrder, comma);
        if (!row.beside.label.empty())
            text << "\n    " << _("under the same number, another move:") << " "
                 << RowLine(row.beside, dateOrder, comma);
    }
    return text;
}
