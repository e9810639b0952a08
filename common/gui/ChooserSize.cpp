#include "common/gui/ChooserSize.h"

#include <algorithm>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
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
    // The chooser is the toolkit's own window, which sizes itself when mapped, past what wx keeps:
    // it is sized through the toolkit itself (already loaded by the program, so looked up, not linked).
    using Resize = void (*)(void*, int, int);
    static const auto resize = reinterpret_cast<Resize>(dlsym(RTLD_DEFAULT, "gtk_window_resize"));
    static const auto move = reinterpret_cast<Resize>(dlsym(RTLD_DEFAULT, "gtk_window_move"));
    if (resize && move && chooser.GetHandle()) {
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
    // The toolkit applies its remembered size when the chooser is mapped: it is put back after.
    chooser.Bind(wxEVT_SHOW, [&chooser](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) chooser.CallAfter([&chooser] { Apply(chooser); });
    });
}
