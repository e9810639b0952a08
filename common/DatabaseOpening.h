// Every connection of the program is opened here, so that each one waits the same short time for
// another program's lock and none reads a file that a crash left half-written.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

// How long a connection waits for another program's lock before its statement fails with
// SQLITE_BUSY. wxSQLite3's own default (60 s) leaves the program frozen for a minute.
constexpr int kBusyTimeoutMs = 5000;

// The longest text (or blob) a connection reads or writes, in bytes. The longest the program writes
// itself is a QIF line (64 KiB); a file holding a longer one was written by another program, and a
// text of hundreds of megabytes would hold the opening for as long as it takes to read it.
constexpr int kMaxTextBytes = 1000000;

// Opens `db` on `path` with the program's settings: the busy timeout, limits on the lengths of
// texts and statements, the schema of a file trusted to run no function with side effects
// (trusted_schema off) and ordinary SQL kept from corrupting a file (SQLite's defensive mode). A file left with a journal by a crash is first
// brought back to its last commit, read-only opens included: a read-only connection cannot roll a
// journal back and fails on its first read (SQLITE_READONLY_ROLLBACK).
void OpenDatabase(wxSQLite3Database& db, const wxString& path,
                  int flags = WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);

// The library's settings for the whole process, made once, before its first connection (later, the
// library keeps its defaults): it keeps no count of the memory it holds. The program reads no such
// count, and keeping it takes one lock, shared by every connection, at each allocation: connections
// read side by side (a query's parts) waited on one another for it while each read its file's
// schema. Each opening below makes it, as does the program's start.
void ConfigureSqliteLibrary();

// The same, read-only, for a read made away from the program's main thread: a journal beside the
// file is left as it is (its recovery writes), and the first read then fails with
// SQLITE_READONLY_ROLLBACK when the journal is to be rolled back.
void OpenDatabaseAsFound(wxSQLite3Database& db, const wxString& path);

// The same, for a connection that reads its rows once through (a part of a query): its page cache
// is kept small. Each page is read once, and a cache grown to SQLite's default 2 MB at each opening
// is memory the system must give anew, page by page (a fault each, costly in a virtual machine),
// however often the connection is opened.
void OpenDatabaseForOnePass(wxSQLite3Database& db, const wxString& path);
constexpr int kOnePassCacheKiB = 128;

// What OpenDatabase does before a read-only opening, alone: a file left with a journal by a crash
// brought back to its last commit, when it can be. Done on the thread that may write, before
// connections opened with OpenDatabaseAsFound read the file away from it.
void RecoverForReading(const wxString& path);

// Writes the file of `schema` without a rollback journal, for a file nobody else knows yet; the
// defensive mode refuses that to ordinary SQL and is lifted for this one statement.
void WriteWithoutJournal(wxSQLite3Database& db, const wxString& schema = "main");

// Brings each file that has a journal beside it back to a committed state: SQLite rolls a hot
// journal back when a read-write connection first reads the file, and deletes a journal it does not
// play back at the file's next write, which is made then. Files without a journal are not opened.
// A file that cannot be recovered now (a read-only disk, a lock held past the busy timeout) is left
// as it is. A super-journal beside the files that a killed commit left and no journal needs any
// more goes too.
void RecoverInterruptedFiles(const wxArrayString& paths);

// True when the statement failed because another connection held the file's lock past the busy
// timeout.
bool IsLockedByAnotherProgram(const wxSQLite3Exception& e);

// The first of these files that another connection holds now, writing or reading (tried without
// waiting), or the first file when none is held any more: the file a failed write was kept from.
wxString FileLockedByAnotherProgram(const wxArrayString& paths);

// What the user is told when another program holds the file's lock.
wxString FileInUseMessage(const wxString& path);

// True when the statement failed because the disk (or the file's size limit) left no room.
bool IsDiskFull(const wxSQLite3Exception& e);

// What the user is told when the file cannot grow because its disk is full. Any file of the data
// folder may be named: they lie on one disk.
wxString DiskFullMessage(const wxString& path);

// True when a trigger refused the statement (RAISE with ABORT, FAIL or ROLLBACK).
bool IsRefusedByTrigger(const wxSQLite3Exception& e);

// The file, among those of these connections (null or closed ones skipped), that holds the trigger
// that refused the statement, or "" when it cannot be known: no file, or more than one, holds a
// trigger written with the words of the refusal.
wxString FileWhoseTriggerRefused(const wxSQLite3Exception& e,
                                 const std::vector<wxSQLite3Database*>& connections);

// What the user is told when the file's trigger refused a change, with the trigger's own words.
wxString TriggerRefusalMessage(const wxString& path, const wxString& words);

// The file of the connection's main database ("" for one in memory).
wxString MainFileOf(wxSQLite3Database& db);

// The files of the connection: its main file first, then those attached to it (none in memory).
wxArrayString FilesOf(wxSQLite3Database& db);

// What the user is told when the file itself cannot be used (not a database, damaged, unreadable,
// not writable), with SQLite's own words.
wxString FileUnusableMessage(const wxString& path, const wxString& words);

// What the user is told of a failed statement on these files (main file first), for when no open
// connection to them is at hand (one that could not be opened): FileInUseMessage for the one that
// another program holds when the failure was that lock, DiskFullMessage for the main file when the
// disk is full, FileUnusableMessage when the failure is a file's own and only one file was in use,
// SQLite's own words otherwise.
wxString FailureCauseIn(const wxSQLite3Exception& e, const wxArrayString& files);

// What the user is told of a failed statement of `db`: FileInUseMessage for the one of its files
// that another program holds when the failure was that lock, DiskFullMessage for its main file
// when the disk is full, TriggerRefusalMessage for the file whose trigger refused the statement,
// SQLite's own words otherwise.
wxString FailureCause(const wxSQLite3Exception& e, wxSQLite3Database& db);
// The same for a statement of work over several connections (a year's and the general base's).
wxString FailureCause(const wxSQLite3Exception& e, const std::vector<wxSQLite3Database*>& connections);

// Why the data could not be opened, `files` being those the opening had open (main file first) and
// `connections` its connections: the file another program holds, the file that holds a text longer
// than any the program writes, the file whose disk is full, the file whose trigger refused a change,
// or SQLite's own words.
wxString OpeningFailureMessage(const wxSQLite3Exception& e, const wxArrayString& files,
                               const std::vector<wxSQLite3Database*>& connections = {});
