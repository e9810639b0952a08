// SQLite's own connection handle behind a wxSQLite3Database, for the few hot loops that bind UTF-8
// bytes directly: wxSQLite3's Bind converts every wxString value, which costs more than the insert.
#pragma once

// wxsqlite3.h first: it declares names that sqlite3.h defines as macros.
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

class SqliteHandle : public wxSQLite3Database {
public:
    // The handle of an open connection; it stays owned by `db`.
    static sqlite3* Of(wxSQLite3Database& db) {
        return static_cast<sqlite3*>((db.*(&SqliteHandle::GetDatabaseHandle))());
    }
};

// A statement prepared on the handle, finalised when it goes out of scope. Failures throw
// wxSQLite3Exception with SQLite's message, as wxSQLite3 does.
class SqliteStatement {
public:
    SqliteStatement(wxSQLite3Database& db, const char* sql) : m_db(SqliteHandle::Of(db)) {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) Fail();
    }
    ~SqliteStatement() { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The text must stay unchanged until the next Execute. An empty text is bound as '', never NULL.
    void BindText(int index, const char* data, size_t size) {
        if (sqlite3_bind_text(m_stmt, index, data ? data : "", static_cast<int>(size), SQLITE_STATIC) !=
            SQLITE_OK)
            Fail();
    }
    void BindInt64(int index, long long value) {
        if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) Fail();
    }
    // Runs a statement that returns no row, then makes it ready for the next values.
    void Execute() {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE) {
            sqlite3_reset(m_stmt);
            Fail();
        }
        sqlite3_reset(m_stmt);
    }

private:
    [[noreturn]] void Fail() {
        throw wxSQLite3Exception(sqlite3_extended_errcode(m_db), wxString::FromUTF8(sqlite3_errmsg(m_db)));
    }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};
