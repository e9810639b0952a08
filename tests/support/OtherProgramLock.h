// Another program writing to a database file: a child process that holds the file's write lock
// (BEGIN IMMEDIATE, as the sqlite3 shell takes it) until told to stop.
#pragma once

// wxsqlite3.h first: it declares names that sqlite3.h defines as macros.
#include <wx/wxsqlite3.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/string.h>

class OtherProgramLock {
public:
    explicit OtherProgramLock(const wxString& path) {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0) return;
        const wxScopedCharBuffer file = path.utf8_str();
        m_pid = fork();
        if (m_pid == 0) {
            close(stop[1]);
            close(ready[0]);
            sqlite3* db = nullptr;
            const bool held = sqlite3_open_v2(file.data(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                              sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char answer = held ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            char c;
            // Ends when told to, or when the test process dies and the pipe closes.
            (void)!read(stop[0], &c, 1);
            _exit(0);
        }
        char answer = 0;
        (void)!read(ready[0], &answer, 1);
        m_holds = answer == 'y';
        m_stop = stop[1];
        close(ready[0]);
        close(ready[1]);
        close(stop[0]);
    }
    ~OtherProgramLock() { Release(); }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    bool Holds() const { return m_holds; }
    void Release() {
        if (m_pid <= 0) return;
        (void)!write(m_stop, "q", 1);
        close(m_stop);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
    bool m_holds = false;
};
