// The running program's version and build stamp, written into the general database and shown in
// the title and the About box.
#pragma once

extern const char* const kProgramVersion;     // "2.2088"
extern const char* const kProgramVersionDate; // "26/11/2023 23:06"

#include <wx/string.h>

// The data were last upgraded by this version. An empty recorded version (a general database made
// by this version records none) counts as current, so no upgrade runs at every opening.
inline bool IsRecordedVersionCurrent(const wxString& recorded, const wxString& running) {
    return recorded.empty() || recorded == running;
}
