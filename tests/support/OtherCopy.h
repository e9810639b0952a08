// Another running copy of the program for tests of the data-folder lock: a child process that
// takes the folder's lock and keeps running until told to stop (or is killed, as a crash would end it).
#pragma once

#include "datastore/DataFolderLock.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/string.h>

class OtherCopy {
public:
    explicit OtherCopy(const wxString& folder) {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // Only the parent writes to the stop pipe: should the parent die, the read below
            // ends and no stray copy keeps the lock.
            close(stop[1]);
            close(ready[0]);
            DataFolderLock lock;
            const char answer = lock.Acquire(folder) ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            char c;
            (void)!read(stop[0], &c, 1);
            lock.Release();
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
    ~OtherCopy() {
        if (m_pid > 0) Kill();
    }
    bool Holds() const { return m_holds; }
    bool Running() const { return m_pid > 0 && kill(m_pid, 0) == 0; }
    void Quit() {
        (void)!write(m_stop, "q", 1);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    void Kill() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
    bool m_holds = false;
};
