// The running processes, read from /proc: the stand-in for walking the Windows process list.
// Callers take the interface so that tests can hand them a list of their own.
#pragma once

#include <vector>
#include <wx/string.h>

namespace platform {

struct ProcessEntry {
    long pid = 0;
    // The process's own name (/proc/<pid>/comm); for a program run under Wine this is the
    // Windows executable's name.
    wxString name;
    // The file name of its executable, without folder; empty when it cannot be read (another
    // user's process, a kernel thread).
    wxString executableName;
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Fills the list; false when the processes cannot be enumerated at all.
    virtual bool Read(std::vector<ProcessEntry>& out) = 0;
};

// The live list of this machine.
class SystemProcessList : public ProcessList {
public:
    explicit SystemProcessList(const wxString& procRoot = "/proc") : m_procRoot(procRoot) {}
    bool Read(std::vector<ProcessEntry>& out) override;

private:
    wxString m_procRoot;
};

} // namespace platform
