// Another program holding the yearly file's write lock while the user works: the program waits a
// few seconds, says which file is in use, and every window works afterwards.
#include "mainframe/gui/Accounts.h"

#include "accounts/gui/RevizizIrodazu.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/CheckedYearFiles.h"
#include "datastore/gui/Information.h"
#include "entry/gui/MouvementCC.h"
#include "mainframe/FrameIds.h"
#include "pending/gui/DetailDesOperations.h"
#include "reference/gui/Categories.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/Elapsed.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {

// Answers each message box with OK and lets every other dialog really show, as a user meets them:
// a dialog left in a modal loop that nothing ends stays up here as it did for the user.
// Ends the loop of any transaction dialog found on the screen, and remembers it: a dialog whose
// modal loop no button ends would otherwise hold the test as it held the user.
class StuckDialogWatch {
public:
    StuckDialogWatch() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                if (!dynamic_cast<MouvementCC*>(window) || !window->IsShown()) continue;
                stuck = true;
                if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit(wxID_CANCEL);
            }
        });
        m_timer.Start(500);
    }
    bool stuck = false;

private:
    wxTimer m_timer;
};

// The please-wait box as the opening shows it: its size and its text at each showing.
struct ShownBoxes : wxEventFilter {
    ShownBoxes() { wxEvtHandler::AddFilter(this); }
    ~ShownBoxes() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT && wxDynamicCast(event.GetEventObject(), Information))
            ++paints;
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) {
            if (auto* box = wxDynamicCast(event.GetEventObject(), Information)) {
                sizes.push_back(box->GetClientSize());
                texts.push_back(box->Text && box->Text->IsShown() ? box->Text->GetLabel() : wxString());
                textSizes.push_back(box->Text ? box->Text->GetBestSize() : wxSize());
            }
        }
        return Event_Skip;
    }
    std::vector<wxSize> sizes, textSizes;
    std::vector<wxString> texts;
    int paints = 0;
};

class OtherProgramLockTest : public DataFolderFrameTest {
protected:
    wxString DataFolder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString YearFile() const { return DataFolder() + "Quendrix2024.db"; }
    wxString GeneralFile() const { return DataFolder() + "Quendrix.db"; }
    void Execute(const wxString& path, const wxString& sql) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        db.ExecuteUpdate(sql);
    }
    // A base whose pending row 5 is due at the opening, the general counter ahead of it.
    void MakeBaseWithADueRow() {
        MakeReadyBase(DataFolder(), "Quendrix", "2024");
        Execute(GeneralFile(), "UPDATE Ordinals SET Ordinal = 10");
        wxSQLite3Database year;
        year.Open(YearFile(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 5, "Compte courant", "2024-05-02", "Garage", "D");
    }
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }
    // Starts the program while another program holds the write lock of `file`; the messages shown.
    std::vector<wxString> StartUnderALockOn(const wxString& file) {
        Accounts* f = ShowFrame();
        OtherProgramLock other(file);
        EXPECT_TRUE(other.Holds());
        MessagesAnswered answers;
        f->RunStartupSequence();
        return answers.messages;
    }
};

// What the opening says of the list of most used third parties when another program holds `file`:
// not regenerated under a lock on the year, regenerated without its month under one on the
// general base. Either way the next opening rebuilds it.
wxString ShortlistUnderALockMessage(const wxString& file, bool listWritten) {
    return (listWritten
                ? wxString(
                      "The list of most used third parties was regenerated, but the month of this could not "
                      "be recorded: it will be regenerated again at the next opening.")
                : wxString("The list of most used third parties could not be regenerated.")) +
           "\n\n" + FileInUseMessage(file);
}

template <class Dialog> ExpectScripted<Dialog> Opens() {
    return ExpectScripted<Dialog>([](Dialog*) { return int(wxID_CANCEL); });
}

TEST_F(OtherProgramLockTest, NewTransactionSaysWhichFileIsInUseAndLeavesEveryWindowWorking) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    Accounts* f = StartFrame();
    {
        OtherProgramLock other(YearFile());
        ASSERT_TRUE(other.Holds());
        StuckDialogWatch watch;
        MessagesAnswered answers;
        const Elapsed clock;
        ClickButton(f->NewTransactionButton);
        const auto waited = clock();
        EXPECT_FALSE(watch.stuck) << "the transaction dialog stayed in a modal loop nothing ends";
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0], FileInUseMessage(YearFile()));
        // The busy timeout, not wxSQLite3's minute: the limit leaves room for a loaded machine.
        EXPECT_LT(waited, std::chrono::seconds(20)) << "the program waited " << ShownMs{waited};
    }
    // Once the other program has let go, the frame's windows open and the frame closes.
    wxTEST_DIALOG(Command(frameid::Categories), Opens<Categories>());
    wxTEST_DIALOG(Command(frameid::AccountsManagement), Opens<RevizizIrodazu>());
    wxTEST_DIALOG(Command(frameid::PendingTransactions), Opens<DetailDesOperations>());
    wxTEST_DIALOG(ClickButton(f->NewTransactionButton), Opens<MouvementCC>());
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());
    wxTEST_DIALOG(f->Close(), ExpectNoDialog());
    EXPECT_TRUE(PumpUntil([this] { return !frame.get(); }, 10000)) << "the frame ignored the close request";
}

// A command whose write meets another program's lock on the general base: the frame's message says
// the operation was abandoned and names the file in use, not SQLite's "database is locked".
TEST_F(OtherProgramLockTest, ACommandKeptFromTheGeneralBaseNamesTheFile) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    Accounts* f = StartFrame();
    const int id = wxWindow::NewControlId();
    f->Bind(
        wxEVT_MENU,
        [f](wxCommandEvent&) {
            WriteTransaction tr(*f->GeneralDatabase);
            f->GeneralDatabase->ExecuteUpdate("UPDATE Ordinals SET Ordinal = Ordinal + 1");
            tr.Commit();
        },
        id);
    OtherProgramLock other(GeneralFile());
    ASSERT_TRUE(other.Holds());
    wxString said;
    wxTEST_DIALOG(Command(id), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("Database Error\n\nOperation abandoned\n\n")) << said;
    EXPECT_TRUE(said.EndsWith(FileInUseMessage(GeneralFile()))) << said;
    EXPECT_TRUE(f->GeneralDatabase->GetAutoCommit());
}

// A trigger another program put in the yearly file refuses a command's write: the frame's message
// names that file with the trigger's words, though the general base is open beside it.
TEST_F(OtherProgramLockTest, ACommandATriggerRefusesNamesTheFileThatHoldsTheTrigger) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    Execute(YearFile(),
            "CREATE TRIGGER Refuse BEFORE INSERT ON Tiers BEGIN SELECT RAISE(ABORT, 'kept as it is'); END");
    Accounts* f = StartFrame();
    const int id = wxWindow::NewControlId();
    f->Bind(
        wxEVT_MENU,
        [f](wxCommandEvent&) {
            WriteTransaction tr(*f->YearDatabase);
            f->YearDatabase->ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Garage')");
            tr.Commit();
        },
        id);
    wxString said;
    wxTEST_DIALOG(Command(id), ExpectMessage(wxOK).Capture(&said));
    EXPECT_EQ(said, "Database Error\n\nOperation abandoned\n\n" +
                        TriggerRefusalMessage(YearFile(), "kept as it is"));
    EXPECT_TRUE(said.Contains("'" + YearFile() + "'")) << said;
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());
}

TEST_F(OtherProgramLockTest, StartUpShowsThePleaseWaitBoxThenSaysWhichFileIsInUse) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    OtherProgramLock other(YearFile());
    ASSERT_TRUE(other.Holds());
    Accounts* f = ShowFrame();
    ShownBoxes shown;
    // What the screen shows while the opening waits, taken from outside the blocked event loop.
    std::thread screenshot;
    if (const char* dir = std::getenv("QX_SCREENSHOT_DIR")) {
        const std::string command = std::string("sleep 2; xwd -root -silent | /usr/bin/convert xwd:- ") + dir +
                                    "/startup-under-another-programs-lock.png";
        screenshot = std::thread([command] { (void)!std::system(command.c_str()); });
    }
    const Elapsed clock;
    wxTEST_DIALOG(f->RunStartupSequence(),
                  ExpectMessage(wxOK, ShortlistUnderALockMessage(YearFile(), false), "Message"));
    const auto waited = clock();
    if (screenshot.joinable()) screenshot.join();
    EXPECT_LT(waited, std::chrono::seconds(20)) << "the opening waited " << ShownMs{waited};
    ASSERT_FALSE(shown.sizes.empty()) << "no please-wait box was shown";
    for (size_t i = 0; i < shown.sizes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.texts[i], "Loading data");
        EXPECT_GE(shown.sizes[i].x, shown.textSizes[i].x);
        EXPECT_GE(shown.sizes[i].y, shown.textSizes[i].y);
        EXPECT_GT(shown.textSizes[i].x, 20);
    }
    EXPECT_GE(shown.paints, static_cast<int>(shown.sizes.size())) << "the box was not drawn before the wait";
    EXPECT_FALSE(f->PleaseWait->IsShown());
    // The year is open and shown all the same; only the list of most used third parties waits for
    // the next opening.
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
}

// Another program holds last year's file so that it cannot even be read, and no earlier start left
// anything known of that file: the start names that file as used by another program, once, without
// any word of an update, and opens the current year.
TEST_F(OtherProgramLockTest, StartUpUnderAnExclusiveLockOnLastYearNamesThatFile) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    const wxString lastYear = DataFolder() + "Quendrix2023.db";
    MakeYearFile(lastYear, "Quendrix");
    // The program made the file, and a user account of its own would know it: another one does not.
    ASSERT_TRUE(wxRemoveFile(YearFilesMemoPath()));
    OtherProgramExclusiveLock other(lastYear);
    ASSERT_TRUE(other.Holds());
    Accounts* f = ShowFrame();
    ShownBoxes shown;
    MessagesAnswered answers;
    const Elapsed clock;
    f->RunStartupSequence();
    const auto waited = clock();
    EXPECT_EQ(answers.messages, std::vector<wxString>{FileInUseMessage(lastYear)});
    for (const wxString& text : shown.texts)
        EXPECT_EQ(text, "Loading data") << "an update was announced";
    EXPECT_LT(waited, std::chrono::seconds(20)) << "the opening waited " << ShownMs{waited};
    ASSERT_FALSE(f->IsBeingDestroyed());
    EXPECT_EQ(f->OpenYearFile, YearFile());
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
}

TEST_F(OtherProgramLockTest, StartUpUnderALockOnTheGeneralBaseOpensTheYearAndSaysWhichFileIsInUse) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    // A counter ahead of the year: the opening has nothing it must write to the general base.
    Execute(GeneralFile(), "UPDATE Ordinals SET Ordinal = 10");
    Accounts* f = ShowFrame();
    {
        OtherProgramLock other(GeneralFile());
        ASSERT_TRUE(other.Holds());
        ShownBoxes shown;
        MessagesAnswered answers;
        const Elapsed clock;
        f->RunStartupSequence();
        const auto waited = clock();
        EXPECT_LT(waited, std::chrono::seconds(20)) << "the opening waited " << ShownMs{waited};
        // Only the date of the list of most used third parties waits for a later opening.
        EXPECT_EQ(answers.messages, std::vector<wxString>{ShortlistUnderALockMessage(GeneralFile(), true)});
        ASSERT_FALSE(shown.texts.empty()) << "no please-wait box was shown";
        for (const wxString& text : shown.texts)
            EXPECT_EQ(text, "Loading data");
        EXPECT_FALSE(f->PleaseWait->IsShown());
        EXPECT_EQ(f->DisplayedAccount, "Compte courant");
        EXPECT_TRUE(f->GeneralDatabase->GetAutoCommit());
        SaveScreenshotIfAsked("startup-under-a-lock-on-the-general-base");
    }
    // Once the other program has let go, a transaction takes its number from the general base.
    wxTEST_DIALOG(ClickButton(f->NewTransactionButton), Opens<MouvementCC>());
    EXPECT_EQ(f->GeneralDatabase->ExecuteScalar("SELECT Ordinal FROM Ordinals"), 10);
    EXPECT_EQ(GetNextOrdinal(*f->GeneralDatabase), "11");
}

TEST_F(OtherProgramLockTest, StartUpThatMustRaiseTheCounterUnderALockOnTheGeneralBaseSaysSoAndCloses) {
    // The general counter (0) is behind the year's transaction 1: numbers would be given twice.
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    OtherProgramLock other(GeneralFile());
    ASSERT_TRUE(other.Holds());
    Accounts* f = ShowFrame();
    wxString said;
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("The data could not be opened: Quendrix stops.")) << said;
    EXPECT_TRUE(said.Contains(FileInUseMessage(GeneralFile()))) << said;
    EXPECT_TRUE(PumpUntil([this] { return !frame.get(); }, 10000)) << "the frame stayed without its data";
    other.Release();
    wxSQLite3Database general;
    general.Open(GeneralFile(), wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(general.ExecuteScalar("SELECT Ordinal FROM Ordinals"), 0);
}

TEST_F(OtherProgramLockTest, StartUpUnderALockOnTheYearWithDueRowsSaysTheyWillBePostedLater) {
    MakeBaseWithADueRow();
    Accounts* f = ShowFrame();
    {
        OtherProgramLock other(YearFile());
        ASSERT_TRUE(other.Holds());
        ShownBoxes shown;
        MessagesAnswered answers;
        f->RunStartupSequence();
        const wxString posting = "The pending transactions now due could not be posted: they stay pending, and will "
                                 "be posted at a later opening.\n\n" +
                                 FileInUseMessage(YearFile());
        // Said once, first, as it happened: the display's own move of the row fails for the same
        // cause and adds nothing; then the list of most used third parties that could not be written.
        EXPECT_EQ(answers.messages,
                  (std::vector<wxString>{posting, ShortlistUnderALockMessage(YearFile(), false)}));
        ASSERT_FALSE(shown.texts.empty()) << "no please-wait box was shown";
        EXPECT_EQ(shown.texts[0], "Loading data");
        EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    }
    EXPECT_EQ(f->YearDatabase->ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Ordinal = 5"), 1);
}

// The general base held: the posting can take no number, but the display moves the shown account's
// due row into the statement all the same. Nothing stayed pending, so nothing says it did.
TEST_F(OtherProgramLockTest, StartUpUnderALockOnTheGeneralBaseWithDueRowsListsThemAndSaysNoneStayPending) {
    MakeBaseWithADueRow();
    const std::vector<wxString> messages = StartUnderALockOn(GeneralFile());
    // Only the date of the list of most used third parties waits for a later opening.
    EXPECT_EQ(messages, std::vector<wxString>{ShortlistUnderALockMessage(GeneralFile(), true)});
    EXPECT_EQ(frame->DisplayedAccount, "Compte courant");
    EXPECT_EQ(frame->YearDatabase->ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 5"), 1);
    EXPECT_GE(frame->Statement().FindOrdinal(5), 0) << "the row posted by the display is not listed";
}

// The general base held: the posting takes no number, and the statement shown posts its own
// account's due row itself; the other account's row stays pending. The user reads which.
TEST_F(OtherProgramLockTest, StartUpUnderALockWithDueRowsInTwoAccountsSaysWhichWerePostedAndWhichWait) {
    MakeBaseWithADueRow();
    {
        wxSQLite3Database year;
        year.Open(YearFile(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, "Livret", "Savings", 1);
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 6, "Livret", "2024-05-03", "Banque", "C");
    }
    const std::vector<wxString> messages = StartUnderALockOn(GeneralFile());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].StartsWith(
        "Not every pending transaction now due could be posted.\n\nPosted, per account: 'Compte courant' "
        "(1).\nStill pending, to be posted at a later opening: 'Livret' (1).\n\n"))
        << messages[0];
    EXPECT_TRUE(messages[0].Contains(FileInUseMessage(GeneralFile()))) << messages[0];
    // Only the date of the list of most used third parties waits for a later opening.
    EXPECT_EQ(messages[1], ShortlistUnderALockMessage(GeneralFile(), true));
    EXPECT_EQ(frame->DisplayedAccount, "Compte courant");
    EXPECT_GE(frame->Statement().FindOrdinal(5), 0) << "the row posted by the display is not listed";
    EXPECT_EQ(frame->YearDatabase->ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Ordinal = 6"), 1);
}

// A sub-category stored without its main one (by an earlier version, or another program) is
// repaired at the opening; under another program's lock on the year the user reads which file
// keeps it from being written, as for every other write.
TEST_F(OtherProgramLockTest, StartUpUnderALockOnTheYearSaysWhichFileKeepsTheCategoryRepairBack) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    Execute(GeneralFile(), "UPDATE Ordinals SET Ordinal = 10");
    Execute(YearFile(), "INSERT INTO Categories (Categorie) VALUES ('Obseques:Contrat')");
    EXPECT_EQ(
        StartUnderALockOn(YearFile()),
        (std::vector<wxString>{"Opening the year, the main categories missing for some sub-categories could "
                               "not be added: they are listed all the same, and a later opening adds them.\n"
                               "Load tables update categories failed\n\n" +
                                   FileInUseMessage(YearFile()),
                               ShortlistUnderALockMessage(YearFile(), false)}));
    EXPECT_EQ(frame->DisplayedAccount, "Compte courant");
    EXPECT_EQ(frame->YearDatabase->ExecuteScalar("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Obseques'"), 0);
}

} // namespace
