// Lets GoogleTest print wxString values, alone or in lists (std::vector, wxArrayString), as text
// instead of character codes. Every test source includes it first (see tests/CMakeLists.txt):
// GoogleTest's printers are templates, and the program keeps one copy of each whichever source
// made it, so a source without this printer would decide for all of them.
#pragma once

#include <ostream>
#include <wx/string.h>

inline void PrintTo(const wxString& text, std::ostream* os) {
    *os << '"' << text.utf8_str().data() << '"';
}
