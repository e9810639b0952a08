// The new amount of a pending transaction (and of its following copies, when that was chosen).
#pragma once

#include <cstdint>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxTextCtrl;

class ModifyAmountDTX : public wxObject {
public:
    void CopyFrom(const ModifyAmountDTX& other);

    wxString Amount;      // in: the current amount as shown; out: "New amount" as typed
    int64_t NewCents = 0; // out: the amount read from it, after OK
    wxFont Font;
    bool CommaSeparator = true;

private:
    wxDECLARE_DYNAMIC_CLASS(ModifyAmountDTX);
};

// Typing in an amount field: the other decimal mark becomes the user's own, and characters that
// cannot be part of an amount are dropped. The caret moves with the characters that stay.
wxString FilterTypedAmount(const wxString& text, bool comma, long& caret);

class ModifyAmount : public wxDialog {
public:
    enum { ID_DIALOG = 10326, ID_CURRENT_AMOUNT = 10327, ID_NEW_AMOUNT = 10328 };

    ModifyAmount(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    ModifyAmountDTX Data;
    wxTextCtrl* CurrentAmountText = nullptr; // 10327, read-only
    wxTextCtrl* NewAmountText = nullptr;     // 10328
    wxButton* OkButton = nullptr;            // 5100; a refused amount is answered with its message
    wxButton* CancelButton = nullptr;        // 5101

private:
    void CreateControls();
    void OnNewAmountChanged(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
};
