#include "tests/support/gui/RunModal.h"

#include "tests/support/gui/ModalWatchdog.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

int RunModal(wxDialog& dialog, std::function<void()> steps, int watchdogMilliseconds) {
    wxTimer watchdog;
    // Fires only while ShowModal has not returned.
    watchdog.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        if (dialog.IsModal()) {
            ADD_FAILURE() << "the modal loop was still running when the watchdog fired: "
                          << DescribeModalWindow(&dialog).utf8_string();
            dialog.EndModal(kModalWatchdogResult);
            return;
        }
        // Ended before its loop started (while it was being shown): the loop runs on with
        // nothing left to end it, as it would for a user.
        ADD_FAILURE() << "the dialog was ended but its modal loop kept running: "
                      << DescribeModalWindow(&dialog).utf8_string();
        dialog.SetReturnCode(kModalWatchdogResult);
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit(kModalWatchdogResult);
    });
    watchdog.StartOnce(watchdogMilliseconds);
    dialog.CallAfter([steps] { steps(); });
    const int result = dialog.ShowModal();
    watchdog.Stop();
    return result;
}
