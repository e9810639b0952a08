// Switching years the way a user does: a real click on the Year menu, a real click in the Years
// window, and Return on the message that follows. Nothing here is hooked: the dialogs are shown.
#include "mainframe/gui/Accounts.h"

#include "datastore/gui/Years.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/Screenshot.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <wx/grid.h>
#include <wx/menu.h>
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

void ClickAt(const wxPoint& screen) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    wxYield();
    sim.MouseClick();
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
    PumpEvents(300);

    int yearsWindowsSeen = 0;
    wxStopWatch sinceLastStep;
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
            wxYield();
            ClickAt(years->Grid->GetGridWindow()->ClientToScreen(cell.GetPosition() + wxPoint(10, 8)));
            sinceLastStep.Start();
            return true;
        },
        [&] {
            // The message is up once the year is shown and the toolkit has painted it.
            if (f->YearLabel != "2023" || sinceLastStep.Time() < 800) return false;
            SaveScreenshotIfAsked("year-switch-message");
            wxUIActionSimulator sim;
            sim.Char(WXK_RETURN);
            sinceLastStep.Start();
            return true;
        },
        [&] {
            // A menu that dropped down again by itself would open the Years window once more.
            if (ShownYearsWindow()) ++yearsWindowsSeen;
            return sinceLastStep.Time() > 1500;
        },
    });
    script.Start(50);
    wxStopWatch watch;
    while (!script.Done() && watch.Time() < 20000) {
        wxYield();
        wxMilliSleep(10);
    }
    script.Stop();
    EXPECT_TRUE(script.Done()) << "stuck at step " << script.NextStep();
    ASSERT_TRUE(frame.get()) << "the main window is gone";
    EXPECT_EQ(f->YearLabel, "2023");
    EXPECT_EQ(yearsWindowsSeen, 1);
    EXPECT_EQ(ShownYearsWindow(), nullptr);
}

} // namespace
