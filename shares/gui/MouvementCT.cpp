/*
 * Lets the user enter, view or modify one share operation of an account, and hands the result to
 * the share-recording functions. Data carries everything in and out: TransferDataToWindow turns it
 * into field contents, and after a successful write CopyBack puts the stored row back into it.
 * Between the two, m_kind and m_transferTarget decide what the shared fields mean, so handlers set
 * these first, then rearrange the fields, then call UpdateOk. A non-empty m_transferTarget takes
 * precedence over m_kind. OK runs Commit, which goes to RecordNew, RecordTransfer or
 * ModifyRecorded and returns the code that closes the dialog or keeps it open.
 */
#include "shares/gui/MouvementCT.h"

#include "common/Amounts.h"
#include "common/Dates.h"
#include "common/gui/CalendarDays.h"
#include "common/gui/CategoryTree.h"
#include "common/gui/RowKeys.h"
#include "common/gui/ChoixCompte.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/Lettres.h"
#include "entry/EntryContext.h"
#include "entry/StoredTransaction.h"
#include "shares/ShareOperations.h"
#include "common/gui/UnchosenList.h"

#include <initializer_list>
#include <stdexcept>
#include <algorithm>
#include <vector>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/display.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(MouvementCTDTX, wxObject);

void MouvementCTDTX::CopyFrom(const MouvementCTDTX& other) {
    if (&other != this) *this = other;
}

namespace {

// Serves both the default labels of the operation list and the fallback in StoredOperationOf, so a
// kind missing here would have no default label and its translated name would not be recognised
// there.
const ShareOperationKind kKinds[] = {ShareOperationKind::Buy, ShareOperationKind::Sell,
                                     ShareOperationKind::Dividends, ShareOperationKind::NoCostAddition,
                                     ShareOperationKind::NoCostWithdrawal};

// The captions before the fields of the left column share one width, the widest one's in the
// dialog's font (at least 110 pixels): a fixed width cut the French "Moyen de paiement".
const char* const kLineCaption = "lineCaption";

// Works in two passes, because the common width is known only after every caption has been
// measured. Captions of 60 and 90 pixels both get 110; captions of 90 and 130 both get 130.
void AlignLineCaptions(wxWindow* dialog) {
    std::vector<wxWindow*> captions;
    int width = 110;
    for (wxWindow* child : dialog->GetChildren()) {
        // The window name is the mark that the line helper in CreateControls gives its captions.
        // The labels of the right column do not carry it and keep their own width.
        if (child->GetName() != kLineCaption) continue;
        captions.push_back(child);
        child->SetMinSize(wxDefaultSize);
        // The best size is cached, so without this the width could still be the one measured
        // before the dialog's font was applied.
        child->InvalidateBestSize();
        width = std::max(width, child->GetBestSize().GetWidth());
    }
    for (wxWindow* caption : captions)
        caption->SetMinSize(wxSize(width, -1));
}

// Built from the translated words with ":" between the main category and the sub-category, so the
// text follows the language of the program.
wxString DividendCategory() {
    return wxGetTranslation("Revenues") + ":" + wxGetTranslation("Dividends");
}

// Cents of a display amount, "" for an empty field; false when the text is no amount.
bool CentsOf(const wxString& text, bool comma, wxString& cents, wxString* message = nullptr) {
    // A field of spaces counts as empty and succeeds with "", which keeps "no amount" distinct
    // from an amount of zero. The message is written only on failure.
    if (text.Strip(wxString::both).empty()) {
        cents.clear();
        return true;
    }
    const ParsedAmount parsed = ParseAmountText(text, comma);
    if (!parsed.ok) {
        if (message) *message = parsed.message;
        return false;
    }
    // The cents travel as text without a separator, the form the row fields use: 12.50 becomes
    // "1250". The cast makes the argument match %lld on every platform.
    cents = wxString::Format("%lld", static_cast<long long>(parsed.cents));
    return true;
}

} // namespace

// Only builds the window: Data is still at its defaults here. The caller fills Data afterwards,
// and wxDialog calls TransferDataToWindow when the dialog is shown.
MouvementCT::MouvementCT(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
    Create(parent, ID_DIALOG, title, pos, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    for (ShareOperationKind kind : kKinds)
        m_defaultLabels.Add(wxGetTranslation(ShareOperationName(kind)));
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    GetSizer()->SetSizeHints(this);
    Centre();
}

// Lays out two columns, then binds the handlers at the end. They use several controls at once, so
// none may run before all of them exist.
void MouvementCT::CreateControls() {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    top->Add(left, 0, wxALL, 5);
    top->Add(right, 0, wxALL, 5);

    // Adds a captioned row to the left column and returns its sizer for the controls that follow.
    // Passing kLineCaption as the window name is what lets AlignLineCaptions find the caption
    // later.
    auto line = [this, left](const wxString& label) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, 5105, label, wxDefaultPosition, wxDefaultSize, 0, kLineCaption), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        left->Add(row, 0, wxEXPAND | wxTOP, 4);
        return row;
    };

    wxBoxSizer* dateLine = line(_("Date"));
    DateText = new wxTextCtrl(this, ID_DATE, wxEmptyString, wxDefaultPosition, wxSize(110, -1),
                              wxTE_READONLY | wxTE_CENTRE);
    dateLine->Add(DateText, 0, wxALIGN_CENTER_VERTICAL);
    AccountToAccountButton = new wxButton(this, ID_ACCOUNT_TO_ACCOUNT, _("Account to account"));
    // Enabled once a share the account holds is chosen.
    AccountToAccountButton->Disable();
    dateLine->Add(AccountToAccountButton, 0, wxLEFT, 4);
    Calendar =
        new wxGenericCalendarCtrl(this, ID_CALENDAR, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                  wxCAL_MONDAY_FIRST | wxCAL_SEQUENTIAL_MONTH_SELECTION | wxSUNKEN_BORDER);
    left->Add(Calendar, 0, wxTOP, 4);

    wxBoxSizer* shareLine = line(_("Share name"));
    shareLine->Add(new wxBitmapButton(this, ID_SHARE_LETTER, CompiledBitmap("A.xpm")), 0, wxRIGHT, 4);
    ShareText =
        new wxTextCtrl(this, ID_SHARE, wxEmptyString, wxDefaultPosition, wxSize(160, -1), wxTE_READONLY);
    shareLine->Add(ShareText, 1, wxALIGN_CENTER_VERTICAL);
    // The control sorts its entries, so a position here does not correspond to a position in
    // Data.ShareNames. Handlers must read the chosen text from the list and not index the source
    // array.
    ShareList = new wxListBox(this, ID_SHARE_LIST, wxDefaultPosition, wxSize(-1, 90), 0, nullptr,
                              wxLB_SINGLE | wxLB_SORT);
    KeepUnchosenUntilPicked(ShareList);
    left->Add(ShareList, 0, wxEXPAND | wxTOP, 2);

    wxBoxSizer* operationLine = line(_("Instrument"));
    OperationText =
        new wxTextCtrl(this, ID_OPERATION, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    operationLine->Add(OperationText, 1, wxALIGN_CENTER_VERTICAL);
    OperationList = new wxListBox(this, ID_OPERATION_LIST, wxDefaultPosition, wxSize(-1, 90), 0, nullptr,
                                  wxLB_SINGLE | wxLB_SORT);
    KeepUnchosenUntilPicked(OperationList);
    left->Add(OperationList, 0, wxEXPAND | wxTOP, 2);

    wxBoxSizer* categoryLine = line(_("Category"));
    CategoryLetterButton = new wxBitmapButton(this, ID_CATEGORY_LETTER, CompiledBitmap("A.xpm"));
    categoryLine->Add(CategoryLetterButton, 0, wxRIGHT, 4);
    CategoryText =
        new wxTextCtrl(this, ID_CATEGORY, wxEmptyString, wxDefaultPosition, wxSize(145, -1), wxTE_READONLY);
    categoryLine->Add(CategoryText, 1, wxALIGN_CENTER_VERTICAL);
    // The toolkit's own size: its padding around the image would leave none of it in 20 x 20.
    CategoryManagerButton = new wxBitmapButton(this, ID_CATEGORY_MANAGER, CompiledBitmap("plus.xpm"));
    categoryLine->Add(CategoryManagerButton, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 2);
    CategoryTree = new wxTreeCtrl(this, ID_CATEGORY_TREE, wxDefaultPosition, wxSize(240, 140),
                                  wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE);
    left->Add(CategoryTree, 0, wxEXPAND | wxTOP, 2);

    // Hands the label back through labelOut as well as returning the text field, because
    // ShowOperationFields renames and hides both together.
    auto field = [this, right](const wxString& label, wxWindowID id, wxStaticText*& labelOut) {
        labelOut = new wxStaticText(this, 5105, label);
        right->Add(labelOut, 0, wxTOP, 6);
        auto* text = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(140, -1), wxTE_CENTRE);
        right->Add(text, 0, wxEXPAND | wxTOP, 2);
        return text;
    };
    QuantityText = field(_("Number of shares"), ID_QUANTITY, QuantityLabel);
    CostText = field(_("Total cost of shares"), ID_COST, CostLabel);
    FeesText = field(_("Fees"), ID_FEES, FeesLabel);

    // Share operations are recorded unreconciled: the box only says so.
    auto* reconciled = new wxStaticBoxSizer(wxVERTICAL, this, _("Reconciled"));
    NotReconciledRadio = new wxRadioButton(reconciled->GetStaticBox(), 10386, _("No"), wxDefaultPosition,
                                           wxDefaultSize, wxRB_GROUP);
    NotReconciledRadio->SetValue(true);
    reconciled->Add(NotReconciledRadio, 0, wxALL, 2);
    reconciled->Add(new wxRadioButton(reconciled->GetStaticBox(), 10387, _("Bank statement")), 0, wxALL, 2);
    // The radio buttons are children of the static box, so disabling the box disables them both.
    reconciled->GetStaticBox()->Disable();
    right->Add(reconciled, 0, wxEXPAND | wxTOP, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    OkButton->Disable();
    CancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->Add(OkButton, 0, wxRIGHT, 4);
    buttons->Add(CancelButton, 0);
    right->Add(buttons, 0, wxTOP, 10);

    auto* noteBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Note"));
    NoteText = new wxTextCtrl(noteBox->GetStaticBox(), ID_NOTE, wxEmptyString, wxDefaultPosition,
                              wxSize(160, 60), wxTE_MULTILINE);
    noteBox->Add(NoteText, 1, wxEXPAND | wxALL, 2);
    right->Add(noteBox, 1, wxEXPAND | wxTOP, 10);

    // The date goes on as ISO text, the form kept in m_date; the display format is applied only
    // inside TakeDate.
    TakeCalendarDaysByClickReturnOrSpace(Calendar, [this] { TakeDate(Calendar->GetDate().FormatISODate()); });
    Calendar->Bind(wxEVT_CALENDAR_PAGE_CHANGED, &MouvementCT::OnCalendarMonth, this);
    DateText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        DateText->SetBackgroundColour(wxColour(192, 192, 192));
        UpdateOk();
    });
    ShareList->Bind(wxEVT_LISTBOX, &MouvementCT::OnShareSelected, this);
    Bind(wxEVT_BUTTON, &MouvementCT::OnShareLetter, this, ID_SHARE_LETTER);
    OperationList->Bind(wxEVT_LISTBOX, &MouvementCT::OnOperationSelected, this);
    ChooseTreeItemsByClickReturnOrSpace(CategoryTree,
                                        [this](const wxTreeItemId& item) { ChooseCategoryItem(item); });
    CategoryTree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &MouvementCT::OnCategoryRightClick, this);
    RightClickByKeyboard(CategoryTree);
    Bind(wxEVT_BUTTON, &MouvementCT::OnCategoryLetter, this, ID_CATEGORY_LETTER);
    Bind(wxEVT_BUTTON, &MouvementCT::OnCategoryManager, this, ID_CATEGORY_MANAGER);
    QuantityText->Bind(wxEVT_TEXT, &MouvementCT::OnQuantityText, this);
    CostText->Bind(wxEVT_TEXT, &MouvementCT::OnAmountText, this);
    FeesText->Bind(wxEVT_TEXT, &MouvementCT::OnAmountText, this);
    OkButton->Bind(wxEVT_BUTTON, &MouvementCT::OnOk, this);
    AccountToAccountButton->Bind(wxEVT_BUTTON, &MouvementCT::OnAccountToAccount, this);
}

// The order matters: the font comes before the captions are measured, the lists and the tree
// before a recorded operation is shown in them, and the final size before the window is
// positioned.
bool MouvementCT::TransferDataToWindow() {
    if (Data.DialogFont.IsOk()) ApplyFontRecursively(this, Data.DialogFont);
    AlignLineCaptions(this);
    SetTitle(Data.ShareAccount);

    // The calendar offers the days of the open fiscal year only.
    if (Data.ExerciseFirstYear > 0 && Data.ExerciseLastYear > 0) {
        // Data.Today replaces the system date when it is given, so the day shown first can be set
        // by the caller.
        const YearCalendar year = PlanYearCalendar(Data.ExerciseStartMonth, Data.ExerciseEndMonth,
                                                   Data.ExerciseFirstYear, Data.ExerciseLastYear,
                                                   Data.Today.empty() ? TodayIso() : Data.Today);
        // The range is set before the date, so that the shown day is placed within the limits of
        // this fiscal year.
        Calendar->SetDateRange(DateFromIsoText(year.firstDay), DateFromIsoText(year.lastDay));
        Calendar->SetDate(DateFromIsoText(year.shownDay));
    }

    ShareList->Set(Data.ShareNames ? *Data.ShareNames : wxArrayString());
    // A missing or empty list falls back on the translated built-in names, which StoredOperationOf
    // can turn back into operations.
    OperationList->Set(Data.OperationLabels && !Data.OperationLabels->empty() ? *Data.OperationLabels
                                                                              : m_defaultLabels);
    // The root is kept because OnCategoryLetter starts its search from it; it must be replaced
    // each time the tree is filled.
    m_treeRoot = FillCategoryTree(CategoryTree, wxString(), Data.Categories);
    // Without a callback there is no manager to open, so its button is hidden.
    CategoryManagerButton->Show(static_cast<bool>(Data.ChooseCategory));

    // The category text and the tree grow with the screen.
    const bool wide = Data.DisplayWidth > 1024;
    // The test is strict: a display 1024 pixels wide still gets the narrow sizes, one of 1025 the
    // wide ones.
    CategoryText->SetMinSize(wxSize(wide ? 200 : 160, -1));
    CategoryTree->SetMinSize(wxSize(wide ? 240 : 160, CategoryTree->GetMinSize().GetHeight()));

    if (!Data.NewOperation) {
        // The row as stored, read by its number; the opener's texts only when it is gone.
        std::optional<ShareOperationRow> stored;
        if (Data.YearDb) stored = ReadShareOperation(*Data.YearDb, Data.Ordinal);
        const bool storedTransfer = stored && IsShareTransfer(*stored);
        if (stored) {
            Data.Date = stored->dateOperation;
            Data.Operation = stored->operation;
            Data.Share = stored->titre;
            long long quantity = 0;
            ParseWholeNumber(stored->nombre, quantity);
            // The quantity is shown without its sign: a stored "-25" appears as "25", and the kind
            // of operation gives the direction. An empty value stays empty instead of turning into
            // 0; the amounts below follow the same rule.
            Data.Quantity =
                stored->nombre.empty() ? wxString() : wxString::Format("%lld", std::llabs(quantity));
            Data.Cost = stored->coutTitres.empty()
                            ? wxString()
                            : CentsTextToAmountText(stored->coutTitres, Data.CommaSeparator);
            Data.Fees = stored->frais.empty() ? wxString()
                                              : CentsTextToAmountText(stored->frais, Data.CommaSeparator);
            Data.Dividend = stored->dividends.empty()
                                ? wxString()
                                : CentsTextToAmountText(stored->dividends, Data.CommaSeparator);
            Data.Category = stored->categorie;
            Data.Note = stored->note;
            // From here on Data holds display texts whether they came from the row or from the
            // opener, so the code below needs no distinction between the two.
            Data.Mark = stored->rapprochement;
        }
        // Must be known before ShowOperationFields, and before choosing which values go into the
        // quantity field.
        m_kind = ShareOperationKindOf(Data.Operation);
        m_date = Data.Date;
        DateText->ChangeValue(IsoToDisplayDate(Data.Date, Data.DateOrder));
        if (DateFromIsoText(Data.Date).IsValid()) Calendar->SetDate(DateFromIsoText(Data.Date));
        ShareText->ChangeValue(Data.Share);
        OperationText->ChangeValue(Data.Operation.empty() ? wxString() : wxGetTranslation(Data.Operation));
        ShowOperationFields(m_kind);
        CategoryText->ChangeValue(Data.Category);
        if (m_kind == ShareOperationKind::Dividends) {
            // Dividends use the quantity field for their amount; the cost and fees fields are
            // hidden.
            QuantityText->ChangeValue(Data.Dividend);
        } else {
            QuantityText->ChangeValue(Data.Quantity);
            // ChangeValue sends no text event, so OnQuantityText does not run and the last
            // accepted quantity has to be set by hand. Otherwise the first wrong key would replace
            // the recorded number with an empty field.
            m_quantity = Data.Quantity;
            CostText->ChangeValue(Data.Cost);
            FeesText->ChangeValue(Data.Fees);
        }
        NoteText->ChangeValue(Data.Note);
        // A recorded operation keeps its operation and its share: a purchase turned into a sale
        // would keep a debit twin and feed the average cost with wrong differences.
        OperationList->Disable();
        ShareList->Disable();
        // The category of these operations comes with the operation itself, so for a recorded one
        // it is not open to change.
        if (m_kind == ShareOperationKind::Dividends || IsNoCostOperation(m_kind)) {
            CategoryTree->Disable();
            CategoryLetterButton->Disable();
            CategoryManagerButton->Disable();
        }
        if (IsNoCostOperation(m_kind)) {
            CostText->Disable();
            FeesText->Disable();
        }
        // Comes after the fields are filled, because it replaces the category text with its
        // translation and locks the controls on top of what was done above.
        if (storedTransfer) ShowStoredTransfer();
    }
    UpdateOk();

    Layout();
    Fit();
    // A window that is on no display yet is measured against the first one, since wxNOT_FOUND is
    // not a valid display index.
    const int displayHeight = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                            ? 0u
                                            : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                                  .GetClientArea()
                                  .GetHeight();
    // Needs the final height, so it follows Fit; only the vertical position changes.
    Move(GetPosition().x, ShareDialogTop(GetPosition().y, Data.AnchorY, Data.LineHeight,
                                         GetSize().GetHeight(), displayHeight));
    return true;
}

// The order of the tests is the rule: a stored transfer can never be confirmed, a transfer being
// entered needs its target and no category or cost check, and anything else is judged by its kind.
// The dialog fills fields with ChangeValue, which sends no event, so code that changes a field
// must call this itself.
void MouvementCT::UpdateOk() {
    if (m_storedTransfer) {
        OkButton->Disable();
        return;
    }
    const wxString quantity = QuantityText->GetValue();
    if (!m_transferTarget.empty()) {
        OkButton->Enable(
            ShareTransferComplete(DateText->GetValue(), ShareText->GetValue(), quantity, m_transferTarget));
        return;
    }
    OkButton->Enable(ShareOperationComplete(m_kind, DateText->GetValue(), ShareText->GetValue(),
                                            CategoryText->GetValue(), quantity, CostText->GetValue(),
                                            FeesText->GetValue()));
}

// Reads m_transferTarget as well as the kind, so the target must be set or cleared before the
// call. A purchase shows quantity, cost and fees; a no-cost operation shows quantity and value;
// dividends show one amount. Hiding a field does not clear its text.
void MouvementCT::ShowOperationFields(ShareOperationKind kind) {
    const bool dividends = kind == ShareOperationKind::Dividends;
    const bool noCost = IsNoCostOperation(kind);
    // A share transfer shows the receiving account where the cost would be, and has no fees.
    const bool transfer = !m_transferTarget.empty();
    QuantityLabel->SetLabel(dividends ? _("Total amount") : _("Number of shares"));
    CostLabel->SetLabel(transfer ? _("Receiving account")
                                 : (noCost ? _("Value") : _("Total cost of shares")));
    CostLabel->Show(!dividends);
    CostText->Show(!dividends);
    FeesLabel->Show(!dividends && !noCost && !transfer);
    FeesText->Show(!dividends && !noCost && !transfer);
    Layout();
    Fit();
}

// Sets the ISO date that will be stored and the text shown for it together, so the two cannot
// disagree. Restoring the grey background also removes the red left by a change of month.
void MouvementCT::TakeDate(const wxString& iso) {
    m_date = iso;
    const wxDateTime date = DateFromIsoText(iso);
    if (date.IsValid() && date != Calendar->GetDate()) Calendar->SetDate(date);
    DateText->SetForegroundColour(*wxBLACK);
    DateText->ChangeValue(IsoToDisplayDate(iso, Data.DateOrder));
    DateText->SetBackgroundColour(wxColour(192, 192, 192));
    UpdateOk();
}

// Changing the month drops the date: the user must pick a day again, so an operation cannot be
// recorded on a day from the month shown before. The red field stays until TakeDate runs.
void MouvementCT::OnCalendarMonth(wxCalendarEvent&) {
    m_date.clear();
    DateText->ChangeValue(wxString());
    DateText->SetBackgroundColour(*wxRED);
    OkButton->Disable();
}

void MouvementCT::OnShareSelected(wxCommandEvent&) {
    const int n = ShareList->GetSelection();
    if (n == wxNOT_FOUND) return;
    // The upper-case name is more than a display choice: BuildRow and RecordTransfer take the
    // share from this field.
    ShareText->ChangeValue(ShareList->GetString(n).Upper());
    UpdateAccountToAccount();
    UpdateOk();
}

void MouvementCT::UpdateAccountToAccount() {
    // Shares can be given only by an account that holds some, to another share account.
    bool otherAccount = false;
    if (Data.ShareAccounts)
        for (const wxString& account : *Data.ShareAccounts)
            otherAccount = otherAccount || account.CmpNoCase(Data.ShareAccount) != 0;
    long long held = 0;
    // The simple tests come first, so the holdings are read over the years only for a new
    // operation with a share chosen and another account to receive it.
    if (Data.NewOperation && otherAccount && Data.YearDb && !ShareText->GetValue().empty()) {
        try {
            held = SharesHeldOverYears(Data.YearFiles, Data.ShareAccount, ShareText->GetValue(),
                                       Data.DataFolderName);
        } catch (const wxSQLite3Exception&) {
            // A failed read counts as holding nothing, which leaves the button disabled instead of
            // interrupting the choice of a share.
            held = 0;
        }
    }
    AccountToAccountButton->Enable(held > 0);
}

// Turns the dialog into a transfer: once the receiving account is known, the operation, category,
// cost and note fields are filled on its behalf. RecordNew later recognises the transfer by
// m_transferTarget.
void MouvementCT::OnAccountToAccount(wxCommandEvent&) {
    ChoixCompte picker(this, _("Select account"), wxDefaultPosition, wxSize(400, 300), Data.DialogFont);
    ChoixCompteDTX choice;
    choice.database = Data.YearDb;
    choice.accounts = Data.ShareAccounts;
    choice.excludedAccount = Data.ShareAccount;
    choice.dialogFont = Data.DialogFont;
    choice.title = _("Account to credit");
    picker.Data().CopyFrom(choice);
    // Leaving the picker without an account changes nothing, so an operation already being entered
    // survives.
    if (picker.ShowModal() != wxID_OK || picker.Data().chosenAccount.empty()) return;

    // The quantity field held an amount for dividends; a transfer gives a number of shares.
    if (m_kind == ShareOperationKind::Dividends) {
        m_quantity.clear();
        QuantityText->ChangeValue(wxString());
    }
    // A transfer is none of the listed kinds. The previous kind must go, or returning to the list
    // would compare the new choice with an operation that is no longer shown.
    m_kind = ShareOperationKind::None;
    m_transferTarget = picker.Data().chosenAccount;
    // Data keeps the untranslated term while the field shows its translation.
    Data.Operation = kTransferSent;
    OperationList->SetSelection(wxNOT_FOUND);
    OperationText->ChangeValue(wxGetTranslation(kTransferSent));
    CategoryText->ChangeValue(wxGetTranslation(kAccountTransferTerm));
    // ChangeValue keeps OnAmountText from running, which would try to read the account name as an
    // amount and colour the field red.
    CostText->ChangeValue(m_transferTarget);
    // Removes the red an earlier invalid amount may have left.
    CostText->SetBackgroundColour(*wxWHITE);
    // The stored note names the other account, as the deletion of either side needs it.
    NoteText->ChangeValue(m_transferTarget);
    ShowTransferState(true);
    ShowOperationFields(m_kind);
    UpdateOk();
}

void MouvementCT::ShowTransferState(bool transfer) {
    // The category, the receiving account and the note are the transfer's own.
    CategoryTree->Enable(!transfer);
    CategoryLetterButton->Enable(!transfer);
    CategoryManagerButton->Enable(!transfer);
    // Made read-only and not disabled, so the account name remains easy to read.
    CostText->SetEditable(!transfer);
    NoteText->Enable(!transfer);
}

// Does nothing outside a transfer, so going from a purchase to a sale keeps the cost, category and
// note already typed. The quantity is left alone, since it counts shares in both cases. The caller
// must then set the kind and rearrange the fields.
void MouvementCT::LeaveTransfer() {
    if (m_transferTarget.empty()) return;
    m_transferTarget.clear();
    ShowTransferState(false);
    CostText->ChangeValue(wxString());
    CategoryText->ChangeValue(wxString());
    NoteText->ChangeValue(wxString());
}

void MouvementCT::ShowStoredTransfer() {
    // A recorded share transfer has two sides that change together: it can be seen here, and
    // deleted from the statement, not modified.
    m_storedTransfer = true;
    // The flag set above keeps every later UpdateOk from enabling the button again.
    OkButton->Disable();
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{Calendar, QuantityText, CostText, FeesText, CategoryTree,
                                          CategoryLetterButton, CategoryManagerButton, NoteText})
        control->Disable();
    // Other operations show their category as stored; here it is passed through the translation,
    // as when a transfer is entered.
    CategoryText->ChangeValue(wxGetTranslation(Data.Category));
}

// The picker's modal result is the character code of the letter, so 65 gives "A". Any other
// result, such as wxID_CANCEL, gives an empty string, which the callers take as "do nothing".
wxString MouvementCT::LetterFromPicker() {
    InitLetterGridGlobals();
    Lettres picker(this, wxString(), wxPoint(CategoryTree->GetScreenPosition().x, GetScreenPosition().y));
    const int code = picker.ShowModal();
    return code >= 'A' && code <= 'Z' ? wxString(static_cast<wxChar>(code)) : wxString();
}

// Scrolls to the first share starting with the letter without selecting it, so the share and the
// buttons that depend on it are unchanged. With no match the list stays where it is.
void MouvementCT::OnShareLetter(wxCommandEvent&) {
    const wxString letter = LetterFromPicker();
    if (letter.empty()) return;
    for (unsigned i = 0; i < ShareList->GetCount(); ++i) {
        if (ShareList->GetString(i).Upper().StartsWith(letter)) {
            ShareList->SetFirstItem(static_cast<int>(i));
            return;
        }
    }
}

// Tries the user's term lists first, then the built-in names in the current language. An unknown
// label gives an empty string, which ChooseOperation turns into a kind that matches no operation.
wxString MouvementCT::StoredOperationOf(const wxString& label) const {
    const wxString stored = StoredTerm(label, Data.TermsTranslated, Data.TermsEnglish);
    if (ShareOperationKindOf(stored) != ShareOperationKind::None) return stored;
    for (ShareOperationKind kind : kKinds)
        if (label == wxGetTranslation(ShareOperationName(kind))) return ShareOperationName(kind);
    return wxString();
}

void MouvementCT::ChooseOperation(const wxString& label) {
    // Must come first: it clears the target that ShowOperationFields reads, and it empties the
    // category, which would otherwise wipe the one set further down.
    LeaveTransfer();
    OperationText->ChangeValue(label);
    // Kept to decide what the old operation leaves behind. After a transfer it is None, and
    // LeaveTransfer has already emptied the category.
    const ShareOperationKind previous = m_kind;
    m_kind = ShareOperationKindOf(StoredOperationOf(label));
    Data.Operation = ShareOperationName(m_kind);
    ShowOperationFields(m_kind);
    if (IsNoCostOperation(m_kind)) {
        // A no-cost operation uses its own label as its category.
        CategoryText->ChangeValue(label);
    } else if (m_kind == ShareOperationKind::Dividends) {
        CategoryText->ChangeValue(DividendCategory());
    } else if (IsNoCostOperation(previous) || previous == ShareOperationKind::Dividends) {
        // The category the previous operation imposed is not this one's.
        CategoryText->ChangeValue(wxString());
    }
    // The quantity field holds an amount for dividends and a number of shares otherwise.
    if ((previous == ShareOperationKind::Dividends) != (m_kind == ShareOperationKind::Dividends)) {
        // Reached only when exactly one of the two kinds is dividends. From a purchase to a sale,
        // 25 shares stay 25; from a purchase to dividends the field is emptied, so that 25 is not
        // taken for an amount.
        m_quantity.clear();
        QuantityText->ChangeValue(wxString());
    }
    UpdateOk();
}

void MouvementCT::OnOperationSelected(wxCommandEvent&) {
    const int n = OperationList->GetSelection();
    if (n != wxNOT_FOUND) ChooseOperation(OperationList->GetString(n));
}

// No-cost operations and transfers bring their own category, so a choice in the tree is ignored
// for them.
void MouvementCT::ChooseCategoryItem(const wxTreeItemId& item) {
    if (IsNoCostOperation(m_kind) || !m_transferTarget.empty()) return;
    const CategoryTreeChoice choice = ChoiceOfTreeItem(CategoryTree, item);
    if (choice.kind == CategoryTreeChoice::Kind::Nothing) return;
    // A main category with sub-categories is not a category of its own.
    CategoryText->ChangeValue(choice.kind == CategoryTreeChoice::Kind::Category ? choice.category
                                                                                : wxString());
    // The text was just emptied, so the tree must not go on showing a selection.
    if (choice.kind == CategoryTreeChoice::Kind::MainWithSubs) CategoryTree->Unselect();
    UpdateOk();
}

// Removes the chosen category, under the same restriction as choosing one. RightClickByKeyboard is
// attached to the same tree for use without a mouse.
void MouvementCT::OnCategoryRightClick(wxTreeEvent&) {
    if (IsNoCostOperation(m_kind) || !m_transferTarget.empty()) return;
    CategoryTree->UnselectAll();
    CategoryText->ChangeValue(wxString());
    UpdateOk();
}

void MouvementCT::OnCategoryLetter(wxCommandEvent&) {
    const wxString letter = LetterFromPicker();
    if (letter.empty()) return;
    wxTreeItemIdValue cookie;
    // Walks only the direct children of the root, so the letter is compared with main categories
    // and not with sub-categories.
    for (wxTreeItemId item = CategoryTree->GetFirstChild(m_treeRoot, cookie); item.IsOk();
         item = CategoryTree->GetNextChild(m_treeRoot, cookie)) {
        if (CategoryTree->GetItemText(item).Upper().StartsWith(letter)) {
            // Brings the item into view without choosing it; the category text does not change.
            CategoryTree->ScrollTo(item);
            break;
        }
    }
    UpdateOk();
}

void MouvementCT::OnCategoryManager(wxCommandEvent&) {
    if (!Data.ChooseCategory) return;
    const wxString chosen = Data.ChooseCategory(this, Data.Categories);
    if (!chosen.empty()) CategoryText->ChangeValue(chosen);
    // Filled again even when nothing was chosen, and the new root replaces the old one for later
    // searches by letter.
    m_treeRoot = FillCategoryTree(CategoryTree, wxString(), Data.Categories);
    UpdateOk();
}

// For dividends the text is an amount, and a bad one only turns the field red while the user goes
// on typing. For a number of shares a bad text is undone at once, with a message.
void MouvementCT::OnQuantityText(wxCommandEvent&) {
    const wxString text = QuantityText->GetValue();
    if (m_kind == ShareOperationKind::Dividends) {
        QuantityText->SetBackgroundColour(
            text.empty() || ParseAmountText(text, Data.CommaSeparator).ok ? *wxWHITE : *wxRED);
    } else if (IsQuantityText(text)) {
        // The last accepted text is what a refused key restores: a "." typed after "25" brings
        // back "25". The restoring call sends no event, so this handler does not call itself.
        m_quantity = text;
    } else {
        // Whole numbers only: a sign or a decimal point would give a wrong stored quantity.
        QuantityText->ChangeValue(m_quantity);
        // Replacing the text moves the caret, so it is put back at the end for typing to go on.
        QuantityText->SetInsertionPointEnd();
        wxMessageBox(_("Must be a number"), "Message", wxOK, this);
    }
    UpdateOk();
}

// Shared by the cost and fees fields; the event's source tells which one to colour. An empty field
// is not an error here, as UpdateOk decides whether it may stay empty.
void MouvementCT::OnAmountText(wxCommandEvent& event) {
    auto* field = event.GetEventObject() == CostText ? CostText : FeesText;
    const wxString text = field->GetValue();
    field->SetBackgroundColour(text.empty() || ParseAmountText(text, Data.CommaSeparator).ok ? *wxWHITE
                                                                                             : *wxRED);
    field->Refresh();
    UpdateOk();
}

// Checks the fields again and uses the state of the OK button as the verdict. wxID_NONE means
// nothing was written and the dialog stays open; any other code closes it: wxID_OK after a write,
// wxID_CANCEL for a duplicate or a failed modification, wxID_IGNORE for a failed new record.
int MouvementCT::Commit() {
    UpdateOk();
    if (!OkButton->IsEnabled() || !Data.YearDb || !Data.GeneralDb) return wxID_NONE;
    return Data.NewOperation ? RecordNew() : ModifyRecorded();
}

// The event is not skipped, so the standard OK handling of wxDialog does not close the window by
// itself; only the result of Commit does.
void MouvementCT::OnOk(wxCommandEvent&) {
    const int result = Commit();
    // A text that is no number was reported: the dialog stays open for the correction.
    if (result != wxID_NONE) EndModal(result);
}

namespace {

// The dialog's texts as the stored row; false (with the user's message) when one is not a number.
bool BuildRow(MouvementCT& dlg, ShareOperationKind kind, const wxString& date, ShareOperationRow& row,
              wxString& message) {
    const bool comma = dlg.Data.CommaSeparator;
    wxString cost, fees, dividend;
    if (kind == ShareOperationKind::Dividends) {
        // The amount of dividends is in the quantity field, so the cost and fees stay empty and
        // their hidden fields are not read.
        if (!CentsOf(dlg.QuantityText->GetValue(), comma, dividend, &message)) return false;
    } else if (!CentsOf(dlg.CostText->GetValue(), comma, cost, &message) ||
               !CentsOf(dlg.FeesText->GetValue(), comma, fees, &message)) {
        return false;
    }
    row.compte = dlg.Data.ShareAccount;
    row.dateOperation = date;
    // Stores the program's own name for the operation, not the label the user saw, so the row does
    // not depend on the language.
    row.operation = ShareOperationName(kind);
    row.titre = dlg.ShareText->GetValue();
    row.categorie = dlg.CategoryText->GetValue();
    row.note = dlg.NoteText->GetValue();
    // Receives the amounts already in cents, but the quantity as typed; the kind tells how they go
    // into the row. The row number is not set here: ModifyRecorded adds it.
    if (!FillShareAmounts(kind, dlg.QuantityText->GetValue(), cost, fees, dividend, row)) {
        message = _("Must be a number");
        return false;
    }
    return true;
}

// Leaves Data holding the stored forms: amounts are cents such as "1250", not the display text
// "12.50" that the fields show.
void CopyBack(MouvementCTDTX& data, const ShareOperationRow& row) {
    data.Ordinal = row.ordinal;
    data.Date = row.dateOperation;
    data.Operation = row.operation;
    data.Share = row.titre;
    data.Quantity = row.nombre;
    data.Cost = row.coutTitres;
    data.Fees = row.frais;
    data.Price = row.cours;
    data.Category = row.categorie;
    data.Note = row.note;
    data.Dividend = row.dividends;
    data.Mark = row.rapprochement;
}

} // namespace

int MouvementCT::RecordNew() {
    // A transfer writes two sides and has its own checks, so it leaves before BuildRow, which
    // would try to read the account name in the cost field as an amount.
    if (!m_transferTarget.empty()) return RecordTransfer();
    ShareOperationRow row;
    wxString message;
    if (!BuildRow(*this, m_kind, m_date, row, message)) {
        wxMessageBox(message, "Message", wxOK, this);
        return wxID_NONE;
    }
    ShareRecordOutcome outcome;
    try {
        // Done before anything is written. A duplicate closes the dialog with wxID_CANCEL, and
        // Data keeps what the opener gave.
        if (HasIdenticalShareOperation(*Data.YearDb, row)) {
            wxMessageBox(_("There is already an identical transaction in this account.\n\nIf this is a new "
                           "transation, include a distinctive note."),
                         "Message", wxOK, this);
            return wxID_CANCEL;
        }
        outcome = RecordShareOperation(*Data.YearDb, *Data.GeneralDb, row, Data.CashAccount);
    } catch (const wxSQLite3Exception&) {
        // An empty row number stands for failure, so exceptions and an outcome without a number
        // meet in the single test below.
        outcome.row.ordinal.clear();
    } catch (const OrdinalUnavailable&) {
        outcome.row.ordinal.clear();
    } catch (const std::invalid_argument&) {
        outcome.row.ordinal.clear();
    }
    if (outcome.row.ordinal.empty()) {
        wxMessageBox(_("Transaction not recorded. No changes made."), "Message", wxOK, this);
        return wxID_IGNORE;
    }
    if (outcome.twinWritten) {
        wxString text =
            _("A cash transaction with amount of A*mount and note 'N*ote' was recorded in account "
              "'A*ccount'");
        // The placeholders are replaced after the translation, so each language can put the
        // amount, note and account in its own order.
        long long cents = 0;
        ParseWholeNumber(outcome.twin.montant, cents);
        text.Replace("A*mount", Cents64ToAmountText(cents, Data.CommaSeparator));
        text.Replace("N*ote", outcome.twin.note);
        text.Replace("A*ccount", Data.CashAccount);
        wxMessageBox(text, "Message", wxOK, this);
    }
    // Reached only after a successful write, so the caller never finds an unrecorded row in Data.
    CopyBack(Data, outcome.row);
    return wxID_OK;
}

int MouvementCT::RecordTransfer() {
    long long quantity = 0;
    // Stricter than the check made while typing: "0" is a whole number but gives nothing to
    // transfer.
    if (!ParseWholeNumber(QuantityText->GetValue(), quantity) || quantity <= 0) {
        wxMessageBox(_("Must be a number"), "Message", wxOK, this);
        return wxID_NONE;
    }
    const ShareTransfer transfer{Data.ShareAccount, m_transferTarget, m_date, ShareText->GetValue(),
                                 quantity};
    ShareTransferOutcome outcome;
    bool failed = false;
    try {
        outcome = RecordShareTransfer(*Data.YearDb, *Data.GeneralDb, transfer, Data.YearFiles, Data.DataFolderName);
    } catch (const wxSQLite3Exception&) {
        failed = true;
    } catch (const OrdinalUnavailable&) {
        failed = true;
    } catch (const std::invalid_argument&) {
        failed = true;
    }
    if (failed) {
        wxMessageBox(_("Transaction not recorded. No changes made."), "Message", wxOK, this);
        // Unlike a quantity that is too large, a failed write closes the dialog.
        return wxID_IGNORE;
    }
    if (outcome.status == ShareTransferStatus::MoreThanHeld) {
        // The dialog stays open for a quantity the account can give.
        wxString text = _("Account 'A*ccount' holds N*umber shares of S*hare: no more can be transferred.");
        text.Replace("A*ccount", Data.ShareAccount);
        // Shows the number that can be given: with 10 shares held and 12 asked for, the message
        // says 10 and the user can correct the field.
        text.Replace("N*umber", wxString::Format("%lld", outcome.held));
        text.Replace("S*hare", transfer.share);
        wxMessageBox(text, "Message", wxOK, this);
        return wxID_NONE;
    }
    // Only the sending side goes back to the caller, as it belongs to the account this dialog was
    // opened for.
    CopyBack(Data, outcome.sent);
    return wxID_OK;
}

// Follows RecordNew without the search for an identical operation, and updates the existing row
// instead of adding one.
int MouvementCT::ModifyRecorded() {
    ShareOperationRow row;
    wxString message;
    if (!BuildRow(*this, m_kind, m_date, row, message)) {
        wxMessageBox(message, "Message", wxOK, this);
        return wxID_NONE;
    }
    // BuildRow leaves the number empty; this ties the new contents to the row that was opened.
    row.ordinal = Data.Ordinal;
    ShareModifyOutcome outcome;
    bool failed = false;
    try {
        outcome = ModifyShareOperation(*Data.YearDb, *Data.GeneralDb, row, Data.CashAccount);
    } catch (const wxSQLite3Exception&) {
        failed = true;
    } catch (const std::invalid_argument&) {
        failed = true;
    }
    if (failed) {
        wxMessageBox(_("Update of shares and cash transactions failed.\nNothing was changed"), "Message",
                     wxOK, this);
        return wxID_CANCEL;
    }
    // The linked cash transaction may have changed along with the row, and the user is told
    // because it belongs to another account's statement.
    if (outcome.twinChanged) wxMessageBox(_("The cash transaction was also modified"), "Message", wxOK, this);
    CopyBack(Data, outcome.row);
    return wxID_OK;
}
