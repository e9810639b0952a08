/*
 * Warns that a transaction lies in the future and lets the user switch that warning off. The
 * opener fills Data before showing the dialog; TransferDataToWindow then applies the position and
 * font and keeps the database pointer that the Remember handler writes through. Remember stores
 * the choice and ends with wxID_OK, while Seen, or a failed write, ends with wxID_CANCEL and
 * leaves Data.FutureWarningEnabled untouched.
 */
#include "pending/gui/FutureTransaction.h"

#include "accounts/PreferencesStore.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(FutureTransactionDTX, wxObject);

void FutureTransactionDTX::CopyFrom(const FutureTransactionDTX& other) {
    if (&other == this) return;
    FutureWarningEnabled = other.FutureWarningEnabled;
    Font = other.Font;
    GeneralDatabase = other.GeneralDatabase;
    PositionX = other.PositionX;
    PositionY = other.PositionY;
}

FutureTransaction::FutureTransaction(wxWindow* parent, const wxString& title, const wxPoint& pos,
                                     const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

void FutureTransaction::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    WarningText = new wxStaticText(this, wxID_STATIC, _("Attention - transaction in a future date"));
    top->Add(WarningText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    DoNotDisplayBox = new wxCheckBox(this, ID_DO_NOT_DISPLAY,
                                     _("Do not display this warning anymore\n(Can be reset in Preferences)"));
    top->Add(DoNotDisplayBox, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    RememberButton = new wxButton(this, wxID_OK, _("Remember"));
    RememberButton->SetDefault();
    RememberButton->Enable(false);
    buttons->AddButton(RememberButton);
    SeenButton = new wxButton(this, wxID_CANCEL, _("Seen"));
    buttons->AddButton(SeenButton);
    buttons->Realize();
    DoNotDisplayBox->Bind(wxEVT_CHECKBOX, &FutureTransaction::OnDoNotDisplayClicked, this);
    RememberButton->Bind(wxEVT_BUTTON, &FutureTransaction::OnRemember, this);
}

bool FutureTransaction::TransferDataToWindow() {
    // Both coordinates must be zero or more; with the default -1 in either, the dialog stays where
    // it was created.
    if (Data.PositionX >= 0 && Data.PositionY >= 0) Move(Data.PositionX, Data.PositionY);
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    m_generalDb = Data.GeneralDatabase;
    wxFont bold = Data.Font.IsOk() ? Data.Font : WarningText->GetFont();
    // Bold text is wider, so the label is refitted after this and before SetSizeHints sizes the
    // dialog around it.
    WarningText->SetFont(bold.Bold());
    FitLabelToFont(WarningText);
    GetSizer()->SetSizeHints(this);
    Layout();
    return wxDialog::TransferDataToWindow();
}

void FutureTransaction::OnDoNotDisplayClicked(wxCommandEvent&) {
    // A click either way counts: ticking and then unticking leaves Remember enabled, and it then
    // stores that the warning stays on.
    RememberButton->Enable(true);
}

void FutureTransaction::OnRemember(wxCommandEvent&) {
    const bool enabled = !DoNotDisplayBox->GetValue();
    try {
        // A null connection is turned into the exception a failed write raises, so both end in the
        // one handler below.
        if (!m_generalDb) throw wxSQLite3Exception(WXSQLITE_ERROR, "no general database");
        StoreFutureTransactionWarning(*m_generalDb, enabled);
    } catch (const wxSQLite3Exception&) {
        // Nothing was stored: the dialog ends as "Seen" would, and the warning stays as it was.
        wxMessageBox(_("Database Error\n\nThe setting was not changed"), _("Message"), wxOK, this);
        EndModal(wxID_CANCEL);
        return;
    }
    // Set only once the store has succeeded, so Data does not report a choice that was not saved.
    Data.FutureWarningEnabled = enabled;
    EndModal(wxID_OK);
}
