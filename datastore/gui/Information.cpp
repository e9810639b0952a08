#include "datastore/gui/Information.h"

#include <wx/evtloop.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

wxIMPLEMENT_CLASS(Information, wxDialog);

wxBEGIN_EVENT_TABLE(Information, wxDialog) wxEND_EVENT_TABLE();

Information::Information(wxWindow* parent, const wxString& title, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, "dialog");
    auto* top = new wxBoxSizer(wxVERTICAL);
    Text = new wxStaticText(this, wxID_STATIC, title, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    top->Add(Text, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 30);
    SetSizer(top);
    top->SetSizeHints(this);
    Centre(wxBOTH);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        m_painted = true;
    });
}

void Information::ShowWithTitle(const wxString& title) {
    SetTitle(title);
    Text->SetLabel(title);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    Show();
    // The long step that follows keeps the event loop busy (waiting for another program's lock, at
    // worst): the box is drawn now, through the events that draw windows only (no input, no timer).
    m_painted = false;
    const wxStopWatch waited;
    while (!m_painted && waited.Time() < 500) {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            loop->YieldFor(wxEVT_CATEGORY_UI);
        } else {
            wxGUIEventLoop starting; // before the program's loop runs
            starting.YieldFor(wxEVT_CATEGORY_UI);
        }
        if (!m_painted) wxMilliSleep(5);
    }
    Update();
}
