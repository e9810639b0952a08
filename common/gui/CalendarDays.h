// The calendars that take the day of a transaction inside the open year: one rule for all of them.
#pragma once

#include <functional>

class wxGenericCalendarCtrl;

// A calendar whose cursor is told from its choice: the arrows, Home, End, the page keys, the month
// arrows and the wheel move the cursor (or turn the page) only; a click on a day, a double click,
// Return or Space take the day under the cursor, and Return here does not press the window's
// default button. `take` is called once per choice, after the calendar shows the day. The window
// still binds the calendar's page change itself (a turned page leaves no day taken).
void TakeCalendarDaysByClickReturnOrSpace(wxGenericCalendarCtrl* calendar, std::function<void()> take);
