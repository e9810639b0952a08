// The application object: creates the main window over the display's work area. The window's
// own start-up timer then runs the start-up sequence.
#include "mainframe/gui/Accounts.h"
#include "mainframe/gui/ScreenMetrics.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

class QuendrixApp : public wxApp {
public:
    bool OnInit() override {
        wxImage::AddHandler(new wxXPMHandler);
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        wxImage::AddHandler(new wxGIFHandler);
        // Catalogs live beside the program, in the sub-folder named by the language code.
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());

        auto* frame = new Accounts(wxString(), wxSize(800, 500));
        // A screen that is too narrow made the frame refuse itself: nothing to show.
        if (frame->IsBeingDestroyed()) return true;
        frame->SetSize(DisplayWorkArea());
        frame->Move(0, 0);
        frame->Show(true);
        return true;
    }
    int OnExit() override { return wxApp::OnExit(); }
    // A database error that no handler caught must not end the program.
    bool OnExceptionInMainLoop() override { return RecoverFromDatabaseException() || wxApp::OnExceptionInMainLoop(); }

    wxDECLARE_DYNAMIC_CLASS(QuendrixApp);
    wxDECLARE_EVENT_TABLE();
};

wxIMPLEMENT_DYNAMIC_CLASS(QuendrixApp, wxApp);
wxBEGIN_EVENT_TABLE(QuendrixApp, wxApp)
wxEND_EVENT_TABLE()

wxIMPLEMENT_APP(QuendrixApp);
