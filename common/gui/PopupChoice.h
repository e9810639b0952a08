// A drop-down list's popup closes the same way whether the user chose an entry in it or dismissed
// it, and the toolkit reports a choice only when it differs from the entry already shown: a click
// on the shown entry and an Escape both end as "the popup closed on that entry". This tells them
// apart, for a list whose entry acts when it is chosen.
#pragma once

class wxComboBox;

// From now on the list's popup, as it opens, forgets whether an entry was chosen in it before.
void WatchPopupChoices(wxComboBox* list);

// Once the events of the popup's closing are handled (a call queued when it closed): whether an
// entry of the popup was activated, by a click or Return on it, the entry already shown included,
// rather than the popup dismissed by Escape or a click outside it. False when the toolkit cannot
// tell, so that nothing acts on a dismissal.
bool PopupEntryChosen(wxComboBox* list);
