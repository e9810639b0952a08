// The display's work area and system metrics, with positive fallbacks where GTK answers -1.
#pragma once

#include <wx/gdicmn.h>
#include <wx/settings.h>

// Size of the work area (the display's client area) of the primary display, or the override set
// below. Never zero or negative.
wxSize DisplayWorkArea();
// Makes DisplayWorkArea() answer this size (tests use it to stand for other screens); a null size
// returns to the display's own.
void SetWorkAreaOverride(const wxSize& size);

// A system metric, or the fallback when the toolkit cannot tell (it answers -1 under GTK for some).
int PositiveSystemMetric(wxSystemMetric metric, int fallback);
