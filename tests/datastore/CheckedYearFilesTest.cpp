// A yearly file found final is not opened again at the next start while it is unchanged; anything
// that changes it, or puts another file in its place, has it checked again.
#include "platform/UsableCores.h"
#include "datastore/CheckedYearFiles.h"
#include "common/FilesAsLeft.h"
#include "common/WriteTransaction.h"
#include "datastore/GeneralUpgrade.h"
#include "datastore/YearUpgrade.h"
#include "tests/datastore/RecordingGeneralHooks.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

namespace {

// Grows the smaller of two yearly files by empty tables, a page each, until both have one size.
void MakeSameSize(const wxString& a, const wxString& b) {
    for (int table = 0; table < 1000; ++table) {
        const wxFileOffset sizeA = wxFileName::GetSize(a).GetValue(),
                           sizeB = wxFileName::GetSize(b).GetValue();
        if (sizeA == sizeB) return;
        wxSQLite3Database db;
        db.Open(sizeA < sizeB ? a : b);
        db.ExecuteUpdate(wxString::Format("CREATE TABLE Padding%d (x)", table));
    }
    FAIL() << "the two files never had one size";
}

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
    // Another user account on the same files: nothing of them is known.
    ASSERT_TRUE(wxRemoveFile(YearFilesMemoPath()));
    EXPECT_FALSE(WasFoundInFinalFormat(year)) << "never checked";
    ASSERT_TRUE(IsYearFileInFinalFormat(year));
    EXPECT_TRUE(wxFileExists(YearFilesMemoPath()));
    EXPECT_TRUE(WasFoundInFinalFormat(year)) << "checked and unchanged";
    // Another fact of the same state stands beside it.
    RememberYearFileFact(year, YearFileStateNow(year), "bounds", "1 40");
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
        RememberYearFileFact(year, YearFileStateNow(year), "bounds", "1 40");
        change();
        EXPECT_FALSE(WasFoundInFinalFormat(year)) << what;
        EXPECT_EQ(RecallYearFileFact(year, "bounds"), "") << what;
        wxRemoveFile(year + "-journal");
    }
}

TEST_F(CheckedYearFilesTest, AnOlderYearPutInPlaceWithItsOldTimesIsCheckedAgain) {
    // A year of an earlier format, of the same size as the final one, put back over it with the
    // times it had to the nanosecond, as a copy that keeps its times leaves it: only the file's
    // identity, its change time and its header tell them apart.
    MakeYearDatabase(year);
    const wxString backup = folder.Path("backup.db");
    MakeYearDatabase(backup, false);
    MakeSameSize(year, backup);
    ASSERT_TRUE(IsYearFileInFinalFormat(year));
    ASSERT_TRUE(WasFoundInFinalFormat(year));
    struct stat before;
    ASSERT_EQ(::stat(year.utf8_str().data(), &before), 0);

    ASSERT_TRUE(wxRenameFile(backup, year, true));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, year.utf8_str().data(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(::stat(year.utf8_str().data(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    EXPECT_FALSE(WasFoundInFinalFormat(year));
    EXPECT_FALSE(IsYearFileInFinalFormat(year)) << "the file now in place is not final";
}

// The opening's own check of the open year, the version recorded being the program's, goes through
// the same list: that check scans the whole table of transactions for rows of earlier forms.
TEST_F(CheckedYearFilesTest, TheOpeningsCheckOfAnUpToDateYearIsRememberedAndNotReadAgain) {
    MakeYearDatabase(year);
    const YearUpgradeSettings settings = CurrentYearUpgradeSettings(year);
    wxSQLite3Database db;
    wxString progress;
    ASSERT_EQ(UpgradeYearDatabase(db, year, settings, progress).outcome, YearUpgradeResult::Outcome::UpToDate);
    EXPECT_TRUE(WasFoundInFinalFormat(year));

    // The answer comes from the list: the year is not opened again.
    if (db.IsOpen()) db.Close();
    const YearUpgradeResult again = UpgradeYearDatabase(db, year, settings, progress);
    EXPECT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.outcome, YearUpgradeResult::Outcome::UpToDate);
    EXPECT_FALSE(db.IsOpen()) << "the year was read again";

    // Its state is read through SQLite, which another program's lock that keeps readers out keeps
    // out too: the year is not known then, and known again once the lock goes, which changed nothing.
    {
        OtherProgramExclusiveLock lock(year);
        ASSERT_TRUE(lock.Holds());
        EXPECT_FALSE(WasFoundInFinalFormat(year)) << "a state read under another program's exclusive lock";
    }
    EXPECT_TRUE(WasFoundInFinalFormat(year)) << "the lock changed the file's state";
}

// A year found final and then written by the program only (which writes the final format alone) is
// known final to the next start; a write of anyone else since, or a year never found final, is not.
TEST_F(CheckedYearFilesTest, TheProgramsOwnWritesKeepAYearKnownFinalToTheNextStart) {
    ForgetFilesAsLeft();
    const wxString other = folder.Path("Quendrix2024.db");
    MakeYearDatabase(year);
    MakeYearDatabase(other);
    // A new run of the program in another user account: nothing of the years the program made is known.
    ForgetFilesAsLeft();
    ASSERT_TRUE(wxRemoveFile(YearFilesMemoPath()));
    ASSERT_TRUE(IsYearFileInFinalFormat(year));
    const auto programWrites = [](const wxString& path, const char* name) {
        wxSQLite3Database db;
        db.Open(path);
        WriteTransaction transaction(db);
        wxSQLite3Statement st = db.PrepareStatement("INSERT INTO Tiers (Tier) VALUES (?)");
        st.Bind(1, name);
        st.ExecuteUpdate();
        transaction.Commit();
    };
    programWrites(year, "Boulangerie");
    programWrites(other, "Pharmacie");
    ASSERT_FALSE(WasFoundInFinalFormat(year)) << "the write changed the file's state";
    ASSERT_FALSE(WasFoundInFinalFormat(other));

    wxArrayString files;
    files.Add(year);
    files.Add(other);
    RememberYearsKeptFinal(files);
    EXPECT_TRUE(WasFoundInFinalFormat(year)) << "found final, then written by the program alone";
    EXPECT_FALSE(WasFoundInFinalFormat(other)) << "never found final";

    // Found final again, then written outside the program's transactions (another program).
    ASSERT_TRUE(IsYearFileInFinalFormat(year));
    programWrites(year, "Garage");
    {
        wxSQLite3Database db;
        db.Open(year);
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Another program')");
    }
    RememberYearsKeptFinal(files);
    EXPECT_FALSE(WasFoundInFinalFormat(year)) << "changed by another program since";
    ForgetFilesAsLeft();
}

// A year the upgrade brought to the final format is known final: the next start reads nothing of it,
// the first start of an older version's book (every year upgraded whatever its format) as well as a
// year put back short of the final format. The program's own writes after the upgrade keep it known.
TEST_F(CheckedYearFilesTest, AYearTheUpgradeBroughtToTheFinalFormatIsNotReadAgainAtTheNextStart) {
    ForgetFilesAsLeft();
    const struct {
        const char* what;
        bool finalBefore;
        const char* recordedVersion;
    } cases[] = {
        {"the book of the version before", true, "2.2087"},
        {"a year put back in an earlier format", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxRemoveFile(year);
        MakeYearDatabase(year, c.finalBefore);
        YearUpgradeSettings settings = CurrentYearUpgradeSettings(year);
        if (c.recordedVersion) settings.recordedVersion = c.recordedVersion;
        wxSQLite3Database db;
        wxString progress;
        const YearUpgradeResult upgraded = UpgradeYearDatabase(db, year, settings, progress);
        ASSERT_EQ(upgraded.outcome, YearUpgradeResult::Outcome::Upgraded) << upgraded.error;
        EXPECT_TRUE(WasFoundInFinalFormat(year)) << "the next start would read the year again";

        WriteTransaction transaction(db);
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Boulangerie')");
        transaction.Commit();
        db.Close();
        wxArrayString files;
        files.Add(year);
        RememberYearsKeptFinal(files);
        EXPECT_TRUE(WasFoundInFinalFormat(year)) << "written by the program alone since its upgrade";
    }
    ForgetFilesAsLeft();
}

// Another program writes a higher number while the bounds are read: what the read found is of the
// file before that write and may not stand for the file after it.
TEST_F(CheckedYearFilesTest, WhatWasReadWhileTheFileChangedIsNotKept) {
    MakeYearDatabase(year);
    const wxString before = YearFileStateNow(year);
    ASSERT_FALSE(before.empty());
    {
        wxSQLite3Database other;
        other.Open(year);
        AddMovement(other, "Mouvements", 41, "written during the read");
    }
    RememberYearFileFact(year, before, "bounds", "1 40");
    RememberFoundInFinalFormat(year, before);
    EXPECT_EQ(RecallYearFileFact(year, "bounds"), "");
    EXPECT_FALSE(WasFoundInFinalFormat(year));

    // Unchanged since its state was taken, the file's facts are kept.
    const wxString now = YearFileStateNow(year);
    RememberYearFileFact(year, now, "bounds", "1 41");
    EXPECT_EQ(RecallYearFileFact(year, "bounds"), "1 41");
}

// The state is taken before the read: another program's write between the read and the keeping of
// its answer leaves an answer of the older file, which may not stand for the newer one.
TEST_F(CheckedYearFilesTest, AnAnswerReadBeforeAnotherProgramsWriteIsNotKept) {
    MakeYearDatabase(year);
    const auto readThenAnotherWrites = [&] {
        const wxString answer = IsYearFileInFinalFormat(year) ? "1 40" : "";
        wxSQLite3Database other;
        other.Open(year);
        AddMovement(other, "Mouvements", 41, "written after the read");
        return answer;
    };
    EXPECT_EQ(RecallOrFindYearFileFact(year, "bounds", readThenAnotherWrites), "1 40") << "the answer of the read";
    EXPECT_EQ(RecallYearFileFact(year, "bounds"), "") << "not kept for the file as it is now";
    EXPECT_EQ(RecallOrFindYearFileFact(year, "bounds", [] { return wxString("1 41"); }), "1 41");
    EXPECT_EQ(RecallOrFindYearFileFact(year, "bounds", [] { return wxString("never read"); }), "1 41")
        << "kept, and not read again";
}

// Collects what the code logs, which the program shows as a message box.
class CapturedLog : public wxLog {
public:
    CapturedLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CapturedLog() override { wxLog::SetActiveTarget(m_previous); }
    wxArrayString messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        messages.Add(message);
    }

private:
    wxLog* m_previous;
};

// A cache folder that cannot be made ("~/.cache" a file) only means reading the years again, at each
// opening, without a word.
TEST_F(CheckedYearFilesTest, AnUnwritableCacheFolderIsSilent) {
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    const wxString fakeHome = folder.Path("user-home");
    ASSERT_TRUE(wxMkdir(fakeHome));
    ASSERT_TRUE(wxFile(fakeHome + "/.cache", wxFile::write).Write("not a folder", 12));
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", fakeHome.utf8_str().data(), 1);
    MakeYearDatabase(year);
    {
        CapturedLog log;
        EXPECT_TRUE(IsYearFileInFinalFormat(year));
        RememberYearFileFact(year, YearFileStateNow(year), "bounds", "1 40");
        EXPECT_FALSE(WasFoundInFinalFormat(year)) << "nothing could be kept";
        EXPECT_TRUE(IsYearFileInFinalFormat(year)) << "read again";
        EXPECT_TRUE(log.messages.empty()) << log.messages[0];
    }
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace

namespace {

// The opening's hooks around the check of the years: where it says how far it is, and the years it
// names as held by another program.
class YearChecksHooks : public RecordingGeneralHooks {
public:
    WorkProgress YearChecksStarted() override { return shown.Progress(); }
    void YearFileInUse(const wxString& path) override { inUse.push_back(path); }
    RecordingProgress shown;
    std::vector<wxString> inUse;
};

std::vector<wxString> Listed(const wxArrayString& files) {
    return {files.begin(), files.end()};
}

} // namespace

// Years the list does not know are read side by side, and what they hold is taken as a check of one
// year after another takes it, in the years' order: a year of an earlier format and a file that is no
// database go through the upgrade, a year another program holds is named once the checks are over and
// left out, the final ones are remembered and taken as the program's own. While the held year waits
// for its lock, the years after it are read.
TEST_F(CheckedYearFilesTest, YearsNotKnownAreReadSideBySideAndTakenInTheYearsOrder) {
    ForgetFilesAsLeft();
    const auto path = [&](const char* label) { return folder.Path(wxString("Quendrix") + label + ".db"); };
    const char* const labels[] = {"2019", "2020", "2021", "2022", "2023", "2024"};
    ASSERT_TRUE(wxFile(path("2019"), wxFile::write).Write("not a database", 14));
    for (const char* label : labels)
        if (wxString(label) != "2019") MakeYearDatabase(path(label), wxString(label) != "2021");
    wxArrayString files;
    for (const char* label : labels)
        files.Add(path(label));
    // A new run in another user account, which has checked 2024 alone.
    ForgetFilesAsLeft();
    if (wxFileExists(YearFilesMemoPath())) {
        ASSERT_TRUE(wxRemoveFile(YearFilesMemoPath()));
    }
    ASSERT_TRUE(IsYearFileInFinalFormat(path("2024")));

    YearChecksHooks hooks;
    {
        OtherProgramExclusiveLock lock(path("2022"));
        ASSERT_TRUE(lock.Holds());
        EXPECT_EQ(Listed(UpgradeOutdatedYearFiles(files, "Quendrix", hooks)),
                  std::vector<wxString>{path("2022")});
    }
    EXPECT_EQ(hooks.inUse, std::vector<wxString>{path("2022")});
    EXPECT_EQ(Listed(hooks.upgradedYears), (std::vector<wxString>{path("2019"), path("2021")}));
    for (const char* label : labels) {
        const bool final =
            wxString(label) != "2019" && wxString(label) != "2021" && wxString(label) != "2022";
        EXPECT_EQ(WasFoundInFinalFormat(path(label)), final) << label;
        EXPECT_EQ(FinalAsLeftByThisProcess(path(label)), final) << label;
    }

    // A process given one core reads one year at a time.
    if (platform::UsableCores() > 1) {
        const auto waiting =
            std::find_if(hooks.shown.seen.begin(), hooks.shown.seen.end(), [](const auto& s) {
                return s.part == "Checking the format of year 2022 (4 of 6)" &&
                       std::abs(s.done - 5.0 / 6) < 1e-9;
            });
        EXPECT_NE(waiting, hooks.shown.seen.end()) << "no year after 2022 was read while it waited";
    }
    ForgetFilesAsLeft();
}

// A year a killed write left with its journal is brought back to its last commit before it is read,
// which writes: that year is read on the opening's thread, found as its last commit left it, while
// the others are read beside one another.
TEST_F(CheckedYearFilesTest, AYearAKilledWriteLeftWithItsJournalIsBroughtBackBeforeItIsRead) {
    const wxString other = folder.Path("Quendrix2024.db");
    MakeYearDatabase(other);
    MakeYearDatabase(year);
    if (wxFileExists(YearFilesMemoPath())) {
        ASSERT_TRUE(wxRemoveFile(YearFilesMemoPath()));
    }
    // Many rows written with a cache so small that changed pages reach the file before the commit,
    // and the writer dies before committing.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(year.utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
        const char* sql =
            "PRAGMA cache_size = 10; BEGIN; INSERT INTO Mouvements (Ordinal, Compte, Tier, Note) "
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 2000) "
            "SELECT 100000 + k, 'Compte courant', 'Paul', hex(randomblob(200)) FROM n;";
        _exit(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(wxFileExists(year + "-journal"));

    YearChecksHooks hooks;
    wxArrayString files;
    files.Add(other);
    files.Add(year);
    EXPECT_TRUE(UpgradeOutdatedYearFiles(files, "Quendrix", hooks).IsEmpty());
    EXPECT_TRUE(hooks.upgradedYears.IsEmpty()) << "a year whose last commit is final taken for an older one";
    EXPECT_FALSE(wxFileExists(year + "-journal"));
    wxSQLite3Database db;
    db.Open(year, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Ordinal > 100000"), 0);
}
