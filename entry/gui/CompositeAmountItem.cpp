/*
 * Builds one item of a composite amount from the dialog's fields and writes it into the item list
 * that Data shares with the opener. Data has to be filled before the dialog is shown, because
 * TransferDataToWindow loads the lists, the calendar and, for an edited row, the item's values
 * from it. From then on the handlers write each choice into a text field, and UpdateOkState reads
 * those fields to enable OK. OK runs CommitItem, which gathers the fields through ItemFromFields
 * and appends an item or replaces the edited row. A split puts its two items into the same list
 * while the editor is still open.
 */
#include "entry/gui/CompositeAmountItem.h"

#include "common/Amounts.h"
#include "common/MembershipFee.h"
#include "common/gui/CalendarDays.h"
#include "common/gui/CategoryTree.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/Lettres.h"
#include "entry/FieldRules.h"
#include "entry/TransactionRecorder.h"
#include "entry/gui/CompositeAmount.h"
#include "entry/gui/SplitAmount.h"
#include "common/gui/UnchosenList.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(CompositeAmountItemDTX, wxObject);

namespace {

// Backgrounds of the date field: light grey once a day has been taken from the calendar, red after
// a page change has emptied it.
const wxColour kPickedDateColour(226, 226, 226);
const wxColour kNoDateColour(255, 0, 0);
// Only marked for translation here and translated when shown, since this constant is set before a
// language can be loaded. CommitItem puts the number in place of the '*', so a translation has to
// keep that character.
const char* const kLedgerTakenQuestion =
    wxTRANSLATE("The General ledger reference '*' is already taken.\nConfirm its use?");

// Reports a failed query and returns normally, so the callers go on without the data: an empty
// instrument list, no split, or no card number.
void ShowDatabaseError(wxWindow* parent, const wxSQLite3Exception& e) {
    wxMessageBox(wxString::Format(_("Database error, nothing was changed:\n%s"), e.GetMessage()),
                 _("Message"), wxOK, parent);
}

} // namespace

// Copies the pointers, not what they point to, so both objects work on the same item list, name
// lists and database. A field added to the class needs a line here too, or the copy silently keeps
// its own value for it.
void CompositeAmountItemDTX::CopyFrom(const CompositeAmountItemDTX& other) {
    if (&other == this) return;
    Database = other.Database;
    Items = other.Items;
    Font = other.Font;
    ThirdParties = other.ThirdParties;
    Changed = other.Changed;
    Nature = other.Nature;
    NewThirdPartyName = other.NewThirdPartyName;
    LedgerNumber = other.LedgerNumber;
    Amount = other.Amount;
    CardNumber = other.CardNumber;
    CardNumbers = other.CardNumbers;
    Reference = other.Reference;
    DecimalComma = other.DecimalComma;
    Title = other.Title;
    Row = other.Row;
    TranslatedTerms = other.TranslatedTerms;
    Category = other.Category;
    CardNumbering = other.CardNumbering;
    FirstYear = other.FirstYear;
    TransactionYear = other.TransactionYear;
    Credit = other.Credit;
    ItemDate = other.ItemDate;
    CategoryPaths = other.CategoryPaths;
    Designation = other.Designation;
    UsedLedgerNumbers = other.UsedLedgerNumbers;
    Instrument = other.Instrument;
    InstrumentLabels = other.InstrumentLabels;
    EnglishTerms = other.EnglishTerms;
}

bool CheckTextDigitsOnly(wxTextCtrl* field) {
    const NumberFieldCheck check = CheckLedgerNumber(field->GetValue());
    if (check.accepted) return true;
    wxMessageBox(wxGetTranslation(kDigitsOnlyMessage), _("Message"), wxOK, field->GetParent());
    // SetValue, unlike ChangeValue, sends the text event again, so a handler bound to the field
    // repeats the check on the shorter text. A pasted "12ab" shows the message for "12ab" and for
    // "12a", then stops at "12". The outer call still returns false although the field now holds
    // an accepted text.
    field->SetValue(check.fieldText);
    field->SetInsertionPointEnd();
    return false;
}

CompositeAmountItem::CompositeAmountItem(wxWindow* parent, const wxString& title, const wxSize& size) {
    Create(parent, ID_DIALOG, title, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    CreateControls();
    // Fits the window to its controls and makes that its smallest size, so the size passed in is
    // only a starting value.
    GetSizer()->SetSizeHints(this);
    Centre();
}

void CompositeAmountItem::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    top->Add(columns, 1, wxEXPAND | wxALL, 5);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    columns->Add(left, 0, wxEXPAND | wxALL, 5);
    columns->Add(right, 1, wxEXPAND | wxALL, 5);
    auto label = [this](wxSizer* sizer, const wxString& text) {
        sizer->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxTOP, 5);
    };

    label(left, _("Date"));
    DateText = new wxTextCtrl(this, ID_DATE, wxEmptyString, wxDefaultPosition, wxSize(120, -1),
                              wxTE_READONLY | wxTE_CENTRE);
    left->Add(DateText, 0, wxALL, 2);
    Calendar =
        new wxGenericCalendarCtrl(this, ID_CALENDAR, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                  wxCAL_MONDAY_FIRST | wxCAL_SEQUENTIAL_MONTH_SELECTION | wxSUNKEN_BORDER);
    left->Add(Calendar, 0, wxALL, 2);
    label(left, _("Designation"));
    DesignationText = new wxTextCtrl(this, ID_DESIGNATION, wxEmptyString, wxDefaultPosition, wxSize(220, -1));
    left->Add(DesignationText, 0, wxEXPAND | wxALL, 2);
    DesignationList =
        new wxListBox(this, ID_DESIGNATIONS, wxDefaultPosition, wxSize(220, 100), 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(DesignationList);
    left->Add(DesignationList, 0, wxEXPAND | wxALL, 2);

    auto* numbers = new wxFlexGridSizer(2, 5, 5);
    left->Add(numbers, 0, wxTOP, 5);
    numbers->Add(new wxStaticText(this, wxID_STATIC, _("Amount")), 0, wxALIGN_CENTER_VERTICAL);
    AmountText =
        new wxTextCtrl(this, ID_AMOUNT, wxEmptyString, wxDefaultPosition, wxSize(100, -1), wxTE_CENTRE);
    numbers->Add(AmountText);
    numbers->Add(new wxStaticText(this, wxID_STATIC, _("Nature")), 0, wxALIGN_CENTER_VERTICAL);
    NatureText =
        new wxTextCtrl(this, ID_NATURE, wxEmptyString, wxDefaultPosition, wxSize(100, 40), wxTE_MULTILINE);
    numbers->Add(NatureText);
    auto* cardLabel = new wxStaticText(this, wxID_STATIC, _("Card #"));
    numbers->Add(cardLabel, 0, wxALIGN_CENTER_VERTICAL);
    CardText = new wxTextCtrl(this, ID_CARD, wxEmptyString, wxDefaultPosition, wxSize(50, -1), wxTE_CENTRE);
    numbers->Add(CardText);
    // The card field stays hidden and disabled at first but is still in use: it carries an edited
    // item's card number, and ItemFromFields reads it.
    cardLabel->Hide();
    CardText->Hide();
    CardText->Enable(false);
    numbers->Add(new wxStaticText(this, wxID_STATIC, _("General ledger #")), 0, wxALIGN_CENTER_VERTICAL);
    LedgerText =
        new wxTextCtrl(this, ID_LEDGER, wxEmptyString, wxDefaultPosition, wxSize(50, -1), wxTE_CENTRE);
    numbers->Add(LedgerText);

    label(right, _("Instrument"));
    InstrumentText =
        new wxTextCtrl(this, ID_INSTRUMENT, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    right->Add(InstrumentText, 0, wxEXPAND | wxALL, 2);
    // The list sorts itself, so a position in it need not match the position in the array it was
    // filled from. The selection handler therefore reads the label, not an index into the source.
    InstrumentList = new wxListBox(this, ID_INSTRUMENTS, wxDefaultPosition, wxSize(200, 100), 0, nullptr,
                                   wxLB_SINGLE | wxLB_SORT);
    KeepUnchosenUntilPicked(InstrumentList);
    right->Add(InstrumentList, 0, wxEXPAND | wxALL, 2);
    auto* categoryHead = new wxBoxSizer(wxHORIZONTAL);
    right->Add(categoryHead, 0, wxTOP, 5);
    categoryHead->Add(new wxStaticText(this, wxID_STATIC, _("Category")), 0, wxALIGN_CENTER_VERTICAL);
    LetterButton = new wxBitmapButton(this, ID_LETTER, CompiledBitmap("A.xpm"));
    categoryHead->Add(LetterButton, 0, wxLEFT, 10);
    CategoryText =
        new wxTextCtrl(this, ID_CATEGORY, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    right->Add(CategoryText, 0, wxEXPAND | wxALL, 2);
    CategoryTree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(200, 200),
                                  wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE);
    right->Add(CategoryTree, 1, wxEXPAND | wxALL, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SplitButton = new wxButton(this, ID_SPLIT, _("Split amount"));
    SplitButton->Enable(false);
    OkButton = new wxButton(this, ID_OK, _("OK"));
    AbandonButton = new wxButton(this, ID_ABANDON, _("Abandon"));
    DeleteButton = new wxButton(this, ID_DELETE, _("Delete"));
    DeleteButton->Hide();
    for (wxButton* b : {SplitButton, OkButton, AbandonButton, DeleteButton})
        buttons->Add(b, 0, wxALL, 5);
    OkButton->Enable(false);
    OkButton->SetDefault();
    // Escape and the window's close box then act as a click on Abandon. The buttons have their own
    // ids rather than the standard ones, so each handler has to end the dialog itself with the
    // result the opener tests.
    SetEscapeId(ID_ABANDON);

    TakeCalendarDaysByClickReturnOrSpace(Calendar, [this] { TakeCalendarDay(); });
    Calendar->Bind(wxEVT_CALENDAR_PAGE_CHANGED, &CompositeAmountItem::OnPageChanged, this);
    DesignationText->Bind(wxEVT_CHAR, &CompositeAmountItem::OnDesignationChar, this);
    DesignationList->Bind(wxEVT_LISTBOX, &CompositeAmountItem::OnDesignationSelected, this);
    AmountText->Bind(wxEVT_TEXT, &CompositeAmountItem::OnAmountText, this);
    NatureText->Bind(wxEVT_TEXT, &CompositeAmountItem::OnNatureText, this);
    InstrumentList->Bind(wxEVT_LISTBOX, &CompositeAmountItem::OnInstrumentSelected, this);
    LetterButton->Bind(wxEVT_BUTTON, &CompositeAmountItem::OnCategoryLetter, this);
    ChooseTreeItemsByClickReturnOrSpace(CategoryTree,
                                        [this](const wxTreeItemId& item) { ChooseCategoryItem(item); });
    CardText->Bind(wxEVT_TEXT, &CompositeAmountItem::OnNumberText, this);
    LedgerText->Bind(wxEVT_TEXT, &CompositeAmountItem::OnNumberText, this);
    SplitButton->Bind(wxEVT_BUTTON, &CompositeAmountItem::OnSplitAmount, this);
    OkButton->Bind(wxEVT_BUTTON, &CompositeAmountItem::OnOk, this);
    AbandonButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    // A result of its own lets the opener tell Delete from OK and Abandon; the item list is not
    // touched here.
    DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kCompositeDeleteResult); });
}

// Runs when the dialog is shown. The lists are filled first, then the calendar's range and day,
// then an edited item's values, whose events need the decimal separator from Data.
bool CompositeAmountItem::TransferDataToWindow() {
    m_db = Data.Database;
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    if (!Data.Title.empty()) SetTitle(Data.Title);

    InstrumentList->Clear();
    if (Data.InstrumentLabels && m_db) {
        try {
            // The direction in Data.Credit decides which instruments are offered. If the query
            // fails the list stays empty, but an edited item still shows its stored instrument in
            // the text field.
            const wxArrayString offered = InstrumentsForDirection(
                *m_db, *Data.InstrumentLabels, Data.TranslatedTerms, Data.EnglishTerms, Data.Credit);
            if (!offered.empty()) InstrumentList->Append(offered);
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(this, e);
        }
    }
    DesignationList->Clear();
    if (Data.ThirdParties && !Data.ThirdParties->empty()) DesignationList->Append(*Data.ThirdParties);
    // Static, so that a reference to the empty list stays valid after this method returns.
    static const wxArrayString kNoNames;
    m_completion = std::make_unique<ThirdPartyCompletion>(Data.ThirdParties ? *Data.ThirdParties : kNoNames);
    // Without category paths m_root stays invalid, and OnCategoryLetter then skips its search.
    if (Data.CategoryPaths && !Data.CategoryPaths->empty())
        m_root = FillCategoryTree(CategoryTree, wxString(), Data.CategoryPaths);
    m_ledgerAccepted = true;

    // The calendar offers the transaction's year, whatever year today is in, and opens on the item's
    // own date, or on the transaction's for a new item.
    const YearCalendar& year = Data.TransactionYear;
    // Both bounds are needed; with either one missing the calendar is left unrestricted. The range
    // is set before the day, and the day goes through Nearest, because the control does not accept
    // a date outside its range.
    if (!year.firstDay.empty() && !year.lastDay.empty())
        Calendar->SetDateRange(DateFromIsoText(year.firstDay), DateFromIsoText(year.lastDay));
    wxString opening = year.shownDay;
    wxDateTime itemDay;
    // The item's date is day first while the calendar helpers take ISO text: "31-12-2023" becomes
    // "2023-12-31". If it does not parse, the transaction's day remains the opening day.
    if (Data.Row >= 0 && itemDay.ParseFormat(Data.ItemDate, "%d-%m-%Y")) opening = itemDay.FormatISODate();
    if (!opening.empty()) {
        const wxDateTime shown = DateFromIsoText(year.Nearest(opening));
        if (shown.IsValid()) Calendar->SetDate(shown);
    }
    if (Data.Row >= 0) {
        // The item's own values, each with its field's event, so that the fields check them as typed.
        DateText->SetValue(Data.ItemDate);
        DesignationText->SetValue(Data.Designation);
        CategoryText->SetValue(Data.Category);
        InstrumentText->SetValue(Data.Instrument);
        AmountText->SetValue(ShownCompositeAmount(Data.Amount, Data.DecimalComma));
        NatureText->SetValue(Data.Nature);
        LedgerText->SetValue(Data.LedgerNumber);
        CardText->SetValue(Data.CardNumber);
        DeleteButton->Show();
    }
    // Needed for a new item too, for which no field has been filled and no event has set the
    // button. The layout and fit that follow make room for the Delete button just shown and for
    // the opener's font.
    UpdateOkState();
    Layout();
    GetSizer()->Fit(this);
    Centre();
    return wxDialog::TransferDataToWindow();
}

// OK needs a date, designation, instrument, category, a readable amount and an accepted ledger
// number; nature and card number may be empty. The Split button is only ever enabled here, never
// disabled, so code that wants it off must disable it after the last call to this method.
void CompositeAmountItem::UpdateOkState() {
    const ParsedAmount amount = ParseAmountText(AmountText->GetValue(), Data.DecimalComma);
    const bool complete = !DateText->GetValue().empty() && !DesignationText->GetValue().empty() &&
                          !AmountText->GetValue().Strip(wxString::both).empty() && amount.ok &&
                          !InstrumentText->GetValue().empty() && !CategoryText->GetValue().empty() &&
                          m_ledgerAccepted;
    OkButton->Enable(complete);
    if (complete) SplitButton->Enable(true);
}

void CompositeAmountItem::TakeCalendarDay() {
    // Written directly as day-month-year: the locale's own date form may use another order.
    DateText->ChangeValue(Calendar->GetDate().Format("%d-%m-%Y"));
    DateText->SetBackgroundColour(kPickedDateColour);
    DateText->Refresh();
    UpdateOkState();
}

// A date taken earlier no longer matches the month on display, so it is dropped and the red field
// asks for a new choice. OK can be disabled directly, since an empty date rules it out whatever
// the other fields hold.
void CompositeAmountItem::OnPageChanged(wxCalendarEvent&) {
    DateText->ChangeValue(wxEmptyString);
    DateText->SetBackgroundColour(kNoDateColour);
    DateText->Refresh();
    Calendar->SetFocus();
    OkButton->Enable(false);
}

void CompositeAmountItem::OnDesignationChar(wxKeyEvent& event) {
    const int unicode = static_cast<int>(event.GetUnicodeKey());
    // A key without a Unicode character is passed as 0 together with its key code. A negative
    // result means the key is not for the completion and goes on to the control. Any other key is
    // not skipped, so the control does not insert it and TypeInDesignation has to write the text.
    const int charCode = CompletionCharCode(unicode == WXK_NONE ? 0 : unicode, event.GetKeyCode());
    if (charCode < 0) {
        event.Skip(); // Tab, Enter and the like keep their usual meaning
        return;
    }
    TypeInDesignation(charCode, event.GetKeyCode());
}

// The completion object is created in TransferDataToWindow, so this may only be called after it.
// The step it returns tells which of the text, caret and list position to change; an unhandled key
// changes nothing.
void CompositeAmountItem::TypeInDesignation(int charCode, int keyCode) {
    const CompletionStep step = m_completion->Key(charCode, keyCode, DesignationText->GetValue());
    if (!step.handled) return;
    if (step.setText) {
        DesignationText->ChangeValue(step.text);
        DesignationText->SetInsertionPoint(step.caret);
    }
    if (step.cleared && DesignationList->GetCount() > 0) DesignationList->SetFirstItem(0);
    if (step.matched) {
        // The match is only scrolled to the top of the list, not selected, so the name in the
        // field stays the typed or completed one. The search is case-sensitive.
        const int at = DesignationList->FindString(step.name, true);
        if (at != wxNOT_FOUND) DesignationList->SetFirstItem(at);
        Refresh();
    }
}

void CompositeAmountItem::OnDesignationSelected(wxCommandEvent&) {
    const int at = DesignationList->GetSelection();
    if (at == wxNOT_FOUND) return;
    DesignationText->ChangeValue(DesignationList->GetString(at));
    UpdateOkState();
}

void CompositeAmountItem::OnAmountText(wxCommandEvent&) {
    SplitButton->Enable(true);
    UpdateOkState();
}

void CompositeAmountItem::OnNatureText(wxCommandEvent&) {
    // Also set when TransferDataToWindow fills the field and when a split writes its nature, since
    // both use SetValue.
    Data.Changed = true;
    UpdateOkState();
}

void CompositeAmountItem::OnInstrumentSelected(wxCommandEvent&) {
    const int at = InstrumentList->GetSelection();
    if (at == wxNOT_FOUND) return;
    InstrumentText->ChangeValue(InstrumentList->GetString(at));
    UpdateOkState();
}

void CompositeAmountItem::OnCategoryLetter(wxCommandEvent&) {
    // Places the letter picker at the tree's horizontal position, level with the top of the
    // dialog.
    const wxPoint at(GetPosition().x + CategoryTree->GetPosition().x, GetPosition().y);
    Lettres picker(this, wxEmptyString, at);
    const int letter = picker.ShowModal();
    if (letter > 0 && m_root.IsOk()) {
        wxTreeItemIdValue cookie;
        // Looks only at the top-level categories and stops at the first whose first character
        // equals the letter, case included. It scrolls there without choosing anything; the
        // category changes only when an item is chosen in the tree.
        for (wxTreeItemId item = CategoryTree->GetFirstChild(m_root, cookie); item.IsOk();
             item = CategoryTree->GetNextChild(m_root, cookie)) {
            const wxString text = CategoryTree->GetItemText(item);
            if (!text.empty() && text[0] == wxUniChar(letter)) {
                CategoryTree->ScrollTo(item);
                break;
            }
        }
        CategoryTree->SetFocus();
    }
    UpdateOkState();
}

void CompositeAmountItem::ChooseCategoryItem(const wxTreeItemId& item) {
    const CategoryTreeChoice choice = ChoiceOfTreeItem(CategoryTree, item);
    // Only a real category is taken. Choosing a main category that has subcategories empties the
    // field, which disables OK until one of them is chosen; the other kinds leave the earlier
    // category in place.
    if (choice.kind != CategoryTreeChoice::Kind::Category) {
        if (item.IsOk()) CategoryTree->Unselect();
        if (choice.kind == CategoryTreeChoice::Kind::MainWithSubs) {
            CategoryText->ChangeValue(wxEmptyString);
            UpdateOkState();
        }
        return;
    }
    Data.Category = choice.category;
    CategoryText->ChangeValue(Data.Category);
    if (IsMembershipFeeCategory(Data.Category) && m_db) {
        CardText->Enable(true);
        try {
            // A member's own card of the year, so that a second fee keeps it; else the next number.
            const wxString own =
                MemberCardNumberPart(*m_db, wxString(DesignationText->GetValue()).Strip(wxString::both), Data.FirstYear);
            const long last = LastMemberCardNumber(*m_db);
            if (!own.empty())
                CardText->ChangeValue(own);
            else if (last > 0)
                CardText->ChangeValue(wxString::Format("%ld", last + 1));
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(this, e);
        }
    }
    UpdateOkState();
}

void CompositeAmountItem::OnNumberText(wxCommandEvent& event) {
    // Both number fields share this handler, and the event's id tells them apart.
    auto* field = event.GetId() == ID_CARD ? CardText : LedgerText;
    CheckTextDigitsOnly(field);
    // The refused character is gone and the field was checked again: the flag follows what it holds.
    if (field == LedgerText) m_ledgerAccepted = CheckLedgerNumber(LedgerText->GetValue()).accepted;
    UpdateOkState();
}

// Used by both OK and the split, so their items start from the same values. The designation and
// nature are taken untrimmed; only the ledger number is stripped of surrounding blanks.
CompositeItem CompositeAmountItem::ItemFromFields() const {
    CompositeItem item;
    item.date = DateText->GetValue();
    item.designation = DesignationText->GetValue();
    item.instrument = InstrumentText->GetValue();
    item.category = CategoryText->GetValue();
    // Read as typed with the preferred separator; the item keeps its amount with ",".
    const ParsedAmount amount = ParseAmountText(AmountText->GetValue(), Data.DecimalComma);
    // With "." as the preferred separator, "12.50" is read as 1250 cents and kept as "12,50". An
    // amount that cannot be read becomes 0 cents.
    item.amount = Cents64ToAmountText(amount.ok ? amount.cents : 0, true);
    item.nature = NatureText->GetValue();
    item.cardNumber = CardText->GetValue();
    item.ledgerNumber = LedgerText->GetValue().Strip(wxString::both);
    return item;
}

// Lets the user pick two persons and adds one item for each, with half the amount. The item in the
// editor is not written here: it gets the multi nature and is stored when OK is pressed.
void CompositeAmountItem::OnSplitAmount(wxCommandEvent&) {
    SplitButton->Enable(false);
    if (!Data.Items || !m_db) return;
    wxArrayString names;
    try {
        names = SplitCandidates(*m_db, DesignationText->GetValue());
    } catch (const wxSQLite3Exception& e) {
        ShowDatabaseError(this, e);
        return;
    }
    SplitAmount picker(this, _("SplitPersons"), wxDefaultPosition, wxSize(400, 300));
    SplitAmountDTX split;
    split.Names = &names;
    picker.Data.CopyFrom(split);
    // The list goes in by pointer and is read again after the picker closes. Unless the user
    // confirmed and exactly two names are left in it, nothing is added.
    if (picker.ShowModal() != wxID_OK || names.size() != 2) return;

    const ParsedAmount amount = ParseAmountText(AmountText->GetValue(), Data.DecimalComma);
    const SplitHalves halves = SplitInHalves(amount.ok ? amount.cents : 0);
    const int64_t parts[2] = {halves.first, halves.second};
    for (size_t i = 0; i < 2; ++i) {
        // Each half starts as a full copy of the fields, so date, instrument, category and ledger
        // number are the same in both; designation, amount, nature and card number are then
        // replaced.
        CompositeItem half = ItemFromFields();
        half.designation = names[i];
        half.amount = Cents64ToAmountText(parts[i], true);
        half.nature = kSplitNature;
        // Asked after the designation is set, because the number depends on the person. The first
        // half is already in the list when the second one asks, so the lookup receives it as well.
        half.cardNumber = OfferedCardNumber(half);
        Data.Items->Add(half);
    }
    NatureText->SetValue(kMultiNature);
    SplitButton->Enable(false); // the nature's own handler enabled it again: one split per item
}

// Returns an empty text when card numbering is off, without a database, or when the query fails;
// the item is then added without a number. The items already in the composite are passed along
// because their numbers are not stored yet.
wxString CompositeAmountItem::OfferedCardNumber(const CompositeItem& item) {
    if (!Data.CardNumbering || !m_db) return wxString();
    try {
        return CompositeItemCardNumber(*m_db, Data.FirstYear, item.designation, Data.Credit, item.category,
                                       Data.Items ? Data.Items->Items() : std::vector<CompositeItem>());
    } catch (const wxSQLite3Exception& e) {
        ShowDatabaseError(this, e);
        return wxString();
    }
}

void CompositeAmountItem::OnOk(wxCommandEvent&) {
    if (CommitItem()) EndModal(wxID_OK);
}

bool CompositeAmountItem::CommitItem() {
    // Without an item list there is nowhere to write, and OnOk keeps the dialog open on false.
    if (!Data.Items) return false;
    CompositeItem item = ItemFromFields();
    // The item's text always has "," here, whatever the user's separator, hence the fixed true.
    // "12,50" is handed back as "1250".
    Data.Amount = AmountTextToCentsText(item.amount, true);
    // An edited item is written exactly as the fields stand. The ledger question, the nature and
    // card rules and the growth of the third-party list below apply to new items only.
    if (Data.Row >= 0) {
        Data.Items->Edit(static_cast<size_t>(Data.Row), item);
        return true;
    }

    const wxString ledger = item.ledgerNumber;
    // An empty number and "0" mean no ledger reference, so they are neither asked about nor
    // recorded. A number confirmed for reuse is already in the list and is not added a second
    // time.
    if (!ledger.empty() && ledger != "0" && Data.UsedLedgerNumbers) {
        if (Data.UsedLedgerNumbers->Index(ledger) == wxNOT_FOUND) {
            Data.UsedLedgerNumbers->Add(ledger);
        } else {
            wxString question = wxGetTranslation(kLedgerTakenQuestion);
            question.Replace("*", ledger);
            if (wxMessageBox(question, wxEmptyString, wxYES_NO, this) != wxYES) {
                // The refusal returns before the item is added, so the list is unchanged. OK stays
                // off until the ledger field changes, when OnNumberText sets the flag again.
                m_ledgerAccepted = false;
                OkButton->Enable(false);
                return false;
            }
        }
        Data.LedgerNumber = ledger;
    }
    m_ledgerAccepted = true;

    // Kept before a multi nature shortens the designation, so that the third-party list receives
    // the whole text.
    const wxString typedDesignation = item.designation;
    // Both branches replace the card number read from the field. An item without a nature gets the
    // detail nature and the offered number; one with a nature gets none, which after a split
    // leaves the numbers to the two halves.
    if (item.nature.empty()) {
        item.nature = kDetailNature;
        item.cardNumber = OfferedCardNumber(item);
    } else {
        item.cardNumber.clear();
        if (item.nature == kMultiNature) item.designation = FirstWord(item.designation);
    }
    Data.Items->Add(item);

    // The comparison ignores case, so "baker" is not added beside "Baker". The array is sorted
    // again after the addition because it is shared with the opener and must stay in order, and
    // the list box is refilled to match it.
    if (Data.ThirdParties && !typedDesignation.empty() &&
        Data.ThirdParties->Index(typedDesignation, false) == wxNOT_FOUND) {
        Data.ThirdParties->Add(typedDesignation);
        Data.ThirdParties->Sort();
        DesignationList->Set(*Data.ThirdParties);
        if (Data.NewThirdPartyName) *Data.NewThirdPartyName = typedDesignation;
    }
    return true;
}
