// Escape for windows that have no button to close them, and keys that keep reaching a window
// whose focused control went away.
#pragma once

class wxTopLevelWindow;

// Escape (without a modifier) closes the window as its close box does; other keys go on as usual.
void CloseOnEscape(wxTopLevelWindow* window);

// While a window of the program is in front, a control of it keeps the keyboard: when the control
// holding the focus is hidden or greyed (a button that greys itself once used, a list swapped for
// another while the window fills), or nothing of the window holds it yet (a dialog whose first
// control is a label or a list it fills later), the first control that takes the focus gets it.
// Without this the toolkit leaves the focus nowhere and Escape, Return and Tab reach nothing until
// the user clicks. Installed once for every top-level window of the program; later calls do
// nothing.
void KeepFocusInEveryWindow();
