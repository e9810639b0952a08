#include "tests/support/gui/Screenshot.h"

#include "tests/support/gui/Waits.h"

#include <cstdlib>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

void SaveScreenshotIfAsked(const wxString& name) {
    const char* dir = std::getenv("QX_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    for (wxWindow* window : wxTopLevelWindows) window->Update();
    PumpPending();
    wxString path = wxString::FromUTF8(dir) + "/" + name + ".png";
    const char* argv[] = {"/usr/bin/import", "-window", "root", nullptr, nullptr};
    wxScopedCharBuffer p = path.utf8_str();
    argv[3] = p.data();
    // Not disabling the windows while the tool runs: they would be drawn greyed, as no user sees them.
    wxExecute(const_cast<char**>(argv), wxEXEC_SYNC | wxEXEC_NODISABLE);
}
