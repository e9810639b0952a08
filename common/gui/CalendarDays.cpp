#include "common/gui/CalendarDays.h"

#include <memory>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>

void TakeCalendarDaysByClickReturnOrSpace(wxGenericCalendarCtrl* calendar, std::function<void()> take) {
    // Set while a key, a month arrow or the wheel moves the cursor: the calendar changes its date
    // after the event seen here, within the same press, so the flag goes once the press is handled.
    auto moving = std::make_shared<bool>(false);
    const auto moveUntilHandled = [calendar, moving] {
        *moving = true;
        calendar->CallAfter([moving] { *moving = false; });
    };
    calendar->Bind(wxEVT_CALENDAR_SEL_CHANGED, [moving, take](wxCalendarEvent&) {
        if (!*moving) take();
    });
    calendar->Bind(wxEVT_CALENDAR_DOUBLECLICKED, [take](wxCalendarEvent&) { take(); });
    calendar->Bind(wxEVT_CHAR, [take, moveUntilHandled](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (!event.HasAnyModifiers() && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE)) {
            take();
            return;
        }
        moveUntilHandled();
        event.Skip();
    });
    const auto mouse = [calendar, moveUntilHandled](wxMouseEvent& event) {
        // A click on a day takes it; one on a month arrow, or the wheel, turns the page only.
        if (event.GetEventType() == wxEVT_MOUSEWHEEL ||
            calendar->HitTest(event.GetPosition()) != wxCAL_HITTEST_DAY)
            moveUntilHandled();
        event.Skip();
    };
    calendar->Bind(wxEVT_LEFT_DOWN, mouse);
    calendar->Bind(wxEVT_MOUSEWHEEL, mouse);
}
