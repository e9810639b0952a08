#include "datastore/CheckedYearFiles.h"

#include "common/FilesAsLeft.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>
#include <wx/log.h>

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

// One line a file: "<state>\t<absolute path>\t<fact>=<value>\t…", oldest first.
struct MemoLine {
    std::string state, path;
    std::vector<std::pair<std::string, std::string>> facts;
};

std::vector<MemoLine> ReadMemo() {
    std::vector<MemoLine> lines;
    std::FILE* f = std::fopen(YearFilesMemoPath().utf8_str().data(), "r");
    if (!f) return lines;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string text(buffer);
        if (text.empty() || text.back() != '\n') continue; // cut short: ignored
        text.pop_back();
        std::vector<std::string> fields;
        for (size_t from = 0;;) {
            const size_t tab = text.find('\t', from);
            fields.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (fields.size() < 2) continue;
        MemoLine line{fields[0], fields[1], {}};
        for (size_t i = 2; i < fields.size(); ++i) {
            const size_t equals = fields[i].find('=');
            if (equals != std::string::npos)
                line.facts.emplace_back(fields[i].substr(0, equals), fields[i].substr(equals + 1));
        }
        lines.push_back(std::move(line));
    }
    std::fclose(f);
    return lines;
}

// Written aside and renamed over the list, so that a reader never meets half a list.
void WriteMemo(const std::vector<MemoLine>& lines) {
    const wxString memo = YearFilesMemoPath();
    if (memo.empty()) return;
    {
        // A folder that cannot be made (a file in its place, no right to write) only costs a read
        // at the next opening: not worth a message at every start.
        wxLogNull quiet;
        if (!wxFileName::Mkdir(wxFileName(memo).GetPath(), 0700, wxPATH_MKDIR_FULL)) return;
    }
    const std::string target = memo.utf8_string();
    const std::string temporary = target + "." + std::to_string(::getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) return;
    bool ok = true;
    for (const MemoLine& line : lines) {
        std::string text = line.state + "\t" + line.path;
        for (const auto& [fact, value] : line.facts)
            text += "\t" + fact + "=" + value;
        ok = ok && std::fprintf(f, "%s\n", text.c_str()) > 0;
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) std::remove(temporary.c_str());
}

std::string AbsolutePath(const wxString& path) { return wxFileName(path).GetAbsolutePath().utf8_string(); }

bool Writable(const std::string& text) { return text.find_first_of("\t\n\r") == std::string::npos; }

// The list stays small: a folder of years and a few others.
constexpr size_t kMaxRemembered = 256;
const char* const kFinalFormat = "final";

} // namespace

wxString YearFilesMemoPath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const wxString folder = cache && *cache ? wxString::FromUTF8(cache)
                            : home && *home ? wxString::FromUTF8(home) + "/.cache"
                                            : wxString();
    if (folder.empty()) return wxString();
    return folder + "/quendrix/year-files";
}

wxString RecallYearFileFact(const wxString& path, const wxString& fact) {
    const std::string state = StateOf(path);
    if (state.empty()) return wxString();
    const std::string absolute = AbsolutePath(path), wanted = fact.utf8_string();
    for (const MemoLine& line : ReadMemo()) {
        if (line.path != absolute || line.state != state) continue;
        for (const auto& [name, value] : line.facts)
            if (name == wanted) return wxString::FromUTF8(value);
    }
    return wxString();
}

wxString YearFileStateNow(const wxString& path) {
    return wxString::FromUTF8(StateOf(path));
}

void RememberYearFileFact(const wxString& path, const wxString& stateBeforeRead, const wxString& fact,
                          const wxString& value) {
    const std::string state = StateOf(path);
    if (state != stateBeforeRead.utf8_string()) return; // changed during the read: its answer may be stale
    const std::string absolute = AbsolutePath(path), name = fact.utf8_string(), text = value.utf8_string();
    if (state.empty() || !Writable(absolute) || !Writable(name) || name.find('=') != std::string::npos ||
        !Writable(text))
        return;
    // The facts of the file's state now are kept; those of its earlier states go.
    std::vector<MemoLine> lines = ReadMemo();
    MemoLine current{state, absolute, {}};
    for (auto line = lines.begin(); line != lines.end();) {
        if (line->path != absolute) {
            ++line;
            continue;
        }
        if (line->state == state) current.facts = std::move(line->facts);
        line = lines.erase(line);
    }
    current.facts.erase(std::remove_if(current.facts.begin(), current.facts.end(),
                                       [&](const auto& f) { return f.first == name; }),
                        current.facts.end());
    current.facts.emplace_back(name, text);
    lines.push_back(std::move(current));
    if (lines.size() > kMaxRemembered) lines.erase(lines.begin(), lines.end() - kMaxRemembered);
    WriteMemo(lines);
}

bool WasFoundInFinalFormat(const wxString& path) { return RecallYearFileFact(path, kFinalFormat) == "1"; }

void RememberFoundInFinalFormat(const wxString& path, const wxString& stateBeforeRead) {
    RememberYearFileFact(path, stateBeforeRead, kFinalFormat, "1");
}

void RememberYearsKeptFinal(const wxArrayString& files) {
    for (const wxString& path : files) {
        const wxString state = YearFileStateNow(path);
        if (!state.empty() && FinalAsLeftByThisProcess(path) && !WasFoundInFinalFormat(path))
            RememberFoundInFinalFormat(path, state);
    }
}
