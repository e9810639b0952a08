// Databases of earlier formats, built from SQL scripts kept in tests/data.
#pragma once

#include <initializer_list>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Runs every statement of tests/data/<fileName> on the connection, in one transaction.
void LoadSqlFixture(wxSQLite3Database& db, const wxString& fileName);
// Every row of every table, in a stable text form, to compare a file before and after.
wxString DumpDatabase(wxSQLite3Database& db);
// The rows a query returns, each as its columns' texts joined by "|".
wxArrayString QueryRows(wxSQLite3Database& db, const wxString& sql);
// The texts as a list, to compare with QueryRows.
wxArrayString TextList(std::initializer_list<const char*> items);
