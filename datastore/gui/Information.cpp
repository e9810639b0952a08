#include "datastore/gui/Information.h"

#include <wx/sizer.h>

wxIMPLEMENT_CLASS(Information, wxDialog);

wxBEGIN_EVENT_TABLE(Information, wxDialog) wxEND_EVENT_TABLE();

Information::Information(wxWindow* parent, const wxString& title, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, "dialog");
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->SetSizeHints(this);
    Centre(wxBOTH);
}

void Information::ShowWithTitle(const wxString& title) {
    SetTitle(title);
    Show();
    // The long step that follows keeps the event loop busy: draw the box now.
    Update();
}
