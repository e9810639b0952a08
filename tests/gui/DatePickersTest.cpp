/*
 * Runs two modal calendar dialogs and checks which day each hands back. Each test fills the
 * dialog's Data before RunModal, acts on the calendar and buttons inside the callback, and reads
 * the return code and Data afterwards. Keys, double clicks and button presses are built as events
 * and given directly to the control's handler, so they need no mouse or focus. Date works with
 * wxDateTime values and optional bounds, while ChoixDate takes and returns its day as text.
 */
#include "common/gui/ChoixDate.h"
#include "common/gui/Date.h"

#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/WxTesting.h"

#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>

namespace {

// A key on the calendar, as the user types it: moves the selected day and sends its events.
void Key(wxGenericCalendarCtrl* cal, int key) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key;
    event.SetEventObject(cal);
    cal->GetEventHandler()->ProcessEvent(event);
}

// Carries the day the calendar has selected at that moment, so it confirms the current day and
// doesn't move to another.
void DoubleClick(wxGenericCalendarCtrl* cal) {
    wxCalendarEvent event(cal, cal->GetDate(), wxEVT_CALENDAR_DOUBLECLICKED);
    cal->GetEventHandler()->ProcessEvent(event);
}

void Press(wxDialog& dlg, int id) {
    wxWindow* button = dlg.FindWindow(id);
    // Stops before a missing button is used, but leaves this helper only; the calling lambda goes
    // on.
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

wxDateTime Day(int d, wxDateTime::Month m, int y) {
    // The time of day defaults to midnight. The cast is needed because wxDateTime takes the day as
    // a narrower unsigned type.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y);
}

TEST(DatePicker, WithoutBoundsADoubleClickOnTheOpeningDayReturnsIt) {
    Date dlg(nullptr, "Date");
    // Starts as true so that the check for false below also fails if the callback never ran.
    bool okEnabled = true;
    const int result = RunModal(dlg, [&] {
        okEnabled = dlg.OkButton()->IsEnabled();
        SaveScreenshotIfAsked("date-picker");
        DoubleClick(dlg.Calendar());
    });
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(dlg.Data().chosenDate.IsSameDate(wxDateTime::Today()));
    EXPECT_FALSE(dlg.Data().firstDate.IsValid());
}

TEST(DatePicker, SelectionEnablesOkAndOkTakesTheDay) {
    Date dlg(nullptr, "Date");
    const int result = RunModal(dlg, [&] {
        // SetDate moves the day without sending an event, so the key press after it is what counts
        // as a selection: from 10 March, Right gives 11 March and OK becomes enabled.
        dlg.Calendar()->SetDate(Day(10, wxDateTime::Mar, 2024));
        Key(dlg.Calendar(), WXK_RIGHT);
        EXPECT_TRUE(dlg.OkButton()->IsEnabled());
        Press(dlg, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(dlg.Data().chosenDate.IsSameDate(Day(11, wxDateTime::Mar, 2024)));
}

TEST(DatePicker, UpperBoundOnly) {
    Date dlg(nullptr, "Date");
    const wxDateTime upper = Day(15, wxDateTime::Jun, 2023);
    // Set before the run, because the day the calendar opens on depends on it.
    dlg.Data().upperBound = upper;
    const int result = RunModal(dlg, [&] {
        wxGenericCalendarCtrl* cal = dlg.Calendar();
        // Today is after the bound: the calendar opens on it.
        EXPECT_TRUE(cal->GetDate().IsSameDate(upper));
        SaveScreenshotIfAsked("date-picker-upper-bound");
        // One day past the bound is refused and 15 June stays selected. With no lower bound, 1990
        // is accepted.
        cal->SetDate(Day(16, wxDateTime::Jun, 2023));
        EXPECT_TRUE(cal->GetDate().IsSameDate(upper));
        cal->SetDate(Day(1, wxDateTime::Jan, 1990));
        EXPECT_TRUE(cal->GetDate().IsSameDate(Day(1, wxDateTime::Jan, 1990)));
        cal->SetDate(upper);
        Key(cal, WXK_RIGHT); // past the bound: the day stays
        EXPECT_TRUE(cal->GetDate().IsSameDate(upper));
        // One day back from the bound, which gives the 14 June expected below.
        Key(cal, WXK_LEFT);
        Press(dlg, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(dlg.Data().chosenDate.IsSameDate(Day(14, wxDateTime::Jun, 2023)));
}

TEST(DatePicker, OpensOnTheNearestBoundWhenTodayIsOutside) {
    // The first range ended in 2001, so its upper bound is the nearest day to today. The second
    // starts in 2999 and has an invalid wxDateTime as upper bound, meaning none, so it opens on
    // its lower bound.
    const struct {
        wxDateTime lower, upper, opened;
    } cases[] = {
        {Day(1, wxDateTime::Jan, 2001), Day(31, wxDateTime::Dec, 2001), Day(31, wxDateTime::Dec, 2001)},
        {Day(1, wxDateTime::Jan, 2999), wxDateTime(), Day(1, wxDateTime::Jan, 2999)},
    };
    for (const auto& c : cases) {
        Date dlg(nullptr, "Date");
        dlg.Data().lowerBound = c.lower;
        dlg.Data().upperBound = c.upper;
        // The double click returns the opening day unchanged, which makes that day visible in
        // chosenDate.
        EXPECT_EQ(RunModal(dlg, [&] { DoubleClick(dlg.Calendar()); }), wxID_OK);
        EXPECT_TRUE(dlg.Data().chosenDate.IsSameDate(c.opened)) << dlg.Data().chosenDate.FormatISODate();
    }
}

TEST(DatePicker, CancelAndCloseBoxLeaveTheChosenDate) {
    for (bool closeBox : {false, true}) {
        Date dlg(nullptr, "Date");
        const int result = RunModal(dlg, [&] {
            // Moves the day a week down first, so that there is a selection which cancelling must
            // not hand over.
            Key(dlg.Calendar(), WXK_DOWN);
            if (closeBox)
                dlg.Close();
            else
                Press(dlg, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_FALSE(dlg.Data().chosenDate.IsValid());
    }
}

TEST(ChoixDatePicker, OkGivesTheStoredFormAndShowsTheCaption) {
    ChoixDate dlg(nullptr);
    dlg.Data().caption = "Last included date";
    dlg.Data().dateText = "";
    wxString caption;
    bool okEnabled = true;
    const int result = RunModal(dlg, [&] {
        caption = dlg.Caption()->GetLabel();
        okEnabled = dlg.OkButton()->IsEnabled();
        dlg.Calendar()->SetDate(Day(31, wxDateTime::Jan, 2024));
        // Right from 31 January crosses into the next month, hence 2024-02-01 below: year, month
        // and day, with leading zeros.
        Key(dlg.Calendar(), WXK_RIGHT);
        SaveScreenshotIfAsked("choix-date");
        Press(dlg, wxID_OK);
    });
    EXPECT_EQ(caption, "Last included date");
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.Data().dateText, "2024-02-01");
    EXPECT_EQ(dlg.GetTitle(), "");
}

TEST(ChoixDatePicker, DoubleClickAndCancel) {
    ChoixDate dlg(nullptr);
    dlg.Data().dateText = "2023-12-24";
    // No day is picked, so getting the same text back shows that the calendar opened on the day
    // given in dateText.
    EXPECT_EQ(RunModal(dlg, [&] { DoubleClick(dlg.Calendar()); }), wxID_OK);
    EXPECT_EQ(dlg.Data().dateText, "2023-12-24");

    for (bool closeBox : {false, true}) {
        ChoixDate other(nullptr);
        const int result = RunModal(other, [&] {
            if (closeBox)
                other.Close();
            else
                Press(other, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(other.Data().dateText, "");
    }
}

} // namespace
