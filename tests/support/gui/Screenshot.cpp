#include "tests/support/gui/Screenshot.h"

#include <cstdlib>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

void PumpEvents(int milliseconds) {
    wxStopWatch sw;
    while (sw.Time() < milliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    wxStopWatch sw;
    while (!done()) {
        if (sw.Time() >= milliseconds) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

void SaveScreenshotIfAsked(const wxString& name) {
    const char* dir = std::getenv("QX_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    PumpEvents(500);
    wxString path = wxString::FromUTF8(dir) + "/" + name + ".png";
    const char* argv[] = {"/usr/bin/import", "-window", "root", nullptr, nullptr};
    wxScopedCharBuffer p = path.utf8_str();
    argv[3] = p.data();
    wxExecute(const_cast<char**>(argv), wxEXEC_SYNC);
}
