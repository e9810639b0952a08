#include "tests/support/gui/RunModal.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/timer.h>

int RunModal(wxDialog& dialog, std::function<void()> steps, int watchdogMilliseconds) {
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        if (!dialog.IsModal()) return;
        ADD_FAILURE() << "the modal loop was still running when the watchdog fired";
        dialog.EndModal(kModalWatchdogResult);
    });
    watchdog.StartOnce(watchdogMilliseconds);
    dialog.CallAfter([steps] { steps(); });
    const int result = dialog.ShowModal();
    watchdog.Stop();
    return result;
}
