// What a failing comparison of texts prints: the texts themselves, whatever their types.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/string.h>

namespace {

const char* const kNarrow = "expected";
const wchar_t* const kWide = L"wide";

TEST(FailureText, APlainCStringBesideAWxStringIsShownAsText) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxString("shown"), "literal"), "\"literal\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxString("shown"), kNarrow), "\"expected\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(kNarrow, wxString("shown")), "\"expected\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxString("shown"), kWide), "L\"wide\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_NE(wxString("same"), "same"), "\"same\"");
}

} // namespace
