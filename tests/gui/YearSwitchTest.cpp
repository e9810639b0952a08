// Switching years the way a user does: a real click on the Year menu, a real click in the Years
// window, and Return on the message that follows. Nothing here is hooked: the dialogs are shown.
#include "mainframe/gui/Accounts.h"

#include "datastore/gui/Years.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

// Steps run one after the other from a timer, so that they also run inside the modal loops that
// the steps themselves open. A step returns false while what it waits for has not come yet.
class ScriptTimer : public wxTimer {
public:
    explicit ScriptTimer(std::vector<std::function<bool()>> steps) : m_steps(std::move(steps)) {}
    bool Done() const { return m_next >= m_steps.size(); }
    size_t NextStep() const { return m_next; }
    void Notify() override {
        if (!Done() && m_steps[m_next]()) ++m_next;
    }

private:
    std::vector<std::function<bool()>> m_steps;
    size_t m_next = 0;
};

Years* ShownYearsWindow() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* years = dynamic_cast<Years*>(w); years && years->IsShown()) return years;
    return nullptr;
}


// The click goes once the display server has the pointer there.
void ClickAt(const wxPoint& screen) {
    EXPECT_TRUE(MovePointerTo(screen)) << "the pointer never reached " << screen.x << "," << screen.y;
    wxUIActionSimulator().MouseClick();
}

class YearSwitch : public DataFolderFrameTest {
protected:
    YearSwitch() : DataFolderFrameTest("CD") {}
};

TEST_F(YearSwitch, ReturnOnTheMessageAfterChoosingAYearKeepsTheProgramRunning) {
    const wxString folder = drives.Drive('D') + "/Quendrix/";
    MakeReadyBase(folder, "Quendrix", "2024");
    {
        // Last year holds the account but none of its transactions: switching shows the message.
        MakeYearFile(folder + "Quendrix2023.db", "Quendrix");
        wxSQLite3Database year;
        year.Open(folder + "Quendrix2023.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
    }

    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    PumpPending();

    int yearsWindowsSeen = 0;
    int quietTurns = 0;
    // The toolkit's message boxes are no top-level windows of wx: they are seen as they open.
    ModalWindowsShown dialogs;
    auto ShownMessageBox = [&dialogs] {
        auto* box = dynamic_cast<wxMessageDialog*>(dialogs.current);
        return box && IsMapped(box) ? box : nullptr;
    };
    ScriptTimer script({
        [&] {
            // The Year menu's title, at the left end of the menu bar.
            ClickAt(f->MenuBar->ClientToScreen(wxPoint(20, f->MenuBar->GetSize().y / 2)));
            return true;
        },
        [&] {
            Years* years = ShownYearsWindow();
            if (!years) return false;
            ++yearsWindowsSeen;
            const wxRect cell = years->Grid->CellToRect(0, 0);
            ClickAt(years->Grid->GetGridWindow()->ClientToScreen(cell.GetPosition() + wxPoint(10, 8)));
            return true;
        },
        [&] {
            // The message is up once the year is shown; the key goes to it once it has the
            // keyboard focus (there is no window manager to give it).
            wxMessageDialog* box = ShownMessageBox();
            if (f->YearLabel != "2023" || !box) return false;
            if (!HasKeyboardFocus(box)) {
                box->Raise();
                return false;
            }
            SaveScreenshotIfAsked("year-switch-message");
            wxUIActionSimulator sim;
            sim.Char(WXK_RETURN);
            return true;
        },
        [&] {
            // A menu that dropped down again by itself would open the Years window once more.
            // Judged once the message is gone and nothing is left to handle for a few turns.
            if (ShownYearsWindow()) ++yearsWindowsSeen;
            const bool quiet = !ShownMessageBox() && !wxTheApp->Pending() && !wxTheApp->HasPendingEvents();
            quietTurns = quiet ? quietTurns + 1 : 0;
            return quietTurns >= 5;
        },
    });
    script.Start(50);
    PumpUntil([&script] { return script.Done(); }, 20000);
    script.Stop();
    EXPECT_TRUE(script.Done()) << "stuck at step " << script.NextStep();
    ASSERT_TRUE(frame.get()) << "the main window is gone";
    EXPECT_EQ(f->YearLabel, "2023");
    EXPECT_EQ(yearsWindowsSeen, 1);
    EXPECT_EQ(ShownYearsWindow(), nullptr);
}

} // namespace
