// Database work of the program's closing, which must never stop the closing halfway.
#pragma once

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// Tables that earlier versions of the program (and the yearly upgrade's rebuild of
// MouvementsTitres) leave in yearly databases; the closing drops them from the open one.
extern const char* const kObsoleteYearTables[3];

// Drops each obsolete table that exists in the database, outside any transaction. Every table is
// tried; the errors met are returned (empty when all went well).
std::vector<wxString> DropObsoleteTables(wxSQLite3Database& yearDb);

// Closes the connection when it is open. Returns the error text, empty on success.
wxString CloseConnection(wxSQLite3Database& db);

// Rolls back the transaction left open on the connection, if any; true when one was rolled back.
// Used after a database error so that nothing half-done is committed later.
bool RollBackOpenTransaction(wxSQLite3Database& db);

// The closing asks about reconciled transactions that are not validated only when there are some.
inline bool NeedsValidationQuestion(int reconciledUnvalidatedCount) { return reconciledUnvalidatedCount > 0; }
