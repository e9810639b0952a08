// Whether a database file is as this program left it. A file's state here is what a copy with its
// times keeps and any other write changes: its size, its time of change to the nanosecond, and the
// change counter and schema cookie SQLite's header carries. The state of every file a commit of this
// process wrote is noted as the commit ends, so that the book can tell its own writes of the session
// from a file put back or written by another program meanwhile.
#pragma once

#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The file's state now; empty when it cannot be read, or has a journal beside it (a write not ended).
wxString FileStateAsLeft(const wxString& path);

// The state of each file of the connection (main and attached) now, as a transaction begins.
std::vector<std::pair<wxString, wxString>> StatesOfFiles(wxSQLite3Database& db);
// The files (main and attached) the connection's open transaction has written to; called before its
// commit.
wxArrayString FilesBeingWritten(wxSQLite3Database& db);
// After a commit that wrote `written`: a file this process had left as it was when the transaction
// began (`before`) is the program's as the commit leaves it; any other file was changed meanwhile by
// someone else (a backup put back, another program, a crash's journal), and the commit does not vouch
// for it.
void NoteCommittedFiles(const std::vector<std::pair<wxString, wxString>>& before,
                        const wxArrayString& written);

// Takes the file in that state (FileStateAsLeft when it was read) as the program's own: the book does
// so for the years it checked or trusts, so that its writes there are the program's too. An empty
// state forgets the file: the program no longer vouches for it.
void NoteFileAsLeft(const wxString& path, const wxString& state);

// A yearly file found in the final format, in that state (FileStateAsLeft): this program writes only
// that format, so the mark follows each commit of this process that begins with the file as marked,
// and any other change drops it.
void NoteFoundFinal(const wxString& path, const wxString& state);
// True when the file was marked final and no one but this process has changed it since.
bool FinalAsLeftByThisProcess(const wxString& path);

// Forgets every file noted: what a new run of the program knows (a forked child starting afresh).
void ForgetFilesAsLeft();

// The state the last commit of this process left the file in; empty when it wrote none.
wxString StateLeftByThisProcess(const wxString& path);
