// Makes the next COMMIT of a connection fail after a write to a chosen table, as a full disk or a
// lost file would, so that tests can show what a caller does when its work is not saved.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

// After this, any transaction that inserts into or updates `table` fails at its COMMIT: a trigger
// adds a row whose deferred foreign key is only checked then. Statements themselves succeed.
void MakeCommitFailAfterWriteTo(wxSQLite3Database& db, const wxString& table);
// Undoes MakeCommitFailAfterWriteTo: commits work again.
void LetCommitSucceed(wxSQLite3Database& db);
