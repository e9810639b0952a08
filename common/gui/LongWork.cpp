#include "common/gui/LongWork.h"

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// The work's scopes, innermost first (GUI thread only).
LongWork* g_innermost = nullptr;
// The single shots of the program that came due while the work ran.
std::vector<ProgramTimer*> g_heldShots;
// A close of the main window kept during the work, until the program is back in its event loop.
wxWeakRef<wxTopLevelWindow> g_keptClose;
bool g_closeWaitsForLoop = false;

// What the user does with the keyboard and the mouse, and what the toolkit makes of it without a key
// or mouse event of ours first: a menu item chosen, a context menu asked for.
bool IsInput(const wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU || type == wxEVT_CONTEXT_MENU) return true;
    return event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT && !event.IsCommandEvent();
}

// Turns the toolkit over what is waiting, input included, for the filter to drop it: keys typed
// and clicks made during the work, which the box's drawing turns leave queued.
void DropWaitingInput() {
    const long categories = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(categories);
    } else {
        wxGUIEventLoop starting; // before the program's loop runs
        starting.YieldFor(categories);
    }
}

// The display server's clock now, in the time of its input events, or 0 when it cannot be read (a
// display that is no X server). Asked through the shown window `shown`: the answer comes after every
// request the program made before (the window's showing among them), and after every input event
// the server made before it, which the program receives first.
uint32_t ServerTimeAfterShowing(wxWindow* shown) {
    using WidgetWindow = void* (*)(void*);
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using ServerTime = uint32_t (*)(void*);
    static const auto widgetWindow =
        reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto x11WindowType =
        reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto serverTime =
        reinterpret_cast<ServerTime>(dlsym(RTLD_DEFAULT, "gdk_x11_get_server_time"));
    if (!widgetWindow || !x11WindowType || !isA || !serverTime || !shown || !shown->GetHandle()) return 0;
    // A top-level window of the toolkit's X backend, which watches its own properties: the time is
    // read from the change of one of them.
    void* window = widgetWindow(shown->GetHandle());
    if (!window || !isA(window, x11WindowType())) return 0;
    return serverTime(window);
}

// The toolkit opens a menu of the menu bar itself, from the click, with no event of the program's
// first: while the work runs, the menu bar's own window takes the clicks and does nothing with them,
// or a click made during the work would open a menu once the box has gone. The menus look as usual:
// greyed for each short step, they would flicker.
class MenuBarHeld {
public:
    explicit MenuBarHeld(wxTopLevelWindow* window) {
        auto* frame = wxDynamicCast(window, wxFrame);
        wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
        if (!bar || !bar->GetHandle() || !Connect() || !Disconnect()) return;
        m_bar = bar;
        for (const char* signal : {"button-press-event", "button-release-event"})
            m_handlers.push_back(Connect()(bar->GetHandle(), signal, reinterpret_cast<void*>(&Taken), nullptr,
                                           nullptr, 0));
    }
    ~MenuBarHeld() {
        if (!m_bar) return;
        for (unsigned long handler : m_handlers)
            if (handler) Disconnect()(m_bar->GetHandle(), handler);
    }
    MenuBarHeld(const MenuBarHeld&) = delete;
    MenuBarHeld& operator=(const MenuBarHeld&) = delete;

private:
    using ConnectData = unsigned long (*)(void*, const char*, void*, void*, void*, int);
    using HandlerDisconnect = void (*)(void*, unsigned long);
    static ConnectData Connect() {
        static const auto connect = reinterpret_cast<ConnectData>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
        return connect;
    }
    static HandlerDisconnect Disconnect() {
        static const auto disconnect =
            reinterpret_cast<HandlerDisconnect>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
        return disconnect;
    }
    // Handled: the menu bar never sees it.
    static int Taken(void*, void*, void*) { return 1; }

    wxWeakRef<wxMenuBar> m_bar;
    std::vector<unsigned long> m_handlers;
};

std::unique_ptr<MenuBarHeld> g_menuBarHeld;

void OnQuestionShown(wxShowEvent& event);

// The modal windows open now. The toolkit's own message boxes are not among the windows wx lists,
// so each is followed from its showing to its end; one that a test answered without showing it is
// gone by the time it is looked at. A window that was already up when the work began (the dialog
// whose button started it) asks nothing of the work: it takes no input meanwhile, or a key typed
// during the work would act on it, or on a question of the work, once the toolkit is turned.
class ModalWindows final : public wxModalDialogHook {
public:
    ModalWindows() { Register(); }

    // A question the work asks is up.
    bool QuestionOpen() {
        Forget();
        return std::any_of(m_open.begin(), m_open.end(), [](const Open& o) { return o.askedByWork; });
    }
    // Input the server made before the question the work asks now was on the screen: typed or
    // clicked before the user could see it, and aimed at what was there then.
    bool MadeBeforeQuestionShowed(const wxEvent& event) {
        Forget();
        const auto question =
            std::find_if(m_open.rbegin(), m_open.rend(), [](const Open& o) { return o.askedByWork; });
        if (question == m_open.rend() || question->shownAt == 0 || event.GetTimestamp() == 0) return false;
        // The server's clock counts milliseconds in 32 bits and wraps around. Input of the very
        // millisecond the question showed in was made before it, or too soon to answer it.
        const uint32_t made = static_cast<uint32_t>(event.GetTimestamp());
        return static_cast<int32_t>(made - question->shownAt) <= 0;
    }
    void NoteShown(wxDialog* dialog) {
        for (Open& o : m_open)
            if (o.dialog.get() == dialog && o.askedByWork && o.shownAt == 0)
                o.shownAt = ServerTimeAfterShowing(dialog);
    }
    // Any modal window is up, one shown before these were followed included.
    bool AnyOpen() {
        Forget();
        if (!m_open.empty()) return true;
        return std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* w) {
            const auto* dialog = wxDynamicCast(w, wxDialog);
            return dialog && dialog->IsModal();
        });
    }

protected:
    int Enter(wxDialog* dialog) override {
        // A question the work asks never takes a key typed before it showed.
        if (g_innermost && !QuestionOpen()) DropWaitingInput();
        m_open.push_back({dialog, g_innermost != nullptr, 0});
        // Nor one that reaches the server while the question comes up: the toolkit gives the keys to
        // the question whichever window of the program they were typed at.
        if (g_innermost) dialog->Bind(wxEVT_SHOW, &OnQuestionShown);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        dialog->Unbind(wxEVT_SHOW, &OnQuestionShown);
        const auto it = std::find_if(m_open.begin(), m_open.end(),
                                     [dialog](const Open& o) { return o.dialog.get() == dialog; });
        if (it != m_open.end()) m_open.erase(it);
        // A close kept during the work waits for the program's event loop: once the last window the
        // work left (its report) ends, nothing else may come to wake the loop.
        if (g_closeWaitsForLoop) wxWakeUpIdle();
    }

private:
    struct Open {
        wxWeakRef<wxDialog> dialog;
        bool askedByWork;
        uint32_t shownAt; // the server's clock once a question was shown, 0 before or when unknown
    };
    void Forget() {
        m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [](const Open& o) { return !o.dialog; }),
                     m_open.end());
    }
    std::vector<Open> m_open;
};

ModalWindows& Modals() {
    static ModalWindows modals;
    return modals;
}

void OnQuestionShown(wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) Modals().NoteShown(wxDynamicCast(event.GetEventObject(), wxDialog));
}

bool BackInEventLoop() {
    if (g_innermost || Modals().AnyOpen()) return false;
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop && !loop->IsYielding();
}

void CloseOnceBackInLoop(wxIdleEvent& event) {
    event.Skip();
    // The end of each piece of work and of each modal window wakes the loop again. More idle time
    // is never asked for here: a turn of the toolkit inside a handler would never see its queue
    // empty.
    if (!BackInEventLoop()) return;
    auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
    if (!window) return;
    window->Unbind(wxEVT_IDLE, &CloseOnceBackInLoop);
    g_keptClose = nullptr;
    g_closeWaitsForLoop = false;
    window->Close();
}

} // namespace

// Drops the input the toolkit delivers while the work runs, and keeps a close of the main window.
class LongWorkEvents final : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (!g_innermost) return Event_Skip;
        // A question the work asks is answered as usual (the toolkit keeps every other window from
        // input while it is up), never by what was typed or clicked before it showed.
        if (Modals().QuestionOpen())
            return IsInput(event) && Modals().MadeBeforeQuestionShowed(event) ? Event_Processed : Event_Skip;
        if (event.GetEventType() == wxEVT_CLOSE_WINDOW) {
            // The close box of any other window (the please-wait box's own) is only dropped.
            KeepClose(wxDynamicCast(event.GetEventObject(), wxTopLevelWindow));
            return Event_Processed;
        }
        return IsInput(event) ? Event_Processed : Event_Skip;
    }

private:
    static void KeepClose(wxTopLevelWindow* window) {
        const LongWork* outermost = g_innermost;
        while (outermost->m_outer)
            outermost = outermost->m_outer;
        if (!window || window != outermost->m_mainWindow || g_keptClose == window) return;
        g_keptClose = window;
        for (const LongWork* work = g_innermost; work; work = work->m_outer)
            if (work->m_closeKept) {
                work->m_closeKept();
                break;
            }
    }
};

namespace {

LongWorkEvents g_events;

} // namespace

LongWork::LongWork(wxTopLevelWindow* mainWindow, std::function<void()> closeKept)
    : m_mainWindow(mainWindow), m_closeKept(std::move(closeKept)), m_outer(g_innermost) {
    if (!m_outer) {
        Modals();
        wxEvtHandler::AddFilter(&g_events);
        g_menuBarHeld = std::make_unique<MenuBarHeld>(mainWindow);
    }
    g_innermost = this;
}

void LongWork::DropTypedInputSoFar() {
    DropWaitingInput();
    m_keepTypedInput = true;
}

LongWork::~LongWork() {
    if (m_outer) {
        g_innermost = m_outer;
        return;
    }
    // What was typed or clicked during the work and is still queued goes too, while the work is
    // still under way for the filter.
    if (!m_keepTypedInput) DropWaitingInput();
    g_innermost = nullptr;
    wxEvtHandler::RemoveFilter(&g_events);
    g_menuBarHeld.reset();

    std::vector<ProgramTimer*> shots;
    shots.swap(g_heldShots);
    for (ProgramTimer* timer : shots)
        if (!timer->IsRunning()) timer->StartOnce(1);

    if (g_keptClose) {
        // Not from here: the handler that ran the work may still use what the closing lets go.
        if (!g_closeWaitsForLoop) g_keptClose->Bind(wxEVT_IDLE, &CloseOnceBackInLoop);
        g_closeWaitsForLoop = true;
        wxWakeUpIdle();
    }
}

bool LongWork::Running() {
    return g_innermost != nullptr;
}

bool LongWork::Innermost() const {
    return g_innermost == this;
}

bool LongWork::CloseKept() {
    return g_keptClose != nullptr;
}

ProgramTimer::~ProgramTimer() {
    g_heldShots.erase(std::remove(g_heldShots.begin(), g_heldShots.end(), this), g_heldShots.end());
}

void ProgramTimer::Notify() {
    if (!LongWork::Running()) {
        wxTimer::Notify();
        return;
    }
    // A repeating timer ticks again by itself after the work.
    if (IsOneShot() && std::find(g_heldShots.begin(), g_heldShots.end(), this) == g_heldShots.end())
        g_heldShots.push_back(this);
}
