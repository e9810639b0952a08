/*
 * Finds the room for windows by falling back from the override to display 0, the whole display and
 * the system metrics.
 */
#include "common/gui/ScreenMetrics.h"

#include <wx/display.h>

namespace {
wxSize g_override;
}

void SetWorkAreaOverride(const wxSize& size) { g_override = size; }

wxSize DisplayWorkArea() {
    if (g_override.x > 0 && g_override.y > 0) return g_override;
    wxSize area;
    if (wxDisplay::GetCount() > 0) area = wxDisplay(0u).GetClientArea().GetSize();
    // One bad side discards both: 1920 by 0 is replaced whole, not just in height.
    if (area.x <= 0 || area.y <= 0) area = wxGetDisplaySize();
    if (area.x <= 0) area.x = PositiveSystemMetric(wxSYS_SCREEN_X, 1024);
    if (area.y <= 0) area.y = PositiveSystemMetric(wxSYS_SCREEN_Y, 768);
    return area;
}

int PositiveSystemMetric(wxSystemMetric metric, int fallback) {
    int value = wxSystemSettings::GetMetric(metric);
    return value > 0 ? value : fallback;
}
