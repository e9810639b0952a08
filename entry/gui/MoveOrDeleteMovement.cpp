/*
 * Shows one statement row in six label and text pairs and lets the user choose what becomes of it.
 * The constructor builds the controls once; the opener then fills Data, and showing the dialog
 * runs TransferDataToWindow, which picks one of three layouts, works out the accounts the row may
 * move to and places the window. The buttons end the dialog with a result code, and Move first
 * asks for the target in a second dialog. The list of targets links the two steps: it decides
 * whether Move is enabled and is what the chooser offers.
 */
#include "entry/gui/MoveOrDeleteMovement.h"

#include "common/Amounts.h"
#include "common/gui/ChoixCompte.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"
#include "entry/MoveOrDeleteRules.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(MoveOrDeleteMovementDTX, wxObject);

// The connection and the offered accounts are shared by address and must stay valid until the
// dialog ends, as OnMove still uses the connection. TargetAccount is copied too, so the same call
// can bring the result back.
void MoveOrDeleteMovementDTX::CopyFrom(const MoveOrDeleteMovementDTX& other) {
    if (&other == this) return;
    YearConnection = other.YearConnection;
    AmountText = other.AmountText;
    AmountLabel = other.AmountLabel;
    InstrumentLabel = other.InstrumentLabel;
    PartyLabel = other.PartyLabel;
    RowHeight = other.RowHeight;
    OfferedAccounts = other.OfferedAccounts;
    NoteText = other.NoteText;
    QuantityText = other.QuantityText;
    CommaSeparator = other.CommaSeparator;
    ShareNameText = other.ShareNameText;
    PartyText = other.PartyText;
    CategoryText = other.CategoryText;
    AccountTypeText = other.AccountTypeText;
    AnchorX = other.AnchorX;
    AnchorY = other.AnchorY;
    SourceAccount = other.SourceAccount;
    DateText = other.DateText;
    TargetAccount = other.TargetAccount;
    DialogFont = other.DialogFont;
    OperationText = other.OperationText;
}

MoveOrDeleteMovement::MoveOrDeleteMovement(wxWindow* parent, const wxString& title) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
                      [this] { CreateControls(); });
}

void MoveOrDeleteMovement::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, 5, 10);
    top->Add(grid, 0, wxALL, 10);
    const wxString labels[6] = {_("Date"),   _("Instrument"), _("Party"),
                                _("Amount"), _("Category"),   _("Note")};
    // The row number indexes Labels and Texts and also gives the control's id: row 3 becomes 10392
    // + 3 = 10395, which is ID_AMOUNT. The order of the labels and of the enum must therefore stay
    // the same.
    for (int row = 0; row < 6; ++row) {
        Labels[row] = new wxStaticText(this, wxID_STATIC, labels[row]);
        grid->Add(Labels[row], 0, wxALIGN_CENTER_VERTICAL);
        const long style = wxTE_READONLY | (row == 3 ? wxTE_CENTRE : 0);
        Texts[row] = new wxTextCtrl(this, ID_DATE + row, wxEmptyString, wxDefaultPosition,
                                    wxSize(row == 5 ? 200 : 150, -1), style);
        grid->Add(Texts[row], 0);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    MoveButton = new wxButton(this, ID_MOVE, _("Move"));
    DeleteButton = new wxButton(this, ID_DELETE, _("Delete"));
    AbandonButton = new wxButton(this, ID_ABANDON, _("Abandon"));
    for (wxButton* b : {MoveButton, DeleteButton, AbandonButton})
        buttons->Add(b, 0, wxALL, 5);
    MoveButton->Bind(wxEVT_BUTTON, &MoveOrDeleteMovement::OnMove, this);
    DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kMoveOrDeleteDelete); });
    AbandonButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kMoveOrDeleteAbandon); });
    // Return never moves or deletes by surprise.
    AbandonButton->SetDefault();
    // Escape acts as a click on this button, so it runs the handler bound above and returns
    // kMoveOrDeleteAbandon.
    SetEscapeId(ID_ABANDON);
}

// Label and text are hidden together so that the grid gives the row no height and Fit can shrink
// the window.
void MoveOrDeleteMovement::ShowRow(int row, bool shown) {
    Labels[row]->Show(shown);
    Texts[row]->Show(shown);
}

bool MoveOrDeleteMovement::TransferDataToWindow() {
    // The font comes before Fit below, because the size of the controls depends on it.
    if (Data.DialogFont.IsOk()) ApplyFontRecursively(this, Data.DialogFont);
    Labels[1]->SetLabel(Data.InstrumentLabel);
    Labels[2]->SetLabel(Data.PartyLabel);
    Labels[3]->SetLabel(Data.AmountLabel);
    Texts[0]->ChangeValue(Data.DateText);
    if (Data.AccountTypeText != "Stocks") {
        Texts[1]->ChangeValue(Data.OperationText);
        Texts[2]->ChangeValue(Data.PartyText);
        // A cash amount arrives as digits of cents: "12345" stands for 123.45, shown with the
        // separator the setting asks for.
        Texts[3]->ChangeValue(CentsTextToAmountText(Data.AmountText, Data.CommaSeparator));
        Texts[4]->ChangeValue(Data.CategoryText);
        Texts[5]->ChangeValue(Data.NoteText);
        for (int row = 0; row < 6; ++row)
            ShowRow(row, true);
    } else if (Data.OperationText == "Dividends") {
        // The operation is compared in its untranslated form above, so it is translated only for
        // display.
        Texts[1]->ChangeValue(wxGetTranslation(Data.OperationText));
        Texts[2]->ChangeValue(Data.PartyText);
        // Replaces the label set from Data.AmountLabel a few lines up. Rows 0 to 3 remain in this
        // layout; category and note are hidden.
        Labels[3]->SetLabel(_("Amount"));
        Texts[3]->ChangeValue(Data.AmountText);
        for (int row = 0; row < 6; ++row)
            ShowRow(row, row < 4);
    } else {
        // Other share operations reuse rows 1 and 2 for the share name and the quantity, so the
        // opener's InstrumentLabel and PartyLabel must describe those.
        Texts[1]->ChangeValue(Data.ShareNameText);
        Texts[2]->ChangeValue(Data.QuantityText);
        for (int row = 0; row < 6; ++row)
            ShowRow(row, row < 3);
    }
    // Move offers only accounts of the row's kind, whatever list the opener passed.
    m_targets.clear();
    // Without a connection, a list or a source account the targets stay empty, which disables Move
    // while Delete and Abandon still work.
    if (Data.YearConnection && Data.OfferedAccounts && !Data.SourceAccount.empty())
        m_targets = MoveTargets(*Data.YearConnection, Data.SourceAccount, Data.AccountTypeText,
                                *Data.OfferedAccounts);
    MoveButton->Enable(!m_targets.empty());
    // The number of visible rows differs by layout, so the window is fitted before its height is
    // read for the placement.
    Fit();
    Layout();
    const int height = GetSize().GetHeight();
    Move(Data.AnchorX, MoveOrDeleteViewY(Data.AnchorY, Data.RowHeight, height));
    Refresh();
    return wxDialog::TransferDataToWindow();
}

void MoveOrDeleteMovement::OnMove(wxCommandEvent&) {
    ChoixCompte chooser(this, _("Select account"), wxDefaultPosition, wxSize(400, 300), Data.DialogFont);
    ChoixCompteDTX data;
    data.database = Data.YearConnection;
    data.dialogFont = Data.DialogFont;
    // The chooser gets the address of the member list, which outlives this modal call.
    data.accounts = &m_targets;
    data.excludedAccount = Data.SourceAccount;
    chooser.Data().CopyFrom(data);
    // Leaving the chooser without an account ends this view as well; the user does not come back
    // to it.
    if (chooser.ShowModal() != wxID_OK) {
        EndModal(kMoveOrDeleteAbandon);
        return;
    }
    // Set before EndModal so that the opener finds the account in Data when ShowModal returns.
    Data.TargetAccount = chooser.Data().chosenAccount;
    EndModal(kMoveOrDeleteMove);
}
