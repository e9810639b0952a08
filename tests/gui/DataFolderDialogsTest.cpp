// The drive chooser, the please-wait box and the Years window.
#include "datastore/gui/ChoixDisque.h"
#include "datastore/gui/Information.h"
#include "datastore/gui/Years.h"

#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <cstdlib>
#include <string>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/listbox.h>

namespace {

// Hands a click straight to the dialog's handler, with no mouse and no focus needed. ProcessEvent
// returns after the handlers have run, so the next line already sees the effect.
void Press(wxDialog& dlg, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dlg.FindWindow(id));
    dlg.GetEventHandler()->ProcessEvent(event);
}

// The drive map for one test.
class DrivesScope {
public:
    // Changes the environment of the whole process, so declare it before the dialog: the map is
    // then in place however early the dialog reads it.
    explicit DrivesScope(const char* map) {
        // The old value is copied into a string because the pointer from getenv may not survive
        // the setenv that follows.
        if (const char* old = std::getenv("QUENDRIX_DRIVES")) m_old = old, m_had = true;
        setenv("QUENDRIX_DRIVES", map, 1);
    }
    // Puts back what the constructor found, so that one test's map doesn't reach the next.
    ~DrivesScope() {
        if (m_had)
            setenv("QUENDRIX_DRIVES", m_old.c_str(), 1);
        else
            unsetenv("QUENDRIX_DRIVES");
    }

private:
    std::string m_old;
    // Tells a variable that was unset from one that was set but empty; m_old is empty in both
    // cases.
    bool m_had = false;
};

// A key pressed as the user does, once the dialog is shown and has the keyboard focus.
void PressKey(wxDialog& dialog, int key) {
    // The simulated key goes to whichever window has the keyboard focus, hence the wait. If the
    // wait fails, ASSERT_TRUE leaves this helper only: no key is sent and the caller goes on.
    ASSERT_TRUE(PumpUntil([&dialog] { return ReadyForKeys(&dialog); })) << "the dialog never got the focus";
    wxUIActionSimulator sim;
    sim.Char(key);
}

TEST(ChoixDisque, OffersOnlyTheMappedLettersWithTheirFoldersAndGivesTheChosenOne) {
    DrivesScope drives("C=/x;D=/y");
    ChoixDisqueDTX data;
    // Twenty-four letters are allowed but the map knows only C and D, so the list must hold two
    // rows.
    data.DriveLetters = "CDEFGHIJKLMNOPQRSTUVWXYZ";
    data.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
    ChoixDisque dlg(nullptr, "ChoixDisque");
    dlg.Data.CopyFrom(data);
    EXPECT_EQ(dlg.GetId(), ChoixDisque::ID_DIALOG);
    const int rc = RunModal(dlg, [&] {
        // A wrong count leaves the lambda here, before GetString asks for a row that isn't there.
        ASSERT_EQ(dlg.DriveList->GetCount(), 2u);
        EXPECT_EQ(dlg.DriveList->GetString(0), "C   /x");
        EXPECT_EQ(dlg.DriveList->GetString(1), "D   /y");
        EXPECT_EQ(dlg.DriveList->GetSelection(), 0);
        auto* text = wxDynamicCast(dlg.FindWindow(ChoixDisque::ID_TEXT), wxStaticText);
        EXPECT_EQ(text->GetLabel(), "On which disk install the data\nbase of this application?");
        EXPECT_EQ(dlg.FindWindow(wxID_CANCEL)->GetLabel(), "Abandon");
        SaveScreenshotIfAsked("choix-disque");
        // wxListBox sends no selection event for a SetSelection made in code, so the D expected
        // below has to come from the list's state when OK is handled.
        dlg.DriveList->SetSelection(1);
        Press(dlg, wxID_OK);
    });
    EXPECT_EQ(rc, wxID_OK);
    // The record went in through CopyFrom before the run and comes back the same way; only then is
    // the choice read from data.
    data.CopyFrom(dlg.Data);
    EXPECT_EQ(data.ChosenDrive, "D");
}

TEST(ChoixDisque, ReturnTakesTheSelectedDriveAndEscapeAbandons) {
    DrivesScope drives("C=/x;D=/y");
    {
        ChoixDisque dlg(nullptr, "ChoixDisque");
        dlg.Data.DriveLetters = "CDE";
        // Nothing is selected by hand: Return takes the row selected at opening, which is C.
        EXPECT_EQ(RunModal(dlg, [&dlg] { PressKey(dlg, WXK_RETURN); }), wxID_OK);
        EXPECT_EQ(dlg.Data.ChosenDrive, "C");
    }
    // A second dialog, so that an empty ChosenDrive can't be confused with the C chosen in the
    // first one.
    ChoixDisque dlg(nullptr, "ChoixDisque");
    dlg.Data.DriveLetters = "CDE";
    EXPECT_EQ(RunModal(dlg, [&dlg] { PressKey(dlg, WXK_ESCAPE); }), wxID_CANCEL);
    EXPECT_TRUE(dlg.Data.ChosenDrive.empty());
}

TEST(ChoixDisque, AbandonChoosesNothing) {
    ChoixDisque dlg(nullptr, "ChoixDisque");
    dlg.Data.DriveLetters = "CDE";
    EXPECT_EQ(RunModal(dlg, [&] { Press(dlg, wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_TRUE(dlg.Data.ChosenDrive.empty());
}

TEST(Information, ShownAndHiddenWithoutAModalLoop) {
    wxFrame frame(nullptr, wxID_ANY, "frame");
    // Made with new and never deleted here: the frame is its parent and destroys it along with
    // itself.
    auto* box = new Information(&frame, "Information");
    EXPECT_EQ(box->GetId(), Information::ID_DIALOG);
    EXPECT_EQ(box->GetName(), "dialog");
    EXPECT_EQ(box->GetChildren().GetCount(), 5u)
        << "its title, the progress of long work with its gauge, the files it waits for, and the notice of a "
           "close kept for after the work";
    box->ShowWithTitle("Loading data");
    EXPECT_TRUE(box->IsShown());
    // Work that says nothing of its progress shows the title alone.
    EXPECT_FALSE(box->Detail->IsShown());
    EXPECT_FALSE(box->Gauge->IsShown());
    EXPECT_FALSE(box->Waiting->IsShown()) << "the work waits for no other program";
    EXPECT_FALSE(box->Notice->IsShown()) << "no close was asked for";
    EXPECT_FALSE(box->IsModal());
    EXPECT_EQ(box->GetTitle(), "Loading data");
    SaveScreenshotIfAsked("please-wait");
    box->Hide();
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(box->GetTitle(), "Loading data") << "the title keeps the last text";
}

// Holds the year labels that the dialog's record points to. A test calls Labels, then Open, then
// runs the dialog.
class YearsTest : public ::testing::Test {
protected:
    void Labels(int first, int last) {
        // Cleared first, so a second call replaces the list. Both ends are included: 2022 to 2024
        // gives three labels, at indexes 0 to 2.
        labels.clear();
        for (int y = first; y <= last; ++y)
            labels.Add(wxString::Format("%d", y));
    }
    // A click as the grid sends it.
    static void Click(Years& dlg, int row, int column) {
        // The event carries the row and column itself, so no pixel position or scrolling matters.
        wxGridEvent event(Years::ID_GRID, wxEVT_GRID_CELL_LEFT_CLICK, dlg.Grid, row, column);
        dlg.Grid->GetEventHandler()->ProcessEvent(event);
    }
    void Open(Years& dlg, const wxString& open) {
        dlg.Data.ApplicationFont = wxFont(wxFontInfo(11).FaceName("Arial"));
        dlg.Data.YearLabel = open;
        // Passes the address of the fixture's array, which outlives a dialog declared in a test
        // body.
        dlg.Data.YearLabels = &labels;
    }
    wxArrayString labels;
};

TEST_F(YearsTest, OneRowWithTheOpenYearGreyAndAClickOnAnotherChoosesIt) {
    Labels(2022, 2024);
    Years dlg(nullptr);
    Open(dlg, "2024");
    const int rc = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.Grid->GetNumberRows(), 1);
        // Ten columns even for three labels, which leaves columns 3 to 9 empty.
        EXPECT_EQ(dlg.Grid->GetNumberCols(), 10);
        EXPECT_EQ(dlg.Grid->GetCellValue(0, 0), "2022");
        EXPECT_EQ(dlg.Grid->GetCellValue(0, 2), "2024");
        EXPECT_EQ(dlg.Grid->GetCellValue(0, 3), "");
        // 2024 has index 2, so the open year's grey belongs at row 0, column 2.
        EXPECT_EQ(dlg.Grid->GetCellBackgroundColour(0, 2), wxColour(192, 192, 192));
        EXPECT_NE(dlg.Grid->GetCellBackgroundColour(0, 1), wxColour(192, 192, 192));
        EXPECT_EQ(dlg.Grid->GetRowLabelSize(), 0);
        EXPECT_EQ(dlg.GetPosition(), wxPoint(0, 0));
        SaveScreenshotIfAsked("years");
        Click(dlg, 0, 2); // the open year: nothing
        Click(dlg, 0, 7); // an empty cell: nothing
        // Still modal, so neither of the two clicks above ended the dialog.
        EXPECT_TRUE(dlg.IsModal());
        Click(dlg, 0, 1);
    });
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(dlg.Data.YearLabel, "2023");
    EXPECT_EQ(dlg.Data.ChosenIndex, 1);
}

TEST_F(YearsTest, EscapeClosesItChoosingNothing) {
    Labels(2022, 2024);
    Years dlg(nullptr);
    Open(dlg, "2024");
    EXPECT_EQ(RunModal(dlg, [&dlg] { PressKey(dlg, WXK_ESCAPE); }), wxID_CANCEL);
    // Open doesn't set ChosenIndex, so the -1 comes from the dialog's side and stands for no
    // choice.
    EXPECT_EQ(dlg.Data.ChosenIndex, -1);
}

TEST_F(YearsTest, TenToARowAndAFullLastRowIsFollowedByAnEmptyOne) {
    Labels(2013, 2024);
    Years dlg(nullptr);
    Open(dlg, "2024");
    const int rc = RunModal(dlg, [&] {
        // 2013 to 2024 is twelve labels: 2013 to 2022 fill row 0, and 2023 and 2024 start row 1.
        EXPECT_EQ(dlg.Grid->GetNumberRows(), 2);
        EXPECT_EQ(dlg.Grid->GetCellValue(1, 1), "2024");
        EXPECT_EQ(dlg.Grid->GetCellBackgroundColour(1, 1), wxColour(192, 192, 192));
        Click(dlg, 1, 0);
    });
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(dlg.Data.YearLabel, "2023");
    // The index is row times ten plus column: row 1, column 0 gives 10, and 2013 plus 10 is 2023.
    EXPECT_EQ(dlg.Data.ChosenIndex, 10);

    // Shown again, with twenty labels: the grid is rebuilt, not added to.
    Labels(2005, 2024);
    Open(dlg, "2005");
    const int again = RunModal(dlg, [&] {
        // Twenty labels fill rows 0 and 1 exactly, and the empty row makes three.
        EXPECT_EQ(dlg.Grid->GetNumberRows(), 3);
        EXPECT_EQ(dlg.Grid->GetCellValue(2, 0), "");
        // This cell was grey for 2024 in the first run. It now holds 2016 while the open year is
        // 2005, so the old colour must be gone.
        EXPECT_EQ(dlg.Grid->GetCellBackgroundColour(1, 1), dlg.Grid->GetDefaultCellBackgroundColour());
        Click(dlg, 2, 0); // the empty last row: nothing
        EXPECT_TRUE(dlg.IsModal());
        Click(dlg, 1, 1);
    });
    EXPECT_EQ(again, wxID_OK);
    // Row 1, column 1 gives 11, and 2005 plus 11 is 2016.
    EXPECT_EQ(dlg.Data.ChosenIndex, 11);
    EXPECT_EQ(dlg.Data.YearLabel, "2016");
}

} // namespace
