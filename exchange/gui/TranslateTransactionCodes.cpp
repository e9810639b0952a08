/*
 * Shows a code beside a sorted list of instrument names and leaves the answer in Data.ChosenCode.
 * TransferDataToWindow fills the list and m_storedNames in the same order, so a line's number
 * leads from the label shown to the name to store. SelectCode and KeepQuickenCode both write
 * ChosenCode and enable OK, and the later of the two wins. The answer is written at the click,
 * before OK, so it remains filled after Cancel and the caller must look at the dialog's result.
 */
#include "exchange/gui/TranslateTransactionCodes.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/UnchosenList.h"
#include "entry/StoredTransaction.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(TranslateTransactionCodesDTX, wxObject);

// Copies the three list pointers, not the lists: both objects then refer to the same arrays, which
// must outlive them.
void TranslateTransactionCodesDTX::CopyFrom(const TranslateTransactionCodesDTX& other) {
    Font = other.Font;
    QuickenCode = other.QuickenCode;
    ChosenCode = other.ChosenCode;
    CodeChoices = other.CodeChoices;
    EnglishTerms = other.EnglishTerms;
    TranslatedTerms = other.TranslatedTerms;
}

wxIMPLEMENT_CLASS(TranslateTransactionCodes, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(TranslateTransactionCodes, wxDialog)
    EVT_LISTBOX(TranslateTransactionCodes::ID_LIST, TranslateTransactionCodes::OnCodeSelected)
    EVT_LISTBOX_DCLICK(TranslateTransactionCodes::ID_LIST, TranslateTransactionCodes::OnCodeDoubleClicked)
    EVT_BUTTON(TranslateTransactionCodes::ID_KEEP, TranslateTransactionCodes::OnKeepQuickenCode)
    EVT_BUTTON(wxID_OK, TranslateTransactionCodes::OnOk)
wxEND_EVENT_TABLE();
// clang-format on

TranslateTransactionCodes::TranslateTransactionCodes(wxWindow* parent, const wxString& title, const wxPoint&,
                                                     const wxSize& size) {
    // Stops command events of these controls from travelling up to the parent window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();
}

void TranslateTransactionCodes::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Quicken"));
    CodeText = new wxStaticText(box->GetStaticBox(), ID_TEXT, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
    box->Add(CodeText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Full width, so that the box's title is never cut to the width of a short code.
    top->Add(box, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(this, ID_TEXT,
                              _("Select the corresponding code\nin the list below\nor keep the same code"),
                              wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
             0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* listBox = new wxBoxSizer(wxVERTICAL);
    CodeList = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(200, 220), 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(CodeList);
    listBox->Add(CodeList, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    KeepButton = new wxButton(this, ID_KEEP, _("Keep the Quicken code"));
    listBox->Add(KeepButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(listBox, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    CancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->AddButton(OkButton);
    buttons->AddButton(CancelButton);
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    OkButton->Disable();
}

bool TranslateTransactionCodes::TransferDataToWindow() {
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    // SetLabelText shows an ampersand in the code as it is, where SetLabel would take it for a
    // keyboard mnemonic.
    CodeText->SetLabelText(Data.QuickenCode);
    // The names the transaction dialog shows for the same instruments, in their own order; the
    // choice is stored under the name the file keeps.
    std::vector<std::pair<wxString, wxString>> lines;
    // Without choices the list stays empty, and keeping the code is the one answer left.
    if (Data.CodeChoices)
        for (const wxString& stored : *Data.CodeChoices)
            lines.emplace_back(TermLabel(stored, Data.TranslatedTerms, Data.EnglishTerms), stored);
    // Label and stored name move as a pair. Labels that differ only in case compare equal and keep
    // the order of CodeChoices.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first.CmpNoCase(b.first) < 0; });
    CodeList->Clear();
    // Cleared together with the list, since a second call would otherwise append after the old
    // names and shift every line's stored name.
    m_storedNames.clear();
    wxArrayString labels;
    for (const auto& [label, stored] : lines) {
        labels.Add(label);
        m_storedNames.Add(stored);
    }
    if (!labels.empty()) CodeList->Append(labels);
    // Fits the window to the filled list and makes that size its minimum, so it has to follow the
    // font and the labels.
    GetSizer()->SetSizeHints(this);
    Layout();
    return wxDialog::TransferDataToWindow();
}

void TranslateTransactionCodes::SelectCode(int index) {
    // An index outside the list, such as -1 for no selection, leaves the earlier choice and the OK
    // button untouched.
    if (index < 0 || index >= static_cast<int>(CodeList->GetCount())) return;
    // Needed when the caller passes an index without a click; SetSelection sends no event, so
    // OnCodeSelected is not entered again.
    CodeList->SetSelection(index);
    Data.ChosenCode =
        static_cast<size_t>(index) < m_storedNames.size() ? m_storedNames[index] : CodeList->GetString(index);
    OkButton->Enable();
}

// The list's highlight is left alone: ChosenCode, not the selected line, is what counts as the
// answer.
void TranslateTransactionCodes::KeepQuickenCode() {
    Data.ChosenCode = Data.QuickenCode;
    OkButton->Enable();
}

void TranslateTransactionCodes::OnCodeSelected(wxCommandEvent& event) {
    SelectCode(event.GetSelection());
}

// Chooses and closes in one step, without passing through OnOk. If SelectCode refuses the index
// and nothing was chosen before, ChosenCode is still empty and the dialog stays open.
void TranslateTransactionCodes::OnCodeDoubleClicked(wxCommandEvent& event) {
    SelectCode(event.GetSelection());
    if (!Data.ChosenCode.empty()) EndModal(wxID_OK);
}

void TranslateTransactionCodes::OnKeepQuickenCode(wxCommandEvent&) {
    KeepQuickenCode();
}

// An empty ChosenCode normally means no choice yet and keeps the dialog open. When QuickenCode is
// itself empty, keeping it also gives an empty answer, so that case is let through.
void TranslateTransactionCodes::OnOk(wxCommandEvent&) {
    // OK is enabled only once a choice is made.
    if (!Data.ChosenCode.empty() || Data.QuickenCode.empty()) EndModalOk(this);
}
