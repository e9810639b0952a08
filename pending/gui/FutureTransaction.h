// The warning shown when a transaction gets a date after today, with the choice to switch it off.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxCheckBox;
class wxSQLite3Database;
class wxStaticText;

class FutureTransactionDTX : public wxObject {
public:
    void CopyFrom(const FutureTransactionDTX& other);

    bool FutureWarningEnabled = true; // out, after "Remember"
    wxFont Font;
    wxSQLite3Database* GeneralDatabase = nullptr;
    int PositionX = -1; // screen position of the dialog
    int PositionY = -1;

private:
    wxDECLARE_DYNAMIC_CLASS(FutureTransactionDTX);
};

class FutureTransaction : public wxDialog {
public:
    enum { ID_DIALOG = 10213, ID_DO_NOT_DISPLAY = 10214 };

    FutureTransaction(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    FutureTransactionDTX Data;
    wxStaticText* WarningText = nullptr;
    wxCheckBox* DoNotDisplayBox = nullptr; // 10214
    wxButton* RememberButton = nullptr;    // 5100
    wxButton* SeenButton = nullptr;        // 5101

private:
    void CreateControls();
    void OnDoNotDisplayClicked(wxCommandEvent& event);
    void OnRemember(wxCommandEvent& event);

    wxSQLite3Database* m_generalDb = nullptr;
};
