// Entry point of the GUI tests: one wxApp for the whole binary, on the Xvfb display that CTest
// starts for each suite. Listing the tests needs no display.
#include "tests/support/WxAssert.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

// The cases of a suite share the process: each starts on a screen without the windows of the
// case before, and with their pending deletions done.
class FreshWindows : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        while (!wxTopLevelWindows.empty()) {
            wxWindow* window = wxTopLevelWindows.GetFirst()->GetData();
            if (!window->IsBeingDeleted()) window->Destroy();
            wxTheApp->ProcessIdle(); // deletes what was destroyed
            // A window that refused to go would stop the loop: leave it to the process's end.
            if (!wxTopLevelWindows.empty() && wxTopLevelWindows.GetFirst()->GetData() == window) break;
        }
        wxTheApp->ProcessPendingEvents();
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no X display? use xvfb-run -a\n");
        return 2;
    }
    InstallGTestAssertHandler();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    wxTheApp->CallOnInit();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWindows);
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
