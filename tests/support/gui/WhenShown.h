// Drives a dialog that is shown for real (its buttons end its own modal loop): once a modal T is
// up, `steps` act on it from inside that loop. A modal window the steps open is still watched.
#pragma once

#include "tests/support/gui/Waits.h"

#include <functional>
#include <utility>
#include <wx/timer.h>
#include <wx/toplevel.h>

template <class T> class WhenShown {
public:
    explicit WhenShown(std::function<void(T&)> steps) : m_steps(std::move(steps)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                T* dialog = dynamic_cast<T*>(window);
                if (!dialog || !dialog->IsModal()) continue;
                m_timer.Stop();
                m_shown = true;
                // The steps drive the dialog: its watchdog waits for them as for their waits.
                const StepsRunning running;
                m_steps(*dialog);
                return;
            }
        });
        m_timer.Start(20);
    }
    bool Shown() const { return m_shown; }

private:
    wxTimer m_timer;
    std::function<void(T&)> m_steps;
    bool m_shown = false;
};
