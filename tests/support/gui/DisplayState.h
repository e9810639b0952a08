// What one GUI case leaves on the display server and in the toolkit, beyond its own windows: the
// keyboard focus the server gives (a window raised by a case keeps it; once that window is gone,
// the server gives it to the screen's root, where no later window gets it by itself), the pointer
// wherever the case moved it, a key or a button it pressed and never let go, a grab, a window of
// the toolkit's own (a popup, a tooltip). The next case in the same process would start from
// there instead of from what a process starts on.
#pragma once

#include <string>

// Brings the display back to how the server and the toolkit are when a process starts: no window
// of the toolkit's own shown, no grab, no key or button held down, the keyboard focus following the
// pointer, the pointer in the middle of the screen. Called once the case's windows are gone.
// Returns what could not be put back, empty when everything was.
std::string ResetDisplayState();
