/*
 * Pictures the X root window by running the import command as a child process and waiting until it
 * exits. The whole-screen picture goes to a folder named by the environment. Area pictures share
 * one cropping call, and reading pixels goes through a temporary PNG that is loaded and then
 * deleted.
 */
#include "tests/support/gui/Screenshot.h"

#include "tests/support/gui/Waits.h"

#include <cstdlib>
#include <wx/filename.h>
#include <wx/log.h>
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

void SaveScreenArea(const wxRect& area, const wxString& path) {
    // An X geometry, size then offset: an area of 200 by 100 at (30, 40) gives 200x100+30+40.
    const wxString crop = wxString::Format("%dx%d+%d+%d", area.width, area.height, area.x, area.y);
    const wxScopedCharBuffer cropText = crop.utf8_str();
    const wxScopedCharBuffer pathText = path.utf8_str();
    const char* argv[] = {"/usr/bin/import", "-window", "root", "-crop", cropText.data(), pathText.data(), nullptr};
    // Not disabling the windows while the tool runs, as above.
    wxExecute(const_cast<char**>(argv), wxEXEC_SYNC | wxEXEC_NODISABLE);
}

wxImage ScreenPixels(const wxRect& area) {
    const wxString path = wxFileName::CreateTempFileName("qx-screen") + ".png";
    SaveScreenArea(area, path);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    {
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    wxRemoveFile(path);
    // CreateTempFileName also created the file without the extension: for /tmp/qx-screenAb.png
    // this removes /tmp/qx-screenAb.
    wxRemoveFile(path.BeforeLast('.'));
    return image;
}
