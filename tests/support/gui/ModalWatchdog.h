// The last guard of every modal window a GUI test meets: one that is shown for real (no scripted
// expectation answered it) and still open after a while fails the running case, naming the
// window, and is closed as with Cancel, so that a regression fails its case within seconds
// instead of holding the suite until ctest's timeout. Once it has closed one, any further modal
// window of the same case is cancelled before it shows, with its own failure.
#pragma once

class wxDialog;
class wxString;

// Installed once, by the GUI test main: watches every modal window of the process from then on.
void WatchModalWindows(int milliseconds);

// What a failure says of a modal window: its kind, its title and, for a message box, its text.
wxString DescribeModalWindow(wxDialog* dialog);
