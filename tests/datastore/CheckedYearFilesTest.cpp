// A yearly file found final is not opened again at the next start while it is unchanged; anything
// that changes it, or puts another file in its place, has it checked again.
#include "datastore/CheckedYearFiles.h"
#include "datastore/YearUpgrade.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

// The list of checked files goes to a cache folder of the test's own.
class CheckedYearFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* cache = std::getenv("XDG_CACHE_HOME");
        if (cache) m_savedCache = cache;
        m_hadCache = cache != nullptr;
        setenv("XDG_CACHE_HOME", folder.Path("cache").utf8_str().data(), 1);
    }
    void TearDown() override {
        if (m_hadCache)
            setenv("XDG_CACHE_HOME", m_savedCache.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }

    TempDataFolder folder;
    const wxString year = folder.Path("Quendrix2025.db");

private:
    std::string m_savedCache;
    bool m_hadCache = false;
};

TEST_F(CheckedYearFilesTest, AFileFoundFinalIsRememberedUntilItChanges) {
    MakeYearDatabase(year);
    EXPECT_FALSE(WasFoundInFinalFormat(year)) << "never checked";
    ASSERT_TRUE(IsYearFileInFinalFormat(year));
    EXPECT_TRUE(wxFileExists(YearFilesMemoPath()));
    EXPECT_TRUE(WasFoundInFinalFormat(year)) << "checked and unchanged";
    // Another fact of the same state stands beside it.
    RememberYearFileFact(year, "bounds", "1 40");
    EXPECT_EQ(RecallYearFileFact(year, "bounds"), "1 40");
    EXPECT_TRUE(WasFoundInFinalFormat(year));

    // Each change of the file makes it a file to check again.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a row written",
         [&] {
             wxSQLite3Database db;
             db.Open(year);
             db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Boulangerie')");
         }},
        {"a journal beside it", [&] { wxFile(year + "-journal", wxFile::write).Write("x", 1); }},
    };
    for (const auto& [what, change] : changes) {
        ASSERT_TRUE(IsYearFileInFinalFormat(year)) << what;
        ASSERT_TRUE(WasFoundInFinalFormat(year)) << what;
        RememberYearFileFact(year, "bounds", "1 40");
        change();
        EXPECT_FALSE(WasFoundInFinalFormat(year)) << what;
        EXPECT_EQ(RecallYearFileFact(year, "bounds"), "") << what;
        wxRemoveFile(year + "-journal");
    }
}

TEST_F(CheckedYearFilesTest, AnOlderYearPutInPlaceWithItsOldTimesIsCheckedAgain) {
    MakeYearDatabase(year);
    ASSERT_TRUE(IsYearFileInFinalFormat(year));
    struct stat before;
    ASSERT_EQ(::stat(year.utf8_str().data(), &before), 0);

    // A year of an earlier format, of the same size, put back over it with the times it had, as a
    // copy that keeps its times leaves it.
    const wxString backup = folder.Path("backup.db");
    MakeYearDatabase(backup, false);
    ASSERT_TRUE(wxRenameFile(backup, year, true));
    const utimbuf times{before.st_atime, before.st_mtime};
    ASSERT_EQ(::utime(year.utf8_str().data(), &times), 0);

    EXPECT_FALSE(WasFoundInFinalFormat(year));
    EXPECT_FALSE(IsYearFileInFinalFormat(year)) << "the file now in place is not final";
}

} // namespace
