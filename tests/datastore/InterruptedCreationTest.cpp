// A yearly file whose making was cut short, by a failure or by the program being killed: the next
// opening must end with a complete file in which an account can be stored.
#include "accounts/AccountStore.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/YearSchema.h"
#include "datastore/YearUpgrade.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"

#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

using Outcome = YearUpgradeResult::Outcome;

class InterruptedCreation : public ::testing::Test {
protected:
    InterruptedCreation() : path(folder.Path("Quendrix2026.db")) {
        // A first start: the general base is made with the running version before the year.
        settings.programVersion = "2.2088";
        settings.recordedVersion = "2.2088";
        settings.dataFolderName = "Quendrix";
        settings.newestYearFile = path;
        settings.principalCurrency = "EUR";
    }
    YearUpgradeResult Open() {
        wxString progress;
        return UpgradeYearDatabase(db, path, settings, progress);
    }
    // What the account dialog's OK does on the file the opening left.
    StoreOutcome StoreFirstAccount() {
        AccountStoreRequest request;
        request.entry.name = "Compte courant";
        request.entry.typeName = "Checking";
        request.entry.currency = "EUR";
        request.entry.balanceText = "12,50";
        request.entry.limitText = "0";
        if (!db.IsOpen()) db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        return StoreAccount(db, request).outcome;
    }
    void ExpectCompleteAndUsable() {
        ASSERT_TRUE(wxFileExists(path));
        {
            wxSQLite3Database probe;
            probe.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
            EXPECT_EQ(MissingYearSchemaParts(probe), std::vector<wxString>());
        }
        EXPECT_EQ(StoreFirstAccount(), StoreOutcome::Stored);
    }

    TempDataFolder folder;
    wxString path;
    YearUpgradeSettings settings;
    wxSQLite3Database db;
};

TEST_F(InterruptedCreation, ACompleteNewFileLacksNothing) {
    ASSERT_EQ(Open().outcome, Outcome::Created);
    ExpectCompleteAndUsable();
    EXPECT_FALSE(wxFileExists(FileBeingMadePath(path)));
    // And the probe does see what a file lacks.
    db.ExecuteUpdate("DROP TABLE MostUsedTiers");
    EXPECT_EQ(MissingYearSchemaParts(db), std::vector<wxString>{"MostUsedTiers"});
}

TEST_F(InterruptedCreation, AChainStoppedAfterAnyStepIsCompletedAtTheNextOpening) {
    for (int stop = 1; stop <= 32; ++stop) {
        SCOPED_TRACE(stop);
        if (db.IsOpen()) db.Close();
        if (wxFileExists(path)) wxRemoveFile(path);
        settings.afterStep = [stop](int step) {
            if (step == stop) throw std::runtime_error("stopped");
        };
        ASSERT_EQ(Open().outcome, Outcome::Failed);
        bool incomplete = false;
        {
            wxSQLite3Database probe;
            probe.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
            incomplete = !MissingYearSchemaParts(probe).empty();
        }
        // The early steps leave the schema short; the version recorded for the folder is already
        // the running one, so only the file's own schema can tell that the chain did not finish.
        if (stop <= 12) {
            EXPECT_TRUE(incomplete);
        }
        settings.afterStep = nullptr;
        const YearUpgradeResult reopened = Open();
        ASSERT_TRUE(reopened.Ok()) << reopened.error;
        EXPECT_EQ(reopened.outcome, incomplete ? Outcome::Upgraded : Outcome::UpToDate);
        ExpectCompleteAndUsable();
    }
}

TEST_F(InterruptedCreation, AFileOfTheOldCreationWithOnlyItsFirstTablesIsCompleted) {
    // What a kill left before files were made under another name: the created tables only.
    ASSERT_TRUE(CreateYearDatabase(path).ok);
    EXPECT_EQ(Open().outcome, Outcome::Upgraded);
    ExpectCompleteAndUsable();
}

TEST_F(InterruptedCreation, AKilledCreationLeavesNoFileOrAWholeOneAndTheNextStartEndsComplete) {
    // Kills spread over the creation and the chain that follows it.
    for (int delayMicroseconds : {0, 500, 1000, 2000, 3000, 5000, 8000, 12000, 15000, 25000, 40000}) {
        SCOPED_TRACE(delayMicroseconds);
        if (db.IsOpen()) db.Close();
        wxRemoveFile(path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            wxSQLite3Database own;
            wxString progress;
            const bool ok = UpgradeYearDatabase(own, path, settings, progress).Ok();
            _exit(ok ? 0 : 1);
        }
        usleep(delayMicroseconds);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // Whatever the moment, no partly created file stands under the yearly name.
        if (wxFileExists(path)) {
            // Read-write, as the program opens it: a kill during the upgrade that follows the
            // creation can leave a hot journal, which only a writer may roll back.
            wxSQLite3Database probe;
            probe.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
            EXPECT_GT(probe.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 0);
        }
        const YearUpgradeResult reopened = Open();
        ASSERT_TRUE(reopened.Ok()) << reopened.error;
        ExpectCompleteAndUsable();
        wxArrayString files;
        wxDir::GetAllFiles(folder.Root(), &files, "*.db", wxDIR_FILES);
        EXPECT_EQ(files.size(), 1u);
    }
}

TEST(InterruptedGeneralCreation, TheBaseTakesItsNameOnlyWhenWholeAndAnEmptyOneIsMadeAgain) {
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix.db");
    wxSQLite3Database db;
    ASSERT_TRUE(CreateGeneralDatabase(db, path));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(wxFileExists(FileBeingMadePath(path)));
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Ordinals"), 1);
    // A base that holds tables is never replaced.
    db.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 77");
    db.Close();
    EXPECT_FALSE(CreateGeneralDatabase(db, path));
    db.Open(path);
    EXPECT_EQ(db.ExecuteScalar("SELECT Ordinal FROM Ordinals"), 77);
    db.Close();
    // An empty file, as an interrupted older creation left it, is made again.
    wxRemoveFile(path);
    { wxFile(path, wxFile::write); }
    ASSERT_TRUE(CreateGeneralDatabase(db, path));
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Ordinals"), 1);
}

} // namespace
