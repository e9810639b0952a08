// The About box: the program's name, version, version date, authors, contact and data folder.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

class wxGrid;
class wxTextCtrl;

class AproposDTX : public wxObject {
public:
    void CopyFrom(const AproposDTX& other);

    wxString Title;
    wxString VersionDate;
    wxString DataFolder;
    wxFont Font;
    wxString Version;
    wxString Contact; // the site of the update settings

private:
    wxDECLARE_DYNAMIC_CLASS(AproposDTX);
};

class Apropos : public wxDialog {
public:
    enum { ID_DIALOG = 10000, ID_GRID = 10001, ID_TEXT = 10002, ID_OK = 10003 };

    Apropos() = default;
    Apropos(wxWindow* parent, const wxString& title);

    bool TransferDataToWindow() override;

    AproposDTX Data;
    wxGrid* Grid = nullptr;
    wxTextCtrl* LicenceText = nullptr;

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(Apropos);
    wxDECLARE_EVENT_TABLE();
};

// The authors named in the About box.
extern const char* const kProgramAuthors;
