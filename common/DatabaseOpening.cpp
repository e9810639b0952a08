#include "common/DatabaseOpening.h"

#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"

#include <wx/filename.h>
#include <wx/intl.h>

namespace {

bool HasJournal(const wxString& path) { return wxFileName::FileExists(path + "-journal"); }

void RecoverInterruptedFile(const wxString& path) {
    if (!HasJournal(path)) return;
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    db.SetBusyTimeout(kBusyTimeoutMs);
    // The first read takes the shared lock, finds the journal hot and plays it back.
    db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master");
    db.Close();
}

} // namespace

void OpenDatabase(wxSQLite3Database& db, const wxString& path, int flags) {
    if ((flags & WXSQLITE_OPEN_READONLY) && HasJournal(path)) {
        try {
            RecoverInterruptedFile(path);
        } catch (const wxSQLite3Exception&) {
            // A file that cannot be written is still read as far as SQLite allows: the read below
            // reports what stands in the way.
        }
    }
    db.Open(path, wxEmptyString, flags);
    db.SetBusyTimeout(kBusyTimeoutMs);
}

void RecoverInterruptedFiles(const wxArrayString& paths) {
    for (const wxString& path : paths) {
        try {
            RecoverInterruptedFile(path);
        } catch (const wxSQLite3Exception&) {
            // Each later opening of that file tries again, and the reading that needs it says why
            // it cannot.
        }
    }
}

bool IsLockedByAnotherProgram(const wxSQLite3Exception& e) {
    return (e.GetErrorCode() & 0xff) == SQLITE_BUSY;
}

wxString FileInUseMessage(const wxString& path) {
    wxString text = _("The file 'F*ile' is being used by another program.\n\nClose that program, then try again.");
    text.Replace("F*ile", path);
    return text;
}

wxString FileLockedByAnotherProgram(const wxArrayString& paths) {
    for (const wxString& path : paths) {
        if (path.empty() || !wxFileName::FileExists(path)) continue;
        try {
            wxSQLite3Database probe;
            probe.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
            probe.SetBusyTimeout(0);
            // Takes the write lock and lets it go again at once: nothing is written.
            WriteTransaction tried(probe);
        } catch (const wxSQLite3Exception& e) {
            if (IsLockedByAnotherProgram(e)) return path;
        }
    }
    return paths.empty() ? wxString() : paths[0];
}

wxString MainFileOf(wxSQLite3Database& db) {
    return db.GetDatabaseFilename("main");
}
