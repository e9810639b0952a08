// The test program's guard of modal windows: it fails and closes a window nothing answers, but never
// one that its case still drives within the case's own limits, however slow the machine.
#include "tests/support/gui/ModalWatchdog.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

using ::testing::HasSubstr;

// The watchdog's time for these cases, far below what their windows stay open.
constexpr int kShortWatchdog = 300;

// The messages of the failures `run` adds, caught instead of failing the case.
std::vector<std::string> FailuresOf(const std::function<void()>& run) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i)
        messages.push_back(failures.GetTestPartResult(i).message());
    return messages;
}

// Work that lets the toolkit run as it goes (a progress display), longer than the watchdog's time.
void YieldingWork(int milliseconds) {
    for (wxStopWatch clock; clock.Time() < milliseconds;) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

TEST(ModalWatchdog, ACasesOwnLimitHoldsAgainstTheWatchdog) {
    const ModalWatchdogTime watchdog(kShortWatchdog);
    wxDialog dialog(nullptr, wxID_ANY, "Long work");
    int result = 0;
    const std::vector<std::string> failures = FailuresOf([&] {
        result = RunModal(
            dialog,
            [&dialog] {
                YieldingWork(4 * kShortWatchdog);
                if (dialog.IsModal()) dialog.EndModal(wxID_OK);
            },
            30000);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// Steps that drive a window shown for real let the toolkit run between their waits (a click sent,
// a slow hit test): the window stays theirs until they return.
TEST(ModalWatchdog, StepsThatLetTheToolkitRunBetweenTheirWaitsKeepTheirWindow) {
    const ModalWatchdogTime watchdog(kShortWatchdog);
    wxDialog dialog(nullptr, wxID_ANY, "Driven by steps");
    int result = 0;
    const std::vector<std::string> failures = FailuresOf([&] {
        const WhenShown<wxDialog> steps([](wxDialog& shown) {
            YieldingWork(4 * kShortWatchdog);
            if (shown.IsModal()) shown.EndModal(wxID_OK);
        });
        result = dialog.ShowModal();
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// The case waits on its window longer than the watchdog's time, then leaves it open.
TEST(ModalWatchdog, AWindowItsCaseWaitsOnStaysOpenUntilTheWaitEndsAndIsClosedOnceNothingDrivesIt) {
    const ModalWatchdogTime watchdog(kShortWatchdog);
    wxDialog dialog(nullptr, wxID_ANY, "Driven");
    bool openAfterTheWait = false;
    int result = 0;
    const std::vector<std::string> failures = FailuresOf([&] {
        dialog.CallAfter([&] {
            PumpUntil([] { return false; }, 4 * kShortWatchdog);
            openAfterTheWait = dialog.IsModal();
        });
        result = dialog.ShowModal();
    });
    EXPECT_TRUE(openAfterTheWait) << "closed while its case waited on it";
    EXPECT_EQ(result, wxID_CANCEL);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("modal window still open after 0.3 s, closed as cancelled"));
    EXPECT_THAT(failures[0], HasSubstr("\"Driven\""));
}

// A window that opens while the case waits on another one is nobody's to answer: the wait does not
// hold its watchdog back.
TEST(ModalWatchdog, AWindowThatOpensDuringACasesWaitIsStillClosed) {
    const ModalWatchdogTime watchdog(kShortWatchdog);
    wxDialog outer(nullptr, wxID_ANY, "Driven");
    wxDialog unexpected(nullptr, wxID_ANY, "Unexpected");
    int unexpectedResult = 0;
    bool closedWithinTheWait = false;
    int outerResult = 0;
    const std::vector<std::string> failures = FailuresOf([&] {
        outer.CallAfter([&] {
            // Queued on a handler of its own: the outer window's queue waits for the steps.
            unexpected.CallAfter([&] { unexpectedResult = unexpected.ShowModal(); });
            closedWithinTheWait = PumpUntil([&] { return unexpectedResult != 0; }, 20 * kShortWatchdog);
            if (outer.IsModal()) outer.EndModal(wxID_OK);
        });
        outerResult = outer.ShowModal();
    });
    EXPECT_TRUE(closedWithinTheWait);
    EXPECT_EQ(unexpectedResult, wxID_CANCEL);
    // The window the case drives goes on once the other is closed.
    EXPECT_EQ(outerResult, wxID_OK);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("\"Unexpected\""));
}

// A window that opens straight from the steps outlives the case's own limit: the case's dialog is
// ended only once that window is closed (each from its own loop), and the case ends.
TEST(ModalWatchdog, ACaseWhoseStepsOpenAWindowNothingAnswersEnds) {
    const ModalWatchdogTime watchdog(kShortWatchdog);
    wxDialog outer(nullptr, wxID_ANY, "Driven");
    wxDialog unexpected(nullptr, wxID_ANY, "Unexpected");
    int unexpectedResult = 0;
    int result = 0;
    const std::vector<std::string> failures = FailuresOf([&] {
        result = RunModal(outer, [&] { unexpectedResult = unexpected.ShowModal(); }, kShortWatchdog);
    });
    EXPECT_EQ(unexpectedResult, wxID_CANCEL);
    EXPECT_EQ(result, kModalWatchdogResult);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr("\"Unexpected\""));
    EXPECT_THAT(failures[1], HasSubstr("the modal loop was still running when the watchdog fired"));
}

} // namespace
