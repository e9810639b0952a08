// The application object: creates the main window over the display's work area. The window's
// own start-up timer then runs the start-up sequence.
#include "datastore/gui/ProgramWindow.h"
#include "mainframe/gui/Accounts.h"

#include <wx/app.h>

class QuendrixApp : public wxApp {
public:
    bool OnInit() override {
        // A screen that is too narrow made the frame refuse itself: nothing to show, nothing to do.
        ShowProgramWindow();
        return true;
    }
    int OnExit() override { return wxApp::OnExit(); }
    // A database error that no handler caught must not end the program.
    bool OnExceptionInMainLoop() override {
        return RecoverFromDatabaseException() || wxApp::OnExceptionInMainLoop();
    }

    wxDECLARE_DYNAMIC_CLASS(QuendrixApp);
    wxDECLARE_EVENT_TABLE();
};

wxIMPLEMENT_DYNAMIC_CLASS(QuendrixApp, wxApp);
wxBEGIN_EVENT_TABLE(QuendrixApp, wxApp) wxEND_EVENT_TABLE()

    wxIMPLEMENT_APP(QuendrixApp);
