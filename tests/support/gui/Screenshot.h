#pragma once
#include <functional>
#include <wx/modalhook.h>
#include <wx/string.h>
// When QX_SCREENSHOT_DIR is set, lets pending paints happen and saves the whole Xvfb screen as
// <dir>/<name>.png (for a person to look at; tests never read it back).
void SaveScreenshotIfAsked(const wxString& name);
// Handles events until `done` holds or `milliseconds` have passed: for a result that comes through
// the display server, which a loaded machine may deliver late. Returns whether it came. A GUI test
// waits on what it then reads, never for a fixed time.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000);
// Handles every event already waiting (the toolkit's, posted ones, calls queued for later, idle
// work) until the queue has stayed empty for a few turns: for work the code under test queued, or
// before a check that something did not happen. Gives up after `milliseconds` when something keeps
// queuing work.
void PumpPending(int milliseconds = 10000);
// Moves the pointer and waits until the display server has it there.
class wxPoint;
bool MovePointerTo(const wxPoint& screenPoint);
// True once the toolkit has given the top-level window the keyboard focus: keys typed through the
// X server reach it from then on. Works for the toolkit's own message boxes as for our dialogs.
class wxWindow;
bool HasKeyboardFocus(wxWindow* topLevel);
// True when the toolkit's keyboard focus is on the control or inside it (the entry of a combo box),
// or, for a top-level window, on any of its controls. The toolkit's own record: wx learns of the
// first focus of a new window only once a key has moved it.
bool ToolkitFocusWithin(wxWindow* window);
// True once the top-level window has the keyboard focus and one of its controls takes the keys:
// a key typed into an active window where no control holds the toolkit's focus is lost.
bool ReadyForKeys(wxWindow* topLevel);
// True once the window is mapped on the display server (drawn on the screen).
bool IsMapped(wxWindow* window);
// Shows the window and waits until it is on the screen; raised, until it has the keyboard focus.
bool ShowAndWait(wxWindow* window, bool raise = false);
// Counts the modal windows shown while it lives, whoever answers them: a test that opens one by a
// real click waits until it came.
class ModalWindowsShown : public wxModalDialogHook {
public:
    ModalWindowsShown() { Register(); }
    ~ModalWindowsShown() override { Unregister(); }
    int count = 0;
    wxDialog* current = nullptr; // the one on the screen now

protected:
    int Enter(wxDialog* dialog) override {
        ++count;
        current = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (current == dialog) current = nullptr;
    }
};
