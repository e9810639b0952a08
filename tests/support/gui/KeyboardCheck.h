// What a keyboard user needs of a shown dialog: Return presses a default button, Escape clicks its
// Cancel (Abandon, Quit, Close) button when it has one, every control one acts on can take the
// focus from Tab, and Tab goes through each panel's controls in reading order (never
// back up and to the left, never leftwards along a row).
#pragma once

#include <vector>
#include <wx/string.h>

class wxTopLevelWindow;

// The problems found, one readable line each; empty when the window is usable from the keyboard.
// A frame has no default or escape button: only its focus and tab order are checked.
std::vector<wxString> KeyboardProblems(wxTopLevelWindow* window);
