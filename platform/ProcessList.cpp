/*
 * Takes a snapshot of the processes by walking the numbered folders under the given root. Read
 * gets each name from a helper that returns an empty text on failure, so an unreadable process
 * still appears with its pid. Only a root that cannot be opened makes Read return false, and the
 * list is then empty.
 */
#include "platform/ProcessList.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

bool IsAllDigits(const char* s) {
    if (!*s) return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

wxString ReadComm(const std::string& folder) {
    std::ifstream in(folder + "/comm");
    std::string line;
    if (!in || !std::getline(in, line)) return wxString();
    return wxString::FromUTF8(line.c_str());
}

wxString ReadExecutableName(const std::string& folder) {
    char buffer[4096];
    // readlink adds no terminating zero, so one byte is kept free for it.
    ssize_t n = ::readlink((folder + "/exe").c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return wxString();
    buffer[n] = '\0';
    std::string target(buffer);
    // A replaced executable reads "<path> (deleted)"; the name is still the one that was run.
    const std::string deleted = " (deleted)";
    if (target.size() > deleted.size() &&
        target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
        target.erase(target.size() - deleted.size());
    // "/usr/bin/foo (deleted)" has become "/usr/bin/foo" by now and gives "foo".
    std::string::size_type slash = target.rfind('/');
    return wxString::FromUTF8(target.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

} // namespace

bool SystemProcessList::Read(std::vector<ProcessEntry>& out) {
    out.clear();
    std::string root(m_procRoot.utf8_str());
    DIR* dir = ::opendir(root.c_str());
    if (!dir) return false;
    while (dirent* item = ::readdir(dir)) {
        // /proc also holds entries that are not processes, such as "meminfo" and "self".
        if (!IsAllDigits(item->d_name)) continue;
        ProcessEntry entry;
        entry.pid = std::strtol(item->d_name, nullptr, 10);
        if (entry.pid == 0) continue;
        std::string folder = root + "/" + item->d_name;
        // A process that ended meanwhile, or that we may not look into, just has empty names.
        entry.name = ReadComm(folder);
        entry.executableName = ReadExecutableName(folder);
        out.push_back(entry);
    }
    ::closedir(dir);
    return true;
}

} // namespace platform
