/*
 * Asks which of two objects a credited amount has and returns the label of the answer.
 * AskLifeInsuranceCredit runs the whole exchange: it copies the font into the dialog's Data, shows
 * the dialog modally, then copies Data back. Data has to be filled before ShowModal, because
 * TransferDataToWindow reads it while the dialog is being initialised. OnOk stores the choice in
 * Data and closes the dialog.
 */
#include "entry/gui/CAVCreditTransaction.h"

#include "common/gui/PickerDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CAVCreditTransactionDTX, wxObject);

void CAVCreditTransactionDTX::CopyFrom(const CAVCreditTransactionDTX& other) {
    if (&other == this) return;
    Choice = other.Choice;
    Font = other.Font;
}

CAVCreditTransaction::CAVCreditTransaction(wxWindow* parent, const wxString& title, const wxPoint& pos,
                                           const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

void CAVCreditTransaction::CreateControls() {
    const wxFont font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma");
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* choices = new wxBoxSizer(wxVERTICAL);
    top->Add(choices, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    // Neither option is preselected. A GTK radio group always has one button on, so a hidden first
    // button of the group holds that state until the user picks an option.
    auto* none =
        new wxRadioButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    none->SetValue(true);
    none->Hide();
    NewFundsButton = new wxRadioButton(this, ID_NEW_FUNDS, _("New funds deposited"));
    ReimbursementButton = new wxRadioButton(this, ID_REIMBURSEMENT, _("Reimbursement of advanced funds"));
    choices->Add(NewFundsButton, 0, wxALL, 5);
    choices->Add(ReimbursementButton, 0, wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    AbandonButton = new wxButton(this, wxID_CANCEL, _("Abandon"));
    buttons->AddButton(OkButton);
    buttons->AddButton(AbandonButton);
    buttons->Realize();
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{NewFundsButton, ReimbursementButton, OkButton, AbandonButton})
        w->SetFont(font);
    // OnOk does not skip the event, so wxDialog's own handling of wxID_OK does not run and OnOk
    // has to end the modal loop itself.
    OkButton->Bind(wxEVT_BUTTON, &CAVCreditTransaction::OnOk, this);
}

bool CAVCreditTransaction::TransferDataToWindow() {
    // An invalid font leaves the one set in CreateControls. The controls were given that font
    // explicitly, so setting the dialog's font alone would not reach them.
    if (Data.Font.IsOk()) {
        SetFont(Data.Font);
        for (wxWindow* w :
             std::initializer_list<wxWindow*>{NewFundsButton, ReimbursementButton, OkButton, AbandonButton})
            w->SetFont(Data.Font);
        // A different font changes the size the controls need, so the dialog is laid out and
        // fitted again.
        Layout();
        Fit();
    }
    return wxDialog::TransferDataToWindow();
}

void CAVCreditTransaction::OnOk(wxCommandEvent&) {
    Data.Choice = NewFundsButton->GetValue() ? NewFundsButton->GetLabel() : ReimbursementButton->GetLabel();
    EndModal(wxID_OK);
}

wxString AskLifeInsuranceCredit(wxWindow* parent, const wxFont& font) {
    CAVCreditTransaction dialog(parent, _("Transaction object"), wxDefaultPosition, wxSize(400, 300));
    CAVCreditTransactionDTX data;
    data.Font = font;
    dialog.Data.CopyFrom(data);
    // Abandoning gives an empty text, which the caller can tell from an answer because both labels
    // have text.
    if (dialog.ShowModal() != wxID_OK) return wxString();
    data.CopyFrom(dialog.Data);
    return data.Choice;
}
