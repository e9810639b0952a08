// The dialog that sets the authorized limit of a loan account, and its opener.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxListBox;
class wxSQLite3Database;
class wxTextCtrl;

class UpdateLoanLimitDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    wxFont ApplicationFont;
    wxString LimitCentsText; // after OK: the stored limit as digits of cents ("-200")
    wxString ChosenAccount;  // after OK: the loan account whose limit was stored

    void CopyFrom(const UpdateLoanLimitDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(UpdateLoanLimitDTX);
};

class Updateloanlimit : public wxDialog {
public:
    Updateloanlimit(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void CreateControls();
    bool TransferDataToWindow() override;
    // What OK does before the dialog ends: stores the typed limit of the chosen account. False, with a
    // message, when it was not stored.
    bool StoreLimit();

    void OnAccountSelected(wxCommandEvent& event);
    void OnLimitText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    UpdateLoanLimitDTX Data;
    wxListBox* AccountList = nullptr; // 10518
    wxTextCtrl* LimitText = nullptr;  // 10519
    wxButton* OkButton = nullptr;     // 5100
    wxButton* CancelButton = nullptr; // 5101

private:
    void UpdateOk();

    wxSQLite3Database* m_yearDb = nullptr;
    bool m_limitChanged = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(Updateloanlimit);
    wxDECLARE_EVENT_TABLE();
    Updateloanlimit() = default;
};

// Builds the dialog over the parent (id 10517, no icon) and shows it on the data object; true, with
// the object holding the stored limit and its account, after OK.
bool EditLoanLimit(wxWindow* parent, UpdateLoanLimitDTX& data);
