#include "common/DatabaseOpening.h"

#include "common/DatabaseHelpers.h"
#include "common/LongStepWatch.h"
#include "common/SqliteHandle.h"
#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

bool HasJournal(const wxString& path) { return wxFileName::FileExists(path + "-journal"); }

void OpenWithSettings(wxSQLite3Database& db, const wxString& path, int flags, int busyTimeoutMs) {
    ConfigureSqliteLibrary();
    db.Open(path, wxEmptyString, flags);
    db.SetBusyTimeout(busyTimeoutMs);
    sqlite3* handle = SqliteHandle::Of(db);
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kMaxTextBytes);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, kMaxTextBytes);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    LongStepWatch::ConnectionOpened(db, busyTimeoutMs);
}

void RecoverInterruptedFile(const wxString& path) {
    if (!HasJournal(path)) return;
    wxSQLite3Database db;
    OpenWithSettings(db, path, WXSQLITE_OPEN_READWRITE, kBusyTimeoutMs);
    // The first read takes the shared lock, finds the journal hot and plays it back.
    db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master");
    if (HasJournal(path)) {
        // A journal SQLite does not play back (killed before its header reached the disk) stays
        // until the file's next write, which writes over it and deletes it at its commit: that write
        // is made now, and changes nothing. Without waiting: beside a file that another program
        // holds, the journal is that program's own.
        db.SetBusyTimeout(0);
        WriteTransaction tr(db, WXSQLITE_TRANSACTION_IMMEDIATE);
        const int version = db.ExecuteScalar("PRAGMA user_version");
        db.ExecuteUpdate(wxString::Format("PRAGMA user_version = %d", version));
        tr.Commit();
    }
    db.Close();
}

} // namespace

void ConfigureSqliteLibrary() {
    // sqlite3_config is refused once the library has started; a function-local static runs it once,
    // whichever thread opens first.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
}

void RecoverForReading(const wxString& path) {
    if (!HasJournal(path)) return;
    try {
        RecoverInterruptedFile(path);
    } catch (const wxSQLite3Exception&) {
        // A file that cannot be written is still read as far as SQLite allows: the read that
        // follows reports what stands in the way.
    }
}

void OpenDatabase(wxSQLite3Database& db, const wxString& path, int flags) {
    if (flags & WXSQLITE_OPEN_READONLY) RecoverForReading(path);
    OpenWithSettings(db, path, flags, kBusyTimeoutMs);
}

void OpenDatabaseAsFound(wxSQLite3Database& db, const wxString& path) {
    OpenWithSettings(db, path, WXSQLITE_OPEN_READONLY, kBusyTimeoutMs);
}

void OpenDatabaseForOnePass(wxSQLite3Database& db, const wxString& path) {
    OpenDatabaseAsFound(db, path);
    db.ExecuteUpdate(wxString::Format("PRAGMA cache_size = -%d", kOnePassCacheKiB));
}

void WriteWithoutJournal(wxSQLite3Database& db, const wxString& schema) {
    sqlite3* handle = SqliteHandle::Of(db);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    try {
        db.ExecuteUpdate("PRAGMA " + schema + ".journal_mode = OFF");
    } catch (...) {
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        throw;
    }
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

namespace {

// The journals a super-journal lists: SQLite writes their names one after another, each ended by a
// zero byte. Empty when the file cannot be read or is not of that form.
std::vector<wxString> ListedJournals(const wxString& superJournal) {
    std::vector<wxString> journals;
    wxFile file;
    if (!file.Open(superJournal) || file.Length() <= 0 || file.Length() > 64 * 1024) return journals;
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    if (file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size())) return journals;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\0', start);
        if (end == std::string::npos) return {}; // cut short: written by a commit that never ended
        const wxString name = wxString::FromUTF8(bytes.data() + start, end - start);
        if (!name.EndsWith("-journal")) return {};
        journals.push_back(name);
        start = end + 1;
    }
    return journals;
}

// SQLite deletes a super-journal while it rolls back a journal that names it, once no journal it
// lists is left. A process killed before any journal named it leaves it for ever: SQLite reads a
// super-journal only through a journal that names it, so one whose journals are all gone is never
// needed again. It goes then, under the write lock of every file it lists, which a commit still
// running holds. One that lists nothing (killed while its names were written) is left.
void RemoveUnusedSuperJournal(const wxString& superJournal) {
    const std::vector<wxString> journals = ListedJournals(superJournal);
    if (journals.empty()) return;
    std::vector<std::unique_ptr<wxSQLite3Database>> connections;
    std::vector<std::unique_ptr<WriteTransaction>> locks;
    for (const wxString& journal : journals) {
        if (wxFileName::FileExists(journal)) return;
        const wxString database = journal.Left(journal.length() - wxStrlen("-journal"));
        if (!wxFileName::FileExists(database)) continue;
        connections.push_back(std::make_unique<wxSQLite3Database>());
        OpenWithSettings(*connections.back(), database, WXSQLITE_OPEN_READWRITE, 0);
        locks.push_back(std::make_unique<WriteTransaction>(*connections.back(), WXSQLITE_TRANSACTION_IMMEDIATE));
    }
    for (const wxString& journal : journals)
        if (wxFileName::FileExists(journal)) return;
    wxRemoveFile(superJournal);
}

// The super-journals SQLite made beside the files: "<file>-mj" and nine hexadecimal digits.
std::vector<wxString> SuperJournalsBeside(const wxArrayString& paths) {
    std::vector<wxString> found;
    for (const wxString& path : paths) {
        const wxFileName name(path);
        wxDir dir(name.GetPath());
        if (!dir.IsOpened()) continue;
        wxString file;
        for (bool more = dir.GetFirst(&file, name.GetFullName() + "-mj*", wxDIR_FILES); more;
             more = dir.GetNext(&file)) {
            const wxString suffix = file.Mid(name.GetFullName().length() + 3);
            if (suffix.length() == 9 && suffix.find_first_not_of("0123456789ABCDEF") == wxString::npos)
                found.push_back(wxFileName(name.GetPath(), file).GetFullPath());
        }
    }
    return found;
}

} // namespace

void RecoverInterruptedFiles(const wxArrayString& paths) {
    for (const wxString& path : paths) {
        try {
            RecoverInterruptedFile(path);
        } catch (const wxSQLite3Exception&) {
            // Each later opening of that file tries again, and the reading that needs it says why
            // it cannot.
        }
    }
    for (const wxString& superJournal : SuperJournalsBeside(paths)) {
        try {
            RemoveUnusedSuperJournal(superJournal);
        } catch (const wxSQLite3Exception&) {
            // A file it lists is held by another program: the next opening looks again.
        }
    }
}

bool IsLockedByAnotherProgram(const wxSQLite3Exception& e) {
    return (e.GetErrorCode() & 0xff) == SQLITE_BUSY;
}

namespace {

// A message with the file named in place of "F*ile".
wxString NamingFile(wxString text, const wxString& path) {
    text.Replace("F*ile", path);
    return text;
}

} // namespace

wxString FileInUseMessage(const wxString& path) {
    return NamingFile(_("The file 'F*ile' is being used by another program.\n\nClose that program, then try again."),
                      path);
}

bool IsDiskFull(const wxSQLite3Exception& e) {
    return (e.GetErrorCode() & 0xff) == SQLITE_FULL;
}

wxString DiskFullMessage(const wxString& path) {
    return NamingFile(_("The disk that holds the file 'F*ile' is full.\n\nFree some room on that disk, then try again."),
                      path);
}

wxString FileLockedByAnotherProgram(const wxArrayString& paths) {
    for (const wxString& path : paths) {
        if (path.empty() || !wxFileName::FileExists(path)) continue;
        try {
            wxSQLite3Database probe;
            OpenWithSettings(probe, path, WXSQLITE_OPEN_READWRITE, 0);
            // Takes the exclusive lock and lets it go again at once: nothing is written. A write lock
            // alone would be granted beside another program's read, which keeps a commit from
            // writing the file just the same.
            WriteTransaction tried(probe, WXSQLITE_TRANSACTION_EXCLUSIVE);
        } catch (const wxSQLite3Exception& e) {
            if (IsLockedByAnotherProgram(e)) return path;
        }
    }
    return paths.empty() ? wxString() : paths[0];
}

bool IsRefusedByTrigger(const wxSQLite3Exception& e) {
    return e.GetExtendedErrorCode() == SQLITE_CONSTRAINT_TRIGGER;
}

wxString FileWhoseTriggerRefused(const wxSQLite3Exception& e,
                                 const std::vector<wxSQLite3Database*>& connections) {
    if (!IsRefusedByTrigger(e)) return wxString();
    // Quendrix writes no trigger: one in a file was put there by another program. A trigger of a file
    // fires for that file's tables only, and RAISE takes its words as a quoted text, written so in it.
    const wxString written = "'" + SqlQuote(DatabaseCause(e)) + "'";
    wxString found;
    try {
        for (wxSQLite3Database* db : connections) {
            if (!db || !db->IsOpen()) continue;
            std::vector<std::pair<wxString, wxString>> schemas; // name and file, from SQLite itself
            {
                wxSQLite3ResultSet rs = db->ExecuteQuery("PRAGMA database_list");
                while (rs.NextRow())
                    schemas.emplace_back(rs.GetString(1, wxString()), rs.GetString(2, wxString()));
            }
            for (const auto& [schema, file] : schemas) {
                wxString quoted = schema;
                quoted.Replace("\"", "\"\"");
                wxSQLite3Statement st =
                    db->PrepareStatement("SELECT COUNT(*) FROM \"" + quoted +
                                         "\".sqlite_master WHERE type = 'trigger' AND instr(sql, ?) > 0");
                st.Bind(1, written);
                if (st.ExecuteScalar() == 0) continue;
                // A trigger of the temporary schema has no file; two files could each have refused.
                if (file.empty() || (!found.empty() && found != file)) return wxString();
                found = file;
            }
        }
    } catch (const wxSQLite3Exception&) {
        return wxString();
    }
    return found;
}

wxString TriggerRefusalMessage(const wxString& path, const wxString& words) {
    wxString text = NamingFile(_("The file 'F*ile' refused the change, with these words: W*ords"), path);
    text.Replace("W*ords", words);
    return text;
}

wxString MainFileOf(wxSQLite3Database& db) {
    return db.GetDatabaseFilename("main");
}

wxArrayString FilesOf(wxSQLite3Database& db) {
    wxArrayString files;
    if (!db.IsOpen()) return files;
    wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA database_list");
    while (rs.NextRow()) {
        const wxString file = rs.GetString(2, wxString());
        if (!file.empty() && files.Index(file) == wxNOT_FOUND) files.Add(file);
    }
    return files;
}

wxString FileUnusableMessage(const wxString& path, const wxString& words) {
    wxString text = NamingFile(_("The file 'F*ile' cannot be used, with these words: W*ords"), path);
    text.Replace("W*ords", words);
    return text;
}

namespace {

// The failure is the file's, not the statement's: whatever was asked of it would fail the same way.
bool IsFilesOwnFailure(const wxSQLite3Exception& e) {
    switch (e.GetErrorCode() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

} // namespace

wxString FailureCauseIn(const wxSQLite3Exception& e, const wxArrayString& files) {
    if (IsLockedByAnotherProgram(e)) return FileInUseMessage(FileLockedByAnotherProgram(files));
    // The files of one piece of work share the data folder's disk: the main one names it.
    if (IsDiskFull(e) && !files.empty()) return DiskFullMessage(files[0]);
    // With several files, which one failed is not known: none is named rather than a wrong one.
    if (IsFilesOwnFailure(e) && files.size() == 1) return FileUnusableMessage(files[0], DatabaseCause(e));
    return DatabaseCause(e);
}

wxString FailureCause(const wxSQLite3Exception& e, wxSQLite3Database& db) {
    return FailureCause(e, std::vector<wxSQLite3Database*>{&db});
}

wxString FailureCause(const wxSQLite3Exception& e, const std::vector<wxSQLite3Database*>& connections) {
    const wxString refusing = FileWhoseTriggerRefused(e, connections);
    if (!refusing.empty()) return TriggerRefusalMessage(refusing, DatabaseCause(e));
    wxArrayString files;
    for (wxSQLite3Database* db : connections) {
        if (!db || !db->IsOpen()) continue;
        try {
            for (const wxString& file : FilesOf(*db))
                if (files.Index(file) == wxNOT_FOUND) files.Add(file);
        } catch (const wxSQLite3Exception&) {
            const wxString file = MainFileOf(*db);
            if (!file.empty() && files.Index(file) == wxNOT_FOUND) files.Add(file);
        }
    }
    return FailureCauseIn(e, files);
}

wxString OpeningFailureMessage(const wxSQLite3Exception& e, const wxArrayString& files,
                               const std::vector<wxSQLite3Database*>& connections) {
    wxString cause;
    const wxString refusing = FileWhoseTriggerRefused(e, connections);
    if (!refusing.empty()) {
        cause = TriggerRefusalMessage(refusing, DatabaseCause(e));
    } else if (IsLockedByAnotherProgram(e)) {
        cause = FileInUseMessage(FileLockedByAnotherProgram(files));
    } else if ((e.GetErrorCode() & 0xff) == SQLITE_TOOBIG && !files.empty()) {
        // The last file opened is the one being read when the text was met.
        cause = NamingFile(_("The file 'F*ile' holds a text longer than Quendrix ever writes: it was written by "
                             "another program, and is not read."),
                           files.Last());
    } else if (IsDiskFull(e) && !files.empty()) {
        // The files lie in one data folder, on one disk.
        cause = DiskFullMessage(files.Last());
    } else {
        cause = DatabaseCause(e);
    }
    return WithCause(_("The data could not be opened: Quendrix stops."), cause);
}
