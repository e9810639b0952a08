/*
 * Asks for the principal currency in a modal dialog and stores it in the general database.
 * AskPrincipalCurrency copies its arguments into the dialog's Data before ShowModal, because
 * TransferDataToWindow, which runs as the dialog is shown, takes the database, font and code list
 * from there. Each change in the combo goes to OnCurrencyTyped, which puts an accepted code in
 * both the read-only field and Data; the update handler enables Finished from that field. The
 * dialog ends with OK only after the code has been stored.
 */
#include "accounts/gui/PrincipalCurrency.h"
#include "common/gui/Images.h"

#include "accounts/PrincipalCurrencyStore.h"
#include "accounts/gui/CurrencyChoice.h"
#include "common/gui/EscapeCloses.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/ScreenMetrics.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {
constexpr int kDialogId = 10429;
constexpr int kChosenTextId = 10430;
constexpr int kComboId = 10431;
constexpr int kFinishedId = 10432;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(PrincipalCurrencyDTX, wxObject);

// Copies the list and database pointers, not what they point to: both stay the caller's and must
// outlive the dialog.
void PrincipalCurrencyDTX::CopyFrom(const PrincipalCurrencyDTX& other) {
    CurrencyCodes = other.CurrencyCodes;
    ApplicationFont = other.ApplicationFont;
    GeneralDatabase = other.GeneralDatabase;
    ChosenCurrency = other.ChosenCurrency;
}

wxIMPLEMENT_DYNAMIC_CLASS(PrincipalCurrency, wxDialog);

wxBEGIN_EVENT_TABLE(PrincipalCurrency, wxDialog)
    EVT_UPDATE_UI(kChosenTextId, PrincipalCurrency::OnPrincipalCurrencyUpdateUI)
    EVT_TEXT(kComboId, PrincipalCurrency::OnCurrencyTyped)
    EVT_BUTTON(kFinishedId, PrincipalCurrency::OnFinished)
wxEND_EVENT_TABLE()

PrincipalCurrency::PrincipalCurrency(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, kDialogId, title, pos, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
    // Comes before the sizer calls below: GetSizer() is null until CreateControls has set one.
    CreateControls();
    // No Cancel button for the toolkit to press on Escape: the key closes it as the close box does.
    CloseOnEscape(this);
    SetIcon(CompiledIcon("ecb32.xpm"));
    GetSizer()->SetSizeHints(this);
    Centre();
}

void PrincipalCurrency::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Kept apart from the label, because Wrap writes its line breaks into the label and a second
    // wrap has to start from unbroken text.
    m_explanationText =
        _("With the introduction of the possibility to manage accounts in different currencies, a Principal currency "
          "must be defined.\n\nSelect a currency in the Currencies list or enter its code in the Currencies window if "
          "the desired currency is missing.\n\nThe selected currency can be changed using the Preferences menu.");
    auto* explanation =
        new wxStaticText(this, wxID_STATIC, m_explanationText, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    m_explanation = explanation;
    explanation->SetForegroundColour(wxColour(13, 24, 242));
    explanation->SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).Bold().FaceName("Tahoma")));
    explanation->Wrap(500);
    top->Add(explanation, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Principal currency")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ChosenText = new wxTextCtrl(this, kChosenTextId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_READONLY | wxTE_CENTRE);
    grid->Add(ChosenText, 0, wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Currencies")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    CurrencyCombo = new wxComboBox(this, kComboId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxCB_DROPDOWN);
    m_currencies.Attach(CurrencyCombo);
    // As wide as the code field above it.
    grid->Add(CurrencyCombo, 0, wxEXPAND | wxALL, 5);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    FinishedButton = new wxButton(this, kFinishedId, _("Finished"));
    FinishedButton->SetDefault();
    // Stays grey until a three-character code is shown above, so the button cannot store an empty
    // choice.
    FinishedButton->Disable();
    top->Add(FinishedButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
}

// The font goes on first, since the wrapping and the sizes that follow are measured in it.
bool PrincipalCurrency::TransferDataToWindow() {
    m_generalDb = Data.GeneralDatabase;
    if (Data.ApplicationFont.IsOk()) ApplyFontRecursively(this, Data.ApplicationFont);
    m_currencies.Fill(Data.CurrencyCodes ? *Data.CurrencyCodes : wxArrayString());
    // The explanation was wrapped in the font it was made with: wrapped again in the font it now
    // has, to lines that fit the screen, and the dialog fitted to it, Finished included.
    const int lineWidth = std::min(500, DisplayWorkArea().GetWidth() - 80);
    m_explanation->SetLabel(m_explanationText);
    // The width is 500 pixels at most: a work area 1024 wide gives min(500, 944) = 500, one 480
    // wide gives 400.
    m_explanation->Wrap(lineWidth);
    FitLabelsToFont(this);
    // Sets the minimum size anew; the constructor's was measured before this font and wrapping.
    GetSizer()->SetSizeHints(this);
    Fit();
    Centre();
    Layout();
    Refresh();
    Update();
    return wxDialog::TransferDataToWindow();
}

void PrincipalCurrency::OnPrincipalCurrencyUpdateUI(wxUpdateUIEvent&) {
    // Only a choice from the list puts a code there; once enabled, Finished stays enabled.
    if (ChosenText->GetValue().length() == 3) FinishedButton->Enable();
}

void PrincipalCurrency::OnCurrencyTyped(wxCommandEvent&) {
    // An empty result means the text gave no code. The earlier choice then stays, in the field and
    // in Data alike.
    const wxString chosen = m_currencies.OnText(m_generalDb);
    if (chosen.empty()) return;
    // Field and Data change together, so the code on screen is the one that Finished stores.
    ChosenText->ChangeValue(chosen);
    Data.ChosenCurrency = chosen;
}

// Called before the dialog ends, so that a failure can still be shown over it and the user can try
// again.
bool PrincipalCurrency::StoreChoice() {
    if (!m_generalDb) return false;
    try {
        StorePrincipalCurrency(*m_generalDb, Data.ChosenCurrency);
        return true;
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The principal currency could not be stored.") + "\n\n" + e.GetMessage(), "Message",
                     wxOK | wxICON_ERROR, this);
        return false;
    }
}

void PrincipalCurrency::OnFinished(wxCommandEvent&) {
    if (StoreChoice()) EndModal(wxID_OK);
}

wxString AskPrincipalCurrency(wxWindow* parent, wxSQLite3Database& generalDb, const wxFont& applicationFont,
                              wxArrayString* currencyCodes) {
    PrincipalCurrencyDTX data;
    data.GeneralDatabase = &generalDb;
    data.ApplicationFont = applicationFont;
    data.CurrencyCodes = currencyCodes;
    PrincipalCurrency dialog(parent, _("PrincipalCurrency"), wxDefaultPosition, wxSize(400, 300));
    dialog.Data.CopyFrom(data);
    // Closing in another way than Finished gives an empty text, and nothing has been stored, since
    // the store happens only just before wxID_OK.
    if (dialog.ShowModal() != wxID_OK) return wxString();
    data.CopyFrom(dialog.Data);
    return data.ChosenCurrency;
}
