#include "datastore/CheckedYearFiles.h"

#include "common/FilesAsLeft.h"
#include "datastore/YearUpgrade.h"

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

// What tells the file's state, as one line of text; empty when it cannot be read. A backup put back
// with its old times is told apart by its identity and change time, which are new.
std::string StateOf(const wxString& path) { return FileStateAsLeft(path, FileStateView::WithIdentity).utf8_string(); }

// The list's first line: the version of the format rules its facts were found under. A list of other
// rules, or of a version that wrote none, tells nothing of this program's checks.
std::string RulesLine() { return "rules\t" + std::to_string(kYearFormatRules); }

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
    if (!std::fgets(buffer, sizeof buffer, f) || std::string(buffer) != RulesLine() + "\n") {
        std::fclose(f);
        return lines;
    }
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

// Written aside and renamed over the file, so that a reader never meets half of it. False when it
// could not be written.
bool WriteLines(const wxString& file, const std::vector<std::string>& texts) {
    if (file.empty()) return false;
    {
        // A folder that cannot be made (a file in its place, no right to write) only costs a read
        // at the next opening: not worth a message at every start.
        wxLogNull quiet;
        if (!wxFileName::Mkdir(wxFileName(file).GetPath(), 0700, wxPATH_MKDIR_FULL)) return false;
    }
    const std::string target = file.utf8_string();
    const std::string temporary = target + "." + std::to_string(::getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) return false;
    bool ok = true;
    for (const std::string& text : texts)
        ok = ok && std::fprintf(f, "%s\n", text.c_str()) > 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void WriteMemo(const std::vector<MemoLine>& lines) {
    std::vector<std::string> texts{RulesLine()};
    for (const MemoLine& line : lines) {
        std::string text = line.state + "\t" + line.path;
        for (const auto& [fact, value] : line.facts)
            text += "\t" + fact + "=" + value;
        texts.push_back(text);
    }
    WriteLines(YearFilesMemoPath(), texts);
}

wxString UnrecordedYearsPath() {
    const wxString memo = YearFilesMemoPath();
    return memo.empty() ? memo : wxFileName(memo).GetPath() + "/unrecorded-years";
}

std::vector<std::string> UnrecordedYears() {
    std::vector<std::string> paths;
    std::FILE* f = std::fopen(UnrecordedYearsPath().utf8_str().data(), "r");
    if (!f) return paths;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string text(buffer);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (!text.empty()) paths.push_back(text);
    }
    std::fclose(f);
    return paths;
}

std::string AbsolutePath(const wxString& path) { return ResolvedPath(path).utf8_string(); }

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

namespace {

// What was remembered under `fact` of the file at `absolute` in `state`; empty when nothing was.
wxString RecallFact(const std::string& state, const std::string& absolute, const wxString& fact) {
    if (state.empty()) return wxString();
    const std::string wanted = fact.utf8_string();
    for (const MemoLine& line : ReadMemo()) {
        if (line.path != absolute || line.state != state) continue;
        for (const auto& [name, value] : line.facts)
            if (name == wanted) return wxString::FromUTF8(value);
    }
    return wxString();
}

void RememberFact(const ResolvedFile& file, const wxString& stateBeforeRead, const wxString& fact,
                  const wxString& value) {
    const std::string state = StateOf(file.path);
    if (state != stateBeforeRead.utf8_string()) return; // changed during the read: its answer may be stale
    const std::string absolute = file.resolved.utf8_string(), name = fact.utf8_string(),
                      text = value.utf8_string();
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

} // namespace

wxString RecallYearFileFact(const wxString& path, const wxString& fact) {
    return RecallFact(StateOf(path), AbsolutePath(path), fact);
}

wxString YearFileStateNow(const wxString& path) {
    return wxString::FromUTF8(StateOf(path));
}

void RememberYearFileFact(const wxString& path, const wxString& stateBeforeRead, const wxString& fact,
                          const wxString& value) {
    RememberFact(ResolveFile(path), stateBeforeRead, fact, value);
}

wxString RecallOrFindYearFileFact(const wxString& path, const wxString& fact,
                                  const std::function<wxString()>& find) {
    // Taken before the read: a write during it leaves a state its answer may not stand for.
    return RecallOrFindYearFileFact(ResolveFile(path), YearFileStateNow(path), fact, find);
}

wxString RecallOrFindYearFileFact(const ResolvedFile& file, const wxString& stateNow, const wxString& fact,
                                  const std::function<wxString()>& find) {
    const wxString remembered = RecallFact(stateNow.utf8_string(), file.resolved.utf8_string(), fact);
    if (!remembered.empty()) return remembered;
    const wxString found = find();
    if (!found.empty()) RememberFact(file, stateNow, fact, found);
    return found;
}

bool WasFoundInFinalFormat(const wxString& path) { return RecallYearFileFact(path, kFinalFormat) == "1"; }

bool WasFoundInFinalFormat(const ResolvedFile& file, const wxString& stateNow) {
    return RecallFact(stateNow.utf8_string(), file.resolved.utf8_string(), kFinalFormat) == "1";
}

void RememberFoundInFinalFormat(const wxString& path, const wxString& stateBeforeRead) {
    RememberFoundInFinalFormat(ResolveFile(path), stateBeforeRead);
}

void RememberFoundInFinalFormat(const ResolvedFile& file, const wxString& stateBeforeRead) {
    RememberFact(file, stateBeforeRead, kFinalFormat, "1");
}

bool NoteYearUnrecorded(const wxString& path) {
    const std::string absolute = AbsolutePath(path);
    if (!Writable(absolute)) return false;
    std::vector<std::string> paths = UnrecordedYears();
    if (std::find(paths.begin(), paths.end(), absolute) != paths.end()) return true;
    paths.push_back(absolute);
    return WriteLines(UnrecordedYearsPath(), paths);
}

bool IsYearUnrecorded(const ResolvedFile& file) {
    const std::vector<std::string> paths = UnrecordedYears();
    return std::find(paths.begin(), paths.end(), file.resolved.utf8_string()) != paths.end();
}

void ForgetYearsUnrecorded(const std::vector<ResolvedFile>& files) {
    std::vector<std::string> paths = UnrecordedYears();
    const size_t before = paths.size();
    for (const ResolvedFile& file : files)
        paths.erase(std::remove(paths.begin(), paths.end(), file.resolved.utf8_string()), paths.end());
    if (paths.size() != before) WriteLines(UnrecordedYearsPath(), paths);
}

void RememberYearsKeptFinal(const wxArrayString& files) {
    for (const wxString& path : files) {
        const wxString state = YearFileStateNow(path);
        if (!state.empty() && FinalAsLeftByThisProcess(path) && !WasFoundInFinalFormat(path))
            RememberFoundInFinalFormat(path, state);
    }
}
