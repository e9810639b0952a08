// Where the program's own files live: its folder, and the "resources" folder that the build
// copies beside it.
#pragma once

#include <wx/string.h>

namespace platform {

// The folder of the running executable, without trailing "/".
wxString ProgramFolder();
// ProgramFolder() + "/resources".
wxString ProgramResourceFolder();

} // namespace platform
