/*
 * Shows and edits the items that make up one composite transaction. TransferDataToWindow loads
 * them into m_items, from the opener's grid or else from the database, and ShowItems draws them;
 * m_items is the working copy and the grid its picture. Adding or clicking a row opens an item
 * editor that shares m_items, while card and ledger numbers are typed straight into the grid.
 * Nothing reaches the opener's grid and row lists until HandBack runs, on OK or when the last item
 * is deleted. The opener must fill Data before ShowModal and read it afterwards.
 */
#include "entry/gui/CompositeAmount.h"

#include "common/Amounts.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/RowKeys.h"
#include "entry/EntryContext.h"
#include "entry/FieldRules.h"
#include "entry/gui/CompositeAmountItem.h"
#include "entry/gui/CompositeItemGrid.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(CompositeAmountDTX, wxObject);

namespace {

// wxTRANSLATE just marks these texts for the catalog; each is translated by wxGetTranslation when
// shown, once the user's language is known.
const char* const kReferenceInUseMessage = wxTRANSLATE("Reference already in use, please change.");
const char* const kReferenceNeededMessage =
    wxTRANSLATE("Please enter a reference and choose Credit or Debit.");
const char* const kGroupEmptiedMessage =
    wxTRANSLATE("The global amount of the transaction is now %s - the transaction will be deleted");
const wxColour kEditedRowColour(192, 192, 192);

// The label of a stored term in the user's language: the DBTerms pair when it has one, the catalog
// otherwise.
wxString ShownTerm(const wxString& stored, const wxArrayString* english, const wxArrayString* translated) {
    // The lists are parallel: the term at position 3 in `english` has its translation at position
    // 3 in `translated`. The size test covers a translated list that is shorter, and the catalog
    // then answers.
    if (english && translated) {
        const int at = english->Index(stored, true);
        if (at != wxNOT_FOUND && static_cast<size_t>(at) < translated->size()) return (*translated)[at];
    }
    return wxGetTranslation(stored);
}

} // namespace

MovementTable CompositeAmount::GroupTable() const {
    // An opener that names no table (a new group) means the posted rows.
    return Data.Table == "MouvementsEnAttente" ? MovementTable::Pending : MovementTable::Posted;
}

// A field added to the class must be added here too, or it is lost on the way into the dialog. The
// grid, the term lists and the row lists are pointers, so both objects refer to the opener's own
// ones and HandBack writes through them.
void CompositeAmountDTX::CopyFrom(const CompositeAmountDTX& other) {
    if (&other == this) return;
    Database = other.Database;
    NewItemRows = other.NewItemRows;
    Font = other.Font;
    NewThirdPartyName = other.NewThirdPartyName;
    ItemGrid = other.ItemGrid;
    InstrumentLabels = other.InstrumentLabels;
    Changed = other.Changed;
    TranslatedTerms = other.TranslatedTerms;
    CardNumbers = other.CardNumbers;
    ChangedItemRows = other.ChangedItemRows;
    Total = other.Total;
    DeletedOrdinals = other.DeletedOrdinals;
    DeletedItemRows = other.DeletedItemRows;
    EnglishTerms = other.EnglishTerms;
    DebitCredit = other.DebitCredit;
    DecimalComma = other.DecimalComma;
    Table = other.Table;
    Account = other.Account;
    ThirdParties = other.ThirdParties;
    Mode = other.Mode;
    Category = other.Category;
    CategoryPaths = other.CategoryPaths;
    CardNumbering = other.CardNumbering;
    FirstYear = other.FirstYear;
    TransactionYear = other.TransactionYear;
    Credit = other.Credit;
    Reference = other.Reference;
    UsedLedgerNumbers = other.UsedLedgerNumbers;
}

CompositeAmount::CompositeAmount(wxWindow* parent, const wxString& title) {
    Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // The controls must exist before the next line, because CreateControls installs the sizer that
    // GetSizer returns.
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
}

void CompositeAmount::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    top->Add(head, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    head->Add(new wxStaticText(this, wxID_STATIC, _("Reference")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ReferenceText = new wxTextCtrl(this, ID_REFERENCE, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
    head->Add(ReferenceText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ReferenceLabel = new wxStaticText(this, wxID_STATIC, "Static text");
    ReferenceLabel->Hide();
    head->Add(ReferenceLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* direction = new wxBoxSizer(wxHORIZONTAL);
    top->Add(direction, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Neither direction is checked at first; a GTK radio group always has one button on, so a hidden
    // first button of the group holds that state.
    auto* none =
        new wxRadioButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    none->SetValue(true);
    none->Hide();
    CreditButton = new wxRadioButton(this, ID_CREDIT, _("Credit"));
    DebitButton = new wxRadioButton(this, ID_DEBIT, _("Debit"));
    direction->Add(CreditButton, 0, wxALL, 5);
    direction->Add(DebitButton, 0, wxALL, 5);
    direction->Add(new wxStaticText(this, wxID_STATIC, _("Total amount")), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    TotalText = new wxTextCtrl(this, ID_TOTAL, wxEmptyString, wxDefaultPosition, wxSize(100, -1),
                               wxTE_READONLY | wxTE_CENTRE);
    direction->Add(TotalText, 0, wxALL, 5);
    AddButton = new wxButton(this, ID_ADD, _("Add amount"));
    // Adding waits for a reference and a direction; ApplyAddRule enables the button once both are
    // there.
    AddButton->Enable(false);
    direction->Add(AddButton, 0, wxALL, 5);

    Grid = new wxGrid(this, ID_GRID, wxDefaultPosition, wxSize(700, 200),
                      wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    Grid->SetDefaultColSize(50);
    Grid->SetDefaultRowSize(25);
    Grid->SetColLabelSize(25);
    // The single row is a placeholder that ShowItems deletes before drawing the items.
    Grid->CreateGrid(1, kCompositeGridColumns, wxGrid::wxGridSelectCells);
    top->Add(Grid, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    OkButton = new wxButton(this, ID_OK, _("Ok"));
    CancelButton = new wxButton(this, ID_CANCEL, _("Cancel"));
    DecomposeButton = new wxButton(this, ID_DECOMPOSE, _("Decompose"));
    DecomposeButton->Hide();
    for (wxButton* b : {OkButton, CancelButton, DecomposeButton})
        buttons->Add(b, 0, wxALL, 5);
    OkButton->SetDefault();
    // Ties Escape to this dialog's own cancel id, so that it takes the same way out as the Cancel
    // button.
    SetEscapeId(ID_CANCEL);

    ReferenceText->Bind(wxEVT_TEXT, &CompositeAmount::OnReferenceText, this);
    ReferenceText->Bind(wxEVT_LEAVE_WINDOW, &CompositeAmount::OnReferenceLeave, this);
    CreditButton->Bind(wxEVT_RADIOBUTTON, &CompositeAmount::OnCreditDebit, this);
    DebitButton->Bind(wxEVT_RADIOBUTTON, &CompositeAmount::OnCreditDebit, this);
    AddButton->Bind(wxEVT_BUTTON, &CompositeAmount::OnAddAmount, this);
    Grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CompositeAmount::OnCellLeftClick, this);
    Grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CompositeAmount::OnCellRightClick, this);
    RightClickByKeyboard(Grid);
    ReturnClicksRow(Grid);
    TabLeavesGrid(Grid);
    Grid->Bind(wxEVT_GRID_CELL_CHANGED, &CompositeAmount::OnCellChanged, this);
    OkButton->Bind(wxEVT_BUTTON, &CompositeAmount::OnOk, this);
    CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
}

bool CompositeAmount::TransferDataToWindow() {
    // wxWidgets calls this method while ShowModal initialises the dialog, so Data must already be
    // complete. Values put in Data before that moment are the ones the controls start from.
    m_db = Data.Database;
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    SetUpCompositeItemGrid(Grid);
    if (Data.Font.IsOk()) {
        Grid->SetDefaultCellFont(Data.Font);
        Grid->SetLabelFont(Data.Font);
    }
    // Only the card and ledger numbers are typed in the grid; the rest goes through the editor.
    for (int c = 0; c < kCompositeGridColumns; ++c) {
        if (c == 6 || c == 7) continue;
        // SetColAttr takes over the attribute's reference, so a new one is created for each column
        // and none is released here.
        auto* readOnly = new wxGridCellAttr;
        readOnly->SetReadOnly();
        Grid->SetColAttr(c, readOnly);
    }
    // Counted before any edit, because HandBack needs the opener's original row count to place the
    // items in its grid.
    m_openerRowCount = Data.ItemGrid ? Data.ItemGrid->GetNumberRows() : 0;
    m_referenceTyped = false;

    // A new group starts empty. OK stays off until an item is added or changed, and the add button
    // stays off until ApplyAddRule allows it.
    if (Data.Mode == "New") {
        OkButton->Enable(false);
        m_items.Load({}, true);
    } else {
        const bool displayOnly = Data.Mode == "DisplayOnly";
        if (displayOnly) {
            OkButton->Hide();
            DecomposeButton->Hide();
            CancelButton->SetLabel(_("Finished"));
            CreditButton->Enable(false);
            DebitButton->Enable(false);
            Grid->EnableEditing(false);
        }
        // The reference of an existing group is fixed: a bold label replaces the text field, which
        // stays empty, and CurrentReference then falls back on the label.
        if (!Data.Reference.empty()) {
            wxFont bold = ReferenceLabel->GetFont();
            bold.MakeBold();
            ReferenceLabel->SetFont(bold);
            ReferenceLabel->SetLabelText(Data.Reference);
            ReferenceLabel->Show();
            ReferenceText->Hide();
        }
        FillItems();
        m_items.SetTotal(Data.Total);
        TotalText->ChangeValue(ShownCompositeAmount(Data.Total, Data.DecimalComma));
        // The category may come in the user's language or as kGroupedDebits, so both forms select
        // Debit.
        if (Data.Category == _("Grouped debits") || Data.Category == kGroupedDebits)
            DebitButton->SetValue(true);
        // Additions go back through the opener's grid, so without one, or in display mode, the
        // button stays off.
        AddButton->Enable(!displayOnly && Data.ItemGrid != nullptr);
    }
    // Applied after the category test so that an explicit direction wins: a grouped-debits
    // category with "C" ends on Credit, since the two buttons belong to one radio group.
    if (Data.DebitCredit == "C") CreditButton->SetValue(true);
    if (Data.DebitCredit == "D") DebitButton->SetValue(true);
    ShowItems();
    Layout();
    GetSizer()->Fit(this);
    Centre();
    return wxDialog::TransferDataToWindow();
}

void CompositeAmount::FillItems() {
    std::vector<CompositeItem> items;
    // Rows in the opener's grid take precedence over the recorded ones, and the database is not
    // read when there are some. A missing or an empty grid leads to the query below.
    if (Data.ItemGrid && Data.ItemGrid->GetNumberRows() > 0) {
        items = ReadCompositeGrid(Data.ItemGrid);
        for (CompositeItem& item : items)
            item.instrument = wxGetTranslation(item.instrument);
        m_items.Load(items, true);
        return;
    }
    try {
        // Without a database or a reference there is nothing to look up and the list stays empty.
        // A failed read is reported, and the dialog still opens, with no items.
        if (m_db && !Data.Reference.empty())
            items = LoadCompositeItems(*m_db, GroupTable(), Data.Account, Data.Reference);
    } catch (const wxSQLite3Exception& e) {
        ShowDatabaseError(e.GetMessage());
    }
    // Stored instruments are turned into the user's language before loading, so m_items holds them
    // as shown.
    for (CompositeItem& item : items)
        item.instrument = ShownTerm(item.instrument, Data.EnglishTerms, Data.TranslatedTerms);
    m_items.Load(items, false);
}

void CompositeAmount::ShowItems() {
    // The grid is rebuilt from m_items inside a batch, which avoids repainting at each step. Row r
    // shows item r, and the click and edit handlers rely on that when they use a grid row as an
    // index into m_items.
    Grid->BeginBatch();
    if (Grid->GetNumberRows() > 0) Grid->DeleteRows(0, Grid->GetNumberRows());
    Grid->AppendRows(static_cast<int>(m_items.Count()));
    for (size_t r = 0; r < m_items.Count(); ++r) {
        // The amount is reformatted on a copy, so the decimal comma reaches the grid but not the
        // item itself.
        CompositeItem shown = m_items.At(r);
        shown.amount = ShownCompositeAmount(shown.amount, Data.DecimalComma);
        WriteCompositeGridRow(Grid, static_cast<int>(r), shown);
        Grid->SetCellValue(static_cast<int>(r), 8, m_items.At(r).ordinal);
    }
    Grid->AutoSize();
    // Column 8 carries the ordinal and is hidden by a zero width. This has to follow AutoSize,
    // which would give the column a width again.
    Grid->SetColSize(8, 0);
    Grid->EndBatch();
    Layout();
}

// Typed text comes first; the label counts when the field is empty and the label is shown. For a
// new group the label stays hidden, so an empty field gives an empty reference.
wxString CompositeAmount::CurrentReference() const {
    const wxString typed = ReferenceText->GetValue();
    return typed.empty() && ReferenceLabel->IsShown() ? ReferenceLabel->GetLabel() : typed;
}

void CompositeAmount::ApplyAddRule() {
    // Recomputes the button from the current state of the controls, so it can follow any change of
    // the reference or the direction. Display mode and a missing opener grid rule out adding
    // altogether.
    const bool canEdit = Data.Mode != "DisplayOnly" && Data.ItemGrid != nullptr;
    AddButton->Enable(canEdit && !CurrentReference().empty() &&
                      (CreditButton->GetValue() || DebitButton->GetValue()));
}

void CompositeAmount::ShowDatabaseError(const wxString& detail) {
    wxMessageBox(wxString::Format(_("Database error, nothing was changed:\n%s"), detail), _("Message"), wxOK,
                 this);
}

bool CompositeAmount::ReferenceTaken() {
    // The question is asked for new groups alone: the reference of an existing group is in use by
    // that group itself.
    if (Data.Mode != "New" || !m_db) return false;
    try {
        if (!CompositeReferenceInUse(*m_db, CurrentReference())) return false;
        wxMessageBox(wxGetTranslation(kReferenceInUseMessage), _("Message"), wxOK, this);
    } catch (const wxSQLite3Exception& e) {
        // A failed check falls through to true, so a reference that could not be verified is
        // refused like one already taken.
        ShowDatabaseError(e.GetMessage());
    }
    return true;
}

void CompositeAmount::OnReferenceText(wxCommandEvent&) {
    Data.Changed = true;
    // Marks the reference as not yet checked. ApplyAddRule may turn the add button on again after
    // a refusal; the next check settles it.
    m_referenceTyped = true;
    ApplyAddRule();
}

void CompositeAmount::OnReferenceLeave(wxMouseEvent& event) {
    // Skipped first, so that the text control still does its own handling on each of the paths
    // below.
    event.Skip();
    if (Data.Mode != "New" || !m_referenceTyped || ReferenceText->GetValue().empty()) return;
    m_referenceTyped = false; // asked once per typing, not at every pass of the mouse
    ApplyAddRule();
    // Comes after ApplyAddRule, which looks at whether fields are filled and would otherwise turn
    // the button back on for a reference in use.
    if (ReferenceTaken()) AddButton->Enable(false);
}

void CompositeAmount::OnCreditDebit(wxCommandEvent&) {
    ApplyAddRule();
}

CompositeAmountItemDTX CompositeAmount::ItemData() {
    // What every item editor shares with this dialog: its items, the lists and the direction.
    CompositeAmountItemDTX item;
    item.Database = m_db;
    // The editor receives the address of m_items, not a copy, so its changes are made in this
    // dialog's own items. The callers redraw with ShowItems once it closes.
    item.Items = &m_items;
    item.Font = Data.Font;
    item.ThirdParties = Data.ThirdParties;
    item.NewThirdPartyName = Data.NewThirdPartyName;
    item.CardNumbers = Data.CardNumbers;
    item.DecimalComma = Data.DecimalComma;
    item.TranslatedTerms = Data.TranslatedTerms;
    item.EnglishTerms = Data.EnglishTerms;
    item.InstrumentLabels = Data.InstrumentLabels;
    item.CategoryPaths = Data.CategoryPaths;
    item.CardNumbering = Data.CardNumbering;
    item.FirstYear = Data.FirstYear;
    item.TransactionYear = Data.TransactionYear;
    item.UsedLedgerNumbers = Data.UsedLedgerNumbers;
    // Reference and direction are read from the controls, because Data receives their current
    // values in HandBack, at the end.
    item.Reference = CurrentReference();
    item.Credit = CreditButton->GetValue();
    item.Title = _("An element of a composite amount");
    return item;
}

void CompositeAmount::OnAddAmount(wxCommandEvent&) {
    // Checked again here because the button can be enabled for an unchecked reference: it can be
    // typed and the button reached by keyboard, without the mouse leaving the field, and choosing
    // a direction runs ApplyAddRule too.
    if (ReferenceTaken()) {
        AddButton->Enable(false);
        return;
    }
    CompositeAmountItemDTX item = ItemData();
    // Row -1 tells the editor that there is no existing item; ClickCell passes the real row.
    item.Row = -1;
    CompositeAmountItem editor(this, _("Composite Amount Item"), wxSize(400, 300));
    editor.Data.CopyFrom(item);
    const int result = editor.ShowModal();
    // A split adds its two halves even when the editor is then abandoned: show what the items hold.
    ShowItems();
    if (result == wxID_OK) {
        Data.Total = m_items.TotalText(Data.DecimalComma);
        TotalText->ChangeValue(Data.Total);
        Data.Changed = true;
        OkButton->Enable(true);
    }
    GetSizer()->Fit(this);
}

void CompositeAmount::OnCellLeftClick(wxGridEvent& event) {
    ClickCell(event.GetRow(), event.GetCol());
    // Lets the grid go on with its own handling of the click, such as moving the cursor, once
    // ClickCell is done.
    event.Skip();
}

void CompositeAmount::ClickCell(int row, int column) {
    if (row < 0 || static_cast<size_t>(row) >= m_items.Count()) return;
    // A copy, because the editor opened below works on m_items itself and may change or move the
    // item while these values are still needed.
    const CompositeItem clicked = m_items.At(static_cast<size_t>(row));
    // For an item of kMultiNature, column 5 answers with the list of persons instead of the
    // editor. When no person is found the click goes on to the editor like any other. This stands
    // before the display-mode test, so the list can also be seen in a read-only dialog.
    if (column == 5 && clicked.nature == kMultiNature && m_db) {
        try {
            const wxArrayString persons =
                PersonsOfMultiItem(*m_db, GroupTable(), clicked.designation, clicked.date);
            if (!persons.empty()) {
                wxString text;
                for (const wxString& p : persons)
                    text << p << "\n";
                wxMessageBox(text, _("Message"), wxOK, this);
                return;
            }
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(e.GetMessage());
            return;
        }
    }
    if (Data.Mode == "DisplayOnly" || !Data.ItemGrid) return;

    // The row number may no longer fit after the editor, which can split an item, so the item is
    // found again by its id.
    const int id = m_items.IdAt(static_cast<size_t>(row));
    const wxColour saved = Grid->GetCellBackgroundColour(row, 0);
    for (int c = 0; c < kCompositeGridColumns; ++c)
        Grid->SetCellBackgroundColour(row, c, kEditedRowColour);
    Grid->ForceRefresh();

    CompositeAmountItemDTX item = ItemData();
    item.Row = row;
    item.ItemDate = clicked.date;
    item.Designation = clicked.designation;
    item.Instrument = clicked.instrument;
    item.Category = clicked.category;
    item.Amount = clicked.amount;
    item.Nature = clicked.nature;
    item.CardNumber = clicked.cardNumber;
    item.LedgerNumber = clicked.ledgerNumber;
    CompositeAmountItem editor(this, _("Composite Amount Item"), wxSize(400, 300));
    editor.Data.CopyFrom(item);
    const int result = editor.ShowModal();

    // The editor reports a deletion through its result and the item is removed here. Delete
    // returning true leads to the emptied group: the user is told, the changes are handed back and
    // the dialog closes without asking for OK. Otherwise the total is recomputed from the items
    // left.
    if (result == kCompositeDeleteResult) {
        const int at = m_items.RowOf(id);
        if (at >= 0 && m_items.Delete(static_cast<size_t>(at))) {
            ShowItems();
            const wxString zero = BalanceText(0, Data.DecimalComma);
            TotalText->ChangeValue(zero);
            wxMessageBox(wxString::Format(wxGetTranslation(kGroupEmptiedMessage), zero), _("Message"), wxOK,
                         this);
            Finish();
            // Set after Finish, yet in time: EndModal asks the modal loop to stop, and ShowModal
            // returns to the opener only after this handler has ended. HandBack leaves Data.Total
            // alone.
            Data.Total = "0.00"; // the openers' word for a group to delete, whatever the separator
            return;
        }
        Data.Total = m_items.TotalText(Data.DecimalComma);
    } else if (result == wxID_OK) {
        Data.Total = m_items.TotalText(Data.DecimalComma);
    }
    ShowItems(); // the rows are drawn anew, so the edited row loses its grey
    if (result == wxID_OK || result == kCompositeDeleteResult) {
        TotalText->ChangeValue(Data.Total);
        Data.Changed = true;
        OkButton->Enable(true);
    } else {
        // After an abandoned edit the item gets its earlier colour back at the row it has now; a
        // negative row means it is gone, and the loop does not run.
        const int at = m_items.RowOf(id);
        for (int c = 0; at >= 0 && c < kCompositeGridColumns; ++c)
            Grid->SetCellBackgroundColour(at, c, saved);
    }
    Grid->ForceRefresh();
    GetSizer()->Fit(this);
}

void CompositeAmount::OnCellRightClick(wxGridEvent& event) {
    RightClickCell(event.GetRow(), event.GetCol());
}

void CompositeAmount::RightClickCell(int row, int column) {
    // Columns 6 and 7, the card and ledger numbers, are the ones that can be edited in place.
    if (column != 6 && column != 7) return;
    if (Data.Mode == "DisplayOnly" || !Data.ItemGrid) return;
    if (row < 0 || static_cast<size_t>(row) >= m_items.Count()) return;
    // EnableCellEditControl opens the editor on the cell under the grid cursor, so the cursor must
    // be moved first.
    Grid->SetGridCursor(row, column);
    // Checked before the editor opens, so that the editor starts from the text the check kept.
    if (CheckNumberCell(row, column)) OkButton->Enable(true);
    Grid->EnableCellEditControl();
}

bool CompositeAmount::CheckNumberCell(int row, int column) {
    // Both number columns follow the ledger number rule. Refused text is replaced by the check's
    // fieldText and stored in the item, so grid and m_items still agree. The return value tells
    // whether the text was accepted as it stood.
    const NumberFieldCheck check = CheckLedgerNumber(Grid->GetCellValue(row, column));
    if (check.accepted) return true;
    wxMessageBox(wxGetTranslation(kDigitsOnlyMessage), _("Message"), wxOK, this);
    Grid->SetCellValue(row, column, check.fieldText);
    KeepNumberOfCell(row, column);
    return false;
}

// `row` must be a valid index into m_items; the callers have tested it.
void CompositeAmount::KeepNumberOfCell(int row, int column) {
    // A number typed here is part of the item: it goes back to the opener as a change.
    CompositeItem item = m_items.At(static_cast<size_t>(row));
    (column == 6 ? item.cardNumber : item.ledgerNumber) = Grid->GetCellValue(row, column);
    // The item is changed on a copy and passed through Edit, so that m_items learns of the change
    // and can report it at HandBack.
    m_items.Edit(static_cast<size_t>(row), item);
}

void CompositeAmount::OnCellChanged(wxGridEvent& event) {
    const int row = event.GetRow(), column = event.GetCol();
    if ((column != 6 && column != 7) || row < 0 || static_cast<size_t>(row) >= m_items.Count()) return;
    CheckNumberCell(row, column);
    // Reads the cell after the check, so it stores either the accepted text or the corrected one.
    KeepNumberOfCell(row, column);
    Data.Changed = true;
    OkButton->Enable(true);
}

void CompositeAmount::OnOk(wxCommandEvent&) {
    if (CommitOk()) EndModal(wxID_OK);
}

// Returns false to keep the dialog open, with nothing handed back. The checks concern new groups,
// since an existing one came with its reference.
bool CompositeAmount::CommitOk() {
    if (Data.Mode == "New") {
        if (CurrentReference().empty() || (!CreditButton->GetValue() && !DebitButton->GetValue())) {
            wxMessageBox(wxGetTranslation(kReferenceNeededMessage), _("Message"), wxOK, this);
            return false;
        }
        // The last check before handing back, needed because the reference may have been edited
        // since the items were added.
        if (ReferenceTaken()) return false;
    }
    // An untouched group keeps the total text the opener gave; it is recomputed from the items
    // just when one of them changed.
    if (m_items.Changed()) Data.Total = m_items.TotalText(Data.DecimalComma);
    HandBack();
    return true;
}

// Closes with OK but without CommitOk's checks, for a group whose last item has been deleted.
void CompositeAmount::Finish() {
    HandBack();
    EndModal(wxID_OK);
}

void CompositeAmount::HandBack() {
    Data.Reference = CurrentReference();
    Data.Credit = CreditButton->GetValue();
    // Combined with the earlier value, because a typed reference sets Data.Changed without
    // touching any item.
    Data.Changed = Data.Changed || m_items.Changed();
    // Without an opener grid the row lists are left alone as well; the reference, direction and
    // change flag above are still returned.
    if (Data.ItemGrid) {
        const CompositeHandBack back = m_items.HandBack(m_openerRowCount);
        for (const CompositeHandBack::Row& r : back.rows) {
            // Appends just enough rows for the index to exist: with 3 rows and openerRow 4 it adds
            // 4 - 3 + 1 = 2, making 5, the last at index 4.
            if (r.openerRow >= Data.ItemGrid->GetNumberRows())
                Data.ItemGrid->AppendRows(r.openerRow - Data.ItemGrid->GetNumberRows() + 1);
            WriteCompositeGridRow(Data.ItemGrid, r.openerRow, r.item);
        }
        // Each list is optional and is appended to, so what the opener gathered before this run
        // stays in it.
        if (Data.NewItemRows)
            Data.NewItemRows->insert(Data.NewItemRows->end(), back.newItemRows.begin(),
                                     back.newItemRows.end());
        if (Data.ChangedItemRows)
            Data.ChangedItemRows->insert(Data.ChangedItemRows->end(), back.changedItemRows.begin(),
                                         back.changedItemRows.end());
        if (Data.DeletedItemRows)
            Data.DeletedItemRows->insert(Data.DeletedItemRows->end(), back.deletedItemRows.begin(),
                                         back.deletedItemRows.end());
        if (Data.DeletedOrdinals)
            Data.DeletedOrdinals->insert(Data.DeletedOrdinals->end(), back.deletedOrdinals.begin(),
                                         back.deletedOrdinals.end());
    }
}

int ShowCompositeAmountReadOnly(wxWindow* parent, wxSQLite3Database& yearDb, const wxString& table,
                                const wxString& account, const wxString& reference, const wxString& total,
                                const wxString& category, const wxFont& font, wxArrayString* translatedTerms,
                                wxArrayString* englishTerms, bool comma) {
    // No item grid is set, so FillItems reads the group from `table` by account and reference.
    // "DisplayOnly" leaves a single Finished button and turns off editing and adding, while the
    // persons of a multi item can still be listed.
    CompositeAmountDTX data;
    data.Database = &yearDb;
    data.Font = font;
    data.Mode = "DisplayOnly";
    data.Table = table;
    data.Account = account;
    data.Reference = reference;
    data.Total = total;
    data.Category = category;
    data.TranslatedTerms = translatedTerms;
    data.EnglishTerms = englishTerms;
    data.DecimalComma = comma;
    CompositeAmount dialog(parent, _("Composite amount"));
    dialog.Data.CopyFrom(data);
    return dialog.ShowModal();
}
