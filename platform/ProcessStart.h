// Starting another program and waiting for it to end.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace platform {

// Runs the program with the given arguments, each passed as one argument (no shell, no word
// splitting), and waits until it ends. Returns its exit status, or -1 when it could not be started.
long RunAndWait(const wxString& program, const wxArrayString& arguments);

} // namespace platform
