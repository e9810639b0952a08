// Lists that mean "nothing chosen" until the user picks a row.
#pragma once

class wxListBox;

// The list keeps no row chosen when it takes the keyboard focus (the toolkit would select its
// first row, as if the user had chosen it), and Return with no row chosen presses the window's
// default button, when enabled, instead of choosing the row under the keyboard cursor. A click,
// the arrow keys or Space choose a row as usual.
void KeepUnchosenUntilPicked(wxListBox* list);
