// The last guard of every modal window a GUI test meets: one that is shown for real (no scripted
// expectation answered it) and still open after a while fails the running case, naming the
// window, and is closed as with Cancel, so that a regression fails its case within seconds
// instead of holding the suite until ctest's timeout. Once it has closed one, any further modal
// window of the same case is cancelled before it shows, with its own failure. While the case waits
// on the window's own loop (PumpUntil, PumpPending), it drives the window and stops by the wait's
// own limit: the watchdog looks again once the wait is over.
#pragma once

class wxDialog;
class wxString;

// Installed once, by the GUI test main: watches every modal window of the process from then on.
void WatchModalWindows(int milliseconds);

// For the modal windows that open while it lives, the watchdog's time is `milliseconds`: a case
// that gives its window a time of its own (RunModal's) keeps that time against the watchdog.
class ModalWatchdogTime {
public:
    explicit ModalWatchdogTime(int milliseconds);
    ~ModalWatchdogTime();
    ModalWatchdogTime(const ModalWatchdogTime&) = delete;
    ModalWatchdogTime& operator=(const ModalWatchdogTime&) = delete;

    // The time windows opening now get.
    static int Current();

private:
    const int m_previous;
};

// True while a modal window that opened after `dialog` (inside its loop) is still open: `dialog` can
// be ended cleanly only from its own loop, once they are gone.
bool ModalWindowsOpenInside(const wxDialog* dialog);

// What a failure says of a modal window: its kind, its title and, for a message box, its text.
wxString DescribeModalWindow(wxDialog* dialog);
