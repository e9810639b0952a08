// The drive chooser of the first start: the 24 drive letters, OK ("&OK") and "Abandon". The opener
// fills a ChoixDisqueDTX, copies it in, shows the dialog modally and, after wxID_OK, copies it back
// and reads the chosen drive.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/object.h>

class wxListBox;

class ChoixDisqueDTX : public wxObject {
public:
    wxString ChosenDrive;  // the letter picked; empty before
    wxString DriveLetters; // the letters offered, one character each
    wxFont Font;           // the application font

    void CopyFrom(const ChoixDisqueDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(ChoixDisqueDTX);
};

class ChoixDisque : public wxDialog {
public:
    enum { ID_DIALOG = 10131, ID_TEXT = 5105, ID_LIST = 10132 };

    ChoixDisque(wxWindow* parent, const wxString& title, const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    ChoixDisqueDTX Data;
    wxListBox* DriveList = nullptr;

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);
    void OnAbandon(wxCommandEvent& event);

    wxDECLARE_CLASS(ChoixDisque);
    wxDECLARE_EVENT_TABLE();
};
