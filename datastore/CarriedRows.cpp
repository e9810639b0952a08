#include "datastore/CarriedRows.h"

#include "common/Amounts.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"
#include "datastore/FiscalYear.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

const char* const kCarriedTables[2] = {"MouvementsEnAttente", "MouvementsTitres"};
const char* const kMoveRecordTable = "MovedRows";

namespace {

// The book's own record, in the general base.
const char* const kGeneralRecordTable = "CarriedRows";

// The tables rows move from; a record naming any other is none of the program's.
const char* const kMovedTables[3] = {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"};

const char* MovedTable(const wxString& table) {
    for (const char* known : kMovedTables)
        if (table == known) return known;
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

MoveRecorder::MoveRecorder(wxSQLite3Database& db, const wxString& table, const wxString& fromSchema,
                           const wxString& toSchema, const wxString& generalSchema, const wxString& fromLabel,
                           const wxString& toLabel)
    : m_db(db), m_fromLabel(fromLabel), m_toLabel(toLabel) {
    const char* known = MovedTable(table);
    if (!known) throw std::invalid_argument("not a table rows move from");
    m_table = known;
    m_targets.push_back(toSchema + "." + kMoveRecordTable);
    if (!generalSchema.empty()) m_targets.push_back(generalSchema + "." + kGeneralRecordTable);
    m_select = "SELECT ?10, r.Ordinal, ?11, ?12, " + RowValuesSql(m_db, fromSchema, m_table, "r") + " FROM " +
               fromSchema + "." + QuotedName(m_table) + " r WHERE r.Ordinal";
}

namespace {

// `target`: "<schema>.<table of records>".
void MakeRecordTable(wxSQLite3Database& db, const wxString& target) {
    db.ExecuteUpdate(
        "CREATE TABLE IF NOT EXISTS " + target +
        " (TableName TEXT NOT NULL, Ordinal INTEGER NOT NULL, YearFrom TEXT NOT NULL, "
        "YearTo TEXT NOT NULL, RowValues TEXT, PRIMARY KEY (TableName, Ordinal, YearFrom, YearTo))");
}

} // namespace

void MoveRecorder::MakeTables() {
    // Made with the first record: a file no row moved into stays as it was.
    if (m_tablesMade) return;
    for (const wxString& target : m_targets)
        MakeRecordTable(m_db, target);
    m_tablesMade = true;
}

void MoveRecorder::Record(long long number) {
    MakeTables();
    for (const wxString& target : m_targets) {
        wxSQLite3Statement st =
            m_db.PrepareStatement("INSERT OR REPLACE INTO " + target +
                                  " (TableName, Ordinal, YearFrom, YearTo, RowValues) " + m_select + " = ?1");
        st.Bind(1, wxLongLong(number));
        st.Bind(10, m_table);
        st.Bind(11, m_fromLabel);
        st.Bind(12, m_toLabel);
        st.ExecuteUpdate();
    }
}

void MoveRecorder::RecordAll(const wxString& numbersSql, int cutIndex, const wxString& cut) {
    MakeTables();
    for (const wxString& target : m_targets) {
        wxSQLite3Statement st = m_db.PrepareStatement("INSERT OR REPLACE INTO " + target +
                                                      " (TableName, Ordinal, YearFrom, YearTo, RowValues) " +
                                                      m_select + " IN (" + numbersSql + ")");
        st.Bind(cutIndex, cut);
        st.Bind(10, m_table);
        st.Bind(11, m_fromLabel);
        st.Bind(12, m_toLabel);
        st.ExecuteUpdate();
    }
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
    const char* table;
    long long number;
    wxString values;
};

// The records `table` of `db` holds of rows that left the year `from` for `to`. Errors throw.
void AddRecords(wxSQLite3Database& db, const char* table, const MovedRowsYear& from, const MovedRowsYear& to,
                std::vector<MoveRecord>& records) {
    wxSQLite3Statement st = db.PrepareStatement(wxString("SELECT TableName, Ordinal, RowValues FROM ") +
                                                table + " WHERE YearFrom = ? AND YearTo = ?");
    st.Bind(1, from.label);
    st.Bind(2, to.label);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        if (const char* moved = MovedTable(rs.GetAsString(0)))
            records.push_back({moved, rs.GetInt64(1).GetValue(), rs.GetAsString(2)});
}

// The records of rows that left the year `from` for `to`, as `to`'s file holds them. Errors throw: a
// receiving year that cannot be read now may hold records, and the year they name is not to be read
// with the rows they took out of it.
void ReadRecords(const MovedRowsYear& from, const MovedRowsYear& to, std::vector<MoveRecord>& records) {
    wxSQLite3Database db;
    OpenDatabase(db, to.path, WXSQLITE_OPEN_READONLY);
    if (TableExists(db, kMoveRecordTable)) AddRecords(db, kMoveRecordTable, from, to, records);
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

// "2025, Compte courant, 2025-02-01, Landlord, -52,00": what tells the user which row was kept.
wxString DescribeRow(wxSQLite3Database& db, const wxString& label, const char* table, long long rowid) {
    const bool shares = wxString(table) == "MouvementsTitres";
    wxSQLite3Statement st = db.PrepareStatement(wxString("SELECT Compte, DateOperation, ") +
                                                (shares ? "Titre, CoutTitres" : "Tier, Montant") + " FROM " +
                                                table + " WHERE rowid = ?");
    st.Bind(1, wxLongLong(rowid));
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return label;
    const wxString amount = rs.IsNull(3) ? wxString() : CentsTextToAmountText(rs.GetAsString(3), true);
    return label + ", " + rs.GetAsString(0) + ", " + rs.GetAsString(1) + ", " + rs.GetAsString(2) + ", " +
           amount;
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

// What an entering year gives up: the rows under the numbers of records that hold exactly the recorded
// values, and the creation's copies without record; the rows under a recorded number with other values
// are kept. Read only: the same reading inside the write transaction decides what is written.
struct TakeOutPlan {
    std::vector<std::pair<const char*, long long>> removed; // table, rowid
    std::vector<KeptRow> kept;
};

TakeOutPlan PlanTakeOut(wxSQLite3Database& db, const MovedRowsYear& year,
                        const std::vector<MoveRecord>& records, bool withNext, const MovingCuts& cuts) {
    TakeOutPlan plan;
    std::set<std::pair<wxString, long long>> recorded;
    RowsUnderRecords rowsUnder(db, "main");
    for (const MoveRecord& record : records) {
        if (!TableExists(db, record.table)) continue;
        recorded.insert({record.table, record.number});
        for (const auto& [rowid, moved] : rowsUnder.Of(record)) {
            if (moved)
                plan.removed.emplace_back(record.table, rowid);
            else
                plan.kept.push_back({year.path, record.table, rowid, record.number,
                                     DescribeRow(db, year.label, record.table, rowid)});
        }
    }
    if (!withNext) return plan;
    const wxString attachedSchema = YearSchemaName(YearFile::Attached);
    for (const char* table : kCarriedTables) {
        if (!TableExists(db, table)) continue;
        wxSQLite3Statement st = db.PrepareStatement(CopiedRowsSql(db, table, "main", attachedSchema, 1));
        st.Bind(1, wxString(table) == kCarriedTables[0] ? cuts.pending : cuts.shares);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        // A recorded number was decided by its record.
        while (rs.NextRow())
            if (!recorded.count({table, rs.GetInt64(1).GetValue()}))
                plan.removed.emplace_back(table, rs.GetInt64(0).GetValue());
    }
    return plan;
}

} // namespace

MovedRowsOutcome TakeOutMovedRows(const std::vector<MovedRowsYear>& years, int startMonth, int endMonth) {
    MovedRowsOutcome outcome;
    for (const MovedRowsYear& year : years) {
        if (!year.entering) continue;
        const auto leaveOut = [&outcome, &year](const wxString& message) {
            outcome.leftOut.push_back(year.path);
            if (outcome.message.empty()) outcome.message = message;
        };
        std::vector<MoveRecord> records;
        const MovedRowsYear* next = nullptr;
        bool checked = true;
        for (const MovedRowsYear& later : years) {
            if (later.label <= year.label) continue;
            try {
                ReadRecords(year, later, records);
            } catch (const wxSQLite3Exception& e) {
                wxArrayString files;
                files.Add(later.path);
                leaveOut(MovedRowsNotCheckedMessage(year.path, FailureCauseIn(e, files)));
                checked = false;
                break;
            }
            if (PreviousYearLabel(later.label) == year.label) next = &later;
        }
        if (!checked) continue;
        MovingCuts cuts;
        if (next) {
            try {
                cuts = CutsOfCreation(year.label, next->label, startMonth, endMonth);
            } catch (const std::invalid_argument&) {
                // No fiscal months: no creation ran in this book, so there is no copy without record.
                next = nullptr;
            }
        }
        if (records.empty() && !next) continue;

        wxSQLite3Database db;
        std::unique_ptr<AttachedYear> attached;
        TakeOutPlan plan;
        try {
            // Read first: a year that holds no row to take out is not written, and no lock of another
            // program's on it keeps it out.
            OpenDatabase(db, year.path, WXSQLITE_OPEN_READWRITE);
            if (next) attached = std::make_unique<AttachedYear>(db, next->path);
            plan = PlanTakeOut(db, year, records, next != nullptr, cuts);
        } catch (const wxSQLite3Exception& e) {
            wxArrayString files;
            files.Add(year.path);
            if (next) files.Add(next->path);
            leaveOut(MovedRowsNotCheckedMessage(year.path, FailureCauseIn(e, files)));
            continue;
        }
        int removed = 0;
        if (!plan.removed.empty()) {
            try {
                WriteTransaction tr(db);
                // Read again under the write lock: the file may have changed since.
                plan = PlanTakeOut(db, year, records, next != nullptr, cuts);
                wxSQLite3Statement remove[3];
                for (const auto& [table, rowid] : plan.removed) {
                    const size_t t =
                        std::find_if(std::begin(kMovedTables), std::end(kMovedTables),
                                     [table = table](const char* k) { return wxString(k) == table; }) -
                        std::begin(kMovedTables);
                    if (!remove[t].IsOk())
                        remove[t] =
                            db.PrepareStatement(wxString("DELETE FROM main.") + table + " WHERE rowid = ?");
                    remove[t].Reset();
                    remove[t].Bind(1, wxLongLong(rowid));
                    removed += remove[t].ExecuteUpdate();
                }
                tr.Commit();
            } catch (const wxSQLite3Exception& e) {
                wxArrayString files;
                files.Add(year.path);
                if (next) files.Add(next->path);
                leaveOut(MovedRowsLeftOutMessage(year.path, FailureCauseIn(e, files)));
                continue;
            }
        }
        outcome.removed += removed;
        outcome.kept.insert(outcome.kept.end(), plan.kept.begin(), plan.kept.end());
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
            std::vector<MoveRecord> records;
            AddRecords(generalDb, kGeneralRecordTable, from, to, records);
            if (records.empty()) continue;
            std::vector<MoveRecord> travelling;
            try {
                ReadRecords(from, to, travelling);
            } catch (const wxSQLite3Exception& e) {
                outcome.leftOut.push_back(from.path);
                wxArrayString files;
                files.Add(to.path);
                if (outcome.message.empty())
                    outcome.message = MovedRowsNotCheckedMessage(from.path, FailureCauseIn(e, files));
                break;
            }
            records.erase(std::remove_if(records.begin(), records.end(),
                                         [&travelling](const MoveRecord& r) {
                                             return std::any_of(travelling.begin(), travelling.end(),
                                                                [&r](const MoveRecord& t) {
                                                                    return wxString(t.table) == r.table &&
                                                                           t.number == r.number;
                                                                });
                                         }),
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
                // only copy the book can trust.
                const auto stillThere = [&inReceiving](const MoveRecord& record) {
                    const auto rows = inReceiving.Of(record);
                    return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.second; });
                };
                if (std::none_of(records.begin(), records.end(), stillThere)) continue;
                WriteTransaction tr(db);
                MakeRecordTable(db, receiving + "." + kMoveRecordTable);
                wxSQLite3Statement write = db.PrepareStatement(
                    "INSERT OR IGNORE INTO " + receiving + "." + kMoveRecordTable +
                    " (TableName, Ordinal, YearFrom, YearTo, RowValues) VALUES (?, ?, ?, ?, ?)");
                int removed = 0;
                for (const MoveRecord& record : records) {
                    if (!stillThere(record)) continue;
                    write.Reset();
                    write.Bind(1, wxString(record.table));
                    write.Bind(2, wxLongLong(record.number));
                    write.Bind(3, from.label);
                    write.Bind(4, to.label);
                    write.Bind(5, record.values);
                    write.ExecuteUpdate();
                    for (const auto& [rowid, moved] : inLeft.Of(record)) {
                        if (!moved) continue;
                        wxSQLite3Statement remove = db.PrepareStatement(wxString("DELETE FROM main.") +
                                                                        record.table + " WHERE rowid = ?");
                        remove.Bind(1, wxLongLong(rowid));
                        removed += remove.ExecuteUpdate();
                    }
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

wxString PossibleDoublesMessage(const std::vector<KeptRow>& kept) {
    if (kept.empty()) return wxString();
    wxString text =
        _("These transactions of a year put back were kept, though a later year holds a transaction "
          "that moved there from it under the same number: they were changed since. Check them, and "
          "delete those that are counted twice (year, account, date, third party, amount):");
    text << "\n";
    for (const KeptRow& row : kept)
        text << "\n" << row.description;
    return text;
}
