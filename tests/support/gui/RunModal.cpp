#include "tests/support/gui/RunModal.h"

#include "tests/support/gui/ModalWatchdog.h"
#include "tests/support/gui/Waits.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {

// How soon the limit is looked at again when the steps were waiting on the dialog as it came.
constexpr int kLookAgainMilliseconds = 200;
// The program's own watchdog speaks after the case's limit, never before.
constexpr int kAfterTheCasesLimit = 5000;

} // namespace

int RunModal(wxDialog& dialog, std::function<void()> steps, int watchdogMilliseconds) {
    wxTimer watchdog;
    const long waitsBefore = WaitsStarted();
    // Fires only while ShowModal has not returned.
    watchdog.Bind(wxEVT_TIMER, [&dialog, &watchdog, waitsBefore](wxTimerEvent&) {
        // The steps are driving the dialog and stop by their wait's own limit; a window opened
        // inside it has a watchdog of its own, and the dialog is ended from its own loop.
        if (CaseWaitsSince(waitsBefore) || ModalWindowsOpenInside(&dialog)) {
            watchdog.StartOnce(kLookAgainMilliseconds);
            return;
        }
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
    int result;
    {
        const ModalWatchdogTime longer(
            std::max(ModalWatchdogTime::Current(), watchdogMilliseconds + kAfterTheCasesLimit));
        result = dialog.ShowModal();
    }
    watchdog.Stop();
    return result;
}
