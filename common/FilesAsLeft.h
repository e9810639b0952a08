// Whether a database file is as this program left it. A file's state here is what a copy with its
// times keeps and any other write changes: its size, its time of change to the nanosecond, and the
// change counter and schema cookie SQLite's header carries. The state of every file a commit of this
// process wrote is noted as the commit ends, so that the book can tell its own writes of the session
// from a file put back or written by another program meanwhile.
#pragma once

#include <functional>
#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// What tells a file's state, seen two ways. The record of the book's years travels with the book (a
// copy of the folder, a backup): it keeps what a copy with its times keeps. The user's cache of
// checked files stays on this disk: it adds the file's identity (device, inode, change time), which a
// file put in its place, even with its old times, does not share.
enum class FileStateView { Portable, WithIdentity };

// The file's state now; empty when it cannot be read, or has a journal beside it (a write not ended).
wxString FileStateAsLeft(const wxString& path, FileStateView view = FileStateView::Portable);

// Both views of the file's state, from one look at the file: what a caller that keeps the state in
// both places (the book's record and the user's cache) takes once, before it reads the file. The file
// is looked at by its path and through SQLite, never through a descriptor of its own, whose closing
// would drop the locks the process's connections hold on it; empty too while another program's lock
// keeps readers out.
struct FileStates {
    wxString portable;
    wxString withIdentity;
};
FileStates FileStatesNow(const wxString& path);

// The file's path with every link resolved: SQLite names a file of a connection so, while the
// program may hold it by a path through a link. Files are compared by this path. A file that does not
// exist (yet) is named through its resolved folder.
wxString ResolvedPath(const wxString& path);

// A file as the caller holds it and as this process compares files (ResolvedPath), resolved once by a
// caller that names the same file at many steps.
struct ResolvedFile {
    wxString path;     // as given: what a connection opens and a message names
    wxString resolved; // ResolvedPath(path)
};
ResolvedFile ResolveFile(const wxString& path);

// The state of each file of the connection (main and attached) now, as a transaction begins: read
// through the transaction's own files, under its locks.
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
void NoteFileAsLeft(const ResolvedFile& file, const wxString& state);

// A yearly file found in the final format, in that state (FileStateAsLeft): this program writes only
// that format, so the mark follows each commit of this process that begins with the file as marked,
// and any other change drops it.
void NoteFoundFinal(const wxString& path, const wxString& state);
// True when the file was marked final and no one but this process has changed it since.
bool FinalAsLeftByThisProcess(const wxString& path);

// What keeps a file's state elsewhere (the book's record of its years, in the general database) must
// not outlive the file's first write of a run: a crash after that write and the file put back as it
// was would match the record. The hook is called before a commit with the files it writes that it was
// not yet called for in this run; it drops what it keeps of them, on the committing connection's
// transaction or in a commit of its own before (or sees to it otherwise that they are not trusted on
// it), and throws wxSQLite3Exception when it cannot: the commit is then refused, since a write the
// record would still vouch for could come back unseen.
using FirstWriteHook = std::function<void(wxSQLite3Database& db, const wxArrayString& files)>;
void SetFirstWriteHook(FirstWriteHook hook);
// Called by the outermost transaction's commit with the files it writes, before the commit.
void BeforeCommitWriting(wxSQLite3Database& db, const wxArrayString& written);
// The file's state was recorded again since its first write: its next write calls the hook again.
void NoteStateRecordedAgain(const ResolvedFile& file);

// Forgets every file noted: what a new run of the program knows (a forked child starting afresh).
void ForgetFilesAsLeft();

// The state the last commit of this process left the file in; empty when it wrote none.
wxString StateLeftByThisProcess(const ResolvedFile& file);
