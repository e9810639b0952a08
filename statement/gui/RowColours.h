// The colours the main window's lists give their rows, as the opening of the data sets them: the
// statement's future and past rows first, then the lighter pairs the other lists alternate, and last
// the plain background (the buttons').
#pragma once

#include <array>
#include <wx/colour.h>

inline std::array<wxColour, 7> DefaultRowColours(const wxColour& plain) {
    return {wxColour(220, 255, 255),
            wxColour(145, 215, 250),
            wxColour(220, 255, 220),
            wxColour(140, 240, 140),
            wxColour(240, 240, 240),
            wxColour(255, 220, 220),
            plain};
}
