/*
 * Runs SQL in a separate helper program and collects its rows through a pipe, its exit status
 * being the result code. RunInOtherProcess goes straight through to the helper's end.
 * HeldInOtherProcess stops reading at the line "held" and keeps the helper's input open; closing
 * that input in Release() is what lets the helper finish.
 */
#include "tests/support/OtherProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kProgram = QX_BUILD_DIR "/tests/qx_other_sqlite";

// Starts the program with its input and output on pipes; gives the parent's ends.
pid_t Start(const wxString& file, const std::string& statements, bool hold, int& input, int& output) {
    // Close-on-exec keeps the parent's ends out of the helper: with its own copy of in[1], it
    // would never see its input end. The copies made by adddup2 don't carry the flag and stay
    // open.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return -1;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Its words for a refusal are SQLite's; the result code tells the test what happened.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string path(file.utf8_str().data());
    // Without `hold`, the null in its place ends the argument list there.
    const char* argv[] = {kProgram, path.c_str(), statements.c_str(), hold ? "hold" : nullptr, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, kProgram, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // While the parent kept this writing end, its reads of the output would never reach the end.
    close(out[1]);
    // Handed over even when the spawn failed, so the callers close them whatever the pid; they
    // stay -1 if the pipes couldn't be made.
    input = in[1];
    output = out[0];
    return pid;
}

// Reads until a line `until` (not kept) or the end of the output.
std::string ReadOutput(int fd, const std::string& until = std::string()) {
    std::string text, line;
    char c;
    // One byte at a time, so that nothing after the `until` line is taken from the pipe. With
    // "held", the output "1|a", "held" gives "1|a" and its line end.
    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!until.empty() && line == until) return text;
        text += line + '\n';
        line.clear();
    }
    return text + line;
}

int Wait(pid_t pid) {
    int status = 0;
    // A helper killed by a signal has no exit status and gives -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

OtherProcessResult RunInOtherProcess(const wxString& file, const std::string& statements) {
    OtherProcessResult result;
    int input = -1, output = -1;
    const pid_t pid = Start(file, statements, false, input, output);
    if (input >= 0) close(input);
    if (pid < 0) {
        if (output >= 0) close(output);
        return result;
    }
    // Read before waiting: a helper blocked on a full pipe would never exit.
    result.output = ReadOutput(output);
    close(output);
    result.code = Wait(pid);
    return result;
}

HeldInOtherProcess::HeldInOtherProcess(const wxString& file, const std::string& statements) {
    m_pid = Start(file, statements, true, m_input, m_output);
    if (m_pid > 0) {
        m_result.output = ReadOutput(m_output, "held");
        return;
    }
    for (int fd : {m_input, m_output})
        if (fd >= 0) close(fd);
}

int HeldInOtherProcess::Release() {
    // The pid is reset below, so a second call, such as the destructor's, only gives the stored
    // code again.
    if (m_pid > 0) {
        close(m_input);
        m_result.output += ReadOutput(m_output);
        close(m_output);
        m_result.code = Wait(m_pid);
        m_pid = -1;
    }
    return m_result.code;
}
