// A drop-down list's popup as the user sees it: whether it is open, and where each of its entries
// lies on the screen, read from the toolkit (the popup is the toolkit's own window, outside wx).
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// True while the list's popup is on the screen.
bool ListPopupShown(wxWindow* list);
// The screen rectangle of the popup's entry `index`; empty when the popup is not open or has no
// such entry.
wxRect ListPopupEntryRect(wxWindow* list, int index);
