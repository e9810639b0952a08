/*
 * Shows the candidate names in a check list and lets OK through only while exactly two are ticked.
 * The array behind Data.Names is both source and result: TransferDataToWindow fills the list from
 * it, OnCheck keeps the ticked rows, and OnOk replaces its contents with the two names.
 */
#include "entry/gui/SplitAmount.h"

#include "common/gui/PickerDialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(SplitAmountDTX, wxObject);

// Copies the pointers, not what they point to: both objects then share one array, which must
// outlive the dialog's use of it.
void SplitAmountDTX::CopyFrom(const SplitAmountDTX& other) {
    if (&other == this) return;
    ItemGrid = other.ItemGrid;
    Names = other.Names;
}

SplitAmount::SplitAmount(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

void SplitAmount::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    NameList = new wxCheckListBox(this, ID_LIST, wxDefaultPosition, wxSize(250, 150), 0, nullptr, wxLB_SINGLE,
                                  wxDefaultValidator, "listBox");
    top->Add(NameList, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(this, ID_HINT, _("Check two boxes"), wxDefaultPosition, wxDefaultSize, 0,
                              "staticText"),
             0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    OkButton = new wxButton(this, wxID_OK, _("&OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "button");
    OkButton->SetDefault();
    OkButton->Enable(false);
    buttons->AddButton(OkButton);
    CancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->AddButton(CancelButton);
    buttons->Realize();
    NameList->Bind(wxEVT_CHECKLISTBOX, &SplitAmount::OnCheck, this);
    OkButton->Bind(wxEVT_BUTTON, &SplitAmount::OnOk, this);
}

bool SplitAmount::TransferDataToWindow() {
    NameList->Clear();
    if (Data.Names && !Data.Names->empty()) NameList->Append(*Data.Names);
    // Row numbers from an earlier filling would not fit the new list, so OK starts disabled again.
    m_ticked.clear();
    OkButton->Enable(false);
    Layout();
    Fit();
    return wxDialog::TransferDataToWindow();
}

// Rebuilt from the whole list at each click, so the rows stand in display order whatever the order
// of ticking: row 3, then row 1, gives 1, 3.
void SplitAmount::OnCheck(wxCommandEvent&) {
    m_ticked.clear();
    for (unsigned i = 0; i < NameList->GetCount(); ++i)
        if (NameList->IsChecked(i)) m_ticked.push_back(static_cast<int>(i));
    OkButton->Enable(m_ticked.size() == 2);
}

void SplitAmount::OnOk(wxCommandEvent&) {
    if (m_ticked.size() != 2 || !Data.Names) return;
    Data.Names->Clear();
    // The names come from the control because the array has just been emptied.
    for (int i : m_ticked)
        Data.Names->Add(NameList->GetString(i));
    EndModal(wxID_OK);
}
