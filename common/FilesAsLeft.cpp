#include "common/FilesAsLeft.h"

#include "common/DatabaseOpening.h"
#include "common/SqliteHandle.h"

#include <cstdio>
#include <cstdlib>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <mutex>
#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

std::mutex g_lock;
std::map<wxString, wxString>& LeftStates() {
    static std::map<wxString, wxString> states;
    return states;
}

// The state in which each file marked final is known to be so.
std::map<wxString, wxString>& FinalStates() {
    static std::map<wxString, wxString> states;
    return states;
}

// Moves a file's entry from the state a commit began in to the state it left; drops it when the file
// was not in that state then (someone else changed it meanwhile).
void Carry(std::map<wxString, wxString>& states, const wxString& key, const wxString& was, const wxString& now) {
    const auto found = states.find(key);
    if (found == states.end()) return;
    if (!was.empty() && found->second == was)
        found->second = now;
    else
        states.erase(found);
}

// The files written in this run whose record was dropped before (or with) their first commit.
std::set<wxString>& FilesFirstWritten() {
    static std::set<wxString> files;
    return files;
}

FirstWriteHook& TheFirstWriteHook() {
    static FirstWriteHook hook;
    return hook;
}

wxString Absolute(const wxString& path) { return ResolvedPath(path); }

// Notes the file, by its resolved path, in that state; an empty state forgets it.
void Note(std::map<wxString, wxString>& states, const wxString& resolved, const wxString& state) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (state.empty())
        states.erase(resolved);
    else
        states[resolved] = state;
}

} // namespace

namespace {

// The state of the file of `schema` on a connection that holds a lock on it, so that no one writes it
// while it is read. Its size and times come from its path, its header through the connection's own
// file: a descriptor of the process's own, once closed, would take every lock of the process on the
// file with it (POSIX locks belong to the process and the file, not to the descriptor), where SQLite
// keeps its descriptors open while any of its connections holds a lock.
FileStates StatesThrough(sqlite3* handle, const char* schema, const wxString& path) {
    if (path.empty() || wxFileName::FileExists(path + "-journal")) return {};
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {};
    struct stat st;
    unsigned char header[100];
    // A file shorter than its header (an empty file SQLite has not written yet) has no state.
    if (::stat(path.utf8_str().data(), &st) != 0 ||
        file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return {};
    // The header's change counter and schema cookie change at every commit and schema change; the
    // size and time of change with any write.
    char portable[128];
    std::snprintf(portable, sizeof portable, "%lld:%lld.%09ld:%02x%02x%02x%02x:%02x%02x%02x%02x",
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  st.st_mtim.tv_nsec, header[24], header[25], header[26], header[27], header[40], header[41],
                  header[42], header[43]);
    char identity[96];
    std::snprintf(identity, sizeof identity, "%llu:%llu:%lld.%09ld:", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_ctim.tv_sec),
                  st.st_ctim.tv_nsec);
    return {portable, wxString(identity) + portable};
}

} // namespace

FileStates FileStatesNow(const wxString& path) {
    if (path.empty() || wxFileName::FileExists(path + "-journal")) return {};
    // A connection of the same SQLite as every other of the process: while one of them holds a lock on
    // the file, SQLite shares it with this one and keeps its descriptor open past its close. Its read
    // transaction keeps writers out while the state is read; it does not wait for a lock that keeps
    // readers out (another program's commit or exclusive lock), and the state is then not known. Read
    // only, it never plays a journal back.
    ConfigureSqliteLibrary();
    sqlite3* db = nullptr;
    FileStates states;
    if (sqlite3_open_v2(path.utf8_str().data(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
        states = StatesThrough(db, "main", path);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return states;
}

wxString FileStateAsLeft(const wxString& path, FileStateView view) {
    const FileStates states = FileStatesNow(path);
    return view == FileStateView::Portable ? states.portable : states.withIdentity;
}

wxString ResolvedPath(const wxString& path) {
    if (path.empty()) return path;
    const wxString absolute = wxFileName(path).GetAbsolutePath();
    if (char* resolved = ::realpath(absolute.utf8_str().data(), nullptr)) {
        const wxString text = wxString::FromUTF8(resolved);
        std::free(resolved);
        return text;
    }
    const wxFileName name(absolute);
    if (char* folder = ::realpath(name.GetPath().utf8_str().data(), nullptr)) {
        const wxString text = wxString::FromUTF8(folder) + "/" + name.GetFullName();
        std::free(folder);
        return text;
    }
    return absolute;
}

ResolvedFile ResolveFile(const wxString& path) {
    return {path, ResolvedPath(path)};
}

std::vector<std::pair<wxString, wxString>> StatesOfFiles(wxSQLite3Database& db) {
    std::vector<std::pair<wxString, wxString>> states;
    try {
        // Through the transaction's own files, under the locks it holds.
        sqlite3* handle = SqliteHandle::Of(db);
        wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA database_list");
        while (rs.NextRow()) {
            const wxString file = rs.GetAsString(2);
            if (!file.empty())
                states.emplace_back(file, StatesThrough(handle, rs.GetAsString(1).utf8_str(), file).portable);
        }
    } catch (const wxSQLite3Exception&) {
    }
    return states;
}

namespace {

// Whether the open write transaction changed a page of the schema's file. An immediate transaction
// holds the write lock on every file of the connection from its BEGIN, written or not; SQLite opens a
// file's rollback journal only when the transaction first changes one of its pages. Without a
// rollback journal on disk (another journal mode) a file with the write lock is taken as written.
bool PagesChanged(sqlite3* handle, const wxString& schema) {
    sqlite3_file* journal = nullptr;
    const wxScopedCharBuffer name = schema.utf8_str();
    if (sqlite3_file_control(handle, name, SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK || !journal)
        return true;
    if (journal->pMethods) return true;
    sqlite3_stmt* st = nullptr;
    const std::string sql = "PRAGMA \"" + std::string(name.data()) + "\".journal_mode";
    bool rollbackJournal = false;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const std::string journalMode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rollbackJournal = journalMode == "delete" || journalMode == "truncate" || journalMode == "persist";
    }
    sqlite3_finalize(st);
    return !rollbackJournal;
}

} // namespace

wxArrayString FilesBeingWritten(wxSQLite3Database& db) {
    wxArrayString files;
    try {
        sqlite3* handle = SqliteHandle::Of(db);
        wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA database_list");
        while (rs.NextRow()) {
            const wxString file = rs.GetAsString(2);
            if (!file.empty() && sqlite3_txn_state(handle, rs.GetAsString(1).utf8_str()) == SQLITE_TXN_WRITE &&
                PagesChanged(handle, rs.GetAsString(1)))
                files.Add(file);
        }
    } catch (const wxSQLite3Exception&) {
        // Not noted: those files are only checked again later.
    }
    return files;
}

void NoteCommittedFiles(const std::vector<std::pair<wxString, wxString>>& before,
                        const wxArrayString& written) {
    for (const wxString& path : written) {
        wxString was;
        for (const auto& [file, state] : before)
            if (file == path) was = state;
        const wxString key = Absolute(path);
        const wxString now = FileStateAsLeft(path);
        std::lock_guard<std::mutex> hold(g_lock);
        Carry(LeftStates(), key, was, now);
        Carry(FinalStates(), key, was, now);
        if (TheFirstWriteHook()) FilesFirstWritten().insert(key);
    }
}

void SetFirstWriteHook(FirstWriteHook hook) {
    std::lock_guard<std::mutex> hold(g_lock);
    TheFirstWriteHook() = std::move(hook);
}

void BeforeCommitWriting(wxSQLite3Database& db, const wxArrayString& written) {
    wxArrayString first;
    FirstWriteHook hook;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!TheFirstWriteHook()) return;
        hook = TheFirstWriteHook();
        for (const wxString& path : written)
            if (!FilesFirstWritten().count(Absolute(path))) first.Add(path);
    }
    // Called without the lock: the hook commits on a connection of its own.
    if (!first.empty()) hook(db, first);
}

void NoteStateRecordedAgain(const ResolvedFile& file) {
    std::lock_guard<std::mutex> hold(g_lock);
    FilesFirstWritten().erase(file.resolved);
}

void NoteFoundFinal(const wxString& path, const wxString& state) {
    Note(FinalStates(), Absolute(path), state);
}

bool FinalAsLeftByThisProcess(const wxString& path) {
    const wxString now = FileStateAsLeft(path);
    std::lock_guard<std::mutex> hold(g_lock);
    const auto found = FinalStates().find(Absolute(path));
    return !now.empty() && found != FinalStates().end() && found->second == now;
}

void NoteFileAsLeft(const wxString& path, const wxString& state) {
    Note(LeftStates(), Absolute(path), state);
}

void NoteFileAsLeft(const ResolvedFile& file, const wxString& state) {
    Note(LeftStates(), file.resolved, state);
}

void ForgetFilesAsLeft() {
    std::lock_guard<std::mutex> hold(g_lock);
    LeftStates().clear();
    FinalStates().clear();
    FilesFirstWritten().clear();
}

wxString StateLeftByThisProcess(const ResolvedFile& file) {
    std::lock_guard<std::mutex> hold(g_lock);
    const auto found = LeftStates().find(file.resolved);
    return found == LeftStates().end() ? wxString() : found->second;
}
