/*
 * Asks for a new amount to replace a shown one and hands it back as text and as cents. Each change
 * of the text passes through FilterTypedAmount and is then parsed into Data, so Data follows the
 * typing even when the dialog is later cancelled; its values count only after wxID_OK. OK parses
 * the text once more and closes the dialog only for a readable, non-empty amount.
 */
#include "pending/gui/ModifyAmount.h"

#include "common/Amounts.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(ModifyAmountDTX, wxObject);

void ModifyAmountDTX::CopyFrom(const ModifyAmountDTX& other) {
    if (&other == this) return;
    Amount = other.Amount;
    NewCents = other.NewCents;
    Font = other.Font;
    CommaSeparator = other.CommaSeparator;
}

// Walks the text once and moves the caret back by one for each character dropped before it. With
// comma true, "1a2.5" and a caret of 5 become "12,5" and 4: the a is dropped and the point turns
// into a comma. A minus or a space is kept wherever it stands; ParseAmountText judges the whole.
wxString FilterTypedAmount(const wxString& text, bool comma, long& caret) {
    const wxUniChar own = comma ? ',' : '.';
    const wxUniChar other = comma ? '.' : ',';
    wxString filtered;
    long newCaret = caret;
    long position = 0;
    for (wxUniChar c : text) {
        if (c == other) c = own;
        if (wxString("0123456789-,. ").Find(c) == wxNOT_FOUND) {
            // The caret stands before the character at its own index, so a character dropped there
            // or later does not move it.
            if (position < caret) --newCaret;
        } else {
            filtered += c;
        }
        ++position;
    }
    caret = newCaret < 0 ? 0 : newCaret;
    return filtered;
}

ModifyAmount::ModifyAmount(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

void ModifyAmount::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Current amount")), 0, wxALIGN_CENTER_VERTICAL);
    CurrentAmountText = new wxTextCtrl(this, ID_CURRENT_AMOUNT, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, wxTE_READONLY);
    grid->Add(CurrentAmountText, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("New amount")), 0, wxALIGN_CENTER_VERTICAL);
    NewAmountText = new wxTextCtrl(this, ID_NEW_AMOUNT);
    grid->Add(NewAmountText, 0, wxALIGN_CENTER_VERTICAL);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    buttons->AddButton(OkButton);
    CancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->AddButton(CancelButton);
    buttons->Realize();
    NewAmountText->Bind(wxEVT_TEXT, &ModifyAmount::OnNewAmountChanged, this);
    OkButton->Bind(wxEVT_BUTTON, &ModifyAmount::OnOk, this);
}

bool ModifyAmount::TransferDataToWindow() {
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    CurrentAmountText->ChangeValue(Data.Amount);
    // ChangeValue sends no text event; one here would run OnNewAmountChanged, which overwrites
    // Data.Amount with the empty text.
    NewAmountText->ChangeValue(wxString());
    // Both fields hold the widest amount whole, in the font just applied.
    const int amountWidth = CurrentAmountText->GetTextExtent("-00 000 000,00").GetWidth() + 30;
    for (wxTextCtrl* field : {CurrentAmountText, NewAmountText})
        field->SetMinSize(wxSize(std::max(field->GetBestSize().GetWidth(), amountWidth), -1));
    FitLabelsToFont(this);
    GetSizer()->SetSizeHints(this);
    // The typing goes to the new amount; the current one is only read.
    NewAmountText->SetFocus();
    return wxDialog::TransferDataToWindow();
}

void ModifyAmount::OnNewAmountChanged(wxCommandEvent&) {
    long caret = NewAmountText->GetInsertionPoint();
    const wxString typed = NewAmountText->GetValue();
    const wxString filtered = FilterTypedAmount(typed, Data.CommaSeparator, caret);
    if (filtered != typed) {
        // ChangeValue does not raise this event again, so the handler does not call itself.
        // Replacing the text moves the caret, hence it is put back afterwards.
        NewAmountText->ChangeValue(filtered);
        NewAmountText->SetInsertionPoint(caret);
    }
    Data.Amount = filtered;
    const ParsedAmount parsed = ParseAmountText(filtered, Data.CommaSeparator);
    // Refused text gives 0 here, so 0 alone does not tell a refused amount from a typed zero.
    Data.NewCents = parsed.ok ? parsed.cents : 0;
}

void ModifyAmount::OnOk(wxCommandEvent&) {
    // OK stays offered; a text the amount reader refuses is answered with its own message and the
    // dialog stays open. An empty text is no amount either: a pending row is never set to 0 by
    // accident.
    const wxString typed = NewAmountText->GetValue();
    ParsedAmount parsed = ParseAmountText(typed, Data.CommaSeparator);
    // Overrides whatever the parser made of blank text; spaces pass the typing filter, so a field
    // of spaces gets here and is refused too.
    if (typed.Strip(wxString::both).empty()) parsed = {false, 0, wxString::Format(wxGetTranslation(kInvalidAmountMessage), typed)};
    if (!parsed.ok) {
        wxMessageBox(parsed.message, _("Message"), wxOK, this);
        NewAmountText->SetFocus();
        // The event is not skipped, so the dialog's own handling of wxID_OK does not run and close
        // it.
        return;
    }
    Data.Amount = typed;
    Data.NewCents = parsed.cents;
    EndModal(wxID_OK);
}
