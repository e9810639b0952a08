#include "datastore/DataFolderLock.h"

#include "tests/support/OtherCopy.h"
#include "tests/support/FullFolder.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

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

// What another copy, or an earlier version, may have left in the folder: the number of a process and a
// NUL. Only a process still running keeps the folder; anything else is taken over and replaced.
TEST(DataFolderLock, AnExistingLockFileKeepsTheFolderOnlyWhileItsProcessRuns) {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const struct {
        const char* what;
        std::string content;
        bool taken;
        bool held = false; // the file is held by a copy that has not written its number yet
    } cases[] = {
        {"a running process", std::to_string(getppid()) + '\0', false},
        {"a running process, no NUL", std::to_string(getppid()), false},
        {"a process that has ended", std::to_string(ended) + '\0', true},
        {"an empty file", "", true},
        {"no number", "abc", true},
        {"a negative number", "-5", true},
        {"an empty file another copy has just made and holds", "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder root;
        const wxString folder = root.Path("Quendrix/");
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        const wxString lockFile = wxFileName(folder, kDataFolderLockName).GetFullPath();
        {
            wxFFile file(lockFile, "wb");
            ASSERT_TRUE(file.IsOpened());
            file.Write(c.content.data(), c.content.size());
        }
        ASSERT_EQ(chmod(lockFile.fn_str(), 0600), 0); // as a copy of the program leaves it
        int holder = -1;
        if (c.held) {
            holder = open(lockFile.fn_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(holder, 0);
            ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        DataFolderLock lock;
        EXPECT_EQ(lock.Acquire(folder), c.taken);
        wxFFile file(lockFile, "rb");
        ASSERT_TRUE(file.IsOpened()) << "the lock file stays while a copy holds it";
        wxString content;
        file.ReadAll(&content);
        file.Close();
        EXPECT_EQ(content, c.taken ? wxString::Format("%d", int(getpid())) + wxUniChar(0) : wxString(c.content))
            << "a lock taken over names this process; one refused is left as it was";
        lock.Release();
        EXPECT_EQ(wxFileExists(lockFile), !c.taken) << "letting the lock go removes only this process's file";
        if (holder >= 0) close(holder);
    }
}

} // namespace

namespace {

// A folder on a read-only disk is no sign of another copy: the refusal says so, whether or not a
// lock file is already there.
TEST(DataFolderLock, AFolderThatCannotBeWrittenIsToldApartFromAnotherCopy) {
    for (bool staleFile : {false, true}) {
        SCOPED_TRACE(staleFile ? "with a lock file a crash left" : "without a lock file");
        TempDataFolder root;
        const wxString folder = root.Path("Quendrix/");
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        if (staleFile) {
            wxFFile file(wxFileName(folder, kDataFolderLockName).GetFullPath(), "wb");
            file.Write(wxString("999999999"));
        }
        ReadOnlyFolder readOnly(folder);
        ASSERT_TRUE(readOnly.RefusesWrites()) << "no way to make the folder read-only here";
        DataFolderLock lock;
        EXPECT_FALSE(lock.Acquire(folder));
        EXPECT_EQ(lock.LastRefusal(), DataFolderLock::Refusal::FolderNotWritable);
    }
}

// A full disk is no read-only disk: the user is told which of the two stops the program, and the
// file the lock could not be written into is not left behind.
TEST(DataFolderLock, AFullDiskIsToldApartFromAFolderThatCannotBeWritten) {
    TempDataFolder root;
    const wxString folder = root.Path("Quendrix/");
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    FullFolder full(folder);
    ASSERT_TRUE(full.IsFull()) << "no way to fill a disk here";
    DataFolderLock lock;
    EXPECT_FALSE(lock.Acquire(folder));
    EXPECT_EQ(lock.LastRefusal(), DataFolderLock::Refusal::DiskFull);
    EXPECT_EQ(lock.RefusalMessage("/media/usb/Quendrix"),
              "The data folder '/media/usb/Quendrix' cannot be written: its disk is full.\n\nFree some room on that "
              "disk, then start Quendrix again.");
    EXPECT_FALSE(wxFileExists(wxFileName(folder, kDataFolderLockName).GetFullPath()));
}

// A copy killed on a full disk left its lock file: the file made in its place takes the room the
// old one gave back, so the lock's write succeeds; the full disk stops the start all the same.
TEST(DataFolderLock, AFullDiskIsToldWhenTheLockOfAKilledCopyIsTakenOver) {
    TempDataFolder root;
    const wxString folder = root.Path("Quendrix/");
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    FullFolder full(folder, {{kDataFolderLockName, std::string("999999999", 10)}});
    ASSERT_TRUE(full.IsFull()) << "no way to fill a disk here";
    DataFolderLock lock;
    EXPECT_FALSE(lock.Acquire(folder));
    EXPECT_EQ(lock.LastRefusal(), DataFolderLock::Refusal::DiskFull);
    EXPECT_FALSE(wxFileExists(wxFileName(folder, kDataFolderLockName).GetFullPath()));
}

// Two copies starting again and again on one folder: whenever one holds the folder, the other does
// not, and each gets it in its turns. Each holder makes a file that only one process at a time can
// make.
TEST(DataFolderLock, TwoCopiesStartingTogetherNeverBothHoldTheFolder) {
    TempDataFolder root;
    const wxString folder = root.Path("Quendrix/");
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    const wxString marker = folder + "held";
    struct Turns {
        int held = 0;     // starts that got the folder
        int overlaps = 0; // of those, starts that found the other copy holding it too
    };
    auto run = [&](int rounds) {
        Turns turns;
        for (int i = 0; i < rounds; ++i) {
            DataFolderLock lock;
            if (!lock.Acquire(folder)) continue;
            ++turns.held;
            const int fd = open(marker.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0) {
                ++turns.overlaps;
                continue;
            }
            close(fd);
            unlink(marker.fn_str());
        }
        return turns;
    };
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        close(pipeFds[0]);
        const Turns turns = run(20000);
        const bool sent = write(pipeFds[1], &turns, sizeof turns) == ssize_t(sizeof turns);
        _exit(sent ? 0 : 1);
    }
    close(pipeFds[1]);
    const Turns mine = run(20000);
    Turns theirs;
    const bool received = read(pipeFds[0], &theirs, sizeof theirs) == ssize_t(sizeof theirs);
    close(pipeFds[0]);
    int status = 0;
    waitpid(other, &status, 0);
    ASSERT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy did not report";
    EXPECT_GT(mine.held, 0) << "this copy never got the folder";
    EXPECT_GT(theirs.held, 0) << "the other copy never got the folder";
    EXPECT_EQ(mine.overlaps, 0) << "this copy held the folder with the other";
    EXPECT_EQ(theirs.overlaps, 0) << "the other copy held the folder with this one";
}

} // namespace
