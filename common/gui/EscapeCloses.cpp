#include "common/gui/EscapeCloses.h"

#include <wx/event.h>
#include <wx/toplevel.h>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif

void CloseOnEscape(wxTopLevelWindow* window) {
    window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            window->Close();
            return;
        }
        event.Skip();
    });
}

namespace {

// Whether a control of the window holds the keyboard as the toolkit sees it: wx's own record
// still names a control the toolkit dropped when it was greyed or hidden.
bool ControlHoldsFocus(wxTopLevelWindow* window) {
#ifdef __WXGTK__
    // Through the toolkit itself, already loaded by the program, so looked up, not linked.
    using GetFocus = void* (*)(void*);
    static const auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    if (getFocus && window->GetHandle()) return getFocus(window->GetHandle()) != nullptr;
#endif
    wxWindow* focus = wxWindow::FindFocus();
    return focus && focus != window && wxGetTopLevelParent(focus) == window && focus->IsEnabled() &&
           focus->IsShownOnScreen();
}

// Gives the focus to the first control, in the order the window was built, that takes it (a
// control wx counts as enabled may be greyed in the toolkit, as an empty choice is).
bool FocusFirstControl(wxTopLevelWindow* window, wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        if (child->AcceptsFocus()) {
            child->SetFocus();
            if (ControlHoldsFocus(window)) return true;
        }
        if (FocusFirstControl(window, child)) return true;
    }
    return false;
}

} // namespace

void KeepFocusOnAControl(wxTopLevelWindow* window) {
    // Checked once the events of a turn are handled: whatever a handler greyed or hid, the
    // toolkit has dropped the focus by then.
    window->Bind(wxEVT_IDLE, [window](wxIdleEvent& event) {
        event.Skip();
        if (window->IsShown() && window->IsActive() && !ControlHoldsFocus(window)) FocusFirstControl(window, window);
    });
}
