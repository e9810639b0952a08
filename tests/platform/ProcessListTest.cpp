/*
 * Checks the process list against a real child process, and checks that a program run with
 * arguments receives them unsplit and is waited for. The child is spawned, searched for by pid and
 * name, then terminated and reaped.
 */
#include "platform/ProcessList.h"
#include "platform/ProcessStart.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/UpdateFixtures.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <wx/filefn.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

extern char** environ;

namespace {

// A copy of sleep under another name: a real process whose name and executable are that name.
pid_t StartRenamedSleep(const wxString& path) {
    EXPECT_TRUE(wxCopyFile("/bin/sleep", path));
    ::chmod(path.utf8_str(), 0700);
    std::string program(path.utf8_str());
    // Sleeping 30 seconds outlasts the 10 second search below. The null pointer ends the argument
    // array.
    const char* argv[] = {program.c_str(), "30", nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    return pid;
}

// Waiting after the signal reaps the child, which would otherwise stay in the process table as a
// zombie.
void EndProcess(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace

TEST(ProcessList, ReadsNameAndExecutableOfARunningProcess) {
    TempDataFolder folder;
    pid_t pid = StartRenamedSleep(folder.Path("Kestrune"));
    // The pid can still be -1 after a failed spawn, and kill with -1 signals every process it may
    // reach, so the test must stop before EndProcess.
    ASSERT_GT(pid, 0);
    platform::SystemProcessList processes;
    std::vector<platform::ProcessEntry> list;
    bool found = false;
    // The name is the program's once the child has run exec.
    for (wxStopWatch sw; !found && sw.Time() < 10000; wxMilliSleep(10)) {
        ASSERT_TRUE(processes.Read(list));
        found = std::any_of(list.begin(), list.end(), [&](const platform::ProcessEntry& p) {
            return p.pid == pid && p.name == "Kestrune" && p.executableName == "Kestrune";
        });
    }
    EndProcess(pid);
    EXPECT_TRUE(found);
    EXPECT_TRUE(
        std::none_of(list.begin(), list.end(), [](const platform::ProcessEntry& p) { return p.pid == 0; }));
}

TEST(ProcessList, MissingProcFolderIsAFailedEnumeration) {
    platform::SystemProcessList processes("/nonexistent-proc");
    std::vector<platform::ProcessEntry> list;
    EXPECT_FALSE(processes.Read(list));
}

TEST(ProcessStart, PassesEachArgumentWholeAndWaits) {
    TempDataFolder folder;
    wxString script = folder.Path("installer.sh");
    wxString record = folder.Path("record.txt");
    WriteBytes(script, InstallerScript(record));
    ::chmod(script.utf8_str(), 0700);
    wxArrayString args;
    args.Add("/SILENT");
    // A shell would split this at the blanks and the semicolon and run the part in parentheses. It
    // has to arrive as one argument.
    args.Add("two words; $(touch x)");
    EXPECT_EQ(platform::RunAndWait(script, args), 0);
    // The script sleeps before writing: the record is there only because the call waited.
    EXPECT_EQ(ReadLines(record),
              (std::vector<std::string>{std::string(script.utf8_str()), "/SILENT", "two words; $(touch x)"}));
    // A program that cannot be started gives -1, apart from the 0 of a successful run.
    EXPECT_EQ(platform::RunAndWait(folder.Path("missing.sh"), args), -1);
}
