// January, when a household closes its year: the clock is in the new year, whose file the program
// made at the opening, and last year is opened from the Years window to enter what came late. The
// New year items, the reconciliation, the account picker and the totals-to-date picker all work on
// the year that is open, not on the one holding today; also in a book whose years start in
// September.
#include "mainframe/gui/Accounts.h"

#include "common/gui/ChoixDate.h"
#include "datastore/YearFiles.h"
#include "datastore/gui/Years.h"
#include "mainframe/FrameIds.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

constexpr int kArrives = 10000; // the longest a click's effect may take on a loaded machine
constexpr const char* kToday = "2027-01-12";

wxString QueryText(const wxString& file, const wxString& sql) {
    wxSQLite3Database db;
    db.Open(file, wxEmptyString, WXSQLITE_OPEN_READONLY);
    wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
    return rows.NextRow() ? rows.GetAsString(0) : wxString("(no row)");
}

// The two years of a book: last year's (opened from the Years window) and this year's, with a date
// of this year that last year's file may hold as a pending row.
struct Book {
    const char* name;
    int startMonth, endMonth;
    const char *lastYear, *thisYear;
    const char* pendingDate;
};
const Book kCalendarBook{"January to December", 1, 12, "2026", "2027", "2027-02-01"};
const Book kSchoolBook{"September to August", 9, 8, "2025-2026", "2026-2027", "2026-10-05"};

class LastYearInJanuary : public DataFolderFrameTest {
protected:
    LastYearInJanuary() : DataFolderFrameTest("CD") {}
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString YearPath(const wxString& label) const { return Folder() + "Quendrix" + label + ".db"; }

    // Both years hold the checking account "Compte courant" (statement on the month's last day) with
    // a row of their own. Last year also holds what was recorded there after this year's file was
    // made: the account "Livret neuf", the third party "Plombier Neuf" and, on the new account, a
    // pending payment dated in this year.
    void MakeBook(const Book& book) {
        wxFileName::Mkdir(Folder(), 0700, wxPATH_MKDIR_FULL);
        MakeGeneralDatabaseFile(Folder() + "Quendrix.db", book.startMonth, book.endMonth);
        {
            wxSQLite3Database general;
            general.Open(Folder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 100");
        }
        long ordinal = 0;
        for (const char* label : {book.lastYear, book.thisYear}) {
            MakeYearFile(YearPath(label), "Quendrix");
            wxSQLite3Database year;
            year.Open(YearPath(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
            DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
            year.ExecuteUpdate("UPDATE ComptesCourants SET JourReleve = '99'");
            const wxString first = wxString(label).Left(4);
            DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, "Compte courant",
                                           first + (book.startMonth == 1 ? "-01-05" : "-11-10"), "Boulangerie",
                                           "D");
        }
        wxSQLite3Database year;
        year.Open(YearPath(book.lastYear), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, "Livret neuf", "Checking", 1);
        year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Plombier Neuf')");
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", ++ordinal, "Livret neuf", book.pendingDate,
                                       "Plombier Neuf", "D");
    }

    // The book started on 12 January 2027 (this year opens), then last year chosen in the Years window.
    Accounts* StartInLastYear(const Book& book) {
        Accounts* f = StartFrame(kToday);
        EXPECT_EQ(f->YearLabel, book.thisYear);
        wxTEST_DIALOG(f->ChooseYearInWindow(), ExpectScripted<Years>([&book](Years* d) {
                          d->Data.YearLabel = book.lastYear;
                          return wxID_OK;
                      }));
        EXPECT_EQ(f->YearLabel, book.lastYear);
        EXPECT_EQ(f->DisplayedAccount, "Compte courant");
        return f;
    }

    void UpdateByTheMenuCarriesLastYearsNewRowsIntoThisYear(const Book& book) {
        SCOPED_TRACE(book.name);
        MakeBook(book);
        Accounts* f = StartInLastYear(book);
        const wxString thisYear = book.thisYear;
        wxMenuBar* bar = f->MenuBar;
        EXPECT_EQ(wxStripMenuCodes(bar->GetLabel(frameid::NewYearUpdate)), "Update the base for " + thisYear);
        EXPECT_EQ(wxStripMenuCodes(bar->GetLabel(frameid::NewYearCreation)), "Create a base for " + thisYear);
        ASSERT_TRUE(bar->IsEnabled(frameid::NewYearUpdate));
        EXPECT_FALSE(bar->IsEnabled(frameid::NewYearCreation)) << "this year's file exists";

        wxString said;
        wxTEST_DIALOG(ChooseMenuCommand(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
        EXPECT_EQ(said, "Base of " + thisYear + " was updated\n\nTransactions for " + thisYear +
                            " and pending transactions for " + thisYear + " were moved to the base of " + thisYear);
        // No year two ahead was made or touched.
        EXPECT_FALSE(wxFileExists(YearPath(FollowingYearLabel(thisYear))));

        // The pending payment left last year for this year, still pending.
        EXPECT_EQ(QueryText(YearPath(thisYear), "SELECT DateOperation || ' ' || Compte FROM MouvementsEnAttente "
                                                "WHERE Tier = 'Plombier Neuf'"),
                  wxString(book.pendingDate) + " Livret neuf");
        EXPECT_EQ(QueryText(YearPath(book.lastYear),
                            "SELECT COUNT(*) FROM (SELECT Ordinal FROM MouvementsEnAttente WHERE Tier = 'Plombier "
                            "Neuf' UNION ALL SELECT Ordinal FROM Mouvements WHERE Tier = 'Plombier Neuf')"),
                  "0");

        // This year, opened as the user does, offers the new account and the new third party.
        wxTEST_DIALOG(f->ChooseYearInWindow(), ExpectScripted<Years>([&book](Years* d) {
                          d->Data.YearLabel = book.thisYear;
                          return wxID_OK;
                      }));
        ASSERT_EQ(f->YearLabel, thisYear);
        EXPECT_NE(f->SharedLists.accountNames.Index("Livret neuf"), wxNOT_FOUND);
        EXPECT_NE(f->SharedLists.thirdParties.Of(*f->YearDatabase).Index("Plombier Neuf"), wxNOT_FOUND);
        // This year is today's and the newest: the year after it may be made, nothing to update.
        const wxString next = FollowingYearLabel(thisYear);
        EXPECT_EQ(wxStripMenuCodes(bar->GetLabel(frameid::NewYearCreation)), "Create a base for " + next);
        EXPECT_TRUE(bar->IsEnabled(frameid::NewYearCreation));
        EXPECT_FALSE(bar->IsEnabled(frameid::NewYearUpdate));
    }
};

TEST_F(LastYearInJanuary, UpdateByTheMenuCarriesTheNewRowsIntoThisYear) {
    UpdateByTheMenuCarriesLastYearsNewRowsIntoThisYear(kCalendarBook);
}

TEST_F(LastYearInJanuary, UpdateByTheMenuCarriesTheNewRowsIntoThisYearOfASeptemberBook) {
    UpdateByTheMenuCarriesLastYearsNewRowsIntoThisYear(kSchoolBook);
}

// December's statement validated in January stores a December date in last year's file, and the
// header names December's statement; the account picker names the open year.
TEST_F(LastYearInJanuary, DecembersReconciliationAndThePickerStayInTheOpenYear) {
    MakeBook(kCalendarBook);
    {
        wxSQLite3Database year;
        year.Open(YearPath("2026"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddMovement(year, "Mouvements", 50, "Compte courant", "2026-12-20", "Epicerie", "D");
        year.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = 'r' WHERE Ordinal = 50");
    }
    Accounts* f = StartInLastYear(kCalendarBook);
    EXPECT_EQ(f->BankStatementCheck->GetLabel(), "Bank statement (=> 2026-12-31)");
    ASSERT_TRUE(ShowAndWait(f, true));
    ASSERT_TRUE(PumpPending());
    ASSERT_TRUE(f->ValidateReconButton->IsEnabled());
    SaveScreenshotIfAsked("last-year-in-january-header");

    // Shift+Click, as the button asks.
    {
        MessagesAnswered messages;
        wxUIActionSimulator input;
        const wxRect button = f->ValidateReconButton->GetScreenRect();
        ASSERT_TRUE(MovePointerTo(wxPoint(button.x + button.width / 2, button.y + button.height / 2)));
        ASSERT_TRUE(input.KeyDown(WXK_SHIFT));
        ASSERT_TRUE(PumpUntil([] { return wxGetKeyState(WXK_SHIFT); }, kArrives));
        input.MouseClick();
        const bool validated = PumpUntil(
            [&] { return QueryText(YearPath("2026"), "SELECT Rapprochement FROM Mouvements WHERE Ordinal = 50") == "R"; },
            kArrives);
        input.KeyUp(WXK_SHIFT);
        EXPECT_TRUE(PumpUntil([] { return !wxGetKeyState(WXK_SHIFT); }, kArrives));
        ASSERT_TRUE(validated) << "the Shift+Click validated nothing";
        for (const wxString& m : messages.messages)
            EXPECT_FALSE(m.Contains("must be pressed")) << m;
    }
    EXPECT_EQ(QueryText(YearPath("2026"), "SELECT DateValidationRap FROM Mouvements WHERE Ordinal = 50"),
              "2026-12-01");

    const std::optional<wxString> title = AccountPickerTitle(*f);
    EXPECT_TRUE(title.has_value());
    EXPECT_EQ(title.value_or(wxString()), "Selection of account (2026)");
}

// The totals-to-date picker of last year opens on its last day and its year control offers no other
// year: Up on the year, shown for real, stays on 2026.
TEST_F(LastYearInJanuary, TheTotalsToDatePickersYearStaysInTheOpenYear) {
    MakeBook(kCalendarBook);
    Accounts* f = StartInLastYear(kCalendarBook);
    ASSERT_TRUE(ShowAndWait(f, true));
    ASSERT_TRUE(PumpPending());
    wxString opened, afterUp;
    int spinAfterUp = 0;
    WhenShown<ChoixDate> picker([&](ChoixDate& d) {
        wxGenericCalendarCtrl* calendar = d.Calendar();
        auto* years = dynamic_cast<wxSpinCtrl*>(calendar->GetYearControl());
        if (!years || !PumpUntil([&] { return IsMapped(&d); }, kArrives)) {
            d.EndModal(wxID_CANCEL);
            return;
        }
        opened = calendar->GetDate().FormatISODate();
        years->SetFocus();
        if (PumpUntil([&] { return ToolkitFocusWithin(years); }, kArrives)) {
            // Up on the year, then Tab: once the focus has left, the Up before it has been handled.
            wxUIActionSimulator().Char(WXK_UP);
            wxUIActionSimulator().Char(WXK_TAB);
            EXPECT_TRUE(PumpUntil([&] { return !ToolkitFocusWithin(years); }, kArrives));
        } else {
            ADD_FAILURE() << "the year control never took the focus";
        }
        afterUp = calendar->GetDate().FormatISODate();
        spinAfterUp = years->GetValue();
        SaveScreenshotIfAsked("totals-to-date-last-year");
        d.EndModal(wxID_CANCEL);
    });
    const wxRect figure = f->BalanceToDateText->GetScreenRect();
    ASSERT_TRUE(MovePointerTo(wxPoint(figure.x + figure.width / 2, figure.y + figure.height / 2)));
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return picker.Shown(); }, kArrives)) << "the click opened no picker";
    EXPECT_EQ(opened, "2026-12-31");
    EXPECT_EQ(spinAfterUp, 2026);
    EXPECT_EQ(afterUp.Left(4), "2026");
}

} // namespace
