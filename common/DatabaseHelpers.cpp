/*
 * Groups the database work shared by the rest of the program: reading result cells with little
 * conversion, reserving ordinals, checking the schema and moving movements between tables. For
 * fast reads, ResultBytes looks up the SQLite statement behind a wrapper result once its first row
 * is there, then reads cells straight from it, or through the wrapper when no single statement
 * matches. The functions that write do so inside a WriteTransaction and report a database error
 * through their result instead of letting the exception out.
 */
#include "common/DatabaseHelpers.h"

#include "common/DatabaseOpening.h"
#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"
#include "common/MovementInsert.h"

#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

const char* const kMoveFailedMessage = "Move from 'MouvementsEnAttente' to 'Mouvements' failed";

namespace {

// Decodes well-formed UTF-8 into `wide` (room for `length` characters); the number of characters,
// or -1 for anything else (an embedded NUL, an overlong form, a surrogate, a truncated sequence),
// whose reading is left to the general conversion.
long DecodeUtf8(const unsigned char* bytes, int length, wchar_t* wide) {
    // Each character uses up at least one byte, so n never passes i and `length` places are
    // enough.
    long n = 0;
    for (int i = 0; i < length;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            if (lead == 0) return -1;
            wide[n++] = wchar_t(lead);
            ++i;
            continue;
        }
        int extra;
        char32_t code;
        // C0 and C1 could only begin overlong forms of ASCII, and leads above F4 would go beyond
        // U+10FFFF, so these ranges leave them out.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return -1;
        }
        // With 2 bytes left and extra == 2, the sequence needs 3 bytes: it is truncated, and
        // reading on would pass the end of the buffer.
        if (length - i <= extra) return -1;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return -1;
            // Each following byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // 233, "é".
            code = (code << 6) | (next & 0x3F);
        }
        // Two-byte forms need no such check, as a lead of C2 or more already gives at least 0x80.
        if (extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return -1;
        if (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) return -1;
        // A character beyond 16 bits needs a surrogate pair where wchar_t is 16 bits wide.
        if (sizeof(wchar_t) < 4 && code > 0xFFFF) return -1;
        wide[n++] = wchar_t(code);
        i += extra + 1;
    }
    return n;
}

} // namespace

void ColumnTextInto(wxSQLite3ResultSet& rs, int column, wxString& text) {
    int length = 0;
    // The bytes as stored: a text column's UTF-8, a number's text, nothing for NULL.
    const unsigned char* bytes = rs.GetBlob(column, length);
    if (!bytes || length <= 0) {
        text.clear();
        return;
    }
    // The buffer is kept between calls and only grows, so reading many cells does not allocate one
    // each time. One wchar_t per byte is the most the decoder can write.
    thread_local std::vector<wchar_t> wide;
    if (wide.size() < size_t(length)) wide.resize(size_t(length));
    const long n = DecodeUtf8(bytes, length, wide.data());
    if (n < 0)
        text = rs.GetString(column, wxString());
    else
        text.assign(wide.data(), size_t(n));
}

wxString ColumnText(wxSQLite3ResultSet& rs, int column) {
    wxString text;
    ColumnTextInto(rs, column, text);
    return text;
}

// Finds the statement by its SQL text among those the connection has running. It has to be called
// after a row has been fetched and before the rows run out, since SQLite counts a statement as
// busy only between those points.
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

bool ResultBytes::NextRow() {
    if (!m_rows.NextRow()) return false;
    // The search waits for the first successful step, because the statement is not busy before it,
    // and is made once. If it finds nothing, m_statement stays null and the readers below go
    // through m_rows.
    if (m_first && m_db) m_statement = RunningStatement(*m_db, m_rows);
    m_first = false;
    return true;
}

// NULL and an empty value both give an empty view. The view points into SQLite's own memory and
// owns nothing, so a caller that needs the bytes after the next NextRow must copy them.
std::string_view ResultBytes::Bytes(int column) {
    const void* data = nullptr;
    int length = 0;
    if (m_statement) {
        // The value is used before the next step, on the one thread that uses the connection.
        sqlite3_value* value = sqlite3_column_value(m_statement, column);
        data = sqlite3_value_blob(value); // the bytes first, then their length
        length = sqlite3_value_bytes(value);
    } else {
        data = m_rows.GetBlob(column, length);
    }
    if (!data || length <= 0) return std::string_view();
    return std::string_view(static_cast<const char*>(data), static_cast<size_t>(length));
}

int64_t ResultBytes::Integer(int column) {
    if (!m_statement) return m_rows.GetInt64(column).GetValue();
    return sqlite3_value_int64(sqlite3_column_value(m_statement, column));
}

// Ask for the type before reading the cell in another form: SQLite leaves the type undefined once
// a value has been converted.
int ResultBytes::Type(int column) {
    if (!m_statement) return m_rows.GetColumnType(column);
    return sqlite3_column_type(m_statement, column);
}

wxString GetNextOrdinal(wxSQLite3Database& generalDb) {
    const long long next = ReserveOrdinals(generalDb, 1);
    return next < 0 ? wxString("-1") : wxString::Format("%lld", next);
}

wxString DatabaseCause(const wxSQLite3Exception& e) {
    // wxSQLite3 writes "SQLITE_FULL[13]: database or disk is full".
    const wxString message = e.GetMessage();
    // For "SQLITE_FULL[13]: database or disk is full", the mark is found at 14 and the text from
    // 17 on is kept. A message without the mark is returned whole.
    const int end = message.Find("]: ");
    return end == wxNOT_FOUND ? message : message.Mid(static_cast<size_t>(end) + 3);
}

wxString WithCause(const wxString& message, const wxString& cause) {
    return cause.empty() ? message : message + "\n\n" + cause;
}

wxString OrdinalsFailedMessage(const wxString& undone, const wxString& cause) {
    return WithCause(undone + "\n" + _("Update Error in Ordinals\n\nOperation abandoned"), cause);
}

// The table holds the last ordinal given out. With 41 stored and a count of 3, 44 is written and
// 42 returned, and the caller owns 42 to 44. A result of -1 means nothing was reserved; `error` is
// filled only when the database threw.
long long ReserveOrdinals(wxSQLite3Database& generalDb, long long count, const wxString& schema,
                          wxString* error) {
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
        // Ordinals stay within 32 bits, as the bind below casts to int: from 2147483646 one more
        // can be reserved, but not two.
        if (end > 0x7fffffffLL) return -1;
        wxSQLite3Statement st =
            generalDb.PrepareStatement(hasRow ? "UPDATE " + schema + ".Ordinals SET Ordinal = ?"
                                              : "INSERT INTO " + schema + ".Ordinals (Ordinal) VALUES (?)");
        st.Bind(1, static_cast<int>(end));
        st.ExecuteUpdate();
        tr.Commit();
        return first;
    } catch (const wxSQLite3Exception& e) {
        if (error) *error = FailureCause(e, generalDb);
        return -1;
    }
}

wxString GetInstrumentSens(wxSQLite3Database& yearDb, const wxString& instrument) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Sens FROM Instruments WHERE Instrument = ?");
    st.Bind(1, instrument);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    // An unknown instrument and one whose Sens is NULL both give an empty text.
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
    // Table names cannot be bound as parameters and go into the SQL as text, so both are first
    // mapped to a movement table's name.
    const char* to = MovementTableName(MovementTableFromName(toTable));
    const char* from = MovementTableName(MovementTableFromName(fromTable));
    MoveResult result;
    try {
        WriteTransaction tr(yearDb);
        // Naming the columns on both sides keeps each value in its own column even if the two
        // tables declare them in a different order.
        wxSQLite3Statement copy = yearDb.PrepareStatement(
            wxString::Format("INSERT INTO %s (%s) SELECT %s FROM %s WHERE Ordinal = ?", to, kMovementColumns,
                             kMovementColumns, from));
        wxSQLite3Statement remove =
            yearDb.PrepareStatement(wxString::Format("DELETE FROM %s WHERE Ordinal = ?", from));
        // The copy must come before the delete, which removes the row it reads. An ordinal absent
        // from the source table changes nothing and is not reported. Each statement is reset so
        // that it can be bound again for the next ordinal.
        for (const wxString& ordinal : ordinals) {
            copy.Bind(1, ordinal);
            copy.ExecuteUpdate();
            copy.Reset();
            remove.Bind(1, ordinal);
            remove.ExecuteUpdate();
            remove.Reset();
        }
        // A single commit covers the whole list: an exception on one ordinal skips it, so the
        // earlier ones are not committed either.
        tr.Commit();
    } catch (const wxSQLite3Exception& e) {
        result.failed = true;
        result.error = FailureCause(e, yearDb);
    }
    return result;
}
