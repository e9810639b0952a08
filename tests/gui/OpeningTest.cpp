// The main window opening a data folder end to end, on real files: the first start, a base with
// only last year's file, switching years, another base, Import base and the database location.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"

#include "accounts/gui/Compte.h"
#include "common/DatabaseOpening.h"
#include "common/gui/TransactionList.h"
#include "datastore/NextYearCreation.h"
#include "datastore/Startup.h"
#include "datastore/gui/ChoixDisque.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "datastore/gui/FiscalYear.h"
#include "datastore/gui/Information.h"
#include "datastore/gui/Years.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "common/gui/ScreenMetrics.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/Elapsed.h"
#include "tests/support/OtherCopy.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/gui/AccountDialogScripts.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"

#include <functional>
#include <memory>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

// Opens data folders in the real main window, built on the files each test puts on the fixture's
// drives, and checks both the window's fields and the files left on disk. A test first makes its
// base and closes its own connections, then either shows the frame and runs the startup sequence
// itself under a script of expected dialogs, or takes a window already opened when the opening is
// only the starting point. Menu commands are sent as events, and folder choosers are replaced by
// functions. Files are read back through separate read-only connections. The last test also spawns
// a second process, which gets this process's environment, to write into the open year's file.
extern char** environ;

namespace {

// Spelled out in full, so that a changed wording in the window makes the first-start test fail.
const wxString kNoAccountText = "Without an account, it is impossible to use this application.\n\nTo add an "
                                "account, use menu entry 'Management/Accounts (Add)'";
// The version number in this title is the same one that the upgrade test looks for in table
// Versions, so the two have to change together.
const wxString kTitle = "Quendrix (Version 2.2088 26/11/2023 23:06)";

// The Years window: checks it, then clicks a cell.
class PickYear : public wxExpectModalBase<Years, PickYear> {
public:
    // Row and column count from 0, with the years running from the oldest: with files for 2022,
    // 2023 and 2024, cell (0, 1) is 2023. The optional check runs on the filled window before the
    // cell is clicked.
    PickYear(int row, int column, std::function<void(Years*)> check = nullptr)
        : m_row(row), m_column(column), m_check(std::move(check)) {}

protected:
    // Runs in place of the modal loop: wxTEST_DIALOG's hook catches ShowModal before the window
    // appears, and the value returned here is what the caller of ShowModal receives.
    int OnInvoked(Years* dlg) const override {
        // A dialog that is really shown gets this transfer while it is initialised. The hook cuts
        // in before that, so the call has to be made by hand ahead of the check and the click.
        dlg->TransferDataToWindow();
        if (m_check) m_check(dlg);
        dlg->ChooseCell(m_row, m_column);
        return dlg->GetReturnCode();
    }
    int m_row, m_column;
    std::function<void(Years*)> m_check;
};

class Opening : public DataFolderFrameTest {
protected:
    // Ends with a slash, so file names can be appended directly and the value compares equal to
    // the window's own DataFolder. Messages that show the folder without the slash are matched
    // through BeforeLast('/').
    wxString DataFolder() const { return drives.Drive('D') + "/Quendrix/"; }
    // Reads one integer from the file over its own connection, so it sees what has been committed
    // to disk and not what the window holds in memory. The read-only flag also means that a
    // missing file raises an exception instead of being created. It serves for any single integer,
    // not only for counts.
    static int Count(const wxString& file, const wxString& sql) {
        wxSQLite3Database db;
        db.Open(file, wxEmptyString, WXSQLITE_OPEN_READONLY);
        return db.ExecuteScalar(sql);
    }
    // A yearly file of the data folder with the account of Rank 0 and a transaction.
    void AddYear(const wxString& label) {
        // The label gives both the file name and the date of the transaction: "2022" makes
        // Quendrix2022.db with a row dated 2022-03-04. Tests call this after MakeReadyBase has
        // made the folder.
        const wxString path = DataFolder() + "Quendrix" + label + ".db";
        MakeYearFile(path, "Quendrix");
        wxSQLite3Database year;
        // Without the create flag, a wrong path fails here instead of leaving a new empty database
        // that the window would then find.
        year.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // This is the name of the account shown in the ready-made base too, so a switch of year
        // finds the displayed account again.
        DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
        DataFolderFixture::AddMovement(year, "Mouvements", 1, "Compte courant", label + "-03-04", "Garage",
                                       "D");
    }

};

TEST_F(Opening, FirstStartMakesTheBaseAndCancelledAccountLeavesOnlyManagement) {
    Accounts* f = ShowFrame();
    // The dialogs must come in exactly this order: drive, folder notice, hints, exercise dates,
    // first-account notice, account form, final warning. One that is missing, extra or out of turn
    // fails the test.
    wxTEST_DIALOG(
        f->RunStartupSequence(), PickDrive("D"),
        ExpectMessage(wxOK, "Annual data bases will be created in folder '" + DataFolder() + "'", "Message"),
        ExpectMessage(wxOK, FirstStartHintsText(), "Message"), CalendarYear(),
        ExpectMessage(wxOK, kFirstAccountText, "Message"), wxExpectDismissableModal<Compte>(wxID_CANCEL),
        ExpectMessage(wxOK, kNoAccountText, "Message"));
    // Cancelling the account leaves the window alive, whereas cancelling the drive choice in the
    // next test ends it. The checks below read the frame, hence the assertion.
    ASSERT_FALSE(f->IsBeingDestroyed());
    EXPECT_TRUE(f->FirstStart);
    EXPECT_EQ(f->GetTitle(), kTitle);
    EXPECT_EQ(f->DataFolder, DataFolder());
    EXPECT_TRUE(wxFileName::FileExists(DataFolder() + "Quendrix.db"));
    EXPECT_TRUE(wxFileName::DirExists(DataFolder() + "ExcelDir"));
    // Packs both months into one number: January as start and December as end give 1 * 100 + 12 =
    // 112.
    EXPECT_EQ(Count(DataFolder() + "Quendrix.db",
                    "SELECT MonthStartOfExercise * 100 + MonthEndOfExercise FROM "
                    "ExerciseDates"),
              112);
    // A blank current year in its final format.
    const wxString year = DataFolder() + "Quendrix2024.db";
    ASSERT_TRUE(wxFileName::FileExists(year));
    EXPECT_EQ(Count(year, "SELECT COUNT(*) FROM TousLesComptes"), 0);
    EXPECT_EQ(Count(year, "SELECT COUNT(*) FROM Instruments"), 23);
    EXPECT_EQ(Count(year, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'MostUsedTiers'"), 1);

    // Only the Management menu (and Help) can be used.
    wxMenuBar* bar = f->MenuBar;
    // Compares each menu's state with the one it should have, so a menu left enabled by mistake
    // fails just as a disabled Management menu does.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        EXPECT_EQ(bar->IsEnabledTop(i), i == kManagementMenu || i == bar->GetMenuCount() - 1)
            << bar->GetMenuLabelText(i);
    EXPECT_FALSE(f->AccountsButton->IsEnabled());
    EXPECT_FALSE(f->QueryButton->IsEnabled());
    EXPECT_EQ(f->SharedLists.accountCount, 0);
    EXPECT_EQ(f->PleaseWait, nullptr) << "a new base shows no please-wait box";
    EXPECT_TRUE(f->SharedLists.mostUsedThirdParties.empty());
    SaveScreenshotIfAsked("opening-no-account");
}

TEST_F(Opening, NoDriveChosenEndsTheProgramWithNothingMade) {
    Accounts* f = ShowFrame();
    wxTEST_DIALOG(
        f->RunStartupSequence(), wxExpectDismissableModal<ChoixDisque>(wxID_CANCEL),
        ExpectMessage(wxOK,
                      "Without a drive unit to store the data, it is impossible to use the application.\n\n"
                      "Restart the application and select a disk drive",
                      "Message"));
    // Destroying a top-level window only queues it for deletion at idle time, so the pointer can
    // still be read at this point.
    EXPECT_TRUE(f->IsBeingDestroyed());
    for (char drive : {'C', 'D', 'E', 'Z'})
        EXPECT_FALSE(wxFileName::DirExists(drives.Drive(drive) + "/Quendrix"));
}

TEST_F(Opening, FirstAccountOfANewBaseIsShown) {
    // The folder exists but holds no database. The opening then skips the drive question and the
    // first-start notices, and the script begins with the exercise dates.
    wxFileName::Mkdir(DataFolder(), 0700, wxPATH_MKDIR_FULL);
    Accounts* f = ShowFrame();
    // The account made in the form is displayed at once. As it has no rows yet, the statement
    // reports an empty period, which is the last message of the script.
    wxTEST_DIALOG(f->RunStartupSequence(), CalendarYear(), ExpectMessage(wxOK, kFirstAccountText, "Message"),
                  NewSavingsAccount(),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n ", "Message"));
    EXPECT_FALSE(f->FirstStart) << "the folder was there: no first start";
    EXPECT_EQ(f->DisplayedAccount, "Epargne");
    EXPECT_EQ(f->DisplayedAccountType, "Savings");
    ASSERT_NE(f->StatementList, nullptr);
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Epargne");
    EXPECT_EQ(f->SharedLists.accountNames.size(), 1u);
    EXPECT_EQ(Count(DataFolder() + "Quendrix2024.db",
                    "SELECT COUNT(*) FROM TousLesComptes WHERE Compte = 'Epargne'"),
              1);
    EXPECT_TRUE(f->MenuBar->IsEnabledTop(kYearMenu));
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::ImportQif));
}

TEST_F(Opening, AFirstLoanShowsTheLoanHeaderAtOnce) {
    wxFileName::Mkdir(DataFolder(), 0700, wxPATH_MKDIR_FULL);
    Accounts* f = ShowFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), CalendarYear(), ExpectMessage(wxOK, kFirstAccountText, "Message"),
                  NewCashAccount("Loan", "Pret", "-100", "500"), ExpectMessage(wxOK, "No transactions recorded for the period\n\n ", "Message"));
    // The two headings depend on the account type, so a wrong type stops the test here rather than
    // showing up as a wrong label.
    ASSERT_EQ(f->DisplayedAccountType, "Loan");
    // The same heading reads "To come" for a checking account. Finding "Limit" straight after the
    // creation shows that the header was set for the type without another account being displayed
    // first.
    EXPECT_EQ(f->ToComeHeading->GetLabel(), "Limit");
    EXPECT_EQ(f->ProjectedHeading->GetLabel(), "Available");
}

TEST_F(Opening, OnlyLastYearsBaseMakesThisYearsAndShowsItsFirstAccount) {
    MakeReadyBase(DataFolder(), "Quendrix", "2023");
    {
        wxSQLite3Database last;
        last.Open(DataFolder() + "Quendrix2023.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // A second account of Rank 1 makes the choice of the account of Rank 0, checked below, a
        // real one.
        DataFolderFixture::AddCashAccount(last, "Livret", "Savings", 1);
        // A pending row of this year, which the new year receives and the opening posts.
        DataFolderFixture::AddMovement(last, "MouvementsEnAttente", 7, "Compte courant", "2024-02-01",
                                       "Boulangerie", "D");
    }
    Accounts* f = ShowFrame();
    // The creation report is the only dialog: posting the due row and loading the statement must
    // stay silent.
    wxTEST_DIALOG(f->RunStartupSequence(),
                  ExpectMessage(wxOK, NextYearCreationReport("2023", "2024", "Quendrix2024.db"), "Message"));
    ASSERT_FALSE(f->IsBeingDestroyed());
    EXPECT_EQ(f->GetTitle(), kTitle);
    const wxString year = DataFolder() + "Quendrix2024.db";
    ASSERT_TRUE(wxFileName::FileExists(year));
    EXPECT_EQ(f->OpenYearFile, year);
    EXPECT_NE(f->General.databaseFileList.Index(year), wxNOT_FOUND);
    ASSERT_EQ(f->YearLabels.size(), 2u);
    EXPECT_EQ(f->YearLabels[1], "2024");

    // The account of Rank 0 is shown with the row posted at this opening.
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Compte courant");
    // The row of 2024-02-01 starts as pending in the 2023 file, moves to the pending rows of 2024
    // and, being before the cut-off of 2024-06-30, is posted. That leaves one row in Mouvements,
    // none pending in either file and one line in the statement.
    EXPECT_EQ(Count(year, "SELECT COUNT(*) FROM Mouvements WHERE DateOperation = '2024-02-01'"), 1);
    EXPECT_EQ(Count(year, "SELECT COUNT(*) FROM MouvementsEnAttente"), 0);
    EXPECT_EQ(Count(DataFolder() + "Quendrix2023.db", "SELECT COUNT(*) FROM MouvementsEnAttente"), 0);
    EXPECT_EQ(f->Statement().ListedCount(), 1);
    EXPECT_EQ(f->PendingCutoffDate, "2024-06-30");
    EXPECT_TRUE(f->AccountsButton->IsEnabled());
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::ImportQif));
    // The menu label can carry a mnemonic mark and an accelerator, which are stripped so that only
    // the wording is compared.
    EXPECT_EQ(wxStripMenuCodes(f->MenuBar->GetLabel(frameid::NewYearCreation)), "Create a base for 2025");
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::NewYearCreation));
    // Creation and update exclude each other: 2024 is the newest year, so there is no file for
    // 2025 that could be updated.
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::NewYearUpdate));
    // A loading done within the please-wait delay puts up no box; one put up is hidden again.
    if (f->PleaseWait) {
        EXPECT_EQ(f->PleaseWait->GetTitle(), "Loading data");
        EXPECT_FALSE(f->PleaseWait->IsShown());
    }
    // The transaction numbers go on after the highest one of the file.
    EXPECT_GE(Count(DataFolder() + "Quendrix.db", "SELECT Ordinal FROM Ordinals"),
              Count(year, "SELECT MAX(Ordinal) FROM Mouvements"));
    SaveScreenshotIfAsked("opening-last-year-only");
}

// The upgrade puts the box up at once; the loading that follows it keeps that box up under its own
// title, and the box goes once, when the window lists the year's rows.
TEST_F(Opening, AnUpgradeOfTheGeneralDatabaseHandsItsPleaseWaitBoxToTheLoading) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    {
        wxSQLite3Database general;
        general.Open(DataFolder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // A version older than the program's own makes the upgrade run. The last check of this
        // test finds the current version written back in this table.
        general.ExecuteUpdate("UPDATE Versions SET Version = '2.1000'");
    }
    Accounts* f = ShowFrame();
    // The box coming up, each new title it is drawn with, and the box going.
    struct BoxEvents : wxEventFilter {
        explicit BoxEvents(Accounts* frame) : frame(frame) {}
        // A filter sees the application's events before their handlers do. Returning Event_Skip on
        // every path lets normal processing go on, so watching does not change what the window
        // does.
        int FilterEvent(wxEvent& event) override {
            auto* box = wxDynamicCast(event.GetEventObject(), Information);
            if (!box) return Event_Skip;
            // Keeps the identity of each box seen. If the loading made a box of its own instead of
            // taking over the upgrade's, the set would hold two pointers.
            boxes.insert(box);
            if (event.GetEventType() == wxEVT_SHOW) {
                const bool shown = static_cast<wxShowEvent&>(event).IsShown();
                seen.push_back(shown ? "shown" : "hidden");
                // Taken at the very moment the box goes, because a count read after the opening
                // could not tell whether the rows were there before or after it. The initial -1
                // stands for a box that was never hidden, 0 for a list absent or still empty.
                if (!shown) rowsWhenHidden = frame->StatementList ? frame->StatementList->GetItemCount() : 0;
            } else if (event.GetEventType() == wxEVT_PAINT && box->GetTitle() != lastTitle) {
                // Titles are noted on painting, so one that was set but never drawn does not
                // count. Comparing with the last title keeps repeated paints from adding entries.
                lastTitle = box->GetTitle();
                seen.push_back(lastTitle);
            }
            return Event_Skip;
        }
        Accounts* frame;
        std::vector<wxString> seen;
        wxString lastTitle;
        std::set<Information*> boxes;
        int rowsWhenHidden = -1;
    } box(f);
    // The filter list is global and keeps only the pointer, so the filter has to be taken off
    // again before the local object goes out of scope.
    wxEvtHandler::AddFilter(&box);
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    wxEvtHandler::RemoveFilter(&box);
    EXPECT_EQ(box.seen, (std::vector<wxString>{"shown", "Patience, installing the new version", "Loading data",
                                               "hidden"}));
    EXPECT_GT(box.rowsWhenHidden, 0) << "the box went before the window listed the year's rows";
    // One box in all, and it is the one the frame still holds: the upgrade's box was handed on and
    // hidden, not replaced.
    EXPECT_EQ(box.boxes, std::set<Information*>{f->PleaseWait});
    EXPECT_FALSE(f->PleaseWait->IsShown());
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_EQ(Count(DataFolder() + "Quendrix.db", "SELECT COUNT(*) FROM Versions WHERE Version = '2.2088'"),
              1);
}

TEST_F(Opening, AQuickLoadingShowsItsRowsWithoutAPleaseWaitBox) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    Accounts* f = ShowFrame();
    struct ShownBoxes : wxEventFilter {
        int FilterEvent(wxEvent& event) override {
            // Hiding a window sends wxEVT_SHOW as well, so a box that came and went would count 2.
            // The test only needs to tell 0 from anything else.
            if (event.GetEventType() == wxEVT_SHOW && wxDynamicCast(event.GetEventObject(), Information))
                ++shows;
            return Event_Skip;
        }
        int shows = 0;
    } shown;
    wxEvtHandler::AddFilter(&shown);
    const Elapsed clock;
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    // Times the whole startup sequence, not a single step. That makes the limit below certain: if
    // everything together took 300 ms, no step inside it can have lasted 500 ms, and a box shown
    // would be an error.
    const auto took = clock();
    wxEvtHandler::RemoveFilter(&shown);
    // The box comes up only once a step has run for the opening's delay (500 ms): a loading done
    // within it shows none. One that a loaded machine kept longer may show it, and hides it again.
    if (took < std::chrono::milliseconds(500)) {
        EXPECT_EQ(shown.shows, 0) << "a loading of " << ShownMs{took} << " flashed the please-wait box";
        // A null pointer is the stronger check: the box was not even built, let alone hidden
        // early.
        EXPECT_EQ(f->PleaseWait, nullptr);
    } else {
        EXPECT_TRUE(!f->PleaseWait || !f->PleaseWait->IsShown()) << "the box stayed up";
    }
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_GT(f->StatementList->GetItemCount(), 0);
}

TEST_F(Opening, YearsAreSwitchedWithTheirCutoff) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    // Together with the ready base this gives three consecutive years, so the test can visit the
    // newest, the middle and the oldest one, each with a different state of the New year commands.
    AddYear("2022");
    AddYear("2023");
    {
        wxSQLite3Database general;
        general.Open(DataFolder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate("UPDATE Preferences SET DaysInAdvance = 10");
    }
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    // With 10 days in advance the cut-off is 2024-06-25, which puts the test's current day at
    // 2024-06-15. The later return to 2024 must give the same date again.
    EXPECT_EQ(f->PendingCutoffDate, "2024-06-25");

    wxTEST_DIALOG(f->ChooseYearInWindow(), PickYear(0, 1, [](Years* dlg) {
                      // The checks run before the cell is clicked. Three years fit in one row of
                      // ten columns, and the year now open, 2024 in column 2, is the one with the
                      // grey background.
                      EXPECT_EQ(dlg->Grid->GetNumberRows(), 1);
                      EXPECT_EQ(dlg->Grid->GetNumberCols(), 10);
                      EXPECT_EQ(dlg->Grid->GetCellValue(0, 0), "2022");
                      EXPECT_EQ(dlg->Grid->GetCellValue(0, 2), "2024");
                      EXPECT_EQ(dlg->Grid->GetCellBackgroundColour(0, 2), wxColour(192, 192, 192));
                  }));
    EXPECT_EQ(f->YearLabel, "2023");
    EXPECT_EQ(f->OpenYearFile, DataFolder() + "Quendrix2023.db");
    // The year 2023 is in column 1 of the window but has position 2 here, so the two numbers
    // cannot be used for one another.
    EXPECT_EQ(f->OpenYearFilePosition, 2);
    // Compared as text, this value sorts after any real date in year-month-day form, so a past
    // year has in effect no cut-off.
    EXPECT_EQ(f->PendingCutoffDate, "9999-99-99");
    // With an exercise from January to December, the period starts and ends in the same year.
    EXPECT_EQ(f->General.exercisePeriod.firstYear, 2023);
    EXPECT_EQ(f->General.exercisePeriod.lastYear, 2023);
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_EQ(f->Statement().ListedCount(), 1);
    EXPECT_EQ(f->StatementList->GetCell(0, kColThirdParty), "Garage");
    // The year before the newest: the base of the year after it, 2024, exists and may be brought up
    // to date.
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::NewYearCreation));
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::NewYearUpdate));
    EXPECT_EQ(wxStripMenuCodes(f->MenuBar->GetLabel(frameid::NewYearUpdate)), "Update the base for 2024");
    EXPECT_EQ(wxStripMenuCodes(f->MenuBar->GetLabel(frameid::NewYearGeneration)),
              "Generate opening balances and budget for 2023");
    SaveScreenshotIfAsked("opening-year-2023");

    // Closing the window chooses nothing.
    wxTEST_DIALOG(f->ChooseYearInWindow(), wxExpectDismissableModal<Years>(wxID_CANCEL));
    EXPECT_EQ(f->YearLabel, "2023");

    // The oldest year: the year after it exists, so it is updated, never created.
    wxTEST_DIALOG(f->ChooseYearInWindow(), PickYear(0, 0));
    EXPECT_EQ(f->YearLabel, "2022");
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::NewYearCreation));
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::NewYearUpdate));
    EXPECT_EQ(wxStripMenuCodes(f->MenuBar->GetLabel(frameid::NewYearUpdate)), "Update the base for 2023");

    // Back to the current year: the cut-off from today and the days in advance again.
    wxTEST_DIALOG(f->ChooseYearInWindow(), PickYear(0, 2));
    EXPECT_EQ(f->YearLabel, "2024");
    EXPECT_EQ(f->PendingCutoffDate, "2024-06-25");
    EXPECT_EQ(f->General.exercisePeriod.firstYear, 2024);
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::NewYearCreation));
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::NewYearUpdate));
}

TEST_F(Opening, AYearWithoutTheShownAccountShowsItsFirstWithTheDisplayOfItsType) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    // The name holds an accented letter, which needs the explicit UTF-8 conversion, and an
    // apostrophe, which would end the string early in any SQL text that pasted the name between
    // single quotes.
    const wxString loan = wxString::FromUTF8("Prêt d'honneur");
    {
        const wxString path = DataFolder() + "Quendrix2023.db";
        MakeYearFile(path, "Quendrix");
        wxSQLite3Database year;
        year.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, loan, "Loan", 0);
        DataFolderFixture::AddMovement(year, "Mouvements", 1, loan, "2023-05-02", "Banque", "C");
    }
    Accounts* f = StartFrame();
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    wxTEST_DIALOG(f->ChooseYearInWindow(), PickYear(0, 0));
    EXPECT_EQ(f->YearLabel, "2023");
    // The 2023 file has no account called "Compte courant", so the window cannot keep the
    // displayed account and falls back to the one of Rank 0, taking its type and headings with it.
    EXPECT_EQ(f->DisplayedAccount, loan);
    EXPECT_EQ(f->DisplayedAccountType, "Loan");
    EXPECT_EQ(f->ToComeHeading->GetLabel(), "Limit") << "a loan has the savings and loan display";
    EXPECT_EQ(f->Statement().ListedCount(), 1);
    // Back in 2024 the loan does not exist: the account of Rank 0 again.
    wxTEST_DIALOG(f->ChooseYearInWindow(), PickYear(0, 1));
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_EQ(f->ToComeHeading->GetLabel(), "To come");
}

TEST_F(Opening, AYearFileGoneSinceTheOpeningIsReportedAndNotMadeAgain) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    AddYear("2023");
    Accounts* f = StartFrame();
    // Removed only after the window has listed the years, so 2023 can still be picked although its
    // file is gone.
    ASSERT_TRUE(wxRemoveFile(DataFolder() + "Quendrix2023.db"));
    // The empty expected text leaves the wording open. The message is captured instead, and only
    // its beginning is checked.
    wxString shown;
    wxTEST_DIALOG(f->ChooseYearInWindow(), PickYear(0, 0),
                  ExpectMessage(wxOK, wxString(), "Message").Capture(&shown));
    EXPECT_TRUE(shown.StartsWith("Database Error")) << shown;
    // An SQLite open with the create flag would have left a new empty file under this name, which
    // a later opening would take for a real year.
    EXPECT_FALSE(wxFileName::FileExists(DataFolder() + "Quendrix2023.db"));
    EXPECT_FALSE(f->IsBeingDestroyed());
}

TEST_F(Opening, LastYearThatCannotBeCarriedOverStopsTheOpeningWithoutABlankYear) {
    wxFileName::Mkdir(DataFolder(), 0700, wxPATH_MKDIR_FULL);
    MakeGeneralDatabaseFile(DataFolder() + "Quendrix.db", 1, 12);
    // The temporary file object is closed at the end of this statement, so the text is on disk
    // before the window starts. It does not begin with SQLite's header, which gives the cause
    // "file is not a database" expected below.
    wxFFile(DataFolder() + "Quendrix2023.db", "w").Write("not a database");
    Accounts* f = ShowFrame();
    // The file is named first, with what to do, as every yearly file that cannot be brought to the
    // final format; the failed write's message then carries SQLite's cause.
    wxString named;
    wxTEST_DIALOG(
        f->RunStartupSequence(), ExpectMessage(wxOK, wxString(), "Message").Capture(&named),
        ExpectMessage(wxOK,
                      wxString(kNextYearCreationFailedMessage) + "\n\n" +
                          FileUnusableMessage(DataFolder() + "Quendrix2023.db", "file is not a database"),
                      "Message"));
    EXPECT_TRUE(named.Contains(DataFolder() + "Quendrix2023.db")) << named;
    EXPECT_TRUE(named.Contains("move it out of the data folder")) << named;
    // The blank 2024 file must not be left behind: the next start would find it and take the year
    // as created, without last year's accounts.
    EXPECT_FALSE(wxFileName::FileExists(DataFolder() + "Quendrix2024.db"));
    EXPECT_FALSE(f->YearDatabase->IsOpen());
    EXPECT_FALSE(f->IsBeingDestroyed());
}

TEST_F(Opening, AFailedUpgradeOfTheYearStopsTheOpening) {
    wxFileName::Mkdir(DataFolder(), 0700, wxPATH_MKDIR_FULL);
    MakeGeneralDatabaseFile(DataFolder() + "Quendrix.db", 1, 12);
    // A good 2023 file lies beside the broken one, so the test also shows that the opening ends
    // instead of turning to another year.
    MakeYearFile(DataFolder() + "Quendrix2023.db", "Quendrix");
    const wxString broken = DataFolder() + "Quendrix2024.db";
    {
        // A year file of no known format, in a folder last upgraded by an older version: the
        // year's upgrade runs and fails on it.
        wxSQLite3Database year;
        // The default flags create the file, unlike the other opens in these tests, which ask for
        // an existing one.
        year.Open(broken);
        year.ExecuteUpdate("CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Titre TEXT, Nombre INT)");
        wxSQLite3Database general;
        general.Open(DataFolder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate("UPDATE Versions SET Version = '2.2000'");
    }
    Accounts* f = ShowFrame();
    wxString shown;
    // Named once, with what to do: the opening does not try the year a second time, nor leave a
    // window with nothing but Help.
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK, wxString(), "Message").Capture(&shown));
    EXPECT_TRUE(shown.Contains(broken)) << shown;
    EXPECT_TRUE(shown.Contains("put back a copy of it from a backup")) << shown;
    // Here the window closes, whereas in the previous test, where last year could not be carried
    // over, it stays open without a year.
    EXPECT_TRUE(f->IsBeingDestroyed());
    wxSQLite3Database check;
    check.Open(broken, wxEmptyString, WXSQLITE_OPEN_READONLY);
    // The failed upgrade must not leave its work half done: the file still lacks the Mouvements
    // table that it lacked before.
    EXPECT_EQ(check.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Mouvements'"), 0);
}

TEST_F(Opening, AnotherBaseIsOpenedInPlaceOfTheFirst) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    const wxString other = drives.Drive('E') + "/Archives";
    // Both bases use the same file names and the same year, so only the folder and the renamed
    // account can tell which one is open.
    MakeReadyBase(other, "Quendrix", "2024");
    {
        wxSQLite3Database year;
        year.Open(other + "/Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The name links these three tables, so it has to change in all of them for the account to
        // keep its type and its row.
        year.ExecuteUpdate("UPDATE TousLesComptes SET Compte = 'Compte archive'");
        year.ExecuteUpdate("UPDATE ComptesCourants SET Compte = 'Compte archive'");
        year.ExecuteUpdate("UPDATE Mouvements SET Compte = 'Compte archive'");
    }
    Accounts* f = StartFrame();
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    // Stands in for the folder dialog. The folder is returned without a final slash, and the
    // window is expected to add one.
    f->FolderChooser = [&] { return other; };
    wxCommandEvent command(wxEVT_MENU, frameid::OpenDifferentBase);
    f->ProcessWindowEvent(command);
    EXPECT_EQ(f->DataFolder, other + "/");
    EXPECT_EQ(f->OpenYearFile, other + "/Quendrix2024.db");
    EXPECT_EQ(f->DisplayedAccount, "Compte archive");
    EXPECT_EQ(f->SharedLists.accountNames.size(), 1u);
    EXPECT_EQ(f->GetTitle(), kTitle);

    // A chooser closed without a folder changes nothing and says nothing.
    f->FolderChooser = [] { return wxString(); };
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectNoDialog());
    EXPECT_EQ(f->DataFolder, other + "/");
    EXPECT_TRUE(f->YearDatabase->IsOpen());
}

TEST_F(Opening, ASecondCopyOnTheSameDataStopsAndTheFirstKeepsRunning) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    OtherCopy first(DataFolder());
    // If the other process did not hold the folder, the window would open normally and the missing
    // message would point to the wrong cause.
    ASSERT_TRUE(first.Holds());
    Accounts* f = ShowFrame();
    wxTEST_DIALOG(f->RunStartupSequence(),
                  ExpectMessage(wxOK,
                                "Quendrix is already running on the data of folder '" +
                                    DataFolder().BeforeLast('/') + "'.\n\nThis copy stops.",
                                "Message"));
    // The refused copy is gone (or going) without waiting for anything else.
    EXPECT_TRUE(!frame.get() || frame->IsBeingDestroyed());
    EXPECT_TRUE(first.Running());

    // Once the first copy has ended, the data opens as usual.
    first.Quit();
    // The pointer is taken anew because the refused frame has been destroyed or is about to be.
    f = StartFrame();
    EXPECT_EQ(f->DataFolder, DataFolder());
    EXPECT_TRUE(f->YearDatabase->IsOpen());
}

TEST_F(Opening, AFolderThatCannotBeWrittenIsSaidSoAndNotTakenForAnotherCopy) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    ReadOnlyFolder readOnly(DataFolder());
    // Folder permissions do not stop a user such as root from writing. The refusal is therefore
    // tested first, so that such a machine fails here with a clear reason.
    ASSERT_TRUE(readOnly.RefusesWrites()) << "no way to make the folder read-only here";
    Accounts* f = ShowFrame();
    wxTEST_DIALOG(f->RunStartupSequence(),
                  ExpectMessage(wxOK,
                                "The data folder '" + DataFolder().BeforeLast('/') +
                                    "' cannot be written: it may be on a read-only disk, or this user may not "
                                    "write in it.\n\nThis copy stops.",
                                "Message"));
    EXPECT_TRUE(!frame.get() || frame->IsBeingDestroyed());
}

TEST_F(Opening, TheWindowFitsTheSmallestScreenAndALongNameNeverWidensIt) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    // Three hundred wide letters need far more room than either screen offers, so a header that
    // grew with its text would push the window past the work area.
    const wxString longName = wxString('N', 300);
    {
        wxSQLite3Database year;
        year.Open(DataFolder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        for (const char* table : {"TousLesComptes", "ComptesCourants", "Mouvements"}) {
            // The same long name goes into each table that refers to the account, as a bound
            // value, so its rows still belong to it.
            wxSQLite3Statement rename =
                year.PrepareStatement(wxString("UPDATE ") + table + " SET Compte = ?");
            rename.Bind(1, longName);
            rename.ExecuteUpdate();
        }
    }
    struct Screen {
        wxSize workArea;
        bool compact;
    };
    for (const Screen& screen : {Screen{wxSize(1024, 600), true}, Screen{wxSize(1920, 1080), false}}) {
        SCOPED_TRACE(screen.workArea.GetWidth());
        // Set before the frame is made, so that the opening already lays itself out for this
        // screen.
        SetWorkAreaOverride(screen.workArea);
        Accounts* f = StartFrame();
        // Lets the queued size and layout events run, as the sizes read below would otherwise be
        // those from before the layout.
        PumpPending();
        ASSERT_EQ(f->DisplayedAccount, longName);
        EXPECT_LE(f->GetSize().GetWidth(), screen.workArea.GetWidth());
        EXPECT_LE(f->GetSize().GetHeight(), screen.workArea.GetHeight());
        // Every box of the header is inside the window, none cut at its right edge.
        EXPECT_LE(f->HeaderSizer->CalcMin().GetWidth(), f->GetClientSize().GetWidth());
        EXPECT_EQ(f->Header().IsCompact(), screen.compact);
        // The name takes the room its line leaves it, up to the window's edge.
        const wxRect name = f->AccountNameText->GetRect();
        EXPECT_LE(name.GetRight(), f->GetClientSize().GetWidth());
        // Guards against the opposite error, a name squeezed to nothing: it must be wider than 512
        // pixels on the small screen and 960 on the large one.
        EXPECT_GT(name.GetWidth(), screen.workArea.GetWidth() / 2);
        if (screen.compact) SaveScreenshotIfAsked("frame-1024x600");
        // Each screen needs a new window, since the header mode is checked on one opened under
        // that work area.
        CloseFrame();
    }
    // The setting outlives the window. Putting back an empty size keeps the 1920 by 1080 area from
    // reaching tests that run later in the same process.
    SetWorkAreaOverride(wxSize());
}

TEST_F(Opening, DatabaseLocationShowsTheFolderWithoutItsTrailingSlash) {
    Accounts* f = ShowFrame();
    // The folder is set directly, without an opening, because the command needs nothing but this
    // field.
    f->DataFolder = DataFolder();
    wxCommandEvent command(wxEVT_MENU, frameid::DatabaseLocation);
    wxTEST_DIALOG(f->ProcessWindowEvent(command),
                  ExpectMessage(wxOK, drives.Drive('D') + "/Quendrix", "Message"));
}

TEST_F(Opening, FindDataFolderTakesTheFirstDriveAndKeepsItForTheUpdateCheck) {
    Accounts* f = ShowFrame();
    // The folders are made in reverse order, so that finding D shows a search by drive letter and
    // not by age.
    for (char drive : {'Z', 'E', 'D'})
        wxFileName::Mkdir(drives.Drive(drive) + "/Quendrix", 0700, wxPATH_MKDIR_FULL);
    EXPECT_EQ(f->FindDataFolder("Quendrix"), drives.Drive('D') + "/Quendrix/");
    EXPECT_EQ(f->DataFolder, drives.Drive('D') + "/Quendrix/");
    EXPECT_EQ(f->NewVersionDataFolder, f->DataFolder);
    // A search that finds nothing returns an empty string and also clears the DataFolder left by
    // the search before it.
    EXPECT_EQ(f->FindDataFolder("QuendrixFR"), "");
    EXPECT_EQ(f->DataFolder, "");
}

// Puts on drive E a folder with the French name and three small files, each containing its own
// name. They are not real databases: these tests look only at which files are copied, renamed or
// kept.
class ImportBaseCommand : public Opening {
protected:
    void SetUp() override {
        Opening::SetUp();
        source = drives.Drive('E') + "/QuendrixFR";
        wxFileName::Mkdir(source + "/ExcelDir", 0700, wxPATH_MKDIR_FULL);
        for (const char* name : {"QuendrixFR.db", "QuendrixFR2024.db", "ExcelDir/Grille.csv"})
            wxFFile(source + "/" + name, "w").Write(name);
    }
    // The menu event is processed synchronously, so the copy is finished or refused on return. The
    // chooser captures the folder by value because the frame keeps the function after this call
    // has ended.
    void Import(Accounts* f, const wxString& chosen) {
        f->FolderChooser = [chosen] { return chosen; };
        wxCommandEvent command(wxEVT_MENU, frameid::ImportBase);
        f->ProcessWindowEvent(command);
    }
    wxString source;
};

TEST_F(ImportBaseCommand, FrenchNamedFolderGoesToTheSiblingQuendrixRenamed) {
    Accounts* f = ShowFrame();
    // The folder in use is on drive D and the target on drive E, so the refusal tested in the next
    // case does not apply.
    f->DataFolder = DataFolder();
    Import(f, source); // nothing is said when all went well
    // The target lies beside the source with the FR dropped, and the database files follow:
    // QuendrixFR2024.db becomes Quendrix2024.db, while ExcelDir/Grille.csv keeps its name.
    const wxString target = drives.Drive('E') + "/Quendrix/";
    EXPECT_TRUE(wxFileName::FileExists(target + "Quendrix.db"));
    EXPECT_TRUE(wxFileName::FileExists(target + "Quendrix2024.db"));
    EXPECT_TRUE(wxFileName::FileExists(target + "ExcelDir/Grille.csv"));
    EXPECT_FALSE(wxFileName::FileExists(target + "QuendrixFR2024.db"));
    EXPECT_TRUE(wxFileName::FileExists(source + "/QuendrixFR2024.db")) << "the source stays as it was";
    EXPECT_FALSE(wxFileName::DirExists(DataFolder())) << "nothing outside the target";

    // Again: the target exists; No leaves it untouched.
    wxRemoveFile(target + "Quendrix.db");
    // The file just removed serves as a marker: it stays absent after No, and comes back only when
    // Yes lets the copy run again.
    wxTEST_DIALOG(Import(f, source),
                  ExpectMessage(wxNO, drives.Drive('E') + "/Quendrixexists already. Overwrite?", ""));
    EXPECT_FALSE(wxFileName::FileExists(target + "Quendrix.db"));
    wxTEST_DIALOG(Import(f, source), ExpectMessage(wxYES, wxString(), ""));
    EXPECT_TRUE(wxFileName::FileExists(target + "Quendrix.db"));
}

TEST_F(ImportBaseCommand, TheOpenDataFolderIsNeverCopiedOver) {
    Accounts* f = ShowFrame();
    // Makes the open folder the very one that importing from QuendrixFR would write into.
    f->DataFolder = drives.Drive('E') + "/Quendrix/";
    wxFileName::Mkdir(f->DataFolder, 0700, wxPATH_MKDIR_FULL);
    wxFFile(f->DataFolder + "Quendrix2024.db", "w").Write("open");
    wxTEST_DIALOG(
        Import(f, source),
        ExpectMessage(wxOK,
                      "The data folder in use cannot take part in an import: nothing was copied.\n\nOpen "
                      "another base first (Management menu, Other base).",
                      "Message"));
    wxString kept;
    wxFFile(f->DataFolder + "Quendrix2024.db", "r").ReadAll(&kept);
    // A copy would have replaced this content with the text "QuendrixFR2024.db", so the word
    // "open" proves that the existing file was not written.
    EXPECT_EQ(kept, "open");
    EXPECT_FALSE(wxFileName::FileExists(f->DataFolder + "Quendrix.db"));

    // English user interface: a folder named Quendrix would be copied onto itself.
    f->DataFolder = DataFolder();
    // With the open folder back on drive D, the first refusal no longer applies. The chosen name
    // has no FR to drop, so source and target are the same folder and the second refusal answers.
    wxTEST_DIALOG(
        Import(f, drives.Drive('E') + "/Quendrix"),
        ExpectMessage(wxOK, "The chosen folder is the folder it would be copied into: nothing was copied.",
                      "Message"));
}

} // namespace

namespace {

// The New year commands of the menu, on an opened base of 2024 with a pending row of 2025.
TEST_F(Opening, NewYearCommandsCreateUpdateAndRefuseOpeningBalancesForTheOldestYear) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    const wxString file2024 = DataFolder() + "Quendrix2024.db";
    const wxString file2025 = DataFolder() + "Quendrix2025.db";
    {
        wxSQLite3Database year;
        year.Open(file2024, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // Dated in 2025, the row is not due when 2024 is opened and is still pending when the
        // creation command runs. Its number, 50, lets it be followed from file to file.
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 50, "Compte courant", "2025-02-01", "Loyer", "D");
    }
    Accounts* f = StartFrame();
    ASSERT_TRUE(f->YearDatabase->IsOpen());
    ASSERT_EQ(f->NextYearLabel, "2025");

    wxCommandEvent creation(wxEVT_MENU, frameid::NewYearCreation);
    wxTEST_DIALOG(f->ProcessWindowEvent(creation),
                  ExpectMessage(wxOK, NextYearCreationReport("2024", "2025", "Quendrix2025.db"), "Message"));
    EXPECT_TRUE(wxFileName::FileExists(file2025));
    EXPECT_NE(f->General.databaseFileList.Index(file2025), wxNOT_FOUND);
    EXPECT_EQ(f->LastCreatedYearLabel, "2025");
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::NewYearCreation));
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::NewYearUpdate));
    EXPECT_EQ(Count(file2025, "SELECT COUNT(*) FROM MouvementsEnAttente WHERE Ordinal = 50"), 1);
    // The row must arrive as pending: creating the next year moves it but does not post it.
    EXPECT_EQ(Count(file2025, "SELECT COUNT(*) FROM Mouvements"), 0);

    // Update: the pending row stays once in 2025; the message never claims more than happened.
    wxString updateText;
    wxCommandEvent update(wxEVT_MENU, frameid::NewYearUpdate);
    wxTEST_DIALOG(f->ProcessWindowEvent(update), ExpectMessage(wxOK, wxString(), "Message").Capture(&updateText));
    EXPECT_TRUE(updateText.Contains("2025")) << updateText;
    EXPECT_EQ(Count(file2025, "SELECT COUNT(*) FROM MouvementsEnAttente WHERE Ordinal = 50"), 1);
    EXPECT_EQ(Count(file2024, "SELECT COUNT(*) FROM MouvementsEnAttente WHERE Ordinal = 50"), 0);

    // Opening balances with the oldest year open: refused with a message, nothing written.
    const int before = Count(file2024, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Compte courant'");
    wxString generationText;
    wxCommandEvent generation(wxEVT_MENU, frameid::NewYearGeneration);
    wxTEST_DIALOG(f->ProcessWindowEvent(generation),
                  ExpectMessage(wxOK, wxString(), "Message").Capture(&generationText));
    EXPECT_FALSE(generationText.empty());
    EXPECT_EQ(Count(file2024, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Compte courant'"), before);
    EXPECT_FALSE(f->IsBeingDestroyed());
}

// The companion program as a user runs it beside ours: a copy of the SQLite shell under the
// companion's name in its own folder, open on the year's file, running what it is sent.
class CompanionProgram {
public:
    // The checks are EXPECT and not ASSERT because ASSERT returns from the function, which
    // GoogleTest does not allow in a constructor.
    CompanionProgram(const wxString& folder, const wxString& yearFile) {
        const wxString program = folder + "/Kestrune";
        EXPECT_TRUE(wxCopyFile("/usr/bin/sqlite3", program));
        ::chmod(program.utf8_str(), 0700);
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end of the pipe becomes the shell's standard input. The child then closes both
        // original descriptors: if it kept the write end, it would never see the end of its own
        // input, and the wait in the destructor would not finish.
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        // Named copies keep the characters alive while argv points to them.
        const std::string path(program.utf8_str()), file(yearFile.utf8_str());
        const char* argv[] = {path.c_str(), file.c_str(), nullptr};
        EXPECT_EQ(posix_spawn(&m_pid, path.c_str(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        m_input = fds[1];
        // Makes the shell wait up to 5000 ms for a lock held by the window, instead of failing at
        // once with a busy database.
        Run(".timeout 5000\n");
    }
    ~CompanionProgram() {
        ::close(m_input); // the shell ends at the end of its input
        // Waiting for the exit leaves no zombie process and ensures that the shell no longer has
        // the year's file open when the test ends.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    // Only hands the text to the shell and returns before it has been carried out, so callers must
    // wait for the effect. Each command line needs its final newline.
    void Run(const std::string& commands) {
        EXPECT_EQ(::write(m_input, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
};

// A Checking Pro account shown at the opening with the companion installed: the watch runs from the
// start, and a row the companion writes appears in the statement without any click.
TEST_F(Opening, TheCompanionWatchRunsFromTheOpeningAndTheStatementFollowsItsWrites) {
    MakeReadyBase(DataFolder(), "Quendrix", "2024");
    const wxString yearFile = DataFolder() + "Quendrix2024.db";
    {
        wxSQLite3Database year;
        year.Open(yearFile, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The type is stored in both tables and is changed in both, so that they agree on the
        // account being Checking Pro.
        year.ExecuteUpdate("UPDATE ComptesCourants SET Type = 'Checking Pro'");
        year.ExecuteUpdate("UPDATE TousLesComptes SET Type = 'Checking Pro'");
    }
    const wxString companionFolder = drives.Drive('D') + "/Kestrune";
    ASSERT_TRUE(wxFileName::Mkdir(companionFolder, 0700));
    // Started before the window, so that the companion is already running when the opening decides
    // on the watch.
    CompanionProgram companion(companionFolder, yearFile);

    Accounts* f = StartFrame();
    ASSERT_EQ(f->DisplayedAccountType, "Checking Pro");
    ASSERT_EQ(f->Statement().ListedCount(), 1);
    ASSERT_TRUE(f->CompanionWatch && f->CompanionWatch->IsRunning()) << "no watch after the opening";
    EXPECT_EQ(f->CompanionWatch->GetWatchedAccount(), "Compte courant");
    // The first look sees the companion and notes the file's time; what it writes after is news.
    ASSERT_TRUE(PumpUntil([&] { return f->CompanionWatch->GetLastModification() > 0; }, 15000));
    // Copies row 1 through a temporary table, which avoids naming the columns of Mouvements. The
    // new number 2 keeps the copy apart from its model, and the changed Tier lets the last check
    // find it.
    companion.Run("CREATE TEMP TABLE Added AS SELECT * FROM Mouvements WHERE Ordinal = 1;\n"
                  "UPDATE Added SET Ordinal = 2, Tier = 'Kestrune';\n"
                  "INSERT INTO Mouvements SELECT * FROM Added;\n");
    // No event is sent to the statement: going from one row to two within 15 seconds can only come
    // from the watch noticing the file's change.
    EXPECT_TRUE(PumpUntil([&] { return f->Statement().ListedCount() == 2; }, 15000));
    EXPECT_EQ(Count(yearFile, "SELECT COUNT(*) FROM Mouvements WHERE Tier = 'Kestrune'"), 1);
}

} // namespace
