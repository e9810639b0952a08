// What the width of the display's work area decides for the main window.
#pragma once

#include <wx/string.h>

constexpr int kMinimumWorkAreaWidth = 1024;

struct FrameSizing {
    bool wideEnough = false; // false below kMinimumWorkAreaWidth: the program refuses to run
    int baseFontSize = 0;    // points
    int buttonWidth = 0;     // pixels, of the four command buttons
};

// 9 points and 50 pixels up to 1366 pixels, 10 and 70 up to 1919, 11 and 100 from 1920.
FrameSizing FrameSizingForWidth(int workAreaWidth);

// The translated refusal shown on a work area narrower than kMinimumWorkAreaWidth.
wxString NarrowScreenMessage(int workAreaWidth);
