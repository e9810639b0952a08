#include "tests/support/gui/Waits.h"

#include <dlfcn.h>
#include <glib-object.h>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// The phases of a frame that the toolkit's frame clocks have run, in any window of the process.
// wx's queue does not see them: a frame clock runs its frame from a source of its own, at the
// next frame's time, and keeps running frames while an animation or a layout asks for them.
long g_framePhasesRun = 0;

gboolean CountFramePhase(GSignalInvocationHint*, guint, const GValue*, gpointer) {
    ++g_framePhasesRun;
    return TRUE; // stays installed
}

// Counts every frame clock's phases from the first wait on, whatever window they draw (a menu
// or a tooltip as well as our own). The type is found at run time: the tests are built against
// wx alone.
void WatchFrameClocks() {
    static bool watching = false;
    if (watching) return;
    using GetType = GType (*)();
    static const auto frameClockType = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gdk_frame_clock_get_type"));
    if (!frameClockType) return;
    watching = true;
    const GType type = frameClockType();
    for (const char* phase : {"update", "layout", "paint", "after-paint"})
        if (const guint signal = g_signal_lookup(phase, type))
            g_signal_add_emission_hook(signal, 0, CountFramePhase, nullptr, nullptr);
}

// Three frames at the toolkit's usual 60 frames a second: a frame that was asked for runs within
// one, and an animation runs one each.
constexpr long kQuietMilliseconds = 50;

long g_waitsStarted = 0;
// The numbers of the running waits, the innermost last.
std::vector<long> g_runningWaits;

using WaitRunning = StepsRunning;

} // namespace

StepsRunning::StepsRunning() { g_runningWaits.push_back(++g_waitsStarted); }

StepsRunning::~StepsRunning() { g_runningWaits.pop_back(); }

long WaitsStarted() { return g_waitsStarted; }

bool CaseWaitsSince(long waitsStarted) { return !g_runningWaits.empty() && g_runningWaits.back() > waitsStarted; }

bool PumpPending(int milliseconds) {
    WaitRunning running;
    WatchFrameClocks();
    wxStopWatch sw;
    int quietTurns = 0;
    long quietSince = 0;
    long phasesSeen = g_framePhasesRun;
    while (sw.Time() < milliseconds) {
        const bool waiting = wxTheApp->Pending() || wxTheApp->HasPendingEvents();
        wxTheApp->Yield(true);
        const bool framed = g_framePhasesRun != phasesSeen;
        phasesSeen = g_framePhasesRun;
        if (waiting || framed) {
            quietTurns = 0;
            quietSince = sw.Time();
        }
        else if (++quietTurns >= 3 && sw.Time() - quietSince >= kQuietMilliseconds)
            return true;
        wxMilliSleep(10);
    }
    return false;
}

bool RunEventLoopUntil(const std::function<bool()>& done, int milliseconds) {
    if (done()) return true;
    wxGUIEventLoop loop;
    wxStopWatch sw;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || sw.Time() > milliseconds) loop.Exit();
    });
    check.Start(10);
    loop.Run();
    check.Stop();
    return done();
}

bool MovePointerTo(const wxPoint& screenPoint) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(screenPoint);
    return PumpUntil([&] { return wxGetMousePosition() == screenPoint; });
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    WaitRunning running;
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

const void* ToolkitFocusWidget(wxWindow* topLevel) {
    using GetFocus = void* (*)(void*);
    static const auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    return getFocus && topLevel && topLevel->GetHandle() ? getFocus(topLevel->GetHandle()) : nullptr;
}

bool ToolkitFocusWithin(wxWindow* window) {
    using IsAncestor = int (*)(const void*, void*);
    static const auto isAncestor = reinterpret_cast<IsAncestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    const void* focus = ToolkitFocusWidget(top);
    if (!isAncestor || !focus) return false;
    if (window == top) return true;
    void* widget = window->GetHandle();
    return focus == widget || isAncestor(focus, widget) != 0;
}

wxWindow* ToolkitFocusControl(wxWindow* window) {
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && ToolkitFocusWithin(child)) {
            wxWindow* deeper = ToolkitFocusControl(child);
            return deeper ? deeper : child;
        }
    return nullptr;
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

namespace {

using GdkWindowCall = void (*)(void*);

GdkWindowCall GdkCall(const char* name) { return reinterpret_cast<GdkWindowCall>(dlsym(RTLD_DEFAULT, name)); }

} // namespace

FramesHeldBack::FramesHeldBack(wxWindow* topLevel) : m_topLevel(topLevel) {}

FramesHeldBack::~FramesHeldBack() {
    Release();
}

bool FramesHeldBack::Start(int milliseconds) {
    using GetWindow = void* (*)(void*);
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const GdkWindowCall freeze = GdkCall("gdk_window_freeze_toplevel_updates_libgtk_only");
    if (m_gdkWindow || !getWindow || !freeze || !m_topLevel->GetHandle()) return false;
    m_gdkWindow = getWindow(m_topLevel->GetHandle());
    if (!m_gdkWindow) return false;
    freeze(m_gdkWindow);
    if (!m_timer) {
        m_timer = std::make_unique<wxTimer>();
        m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Release(); });
    }
    m_timer->StartOnce(milliseconds);
    return true;
}

void FramesHeldBack::Release() {
    static const GdkWindowCall thaw = GdkCall("gdk_window_thaw_toplevel_updates_libgtk_only");
    if (!m_gdkWindow) return;
    if (m_timer) m_timer->Stop();
    if (thaw) thaw(m_gdkWindow);
    m_gdkWindow = nullptr;
}
