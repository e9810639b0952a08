// The budget line editor: the amount of one budget line in whole currency units and its direction.
// It reads and writes no database; the budget editor stores what it returns.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

struct BudgetModificationDTX {
    wxString BudgetMainCategory;
    wxString BudgetSubCategory; // empty for a main category; leading blanks are not shown
    wxString BudgetDirection;   // in: "D", "C" or empty for a new line; out: "D" or "C"
    wxString BudgetAmountText;  // in: digits or empty; out: the amount, "-" in front for "D"
    wxFont ApplicationFont;

    void CopyFrom(const BudgetModificationDTX& other) { *this = other; }
};

class BudgetModification : public wxDialog {
public:
    enum {
        ID_DIALOG = 10093,
        ID_CAPTION = 10094,
        ID_EXPENDITURE = 10095,
        ID_RECEIPT = 10096,
        ID_AMOUNT = 10097,
        ID_OK = 10098,
    };
    BudgetModification(wxWindow* parent, const wxString& title);

    BudgetModificationDTX Data;
    bool TransferDataToWindow() override;

    wxStaticText* Caption() const { return m_caption; }
    wxRadioButton* ExpenditureButton() const { return m_expenditure; }
    wxRadioButton* ReceiptButton() const { return m_receipt; }
    wxTextCtrl* AmountField() const { return m_amount; }
    wxButton* OkButton() const { return m_ok; }

private:
    void CreateControls();
    bool AmountAccepted() const;
    void OnAmountText(wxCommandEvent& event);
    void OnExpenditure(wxCommandEvent& event);
    void OnReceipt(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxStaticText* m_caption = nullptr;
    wxRadioButton* m_expenditure = nullptr;
    wxRadioButton* m_receipt = nullptr;
    wxTextCtrl* m_amount = nullptr;
    wxButton* m_ok = nullptr;

    wxDECLARE_EVENT_TABLE();
};
