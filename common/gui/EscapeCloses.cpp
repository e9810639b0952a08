#include "common/gui/EscapeCloses.h"

#include <set>
#include <wx/event.h>
#include <wx/eventfilter.h>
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

// Checked once the events of a turn are handled: whatever a handler greyed or hid, the toolkit has
// dropped the focus by then.
void KeepFocusOnAControl(wxTopLevelWindow* window) {
    window->Bind(wxEVT_IDLE, [window](wxIdleEvent& event) {
        event.Skip();
        if (window->IsShown() && window->IsActive() && !ControlHoldsFocus(window)) FocusFirstControl(window, window);
    });
}

// Gives each top-level window the rule above as it is first shown. (The idle event itself is one
// object handed from window to window, which a filter sees only for the first of them.)
class FocusKeeper : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_SHOW) return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
        if (!window || window->IsBeingDeleted() || !m_kept.insert(window).second) return Event_Skip;
        KeepFocusOnAControl(window);
        window->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent& destroyed) {
            destroyed.Skip();
            if (destroyed.GetEventObject() == window) m_kept.erase(window);
        });
        return Event_Skip;
    }

private:
    std::set<wxTopLevelWindow*> m_kept;
};

} // namespace

void KeepFocusInEveryWindow() {
    // Never destroyed: filters stay installed for the life of the program.
    static FocusKeeper* keeper = nullptr;
    if (keeper) return;
    keeper = new FocusKeeper;
    wxEvtHandler::AddFilter(keeper);
}
