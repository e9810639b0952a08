// Another program on a database file, run in a process of its own (tests/support/other/OtherSqlite):
// what a second program beside ours is let to do while ours holds or has let go of the file's locks.
#pragma once

#include <string>
#include <sys/types.h>
#include <wx/string.h>

struct OtherProcessResult {
    int code = -1;      // SQLite's primary result code: 0 done, SQLITE_BUSY kept out by a lock
    std::string output; // the rows read, one a line, values separated by '|'
};

// Runs the statements on the file in another process, without waiting for a lock, and waits for
// it to end.
OtherProcessResult RunInOtherProcess(const wxString& file, const std::string& statements);

// Runs the statements on the file in another process, which keeps its connection, and the locks its
// statements left it (a read transaction, a write lock), until the object ends.
class HeldInOtherProcess {
public:
    HeldInOtherProcess(const wxString& file, const std::string& statements);
    ~HeldInOtherProcess() { Release(); }
    HeldInOtherProcess(const HeldInOtherProcess&) = delete;
    HeldInOtherProcess& operator=(const HeldInOtherProcess&) = delete;

    // What the statements read; their result once released.
    const std::string& Output() const { return m_result.output; }
    // Ends the other process and gives its result code.
    int Release();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    OtherProcessResult m_result;
};
