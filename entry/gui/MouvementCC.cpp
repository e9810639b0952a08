#include "entry/gui/MouvementCC.h"

#include "common/Amounts.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/Dates.h"
#include "common/MembershipFee.h"
#include "common/gui/CalendarDays.h"
#include "common/gui/CategoryTree.h"
#include "common/gui/ChoixCompte.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/Lettres.h"
#include "common/gui/NameList.h"
#include "common/gui/RowKeys.h"
#include "entry/FieldRules.h"
#include "entry/Prototypes.h"
#include "entry/StoredTransaction.h"
#include "entry/ThirdPartyCompletion.h"
#include "entry/TransactionEntryQueries.h"
#include "entry/TransactionEntryRules.h"
#include "entry/gui/CAVCreditTransaction.h"
#include "entry/CompositeEntry.h"
#include "entry/EntryEndings.h"
#include "entry/DialogFields.h"
#include "entry/EntrySession.h"
#include "entry/gui/CompositeAmount.h"
#include "common/TextHelpers.h"
#include "datastore/SharedLists.h"
#include "datastore/gui/PleaseWaitScope.h"
#include "entry/gui/CompositeItemGrid.h"
#include "pending/gui/FutureTransaction.h"
#include "pending/gui/Repetition.h"
#include "reference/MostUsedTiers.h"
#include "reference/ThirdParties.h"
#include "common/gui/ScreenMetrics.h"
#include "reference/gui/Categories.h"
#include "common/gui/UnchosenList.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/display.h>
#include <wx/gbsizer.h>
#include <wx/generic/calctrlg.h>
#include <wx/grid.h>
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

namespace {

const wxColour kPickedDateColour(226, 226, 226);
const wxColour kRed(255, 0, 0);
const wxColour kWhite(255, 255, 255);

// The data object's term lists, translated to stored and back.
wxString StoredName(const MouvementCCDTX& d, const wxString& label) {
    return StoredTerm(label, d.TranslatedTerms, d.EnglishTerms);
}
wxString LabelOfStored(const MouvementCCDTX& d, const wxString& stored) {
    if (d.TranslatedTerms && d.EnglishTerms) {
        const int at = d.EnglishTerms->Index(stored);
        if (at != wxNOT_FOUND && at < static_cast<int>(d.TranslatedTerms->size()))
            return (*d.TranslatedTerms)[at];
    }
    return stored;
}

// What the user reads in the main window's box while OK's write waits for another program.
wxString RecordingTitle() {
    return _("Recording the transaction");
}

// The pending-copies question, asked at most once by the modification, in the middle of OK's write:
// the please-wait box and its hold on input end before it is asked, so that the question is never
// covered nor its answer dropped; the rest of the write, which may wait again, has a box of its own.
class AskPending : public PendingQuestion {
public:
    AskPending(wxWindow* parent, std::unique_ptr<PleaseWaitScope>& wait) : m_parent(parent), m_wait(wait) {}
    bool ApplyToPendingCopies() override {
        m_wait.reset();
        const bool yes = wxMessageBox(wxGetTranslation(kApplyToPendingQuestion), _("Message"), wxYES_NO,
                                      m_parent) == wxYES;
        m_wait = PleaseWaitScope::OverMainWindowOf(m_parent, RecordingTitle());
        return yes;
    }

private:
    wxWindow* m_parent;
    std::unique_ptr<PleaseWaitScope>& m_wait;
};

// The account picker and the life-insurance object for a transfer.
class DialogTransferChoices : public TransferChoices {
public:
    DialogTransferChoices(wxWindow* parent, const MouvementCCDTX& data) : m_parent(parent), m_data(data) {}
    bool ChooseReceivingAccount(const wxArrayString& offered, wxString& chosen) override {
        ChoixCompte picker(m_parent, _("Select account"), wxDefaultPosition, wxSize(400, 300), m_data.Font);
        ChoixCompteDTX d;
        d.database = m_data.YearDb;
        d.accounts = &offered;
        d.excludedAccount = m_data.Compte;
        d.dialogFont = m_data.Font;
        d.secondFont = m_data.Font;
        d.title = _("Account to credit"); // the chooser's window title
        picker.Data().CopyFrom(d);
        if (picker.ShowModal() != wxID_OK) return false;
        chosen = picker.Data().chosenAccount;
        return !chosen.empty();
    }
    bool ChooseLifeInsuranceObject(wxString& label) override {
        label = AskLifeInsuranceCredit(m_parent, m_data.Font);
        return !label.empty();
    }

private:
    wxWindow* m_parent;
    const MouvementCCDTX& m_data;
};

} // namespace

int RunTransactionDialog(wxWindow* parent, MouvementCCDTX& data) {
    MouvementCC dialog(parent, _("Financial account operation"), data.Font);
    dialog.Data.CopyFrom(data);
    const int result = dialog.ShowModal();
    data.CopyFrom(dialog.Data);
    return result;
}

MouvementCC::MouvementCC(wxWindow* parent, const wxString& title, const wxFont& font)
    : m_madeInFont(font) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, "dialog");
    // Each control takes the font as it is made: changing it afterwards had every control measured
    // and laid out again, one by one, the longest part of the dialog's first opening.
    if (font.IsOk()) SetFont(font);
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    FitToWorkArea();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // The date above it is picked in the calendar and only shown: the keys start at the third party.
    ThirdPartyText->SetFocus();
}

MouvementCC::~MouvementCC() {
    // A dialog destroyed without an ending keeps nothing half done.
    m_session.reset();
}

bool MouvementCC::TransactionOpen() const {
    return m_session && m_session->IsOpen();
}

void MouvementCC::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxGridBagSizer(0, 0);
    grid->SetEmptyCellSize(wxSize(5, 20));
    top->Add(grid, 0, wxALL, 0);
    grid->Add(5, 2, wxGBPosition(0, 0));
    grid->Add(5, 2, wxGBPosition(0, 7));
    const wxString heads[] = {_("Date"), _("Third party"), _("Amount"), _("Instrument"), _("Category")};
    for (int i = 0; i < 5; ++i)
        grid->Add(new wxStaticText(this, wxID_STATIC, heads[i]), wxGBPosition(0, i + 1), wxDefaultSpan,
                  wxALIGN_CENTER | wxALL, 5);
    BankLabel = new wxStaticText(this, wxID_STATIC, _("Bank of client check"));
    grid->Add(BankLabel, wxGBPosition(0, 6), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);

    DateText = new wxTextCtrl(this, ID_DATE, wxEmptyString, wxDefaultPosition, wxSize(110, -1),
                              wxTE_READONLY | wxTE_CENTRE);
    DateText->SetBackgroundColour(kRed);
    grid->Add(DateText, wxGBPosition(1, 1), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    auto* thirdRow = new wxBoxSizer(wxHORIZONTAL);
    ThirdPartyLetter = new wxBitmapButton(this, ID_THIRD_PARTY_LETTER, CompiledBitmap("A.xpm"));
    ThirdPartyText = new wxTextCtrl(this, ID_THIRD_PARTY, wxEmptyString, wxDefaultPosition, wxSize(160, -1));
    thirdRow->Add(ThirdPartyLetter, 0, wxALIGN_CENTER_VERTICAL);
    thirdRow->Add(ThirdPartyText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    grid->Add(thirdRow, wxGBPosition(1, 2), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    AmountText =
        new wxTextCtrl(this, ID_AMOUNT, wxEmptyString, wxDefaultPosition, wxSize(130, -1), wxTE_CENTRE);
    grid->Add(AmountText, wxGBPosition(1, 3), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    InstrumentText =
        new wxTextCtrl(this, ID_INSTRUMENT, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    InstrumentText->SetBackgroundColour(kPickedDateColour);
    grid->Add(InstrumentText, wxGBPosition(1, 4), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
    CategoryLetter = new wxBitmapButton(this, ID_CATEGORY_LETTER, CompiledBitmap("A.xpm"));
    CategoryText =
        new wxTextCtrl(this, ID_CATEGORY, wxEmptyString, wxDefaultPosition, wxSize(140, -1), wxTE_READONLY);
    CategoryText->SetBackgroundColour(kPickedDateColour);
    CategoriesButton = new wxBitmapButton(this, ID_CATEGORIES, CompiledBitmap("plus.xpm"));
    CategoriesButton->SetToolTip(_("Categories"));
    categoryRow->Add(CategoryLetter, 0, wxALIGN_CENTER_VERTICAL);
    categoryRow->Add(CategoryText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    categoryRow->Add(CategoriesButton, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(categoryRow, wxGBPosition(1, 5), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    BankText = new wxTextCtrl(this, ID_BANK, wxEmptyString, wxDefaultPosition, wxSize(160, -1));
    grid->Add(BankText, wxGBPosition(1, 6), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);

    auto* dateColumn = new wxBoxSizer(wxVERTICAL);
    DateCaption = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL);
    dateColumn->Add(DateCaption, 0, wxALIGN_CENTER | wxALL, 5);
    Calendar =
        new wxGenericCalendarCtrl(this, ID_CALENDAR, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                  wxCAL_MONDAY_FIRST | wxCAL_SEQUENTIAL_MONTH_SELECTION | wxSUNKEN_BORDER);
    dateColumn->Add(Calendar, 0, wxALIGN_CENTER | wxALL, 5);
    dateColumn->Add(5, 5);
    TransferButton = new wxButton(this, ID_TRANSFER, _("Account to account transfer"));
    dateColumn->Add(TransferButton, 0, wxALIGN_CENTER | wxALL, 5);
    grid->Add(dateColumn, wxGBPosition(2, 1), wxGBSpan(2, 1), wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    ThirdPartyList =
        new wxListBox(this, ID_THIRD_PARTIES, wxDefaultPosition, wxSize(200, 300), 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(ThirdPartyList);
    ThirdPartyList->SetToolTip(_("To remove an item from 'Most used' list, select it and right-click"));
    grid->Add(ThirdPartyList, wxGBPosition(2, 2), wxGBSpan(3, 1), wxALIGN_CENTER | wxALL, 5);
    CompositeButton = new wxButton(this, ID_COMPOSITE, _("Composite amount"));
    CompositeButton->SetToolTip(_("An amount formed from a number of items to be recorded (i.e. checks of a "
                                  "remittance, details of an expenses note)"));
    grid->Add(CompositeButton, wxGBPosition(2, 3), wxDefaultSpan, wxALIGN_CENTER | wxALL, 5);
    auto* reconciliation = new wxStaticBoxSizer(wxVERTICAL, this, _("Reconciliation"));
    NoReconciliation = new wxRadioButton(reconciliation->GetStaticBox(), ID_NO_RECONCILIATION, _("No"),
                                         wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    NoReconciliation->SetValue(true);
    BankStatement = new wxRadioButton(reconciliation->GetStaticBox(), ID_BANK_STATEMENT, _("Bank statement"));
    reconciliation->Add(NoReconciliation, 0, wxALL, 5);
    reconciliation->Add(BankStatement, 0, wxALL, 5);
    auto* noteBox = new wxStaticBoxSizer(wxVERTICAL, reconciliation->GetStaticBox(), _("Note"));
    // Children of the outer box: the toolkit's Tab never enters a box nested in another.
    NoteText = new wxTextCtrl(reconciliation->GetStaticBox(), ID_NOTE, wxEmptyString, wxDefaultPosition,
                              wxSize(170, -1));
    RepetitionButton = new wxButton(reconciliation->GetStaticBox(), ID_REPETITION, _("Repetition"));
    noteBox->Add(NoteText, 0, wxALL, 5);
    noteBox->Add(RepetitionButton, 0, wxALIGN_CENTER | wxALL, 5);
    reconciliation->Add(noteBox, 0, wxALL, 5);
    grid->Add(reconciliation, wxGBPosition(3, 3), wxDefaultSpan, wxALIGN_CENTER | wxALL, 10);
    InstrumentList = new wxListBox(this, ID_INSTRUMENTS, wxDefaultPosition, wxSize(200, 300), 0, nullptr,
                                   wxLB_SINGLE | wxLB_SORT);
    KeepUnchosenUntilPicked(InstrumentList);
    grid->Add(InstrumentList, wxGBPosition(2, 4), wxGBSpan(3, 1), wxALIGN_CENTER | wxALL, 5);
    CategoryTree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(200, 300),
                                  wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE);
    // Born in the dialog's font, the tree would still draw its labels in the toolkit's.
    GiveTreeItemsFont(CategoryTree, m_madeInFont);
    grid->Add(CategoryTree, wxGBPosition(2, 5), wxGBSpan(3, 1), wxALIGN_CENTER | wxALL, 5);
    BankList = new wxListBox(this, ID_BANKS, wxDefaultPosition, wxSize(160, 300), 0, nullptr,
                             wxLB_SINGLE | wxLB_SORT);
    KeepUnchosenUntilPicked(BankList);
    grid->Add(BankList, wxGBPosition(2, 6), wxGBSpan(3, 1), wxALIGN_CENTER | wxALL, 5);

    // Under the lists, across the first columns: in the calendar's column the French labels
    // widened it and pushed the category off a 1,024-pixel screen.
    AssociationBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Association"));
    wxWindow* box = AssociationBox->GetStaticBox();
    LedgerLabel = new wxStaticText(box, wxID_STATIC, _("General ledger #"));
    LedgerText =
        new wxTextCtrl(box, ID_LEDGER, wxEmptyString, wxDefaultPosition, wxSize(60, -1), wxTE_CENTRE);
    CardLabel = new wxStaticText(box, wxID_STATIC, _("Card #"));
    CardText = new wxTextCtrl(box, ID_CARD, wxEmptyString, wxDefaultPosition, wxSize(60, -1), wxTE_CENTRE);
    CardText->Enable(false);
    for (wxWindow* w : std::initializer_list<wxWindow*>{LedgerLabel, LedgerText, CardLabel, CardText})
        AssociationBox->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(AssociationBox, wxGBPosition(5, 1), wxGBSpan(1, 3), wxALIGN_LEFT | wxALL, 5);

    CompositeItemGrid = new wxGrid(this, ID_ITEM_GRID, wxDefaultPosition, wxDefaultSize,
                                   wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    CompositeItemGrid->SetDefaultColSize(50);
    CompositeItemGrid->SetDefaultRowSize(25);
    CompositeItemGrid->SetColLabelSize(25);
    CompositeItemGrid->SetRowLabelSize(50);
    CompositeItemGrid->CreateGrid(1, kCompositeGridColumns, wxGrid::wxGridSelectCells);
    CompositeItemGrid->DeleteRows(0);
    SetUpCompositeItemGrid(CompositeItemGrid);
    CompositeItemGrid->Hide();
    top->Add(CompositeItemGrid, 0, wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    OkButton->Enable(false);
    AbandonButton = new wxButton(this, wxID_CANCEL, _("Abandon"));
    buttons->AddButton(OkButton);
    buttons->AddButton(AbandonButton);
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 10);
    SetEscapeId(wxID_CANCEL);

    // The names not in view join the list once the dialog is drawn: its first paint shows the
    // user the dialog complete.
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        if (m_drawn) return;
        m_drawn = true;
        CallAfter([this] { ListEveryName(); });
    });
    TakeCalendarDaysByClickReturnOrSpace(Calendar, [this] { TakeCalendarDay(); });
    Calendar->Bind(wxEVT_CALENDAR_PAGE_CHANGED, &MouvementCC::OnCalendarPage, this);
    ThirdPartyText->Bind(wxEVT_CHAR, &MouvementCC::OnThirdPartyChar, this);
    ThirdPartyList->Bind(wxEVT_LISTBOX, &MouvementCC::OnThirdPartySelected, this);
    ThirdPartyList->Bind(wxEVT_RIGHT_UP, &MouvementCC::OnThirdPartyRightUp, this);
    RightClickByKeyboard(ThirdPartyList);
    ThirdPartyLetter->Bind(wxEVT_BUTTON, &MouvementCC::OnThirdPartyLetter, this);
    AmountText->Bind(wxEVT_TEXT, &MouvementCC::OnAmountText, this);
    AmountText->Bind(wxEVT_KILL_FOCUS, &MouvementCC::OnAmountLeft, this);
    AmountText->Bind(wxEVT_KEY_DOWN, &MouvementCC::OnAmountKey, this);
    InstrumentList->Bind(wxEVT_LISTBOX, &MouvementCC::OnInstrumentSelected, this);
    InstrumentText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Safely([this] { SetBookingDate(); }); });
    CategoryTree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &MouvementCC::OnCategoryRightClick, this);
    RightClickByKeyboard(CategoryTree);
    ChooseTreeItemsByClickReturnOrSpace(CategoryTree,
                                        [this](const wxTreeItemId& item) { ChooseCategoryItem(item); });
    CategoryLetter->Bind(wxEVT_BUTTON, &MouvementCC::OnCategoryLetter, this);
    CategoryText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtonStates(); });
    CategoriesButton->Bind(wxEVT_BUTTON, &MouvementCC::OnCategories, this);
    NoReconciliation->Bind(wxEVT_RADIOBUTTON, &MouvementCC::OnReconciliation, this);
    BankStatement->Bind(wxEVT_RADIOBUTTON, &MouvementCC::OnReconciliation, this);
    NoteText->Bind(wxEVT_TEXT, &MouvementCC::OnNoteText, this);
    LedgerText->Bind(wxEVT_TEXT, &MouvementCC::OnLedgerText, this);
    CardText->Bind(wxEVT_TEXT, &MouvementCC::OnCardText, this);
    BankText->Bind(wxEVT_TEXT, &MouvementCC::OnBankText, this);
    BankList->Bind(wxEVT_LISTBOX, &MouvementCC::OnBankSelected, this);
    TransferButton->Bind(wxEVT_BUTTON, &MouvementCC::OnTransfer, this);
    CompositeButton->Bind(wxEVT_BUTTON, &MouvementCC::OnCompositeAmount, this);
    RepetitionButton->Bind(wxEVT_BUTTON, &MouvementCC::OnRepetition, this);
    OkButton->Bind(wxEVT_BUTTON, &MouvementCC::OnOk, this);
    AbandonButton->Bind(wxEVT_BUTTON, &MouvementCC::OnAbandon, this);
    Bind(wxEVT_CLOSE_WINDOW, &MouvementCC::OnClose, this);
}

namespace {

// The caption with its middle blank made a line break: the button takes half the width.
wxString OnTwoLines(const wxString& caption) {
    const size_t middle = caption.length() / 2;
    size_t best = wxString::npos;
    for (size_t i = 0; i < caption.length(); ++i)
        if (caption[i] == ' ' && (best == wxString::npos || (i > middle ? i - middle : middle - i) <
                                                             (best > middle ? best - middle : middle - best)))
            best = i;
    if (best == wxString::npos) return caption;
    wxString lines = caption;
    lines[best] = '\n';
    return lines;
}

} // namespace

namespace {
// The narrowest the third party's field and list become on the smallest screen.
constexpr int kLeastThirdPartyWidth = 100;
} // namespace

void MouvementCC::FitToWorkArea() {
    // The fields a user reads before OK keep their widths on any screen: the third party, the
    // category and the category tree. On a narrow screen the room comes from elsewhere, step by
    // step: the long button captions go on two lines and the note narrows, then the lists of short
    // names (instruments, banks) and the third parties' list down to its field's width.
    struct Column {
        wxWindow* list;
        wxWindow* text;
        int listWidth; // as designed
        int textWidth;
        int leastList; // as narrow as it may go
        int leastText;
    };
    // The instruments are short names, but each is read whole: the list narrows no further than its
    // longest (it is filled later, from the same labels).
    const int instrumentsLeast = ListWidthForNames(
        InstrumentList, Data.InstrumentLabels ? *Data.InstrumentLabels : wxArrayString(), 120);
    // The field shows any label of the account type's instruments whole, a recorded row's among them
    // ("Transfer received"): it narrows no further than the longest, which costs the column nothing
    // while the list below it is as wide.
    const int instrumentFieldLeast = FieldWidthForNames(
        InstrumentText,
        InstrumentFieldLabels(Data.InstrumentLabels, Data.InstrumentNames, Data.TranslatedTerms, Data.EnglishTerms),
        120);
    const Column columns[] = {
        {ThirdPartyList, ThirdPartyText, 200, 160, 170, 160},
        {InstrumentList, InstrumentText, std::max(200, instrumentsLeast), std::max(200, instrumentFieldLeast),
         instrumentsLeast, instrumentFieldLeast},
        {CategoryTree, CategoryText, 200, 140, 200, 140},
        {BankList, BankText, 160, 160, 100, 100}};
    const wxString transfer = _("Account to account transfer");
    const wxString composite = _("Composite amount");
    const auto setCaptions = [this](const wxString& transferCaption, const wxString& compositeCaption) {
        if (TransferButton->GetLabel() != transferCaption) TransferButton->SetLabel(transferCaption);
        if (CompositeButton->GetLabel() != compositeCaption) CompositeButton->SetLabel(compositeCaption);
        for (wxWindow* button : std::initializer_list<wxWindow*>{TransferButton, CompositeButton}) {
            button->InvalidateBestSize();
            button->SetMinSize(wxDefaultSize);
        }
    };
    setCaptions(transfer, composite);
    // The hint over the calendar as the opener wrote it, on its own lines.
    if (DateCaption->GetLabel() != Data.Hint) DateCaption->SetLabel(Data.Hint);
    const wxString bankCaption = _("Bank of client check");
    if (BankLabel->GetLabel() != bankCaption) BankLabel->SetLabel(bankCaption);
    // The columns' own borders, as designed (the reconciliation box keeps a wider one).
    auto* grid = wxDynamicCast(GetSizer()->GetItem(size_t(0))->GetSizer(), wxGridBagSizer);
    wxSizerItem* instrumentItem = grid ? grid->FindItemAtPosition(wxGBPosition(0, 4)) : nullptr;
    auto* instrumentHeading =
        instrumentItem ? wxDynamicCast(instrumentItem->GetWindow(), wxStaticText) : nullptr;
    const wxString instrumentCaption = _("Instrument");
    if (instrumentHeading && instrumentHeading->GetLabel() != instrumentCaption)
        instrumentHeading->SetLabel(instrumentCaption);
    const auto setBorders = [grid](int border) {
        if (!grid) return;
        for (wxSizerItem* item : grid->GetChildren())
            if (item->GetBorder() > 0) item->SetBorder(item->GetBorder() >= 10 ? 2 * border : border);
    };
    // The spacers at the dialog's two edges close up with the columns.
    const auto setEdges = [grid](int width) {
        for (const int column : {0, 7})
            if (wxSizerItem* edge = grid ? grid->FindItemAtPosition(wxGBPosition(0, column)) : nullptr)
                if (edge->IsSpacer() && edge->GetSpacer().x != width) edge->AssignSpacer(width, 2);
    };
    setBorders(5);
    setEdges(5);
    NoteText->SetMinSize(wxSize(170, NoteText->GetMinSize().y));
    for (const Column& c : columns) {
        c.list->SetMinSize(wxSize(c.listWidth, c.list->GetMinSize().y));
        c.text->SetMinSize(wxSize(c.textWidth, c.text->GetMinSize().y));
    }
    // The frame's border is left over the work area too.
    const int available = DisplayWorkArea().GetWidth() - 16;
    const auto excess = [this, available] { return GetSizer()->CalcMin().GetWidth() - available; };
    if (excess() <= 0) return;
    setCaptions(OnTwoLines(transfer), OnTwoLines(composite));
    NoteText->SetMinSize(wxSize(110, NoteText->GetMinSize().y));
    // The lists give up the rest in turn, a few pixels at a time, each down to its least width.
    bool narrowed = true;
    while (excess() > 0 && narrowed) {
        narrowed = false;
        for (const Column& c : columns) {
            if (!c.list->IsShown() || excess() <= 0) continue;
            const wxSize list = c.list->GetMinSize(), text = c.text->GetMinSize();
            if (list.x > c.leastList) {
                c.list->SetMinSize(wxSize(std::max(c.leastList, list.x - 10), list.y));
                narrowed = true;
            }
            if (text.x > c.leastText) {
                c.text->SetMinSize(wxSize(std::max(c.leastText, text.x - 10), text.y));
                narrowed = true;
            }
        }
    }
    // A "Checking Pro" account's bank column in the General font's usual size still leaves the
    // dialog wider than the smallest screen: the bank's caption goes on two lines, as wide as its
    // list, and the columns close up.
    if (excess() <= 0) return;
    BankLabel->SetLabel(OnTwoLines(bankCaption));
    if (excess() <= 0) return;
    // A heading wider than its list (the French "Moyen de paiement") goes on two lines as well.
    if (instrumentHeading) instrumentHeading->SetLabel(OnTwoLines(instrumentCaption));
    if (excess() <= 0) return;
    setBorders(2);
    // Last, the columns close up to a pixel, then give up a little more: the third parties' list,
    // whose long names are cut already, down to its field's width; the instruments' list the room
    // kept for a scroll bar, which the toolkit lays over its rows; the banks' list.
    if (excess() > 0) {
        setBorders(1);
        setEdges(1);
    }
    const wxArrayString instruments = Data.InstrumentLabels ? *Data.InstrumentLabels : wxArrayString();
    const int instrumentsWhole = RowsWidthForNames(InstrumentList, instruments);
    // The field narrows with its list, down to `textLeast`.
    const auto giveUp = [&excess](const Column& c, int least, int textLeast = 0) {
        if (excess() <= 0 || !c.list->IsShown()) return;
        const int width = std::max(least, c.list->GetMinSize().x - excess());
        if (width >= c.list->GetMinSize().x) return;
        c.list->SetMinSize(wxSize(width, c.list->GetMinSize().y));
        c.text->SetMinSize(
            wxSize(std::max(textLeast, std::min(c.text->GetMinSize().x, width)), c.text->GetMinSize().y));
    };
    giveUp(columns[0], columns[0].leastText);
    // The hint over the calendar (the French one is wider than the calendar) goes on more lines.
    const int calendarWidth = Calendar->GetBestSize().GetWidth();
    if (excess() > 0 && DateCaption->GetBestSize().GetWidth() > calendarWidth)
        DateCaption->Wrap(calendarWidth);
    giveUp(columns[1], std::min(instrumentsLeast, instrumentsWhole), instrumentFieldLeast);
    giveUp(columns[3], columns[3].leastList - 20);
    // The instrument field's label is read whole, while a third party's name may run on past its
    // field as the user types it: beside the bank column of client checks (a "Checking Pro"
    // account), which still wants room in French, the third party's field and list give it.
    if (BankList->IsShown()) giveUp(columns[0], kLeastThirdPartyWidth, kLeastThirdPartyWidth);
    // Only where nothing else is left to give may the instruments' list go below its longest name,
    // never below the field's width.
    giveUp(columns[1], instrumentFieldLeast, instrumentFieldLeast);
}

// ---- the dialog's one database transaction, and its one ending ----

void MouvementCC::Safely(const std::function<void()>& work) {
    if (m_ended) return;
    try {
        work();
    } catch (const wxSQLite3Exception&) {
        End(kResultAbandon, false, wxGetTranslation(kNotRecordedMessage));
    } catch (const OrdinalUnavailable&) {
        End(kResultAbandon, false, wxGetTranslation(kNotRecordedMessage));
    }
}

void MouvementCC::End(int result, bool keep, const wxString& message, long messageStyle) {
    if (m_ended) return;
    m_ended = true;
    wxString said = message;
    bool kept = false;
    if (m_session) {
        const SessionEnd end = EndSession(*m_session, keep);
        kept = end.kept;
        if (keep && !kept) {
            // Undone: what the handlers wrote is lost, and the user is told.
            result = kResultAbandon;
            said = end.message;
        }
    }
    // Names the composite's items brought in are in Tiers now (the items that used them are).
    if (kept && m_itemThirdPartiesCopied && Data.ThirdParties) {
        try {
            // A name typed for an item that was not kept is in no row.
            JoinSharedList(Data.ThirdParties, StoredThirdParties(*m_yearDb, m_itemThirdParties));
        } catch (const wxSQLite3Exception&) {
            // The list is only an offer: it is read from the file again when the year is opened.
        }
    }
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
    if (!said.empty()) wxMessageBox(said, _("Message"), messageStyle, this);
}

EntryContext MouvementCC::Context() const {
    return EntryContextFrom(Data);
}

// ---- filling ----

int MouvementCC::ShowModal() {
    TransferDataToWindow();
    if (m_ended) return GetReturnCode();
    return wxDialog::ShowModal();
}

void MouvementCC::FailFilling(const wxSQLite3Exception& e) {
    if (!IsLockedByAnotherProgram(e)) {
        End(kResultAbandon, false, wxGetTranslation(kNotRecordedMessage));
        return;
    }
    wxArrayString files;
    files.Add(MainFileOf(*m_yearDb));
    files.Add(Data.NextYearDatabase);
    End(kResultAbandon, false, FileInUseMessage(FileLockedByAnotherProgram(files)), wxOK | wxICON_WARNING);
}

bool MouvementCC::TransferDataToWindow() {
    // The toolkit initialises a dialog again each time it is shown: the dialog is filled, and
    // its transaction begun, once.
    if (m_filled) return wxDialog::TransferDataToWindow();
    m_filled = true;
    m_yearDb = Data.YearDb;
    m_generalDb = Data.GeneralDb;
    m_modify = !Data.NewTransaction;
    m_groupHead = IsGroupCategory(Data.Categorie);
    DateCaption->SetLabel(Data.Hint);
    m_today = Data.Today.empty() ? TodayIso() : Data.Today;
    if (Data.Font.IsOk() && !(m_madeInFont.IsOk() && SameFont(m_madeInFont, Data.Font)))
        ApplyFontRecursively(this, Data.Font);
    if (!m_yearDb || !m_generalDb) {
        End(kResultAbandon, false);
        return wxDialog::TransferDataToWindow();
    }
    try {
        m_session = std::make_unique<EntrySession>(*m_yearDb, Data.NextYearDatabase);
        // The shared lists the handlers change before OK: given back should everything be undone.
        for (wxArrayString* list : {Data.Categories, Data.MostUsedThirdParties})
            if (list) m_session->FollowList(*list);
        m_warnFuture = FutureWarningPreference(*m_generalDb);

        const bool association = Data.MemberCards || Data.GeneralLedger;
        AssociationBox->GetStaticBox()->Show(association);
        AssociationBox->ShowItems(association);
        CardLabel->Show(Data.MemberCards);
        CardText->Show(Data.MemberCards);
        LedgerLabel->Show(Data.GeneralLedger);
        LedgerText->Show(Data.GeneralLedger);

        EntryCalendarInput when;
        when.firstMonth = Data.FirstMonth;
        when.lastMonth = Data.LastMonth;
        when.firstYear = Data.FirstYear;
        when.lastYear = Data.LastYear;
        when.modify = m_modify;
        when.operationDate = Data.DateOperation;
        when.yearLabels = Data.YearLabels;
        when.newestYearLabel = Data.NewestYearLabel;
        when.previousMonth = Data.PreviousMonth;
        when.todayIso = m_today;
        const EntryCalendar calendar = PlanEntryCalendar(when);
        Calendar->SetDateRange(DateFromIsoText(calendar.firstDay), DateFromIsoText(calendar.lastDay));
        Calendar->SetDate(DateFromIsoText(calendar.shownDay));
        if (calendar.lastMonthInLastYear)
            wxMessageBox(LastMonthInLastYearMessage(Data.LastMonth), _("Message"), wxOK, this);
        if (Data.BankStatementView) {
            BankStatement->SetValue(true);
            Data.Rapprochement = "r";
        }
        m_filling = true;
        if (Data.MemberCards) {
            const wxString card = MemberCardNumberPart(*m_yearDb, Data.Tier, Data.FirstYear);
            Data.CardNumber = card;
            if (!card.empty()) CardText->ChangeValue(card);
        }
        if (Data.GeneralLedger && m_modify) {
            const wxString number =
                LedgerNumberOfRow(*m_yearDb, Data.Tier, Data.DateOperation,
                                  AmountTextToCentsText(Data.Montant, Data.CommaSeparator));
            Data.NumGrandLivre = number;
            if (!number.empty()) LedgerText->ChangeValue(number);
        }
        m_filling = false;
        if (m_groupHead) {
            AmountText->Enable(false);
            NoteText->Enable(false);
            m_savedGroupNote = Data.Note;
            if (Data.Nature == "Global") LedgerText->Hide();
        }
        const bool clientChecks = OffersClientCheckBank(Data.AccountType, Data.FirstYear, Data.LastYear);
        BankList->Clear();
        if (clientChecks && Data.Banks && !Data.Banks->empty()) BankList->Append(*Data.Banks);
        BankText->ChangeValue(wxString());
        BankLabel->Show(clientChecks);
        BankText->Show(clientChecks);
        BankList->Show(clientChecks);
        FitToWorkArea();
        Layout();
        GetSizer()->SetSizeHints(this);
        Fit();
    } catch (const wxSQLite3Exception& e) {
        FailFilling(e);
        return wxDialog::TransferDataToWindow();
    }
    // Set up before the dialog is shown, which then comes up complete at its first drawing.
    SetUp();
    return wxDialog::TransferDataToWindow();
}

void MouvementCC::CompleteSetUp() {
    SetUp();
    ListEveryName();
}

void MouvementCC::SetUp() {
    if (m_setUpDone || m_ended) return;
    m_setUpDone = true;
    Safely([this] {
        if (m_modify && Data.RowHeight > 0) {
            const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
            const int y =
                DialogTopBesideRow(Data.RowPosition, Data.RowHeight, screen.GetHeight(), GetSize().y);
            SetPosition(wxPoint(GetPosition().x, y));
        }
        m_otherAccounts.Clear();
        if (Data.AccountType != "Life Insurance") {
            m_otherAccounts = OtherAccounts(*m_yearDb, Data.Compte);
            if (m_otherAccounts.empty()) TransferButton->Hide();
        }
        InstrumentList->Clear();
        if (Data.InstrumentLabels && !Data.InstrumentLabels->empty())
            InstrumentList->Append(*Data.InstrumentLabels);
        m_offeredNames = Data.InstrumentNames ? *Data.InstrumentNames : wxArrayString();
        m_offeredDirections = Data.InstrumentDirections ? *Data.InstrumentDirections : wxArrayString();

        // The most-used names take the rows the list shows without scrolling, less two. The dialog
        // is not shown yet and GTK lays a list's rows out only once it is: the rows are counted
        // from the height of a line of text and the row's padding (a list filled with rows to hit
        // them found none, and took 10 to 20 ms to find it).
        ThirdPartyList->Clear();
        const int height = ThirdPartyList->GetClientSize().y;
        const int rowHeight = ThirdPartyList->GetTextExtent("Ag").y + 8;
        const int lastFitting = rowHeight > 0 ? (height - 1) / rowHeight : 0;
        const size_t mostUsed = Data.MostUsedThirdParties ? Data.MostUsedThirdParties->size() : 0;
        const MostUsedLayout layout = LayOutMostUsed(lastFitting, mostUsed);
        // The names in view, whatever the most used take of them: a book's names may run to the ten
        // thousand, read and listed once the dialog is drawn (ListEveryName).
        const size_t inView = static_cast<size_t>(lastFitting) + 2;
        wxArrayString firstNames;
        if (Data.ThirdPartiesToRead)
            firstNames = Data.ThirdPartiesToRead->First(*m_yearDb, inView);
        else
            for (size_t i = 0; Data.ThirdParties && i < inView && i < Data.ThirdParties->size(); ++i)
                firstNames.Add((*Data.ThirdParties)[i]);
        const wxArrayString rows = ThirdPartyRows(layout, Data.MostUsedThirdParties, &firstNames);
        if (!rows.empty()) ThirdPartyList->Append(rows);
        m_namesListed = firstNames.size();
        m_firstFullListRow = layout.firstFullListRow;
        static const wxArrayString kNoNames;
        m_completion =
            std::make_unique<ThirdPartyCompletion>(Data.ThirdParties ? *Data.ThirdParties : kNoNames);

        if (Data.Categories && !Data.Categories->empty())
            m_root = FillCategoryTree(CategoryTree, wxString(), Data.Categories);
        m_amountAccepted = true;
        SetTitle(Data.Compte);

        if (m_modify) {
            const MovementTable table = MovementTableFromName(Data.Table.empty() ? "Mouvements" : Data.Table);
            m_opening = ReadMovement(*m_yearDb, table, Data.Ordinal);
            const ModificationLocks locks = LocksOfModifiedRow(Data.AccountType, Data.Instrument, Data.Categorie,
                                                               m_opening && IsTransferRow(*m_yearDb, *m_opening));
            if (locks.compositeOff) CompositeButton->Enable(false);
            if (locks.repetitionHidden) RepetitionButton->Hide();
            if (locks.listsOff) {
                CategoryTree->Enable(false);
                ThirdPartyList->Enable(false);
                InstrumentList->Enable(false);
            }
            m_filling = true;
            DateText->ChangeValue(IsoToDisplayDate(Data.DateOperation, Data.DateOrder));
            DateText->SetBackgroundColour(kPickedDateColour);
            ThirdPartyText->ChangeValue(Data.Tier);
            ThirdPartyText->SetInsertionPointEnd();
            AmountText->ChangeValue(Data.Montant);
            InstrumentText->ChangeValue(LabelOfStored(Data, Data.Instrument));
            m_openingMark = m_opening ? m_opening->rapprochement : Data.Rapprochement;
            (m_openingMark.empty() ? NoReconciliation : BankStatement)->SetValue(true);
            if (!m_openingMark.empty()) Data.Rapprochement = m_openingMark;
            CategoryText->ChangeValue(Data.Categorie);
            ShowCategory(Data.Categorie);
            NoteText->ChangeValue(Data.Note);
            m_filling = false;
        }
        Layout();
        Fit();
        UpdateButtonStates();
    });
}

void MouvementCC::ListEveryName() {
    if (m_everyNameListed || !m_setUpDone || m_ended) return;
    Safely([this] {
        if (Data.ThirdPartiesToRead) SortIfUnsorted(Data.ThirdPartiesToRead->Of(*m_yearDb));
        static const wxArrayString kNoNames;
        const wxArrayString& names = Data.ThirdParties ? *Data.ThirdParties : kNoNames;
        // The names listed first begin the whole list; were they others (the year's names changed
        // in between), they give way to the whole list.
        const unsigned first = static_cast<unsigned>(m_firstFullListRow);
        size_t listed = m_namesListed;
        bool same = listed <= names.size() && first + listed <= ThirdPartyList->GetCount();
        for (size_t i = 0; same && i < listed; ++i)
            same = ThirdPartyList->GetString(first + static_cast<unsigned>(i)) == names[i];
        if (!same) {
            while (ThirdPartyList->GetCount() > first)
                ThirdPartyList->Delete(ThirdPartyList->GetCount() - 1);
            listed = 0;
        }
        // Straight from the shared list, no copy of it made.
        if (listed < names.size())
            ThirdPartyList->Append(static_cast<unsigned>(names.size() - listed), &names[listed]);
        m_namesListed = names.size();
        m_everyNameListed = true;
    });
}

// ---- rules ----

void MouvementCC::UpdateButtonStates() {
    if (!m_setUpDone || m_ended) return;
    if (m_groupHead) RepetitionButton->Enable(false);
    EntryRulesState s;
    s.accountType = Data.AccountType;
    s.account = Data.Compte;
    s.firstMonth = Data.FirstMonth;
    s.otherAccounts = &m_otherAccounts;
    s.translatedTerms = Data.TranslatedTerms;
    s.englishTerms = Data.EnglishTerms;
    s.date = DateText->GetValue();
    s.thirdParty = ThirdPartyText->GetValue();
    s.amount = AmountText->GetValue();
    s.instrument = InstrumentText->GetValue();
    s.category = CategoryText->GetValue();
    s.bank = BankText->IsShown() ? BankText->GetValue() : wxString();
    s.amountAccepted = m_amountAccepted;
    s.ledgerAccepted = m_ledgerAccepted;
    s.groupHead = m_groupHead;
    const ButtonStates b = EvaluateButtons(s);
    if (!b.refusal.empty()) {
        // Said once per name: the rules run after every key, and the field keeps the name.
        if (b.refusal != m_lastRefusal) {
            m_lastRefusal = b.refusal;
            wxMessageBox(b.refusal, _("Message"), wxOK, this);
            ThirdPartyText->SetFocus();
        }
    } else {
        m_lastRefusal.clear();
    }
    if (!b.changeButtons) return;
    if (b.showRepetition && !RepetitionButton->IsShown()) RepetitionButton->Show();
    OkButton->Enable(b.okEnabled);
    RepetitionButton->Enable(b.repetitionEnabled);
}

void MouvementCC::SetBookingDate() {
    if (m_filling || Data.DateOperation.empty() || !m_yearDb) return;
    Data.DateComptabilisation = BookingDateFor(*m_yearDb, Data.Compte, Data.Instrument, Data.DateOperation);
}

void MouvementCC::ShowCategory(const wxString& category) {
    if (!m_root.IsOk() || category.empty()) return;
    const wxString main = category.BeforeFirst(':');
    const wxString sub = category.Contains(":") ? category.AfterFirst(':') : wxString();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = CategoryTree->GetFirstChild(m_root, cookie); item.IsOk();
         item = CategoryTree->GetNextChild(m_root, cookie)) {
        if (CategoryTree->GetItemText(item) != main) continue;
        if (sub.empty()) {
            if (!CategoryTree->IsVisible(item)) CategoryTree->ScrollTo(item);
            return;
        }
        wxTreeItemIdValue c2;
        for (wxTreeItemId child = CategoryTree->GetFirstChild(item, c2); child.IsOk();
             child = CategoryTree->GetNextChild(item, c2))
            if (CategoryTree->GetItemText(child) == sub) CategoryTree->EnsureVisible(child);
        return;
    }
}

void MouvementCC::PutCategory(const wxString& category) {
    Data.Categorie = category;
    CategoryText->ChangeValue(category);
    m_changes.categoryChanged = true;
}

void MouvementCC::ApplyPrototype(const wxString& thirdParty) {
    const PrototypeFill fill =
        FillFromPrototype(thirdParty, Data.PrototypeThirdParties, Data.PrototypeInstruments,
                          Data.PrototypeCategories, Data.PrototypeBanks, m_offeredNames, m_offeredDirections,
                          Data.CardPaymentSystem, Data.TranslatedTerms, Data.EnglishTerms);
    if (!fill.found) {
        InstrumentText->ChangeValue(wxString());
        CategoryText->ChangeValue(wxString());
        return;
    }
    if (!fill.instrumentOffered) {
        Data.Instrument.clear();
        InstrumentText->ChangeValue(wxString());
        Data.Categorie.clear();
        CategoryText->ChangeValue(wxString());
        Data.DebitCredit.clear();
        return;
    }
    InstrumentText->ChangeValue(fill.instrumentLabel);
    BankText->ChangeValue(fill.bank);
    Data.Instrument = fill.instrument;
    PutCategory(fill.category);
    Data.DebitCredit = fill.direction;
    m_changes.instrumentChanged = true;
    SetBookingDate();
    ShowCategory(fill.category);
}

// ---- handlers ----

void MouvementCC::TakeCalendarDay() {
    const wxString chosen = Calendar->GetDate().Format("%Y-%m-%d");
    // A double click chooses its day twice: once is enough, and the warning of a future date too.
    if (chosen == Data.DateOperation && !DateText->GetValue().empty()) return;
    Safely([this, &chosen] {
        Data.DateOperation = chosen;
        DateText->ChangeValue(IsoToDisplayDate(Data.DateOperation, Data.DateOrder));
        DateText->SetBackgroundColour(kPickedDateColour);
        DateText->Refresh();
        m_changes.dateChanged = true;
        const DayChoice day = ChooseOperationDay(*m_yearDb, Context(), Data.DateOperation, Data.Instrument,
                                                 m_today, m_warnFuture);
        if (!day.insideYear) {
            DateText->ChangeValue(wxString());
            DateText->SetBackgroundColour(kRed);
            Data.DateOperation.clear();
            OkButton->Enable(false);
            wxMessageBox(wxGetTranslation(kOtherExerciseMessage), _("Message"), wxOK, this);
            return;
        }
        if (day.warnFuture) {
            FutureTransaction warning(this, _("Future transaction"));
            FutureTransactionDTX d;
            d.GeneralDatabase = m_generalDb;
            d.Font = Data.Font;
            d.FutureWarningEnabled = m_warnFuture;
            const wxPoint at = ClientToScreen(Calendar->GetPosition());
            d.PositionX = at.x + Calendar->GetSize().x;
            d.PositionY = at.y;
            warning.Data.CopyFrom(d);
            if (warning.ShowModal() == wxID_OK) m_warnFuture = warning.Data.FutureWarningEnabled;
        }
        Data.DateComptabilisation = day.bookingDate;
        UpdateButtonStates();
    });
}

void MouvementCC::OnCalendarPage(wxCalendarEvent&) {
    DateText->ChangeValue(wxString());
    DateText->SetBackgroundColour(kRed);
    DateText->Refresh();
    Data.DateOperation.clear();
    OkButton->Enable(false);
}

void MouvementCC::OnThirdPartyChar(wxKeyEvent& event) {
    const int unicode = static_cast<int>(event.GetUnicodeKey());
    const int charCode = CompletionCharCode(unicode == WXK_NONE ? 0 : unicode, event.GetKeyCode());
    if (charCode < 0) {
        event.Skip(); // Tab, Enter and the like keep their usual meaning
        return;
    }
    TypeInThirdParty(charCode, event.GetKeyCode());
}

void MouvementCC::TypeInThirdParty(int charCode, int keyCode) {
    if (!m_completion) return;
    // The completion searches every name, and the list shows the one found.
    ListEveryName();
    Safely([&] {
        if (ThirdPartyList->GetSelection() != wxNOT_FOUND) ThirdPartyList->SetSelection(wxNOT_FOUND);
        const CompletionStep step = m_completion->Key(charCode, keyCode, ThirdPartyText->GetValue());
        if (!step.handled) return;
        if (step.setText) {
            ThirdPartyText->ChangeValue(step.text);
            ThirdPartyText->SetInsertionPoint(step.caret);
        }
        if (step.cleared && ThirdPartyList->GetCount() > 0) ThirdPartyList->SetFirstItem(0);
        m_thirdPartyFromList = false;
        if (step.searched) {
            if (step.matched) {
                Data.Tier = step.name;
                m_thirdPartyFromList = true;
                const int row = ThirdPartyList->FindString(step.name, true);
                if (row != wxNOT_FOUND) ThirdPartyList->SetFirstItem(row);
                if (!m_changes.groupEdited) {
                    if (m_groupHead) {
                        InstrumentText->ChangeValue(wxString());
                    } else {
                        ApplyPrototype(step.name);
                    }
                }
            } else {
                Data.Tier = ThirdPartyText->GetValue();
                // A composite's instrument and category come from its items, whoever the third party.
                if (!m_groupHead) {
                    InstrumentText->ChangeValue(wxString());
                    CategoryText->ChangeValue(wxString());
                    Data.Categorie.clear();
                }
            }
            Data.CardNumber = MemberCardNumberPart(*m_yearDb, Data.Tier, Data.FirstYear);
            ProposeMemberCard();
        } else {
            Data.Tier = ThirdPartyText->GetValue();
        }
        m_changes.thirdPartyTyped = !ThirdPartyText->GetValue().empty();
        UpdateButtonStates();
    });
}

void MouvementCC::OnThirdPartySelected(wxCommandEvent&) {
    const int row = ThirdPartyList->GetSelection();
    if (row == wxNOT_FOUND) return;
    const wxString name = ThirdPartyList->GetString(row);
    if (name == kMostUsedSeparator) {
        ThirdPartyList->SetSelection(wxNOT_FOUND);
        return;
    }
    Safely([&] {
        m_changes.thirdPartyTyped = true;
        m_thirdPartyFromList = true;
        ThirdPartyText->ChangeValue(name);
        ThirdPartyText->SetInsertionPointEnd();
        Data.Tier = name;
        static const wxArrayString kNoNames;
        m_completion =
            std::make_unique<ThirdPartyCompletion>(Data.ThirdParties ? *Data.ThirdParties : kNoNames);
        const wxString card = MemberCardNumberPart(*m_yearDb, name, Data.FirstYear);
        if (!card.empty()) Data.CardNumber = card;
        if (!m_groupHead) ApplyPrototype(name);
        ProposeMemberCard();
        UpdateButtonStates();
    });
}

void MouvementCC::ProposeMemberCard() {
    // The field opens when a fee's category is picked: a prototype may since have emptied the
    // category, and a card proposed for the previous name would be stored for this one.
    if (!CardText->IsShown() || !CardText->IsEnabled()) return;
    CardText->ChangeValue(ProposedMemberCardNumber(*m_yearDb, ThirdPartyText->GetValue(), Data.FirstYear));
    Data.CardNumber = CardText->GetValue();
}

void MouvementCC::OnThirdPartyRightUp(wxMouseEvent& event) {
    event.Skip();
    const int row = ThirdPartyList->GetSelection();
    if (!IsMostUsedRow(row, m_firstFullListRow) || !Data.MostUsedThirdParties) return;
    const wxString name = ThirdPartyList->GetString(row);
    wxString question = _("Delete 'T*ier'?");
    question.Replace("T*ier", name);
    if (wxMessageBox(question, wxString(), wxYES_NO, this) != wxYES) return;
    Safely([&] {
        // Made again, it finds the name gone from the shared list already.
        wxArrayString* shortlist = Data.MostUsedThirdParties;
        m_session->WriteAgainOnRetry(
            [shortlist, name](wxSQLite3Database& db) { RemoveMostUsedTier(db, *shortlist, name); });
        ThirdPartyList->Delete(row);
        --m_firstFullListRow;
        ThirdPartyText->ChangeValue(wxString());
        UpdateButtonStates();
    });
}

void MouvementCC::OnThirdPartyLetter(wxCommandEvent&) {
    ListEveryName();
    InitLetterGridGlobals();
    Lettres picker(this, wxString(),
                   wxPoint(GetPosition().x + ThirdPartyList->GetPosition().x, GetPosition().y));
    const int letter = picker.ShowModal();
    if (letter > 0) {
        const int row = ThirdPartyLetterRow(ThirdPartyList->GetStrings(), m_firstFullListRow, wxChar(letter));
        if (row >= 0) ThirdPartyList->SetFirstItem(row);
    }
    ThirdPartyList->SetFocus();
}

void MouvementCC::OnAmountText(wxCommandEvent&) {
    if (m_filling) return;
    const wxString text = AmountText->GetValue();
    const ParsedAmount parsed = ParseAmountText(text, Data.CommaSeparator);
    m_amountAccepted = parsed.ok;
    AmountText->SetBackgroundColour(parsed.ok || text.empty() ? kWhite : kRed);
    AmountText->Refresh();
    if (parsed.ok) {
        Data.Montant = text;
        m_changes.amountChanged = true;
    }
    UpdateButtonStates();
}

bool MouvementCC::SayAmountBeyondLargest() {
    if (m_ended) return false;
    const ParsedAmount parsed = ParseAmountText(AmountText->GetValue(), Data.CommaSeparator);
    if (!parsed.tooLarge) return false;
    wxMessageBox(parsed.message, _("Message"), wxOK, this);
    return true;
}

void MouvementCC::OnAmountLeft(wxFocusEvent& event) {
    event.Skip();
    // Once the focus has settled: the keys went to another control of the dialog. Abandon, another
    // window taking the keys, or the dialog ending is no leaving to be told about.
    CallAfter([this] {
        wxWindow* focus = FindFocus();
        if (!focus || focus == AmountText || focus == AbandonButton || wxGetTopLevelParent(focus) != this) return;
        SayAmountBeyondLargest();
    });
}

void MouvementCC::OnAmountKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && SayAmountBeyondLargest()) return;
    event.Skip();
}

void MouvementCC::OnInstrumentSelected(wxCommandEvent&) {
    const int row = InstrumentList->GetSelection();
    if (row == wxNOT_FOUND) return;
    Safely([&] {
        m_changes.instrumentChanged = true;
        InstrumentChoiceInput in;
        in.label = InstrumentList->GetString(row);
        in.cardPaymentSystem = Data.CardPaymentSystem;
        in.noteText = NoteText->GetValue();
        in.amountText = AmountText->GetValue();
        in.accountBank = Data.AccountBank;
        in.accountType = Data.AccountType;
        in.translatedTerms = Data.TranslatedTerms;
        in.englishTerms = Data.EnglishTerms;
        in.offeredNames = &m_offeredNames;
        in.offeredDirections = &m_offeredDirections;
        if (StoredName(Data, in.label) == kYearEndValue)
            in.yearEndValueExists = YearEndValueExists(*m_yearDb, Data.Compte);
        const InstrumentChoice c = ChooseInstrumentLine(in);
        using Kind = InstrumentChoice::Kind;
        if (c.kind == Kind::RefusedYearEnd) {
            InstrumentList->SetSelection(wxNOT_FOUND);
            InstrumentText->ChangeValue(wxString());
            CategoryText->ChangeValue(wxString());
            Data.Instrument.clear();
            Data.DebitCredit.clear();
            wxMessageBox(c.message, _("Message"), wxOK, this);
            UpdateButtonStates();
            return;
        }
        Data.Instrument = c.instrument;
        Data.DebitCredit = c.direction;
        InstrumentText->ChangeValue(c.label);
        if (c.kind == Kind::CardPayment) {
            NoteText->ChangeValue(c.note);
            Data.Note = c.note;
            m_changes.noteChanged = true;
        } else if (c.kind == Kind::Valuation) {
            ThirdPartyText->ChangeValue(c.thirdParty);
            Data.Tier = c.thirdParty;
            m_thirdPartyFromList = true;
            PutCategory(c.category);
            Data.Note = c.note;
            // A new value row's note is made at OK from the amount as stored, whichever of amount and
            // instrument came first; the field keeps only what the user types, which replaces it.
            if (m_modify) {
                NoteText->ChangeValue(c.note);
                m_changes.noteChanged = true;
            }
            BankStatement->SetValue(true);
            Data.Rapprochement = BankStatementMark(m_openingMark);
            // The row itself follows the stored category of the valuation, which the recording
            // writes in its stored form.
            if (JoinSharedList(Data.Categories, {c.category}))
                m_root = FillCategoryTree(CategoryTree, wxString(), Data.Categories);
            CategoryTree->Enable(false);
        } else if (c.kind == Kind::PaidOut) {
            CategoryTree->Enable(false);
            if (!c.category.empty()) {
                PutCategory(c.category);
                const wxString category = c.category;
                m_session->WriteAgainOnRetry(
                    [category](wxSQLite3Database& db) { AddCategoryIfMissing(db, category); });
            }
            DialogTransferChoices choices(this, Data);
            // The account credited is named as third party under this category only: any other
            // category the user picks later refuses an account's name again.
            m_otherAccounts = OtherAccounts(*m_yearDb, Data.Compte);
            const std::optional<TransferPlan> plan =
                PreparePaidOut(*m_yearDb, Data.Compte, Data.Accounts ? *Data.Accounts : m_otherAccounts,
                               c.instrument, CategoryText->GetValue(), choices);
            if (plan) {
                ThirdPartyText->ChangeValue(plan->thirdParty);
                Data.Tier = plan->thirdParty;
                m_thirdPartyFromList = true;
                if (!plan->newCategory.empty()) {
                    const wxString category = plan->newCategory;
                    m_session->WriteAgainOnRetry(
                        [category](wxSQLite3Database& db) { AddCategoryIfMissing(db, category); });
                }
                m_transfer = plan;
            }
        } else {
            CategoryTree->Enable(true);
        }
        if (m_groupHead) {
            CategoryText->ChangeValue(GroupCategoryFor(Data.DebitCredit));
            Data.Categorie = CategoryText->GetValue();
            CategoryTree->Enable(false);
        }
        SetBookingDate();
        UpdateButtonStates();
    });
}

void MouvementCC::StartTransfer(TransferStart start) {
    DialogTransferChoices choices(this, Data);
    const wxArrayString cash = Data.Accounts ? *Data.Accounts : OtherAccounts(*m_yearDb, Data.Compte);
    // A transfer names an account as third party on purpose: from here on the dialog no longer
    // refuses account names there.
    m_otherAccounts.Clear();
    const std::optional<TransferPlan> plan =
        PrepareTransfer(*m_yearDb, Data.Compte, Data.AccountType, cash, choices, start);
    if (!plan) return;
    if (!plan->newCategory.empty()) {
        const wxString category = plan->newCategory;
        m_session->WriteAgainOnRetry([category](wxSQLite3Database& db) { AddCategoryIfMissing(db, category); });
    }
    m_transfer = plan;
    ThirdPartyText->ChangeValue(plan->thirdParty);
    Data.Tier = plan->thirdParty;
    m_thirdPartyFromList = true;
    m_changes.thirdPartyTyped = true;
    Data.Instrument = plan->instrument;
    m_changes.instrumentChanged = true;
    InstrumentText->ChangeValue(LabelOfStored(Data, plan->instrument));
    Data.DebitCredit = "D";
    SetBookingDate();
    // Without a category the user still picks one, which then goes on both rows.
    if (plan->category.empty()) return;
    PutCategory(plan->category);
    if (JoinSharedList(Data.Categories, {plan->category, plan->twinCategory}))
        m_root = FillCategoryTree(CategoryTree, wxString(), Data.Categories);
    // The transfer's category and instrument go with the account chosen.
    CategoryTree->Enable(false);
    InstrumentList->Enable(false);
}

void MouvementCC::ChooseCategoryItem(const wxTreeItemId& item) {
    if (m_filling || !item.IsOk()) return;
    const CategoryTreeChoice choice = ChoiceOfTreeItem(CategoryTree, item);
    if (choice.kind != CategoryTreeChoice::Kind::Category) {
        if (choice.kind == CategoryTreeChoice::Kind::MainWithSubs) CategoryText->ChangeValue(wxString());
        CategoryTree->Unselect();
        return;
    }
    const wxString& category = choice.category;
    Safely([&] {
        if (category == wxGetTranslation(kAccountTransferTerm)) {
            StartTransfer(TransferStart::CategoryTree);
            UpdateButtonStates();
            return;
        }
        const bool fee = IsMembershipFeeCategory(category) && CardText->IsShown();
        if (fee) CardText->Enable(true);
        PutCategory(category);
        if (fee) ProposeMemberCard();
        UpdateButtonStates();
    });
}

void MouvementCC::OnCategoryRightClick(wxTreeEvent&) {
    CategoryTree->Unselect();
    Data.Categorie.clear();
    CategoryText->SetValue(wxString()); // its event applies the rules again
    CategoriesButton->Show();
}

void MouvementCC::OnCategoryLetter(wxCommandEvent&) {
    InitLetterGridGlobals();
    Lettres picker(this, wxString(),
                   wxPoint(GetPosition().x + CategoryTree->GetPosition().x, GetPosition().y));
    const int letter = picker.ShowModal();
    if (letter > 0) {
        const wxTreeItemId found = MainItemWithLetter(CategoryTree, m_root, wxChar(letter));
        if (found.IsOk()) ScrollMainItemToTop(CategoryTree, m_root, found);
    }
    CategoryTree->SetFocus();
    UpdateButtonStates();
}

void MouvementCC::OnCategories(wxCommandEvent&) {
    if (!Data.Categories || !m_yearDb) return;
    Safely([this] {
        // Categories added are names written again after a failed OK; the manager's other
        // commands cannot be made again.
        CategoryPickerResult r;
        m_session->WriteThenRepeatAs(
            [&](wxSQLite3Database& db) { r = PickCategory(this, db, *Data.Categories, Data.Font, Data.DataFolder); },
            [&]() -> EntrySession::Write {
                if (!r.onlyAdditions || r.additions.empty()) return {};
                return [additions = r.additions](wxSQLite3Database& db) {
                    for (const CategoryAddOutcome& added : additions)
                        AddCategoryAgain(db, added);
                };
            });
        if (!r.finished) return;
        m_root = FillCategoryTree(CategoryTree, wxString(), Data.Categories);
        if (!r.category.empty()) PutCategory(r.category);
        Data.ReloadStatement = Data.ReloadStatement || r.changed;
        UpdateButtonStates();
    });
}

void MouvementCC::OnReconciliation(wxCommandEvent&) {
    Data.Rapprochement = BankStatement->GetValue() ? BankStatementMark(m_openingMark) : wxString();
    m_changes.reconciliationChanged = true;
}

void MouvementCC::OnNoteText(wxCommandEvent&) {
    if (m_filling) return;
    Data.Note = NoteText->GetValue();
    m_changes.noteChanged = true;
    if (m_groupHead && Data.Note != m_savedGroupNote) m_changes.groupEdited = true;
}

void MouvementCC::OnLedgerText(wxCommandEvent&) {
    if (m_filling || !LedgerText->IsShown()) return;
    const NumberFieldCheck check = CheckLedgerNumber(LedgerText->GetValue());
    if (!check.accepted) {
        wxMessageBox(wxGetTranslation(kDigitsOnlyMessage), _("Message"), wxOK, this);
        LedgerText->ChangeValue(check.fieldText);
        LedgerText->SetInsertionPointEnd();
        m_ledgerAccepted = false;
        return;
    }
    Data.NumGrandLivre = LedgerText->GetValue();
    m_changes.ledgerNumberChanged = true;
    m_ledgerAccepted = true;
    UpdateButtonStates();
}

void MouvementCC::OnCardText(wxCommandEvent&) {
    if (m_filling || !CardText->IsShown()) return;
    const NumberFieldCheck check = CheckCardNumber(CardText->GetValue());
    if (!check.accepted) {
        wxMessageBox(wxGetTranslation(kDigitsOnlyMessage), _("Message"), wxOK, this);
        CardText->ChangeValue(check.fieldText);
        CardText->SetInsertionPointEnd();
        return;
    }
    Data.CardNumber = CardText->GetValue();
    m_changes.cardNumberChanged = true;
    UpdateButtonStates();
}

void MouvementCC::OnBankText(wxCommandEvent&) {
    if (m_filling) return;
    const BankCompletion c =
        CompleteBank(BankList->GetStrings(), BankText->GetValue(), BankText->GetInsertionPoint());
    if (c.cleared) {
        if (BankList->GetCount() > 0) {
            BankList->SetFirstItem(0);
            BankList->SetSelection(wxNOT_FOUND);
        }
        BankText->ChangeValue(wxString());
        OkButton->Enable(false);
        return;
    }
    BankText->ChangeValue(c.text);
    BankText->SetInsertionPoint(c.caret);
    if (c.row >= 0) BankList->SetFirstItem(c.row);
    // A new bank is a complete entry too: OK must not wait for another field to change.
    UpdateButtonStates();
}

void MouvementCC::OnBankSelected(wxCommandEvent&) {
    const int row = BankList->GetSelection();
    if (row == wxNOT_FOUND) return;
    BankText->ChangeValue(BankList->GetString(row));
    UpdateButtonStates();
}

void MouvementCC::OnTransfer(wxCommandEvent&) {
    Safely([this] {
        StartTransfer(TransferStart::Button);
        UpdateButtonStates();
    });
}

void MouvementCC::OnCompositeAmount(wxCommandEvent&) {
    Safely([this] { EditCompositeAmount(); });
}

void MouvementCC::FillItemGrid(const std::vector<CompositeItem>& items) {
    FillCompositeItemGrid(CompositeItemGrid, items);
}

void MouvementCC::ShowGroupFields(const CompositeAnswer& answer) {
    const GroupFields g = GroupFieldsOf(answer, Data.CommaSeparator, Data.TranslatedTerms, Data.EnglishTerms);
    m_groupHead = true;
    // A third party typed afterwards keeps the items' instrument.
    m_changes.groupEdited = true;
    m_transfer.reset();
    Data.DebitCredit = g.direction;
    Data.Instrument = g.instrument;
    m_filling = true;
    InstrumentText->ChangeValue(g.instrumentLabel);
    // The list highlights the instrument the field now holds, not the one chosen before the items.
    const int instrumentRow = InstrumentList->FindString(g.instrumentLabel, true);
    if (instrumentRow != InstrumentList->GetSelection()) InstrumentList->SetSelection(instrumentRow);
    PutCategory(g.category);
    AmountText->ChangeValue(g.amountText);
    NoteText->ChangeValue(g.note);
    m_filling = false;
    Data.Note = g.note;
    m_savedGroupNote = g.note;
    // The items make the amount, the kind and the reference: those fields follow them only.
    AmountText->Enable(false);
    NoteText->Enable(false);
    CategoryTree->Enable(false);
    TransferButton->Enable(false);
    m_amountAccepted = true;
    SetBookingDate();
    UpdateButtonStates();
}

void MouvementCC::EditCompositeAmount() {
    const CompositeEdit edit = CompositeEditFor(m_modify, m_groupHead, m_opening);
    if (edit == CompositeEdit::None) return;
    const EntryContext context = Context();
    const MovementTable table = MovementTableFromName(context.table);
    const bool storedGroup = edit == CompositeEdit::StoredGroup;
    const bool replacing = edit == CompositeEdit::Replace;
    if (storedGroup) {
        std::vector<CompositeItem> items =
            LoadCompositeItems(*m_yearDb, table, m_opening->compte, m_opening->note);
        for (CompositeItem& item : items)
            item.instrument = LabelOfStored(Data, item.instrument);
        FillItemGrid(items);
    } else if (replacing) {
        FillItemGrid({});
    }
    const std::vector<CompositeItem> before = ReadCompositeGrid(CompositeItemGrid);

    std::vector<int> newRows, changedRows, deletedRows;
    std::vector<wxString> deletedOrdinals;
    wxString newThirdParty;
    CompositeAmountDTX d;
    d.Database = m_yearDb;
    d.NewItemRows = &newRows;
    d.ChangedItemRows = &changedRows;
    d.DeletedItemRows = &deletedRows;
    d.DeletedOrdinals = &deletedOrdinals;
    d.NewThirdPartyName = &newThirdParty;
    d.Font = Data.Font;
    d.ItemGrid = CompositeItemGrid;
    d.InstrumentLabels = Data.InstrumentLabels;
    d.TranslatedTerms = Data.TranslatedTerms;
    d.EnglishTerms = Data.EnglishTerms;
    d.CardNumbers = Data.CardNumbersInUse;
    d.UsedLedgerNumbers = Data.LedgerNumbersInUse;
    if (!m_itemThirdPartiesCopied) {
        if (Data.ThirdParties) m_itemThirdParties = *Data.ThirdParties;
        m_itemThirdPartiesCopied = true;
    }
    d.ThirdParties = &m_itemThirdParties;
    d.CategoryPaths = Data.Categories;
    d.CardNumbering = Data.MemberCards;
    d.FirstYear = Data.FirstYear;
    // The items are dated in the open year, from the transaction's day (the calendar's until one is taken).
    d.TransactionYear =
        PlanYearCalendar(Data.FirstMonth, Data.LastMonth, Data.FirstYear, Data.LastYear,
                         Data.DateOperation.empty() ? Calendar->GetDate().FormatISODate() : Data.DateOperation);
    d.DecimalComma = Data.CommaSeparator;
    d.Table = context.table;
    d.Account = Data.Compte;
    d.DebitCredit = Data.DebitCredit;
    if (before.empty()) {
        d.Mode = "New";
    } else {
        d.Mode = "Modify";
        d.Reference = NoteText->GetValue();
        d.Total = Cents64ToAmountText(CountedTotalCents(before), true);
        d.Category = GroupCategoryFor(Data.DebitCredit);
    }
    CompositeAmount dialog(this, _("Composite amount"));
    dialog.Data.CopyFrom(d);
    if (dialog.ShowModal() != wxID_OK) {
        // Nothing handed back; the grid keeps the items it held.
        FillItemGrid(before);
        return;
    }
    d.CopyFrom(dialog.Data);

    CompositeAnswer answer = AnswerFromHandBack(ReadCompositeGrid(CompositeItemGrid), newRows, changedRows,
                                                deletedRows, deletedOrdinals);
    answer.reference = d.Reference;
    answer.credit = d.Credit;
    answer.changed = d.Changed;

    if (storedGroup) {
        StoredGroupChange change;
        m_session->WriteOnce([&](wxSQLite3Database& db) {
            change = ApplyToStoredGroup(db, *m_generalDb, context, *m_opening, answer);
        });
        if (change.ending.kind == CompositeEnding::Kind::GroupDeleted) {
            // The transaction is gone with its items: the statement lists the file again.
            Data.Montant = "0";
            Data.ReloadStatement = true;
            End(kResultGroupDeleted, true);
            return;
        }
        if (change.head) m_opening = change.head;
        FillItemGrid(answer.grid);
        if (answer.changed) Data.ReloadStatement = true;
        ShowGroupFields(answer);
        return;
    }
    if (CountedTotalCents(answer.grid) == 0) {
        // No item left: the transaction is entered as before, without a composite amount.
        FillItemGrid({});
        if (m_groupHead && !m_modify) {
            m_groupHead = false;
            m_filling = true;
            AmountText->ChangeValue(wxString());
            NoteText->ChangeValue(wxString());
            InstrumentText->ChangeValue(wxString());
            if (InstrumentList->GetSelection() != wxNOT_FOUND) InstrumentList->SetSelection(wxNOT_FOUND);
            CategoryText->ChangeValue(wxString());
            m_filling = false;
            Data.Categorie.clear();
            Data.Instrument.clear();
            Data.Note.clear();
            AmountText->Enable(true);
            NoteText->Enable(true);
            CategoryTree->Enable(true);
            TransferButton->Enable(true);
            UpdateButtonStates();
        }
        return;
    }
    FillItemGrid(answer.grid);
    if (replacing) {
        int written = 0;
        m_session->WriteOnce([&](wxSQLite3Database& db) {
            written = ReplaceByComponents(db, *m_generalDb, context, *m_opening, answer);
        });
        if (written == 0) return;
        Data.ComponentCount = written;
        Data.ReloadStatement = true;
        End(kResultReplaced, true);
        return;
    }
    ShowGroupFields(answer);
}

void MouvementCC::OnRepetition(wxCommandEvent&) {
    Safely([this] {
        Repetition dialog(this, _("Repetition"));
        RepetitionDTX d;
        d.GeneralDatabase = m_generalDb;
        d.Compte = Data.Compte;
        d.Font = Data.Font;
        d.DateOperation = Data.DateOperation;
        d.DateComptabilisation = Data.DateComptabilisation;
        d.Instrument = Data.Instrument;
        d.Tier = ThirdPartyText->GetValue();
        d.AmountText = AmountText->GetValue();
        d.DebitCredit = Data.DebitCredit;
        d.Categorie = CategoryText->GetValue();
        d.Note = NoteText->GetValue();
        if (m_transfer) {
            d.CreditedAccount = m_transfer->twinAccount;
            d.CorrespondingCategory = m_transfer->twinCategory;
        }
        d.TranslatedTerms = Data.TranslatedTerms;
        d.EnglishTerms = Data.EnglishTerms;
        // The copies it records took their numbers: they cannot be made again.
        m_session->WriteOnce([&](wxSQLite3Database& db) {
            d.YearDatabase = &db;
            dialog.Data.CopyFrom(d);
            // Copies due before the cut-off belong in the statement: it is listed again after OK.
            if (dialog.ShowModal() == Repetition::kResultOk) Data.ReloadStatement = true;
        });
    });
}

void MouvementCC::OnOk(wxCommandEvent&) {
    Ok();
}

void MouvementCC::Ok() {
    if (m_ended) return;
    FieldsAtOk f;
    f.accountType = Data.AccountType;
    f.dateOperation = Data.DateOperation;
    f.thirdParty = ThirdPartyText->GetValue();
    f.amountText = AmountText->GetValue();
    f.instrumentLabel = InstrumentText->GetValue();
    f.instrument = Data.Instrument;
    f.direction = Data.DebitCredit;
    f.category = CategoryText->GetValue();
    f.note = NoteText->GetValue();
    f.reconciliationMark = Data.Rapprochement;
    if (LedgerText->IsShown()) f.ledger = LedgerText->GetValue();
    if (CardText->IsShown() && CardText->IsEnabled()) f.card = CardText->GetValue();
    if (BankText->IsShown()) f.bank = BankText->GetValue();
    f.groupHead = m_groupHead;
    f.translatedTerms = Data.TranslatedTerms;
    f.englishTerms = Data.EnglishTerms;
    f.ledgerNumbersInUse = Data.LedgerNumbersInUse;
    f.banks = Data.Banks;
    OkRequest request;
    request.changes = m_changes;
    const OkFields ok = ReadOkFields(f, request);
    // A number in use needs a confirmation, and No writes nothing.
    if (!ok.ledgerToConfirm.empty() &&
        wxMessageBox(LedgerTakenQuestion(ok.ledgerToConfirm), wxString(), wxYES_NO, this) != wxYES) {
        m_ledgerAccepted = false;
        OkButton->Enable(false);
        return;
    }
    if (!ok.ledgerNumber.empty()) {
        Data.NumGrandLivre = ok.ledgerNumber;
        m_ledgerAccepted = true;
    }
    if (ok.noteFromBank) {
        NoteText->ChangeValue(request.input.note);
        Data.Note = request.input.note;
        m_changes.noteChanged = true;
    }
    const EntryInput& in = request.input;
    request.modify = m_modify;
    request.opening = m_opening;
    request.transfer = m_transfer;
    // A composite amount's items wait in the hidden grid until now.
    if (!m_modify && m_groupHead) request.items = ReadCompositeGrid(CompositeItemGrid);
    const EntryContext context = Context();
    OkOutcome out;
    {
        // Another program reading the year (a backup copying it) keeps the commit waiting: past its
        // delay the main window's box says so. It is gone before any message below.
        std::unique_ptr<PleaseWaitScope> wait = PleaseWaitScope::OverMainWindowOf(this, RecordingTitle());
        AskPending question(this, wait);
        out = RecordEntry(*m_session, *m_generalDb, context, request, question);
    }
    switch (out.status) {
    case OkOutcome::Status::Recorded: break;
    case OkOutcome::Status::OutsideYear:
        wxMessageBox(wxGetTranslation(kOtherExerciseMessage), _("Message"), wxOK, this);
        return;
    case OkOutcome::Status::Failed:
        // The dialog stays as the user filled it, inside a transaction of the database again.
        wxMessageBox(out.message, _("Message"), wxOK, this);
        return;
    case OkOutcome::Status::Ended: End(kResultAbandon, false, out.message); return;
    }
    // Stored: only now do the shared lists learn what was.
    ApplyRecordedToLists(out.additions, context);
    JoinSharedList(Data.Banks, {ok.newBank});
    if (!ok.newLedgerNumber.empty() && Data.LedgerNumbersInUse) Data.LedgerNumbersInUse->Add(ok.newLedgerNumber);
    if (!m_thirdPartyFromList && !in.thirdParty.empty()) ThirdPartyList->Insert(in.thirdParty, 0);
    if (const std::optional<MovementRow>& stored = out.stored) {
        // What the statement shows of the row: its number, amount in cents and stored values.
        Data.Ordinal = stored->ordinal;
        Data.Montant = stored->montant;
        Data.Tier = stored->tier;
        Data.Categorie = stored->categorie;
        Data.Instrument = stored->instrument;
        Data.DebitCredit = stored->debitCredit;
        Data.DateOperation = stored->dateOperation;
        Data.DateComptabilisation = stored->dateComptabilisation;
        Data.Note = stored->note;
        Data.Rapprochement = stored->rapprochement;
        Data.NumGrandLivre = stored->numGrandLivre;
    }
    if (!out.cardNumber.empty()) Data.CardNumber = out.cardNumber;
    Data.ReloadStatement = Data.ReloadStatement || out.reload;
    End(kResultOk, true);
}

void MouvementCC::OnAbandon(wxCommandEvent&) {
    End(kResultAbandon, true);
}

void MouvementCC::OnClose(wxCloseEvent&) {
    End(kResultAbandon, true);
}
