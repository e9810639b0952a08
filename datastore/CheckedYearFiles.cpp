#include "datastore/CheckedYearFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>

namespace {

// What tells the file's state, as one line of text; empty when it cannot be read. The header's
// change counter and schema cookie change at every commit and schema change; the times, size and
// identity change with any write, copy or replacement, a backup put back with its old times included
// (its inode and change time are new).
std::string StateOf(const wxString& path) {
    const std::string file = path.utf8_string();
    if (wxFileName::FileExists(path + "-journal")) return std::string();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string();
    struct stat st;
    unsigned char header[100];
    const bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    if (!ok) return std::string();
    char state[256];
    std::snprintf(state, sizeof state, "%llu:%llu:%lld:%lld.%09ld:%lld.%09ld:%02x%02x%02x%02x:%02x%02x%02x%02x",
                  static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                  static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec, header[24], header[25], header[26],
                  header[27], header[40], header[41], header[42], header[43]);
    return state;
}

// The list's lines, "<state>\t<absolute path>", oldest first.
std::vector<std::string> ReadMemo() {
    std::vector<std::string> lines;
    std::FILE* f = std::fopen(FinalYearFilesMemoPath().utf8_str().data(), "r");
    if (!f) return lines;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.find('\t') != std::string::npos) lines.push_back(text);
    }
    std::fclose(f);
    return lines;
}

std::string LineFor(const wxString& path, const std::string& state) {
    return state + "\t" + wxFileName(path).GetAbsolutePath().utf8_string();
}

// The list stays small: a folder of years and a few others.
constexpr size_t kMaxRemembered = 256;

} // namespace

wxString FinalYearFilesMemoPath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    wxString folder = cache && *cache ? wxString::FromUTF8(cache)
                      : home && *home ? wxString::FromUTF8(home) + "/.cache"
                                      : wxString();
    if (folder.empty()) return wxString();
    return folder + "/quendrix/final-years";
}

bool WasFoundInFinalFormat(const wxString& path) {
    const std::string state = StateOf(path);
    if (state.empty()) return false;
    const std::string wanted = LineFor(path, state);
    for (const std::string& line : ReadMemo())
        if (line == wanted) return true;
    return false;
}

void RememberFoundInFinalFormat(const wxString& path) {
    const wxString memo = FinalYearFilesMemoPath();
    const std::string state = StateOf(path);
    if (memo.empty() || state.empty()) return;
    const std::string absolute = wxFileName(path).GetAbsolutePath().utf8_string();
    // The file's earlier states go: only its state now can match again.
    std::vector<std::string> kept;
    for (std::string& line : ReadMemo())
        if (line.substr(line.find('\t') + 1) != absolute) kept.push_back(std::move(line));
    kept.push_back(LineFor(path, state));
    if (kept.size() > kMaxRemembered) kept.erase(kept.begin(), kept.end() - kMaxRemembered);
    // Written aside and renamed over the list, so that a reader never meets half a list.
    if (!wxFileName::Mkdir(wxFileName(memo).GetPath(), 0700, wxPATH_MKDIR_FULL)) return;
    const std::string target = memo.utf8_string();
    const std::string temporary = target + "." + std::to_string(::getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) return;
    bool ok = true;
    for (const std::string& line : kept)
        ok = ok && std::fprintf(f, "%s\n", line.c_str()) > 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) std::remove(temporary.c_str());
}
