#include "datastore/DataFolderLock.h"

#include "tests/support/OtherCopy.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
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

} // namespace
