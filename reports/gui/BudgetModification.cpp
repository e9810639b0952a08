/*
 * Asks for the amount and direction of one budget line and hands both back in Data.
 * TransferDataToWindow fills the controls from Data and turns OK off; the text and radio handlers
 * then write to Data and turn OK on once the amount parses. OnOk checks the amount again, writes
 * the final pair and closes with wxID_OK. Callers set Data before ShowModal and use it only after
 * wxID_OK, since the handlers change it while the user is still editing.
 */
#include "reports/gui/BudgetModification.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "reports/Budget.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// OK has its own id, not wxID_OK, so closing depends on OnOk. Cancel uses the standard id, which
// wxDialog handles.
wxBEGIN_EVENT_TABLE(BudgetModification, wxDialog)
    EVT_TEXT(BudgetModification::ID_AMOUNT, BudgetModification::OnAmountText)
        EVT_RADIOBUTTON(BudgetModification::ID_EXPENDITURE, BudgetModification::OnExpenditure)
            EVT_RADIOBUTTON(BudgetModification::ID_RECEIPT, BudgetModification::OnReceipt)
                EVT_BUTTON(BudgetModification::ID_OK, BudgetModification::OnOk) wxEND_EVENT_TABLE()

                    BudgetModification::BudgetModification(wxWindow* parent, const wxString& title)
    : wxDialog(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();
}

void BudgetModification::CreateControls() {
    auto* sizer = new wxGridBagSizer(0, 0);
    sizer->SetEmptyCellSize(wxSize(10, 20));
    const int flags = wxALIGN_CENTER_HORIZONTAL | wxALL;
    m_caption =
        new wxStaticText(this, ID_CAPTION, wxString(), wxDefaultPosition, wxDefaultSize,
                         wxALIGN_CENTRE | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    sizer->Add(m_caption, wxGBPosition(0, 0), wxGBSpan(1, 2), flags, 5);
    // wxRB_GROUP starts a group that the receipt button joins, so choosing one clears the other.
    m_expenditure = new wxRadioButton(this, ID_EXPENDITURE, _("Expenditure"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_receipt = new wxRadioButton(this, ID_RECEIPT, _("Receipt"));
    sizer->Add(m_expenditure, wxGBPosition(1, 0), wxDefaultSpan, flags, 5);
    sizer->Add(m_receipt, wxGBPosition(1, 1), wxDefaultSpan, flags, 5);
    sizer->Add(new wxStaticText(this, wxID_STATIC, _("Amount is positive with no decimals")),
               wxGBPosition(2, 0), wxGBSpan(1, 2), flags, 5);
    sizer->Add(new wxStaticText(this, wxID_STATIC, _("Budget")), wxGBPosition(3, 0), wxDefaultSpan,
               flags | wxALIGN_CENTER_VERTICAL, 5);
    m_amount = new wxTextCtrl(this, ID_AMOUNT, wxString(), wxDefaultPosition, wxSize(100, -1), wxTE_CENTRE);
    sizer->Add(m_amount, wxGBPosition(3, 1), wxDefaultSpan, flags, 5);
    m_ok = new wxButton(this, ID_OK, _("OK"));
    m_ok->SetDefault();
    m_ok->Disable();
    sizer->Add(m_ok, wxGBPosition(4, 0), wxDefaultSpan, flags, 5);
    sizer->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), wxGBPosition(4, 1), wxDefaultSpan, flags, 5);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
}

bool BudgetModification::TransferDataToWindow() {
    ApplyFontRecursively(this, Data.ApplicationFont);
    wxFont bold = Data.ApplicationFont.IsOk() ? Data.ApplicationFont : GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_caption->SetFont(bold);
    // An empty direction opens on Expenditure; a value other than "D" opens on Receipt.
    const bool receipt = !Data.BudgetDirection.empty() && Data.BudgetDirection != "D";
    (receipt ? m_receipt : m_expenditure)->SetValue(true);
    wxString sub = Data.BudgetSubCategory;
    // Takes off the leading blanks only: "Food" with "   Bread" is shown as "Food:Bread".
    sub.Trim(false);
    const wxString name = sub.empty() ? Data.BudgetMainCategory : Data.BudgetMainCategory + ":" + sub;
    // SetLabelText shows an ampersand in a name as it is, where SetLabel would take it for a
    // shortcut mark.
    m_caption->SetLabelText(name);
    // A long name does not widen the editor: it is shortened with an ellipsis to the width of the
    // other rows, and read whole on hover.
    m_caption->SetToolTip(name);
    const int height = m_caption->GetTextExtent(name).y;
    // The caption is first made 1 pixel wide so that CalcMin measures the other rows alone. If
    // they need 210, the room less two borders of 5 is 200: a name of 340 is cut to 200, one of
    // 120 keeps its width.
    m_caption->SetMinSize(wxSize(1, height));
    const int room = GetSizer()->CalcMin().x - 2 * 5;
    m_caption->SetMinSize(wxSize(std::max(1, std::min(m_caption->GetTextExtent(name).x, room)), height));
    // ChangeValue sends no text event, so OnAmountText does not run and OK stays off until the
    // user changes something.
    m_amount->ChangeValue(Data.BudgetAmountText);
    m_amount->SetFocus();
    m_ok->Disable();
    Fit();
    Layout();
    return true;
}

bool BudgetModification::AmountAccepted() const {
    int64_t value = 0;
    return ParseBudgetAmount(m_amount->GetValue(), value);
}

void BudgetModification::OnAmountText(wxCommandEvent&) {
    Data.BudgetAmountText = m_amount->GetValue();
    // An emptied field brings no message, as the user may be about to type a new amount. OK keeps
    // its state, and OnOk makes the final check.
    if (Data.BudgetAmountText.empty()) return;
    if (AmountAccepted()) {
        m_ok->Enable();
        return;
    }
    m_ok->Disable();
    wxMessageBox("Digits only, no cents.", "Message", wxOK, this);
}

// A direction alone does not make a line: OK also waits for an accepted amount.
void BudgetModification::OnExpenditure(wxCommandEvent&) {
    Data.BudgetDirection = "D";
    m_ok->Enable(AmountAccepted());
}

void BudgetModification::OnReceipt(wxCommandEvent&) {
    Data.BudgetDirection = "C";
    m_ok->Enable(AmountAccepted());
}

// With 250 typed, Expenditure gives "D" and "-250", Receipt gives "C" and "250". The amount is
// read afresh from the field, so the minus is put on once.
void BudgetModification::OnOk(wxCommandEvent&) {
    if (!AmountAccepted()) return;
    Data.BudgetAmountText = m_amount->GetValue();
    Data.BudgetDirection = m_expenditure->GetValue() ? "D" : "C";
    if (Data.BudgetDirection == "D") Data.BudgetAmountText = "-" + Data.BudgetAmountText;
    // The callers compare the result with wxID_OK, not with this dialog's ID_OK.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
