#include "datastore/gui/ProgramWindow.h"

#include "common/DatabaseOpening.h"
#include "mainframe/gui/Accounts.h"
#include "common/gui/ScreenMetrics.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

Accounts* ShowProgramWindow() {
    // Before anything the program opens.
    ConfigureSqliteLibrary();
    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    // Catalogs live beside the program, in the sub-folder named by the language code.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());

    auto* frame = new Accounts(wxString(), wxSize(800, 500), Accounts::Controls::AfterShow);
    if (frame->IsBeingDestroyed()) return nullptr;
    frame->SetSize(DisplayWorkArea());
    frame->Move(0, 0);
    frame->Show(true);
    return frame;
}
