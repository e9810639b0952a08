// The application object: creates the main window sized to the display's work area.
#include "mainframe/gui/Accounts.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/image.h>

class QuendrixApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        auto* frame = new Accounts();
        wxRect area = wxDisplay(0u).GetClientArea();
        frame->SetSize(area.GetSize());
        frame->Move(0, 0);
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(QuendrixApp);
