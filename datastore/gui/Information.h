// The please-wait box: a small modeless window that says what is going on ("Loading data",
// "Patience, installing the new version") in its title and in its body, shown while a long step of
// the opening runs. It takes no input. The main window keeps one, changes its title, shows and hides it, and deletes it when
// it closes.
#pragma once

#include <wx/dialog.h>

class wxStaticText;

class Information : public wxDialog {
public:
    enum { ID_DIALOG = 10000 };

    Information(wxWindow* parent, const wxString& title, const wxSize& size = wxSize(400, 300));

    // Shows the box with that title and lets it be drawn before the long step starts.
    void ShowWithTitle(const wxString& title);

    // The text in the box: the title again, since a title bar is not always drawn.
    wxStaticText* Text = nullptr;

private:
    bool m_painted = false;
    wxDECLARE_CLASS(Information);
    wxDECLARE_EVENT_TABLE();
};
