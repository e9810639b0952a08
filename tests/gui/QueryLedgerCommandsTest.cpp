// The Query button and Association/General ledger on a whole base: what each hands its window,
// and which floating windows each leaves open.
#include "exchange/gui/Interro.h"
#include "reports/gui/GrandLivre.h"
#include "shares/gui/GlobalReport.h"

#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// Each test prepares the base on disk before StartFrame, then sends the command event straight to
// the main frame and answers the dialog it opens from a hook.
class QueryLedgerCommands : public DataFolderFrameTest {
protected:
    // The closing slash is needed because file names are appended directly.
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }

    // A window standing where the report window stands, to see who closes it.
    wxWeakRef<wxFrame> OpenReportWindow(Accounts* f) {
        // The parent window owns the frame. The weak reference turns null once the frame is
        // destroyed, which is how the tests see that a command closed it.
        return wxWeakRef<wxFrame>(new wxFrame(f, frameid::ReportWindow, "Report"));
    }
};

TEST_F(QueryLedgerCommands, QueryOpensOnTheOpenYearWithItsLatestMonth) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    {
        // The inner block closes this connection before the main frame starts on the same base.
        wxSQLite3Database y;
        y.Open(Folder() + "Quendrix2024.db");
        // The two months differ so that the result shows which table was read: April in Mouvements
        // gives 4, while November in MouvementsEnAttente would give 11.
        DataFolderFixture::AddMovement(y, "Mouvements", 50, "Compte courant", "2024-04-30", "Baker", "D");
        DataFolderFixture::AddMovement(y, "MouvementsEnAttente", 51, "Compte courant", "2024-11-02", "Baker",
                                       "D");
    }
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    wxWeakRef<wxFrame> report = OpenReportWindow(f);

    InterroDTX handed;
    wxCommandEvent command(wxEVT_BUTTON, frameid::QueryButton);
    // The hook runs in place of showing the dialog to a user. It copies the data out, since the
    // dialog may be gone once the command returns, and answers cancel so that nothing further is
    // done in it. The macro fails the test if the expected dialog never appears.
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<Interro>([&handed](Interro* d) {
                      handed = d->Data();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(handed.yearLabel, "2024");
    EXPECT_EQ(handed.yearFile, Folder() + "Quendrix2024.db");
    EXPECT_EQ(handed.latestMonth, 4); // the pending row of November is not looked at
    EXPECT_EQ(handed.monthStartOfExercise, 1);
    EXPECT_EQ(handed.firstYear, 2024);
    // Only the presence of the connection is checked; the copied pointer is not used after the
    // dialog has ended.
    EXPECT_NE(handed.yearDatabase, nullptr);
    EXPECT_FALSE(report.get()) << "the query closes the report window";
}

TEST_F(QueryLedgerCommands, LedgerOpensOnTheOpenExerciseAndLeavesTheReportOpen) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    Accounts* f = StartFrame();
    wxWeakRef<wxFrame> report = OpenReportWindow(f);

    GrandLivreDTX handed;
    wxCommandEvent command(wxEVT_MENU, frameid::GeneralLedger);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<GrandLivre>([&handed](GrandLivre* d) {
                      handed = d->Data();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(handed.LedgerDatabasePath, Folder() + "Quendrix2024.db");
    EXPECT_EQ(handed.LedgerStartYear, "2024");
    // This test adds no movement of its own, so the twelve does not come from a row written here,
    // unlike the month in the query test.
    EXPECT_EQ(handed.LedgerEndMonth, 12);
    EXPECT_EQ(handed.CurrentExerciseText, "2024");
    EXPECT_EQ(handed.LedgerExportFolder, Folder() + "ExcelDir/");
    EXPECT_TRUE(report.get()) << "the ledger leaves the report window open";
    // The ledger command leaves this window open, so the test destroys it itself.
    if (report.get()) report->Destroy();
}

// One event is sent twice to the same frame with the same report window standing. Only the share's
// exchange changes in between, so that alone decides between the refusal and the opening.
TEST_F(QueryLedgerCommands, GlobalReportClosesTheReportWindowOnlyWhenItOpens) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    Accounts* f = StartFrame();
    // The share is written through the frame's own connection, so the running program sees it
    // without a restart.
    f->GeneralDatabase->ExecuteUpdate(
        "INSERT INTO Titres (Nom, CodeISIN, Nombre, PAMP, Devise, Bourse) VALUES ('Orange', 'FR1', 10, 1000, "
        "'EUR', '')");
    wxWeakRef<wxFrame> report = OpenReportWindow(f);
    wxCommandEvent command(wxEVT_MENU, frameid::GlobalReport);

    // A share without its exchange: the report is refused and the window stays.
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectMessage(wxOK));
    // Still alive here, the window can only have been closed by the second command when it is
    // found gone below.
    EXPECT_TRUE(report.get()) << "a refused report leaves the report window open";

    // Without a WHERE clause this gives every share an exchange, so none is left to cause the
    // refusal.
    f->GeneralDatabase->ExecuteUpdate("UPDATE Titres SET Bourse = 'Paris'");
    wxTEST_DIALOG(f->ProcessWindowEvent(command),
                  ExpectScripted<GlobalReport>([](GlobalReport*) { return wxID_CANCEL; }));
    EXPECT_FALSE(report.get()) << "the global report closes the report window";
    if (report.get()) report->Destroy();
}

} // namespace
