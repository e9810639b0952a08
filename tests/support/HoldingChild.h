// A child process that takes something another program would hold (a database's write lock, the
// data folder's lock) and keeps it until told to stop, or until it is killed as a crash would end it.
#pragma once

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

class HoldingChild {
public:
    // `take` runs in the child and says whether it got hold; `release` runs there before it ends when
    // told to stop. Only the parent writes to the stop pipe: should the parent die, the child's read
    // ends and nothing stays held by a stray child.
    HoldingChild(const std::function<bool()>& take, const std::function<void()>& release) {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(stop[1]);
            close(ready[0]);
            const char answer = take() ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            char c;
            (void)!read(stop[0], &c, 1);
            if (release) release();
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
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    bool Holds() const { return m_holds; }
    bool Running() const { return m_pid > 0 && kill(m_pid, 0) == 0; }
    void Quit() {
        if (m_pid <= 0) return;
        (void)!write(m_stop, "q", 1);
        close(m_stop);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    void Kill() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        close(m_stop);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
    bool m_holds = false;
};
