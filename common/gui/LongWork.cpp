#include "common/gui/LongWork.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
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
        m_open.push_back({dialog, g_innermost != nullptr});
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        const auto it = std::find_if(m_open.begin(), m_open.end(),
                                     [dialog](const Open& o) { return o.dialog.get() == dialog; });
        if (it != m_open.end()) m_open.erase(it);
    }

private:
    struct Open {
        wxWeakRef<wxDialog> dialog;
        bool askedByWork;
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

bool BackInEventLoop() {
    if (g_innermost || Modals().AnyOpen()) return false;
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop && !loop->IsYielding();
}

void CloseOnceBackInLoop(wxIdleEvent& event) {
    event.Skip();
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
        // A question the work asks is answered as usual: the toolkit keeps every other window from
        // input while it is up.
        if (!g_innermost || Modals().QuestionOpen()) return Event_Skip;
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
    }
    g_innermost = this;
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

    std::vector<ProgramTimer*> shots;
    shots.swap(g_heldShots);
    for (ProgramTimer* timer : shots)
        if (!timer->IsRunning()) timer->StartOnce(1);

    if (g_keptClose && !g_closeWaitsForLoop) {
        // Not from here: the handler that ran the work may still use what the closing lets go.
        g_closeWaitsForLoop = true;
        g_keptClose->Bind(wxEVT_IDLE, &CloseOnceBackInLoop);
        wxWakeUpIdle();
    }
}

bool LongWork::Running() {
    return g_innermost != nullptr;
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
