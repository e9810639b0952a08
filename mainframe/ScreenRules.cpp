/*
 * Chooses font and button sizes from the work area's width and words the refusal for a screen that
 * is too narrow.
 */
#include "mainframe/ScreenRules.h"

#include <wx/intl.h>

FrameSizing FrameSizingForWidth(int workAreaWidth) {
    FrameSizing s;
    // The sizes stay 0 here, so callers must check wideEnough.
    if (workAreaWidth < kMinimumWorkAreaWidth) return s;
    s.wideEnough = true;
    if (workAreaWidth <= 1366) {
        s.baseFontSize = 9;
        s.buttonWidth = 50;
    } else if (workAreaWidth <= 1919) {
        s.baseFontSize = 10;
        s.buttonWidth = 70;
    } else {
        s.baseFontSize = 11;
        s.buttonWidth = 100;
    }
    return s;
}

wxString NarrowScreenMessage(int workAreaWidth) {
    wxString text = _("This program requires a screen with a width of at least 1024 pixels; your screen is "
                      "P*ixels pixels wide");
    // Each translation must keep the "P*ixels" mark unchanged, or the measured width will not
    // appear.
    text.Replace("P*ixels", wxString::Format("%d", workAreaWidth));
    return text;
}
