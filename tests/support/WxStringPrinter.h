// Lets GoogleTest print wxString values, alone or in lists (std::vector, wxArrayString), as text
// instead of character codes. Every test source includes it first (see tests/CMakeLists.txt):
// GoogleTest's printers are templates, and the program keeps one copy of each whichever source
// made it, so a source without this printer would decide for all of them.
#pragma once

#include <gtest/gtest-printers.h>
#include <ostream>
#include <wx/string.h>

inline void PrintTo(const wxString& text, std::ostream* os) {
    *os << '"' << text.utf8_str().data() << '"';
}

// A plain C string compared with a wxString is text, as GoogleTest takes it beside a std::string:
// a failure shows it, not its address.
namespace testing::internal {
#define QX_FORMAT_C_STRING_BESIDE_WXSTRING(CharType)                                                       \
    template <> class FormatForComparison<CharType*, wxString> {                                          \
    public:                                                                                                \
        static ::std::string Format(CharType* value) { return ::testing::PrintToString(value); }          \
    }
QX_FORMAT_C_STRING_BESIDE_WXSTRING(char);
QX_FORMAT_C_STRING_BESIDE_WXSTRING(const char);
QX_FORMAT_C_STRING_BESIDE_WXSTRING(wchar_t);
QX_FORMAT_C_STRING_BESIDE_WXSTRING(const wchar_t);
#undef QX_FORMAT_C_STRING_BESIDE_WXSTRING
} // namespace testing::internal
