#include "datastore/CarriedRows.h"

#include "common/BookFiles.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"

#include <algorithm>
#include <iterator>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

const char* const kCarriedTables[2] = {"MouvementsEnAttente", "MouvementsTitres"};

namespace {

// In the general base: it travels with the book.
const char* const kRecordTable = "CarriedRows";

struct BookYear {
    wxString label;
    wxString path;
};

} // namespace

bool IsCarriedTable(const wxString& table) {
    return table == kCarriedTables[0] || table == kCarriedTables[1];
}

wxString RowValuesSql(wxSQLite3Database& db, const wxString& schema, const wxString& table,
                      const wxString& alias) {
    std::vector<wxString> columns;
    {
        wxSQLite3Statement st = db.PrepareStatement("SELECT name FROM pragma_table_info(?, ?)");
        st.Bind(1, table);
        st.Bind(2, schema);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            columns.push_back(rs.GetAsString(0));
    }
    if (columns.empty()) return "NULL";
    // By name: two files whose upgrades added the columns in another order still compare.
    std::sort(columns.begin(), columns.end());
    wxString sql;
    for (const wxString& column : columns) {
        wxString name = column;
        name.Replace("'", "''");
        sql << (sql.empty() ? "" : " || char(31) || ") << "'" << name << "=' || quote(" << alias << "."
            << QuotedName(column) << ")";
    }
    return sql;
}

void RecordCarriedRows(wxSQLite3Database& db, const wxString& generalSchema, const wxString& fromSchema,
                       const wxString& table, const wxString& numbersSql, int cutIndex, const wxString& cut,
                       const wxString& fromLabel, const wxString& toLabel) {
    db.ExecuteUpdate(
        "CREATE TABLE IF NOT EXISTS " + generalSchema + "." + kRecordTable +
        " (TableName TEXT NOT NULL, Ordinal INTEGER NOT NULL, YearFrom TEXT NOT NULL, "
        "YearTo TEXT NOT NULL, RowValues TEXT, PRIMARY KEY (TableName, Ordinal, YearFrom, YearTo))");
    wxSQLite3Statement st = db.PrepareStatement(
        "INSERT OR REPLACE INTO " + generalSchema + "." + kRecordTable +
        " (TableName, Ordinal, YearFrom, YearTo, RowValues) SELECT ?10, r.Ordinal, ?11, ?12, " +
        RowValuesSql(db, fromSchema, table, "r") + " FROM " + fromSchema + "." + QuotedName(table) +
        " r WHERE r.Ordinal IN (" + numbersSql + ")");
    st.Bind(cutIndex, cut);
    st.Bind(10, table);
    st.Bind(11, fromLabel);
    st.Bind(12, toLabel);
    st.ExecuteUpdate();
}

CarryRecords::CarryRecords(wxSQLite3Database& generalDb) {
    if (!TableExists(generalDb, kRecordTable)) return;
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery(
        wxString("SELECT TableName, Ordinal, YearFrom, YearTo, RowValues FROM ") + kRecordTable);
    while (rs.NextRow())
        m_values[{rs.GetAsString(0), rs.GetInt64(1).GetValue(), rs.GetAsString(2), rs.GetAsString(3)}] =
            rs.GetAsString(4);
}

bool CarryRecords::SeenTwice(const wxString& table, long long number, const wxString& fromLabel,
                             const wxString& fromValues, const wxString& toLabel,
                             const wxString& toValues) const {
    if (!IsCarriedTable(table) || fromValues.empty() || fromLabel.empty() || fromLabel >= toLabel)
        return false;
    const auto recorded = m_values.find({table, number, fromLabel, toLabel});
    if (recorded != m_values.end()) return fromValues == recorded->second;
    return PreviousYearLabel(toLabel) == fromLabel && fromValues == toValues;
}

StaleCopies FindStaleCopies(wxSQLite3Database& generalDb, const wxArrayString& files,
                            const wxString& dataFolderName) {
    StaleCopies stale;
    std::vector<BookYear> years;
    for (const wxString& path : files) {
        const wxString label = BookYearLabel(path, dataFolderName);
        if (!label.empty()) years.push_back({label, path});
    }
    if (years.size() < 2) return stale;
    std::sort(years.begin(), years.end(),
              [](const BookYear& a, const BookYear& b) { return a.label < b.label; });
    const CarryRecords records(generalDb);

    for (const char* table : kCarriedTables) {
        // Only the numbers first: values are read for the few numbers two years share.
        std::vector<std::set<long long>> numbers(years.size());
        for (size_t i = 0; i < years.size(); ++i) {
            wxSQLite3Database db;
            OpenDatabase(db, years[i].path, WXSQLITE_OPEN_READONLY);
            if (!TableExists(db, table)) continue;
            wxSQLite3ResultSet rs =
                db.ExecuteQuery(wxString("SELECT Ordinal FROM ") + table + " WHERE Ordinal IS NOT NULL");
            while (rs.NextRow())
                numbers[i].insert(rs.GetInt64(0).GetValue());
        }
        const auto valuesOf = [table](const wxString& path, const std::vector<long long>& wanted) {
            std::map<long long, wxString> values;
            wxSQLite3Database db;
            OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
            wxSQLite3Statement st = db.PrepareStatement("SELECT " + RowValuesSql(db, "main", table, "r") +
                                                        " FROM " + table + " r WHERE r.Ordinal = ? LIMIT 1");
            for (long long number : wanted) {
                st.Reset();
                st.Bind(1, wxLongLong(number));
                wxSQLite3ResultSet rs = st.ExecuteQuery();
                if (rs.NextRow()) values[number] = rs.GetAsString(0);
            }
            return values;
        };
        for (size_t i = 0; i < years.size(); ++i)
            for (size_t j = i + 1; j < years.size(); ++j) {
                std::vector<long long> shared;
                std::set_intersection(numbers[i].begin(), numbers[i].end(), numbers[j].begin(),
                                      numbers[j].end(), std::back_inserter(shared));
                if (shared.empty()) continue;
                const std::map<long long, wxString> from = valuesOf(years[i].path, shared);
                const std::map<long long, wxString> to = valuesOf(years[j].path, shared);
                for (long long number : shared) {
                    const auto f = from.find(number), t = to.find(number);
                    if (f != from.end() && t != to.end() &&
                        records.SeenTwice(table, number, years[i].label, f->second, years[j].label,
                                          t->second))
                        stale[years[i].path][table].insert(number);
                }
            }
    }
    return stale;
}

std::map<wxString, std::set<long long>> StaleShareOperations(wxSQLite3Database& generalDb,
                                                             const wxArrayString& files,
                                                             const wxString& dataFolderName) {
    std::map<wxString, std::set<long long>> numbers;
    for (const auto& [path, tables] : FindStaleCopies(generalDb, files, dataFolderName)) {
        const auto shareOperations = tables.find("MouvementsTitres");
        if (shareOperations != tables.end()) numbers[path] = shareOperations->second;
    }
    return numbers;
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
