// What the two children of the start-up benchmark share: the program started by its application
// object (in the benchmark's own executable) and the floor (a small program of its own that links
// only what a bare wx program with SQLite needs). Each ends at the end of the paint cycle in which its
// list first drew rows, and reports what it showed.
#pragma once

#include "bench/FailOnModal.h"
#include "common/TransactionLines.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/string.h>

namespace startup {

// QX_STARTUP_TRACE set: each child writes its timeline on stderr, in milliseconds from its launch
// (QX_STARTUP_T0, the parent's monotonic clock at the spawn): its top windows' shows and sizes, every
// paint, the timers, the first idle events, its own steps and the rows it painted first.
constexpr int kPaintDeadlineSeconds = 60;

// QX_STARTUP_STAY set: the floor child does not end itself once painted; the benchmark that watches
// it from outside ends it.
inline bool Staying() {
    static const bool on = std::getenv("QX_STARTUP_STAY") != nullptr;
    return on;
}

inline bool Tracing() {
    static const bool on = std::getenv("QX_STARTUP_TRACE") != nullptr;
    return on;
}

inline long long MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

inline void Trace(const wxString& what) {
    if (!Tracing()) return;
    static const long long launch = [] {
        const char* t0 = std::getenv("QX_STARTUP_T0");
        return t0 ? std::atoll(t0) : 0LL;
    }();
    std::fprintf(stderr, "%8.1f  %s\n", static_cast<double>(MonotonicNanoseconds() - launch) / 1e6,
                 what.utf8_str().data());
}

inline wxString Describe(wxObject* object) {
    if (!object || !object->GetClassInfo()) return "?";
    wxString text = object->GetClassInfo()->GetClassName();
    if (auto* window = wxDynamicCast(object, wxWindow)) text << " '" << window->GetName() << "'";
    return text;
}

// What a child showed: the rows, their sum, the account and the statement's last date.
struct ShownList {
    long rows = 0;
    long long sum = 0;
    wxString account, latest;
};

// How the program's statement list was laid out, for the floor to copy: the frame's size, the
// list's place in it, each column with a width (its position in the statement's cells, its width,
// its title) and the list's font. One line: "W H;x y w h;cell:width:title|cell:width:title…;font".
inline wxString DescribeLayout(wxListCtrl* list) {
    const wxWindow* frame = wxGetTopLevelParent(list);
    const wxRect place(list->GetPosition(), list->GetSize());
    wxString text = wxString::Format("%d %d;%d %d %d %d;", frame->GetSize().x, frame->GetSize().y, place.x,
                                     place.y, place.width, place.height);
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        if (list->GetColumnWidth(c) <= 0) continue;
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, item);
        text << c << ":" << list->GetColumnWidth(c) << ":" << item.GetText() << "|";
    }
    return text << ";" << list->GetFont().GetNativeFontInfoDesc();
}

// The end of a paint cycle of the toolkit (GTK's frame clock "after-paint"), when what was drawn has
// gone to the display connection. The phase is asked for, so that a paint made outside a cycle (an
// explicit Update) is followed by one too. Looked up at run time, so the benchmarks need no toolkit
// headers; false where there is no such clock.
inline bool CallAfterThePaintCycle(wxWindow* topLevel, void (*callback)(void*, void*), void* data) {
    using FrameClockOf = void* (*)(void*);
    using ConnectSignal = unsigned long (*)(void*, const char*, void (*)(void*, void*), void*, void*, int);
    using RequestPhase = void (*)(void*, int);
    constexpr int kAfterPaintPhase = 1 << 6; // GDK_FRAME_CLOCK_PHASE_AFTER_PAINT
    static auto frameClockOf = reinterpret_cast<FrameClockOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_frame_clock"));
    static auto connect = reinterpret_cast<ConnectSignal>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    static auto request = reinterpret_cast<RequestPhase>(dlsym(RTLD_DEFAULT, "gdk_frame_clock_request_phase"));
    if (!frameClockOf || !connect || !request || !topLevel->GetHandle()) return false;
    void* clock = frameClockOf(topLevel->GetHandle());
    if (!clock || connect(clock, "after-paint", callback, data, nullptr, 0) == 0) return false;
    request(clock, kAfterPaintPhase);
    return true;
}

inline void FlushDisplay() {
    using DefaultDisplay = void* (*)();
    using Flush = void (*)(void*);
    static auto display = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "gdk_display_flush"));
    if (display && flush && display()) flush(display());
}

// Both children end the same way: at the end of the paint cycle in which their list first drew rows.
// A virtual list asks for the lines in view to be cached (wxEVT_LIST_CACHE_HINT) just before it draws
// them, and only once it knows where they go: an earlier paint draws its header alone.
class ChildApp : public wxApp {
public:
    ChildApp() {
        // A start-up that never paints a row (a statement without rows, a window closed on the way)
        // fails the benchmark instead of keeping it waiting.
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(kPaintDeadlineSeconds));
            std::fprintf(stderr, "benchmark stopped: no statement row painted within %d s\n", kPaintDeadlineSeconds);
            std::fflush(stderr);
            std::_Exit(4);
        }).detach();
    }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_LIST_CACHE_HINT && !m_ending && !Staying() && ShownListControl() &&
            event.GetEventObject() == ShownListControl()) {
            m_ending = true;
            const auto& hint = static_cast<wxListEvent&>(event);
            Trace(wxString::Format("rows %ld to %ld being painted", hint.GetCacheFrom(), hint.GetCacheTo()));
            wxWindow* frame = wxGetTopLevelParent(ShownListControl());
            if (!CallAfterThePaintCycle(
                    frame, [](void*, void* app) { static_cast<ChildApp*>(app)->ExitPainted(); }, this))
                CallAfter([this] { ExitPainted(); });
        }
        if (Tracing()) TraceEvent(event);
        return -1;
    }

protected:
    virtual wxListCtrl* ShownListControl() const = 0;
    virtual ShownList Shown() const = 0;

private:
    [[noreturn]] void ExitPainted() {
        FlushDisplay();
        Trace("painted");
        wxListCtrl* list = ShownListControl();
        const wxString layout = DescribeLayout(list);
        Trace(wxString::Format("%d per page, layout ", list->GetCountPerPage()) + layout);
        const ShownList shown = Shown();
        if (const char* report = std::getenv("QX_STARTUP_REPORT")) {
            if (std::FILE* f = std::fopen(report, "w")) {
                std::fprintf(f, "%ld\n%lld\n%s\n%s\n%s\n", shown.rows, shown.sum, shown.account.utf8_str().data(),
                             shown.latest.utf8_str().data(), layout.utf8_str().data());
                std::fclose(f);
            }
        }
        _exit(0);
    }

    void TraceEvent(wxEvent& event) {
        const wxEventType type = event.GetEventType();
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        const bool topLevel = window && window->IsTopLevel();
        wxString what;
        if (type == wxEVT_PAINT)
            what = "paint";
        else if (type == wxEVT_TIMER)
            what = "timer";
        else if (type == wxEVT_SHOW && topLevel)
            what = static_cast<wxShowEvent&>(event).IsShown() ? "show" : "hide";
        else if (type == wxEVT_SIZE && topLevel)
            what = wxString::Format("size %dx%d", window->GetSize().x, window->GetSize().y);
        else if (type == wxEVT_IDLE && topLevel && m_idles < 8) {
            ++m_idles;
            what = "idle";
        }
        if (!what.empty()) Trace(what + " " + Describe(event.GetEventObject()));
    }

    bool m_ending = false;
    int m_idles = 0;
};

// The colours of the statement's rows (past and future, alternating), as the program paints them
// and the floor too: seeing one of them on screen is seeing a row painted.
inline const TransactionRowColours kRowColours;

inline int RunChild(wxApp* app, int argc, char** argv) {
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}

} // namespace startup
