/*
 * Reports a failed wx assertion as a non-fatal GoogleTest failure at the assertion's own file and
 * line, so the test runs on but counts as failed.
 */
#include "tests/support/WxAssert.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace {
void GTestAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line) << "wx assert " << cond.utf8_str().data() << " in "
                                                 << func.utf8_str().data() << ": " << msg.utf8_str().data();
}
} // namespace

void InstallGTestAssertHandler() { wxSetAssertHandler(GTestAssertHandler); }
