// The keeper of windows inside the work area stays installed to the program's very end.
#include "common/gui/WorkAreaKeeper.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace {

// The process ends as the program's does once the keeper is in place: whatever wx checks while the
// process's own objects go is said on the error output, where nothing may be said.
TEST(WorkAreaKeeper, TheProgramsEndFindsNothingToAssert) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a process of its own, not a copy of this one's display
    EXPECT_EXIT(
        {
            wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& condition,
                                  const wxString& message) {
                std::fprintf(stderr, "wx assertion at %s:%d: %s: %s\n", file.utf8_str().data(), line,
                             condition.utf8_str().data(), message.utf8_str().data());
            });
            KeepWindowsInWorkArea();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("wx assertion")));
}

} // namespace
