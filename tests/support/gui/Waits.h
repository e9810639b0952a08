// Waiting in a GUI test: for a state that can be seen (PumpUntil and the checks it waits on), or
// until nothing more is queued (PumpPending). A GUI test waits on what it then reads, never for a
// fixed time.
#pragma once

#include <functional>
#include <memory>

class wxPoint;
class wxWindow;

// Handles events until `done` holds or `milliseconds` have passed: for a result that comes through
// the display server, which a loaded machine may deliver late. Returns whether it came.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000);
// Handles every event already waiting (the toolkit's, posted ones, calls queued for later, idle
// work) until everything is quiet: wx has nothing pending for a few turns and the toolkit's frame
// clocks have drawn no frame for several frame intervals (GTK draws, lays out and animates from
// its frame clock, which wx's queue does not see). For work the code under test queued, or before
// a check that something did not happen. Gives up after `milliseconds` when something keeps
// queuing work, and says so by returning false.
bool PumpPending(int milliseconds = 10000);
// Runs an event loop as the program's own runs (timers, calls queued for later, idle work) until
// `done` holds or `milliseconds` have passed: for what the program does once back in its loop. A
// nested loop, unlike a yield, also works inside a timer handler that itself runs in such a loop.
bool RunEventLoopUntil(const std::function<bool()>& done, int milliseconds = 20000);
// How many waits (PumpUntil, PumpPending) have started so far.
long WaitsStarted();
// True while the innermost running wait is one that started after `waitsStarted` counted: the case
// is waiting on what was there by then (a modal window it drives), and stops by that wait's own
// limit, so a watchdog leaves the window alone until then. A window that opened during the wait is
// nobody's to answer.
bool CaseWaitsSince(long waitsStarted);
// Counts, while it lives, as a running wait: for a case's steps that drive a modal window from
// inside its loop. Between their waits the steps let the toolkit run too (a simulated click, a
// slow hit test, a progress display), and a watchdog that fired there would close the window the
// steps are driving; the steps end, as each of their waits does, by their own limits.
class StepsRunning {
public:
    StepsRunning();
    ~StepsRunning();
    StepsRunning(const StepsRunning&) = delete;
    StepsRunning& operator=(const StepsRunning&) = delete;
};
// Moves the pointer and waits until the display server has it there.
bool MovePointerTo(const wxPoint& screenPoint);
// True once the toolkit has given the top-level window the keyboard focus: keys typed through the
// X server reach it from then on. Works for the toolkit's own message boxes as for our dialogs.
bool HasKeyboardFocus(wxWindow* topLevel);
// True when the toolkit's keyboard focus is on the control or inside it (the entry of a combo box),
// or, for a top-level window, on any of its controls. The toolkit's own record: wx learns of the
// first focus of a new window only once a key has moved it.
bool ToolkitFocusWithin(wxWindow* window);
// The toolkit's own focus widget of the top-level window (a part of a control: the button of a
// drop-down list), or null: changes with each Tab where wx's record may not.
const void* ToolkitFocusWidget(wxWindow* topLevel);
// The deepest control of the window that holds the toolkit's focus, or null.
wxWindow* ToolkitFocusControl(wxWindow* window);
// True once the top-level window has the keyboard focus and one of its controls takes the keys:
// a key typed into an active window where no control holds the toolkit's focus is lost.
bool ReadyForKeys(wxWindow* topLevel);
// True once the window is mapped on the display server (drawn on the screen).
bool IsMapped(wxWindow* window);
// Shows the window and waits until it is on the screen; raised, until it has the keyboard focus.
bool ShowAndWait(wxWindow* window, bool raise = false);
// Holds back the toolkit's frames for a top-level window, as a busy display server or a frame
// drawn a moment ago does: a font given to its controls meanwhile is not yet measured in, nor a
// layout run, until the hold ends. The hold ends `milliseconds` after Start, or when the object
// goes, whichever comes first. Start says whether the frames are held.
class FramesHeldBack {
public:
    explicit FramesHeldBack(wxWindow* topLevel);
    ~FramesHeldBack();
    bool Start(int milliseconds);
    FramesHeldBack(const FramesHeldBack&) = delete;
    FramesHeldBack& operator=(const FramesHeldBack&) = delete;

private:
    void Release();
    wxWindow* m_topLevel;
    void* m_gdkWindow = nullptr;
    std::unique_ptr<class wxTimer> m_timer;
};
