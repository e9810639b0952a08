// Lists that mean "nothing chosen" until the user picks a row.
#pragma once

class wxListBox;

// The list keeps no row chosen when it takes the keyboard focus (the toolkit would select its
// first row, as if the user had chosen it), and Return with no row chosen presses the window's
// default button, when enabled, instead of choosing the row under the keyboard cursor. A click,
// the arrow keys or Space choose a row as usual.
void KeepUnchosenUntilPicked(wxListBox* list);

// Looks up, with `lookup`, the toolkit's calls that keep a list unchosen as it takes the focus, and
// says in the log, as a warning naming them, when some are missing (another version of the toolkit):
// the lists would then choose their first row by themselves. The program looks them up once, in the
// process, at the first list. Returns whether all were found.
bool FindToolkitCallsForUnchosenLists(void* (*lookup)(const char* name));
