/*
 * Checks how drive letters map to folders, how paths are joined and how private folders are made.
 * A TempDataFolder is built before the map is read, so the letters lead into a temporary folder.
 */
#include "platform/Drives.h"

#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filefn.h>

TEST(Drives, EnvironmentReplacesTheMap) {
    TempDataFolder folder("CDE");
    auto map = platform::DriveMap();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map['C'], folder.Drive('C'));
    // A lower-case letter finds the same root as its capital, and an unmapped letter gives an
    // empty root.
    EXPECT_EQ(platform::DriveRoot('e'), folder.Drive('E'));
    EXPECT_EQ(platform::DriveRoot('Z'), "");
    EXPECT_EQ(platform::DriveOfPath(folder.Drive('D') + "/Quendrix/x.db"), 'D');
}

TEST(Drives, DefaultMapStartsWithHome) {
    TempDataFolder folder;
    // Removed after the folder is built, so the map comes from the defaults.
    unsetenv("QUENDRIX_DRIVES");
    auto map = platform::DriveMap();
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(map['C'], folder.Path("home"));
}

TEST(Drives, JoinPath) {
    EXPECT_EQ(platform::JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(platform::JoinPath("/", "b"), "/b");
    // An empty folder adds no slash: the result stays relative.
    EXPECT_EQ(platform::JoinPath("", "b"), "b");
    EXPECT_EQ(platform::WithTrailingSlash("/a"), "/a/");
    EXPECT_EQ(platform::WithTrailingSlash("/a/"), "/a/");
}

TEST(Drives, PrivateFolder) {
    TempDataFolder folder;
    wxString path = folder.Path("x/y/Quendrix");
    ASSERT_TRUE(platform::MakePrivateFolder(path));
    struct stat st {};
    ASSERT_EQ(stat(path.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
