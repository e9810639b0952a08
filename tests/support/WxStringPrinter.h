// Lets GoogleTest print wxString values as text instead of character codes.
#pragma once

#include <ostream>
#include <wx/string.h>

inline void PrintTo(const wxString& text, std::ostream* os) {
    *os << '"' << text.utf8_str().data() << '"';
}
