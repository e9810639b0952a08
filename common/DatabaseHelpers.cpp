#include "common/DatabaseHelpers.h"

#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"
#include "datastore/MovementInsert.h"

#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/wxsqlite3.h>

const char* const kMoveFailedMessage = "Move from 'MouvementsEnAttente' to 'Mouvements' failed";

wxString ColumnText(wxSQLite3ResultSet& rs, int column) {
    int length = 0;
    // The bytes as stored: a text column's UTF-8, a number's text, nothing for NULL.
    const unsigned char* bytes = rs.GetBlob(column, length);
    if (!bytes || length <= 0) return wxString();
    thread_local std::vector<wchar_t> wide;
    if (wide.size() < size_t(length)) wide.resize(size_t(length));
    for (int i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        // Anything else (a multi-byte character, an embedded NUL) takes the general conversion,
        // which also decides what an invalid sequence gives.
        if (c == 0 || c >= 0x80) return rs.GetString(column, wxString());
        wide[size_t(i)] = wchar_t(c);
    }
    return wxString(wide.data(), size_t(length));
}

sqlite3_stmt* RunningStatement(wxSQLite3Database& db, wxSQLite3ResultSet& rows) {
    sqlite3* handle = SqliteHandle::Of(db);
    if (!handle) return nullptr;
    const std::string sql = rows.GetSQL().utf8_string();
    sqlite3_stmt* found = nullptr;
    for (sqlite3_stmt* st = sqlite3_next_stmt(handle, nullptr); st; st = sqlite3_next_stmt(handle, st)) {
        const char* text = sqlite3_sql(st);
        if (!sqlite3_stmt_busy(st) || !text || sql != text) continue;
        if (found) return nullptr; // two of the same text running: which is the result's is unknown
        found = st;
    }
    return found;
}

wxString GetNextOrdinal(wxSQLite3Database& generalDb) {
    const long long next = ReserveOrdinals(generalDb, 1);
    return next < 0 ? wxString("-1") : wxString::Format("%lld", next);
}

long long ReserveOrdinals(wxSQLite3Database& generalDb, long long count, const wxString& schema) {
    if (count < 1) return -1;
    try {
        // A commit that fails must give no number: the counter would hand it out again.
        WriteTransaction tr(generalDb, WXSQLITE_TRANSACTION_IMMEDIATE);
        wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Ordinal FROM " + schema + ".Ordinals");
        bool hasRow = rs.NextRow();
        long long last = hasRow && !rs.IsNull(0) ? rs.GetInt64(0).GetValue() : 0;
        rs.Finalize();
        const long long first = last + 1;
        const long long end = last + count;
        if (end > 0x7fffffffLL) return -1;
        wxSQLite3Statement st =
            generalDb.PrepareStatement(hasRow ? "UPDATE " + schema + ".Ordinals SET Ordinal = ?"
                                              : "INSERT INTO " + schema + ".Ordinals (Ordinal) VALUES (?)");
        st.Bind(1, static_cast<int>(end));
        st.ExecuteUpdate();
        tr.Commit();
        return first;
    } catch (const wxSQLite3Exception&) {
        return -1;
    }
}

wxString GetInstrumentSens(wxSQLite3Database& yearDb, const wxString& instrument) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Sens FROM Instruments WHERE Instrument = ?");
    st.Bind(1, instrument);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow() || rs.IsNull(0)) return wxString();
    return rs.GetAsString(0);
}

bool ColumnExists(wxSQLite3Database& db, const wxString& table, const wxString& column) {
    // The table name cannot be bound in a PRAGMA; the table-valued form takes it as a value.
    wxSQLite3Statement st = db.PrepareStatement("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    st.Bind(1, table);
    st.Bind(2, column);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

bool TableExists(wxSQLite3Database& db, const wxString& table) {
    // SQLite's own names ignore ASCII case: "ordinals" would clash with "Ordinals" on CREATE.
    wxSQLite3Statement st = db.PrepareStatement(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE");
    st.Bind(1, table);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

MoveResult MoveTransactionsBetweenTables(wxSQLite3Database& yearDb, const std::vector<wxString>& ordinals,
                                         const wxString& toTable, const wxString& fromTable) {
    const char* to = MovementTableName(MovementTableFromName(toTable));
    const char* from = MovementTableName(MovementTableFromName(fromTable));
    MoveResult result;
    try {
        WriteTransaction tr(yearDb);
        wxSQLite3Statement copy = yearDb.PrepareStatement(
            wxString::Format("INSERT INTO %s (%s) SELECT %s FROM %s WHERE Ordinal = ?", to, kMovementColumns,
                             kMovementColumns, from));
        wxSQLite3Statement remove =
            yearDb.PrepareStatement(wxString::Format("DELETE FROM %s WHERE Ordinal = ?", from));
        for (const wxString& ordinal : ordinals) {
            copy.Bind(1, ordinal);
            copy.ExecuteUpdate();
            copy.Reset();
            remove.Bind(1, ordinal);
            remove.ExecuteUpdate();
            remove.Reset();
        }
        tr.Commit();
    } catch (const wxSQLite3Exception& e) {
        result.failed = true;
        result.error = e.GetMessage();
    }
    return result;
}
