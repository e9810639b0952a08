#include "tests/support/gui/ModalWatchdog.h"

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
    explicit ModalWatchdog(int milliseconds) : m_milliseconds(milliseconds) { Register(); }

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
        auto timer = std::make_unique<wxTimer>();
        timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseWhatIsOpen(); });
        timer->StartOnce(m_milliseconds);
        m_open.emplace_back(dialog, std::move(timer));
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override {
        for (auto it = m_open.begin(); it != m_open.end(); ++it)
            if (it->first == dialog) {
                it->second->Stop();
                m_open.erase(it);
                return;
            }
    }

private:
    // The innermost window first: an outer one is waiting for it.
    void CloseWhatIsOpen() {
        m_trippedIn = ::testing::UnitTest::GetInstance()->current_test_info();
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            it->second->Stop();
            ADD_FAILURE() << "modal window still open after " << m_milliseconds / 1000.0
                          << " s, closed as cancelled: " << DescribeModalWindow(it->first).utf8_string();
            CloseAsCancelled(it->first);
        }
    }

    const int m_milliseconds;
    std::vector<std::pair<wxDialog*, std::unique_ptr<wxTimer>>> m_open;
    const ::testing::TestInfo* m_trippedIn = nullptr;
};

} // namespace

void WatchModalWindows(int milliseconds) {
    static ModalWatchdog watchdog(milliseconds);
}

wxString DescribeModalWindow(wxDialog* dialog) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*dialog).name(), nullptr, nullptr, &status);
    wxString text = wxString::FromUTF8(status == 0 && demangled ? demangled : typeid(*dialog).name());
    std::free(demangled);
    text += " \"" + dialog->GetTitle() + "\"";
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) text += ": " + message->GetMessage();
    return text;
}
