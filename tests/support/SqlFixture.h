// Databases of earlier formats, built from SQL scripts kept in tests/data.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

// Runs every statement of tests/data/<fileName> on the connection, in one transaction.
void LoadSqlFixture(wxSQLite3Database& db, const wxString& fileName);
// Every row of every table, in a stable text form, to compare a file before and after.
wxString DumpDatabase(wxSQLite3Database& db);
