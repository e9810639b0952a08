/*
 * Looks for the companion in the process list and, while it runs, compares a database file's
 * modification time with the last one stored. That stored time is the only state kept between
 * ticks.
 */
#include "datastore/CompanionWatch.h"

#include "platform/Drives.h"

#include <algorithm>
#include <sys/stat.h>
#include <vector>
#include <wx/filefn.h>

namespace {

bool IsCompanionName(const wxString& name) {
    return name == "Kestrune.exe" || name == "Kestrune";
}

} // namespace

bool IsCompanionProcess(const platform::ProcessEntry& process) {
    return IsCompanionName(process.name) || IsCompanionName(process.executableName);
}

bool IsCompanionRunning(platform::ProcessList& processes) {
    std::vector<platform::ProcessEntry> list;
    if (!processes.Read(list)) return false;
    return std::any_of(list.begin(), list.end(),
                       [](const platform::ProcessEntry& p) { return p.pid != 0 && IsCompanionProcess(p); });
}

wxString CompanionFolder(char driveLetter) {
    wxString root = platform::DriveRoot(driveLetter);
    return root.empty() ? wxString() : platform::JoinPath(root, "Kestrune");
}

bool CompanionFolderExists(char driveLetter) {
    wxString folder = CompanionFolder(driveLetter);
    return !folder.empty() && wxDirExists(folder);
}

wxString NewestDatabaseFile(const wxArrayString& bookFiles) {
    // Nothing is sorted here: the last entry counts as the newest, so the caller must pass the
    // files in ascending order.
    return bookFiles.empty() ? wxString() : bookFiles.Last();
}

bool FileModificationSeconds(const wxString& path, std::int64_t& seconds) {
    struct stat st {};
    if (path.empty() || ::stat(path.utf8_str(), &st) != 0) return false;
    seconds = static_cast<std::int64_t>(st.st_mtime);
    return true;
}

CompanionTick CompanionWatchState::Tick(platform::ProcessList& processes, const wxString& newestFile) {
    CompanionTick tick;
    // The stored time is left alone while the companion is away, so a later tick can still report
    // a change made meanwhile.
    if (!IsCompanionRunning(processes)) return tick;
    tick.companionSeen = true;
    std::int64_t seconds = 0;
    if (FileModificationSeconds(newestFile, seconds) && seconds > m_lastModification) {
        // With 0 stored, a first time of 1000 only sets the baseline; 1005 at the next tick is a
        // change, while 1000 again or an older time is not.
        tick.newestFileChanged = m_lastModification > 0;
        m_lastModification = seconds;
    }
    return tick;
}
