// Input sent through the display server on a connection of the test's own, as the keyboard and the
// window manager send it to the program: nothing of the program's event loop runs to send it, so a
// case can send it while the program is busy, and the program meets it as a user's.
#pragma once

class wxPoint;
class wxWindow;

// The request the window manager sends when the user clicks the window's close button.
bool RequestCloseThroughServer(wxWindow* topLevel);
// Presses and releases the key of the X key symbol named `key` ("t", "Return"), with Ctrl held
// when `ctrl`, at the window that has the keyboard focus.
bool TypeKeyThroughServer(const char* key, bool ctrl = false);
// The same with the key of the X key symbol `modifier` ("Alt_L") held.
bool TypeKeyThroughServer(const char* modifier, const char* key);
// Gives the keyboard to whichever window is under the pointer, as a window manager that focuses
// nothing does: a window of the program then takes keys without being the active window.
bool KeysFollowPointerThroughServer();
// Moves the pointer to the point of the screen and presses and releases the first mouse button there.
bool ClickThroughServer(const wxPoint& screenPoint);
