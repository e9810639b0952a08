/*
 * Takes the folder from the running executable's full path and joins "resources" to it with
 * JoinPath.
 */
#include "platform/ProgramFolder.h"

#include "platform/Drives.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace platform {

wxString ProgramFolder() { return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(); }

wxString ProgramResourceFolder() { return JoinPath(ProgramFolder(), "resources"); }

} // namespace platform
