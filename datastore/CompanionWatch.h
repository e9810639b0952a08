// The watch for the companion program Kestrune: is it running, and has the newest database
// file changed since the last look. The timer that drives it lives in the window layer.
#pragma once

#include "platform/ProcessList.h"

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

// Exact, case-sensitive names of the companion's process: its Windows executable (as a program
// run under Wine shows it) and a native build.
bool IsCompanionProcess(const platform::ProcessEntry& process);
// False as well when the processes cannot be listed.
bool IsCompanionRunning(platform::ProcessList& processes);

// The companion's folder "Kestrune" at the root of a drive, and whether it exists.
wxString CompanionFolder(char driveLetter);
bool CompanionFolderExists(char driveLetter);

// The last of the book's files (ListBookFiles: the general database first, then the years in
// ascending order), which is the newest year once the book has one; empty for an empty list. A copy
// or another program's file in the folder is no part of that list, so it is never taken.
wxString NewestDatabaseFile(const wxArrayString& bookFiles);
// The file's modification time in seconds; false when its status cannot be read.
bool FileModificationSeconds(const wxString& path, std::int64_t& seconds);

// What one tick of the watch found.
struct CompanionTick {
    bool companionSeen = false;
    // The newest file's time grew while an earlier time was known: the companion wrote to it.
    bool newestFileChanged = false;
};

// The last modification time seen, kept between ticks.
class CompanionWatchState {
public:
    // Looks for the companion; once it is seen, reads the newest file's time and keeps it when
    // it is later than the last one.
    CompanionTick Tick(platform::ProcessList& processes, const wxString& newestFile);
    std::int64_t LastModification() const { return m_lastModification; }

private:
    std::int64_t m_lastModification = 0;
};
