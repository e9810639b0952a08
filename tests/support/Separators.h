// Expected figures are written with a comma; a case run with the point preference reads them with
// a point instead.
#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

inline wxString WithSeparator(wxString text, bool comma) {
    if (!comma) text.Replace(",", ".");
    return text;
}

inline std::string WithSeparator(std::string text, bool comma) {
    if (!comma)
        for (char& c : text)
            if (c == ',') c = '.';
    return text;
}

inline std::vector<wxString> WithSeparator(std::vector<wxString> texts, bool comma) {
    for (wxString& text : texts)
        text = WithSeparator(text, comma);
    return texts;
}

// The mark the other preference writes: a figure holding it mixes the two.
inline wxUniChar OtherSeparator(bool comma) {
    return comma ? '.' : ',';
}
