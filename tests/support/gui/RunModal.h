// Shows a dialog modally for real and runs the test's steps inside its modal loop, where the
// dialog's handlers can end it. A watchdog ends a loop that the steps left running, and the test
// fails instead of hanging. Its time is the case's own: while the steps wait on the dialog
// (PumpUntil, PumpPending) it waits with them, and the program's modal watchdog gives the dialog and
// the windows it opens longer still.
#pragma once

#include <functional>

class wxDialog;

constexpr int kModalWatchdogResult = -4242;

int RunModal(wxDialog& dialog, std::function<void()> steps, int watchdogMilliseconds = 10000);
