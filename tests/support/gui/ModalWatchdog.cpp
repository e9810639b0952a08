#include "tests/support/gui/ModalWatchdog.h"

#include "tests/support/gui/Waits.h"

#include <algorithm>
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/timer.h>

namespace {

int g_watchdogMilliseconds = 0;

// How soon the watchdog looks again at a window whose case was waiting on it.
constexpr int kLookAgainMilliseconds = 200;

// Ends a modal window that is on the screen, as its Cancel or Escape would.
void CloseAsCancelled(wxDialog* dialog) {
    if (dialog->IsModal()) {
        dialog->EndModal(wxID_CANCEL);
        return;
    }
    // The toolkit's own message box runs the toolkit's loop, which wx cannot end. (Found at run
    // time: the tests are built against wx alone.)
    using Response = void (*)(void*, int);
    using IsDialog = int (*)(void*, unsigned long);
    using DialogType = unsigned long (*)();
    static const auto response = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    static const auto isA = reinterpret_cast<IsDialog>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto dialogType = reinterpret_cast<DialogType>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_type"));
    void* widget = dialog->GetHandle();
    if (dynamic_cast<wxMessageDialog*>(dialog) && widget && response && isA && dialogType &&
        isA(widget, dialogType())) {
        constexpr int kToolkitCancel = -6;
        response(widget, kToolkitCancel);
        return;
    }
    // Ended while it was being shown: its loop runs on with nothing left to end it.
    dialog->SetReturnCode(wxID_CANCEL);
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit(wxID_CANCEL);
}

class ModalWatchdog : public wxModalDialogHook {
public:
    ModalWatchdog() { Register(); }

    bool OpenInside(const wxDialog* dialog) const {
        const auto it = Find(dialog);
        return it != m_open.end() && it + 1 != m_open.end();
    }

protected:
    int Enter(wxDialog* dialog) override {
        const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
        if (running != m_trippedIn) m_trippedIn = nullptr;
        if (running && m_trippedIn == running) {
            ADD_FAILURE() << "modal window cancelled before it showed, since the watchdog already closed one "
                             "in this case: "
                          << DescribeModalWindow(dialog).utf8_string();
            return wxID_CANCEL;
        }
        Watched watched{dialog, std::make_unique<wxTimer>(), g_watchdogMilliseconds, WaitsStarted()};
        wxTimer* timer = watched.timer.get();
        timer->Bind(wxEVT_TIMER, [this, dialog](wxTimerEvent&) { LookAt(dialog); });
        timer->StartOnce(watched.milliseconds);
        m_open.push_back(std::move(watched));
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override {
        for (auto it = m_open.begin(); it != m_open.end(); ++it)
            if (it->dialog == dialog) {
                it->timer->Stop();
                m_open.erase(it);
                return;
            }
    }

private:
    struct Watched {
        wxDialog* dialog;
        std::unique_ptr<wxTimer> timer;
        int milliseconds;
        long waitsBeforeIt; // the waits started before it opened
    };

    // A window is closed only from its own loop, once no window opened inside it is left (each has
    // its own time) and its case no longer waits on it; until then it is looked at again.
    void LookAt(wxDialog* dialog) {
        const auto it = Find(dialog);
        if (it == m_open.end()) return;
        if (it + 1 != m_open.end() || CaseWaitsSince(it->waitsBeforeIt)) {
            it->timer->StartOnce(kLookAgainMilliseconds);
            return;
        }
        m_trippedIn = ::testing::UnitTest::GetInstance()->current_test_info();
        ADD_FAILURE() << "modal window still open after " << wxString::Format("%g", it->milliseconds / 1000.0)
                      << " s, closed as cancelled: " << DescribeModalWindow(dialog).utf8_string();
        CloseAsCancelled(dialog);
    }

    std::vector<Watched>::const_iterator Find(const wxDialog* dialog) const {
        return std::find_if(m_open.begin(), m_open.end(),
                            [dialog](const Watched& watched) { return watched.dialog == dialog; });
    }

    std::vector<Watched> m_open;
    const ::testing::TestInfo* m_trippedIn = nullptr;
};

ModalWatchdog* g_watchdog = nullptr;

} // namespace

void WatchModalWindows(int milliseconds) {
    g_watchdogMilliseconds = milliseconds;
    static ModalWatchdog watchdog;
    g_watchdog = &watchdog;
}

bool ModalWindowsOpenInside(const wxDialog* dialog) { return g_watchdog && g_watchdog->OpenInside(dialog); }

ModalWatchdogTime::ModalWatchdogTime(int milliseconds) : m_previous(g_watchdogMilliseconds) {
    g_watchdogMilliseconds = milliseconds;
}

ModalWatchdogTime::~ModalWatchdogTime() { g_watchdogMilliseconds = m_previous; }

int ModalWatchdogTime::Current() { return g_watchdogMilliseconds; }

wxString DescribeModalWindow(wxDialog* dialog) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*dialog).name(), nullptr, nullptr, &status);
    wxString text = wxString::FromUTF8(status == 0 && demangled ? demangled : typeid(*dialog).name());
    std::free(demangled);
    text += " \"" + dialog->GetTitle() + "\"";
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) text += ": " + message->GetMessage();
    return text;
}
