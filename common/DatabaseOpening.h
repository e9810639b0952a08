// Every connection of the program is opened here, so that each one waits the same short time for
// another program's lock and none reads a file that a crash left half-written.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

// How long a connection waits for another program's lock before its statement fails with
// SQLITE_BUSY. wxSQLite3's own default (60 s) leaves the program frozen for a minute.
constexpr int kBusyTimeoutMs = 5000;

// Opens `db` on `path` with the program's settings. A file left with a journal by a crash is first
// brought back to its last commit, read-only opens included: a read-only connection cannot roll a
// journal back and fails on its first read (SQLITE_READONLY_ROLLBACK).
void OpenDatabase(wxSQLite3Database& db, const wxString& path,
                  int flags = WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);

// Brings each file that has a journal beside it back to a committed state: SQLite rolls a hot
// journal back when a read-write connection first reads the file. Files without a journal are not
// opened. A file that cannot be recovered now (a read-only disk, a lock held past the busy timeout)
// is left as it is.
void RecoverInterruptedFiles(const wxArrayString& paths);

// True when the statement failed because another connection held the file's lock past the busy
// timeout.
bool IsLockedByAnotherProgram(const wxSQLite3Exception& e);

// The first of these files whose write lock another connection holds now (tried without waiting),
// or the first file when none is held any more: the file a failed write was kept from.
wxString FileLockedByAnotherProgram(const wxArrayString& paths);

// What the user is told when another program holds the file's lock.
wxString FileInUseMessage(const wxString& path);

// The file of the connection's main database ("" for one in memory).
wxString MainFileOf(wxSQLite3Database& db);
