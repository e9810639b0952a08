#include "tests/support/gui/RunModal.h"

#include "tests/support/gui/ModalWatchdog.h"
#include "tests/support/gui/Waits.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {

// How soon the limit is looked at again when the steps were waiting on the dialog as it came.
constexpr int kLookAgainMilliseconds = 200;
// The program's own watchdog speaks after the case's limit, never before.
constexpr int kAfterTheCasesLimit = 5000;

// Ends the dialog the case left running past its limit, with the case's failure.
void EndLeftRunning(wxDialog& dialog) {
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
}

} // namespace

int RunModal(wxDialog& dialog, std::function<void()> steps, int watchdogMilliseconds) {
    // Whether the case's limit passed while the steps still ran: shared with the steps, which may
    // outlive this call's watchdog only in a queue that never runs.
    auto limitPassed = std::make_shared<bool>(false);
    wxTimer watchdog;
    const long waitsBefore = WaitsStarted();
    // Fires only while ShowModal has not returned.
    watchdog.Bind(wxEVT_TIMER, [&dialog, &watchdog, waitsBefore, limitPassed](wxTimerEvent&) {
        *limitPassed = true;
        // The steps are driving the dialog and stop by their own limits; a window opened inside
        // it has a watchdog of its own, and the dialog is ended from its own loop.
        if (CaseWaitsSince(waitsBefore) || ModalWindowsOpenInside(&dialog)) {
            watchdog.StartOnce(kLookAgainMilliseconds);
            return;
        }
        EndLeftRunning(dialog);
    });
    watchdog.StartOnce(watchdogMilliseconds);
    dialog.CallAfter([&dialog, steps, limitPassed] {
        {
            const StepsRunning running;
            steps();
        }
        // The steps came back after the case's limit with the dialog still up: it is ended here,
        // at once, before any other watchdog's turn could close it as cancelled instead.
        if (*limitPassed && dialog.IsModal() && !ModalWindowsOpenInside(&dialog)) EndLeftRunning(dialog);
    });
    int result;
    {
        const ModalWatchdogTime longer(
            std::max(ModalWatchdogTime::Current(), watchdogMilliseconds + kAfterTheCasesLimit));
        result = dialog.ShowModal();
    }
    watchdog.Stop();
    return result;
}
