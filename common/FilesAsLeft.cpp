#include "common/FilesAsLeft.h"

#include "common/SqliteHandle.h"

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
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

wxString Absolute(const wxString& path) {
    return wxFileName(path).GetAbsolutePath();
}

// Notes the file in that state; an empty state forgets it.
void Note(std::map<wxString, wxString>& states, const wxString& path, const wxString& state) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (state.empty())
        states.erase(Absolute(path));
    else
        states[Absolute(path)] = state;
}

} // namespace

wxString FileStateAsLeft(const wxString& path) {
    if (path.empty() || wxFileName::FileExists(path + "-journal")) return wxString();
    const int fd = ::open(path.utf8_str().data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return wxString();
    struct stat st;
    unsigned char header[100];
    const bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    if (!ok) return wxString();
    char state[128];
    std::snprintf(state, sizeof state, "%lld:%lld.%09ld:%02x%02x%02x%02x:%02x%02x%02x%02x",
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  st.st_mtim.tv_nsec, header[24], header[25], header[26], header[27], header[40], header[41],
                  header[42], header[43]);
    return state;
}

std::vector<std::pair<wxString, wxString>> StatesOfFiles(wxSQLite3Database& db) {
    std::vector<std::pair<wxString, wxString>> states;
    try {
        wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA database_list");
        while (rs.NextRow()) {
            const wxString file = rs.GetAsString(2);
            if (!file.empty()) states.emplace_back(file, FileStateAsLeft(file));
        }
    } catch (const wxSQLite3Exception&) {
    }
    return states;
}

wxArrayString FilesBeingWritten(wxSQLite3Database& db) {
    wxArrayString files;
    try {
        sqlite3* handle = SqliteHandle::Of(db);
        wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA database_list");
        while (rs.NextRow()) {
            const wxString file = rs.GetAsString(2);
            if (!file.empty() && sqlite3_txn_state(handle, rs.GetAsString(1).utf8_str()) == SQLITE_TXN_WRITE)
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
    }
}

void NoteFoundFinal(const wxString& path, const wxString& state) { Note(FinalStates(), path, state); }

bool FinalAsLeftByThisProcess(const wxString& path) {
    const wxString now = FileStateAsLeft(path);
    std::lock_guard<std::mutex> hold(g_lock);
    const auto found = FinalStates().find(Absolute(path));
    return !now.empty() && found != FinalStates().end() && found->second == now;
}

void NoteFileAsLeft(const wxString& path, const wxString& state) { Note(LeftStates(), path, state); }

void ForgetFilesAsLeft() {
    std::lock_guard<std::mutex> hold(g_lock);
    LeftStates().clear();
    FinalStates().clear();
}

wxString StateLeftByThisProcess(const wxString& path) {
    std::lock_guard<std::mutex> hold(g_lock);
    const auto found = LeftStates().find(Absolute(path));
    return found == LeftStates().end() ? wxString() : found->second;
}
