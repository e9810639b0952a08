#include "common/gui/WorkAreaKeeper.h"

#include "common/gui/ScreenMetrics.h"

#include <algorithm>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// The work area the program lays its windows out for (a test may stand it for a smaller screen).
wxRect WorkArea() {
    const wxPoint origin = wxDisplay::GetCount() > 0 ? wxDisplay(0u).GetClientArea().GetPosition() : wxPoint();
    return wxRect(origin, DisplayWorkArea());
}

class Keeper : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_SHOW && type != wxEVT_SIZE) return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
        if (!window || !window->IsShown() || window->IsBeingDeleted()) return Event_Skip;
        if (type == wxEVT_SHOW && !static_cast<wxShowEvent&>(event).IsShown()) return Event_Skip;
        // After the window's own handlers, which may still size it.
        wxWeakRef<wxTopLevelWindow> shown(window);
        window->CallAfter([shown] {
            if (shown && shown->IsShown()) FitInWorkArea(shown.get());
        });
        return Event_Skip;
    }
};

} // namespace

void FitInWorkArea(wxTopLevelWindow* window) {
    static bool fitting = false; // the window's own size events while it is being fitted
    if (fitting || window->IsMaximized() || window->IsFullScreen() || window->IsIconized()) return;
    const wxRect area = WorkArea();
    const wxRect rect = window->GetScreenRect();
    if (area.IsEmpty() || area.Contains(rect)) return;
    fitting = true;
    wxSize size = rect.GetSize();
    size.DecTo(area.GetSize());
    if (size != rect.GetSize()) {
        // A least size larger than the screen would keep the window partly off it.
        const wxSize least = window->GetMinSize();
        if (least.x > size.x || least.y > size.y)
            window->SetMinSize(wxSize(std::min(least.x, size.x), std::min(least.y, size.y)));
        window->SetSize(size);
    }
    const int x = std::clamp(rect.x, area.x, area.GetRight() + 1 - size.x);
    const int y = std::clamp(rect.y, area.y, area.GetBottom() + 1 - size.y);
    window->Move(x, y);
    fitting = false;
}

void KeepWindowsInWorkArea() {
    // Never destroyed: filters stay installed for the life of the program (one destroyed at its end
    // while still in wx's list of filters makes wx assert).
    static Keeper* keeper = nullptr;
    if (keeper) return;
    keeper = new Keeper;
    wxEvtHandler::AddFilter(keeper);
}
