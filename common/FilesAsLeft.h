// Whether a database file is as this program left it. A file's state here is what a copy with its
// times keeps and any other write changes: its size, its time of change to the nanosecond, and the
// change counter and schema cookie SQLite's header carries. The state of every file a commit of this
// process wrote is noted as the commit ends, so that the book can tell its own writes of the session
// from a file put back or written by another program meanwhile.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The file's state now; empty when it cannot be read, or has a journal beside it (a write not ended).
wxString FileStateAsLeft(const wxString& path);

// The files (main and attached) the connection's open transaction has written to; called before its
// commit, whose end NoteCommittedFiles then notes.
wxArrayString FilesBeingWritten(wxSQLite3Database& db);
// Notes the state of each of those files after the commit.
void NoteCommittedFiles(const wxArrayString& files);

// The state the last commit of this process left the file in; empty when it wrote none.
wxString StateLeftByThisProcess(const wxString& path);
