// What a user sees of a shown window: it lies inside the screen's work area; every control one
// acts on lies inside the client area (or can be scrolled into view) and is not covered by another;
// every label is as wide as its text in its own font, line by line (an ellipsized name keeps its
// whole text in a tooltip), and so is every column header of a list. Measured with the toolkit on
// the realised window.
#pragma once

#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTopLevelWindow;
class wxWindow;

// The problems found, one readable line each; empty when the window is usable.
std::vector<wxString> LayoutProblems(wxTopLevelWindow* window, const wxRect& workArea);

// Windows that paint their own texts (report grids, charts), as they last painted them: no row
// label covers a figure, no two figures or headings run into each other (on one line, they keep a
// few pixels apart), and no text crosses the
// cell or box it belongs in. Only what lies inside each window's client area counts.
std::vector<wxString> PaintedTextProblems(wxWindow* top);

class wxListBox;
// The width the toolkit gives a list box's rows: its view, inside the list's frame and beside its
// scroll bar (the list's own size holds both).
int ListRowsWidth(wxListBox* list);

class wxTextCtrl;
// What a one-line text field does with its text: the width the text takes laid out in the field's
// font, and the width of the area inside its frame and padding where it is shown. The text is read
// whole when it is no wider than that area. -1 each when the toolkit does not tell.
struct FieldTextRoom {
    int text = -1;
    int area = -1;
};
FieldTextRoom TextFieldRoom(wxTextCtrl* field);

// "ClassName 'label'" of a control or a window, for the messages.
wxString DescribeWindow(const wxWindow* window);
