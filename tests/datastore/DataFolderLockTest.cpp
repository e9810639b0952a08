#include "datastore/DataFolderLock.h"

#include "tests/support/TempDataFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// Another copy of the program: a child process that takes the folder's lock and keeps running
// until told to stop (or is killed, as a crash would end it).
class OtherCopy {
public:
    explicit OtherCopy(const wxString& folder) {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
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

TEST(DataFolderLock, ASecondCopyIsKeptOffTheFolderUntilTheFirstEnds) {
    TempDataFolder root;
    const wxString folder = root.Path("Quendrix/");
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    const wxString other = root.Path("Autre/");
    wxFileName::Mkdir(other, 0700, wxPATH_MKDIR_FULL);
    {
        OtherCopy first(folder);
        ASSERT_TRUE(first.Holds());
        DataFolderLock second;
        EXPECT_FALSE(second.Acquire(folder));
        EXPECT_TRUE(first.Running());
        // Another folder is free, and a refused folder keeps the lock already held.
        EXPECT_TRUE(second.Acquire(other));
        EXPECT_FALSE(second.Acquire(folder));
        EXPECT_EQ(second.Folder(), wxFileName::DirName(other).GetPath());
        first.Quit();
        EXPECT_TRUE(second.Acquire(folder));
        EXPECT_FALSE(wxFileExists(wxFileName(other, kDataFolderLockName).GetFullPath()))
            << "the previous folder's lock is let go";
    }
    {
        // A copy that crashed leaves its lock file behind: the next start takes it over.
        OtherCopy crashed(root.Path("Autre/"));
        ASSERT_TRUE(crashed.Holds());
        crashed.Kill();
        EXPECT_TRUE(wxFileExists(wxFileName(other, kDataFolderLockName).GetFullPath()));
        DataFolderLock next;
        EXPECT_TRUE(next.Acquire(other));
    }
}

} // namespace
