/*
 * Shows the shares of the general database in a grid, with a form below that adds a share or
 * changes the loaded one. LoadRow copies a row into the form and enters modify mode, and
 * UpdateButtons then decides between Add and Modify. Adding is spread over time: OnAdd starts a
 * quote reader, OnQuoteTimer polls the lists it writes to, and RecordFoundShare inserts the share
 * once its quote is found. m_rows mirrors the grid row for row, so both must change together.
 * m_filling silences the text handlers while code fills the fields. Data must be set before
 * ShowModal.
 */
#include "shares/gui/GestionTitres.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/RowKeys.h"
#include "shares/gui/GetShareQuote.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {
constexpr int kDialogId = 10238;
constexpr int kGridId = 10239;
constexpr int kNameId = 10240;
constexpr int kExchangeId = 10241;
constexpr int kIsinId = 10242;
constexpr int kCodeId = 10243;
constexpr int kCurrencyId = 10244;
constexpr int kGaugeId = 10245;
constexpr int kAddId = 10246;
constexpr int kModifyId = 10247;
constexpr int kDeleteId = 10248;
constexpr int kFinishedId = 10249;
constexpr int kWaitTimerId = 10250;
constexpr int kHintId = 5105;
// The wait for a quote lasts at most 200 polls of 300 ms, about 60 seconds. The limit is also the
// gauge's range, so the bar moves one step per poll.
constexpr int kTriesLimit = 200;
constexpr int kWaitMilliseconds = 300;

// Trim() cuts the right end and Trim(false) the left. The text is taken by value, so the caller's
// string stays as it was.
wxString Trimmed(wxString text) {
    return text.Trim().Trim(false);
}

void ShowMessage(wxWindow* parent, const wxString& text) {
    wxMessageBox(text, _("Message"), wxOK, parent);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(GestionTitresDTX, wxObject);

// The databases and lists are copied as pointers: the dialog owns none of them and the caller must
// keep them alive while it is open. A field added to the class has to be added here too, or the
// dialog never receives it.
void GestionTitresDTX::CopyFrom(const GestionTitresDTX& other) {
    GeneralDatabase = other.GeneralDatabase;
    YearDatabase = other.YearDatabase;
    Currencies = other.Currencies;
    DatabaseFileList = other.DatabaseFileList;
    DataFolderName = other.DataFolderName;
    ApplicationFont = other.ApplicationFont;
    FirstRowColour = other.FirstRowColour;
    SixthRowColour = other.SixthRowColour;
    DecimalComma = other.DecimalComma;
}

wxIMPLEMENT_DYNAMIC_CLASS(GestionTitres, wxDialog);

wxBEGIN_EVENT_TABLE(GestionTitres, wxDialog) EVT_GRID_CELL_LEFT_CLICK(GestionTitres::OnCellClick)
    EVT_TEXT(kNameId, GestionTitres::OnFieldText) EVT_TEXT(kIsinId, GestionTitres::OnFieldText)
        EVT_TEXT(kCodeId, GestionTitres::OnFieldText) EVT_TEXT(kExchangeId, GestionTitres::OnExchangeText)
            EVT_TEXT_ENTER(kExchangeId, GestionTitres::OnExchangeEnter)
                EVT_TEXT(kCurrencyId, GestionTitres::OnCurrencyText) EVT_BUTTON(kAddId, GestionTitres::OnAdd)
                    EVT_BUTTON(kModifyId, GestionTitres::OnModify)
                        EVT_BUTTON(kDeleteId, GestionTitres::OnDelete)
                            EVT_BUTTON(kFinishedId, GestionTitres::OnFinished)
                                EVT_TIMER(kWaitTimerId, GestionTitres::OnQuoteTimer) wxEND_EVENT_TABLE()

                                    GestionTitres::GestionTitres(wxWindow* parent, const wxString& title,
                                                                 const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, kDialogId, title, pos, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL),
      m_waitTimer(this, kWaitTimerId) {
    // The controls must exist before SetSizeHints, which sizes the dialog from its sizer. No share
    // is read yet: Data is still empty here, and TransferDataToWindow fills the grid and lists
    // later.
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    GetSizer()->SetSizeHints(this);
    Centre();
}

// The reader holds pointers to the m_lookup members. This body runs before the members are
// destroyed, whereas the base class would delete the children only after them.
GestionTitres::~GestionTitres() {
    m_waitTimer.Stop();
    // A reader still looking writes into this dialog's lists: it goes first.
    DestroyChildren();
}

void GestionTitres::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    ShareGrid = new wxGrid(this, kGridId, wxDefaultPosition, wxSize(600, 200));
    ShareGrid->CreateGrid(0, 5, wxGrid::wxGridSelectRows);
    ShareGrid->EnableEditing(false);
    TabLeavesGrid(ShareGrid);
    // Key events do not travel up to the parent window as the grid's click events do, so this
    // handler is bound to the grid itself instead of standing in the event table.
    ShareGrid->Bind(wxEVT_KEY_DOWN, &GestionTitres::OnGridKey, this);
    top->Add(ShareGrid, 1, wxEXPAND | wxALL, 5);

    auto* hint =
        new wxStaticText(this, kHintId,
                         _("Euronext: use Isin\nOther exchanges: search the share's name on the quote site "
                           "for other exchanges and copy its code"),
                         wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    top->Add(hint, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* addBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Add"));
    auto* fields = new wxFlexGridSizer(2, 5, 5);
    // Puts a caption in the left column of the two-column sizer, so each call must be followed by
    // adding its field. The control is returned because the ISIN and code captions are hidden
    // together with their fields.
    auto label = [&](const wxString& text) {
        auto* l = new wxStaticText(addBox->GetStaticBox(), wxID_STATIC, text);
        fields->Add(l, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        return l;
    };
    wxWindow* box = addBox->GetStaticBox();
    label(_("Share name"));
    NameText = new wxTextCtrl(box, kNameId, wxString(), wxDefaultPosition, wxSize(200, -1), wxTE_CENTRE);
    fields->Add(NameText, 0, wxEXPAND);
    label(_("Exchange"));
    // Without wxTE_PROCESS_ENTER the combo would not send the text-enter event that
    // OnExchangeEnter relies on to add an exchange.
    ExchangeCombo = new wxComboBox(box, kExchangeId, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    fields->Add(ExchangeCombo, 0, wxEXPAND);
    m_isinLabel = label(_("ISIN code"));
    IsinText = new wxTextCtrl(box, kIsinId, wxString(), wxDefaultPosition, wxSize(200, -1), wxTE_CENTRE);
    fields->Add(IsinText, 0, wxEXPAND);
    m_codeLabel = label(_("Code on exchange (BA:US for Boeing)"));
    CodeText = new wxTextCtrl(box, kCodeId);
    fields->Add(CodeText, 0, wxEXPAND);
    label(_("Currency"));
    CurrencyCombo = new wxComboBox(box, kCurrencyId, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxCB_DROPDOWN | wxCB_SORT);
    fields->Add(CurrencyCombo, 0, wxEXPAND);
    addBox->Add(fields, 0, wxALL, 5);
    top->Add(addBox, 0, wxEXPAND | wxALL, 5);

    auto* validation = new wxStaticBoxSizer(wxVERTICAL, this, _("Validation"));
    wxWindow* vbox = validation->GetStaticBox();
    WaitGauge = new wxGauge(vbox, kGaugeId, kTriesLimit, wxDefaultPosition, wxSize(300, 10), wxGA_HORIZONTAL);
    validation->Add(WaitGauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButton = new wxButton(vbox, kAddId, _("Add"));
    ModifyButton = new wxButton(vbox, kModifyId, _("Modify"));
    DeleteButton = new wxButton(vbox, kDeleteId, _("Delete"));
    FinishedButton = new wxButton(vbox, kFinishedId, _("Finished"));
    for (wxButton* b : {AddButton, ModifyButton, DeleteButton, FinishedButton})
        buttons->Add(b, 0, wxALL, 5);
    validation->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    top->Add(validation, 0, wxEXPAND | wxALL, 5);

    AddButton->Disable();
    ModifyButton->Disable();
    DeleteButton->Disable();
    FinishedButton->SetDefault();
    // Escape finishes as the button does: the dialog has no Cancel.
    SetEscapeId(kFinishedId);
    ShowIdentificationFields(false);
    // Return in a field of the form acts on the typed share (Add, or Modify for a loaded one): the
    // default button, Finished, would close the window and drop it. The exchange field keeps its own
    // Return, which adds the exchange. The field is the one the key came to: wx's record of the focus
    // misses a field that a click gave the keys while another window was the active one.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        auto* field = wxDynamicCast(event.GetEventObject(), wxWindow);
        // The editable part of the currency combo can be a child window of its own, hence the test
        // on the parent. The exchange combo is left out on purpose.
        const bool inForm = field && (field == NameText || field == IsinText || field == CodeText ||
                                      field == CurrencyCombo || field->GetParent() == CurrencyCombo);
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || !inForm) {
            event.Skip();
            return;
        }
        // UpdateButtons never leaves Add and Modify enabled together, so the order of these two
        // tests does not decide anything.
        wxButton* button = nullptr;
        if (AddButton->IsEnabled())
            button = AddButton;
        else if (ModifyButton->IsEnabled())
            button = ModifyButton;
        if (button) {
            // Sends the event a real click would send, so OnAdd or OnModify runs through the event
            // table with the same checks. The key is not skipped afterwards, which keeps it from
            // reaching the default button.
            wxCommandEvent press(wxEVT_BUTTON, button->GetId());
            press.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(press);
            return;
        }
        // While the quote page of a share is awaited, closing would lose the share being added.
        if (!m_lookupRunning) event.Skip();
    });
}

// wxWidgets calls this when the dialog is initialised, on its way to being shown. The font is
// applied before the grid is filled because FitToGrid measures the cells' text.
bool GestionTitres::TransferDataToWindow() {
    ApplyFontRecursively(this, Data.ApplicationFont);
    FitLabelToFont(m_codeLabel);
    m_filling = true;
    RefillCurrencies();
    RefillExchanges();
    m_filling = false;
    ShareGrid->HideRowLabels();
    const wxString headings[] = {_("Name"), _("Exchange"), _("ISIN code"), _("Exchange code"), _("Currency")};
    for (int c = 0; c < 5; ++c)
        ShareGrid->SetColLabelValue(c, headings[c]);
    ShareGrid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    ShareGrid->SetDefaultCellFont(Data.ApplicationFont);
    FillShareGrid();
    WaitGauge->SetRange(kTriesLimit);
    WaitGauge->SetValue(0);
    m_modifyMode = false;
    UpdateButtons();
    return true;
}

// Here and in RefillExchanges the caller sets m_filling around the call, since emptying and
// refilling a combo may raise text events. For currencies such an event could otherwise reach the
// code that adds one.
void GestionTitres::RefillCurrencies() {
    CurrencyCombo->Clear();
    if (Data.GeneralDatabase) CurrencyCombo->Append(ReadCurrencies(*Data.GeneralDatabase));
}

void GestionTitres::RefillExchanges() {
    ExchangeCombo->Clear();
    if (Data.GeneralDatabase) ExchangeCombo->Append(ReadExchangeNames(*Data.GeneralDatabase));
}

// Reads everything again and drops the selection, because the old row index may now mean another
// share. The form and m_modifyMode are left alone: callers reset them where needed.
void GestionTitres::FillShareGrid() {
    if (ShareGrid->GetNumberRows() > 0) ShareGrid->DeleteRows(0, ShareGrid->GetNumberRows());
    m_rows = Data.GeneralDatabase ? ReadShareRows(*Data.GeneralDatabase) : std::vector<ShareRow>();
    ShareGrid->AppendRows(static_cast<int>(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int r = static_cast<int>(i);
        ShareGrid->SetCellValue(r, 0, m_rows[i].name);
        ShareGrid->SetCellValue(r, 1, m_rows[i].exchange);
        ShareGrid->SetCellValue(r, 2, m_rows[i].isinCode);
        ShareGrid->SetCellValue(r, 3, m_rows[i].exchangeCode);
        ShareGrid->SetCellValue(r, 4, m_rows[i].currency);
    }
    ColourRows(0);
    m_selectedRow = -1;
    FitToGrid();
}

// Colours alternate by row parity, so after a deletion only the rows from that index on need
// repainting. With row 4 deleted, old row 5 becomes row 4 and changes colour, while rows 0 to 3
// keep theirs.
void GestionTitres::ColourRows(int fromRow) {
    for (int r = std::max(fromRow, 0); r < ShareGrid->GetNumberRows(); ++r) {
        const wxColour& colour = r % 2 == 0 ? Data.SixthRowColour : Data.FirstRowColour;
        for (int c = 0; c < ShareGrid->GetNumberCols(); ++c)
            ShareGrid->SetCellBackgroundColour(r, c, colour);
    }
    ShareGrid->ForceRefresh();
}

void GestionTitres::FitToGrid() {
    ShareGrid->AutoSizeColumns(false);
    int width = 0;
    for (int c = 0; c < ShareGrid->GetNumberCols(); ++c)
        width += ShareGrid->GetColSize(c);
    // The grid asks for room for 3 to 15 rows: one share still gets the height of 3, and 40 shares
    // get that of 15 and scroll. The extra 20 pixels of width and 4 of height are slack around the
    // cells.
    const int rows = std::min(std::max(ShareGrid->GetNumberRows(), 3), 15);
    const int height = ShareGrid->GetColLabelSize() + rows * ShareGrid->GetDefaultRowSize() + 4;
    ShareGrid->SetMinSize(wxSize(std::max(width + 20, 400), height));
    GetSizer()->SetSizeHints(this);
    Layout();
}

// Shows either the ISIN pair or the exchange-code pair, then refits the dialog since the form's
// height may change. The hidden field keeps its text, and TypedEntry still reads it.
void GestionTitres::ShowIdentificationFields(bool euronext) {
    m_isinLabel->Show(euronext);
    IsinText->Show(euronext);
    m_codeLabel->Show(!euronext);
    CodeText->Show(!euronext);
    GetSizer()->SetSizeHints(this);
    Layout();
}

// Both code fields are read whether shown or not. Going through NormalisedShareEntry gives the
// button state, the duplicate test and the database calls the same form of the text.
ShareEntry GestionTitres::TypedEntry() const {
    ShareEntry entry;
    entry.name = NameText->GetValue();
    entry.exchange = ExchangeCombo->GetValue();
    entry.isinCode = IsinText->GetValue();
    entry.exchangeCode = CodeText->GetValue();
    entry.currency = CurrencyCombo->GetValue();
    return NormalisedShareEntry(entry);
}

// Euronext asks for a name, a currency and an ISIN; another exchange asks for a name, a currency
// and the exchange itself. A missing exchange code does not disable the button here:
// ShareEntryProblem has the last word when it is pressed.
void GestionTitres::UpdateButtons() {
    const ShareEntry entry = TypedEntry();
    bool complete = !entry.name.empty() && !entry.currency.empty();
    if (entry.exchange == "Euronext")
        complete = complete && IsinText->IsShown() && !entry.isinCode.empty();
    else
        complete = complete && !entry.exchange.empty();
    // With a row loaded, Add stays off and Modify needs a real difference from the stored row.
    // Typing a letter and removing it again disables Modify once more.
    if (m_modifyMode && m_selectedRow >= 0 && m_selectedRow < static_cast<int>(m_rows.size())) {
        const ShareRow& row = m_rows[static_cast<size_t>(m_selectedRow)];
        const bool changed = entry.name != row.name || entry.exchange != row.exchange ||
                             entry.isinCode != row.isinCode || entry.exchangeCode != row.exchangeCode ||
                             entry.currency != row.currency;
        AddButton->Disable();
        ModifyButton->Enable(complete && changed);
    } else {
        ModifyButton->Disable();
        // Add stays off during a lookup because the m_lookup members hold only one share at a
        // time.
        AddButton->Enable(complete && !m_lookupRunning);
    }
}

// Empties the form without touching m_modifyMode, the selection or the buttons. Callers that leave
// modify mode must reset those and call UpdateButtons, since the handlers are silenced here.
void GestionTitres::ClearFields() {
    m_filling = true;
    NameText->ChangeValue(wxString());
    IsinText->ChangeValue(wxString());
    CodeText->ChangeValue(wxString());
    ExchangeCombo->SetSelection(wxNOT_FOUND);
    ExchangeCombo->ChangeValue(wxString());
    CurrencyCombo->SetSelection(wxNOT_FOUND);
    CurrencyCombo->ChangeValue(wxString());
    m_filling = false;
}

// Skipping lets the grid do its own cursor move and selection as well.
void GestionTitres::OnCellClick(wxGridEvent& event) {
    event.Skip();
    LoadRow(event.GetRow());
}

void GestionTitres::OnGridKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool moves = !event.HasAnyModifiers() &&
                       (key == WXK_UP || key == WXK_DOWN || key == WXK_PAGEUP || key == WXK_PAGEDOWN ||
                        key == WXK_HOME || key == WXK_END || key == WXK_NUMPAD_UP || key == WXK_NUMPAD_DOWN);
    if (!moves || ShareGrid->GetNumberRows() == 0) {
        event.Skip();
        return;
    }
    // With no share loaded, the first key loads the row of the cursor (Home the first) instead of
    // moving past it: a list of one share is reached so too.
    if (m_selectedRow < 0 && (key == WXK_UP || key == WXK_DOWN || key == WXK_HOME)) {
        // The cursor can be on row 0 before anything is loaded. Passing the Down key on would then
        // go to row 1, or nowhere in a list of one.
        const int cursor = ShareGrid->GetGridCursorRow();
        const int row = key == WXK_HOME || cursor < 0 ? 0 : cursor;
        ShareGrid->SetGridCursor(row, 0);
        ShareGrid->MakeCellVisible(row, 0);
        LoadRow(row);
        return;
    }
    // The grid moves its cursor after this event; the row it reaches is loaded then.
    event.Skip();
    // Loading is skipped when the cursor stayed on the loaded row, for instance Up on the first
    // one, so that changes typed in the form are not overwritten.
    CallAfter([this] {
        const int row = ShareGrid->GetGridCursorRow();
        if (row != m_selectedRow) LoadRow(row);
    });
}

// Ignored while a lookup runs, so the form is not replaced under the share being added. The row is
// checked against m_rows, which covers an index the grid gives that has no share behind it.
void GestionTitres::LoadRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_lookupRunning) return;
    const ShareRow& share = m_rows[static_cast<size_t>(row)];
    m_filling = true;
    NameText->ChangeValue(share.name);
    IsinText->ChangeValue(share.isinCode);
    CodeText->ChangeValue(share.exchangeCode);
    CurrencyCombo->ChangeValue(share.currency);
    ExchangeCombo->ChangeValue(share.exchange);
    m_filling = false;
    ShowIdentificationFields(share.exchange == "Euronext");
    // Shown chosen, as a click shows it.
    if (!ShareGrid->IsInSelection(row, 0)) ShareGrid->SelectRow(row);
    // Two keys are kept: the row index finds the share in m_rows and the grid, and the rowid finds
    // it in the database even when the name is what changes.
    m_selectedRow = row;
    m_selectedRowid = share.rowid;
    m_modifyMode = true;
    DeleteButton->Enable();
    UpdateButtons();
}

void GestionTitres::OnFieldText(wxCommandEvent&) {
    if (!m_filling) UpdateButtons();
}

void GestionTitres::OnExchangeText(wxCommandEvent&) {
    if (m_filling) return;
    ShowIdentificationFields(Trimmed(ExchangeCombo->GetValue()) == "Euronext");
    UpdateButtons();
}

// Runs on Return in the exchange field. After an addition the list is read again and the field
// emptied, so the new exchange still has to be chosen; in the other cases the typed text stays for
// correction.
void GestionTitres::OnExchangeEnter(wxCommandEvent&) {
    if (!Data.GeneralDatabase) return;
    const wxString typed = ExchangeCombo->GetValue();
    try {
        switch (AddExchange(*Data.GeneralDatabase, typed)) {
        case ListAddition::AlreadyThere:
            ShowMessage(this, _("Exchange already in base"));
            break;
        case ListAddition::Added:
            m_filling = true;
            RefillExchanges();
            ExchangeCombo->ChangeValue(wxString());
            m_filling = false;
            ShowIdentificationFields(false);
            break;
        case ListAddition::Invalid:
            break;
        }
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(this, _("The exchange was not added") + "\n\n" + e.GetMessage());
    }
    UpdateButtons();
}

void GestionTitres::OnCurrencyText(wxCommandEvent&) {
    if (m_filling || !Data.GeneralDatabase) return;
    const wxString typed = Trimmed(CurrencyCombo->GetValue());
    // Each keystroke comes here. "U" and "US" do nothing, and the third letter adds the code at
    // once unless it was picked from the list or is already in it. The search is case-sensitive,
    // so "usd" does not match "USD" and is passed to AddCurrency to decide.
    if (CurrencyCombo->GetSelection() == wxNOT_FOUND && typed.length() == 3 &&
        CurrencyCombo->FindString(typed, true) == wxNOT_FOUND) {
        try {
            switch (AddCurrency(*Data.GeneralDatabase, typed)) {
            case ListAddition::Added:
                // This is the caller's own list, so the new code is known outside the dialog
                // without reading the database again.
                if (Data.Currencies) Data.Currencies->Add(typed.Upper());
                m_filling = true;
                RefillCurrencies();
                CurrencyCombo->ChangeValue(wxString());
                m_filling = false;
                break;
            case ListAddition::AlreadyThere:
                ShowMessage(this, _("Currency already in base"));
                break;
            case ListAddition::Invalid:
                ShowMessage(this, _("A currency code is made of three letters from A to Z"));
                break;
            }
        } catch (const wxSQLite3Exception& e) {
            ShowMessage(this, _("The currency was not added") + "\n\n" + e.GetMessage());
        }
    }
    UpdateButtons();
}

// Checks for a duplicate name and an invalid entry before any network request is made. The share
// is not written here, only once its quote has been found.
void GestionTitres::OnAdd(wxCommandEvent&) {
    if (m_lookupRunning || !Data.GeneralDatabase) return;
    const ShareEntry entry = TypedEntry();
    for (const ShareRow& row : m_rows) {
        if (row.name == entry.name) {
            ShowMessage(this, _("Share already in base"));
            return;
        }
    }
    const wxString problem = ShareEntryProblem(entry);
    if (!problem.empty()) {
        ShowMessage(this, problem);
        return;
    }
    // The entry is copied so that what gets inserted is the share that was looked up, even if the
    // fields are edited during the wait. The reader works on parallel lists, hence the arrays of
    // one element.
    m_lookupEntry = entry;
    m_lookupNames = wxArrayString(1, &entry.name);
    m_lookupExchanges = wxArrayString(1, &entry.exchange);
    m_lookupIsins = wxArrayString(1, &entry.isinCode);
    m_lookupCodes = wxArrayString(1, &entry.exchangeCode);
    m_lookupQuotes = wxArrayString();
    // One empty slot matches the single share asked for, and OnQuoteTimer looks for the answer
    // there.
    m_lookupQuotes.Add(wxString());
    m_lookupMessage.clear();
    m_lookupDone = false;
    // Set before UpdateButtons, which reads it to switch Add off.
    m_lookupRunning = true;
    UpdateButtons();
    auto* reader = new GetShareQuote(this, _("GetShareQuote"), wxDefaultPosition, wxSize(400, 300));
    reader->Start(&m_lookupNames, &m_lookupExchanges, &m_lookupIsins, &m_lookupCodes, &m_lookupDone,
                  &m_lookupMessage, &m_lookupQuotes, nullptr);
    m_tries = 0;
    WaitGauge->SetRange(kTriesLimit);
    WaitGauge->SetValue(2);
    // A one-shot timer, started again by each poll that has to go on waiting. Two polls therefore
    // cannot overlap, and none follows the end of a lookup.
    m_waitTimer.StartOnce(kWaitMilliseconds);
}

// The flag has to fall before UpdateButtons runs, or Add would stay disabled for a complete form.
void GestionTitres::EndLookup() {
    m_lookupRunning = false;
    WaitGauge->SetValue(0);
    UpdateButtons();
}

void GestionTitres::RecordFoundShare() {
    try {
        InsertShare(*Data.GeneralDatabase, m_lookupEntry);
    } catch (const wxSQLite3Exception&) {
        // The typed fields are kept after a failed insertion. Add is switched off without
        // EndLookup, and the next edit of a field works its state out again.
        m_lookupRunning = false;
        WaitGauge->SetValue(0);
        ShowMessage(this, _("Shares database error"));
        AddButton->Disable();
        return;
    }
    FillShareGrid();
    // The form is emptied before EndLookup so that UpdateButtons finds nothing to add. Otherwise
    // the share just recorded would be offered again.
    ClearFields();
    ShowIdentificationFields(false);
    EndLookup();
    ShowMessage(this, _("Added"));
    AddButton->Disable();
}

void GestionTitres::OnQuoteTimer(wxTimerEvent&) {
    if (!m_lookupRunning) return;
    // Success is tested before the message and the count, so a quote that arrives on the last poll
    // still counts. An answer other than "FOUND" keeps the polling going until a message appears
    // or the tries run out.
    if (m_lookupDone && !m_lookupQuotes.empty() && m_lookupQuotes[0] == "FOUND") {
        RecordFoundShare();
        return;
    }
    const wxString noResponse = _("No response from share quotes website.\nPlease try again later.");
    if (!m_lookupMessage.empty()) {
        EndLookup();
        ShowMessage(this, noResponse + "\n\n" + m_lookupMessage);
        return;
    }
    // The 199th poll starts the timer once more and the 200th gives up.
    if (++m_tries < kTriesLimit) {
        WaitGauge->SetValue(m_tries);
        m_waitTimer.StartOnce(kWaitMilliseconds);
    } else {
        EndLookup();
        ShowMessage(this, noResponse);
    }
}

// A refusal returns early and leaves the form as typed, so the user can correct it. Changed and
// NotFound go on to the common end, which clears the form and leaves modify mode.
void GestionTitres::OnModify(wxCommandEvent&) {
    if (!m_modifyMode || m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size())) return;
    const ShareEntry entry = TypedEntry();
    const wxString problem = ShareEntryProblem(entry);
    if (!problem.empty()) {
        ShowMessage(this, problem);
        return;
    }
    ShareChange result = ShareChange::NotFound;
    try {
        // The share is found by its rowid because the name may be the very thing being changed.
        // The yearly files are passed along so that a rename can be refused when transactions use
        // the old name.
        result = ModifyShare(*Data.GeneralDatabase, m_selectedRowid, entry,
                             Data.DatabaseFileList ? *Data.DatabaseFileList : wxArrayString(),
                             Data.DataFolderName);
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(this, _("The share was not changed") + "\n\n" + e.GetMessage());
        return;
    }
    // Taken from the stored row, since entry already holds the new name and the message must show
    // the old one.
    const wxString oldName = m_rows[static_cast<size_t>(m_selectedRow)].name;
    switch (result) {
    case ShareChange::NameTaken:
        ShowMessage(this, _("Share already in base"));
        return;
    case ShareChange::HasOperations:
        ShowMessage(this, wxString::Format(
                              _("Share '%s' cannot be renamed since the base contains transactions for it"),
                              oldName));
        return;
    case ShareChange::Unreadable:
        ShowMessage(this, _("The share was not changed: a yearly file cannot be read, so its transactions "
                            "cannot be checked"));
        return;
    // The row is no longer in the database, so the whole grid is read again to match it.
    case ShareChange::NotFound:
        FillShareGrid();
        break;
    // The row is updated in place in both m_rows and the grid, so it keeps its position even if
    // its name has changed.
    case ShareChange::Changed: {
        ShareRow& row = m_rows[static_cast<size_t>(m_selectedRow)];
        row.name = entry.name;
        row.exchange = entry.exchange;
        row.isinCode = entry.isinCode;
        row.exchangeCode = entry.exchangeCode;
        row.currency = entry.currency;
        ShareGrid->SetCellValue(m_selectedRow, 0, row.name);
        ShareGrid->SetCellValue(m_selectedRow, 2, row.isinCode);
        ShareGrid->SetCellValue(m_selectedRow, 3, row.exchangeCode);
        ShareGrid->SetCellValue(m_selectedRow, 4, row.currency);
        ShareGrid->SetCellValue(m_selectedRow, 1, row.exchange);
        break;
    }
    }
    ClearFields();
    m_modifyMode = false;
    m_selectedRow = -1;
    DeleteButton->Disable();
    UpdateButtons();
}

void GestionTitres::OnDelete(wxCommandEvent&) {
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size())) return;
    const wxString name = m_rows[static_cast<size_t>(m_selectedRow)].name;
    wxString unreadable;
    // The yearly files are searched for transactions on this share. A file that cannot be read
    // blocks the deletion just as a transaction does, because its use of the share is unknown.
    const ShareUse use = FindShareUse(Data.DatabaseFileList ? *Data.DatabaseFileList : wxArrayString(),
                                      Data.DataFolderName, name, &unreadable);
    if (use == ShareUse::Used) {
        ShowMessage(this,
                    wxString::Format(
                        _("Share '%s' cannot be deleted since the base contains transactions for it"), name));
    } else if (use == ShareUse::Unreadable) {
        ShowMessage(this,
                    wxString::Format(_("Share '%s' cannot be deleted: the yearly file '%s' cannot be read"),
                                     name, unreadable));
    } else if (wxMessageBox(wxString::Format(_("Please confirm the suppression of share '%s'"), name),
                            wxString(), wxYES_NO, this) == wxYES) {
        try {
            // The database goes first: if it throws, m_rows, the grid and the form are still
            // intact and agree with each other. After that the same index is removed from m_rows
            // and the grid, before m_selectedRow is reset.
            DeleteShare(*Data.GeneralDatabase, name);
            m_rows.erase(m_rows.begin() + m_selectedRow);
            ShareGrid->DeleteRows(m_selectedRow, 1);
            ColourRows(m_selectedRow);
            FitToGrid();
            ClearFields();
            m_modifyMode = false;
            m_selectedRow = -1;
        } catch (const wxSQLite3Exception& e) {
            ShowMessage(this, _("The share was not deleted") + "\n\n" + e.GetMessage());
        }
    }
    // Delete goes off whatever the outcome, even after a refusal or a "No", and comes back when a
    // row is loaded again.
    DeleteButton->Disable();
    UpdateButtons();
}

void GestionTitres::OnFinished(wxCommandEvent&) {
    EndModalOk(this);
}
