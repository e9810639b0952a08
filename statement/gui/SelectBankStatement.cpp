/*
 * Runs a modal dialog that hands one starting date back to its caller. The caller fills Data()
 * before showing it; TransferDataToWindow turns the reference date and statement day into list
 * lines, a selection stores chosenDate and enables OK, and each button ends the modal loop with
 * its own id. chosenDate counts only after wxID_OK, since a cancelled dialog keeps whatever line
 * was last selected.
 */
#include "statement/gui/SelectBankStatement.h"

#include "common/gui/FontHelpers.h"
#include "statement/BankStatementViews.h"
#include "common/gui/UnchosenList.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(SelectBankStatementDTX, wxObject);

wxIMPLEMENT_CLASS(SelectBankStatement, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(SelectBankStatement, wxDialog)
    EVT_LISTBOX(SelectBankStatement::ID_LIST, SelectBankStatement::OnListBoxSelected)
    EVT_BUTTON(wxID_OK, SelectBankStatement::OnOk)
    EVT_BUTTON(wxID_CANCEL, SelectBankStatement::OnCancel)
wxEND_EVENT_TABLE();
// clang-format on

SelectBankStatement::SelectBankStatement(wxWindow* parent, const wxString& title) {
    // No window exists until Create, so the extra style is in place from the start.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, "dialog");
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(-1, 250), 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, "listBox");
    KeepUnchosenUntilPicked(m_list);
    top->Add(m_list, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    m_ok->SetDefault();
    m_ok->Disable(); // until a date is chosen
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    top->SetSizeHints(this);
    Centre();
}

// wxWidgets calls this as the dialog is initialised, so Data() must be filled before ShowModal.
// Clearing first keeps a second call from doubling the dates, and drops the selection, hence OK
// disabled again. The font goes in before Fit, which measures the controls with it.
bool SelectBankStatement::TransferDataToWindow() {
    if (m_data.font.IsOk()) ApplyFontRecursively(this, m_data.font);
    m_list->Clear();
    for (const wxString& date : BankStatementViews::StartingDates(m_data.referenceDate, m_data.statementDay))
        m_list->Append(date);
    m_ok->Disable();
    Layout();
    GetSizer()->Fit(this);
    return wxDialog::TransferDataToWindow();
}

void SelectBankStatement::OnListBoxSelected(wxCommandEvent& event) {
    m_data.chosenDate = event.GetString();
    if (m_data.chosenDate.empty() && m_list->GetSelection() != wxNOT_FOUND)
        m_data.chosenDate = m_list->GetStringSelection();
    m_ok->Enable(!m_data.chosenDate.empty());
}

// Nothing is left to collect here: chosenDate was stored at the selection, and OK is enabled only
// while it is not empty.
void SelectBankStatement::OnOk(wxCommandEvent&) {
    EndModal(wxID_OK);
}

void SelectBankStatement::OnCancel(wxCommandEvent&) {
    EndModal(wxID_CANCEL);
}
