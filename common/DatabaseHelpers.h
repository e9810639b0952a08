// Small database operations shared by every subsystem.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;
class wxSQLite3Exception;
class wxSQLite3ResultSet;
struct sqlite3_stmt;

// The text of a column of the current row, as rs.GetString(column, wxString()) gives it, without
// its general-purpose conversion for well-formed UTF-8 (every name the program writes): lists of
// many thousand rows spend most of their reading there.
wxString ColumnText(wxSQLite3ResultSet& rs, int column);
// The same written into `text`: a row's field takes its text with one allocation instead of a
// copy of a temporary (wx 3.2's wxString cannot be moved).
void ColumnTextInto(wxSQLite3ResultSet& rs, int column, wxString& text);

// The SQLite statement behind a result set of that connection positioned on a row, for a pass that
// reads many columns of many rows through SQLite's own calls: wxSQLite3 asks for a column's length
// and its bytes separately, each call taking the connection's lock. Null when the connection holds
// no single running statement of the result's text (the caller then reads through the result set).
// The statement stays the result set's: it is stepped, reset and finalized through it.
sqlite3_stmt* RunningStatement(wxSQLite3Database& db, wxSQLite3ResultSet& rows);

// The rows of a result read as SQLite holds them, for a pass that keeps the bytes of many rows
// (a long list's compact rows): no conversion, no allocation, through SQLite's own calls once the
// running statement is found (RunningStatement), else through the result set. A text is valid
// until the next row.
class ResultBytes {
public:
    ResultBytes(wxSQLite3Database& db, wxSQLite3ResultSet& rows) : m_db(&db), m_rows(rows) {}
    // Without the connection: through the result set alone, which may already be on its row.
    explicit ResultBytes(wxSQLite3ResultSet& rows) : m_db(nullptr), m_rows(rows) {}
    bool NextRow();
    std::string_view Bytes(int column);
    int64_t Integer(int column);
    // The value's storage class (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or
    // SQLITE_NULL); asked before Bytes, which may convert a number to text.
    int Type(int column);

private:
    wxSQLite3Database* m_db;
    wxSQLite3ResultSet& m_rows;
    sqlite3_stmt* m_statement = nullptr;
    bool m_first = true;
};

// Hands out the next transaction number from the general database's Ordinals counter, in a
// transaction of its own. Returns "-1" (and leaves the counter as it was) on any database error.
// A missing counter row is created, so no number is handed out twice.
wxString GetNextOrdinal(wxSQLite3Database& generalDb);
// Reserves `count` consecutive transaction numbers in one short transaction and returns the first,
// or -1 (the counter left as it was) on any database error or when the numbers would pass 32 bits.
// `schema` names where the counter lives on that connection: "main" for the general connection, or
// the alias under which a caller attached the general file so that the numbers belong to its own
// transaction (taken back with it when that transaction is rolled back).
// `error`, when given, receives what the user is told of a database error (FailureCause: the file
// named when another program holds it).
long long ReserveOrdinals(wxSQLite3Database& generalDb, long long count, const wxString& schema = "main",
                          wxString* error = nullptr);
// SQLite's own words for what failed ("database or disk is full"), without wxSQLite3's code prefix.
wxString DatabaseCause(const wxSQLite3Exception& e);
// A failure's message followed, after an empty line, by its cause when there is one.
wxString WithCause(const wxString& message, const wxString& cause);
// What the user reads when the counter gave no transaction number: `undone` (what the user was
// doing, and that it was not done) on the first line, then "Update Error in Ordinals" and the cause.
wxString OrdinalsFailedMessage(const wxString& undone, const wxString& cause);
// Direction ("D" or "C") of a payment instrument, or "" when it is not listed.
wxString GetInstrumentSens(wxSQLite3Database& yearDb, const wxString& instrument);
// True when the table has a column of exactly that name (case-sensitive).
bool ColumnExists(wxSQLite3Database& db, const wxString& table, const wxString& column);
// True when a table or view of that name exists in the main schema, ASCII case ignored as SQLite does.
bool TableExists(wxSQLite3Database& db, const wxString& table);

// Outcome of a move between the posted and pending tables.
struct MoveResult {
    bool failed = false;
    wxString error; // the database's message when the move failed
};
// Moves the transactions with these numbers from one of "Mouvements" / "MouvementsEnAttente" to
// the other, keeping every column, in one transaction: all move or none. The caller shows
// kMoveFailedMessage when it fails. Names other than the two tables throw std::invalid_argument.
MoveResult MoveTransactionsBetweenTables(wxSQLite3Database& yearDb, const std::vector<wxString>& ordinals,
                                         const wxString& toTable, const wxString& fromTable);
extern const char* const kMoveFailedMessage;
