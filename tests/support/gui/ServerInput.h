// Input sent through the display server on a connection of the test's own, as the keyboard and the
// window manager send it to the program: nothing of the program's event loop runs to send it, so a
// case can send it while the program is busy, and the program meets it as a user's.
#pragma once

class wxWindow;

// The request the window manager sends when the user clicks the window's close button.
bool RequestCloseThroughServer(wxWindow* topLevel);
// Presses and releases the key of the X key symbol named `key` ("t", "Return"), with Ctrl held
// when `ctrl`, at the window that has the keyboard focus.
bool TypeKeyThroughServer(const char* key, bool ctrl = false);
