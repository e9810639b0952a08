// Files that the opening cannot take as they are: a yearly file whose own trigger refuses the
// posting of the due pending rows, a yearly file holding a text no copy of the program writes.
#include "mainframe/gui/Accounts.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/Elapsed.h"
#include "tests/support/FullDisk.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Waits.h"

#include <algorithm>
#include <wx/filename.h>

namespace {

class OpeningFaultsTest : public DataFolderFrameTest {
protected:
    wxString DataFolder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString YearFile() const { return DataFolder() + "Quendrix2024.db"; }
    wxString GeneralFile() const { return DataFolder() + "Quendrix.db"; }
    static void Execute(const wxString& path, const wxString& sql) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        db.ExecuteUpdate(sql);
    }
};

TEST_F(OpeningFaultsTest, ARefusedPostingOfDueRowsSaysWhyAndGivesNoNumberTwice) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    {
        wxSQLite3Database year;
        year.Open(YearFile(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        for (long ordinal : {2, 3})
            DataFolderFixture::AddMovement(year, "MouvementsEnAttente", ordinal, "Compte courant", "2024-05-02",
                                           "Garage", "D");
        year.ExecuteUpdate("CREATE TRIGGER Refuse BEFORE INSERT ON Mouvements WHEN NEW.Tier = 'Garage' BEGIN "
                           "SELECT RAISE(ABORT, 'the garage rows stay where they are'); END");
    }
    Accounts* f = ShowFrame();
    MessagesAnswered answers;
    f->RunStartupSequence();
    const wxString posting =
        "The pending transactions now due could not be posted: they stay pending, and will be "
        "posted at a later opening.\n\n" +
        TriggerRefusalMessage(YearFile(), "the garage rows stay where they are");
    EXPECT_EQ(std::count(answers.messages.begin(), answers.messages.end(), posting), 1);
    // Every failed move says why.
    for (const wxString& message : answers.messages)
        EXPECT_TRUE(message.EndsWith("the garage rows stay where they are")) << message;
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_EQ(f->YearDatabase->ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente"), 2);
    // Numbers taken for the failed posting may be lost; none is handed out again.
    const long long highest = f->YearDatabase->ExecuteScalar(
        "SELECT MAX(Ordinal) FROM (SELECT Ordinal FROM Mouvements UNION ALL SELECT Ordinal FROM MouvementsEnAttente)");
    long long next = 0;
    ASSERT_TRUE(GetNextOrdinal(*f->GeneralDatabase).ToLongLong(&next));
    EXPECT_GT(next, highest);
}

TEST_F(OpeningFaultsTest, AYearlyFileHoldingATextLongerThanTheProgramWritesIsRefusedByName) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    // 20 MB of third-party name, written as another program would, with no limit of ours.
    Execute(YearFile(), "INSERT INTO Tiers (Tier) VALUES (hex(zeroblob(10000000)))");
    Accounts* f = ShowFrame();
    wxString said;
    const Elapsed clock;
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK).Capture(&said));
    EXPECT_LT(clock(), std::chrono::seconds(10)) << ShownMs{clock()};
    EXPECT_TRUE(said.StartsWith("The data could not be opened: Quendrix stops.")) << said;
    EXPECT_TRUE(said.Contains("'" + YearFile() + "' holds a text longer than Quendrix ever writes")) << said;
    EXPECT_TRUE(PumpUntil([this] { return !frame.get(); }, 10000)) << "the frame stayed without its data";
}

// A disk that filled up while no copy ran: the start says which disk, and what to do, never SQLite's
// words. With nothing the opening must write, the year opens and only the list of most used third
// parties waits; a counter to raise stops the start.
TEST_F(OpeningFaultsTest, AFullDiskAtTheStartNamesTheDiskAndWhatToDo) {
    const struct {
        const char* name;
        int counter;
        bool opens;
        wxString message;
    } cases[] = {{"a counter to raise", 0, false,
                  "The data could not be opened: Quendrix stops.\n\n" + DiskFullMessage(YearFile())},
                 {"nothing to write", 10, true,
                  "The list of most used third parties could not be regenerated.\n\n" + DiskFullMessage(YearFile())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName::Rmdir(DataFolder(), wxPATH_RMDIR_RECURSIVE);
        MakeReadyBase(DataFolder(), "Quendrix", "2024");
        Execute(GeneralFile(), wxString::Format("UPDATE Ordinals SET Ordinal = %d", c.counter));
        FullDisk disk;
        Accounts* f = ShowFrame();
        disk.Fill();
        MessagesAnswered answers;
        f->RunStartupSequence();
        EXPECT_EQ(answers.messages, std::vector<wxString>{c.message});
        disk.Free();
        if (c.opens) {
            EXPECT_EQ(f->DisplayedAccount, "Compte courant");
            CloseFrame();
        } else {
            EXPECT_TRUE(PumpUntil([this] { return !frame.get(); }, 10000)) << "the frame stayed without its data";
        }
    }
}

} // namespace
