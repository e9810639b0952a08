#include "common/gui/ChooserSize.h"
#include "common/gui/LongWork.h"

#include <algorithm>
#include <memory>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

wxRect PlaceInWorkArea() {
    const wxRect area = wxGetClientDisplayRect();
    // Roomy enough for the folder list, small enough for the least screen the program accepts.
    const wxSize size(std::min(area.width * 9 / 10, 900), std::min(area.height * 9 / 10, 650));
    return wxRect(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y);
}

void Apply(wxDialog& chooser) {
    const wxRect place = PlaceInWorkArea();
#ifdef __WXGTK__
    // The chooser is the toolkit's own window, whose size wx does not follow: it is read and set
    // through the toolkit itself (already loaded by the program, so looked up, not linked).
    using Resize = void (*)(void*, int, int);
    using GetSize = void (*)(void*, int*, int*);
    static const auto resize = reinterpret_cast<Resize>(dlsym(RTLD_DEFAULT, "gtk_window_resize"));
    static const auto move = reinterpret_cast<Resize>(dlsym(RTLD_DEFAULT, "gtk_window_move"));
    static const auto getSize = reinterpret_cast<GetSize>(dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
    if (resize && move && getSize && chooser.GetHandle()) {
        int width = 0, height = 0;
        getSize(chooser.GetHandle(), &width, &height);
        if (width == place.width && height == place.height) return;
        resize(chooser.GetHandle(), place.width, place.height);
        move(chooser.GetHandle(), place.x, place.y);
        return;
    }
#endif
    chooser.SetSize(place, wxSIZE_FORCE);
}

} // namespace

void FitChooserToScreen(wxDialog& chooser) {
    Apply(chooser);
    // Once on screen the toolkit gives the chooser its remembered size, and again when it has read
    // the folder: for its first two seconds the chooser is brought back inside the work area.
    auto keeper = std::make_shared<ProgramTimer>();
    auto ticks = std::make_shared<int>(0);
    keeper->Bind(wxEVT_TIMER, [&chooser, keeper = keeper.get(), ticks](wxTimerEvent&) {
        if (chooser.IsShown()) Apply(chooser);
        if (++*ticks >= 40) keeper->Stop();
    });
    chooser.Bind(wxEVT_SHOW, [keeper, ticks](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) {
            keeper->Stop();
            return;
        }
        *ticks = 0;
        keeper->Start(50);
    });
    chooser.Bind(wxEVT_DESTROY, [keeper, &chooser](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &chooser) keeper->Stop();
    });
}
