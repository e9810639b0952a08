/*
 * Runs the commands that create, update and generate the next year's base against real SQLite
 * files in a temporary folder, checking the message box, the returned flag and what is left on
 * disk. SetUp prepares a general database and a 2024 base with one account, while the 2025 base is
 * only a path. Tests that need that base therefore run the creation first, on the same input.
 */
#include "datastore/gui/NewYearCommands.h"

#include "common/DatabaseOpening.h"
#include "datastore/GeneralDatabase.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/WxTesting.h"

#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

// Compares the text and title while the box is open, then lets the base class answer it with OK,
// so a wrong message fails the test without leaving the box waiting.
class ExpectMessage : public wxExpectModal<wxMessageDialog> {
public:
    explicit ExpectMessage(const wxString& text) : wxExpectModal<wxMessageDialog>(wxID_OK), m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), m_text);
        EXPECT_EQ(dialog->GetTitle(), "Message");
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }
    wxString m_text;
};

class NewYearCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        input.oldLabel = "2024";
        input.newLabel = "2025";
        input.oldPath = folder.Path("Quendrix2024.db");
        input.newPath = folder.Path("Quendrix2025.db");
        MakeYearDatabase(input.oldPath);
        year.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(year, "Bank", "Checking", 0, 1000);
        period = ExercisePeriodOfLabel("2024", 1, 12);
    }
    // Declared before the databases so that it is destroyed after them: members go in reverse
    // order, and the connections close before their folder goes.
    TempDataFolder folder;
    wxSQLite3Database general;
    wxSQLite3Database year;
    NextYearCreationInput input;
    ExercisePeriod period;
};

TEST_F(NewYearCommandsTest, CreationShowsItsReportOnceThenNothing) {
    bool created = false;
    wxTEST_DIALOG(created = RunNewYearCreation(nullptr, year, input),
                  ExpectMessage(NextYearCreationReport("2024", "2025", "Quendrix2025.db")));
    EXPECT_TRUE(created);
    EXPECT_TRUE(wxFileExists(input.newPath));
    // The base exists: nothing is done and no box appears.
    wxTEST_DIALOG(created = RunNewYearCreation(nullptr, year, input), ExpectNoDialog());
    EXPECT_FALSE(created);
}

TEST_F(NewYearCommandsTest, CreationOnAFullDiskSaysWhyAndLeavesNoFileThenSucceedsOnceFreed) {
    // Closed and reopened around the construction of disk, so that the connection under test is
    // opened with it in place.
    year.Close();
    FullDisk disk;
    year.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // Taken before the disk fills, and compared after the failure to prove that the old base kept
    // its content.
    const wxString before = DumpDatabase(year);
    disk.Fill();
    bool created = true;
    wxTEST_DIALOG(created = RunNewYearCreation(nullptr, year, input),
                  ExpectMessage("Create base for year plus 1 failed\n\n" + DiskFullMessage(input.oldPath)));
    EXPECT_FALSE(created);
    // The final name and the ".creating" name are each checked with the "-journal" suffix SQLite
    // gives its rollback journal. A leftover final file would also make the retry below do
    // nothing, since creation refuses an existing base.
    for (const char* suffix : {"", "-journal", ".creating", ".creating-journal"})
        EXPECT_FALSE(wxFileExists(input.newPath + suffix)) << suffix;
    disk.Free();
    EXPECT_EQ(DumpDatabase(year), before);
    wxTEST_DIALOG(created = RunNewYearCreation(nullptr, year, input),
                  ExpectMessage(NextYearCreationReport("2024", "2025", "Quendrix2025.db")));
    EXPECT_TRUE(created);
    // The local disk is destroyed at the end of this body, before the fixture's members, so the
    // connection must be closed while it still exists.
    year.Close();
}

TEST_F(NewYearCommandsTest, UpdateSaysWhetherTheBaseChangedOrThatNothingWasLost) {
    // Starts as true so that the first check proves the command returned false.
    bool changed = true;
    wxTEST_DIALOG(
        changed = RunNewYearUpdate(nullptr, year, general, input.newPath, "2025", period),
        ExpectMessage("Sync error 1\n\nThe update of the base of 2025 was abandoned: neither base was "
                      "changed and no transaction was moved or lost."));
    EXPECT_FALSE(changed);
    // The abandoned update must not create the missing base as a side effect of trying to open it.
    EXPECT_FALSE(wxFileExists(input.newPath));

    // Any message text is accepted here, because the creation is only preparation.
    wxTEST_DIALOG(RunNewYearCreation(nullptr, year, input), wxExpectModal<wxMessageDialog>(wxID_OK));
    // False also covers success with nothing to do: the flag tells whether the base changed, and
    // the message tells the two cases apart.
    wxTEST_DIALOG(changed = RunNewYearUpdate(nullptr, year, general, input.newPath, "2025", period),
                  ExpectMessage("Base of 2025 is up to date"));
    EXPECT_FALSE(changed);
}

TEST_F(NewYearCommandsTest, GenerationRefusesWithoutAPreviousYearThenComputes) {
    // The general database is in the list too, and must not be taken for a previous year: with
    // 2024 as the only year, the command refuses.
    wxArrayString files;
    files.Add(folder.Path("Quendrix.db"));
    files.Add(input.oldPath);
    wxTEST_DIALOG(
        RunNewYearGeneration(nullptr, year, files, input.oldPath),
        ExpectMessage("Opening balances are computed from the previous year's base, and there is none "
                      "before this one."));

    wxTEST_DIALOG(RunNewYearCreation(nullptr, year, input), wxExpectModal<wxMessageDialog>(wxID_OK));
    // With 2025 listed, 2024 becomes the year before it, and the same command can compute.
    files.Add(input.newPath);
    wxSQLite3Database next;
    next.Open(input.newPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    bool updated = false;
    wxTEST_DIALOG(
        updated = RunNewYearGeneration(nullptr, next, files, input.newPath),
        ExpectMessage("Opening balances of all accounts are up to date.\nA budget is created on the "
                      "basis of last year."));
    EXPECT_TRUE(updated);
    // Bank opened 2024 with 1000 and this test adds no transaction, so the same 1000 is carried
    // into 2025.
    EXPECT_EQ(next.ExecuteScalar("SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Bank'"), 1000);
}

} // namespace
