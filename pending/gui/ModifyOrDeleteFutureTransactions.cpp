/*
 * Shows one pending transaction read-only and asks whether to delete or modify it, and for which
 * copies. The dialog changes no stored data: it ends with kDeleteResult, with wxID_OK for
 * modifying or with wxID_CANCEL, and leaves the opener to act on that and on Data.ScopeOnlyThis.
 * Both action buttons stay disabled until OnScope runs, so a delete or modify result comes with a
 * scope the user picked.
 */
#include "pending/gui/ModifyOrDeleteFutureTransactions.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(ModifyOrDeleteFutureTransactionsDTX, wxObject);

void ModifyOrDeleteFutureTransactionsDTX::CopyFrom(const ModifyOrDeleteFutureTransactionsDTX& other) {
    if (&other == this) return;
    // Only the pointer is copied: both objects then refer to the same connection, and neither
    // closes it.
    YearConnection = other.YearConnection;
    Font = other.Font;
    Instrument = other.Instrument;
    Amount = other.Amount;
    ScopeOnlyThis = other.ScopeOnlyThis;
    ThirdParty = other.ThirdParty;
}

ModifyOrDeleteFutureTransactions::ModifyOrDeleteFutureTransactions(wxWindow* parent, const wxString& title,
                                                                   const wxPoint& pos, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

void ModifyOrDeleteFutureTransactions::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    // Builds one row of the two-column grid. The label has to be added before the field, as the
    // sizer fills its cells in the order of adding; a width of -1 leaves the default width.
    auto addText = [&](const wxString& label, wxWindowID id, int width) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* text =
            new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), wxTE_READONLY);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        return text;
    };
    InstrumentText = addText(_("Instrument"), ID_INSTRUMENT, 200);
    ThirdPartyText = addText(_("Third party"), ID_THIRD_PARTY, 200);
    AmountText = addText(_("Amount"), ID_AMOUNT, -1);

    auto* scope = new wxStaticBoxSizer(wxVERTICAL, this, _("Apply to"));
    top->Add(scope, 0, wxEXPAND | wxALL, 10);
    // GTK always shows one button of a group selected: a hidden first button holds the selection
    // until the user picks a scope, so that neither scope looks chosen before.
    m_noScope = new wxRadioButton(scope->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_noScope->Hide();
    // Without wxRB_GROUP this button and the next join the group the hidden one opens, so picking
    // one clears the other two.
    OnlyThisButton = new wxRadioButton(scope->GetStaticBox(), ID_ONLY_THIS, _("This transaction only"));
    scope->Add(OnlyThisButton, 0, wxALL, 5);
    FollowingButton = new wxRadioButton(scope->GetStaticBox(), ID_FOLLOWING,
                                        _("This transaction and its following copies"));
    scope->Add(FollowingButton, 0, wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    DeleteButton = new wxButton(this, ID_DELETE, _("Delete"));
    ModifyButton = new wxButton(this, ID_MODIFY, _("Modify"));
    CancelButton = new wxButton(this, ID_CANCEL, _("Cancel"));
    for (wxButton* b : {DeleteButton, ModifyButton, CancelButton})
        buttons->Add(b, 0, wxALL, 5);
    DeleteButton->Enable(false);
    ModifyButton->Enable(false);
    // Return opens the transaction for modification; it never deletes by surprise.
    ModifyButton->SetDefault();
    // ID_CANCEL is not wxID_CANCEL, so the dialog has to be told which button Escape presses; the
    // press then ends with wxID_CANCEL through the handler bound below.
    SetEscapeId(ID_CANCEL);

    OnlyThisButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnScope(true); });
    FollowingButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnScope(false); });
    DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kDeleteResult); });
    ModifyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
}

bool ModifyOrDeleteFutureTransactions::TransferDataToWindow() {
    if (Data.Font.IsOk()) {
        ApplyFontRecursively(this, Data.Font);
        // The labels and the scope's captions were measured in the font they had before.
        FitLabelsToFont(this);
        GetSizer()->SetSizeHints(this);
        Layout();
    }
    InstrumentText->ChangeValue(Data.Instrument);
    ThirdPartyText->ChangeValue(Data.ThirdParty);
    AmountText->ChangeValue(Data.Amount);
    // Clears both visible buttons, whatever Data.ScopeOnlyThis holds on the way in. Setting the
    // value sends no event, so OnScope does not run and the action buttons stay disabled.
    m_noScope->SetValue(true);
    DeleteButton->Enable(false);
    ModifyButton->Enable(false);
    return wxDialog::TransferDataToWindow();
}

void ModifyOrDeleteFutureTransactions::OnScope(bool onlyThis) {
    Data.ScopeOnlyThis = onlyThis;
    DeleteButton->Enable(true);
    // The flag is read at each pick of a scope, so OfferModify has to be called before the user
    // chooses one. Delete is offered for either scope regardless of it.
    ModifyButton->Enable(m_modifyOffered);
}
