#include "tests/support/gui/Screenshot.h"

#include <cstdlib>
#include <dlfcn.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

void PumpPending(int milliseconds) {
    wxStopWatch sw;
    int quietTurns = 0;
    while (quietTurns < 3 && sw.Time() < milliseconds) {
        const bool waiting = wxTheApp->Pending() || wxTheApp->HasPendingEvents();
        wxTheApp->Yield(true);
        quietTurns = waiting ? 0 : quietTurns + 1;
        wxMilliSleep(10);
    }
}

bool MovePointerTo(const wxPoint& screenPoint) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(screenPoint);
    return PumpUntil([&] { return wxGetMousePosition() == screenPoint; });
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    wxStopWatch sw;
    while (!done()) {
        if (sw.Time() >= milliseconds) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

bool HasKeyboardFocus(wxWindow* topLevel) {
    // Through the toolkit's own call, found at run time: the tests are built against wx alone.
    using IsActive = int (*)(void*);
    static const auto isActive = reinterpret_cast<IsActive>(dlsym(RTLD_DEFAULT, "gtk_window_is_active"));
    void* widget = topLevel ? topLevel->GetHandle() : nullptr;
    return isActive && widget && isActive(widget) != 0;
}

bool ToolkitFocusWithin(wxWindow* window) {
    using GetFocus = void* (*)(void*);
    using IsAncestor = int (*)(void*, void*);
    static const auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static const auto isAncestor = reinterpret_cast<IsAncestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    if (!getFocus || !isAncestor || !top || !top->GetHandle()) return false;
    void* focus = getFocus(top->GetHandle());
    if (!focus) return false;
    if (window == top) return true;
    void* widget = window->GetHandle();
    return focus == widget || isAncestor(focus, widget) != 0;
}

bool ReadyForKeys(wxWindow* topLevel) {
    return HasKeyboardFocus(topLevel) && ToolkitFocusWithin(topLevel);
}

bool IsMapped(wxWindow* window) {
    using Mapped = int (*)(void*);
    static const auto mapped = reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    void* widget = window ? window->GetHandle() : nullptr;
    return mapped && widget && mapped(widget) != 0;
}

bool ShowAndWait(wxWindow* window, bool raise) {
    window->Show();
    if (!raise) return PumpUntil([window] { return IsMapped(window); });
    window->Raise();
    return PumpUntil([window] { return IsMapped(window) && HasKeyboardFocus(window); });
}

void SaveScreenshotIfAsked(const wxString& name) {
    const char* dir = std::getenv("QX_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    for (wxWindow* window : wxTopLevelWindows) window->Update();
    PumpPending();
    wxString path = wxString::FromUTF8(dir) + "/" + name + ".png";
    const char* argv[] = {"/usr/bin/import", "-window", "root", nullptr, nullptr};
    wxScopedCharBuffer p = path.utf8_str();
    argv[3] = p.data();
    wxExecute(const_cast<char**>(argv), wxEXEC_SYNC);
}
