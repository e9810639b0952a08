// The question asked when money is credited to a life-insurance account: new funds deposited into
// the contract, or the reimbursement of an advance the contract paid out. The chosen label (as
// shown, so translated) becomes the second level of the transaction's "Investment" category.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxRadioButton;

class CAVCreditTransactionDTX : public wxObject {
public:
    void CopyFrom(const CAVCreditTransactionDTX& other);

    wxString Choice; // empty until OK
    wxFont Font;

private:
    wxDECLARE_DYNAMIC_CLASS(CAVCreditTransactionDTX);
};

class CAVCreditTransaction : public wxDialog {
public:
    enum { ID_DIALOG = 10104, ID_NEW_FUNDS = 10105, ID_REIMBURSEMENT = 10106 };

    CAVCreditTransaction(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    CAVCreditTransactionDTX Data;
    wxRadioButton* NewFundsButton = nullptr;
    wxRadioButton* ReimbursementButton = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* AbandonButton = nullptr;

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);
};

// What the openers do: asks with the transaction dialog as parent and returns the chosen label, or
// an empty text when the user abandoned.
wxString AskLifeInsuranceCredit(wxWindow* parent, const wxFont& font);
