// The lists of account names (the account picker, the account list of Management > Accounts).
#pragma once

#include <wx/arrstr.h>

class wxControl;
class wxListBox;
class wxWindow;

// Gives the list its least size in its font: 200 x 400 pixels at the General font's usual size,
// grown in proportion to a larger font, and as wide as its widest name needs; no wider and no
// higher than the work area leaves its window. Returns whether the least size changed.
bool FitNameListToFont(wxListBox* list);
// Gives a list of `usualWidth` the width its widest name needs, never narrower than that nor wider
// than the work area: a long account name is read whole, as in the lists above.
void WidenListToNames(wxListBox* list, int usualWidth);
// The width a list needs to show each of `names` whole in its font, with a row's padding and the
// scroll bar's room: at least `least`, at most what the work area allows.
int ListWidthForNames(const wxWindow* list, const wxArrayString& names, int least);
// The same without the scroll bar's room, which the toolkit lays over the rows: the least a list
// may be given where room is short and its names are still read whole.
int RowsWidthForNames(const wxWindow* list, const wxArrayString& names);
// The width a one-line text field needs to show each of `names` whole in its font, inside its frame
// and padding: at least `least`.
int FieldWidthForNames(const wxControl* field, const wxArrayString& names, int least);
