/*
 * Shows a list of account names and keeps the one picked in the dialog's own data. The constructor
 * builds the controls with an empty list; TransferDataToWindow, which wxWidgets calls when the
 * dialog is initialised, fills them from the data, so the data must be copied in before the dialog
 * is shown. Selecting a name stores it at once and enables OK, so OK itself only closes the
 * dialog. Cancel does not take back a name already stored: the result code tells whether it
 * counts.
 */
#include "common/gui/ChoixCompte.h"
#include "common/gui/PickerDialog.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/NameList.h"
#include "common/gui/UnchosenList.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(ChoixCompteDTX, wxObject);

void ChoixCompteDTX::CopyFrom(const ChoixCompteDTX& other) {
    if (&other == this) return;
    database = other.database;
    titleDetail = other.titleDetail;
    secondFont = other.secondFont;
    chosenAccount = other.chosenAccount;
    excludedAccount = other.excludedAccount;
    dialogFont = other.dialogFont;
    // Only the pointer is copied, so the array must outlive each copy that still reads it.
    accounts = other.accounts;
    title = other.title;
}

wxIMPLEMENT_CLASS(ChoixCompte, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ChoixCompte, wxDialog)
    EVT_LISTBOX(ChoixCompte::ID_LIST, ChoixCompte::OnSelect)
    EVT_LISTBOX_DCLICK(ChoixCompte::ID_LIST, ChoixCompte::OnDoubleClick)
    EVT_BUTTON(wxID_OK, ChoixCompte::OnOk)
    EVT_BUTTON(wxID_CANCEL, ChoixCompte::OnCancel)
wxEND_EVENT_TABLE();
// clang-format on

ChoixCompte::ChoixCompte(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
                         const wxFont& font) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [&] {
        m_font.Adopt(this, font);
        CreateControls();
    });
}

void ChoixCompte::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(200, 400), 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, "listBox");
    KeepUnchosenUntilPicked(m_list);
    top->Add(m_list, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    m_ok->SetDefault();
    // OK stays disabled until OnSelect has stored a name, since OnOk does not look at the list.
    m_ok->Enable(false);
    buttons->AddButton(m_ok);
    m_cancel = new wxButton(this, wxID_CANCEL, _("Abandon"));
    buttons->AddButton(m_cancel);
    buttons->Realize();
}

bool ChoixCompte::TransferDataToWindow() {
    m_font.Follow(this, m_data.dialogFont);
    if (!m_data.title.empty()) {
        SetTitle(m_data.title);
    } else if (!m_data.titleDetail.empty()) {
        // A full title wins over the detail. With the detail "Savings", the untranslated text
        // becomes "Selection of account (Savings)".
        wxString title = _("Selection of account (*)");
        title.Replace("*", m_data.titleDetail);
        SetTitle(title);
    }
    m_list->Clear();
    if (m_data.accounts && !m_data.accounts->empty()) m_list->Append(*m_data.accounts);
    // The name is removed from the list control, not from the opener's array, which is const here.
    // Only the first match goes.
    if (!m_data.excludedAccount.empty()) {
        const int found = m_list->FindString(m_data.excludedAccount, false);
        if (found != wxNOT_FOUND) m_list->Delete(found);
    }
    if (m_list->GetCount() > 0) m_list->SetFirstItem(0);
    FitNameListToFont(m_list);
    Fit();
    Layout();
    return wxDialog::TransferDataToWindow();
}

bool ChoixCompte::TakeSelection() {
    const int selected = m_list->GetSelection();
    // With nothing selected, chosenAccount keeps the value it had.
    if (selected == wxNOT_FOUND) return false;
    m_data.chosenAccount = m_list->GetString(selected);
    return true;
}

void ChoixCompte::OnSelect(wxCommandEvent&) {
    if (TakeSelection()) m_ok->Enable(true);
}

void ChoixCompte::OnDoubleClick(wxCommandEvent&) {
    TakeSelection();
    EndModal(wxID_OK);
}

void ChoixCompte::OnOk(wxCommandEvent&) {
    EndModal(wxID_OK);
}

void ChoixCompte::OnCancel(wxCommandEvent&) {
    EndModal(wxID_CANCEL);
}
