// How the statement's row menus are shown. A menu pops up at the click and the chosen item's id
// comes back (wxID_NONE when the user dismissed it); tests put a picker of their own in its place,
// since a real popup holds the program in the toolkit's own loop.
#pragma once

#include <functional>
#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;

using RowMenuPicker = std::function<int(wxWindow* owner, wxMenu& menu, const wxPoint& at)>;

// Shows the menu and returns the id chosen.
int PickFromRowMenu(wxWindow* owner, wxMenu& menu, const wxPoint& at);
// Replaces the popup (an empty picker restores it); returns the previous picker.
RowMenuPicker SetRowMenuPicker(RowMenuPicker picker);
