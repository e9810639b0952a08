/*
 * Lets the user create or edit one account: rows of fields come and go with the account type, rule
 * functions check the text as it is typed, and OK hands the whole form to StoreAccount. The
 * controls are built once by the constructor; TransferDataToWindow then fills them from m_data,
 * which must be set before the dialog is shown. Field handlers do nothing until m_ready is set,
 * then run their own rule and usually end in UpdateOkState, which judges the form as a whole. The
 * account name and type go back through m_data, and the opener's lists are updated after a
 * successful store. Choosing "Consolidation" leaves this path: the groups dialog opens and its
 * result ends this one.
 */
#include "accounts/gui/Compte.h"
#include "common/gui/ScreenMetrics.h"

#include "accounts/PrincipalCurrencyStore.h"
#include "accounts/gui/Composites.h"
#include "common/Amounts.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/PopupChoice.h"
#include "datastore/SharedLists.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {

// The event table dispatches on these ids, so they must stay distinct; OnAmountText also uses one
// to tell the balance from the limit. They go on from the ids of Composites, which end at 10173,
// so the two dialogs do not overlap.
enum {
    ID_COMPTE = 10174,
    ID_TYPE = 10175,
    ID_NAME = 10176,
    ID_CURRENCY = 10177,
    ID_LEDGER = 10178,
    ID_MEMBER_CARDS = 10179,
    ID_MONTH_START = 10180,
    ID_MONTH_END = 10181,
    ID_BALANCE = 10182,
    ID_LIMIT = 10183,
    ID_CARD_CUTOFF = 10184,
    ID_ASSOCIATED_LABEL = 10185,
    ID_ASSOCIATED = 10186,
    ID_CARD_DEBIT = 10187,
    ID_DEBIT_MONTH_END = 10188,
    ID_STATEMENT_DAY = 10189,
    ID_STATEMENT_MONTH_END = 10190,
    ID_RANK_INSTRUMENT = 10191,
    ID_RANK_DATE = 10192,
    ID_RANK_AMOUNT = 10193,
    ID_BANK = 10194,
    ID_ACTIVE_YES = 10195,
    ID_ACTIVE_NO = 10196,
    ID_ACCOUNT_NUMBER = 10197,
};

// TransferDataToWindow walks this list to hide every row but the type for a new account. A row
// missing here would stay visible before a type is chosen.
const AccountRow kAllRows[] = {
    AccountRow::Type,
    AccountRow::Name,
    AccountRow::Associated,
    AccountRow::Currency,
    AccountRow::AssociationChecks,
    AccountRow::Exercise,
    AccountRow::Balance,
    AccountRow::Limit,
    AccountRow::CardCutoff,
    AccountRow::CardDebit,
    AccountRow::StatementDay,
    AccountRow::SortOrder,
    AccountRow::Bank,
    AccountRow::Active,
};

// A field at least as wide as the design asks and wide enough for its characters in the font it
// has now: the native entries of some platforms take more room around the text than others.
void FitWidth(wxWindow* field, int designWidth, const wxString& widestText, int chrome) {
    // The text is measured in the font the field has now, so fonts must be set first. With a
    // design width of 30, a text of 14 pixels and a chrome of 22, the field gets max(30, 36) = 36.
    // The minimum height is passed through unchanged.
    const int needed = field->GetTextExtent(widestText).x + chrome;
    field->SetMinSize(wxSize(std::max(designWidth, needed), field->GetMinSize().y));
}

// Pixels added to the character height for the entry's frame: a font 16 pixels high gives a field
// of 26.
const int kEntryFrameHeight = 10;
// The associated current account's field as designed; a longer name widens it.
constexpr int kAssociatedWidth = 200;

// Labels, boxes and buttons measured again after a font change. A label is measured from its
// own lines: the native label wraps, and would otherwise keep the width it had in the old font.
// The mark of a check box or radio button with its spacing, in pixels.
constexpr int kCheckMarkWidth = 28;

// Only the minimum size is set, so the new size takes effect at the next layout. It must be called
// again whenever the label's text changes, as OpenExisting does for the type.
void FitLabelToText(wxStaticText* label) {
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    label->SetMinSize(dc.GetMultiLineTextExtent(label->GetLabel()) + wxSize(4, 2));
}

// Walks the whole window tree and adjusts minimum sizes only; the caller has to lay the dialog out
// afterwards. Text fields keep their minimum width here, which FitWidth may raise later. Combo
// boxes are left alone.
void FitTextsToFont(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* label = wxDynamicCast(child, wxStaticText)) {
            FitLabelToText(label);
        } else if (auto* text = wxDynamicCast(child, wxTextCtrl)) {
            // The native entry reports a taller size while the dialog is being shown; one line
            // of the font with the entry's frame is what it needs.
            text->SetMinSize(wxSize(text->GetMinSize().x, text->GetCharHeight() + kEntryFrameHeight));
        } else if (wxDynamicCast(child, wxCheckBox) || wxDynamicCast(child, wxRadioButton) ||
                   wxDynamicCast(child, wxButton)) {
            // The old minimum and the cached best size both belong to the previous font. Dropping
            // them before asking again lets a control shrink as well as grow.
            child->SetMinSize(wxDefaultSize);
            child->InvalidateBestSize();
            wxSize best = child->GetBestSize();
            if (!wxDynamicCast(child, wxButton)) {
                // Before the box is shown the toolkit measures its text in the previous font: the
                // text in the font given, beside the mark, is the least it needs.
                wxClientDC dc(child);
                // A new device context is not relied on to carry the control's font; without this
                // the text could be measured in another one.
                dc.SetFont(child->GetFont());
                const wxSize text = dc.GetTextExtent(child->GetLabel());
                // IncTo raises width and height separately and never lowers them: a best size of
                // 70 by 20 and a text of 60 by 17 give 88 by 20, the 88 being 60 plus the 28 of
                // the mark.
                best.IncTo(wxSize(text.x + kCheckMarkWidth, text.y));
            }
            child->SetMinSize(best);
        }
        // Most fields are children of the "Required elements" box and not of the dialog, so a walk
        // over the direct children alone would miss them.
        FitTextsToFont(child);
    }
}

// The width given here becomes the field's minimum width, which FitTextsToFont keeps when it
// replaces the height. A maxLength of 0 sets no limit.
wxTextCtrl* CentredText(wxWindow* parent, int id, int width, const wxString& value = wxString(),
                        int maxLength = 0) {
    auto* text = new wxTextCtrl(parent, id, value, wxDefaultPosition, wxSize(width, -1), wxTE_CENTRE);
    if (maxLength > 0) text->SetMaxLength(maxLength);
    return text;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(Compte, wxDialog)
    EVT_COMBOBOX(ID_TYPE, Compte::OnTypeChosen)
    EVT_COMBOBOX_CLOSEUP(ID_TYPE, Compte::OnTypeListClosed)
    EVT_CHAR_HOOK(Compte::OnCharHook)
    EVT_COMBOBOX(ID_ASSOCIATED, Compte::OnOkRuleEvent)
    EVT_TEXT(ID_NAME, Compte::OnNameText)
    EVT_TEXT(ID_CURRENCY, Compte::OnCurrencyText)
    EVT_TEXT(ID_MONTH_START, Compte::OnMonthStartText)
    EVT_TEXT(ID_MONTH_END, Compte::OnMonthEndText)
    EVT_TEXT(ID_BALANCE, Compte::OnAmountText)
    EVT_TEXT(ID_LIMIT, Compte::OnAmountText)
    EVT_TEXT(ID_CARD_CUTOFF, Compte::OnCardCutoffText)
    EVT_TEXT(ID_CARD_DEBIT, Compte::OnCardDebitText)
    EVT_TEXT(ID_STATEMENT_DAY, Compte::OnStatementDayText)
    EVT_TEXT(ID_RANK_INSTRUMENT, Compte::OnRankText)
    EVT_TEXT(ID_RANK_DATE, Compte::OnRankText)
    EVT_TEXT(ID_RANK_AMOUNT, Compte::OnRankText)
    EVT_TEXT(ID_BANK, Compte::OnOkRuleEvent)
    EVT_CHECKBOX(ID_DEBIT_MONTH_END, Compte::OnDebitMonthEnd)
    EVT_CHECKBOX(ID_STATEMENT_MONTH_END, Compte::OnStatementMonthEnd)
    EVT_RADIOBUTTON(ID_ACTIVE_YES, Compte::OnOkRuleEvent)
    EVT_RADIOBUTTON(ID_ACTIVE_NO, Compte::OnOkRuleEvent)
    EVT_BUTTON(wxID_OK, Compte::OnOk)
    EVT_BUTTON(wxID_CANCEL, Compte::OnCancel)
wxEND_EVENT_TABLE();
// clang-format on

void CompteDTX::CopyFrom(const CompteDTX& other) {
    // The copy is shallow: databases and lists are copied as pointers, so both objects work on the
    // opener's own, which must outlive the dialog. A member added to the class has to be added
    // here too, or the copy keeps its former value.
    if (&other == this) return;
    YearDb = other.YearDb;
    HeaderFont = other.HeaderFont;
    GroupKindWords = other.GroupKindWords;
    ConsolidatedEntries = other.ConsolidatedEntries;
    AccountNameList = other.AccountNameList;
    EnglishTerms = other.EnglishTerms;
    TypeName = other.TypeName;
    ApplicationFont = other.ApplicationFont;
    IsExisting = other.IsExisting;
    AccountName = other.AccountName;
    CashAccountList = other.CashAccountList;
    CommaSeparator = other.CommaSeparator;
    ShareAccountList = other.ShareAccountList;
    TranslatedTerms = other.TranslatedTerms;
    GeneralDb = other.GeneralDb;
    AccountTypeList = other.AccountTypeList;
}

Compte::Compte(wxWindow* parent, const wxString& title)
    : wxDialog(parent, ID_COMPTE, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    // Only the controls are made here. The account's data is not known yet, so nothing in the
    // constructor may depend on m_data.
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();
    // The toolkit gives some fields their final height only once they are on screen: the dialog
    // is fitted again then, so that its buttons stay inside.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        // CallAfter puts the work off until the show event has been handled. A hide event also
        // arrives here and needs no new layout.
        if (e.IsShown()) CallAfter([this] { Relayout(); });
    });
}

// Builds all rows for all types once and records the windows of each in m_rows, so that a change
// of type is only a matter of showing and hiding. It must run once, before anything that uses
// m_rows or the control pointers.
void Compte::CreateControls() {
    auto* required = new wxStaticBoxSizer(wxVERTICAL, this, _("Required elements"));
    m_requiredBox = required->GetStaticBox();
    wxWindow* box = m_requiredBox;
    // A flex grid collapses rows whose windows are all hidden, gaps included.
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    required->Add(grid, 0, wxALL, 5);

    auto label = [box](const wxString& text, int id = wxID_STATIC) {
        return new wxStaticText(box, id, text);
    };
    // Rows are placed in order, a label on the left and its fields on the right.
    auto place = [grid](int, wxWindow* left, wxObject* right) {
        // The grid fills its cells in the order they are added, two to a row. The order of the
        // calls to place therefore decides where a row appears, and each call must add exactly two
        // items.
        grid->Add(left, 0, wxALIGN_CENTER_VERTICAL);
        // The right side is either a single field or a sizer holding several, and the run-time
        // class tells which. Whatever is not a window is cast to wxSizer without a check, so
        // nothing else may be passed.
        if (auto* w = wxDynamicCast(right, wxWindow))
            grid->Add(w, 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->Add(static_cast<wxSizer*>(right), 0, wxALIGN_CENTER_VERTICAL);
    };

    // Type, with the type of an existing account shown as text beside the hidden list.
    wxStaticText* typeLabel = label(_("Account type"));
    // Read-only, so the choice is always an entry of the list and its index can be used in
    // m_typeNames, which is filled in step with it.
    m_type = new wxComboBox(box, ID_TYPE, wxString(), wxDefaultPosition, wxSize(200, -1), 0, nullptr,
                            wxCB_READONLY);
    // OnTypeListClosed later asks PopupEntryChosen about this same combo box, to tell a choice in
    // the popup from a popup merely closed.
    WatchPopupChoices(m_type);
    m_typeText = new wxStaticText(box, wxID_ANY, wxString());
    m_typeText->Hide();
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(m_type, 0, wxALIGN_CENTER_VERTICAL);
    typeRow->Add(m_typeText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    place(0, typeLabel, typeRow);
    // m_typeText is left out on purpose of what ShowRow touches: OpenExisting alone shows it.
    // Showing this row again for an existing account would bring back the list that OpenExisting
    // hides.
    m_rows[AccountRow::Type].windows = {typeLabel, m_type};

    wxStaticText* nameLabel = label(_("Name\n(in this application)"));
    m_name = CentredText(box, ID_NAME, 200);
    place(1, nameLabel, m_name);
    m_rows[AccountRow::Name].windows = {nameLabel, m_name};

    wxStaticText* associatedLabel = label(_("Associated current account"), ID_ASSOCIATED_LABEL);
    m_associated = new wxComboBox(box, ID_ASSOCIATED, wxString(), wxDefaultPosition,
                                  wxSize(kAssociatedWidth, -1), 0, nullptr, wxCB_READONLY);
    place(2, associatedLabel, m_associated);
    m_rows[AccountRow::Associated].windows = {associatedLabel, m_associated};

    wxStaticText* currencyLabel = label(_("Currency (3 characters)"));
    // Unlike the other two combo boxes this one accepts typing, because a code not yet listed can
    // be entered; OnCurrencyText deals with it.
    m_currency = new wxComboBox(box, ID_CURRENCY, wxString(), wxDefaultPosition, wxSize(70, -1));
    place(3, currencyLabel, m_currency);
    m_rows[AccountRow::Currency].windows = {currencyLabel, m_currency};

    wxStaticText* associationLabel = label(_("Association"));
    m_ledger = new wxCheckBox(box, ID_LEDGER, _("General ledger"));
    m_memberCards = new wxCheckBox(box, ID_MEMBER_CARDS, _("Member cards"));
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(m_ledger, 0, wxRIGHT, 10);
    checks->Add(m_memberCards);
    place(4, associationLabel, checks);
    m_rows[AccountRow::AssociationChecks].windows = {associationLabel, m_ledger, m_memberCards};

    auto* exercise = new wxStaticBoxSizer(wxVERTICAL, box, _("Exercise"));
    wxStaticBox* exerciseBox = exercise->GetStaticBox();
    auto* months = new wxFlexGridSizer(2, 4, 8);
    // The fields of a box inside the "Required elements" box are that box's children, not the inner
    // box's: the toolkit's Tab never enters a box nested in another.
    auto* startLabel = new wxStaticText(box, wxID_STATIC, _("Month start of exercise"));
    m_monthStart = CentredText(box, ID_MONTH_START, 30);
    auto* endLabel = new wxStaticText(box, wxID_STATIC, _("Month end of exercise"));
    m_monthEnd = CentredText(box, ID_MONTH_END, 30);
    months->Add(startLabel, 0, wxALIGN_CENTER_VERTICAL);
    months->Add(m_monthStart);
    months->Add(endLabel, 0, wxALIGN_CENTER_VERTICAL);
    months->Add(m_monthEnd);
    exercise->Add(months, 0, wxALL, 4);
    // An empty label fills the left cell. Without it the exercise box would take the label column
    // and every later row would be shifted by one cell.
    wxStaticText* exerciseSpace = label(wxString());
    place(5, exerciseSpace, exercise);
    // The labels and months are not children of the inner box, so hiding that box would leave them
    // on screen. Each one has to be listed for the row to hide whole. The card debit row below
    // follows the same rule.
    m_rows[AccountRow::Exercise].windows = {exerciseSpace, exerciseBox, startLabel,
                                            m_monthStart,  endLabel,    m_monthEnd};

    wxStaticText* balanceLabel = label(_("Initial balance\n(balance of the latest bank statement)"));
    m_balance = CentredText(box, ID_BALANCE, 120);
    place(6, balanceLabel, m_balance);
    m_rows[AccountRow::Balance].windows = {balanceLabel, m_balance};

    wxStaticText* limitLabel = label(_("Authorized limit"));
    // Starts with a number because CheckAmounts reads the limit for every type but "Stocks", even
    // while its row is hidden.
    m_limit = CentredText(box, ID_LIMIT, 120, "0");
    place(7, limitLabel, m_limit);
    m_rows[AccountRow::Limit].windows = {limitLabel, m_limit};

    wxStaticText* cutoffLabel = label(_("Card cutoff day\n(0 for immediate debit)"));
    // Two characters are enough for a day of the month; whether the number is acceptable is left
    // to the rule run by OnCardCutoffText.
    m_cardCutoff = CentredText(box, ID_CARD_CUTOFF, 30, wxString(), 2);
    place(8, cutoffLabel, m_cardCutoff);
    m_rows[AccountRow::CardCutoff].windows = {cutoffLabel, m_cardCutoff};

    wxStaticText* debitLabel = label(_("Card debit day"));
    auto* debitFrame = new wxStaticBoxSizer(wxHORIZONTAL, box, wxString());
    wxStaticBox* debitBox = debitFrame->GetStaticBox();
    m_cardDebit = CentredText(box, ID_CARD_DEBIT, 35, wxString(), 2);
    m_debitMonthEnd = new wxCheckBox(box, ID_DEBIT_MONTH_END, _("Month end"));
    debitFrame->Add(m_cardDebit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    debitFrame->Add(m_debitMonthEnd, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    place(9, debitLabel, debitFrame);
    m_rows[AccountRow::CardDebit].windows = {debitLabel, debitBox, m_cardDebit, m_debitMonthEnd};

    wxStaticText* statementLabel = label(_("Bank statement day"));
    m_statementDay = CentredText(box, ID_STATEMENT_DAY, 35, wxString(), 2);
    m_statementMonthEnd = new wxCheckBox(box, ID_STATEMENT_MONTH_END, _("Month end"));
    auto* statementRow = new wxBoxSizer(wxHORIZONTAL);
    statementRow->Add(m_statementDay, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    statementRow->Add(m_statementMonthEnd, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    place(10, statementLabel, statementRow);
    m_rows[AccountRow::StatementDay].windows = {statementLabel, m_statementDay, m_statementMonthEnd};

    wxStaticText* sortLabel = label(_("Bank statement sorting order\n(0 means 'Ignore')"));
    auto* ranks = new wxBoxSizer(wxHORIZONTAL);
    // The row's window list is held by reference so that the helper below can append each caption
    // and field as it makes them, and the row still hides as one.
    RowParts& sortParts = m_rows[AccountRow::SortOrder];
    sortParts.windows = {sortLabel};
    auto rank = [&](const wxString& caption, int id) {
        auto* text = new wxStaticText(box, wxID_STATIC, caption);
        auto* field = CentredText(box, id, 20, wxString(), 1);
        ranks->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
        ranks->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
        sortParts.windows.push_back(text);
        sortParts.windows.push_back(field);
        return field;
    };
    m_rankInstrument = rank(_("Instrument"), ID_RANK_INSTRUMENT);
    m_rankDate = rank(_("Transaction date"), ID_RANK_DATE);
    m_rankAmount = rank(_("Amount"), ID_RANK_AMOUNT);
    place(11, sortLabel, ranks);

    wxStaticText* bankLabel = label(_("Bank"));
    m_bank = CentredText(box, ID_BANK, 200);
    place(12, bankLabel, m_bank);
    m_rows[AccountRow::Bank].windows = {bankLabel, m_bank};

    wxStaticText* activeLabel = label(_("Active"));
    // wxRB_GROUP opens a new group, and the next radio button joins it. The two must be created
    // one right after the other, so that setting either one clears the other.
    m_activeYes =
        new wxRadioButton(box, ID_ACTIVE_YES, _("Yes"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_activeNo = new wxRadioButton(box, ID_ACTIVE_NO, _("No"));
    m_activeYes->SetValue(true);
    auto* active = new wxBoxSizer(wxHORIZONTAL);
    active->Add(m_activeYes, 0, wxRIGHT, 10);
    active->Add(m_activeNo);
    place(13, activeLabel, active);
    m_rows[AccountRow::Active].windows = {activeLabel, m_activeYes, m_activeNo};

    m_optionalSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Optional elements"));
    m_optionalBox = m_optionalSizer->GetStaticBox();
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    // The dialog's own children, drawn over the box: the toolkit's Tab leaving the other box goes on
    // past a box it has not entered, and skipped the number while OK was grey.
    numberRow->Add(new wxStaticText(this, wxID_STATIC, _("Account number")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                   8);
    m_accountNumber = CentredText(this, ID_ACCOUNT_NUMBER, 130);
    numberRow->Add(m_accountNumber, 0, wxALIGN_CENTER_VERTICAL);
    m_optionalSizer->Add(numberRow, 0, wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer();
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    // Return in a field accepts the dialog once OK is enabled.
    m_ok->SetDefault();
    // Stays grey until UpdateOkState finds the form acceptable, which first happens when a type is
    // chosen or an existing account has been loaded.
    m_ok->Disable();
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Abandon")));
    buttons->Realize();

    // FitWithinWorkArea casts the dialog's sizer back to this type and relies on the cells used
    // here, so the top sizer cannot be changed to another kind on its own.
    auto* top = new wxGridBagSizer(5, 5);
    top->Add(required, wxGBPosition(0, 0), wxDefaultSpan, wxALL, 5);
    top->Add(m_optionalSizer, wxGBPosition(0, 1), wxDefaultSpan, wxALL, 5);
    top->Add(buttons, wxGBPosition(1, 0), wxGBSpan(1, 2), wxALL | wxALIGN_RIGHT, 5);
    m_buttonsSizer = buttons;
    // No size hints: the dialog shrinks again when a type hides rows.
    SetSizer(top);

    SizeFieldsToFont();
    FitWithinWorkArea();
    // Rows hidden until a type or an account says otherwise.
    for (AccountRow row :
         {AccountRow::Currency, AccountRow::AssociationChecks, AccountRow::Exercise, AccountRow::Limit})
        ShowRow(row, false);
    // Set last: controls may send text events while they are being made, when later controls are
    // still null. The field handlers return at once until this is true.
    m_ready = true;
}

// Called at construction and again once the opener's fonts are in place. FitTextsToFont comes
// first because it sets the heights, which FitWidth then keeps while it widens the narrow fields.
void Compte::SizeFieldsToFont() {
    FitTextsToFont(this);
    // Three of a wide letter stand for the three characters of a code, so that any ordinary code
    // fits in the current font.
    FitWidth(m_currency, 70, "MMM", 60);
    for (wxWindow* month : {m_monthStart, m_monthEnd})
        FitWidth(month, 30, "00", 22);
    FitWidth(m_cardCutoff, 30, "00", 22);
    for (wxWindow* day : {m_cardDebit, m_statementDay})
        FitWidth(day, 35, "00", 22);
    for (wxWindow* rank : {m_rankInstrument, m_rankDate, m_rankAmount})
        FitWidth(rank, 20, "0", 22);
}

// Changes visibility only. The caller has to call Relayout afterwards, or the dialog keeps the
// size and gaps of the previous set of rows.
void Compte::ShowRow(AccountRow row, bool show) {
    for (wxWindow* w : m_rows[row].windows)
        w->Show(show);
}

// Hiding comes second, so a row named in both lists ends hidden. A row named in neither keeps the
// state it had, which makes the result depend on what was shown before.
void Compte::ApplyRows(const RowChanges& changes) {
    for (AccountRow row : changes.show)
        ShowRow(row, true);
    for (AccountRow row : changes.hide)
        ShowRow(row, false);
}

// To be called after rows or fonts change. The cached best size is dropped first, since it was
// worked out for the old set of rows, and centring comes last because the fit may change the
// dialog's size.
void Compte::Relayout() {
    InvalidateBestSize();
    Layout();
    FitWithinWorkArea();
    Centre();
}

// Shrinks or grows the dialog to its content, then rearranges it if it is too wide. The
// rearrangement happens once: with a work area of 1280, a dialog of 1400 is changed,
// m_optionalBeside turns false, and later calls stop after the fit.
void Compte::FitWithinWorkArea() {
    Fit();
    auto* top = static_cast<wxGridBagSizer*>(GetSizer());
    if (GetSize().GetWidth() <= DisplayWorkArea().GetWidth() || !m_optionalBeside) return;
    // Too wide for the screen side by side: the optional elements go under the required ones,
    // beside the buttons, so that the dialog grows by one short row only.
    top->Detach(m_optionalSizer);
    // Detach takes a sizer out without destroying it. Both must leave the grid before joining the
    // new row, as a sizer belongs to one parent, and the buttons also hold the cell (1, 0) that
    // the row is about to take.
    top->Detach(m_buttonsSizer);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_optionalSizer, 0, wxRIGHT, 10);
    row->AddStretchSpacer();
    row->Add(m_buttonsSizer, 0, wxALIGN_BOTTOM);
    top->Add(row, wxGBPosition(1, 0), wxDefaultSpan, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_optionalBeside = false;
    Layout();
    Fit();
}

void Compte::ShowMessage(const wxString& text) {
    wxMessageBox(text, "Message", wxOK, this);
}

void Compte::ShowRuleMessage(const RuleMessage& message) {
    // A message that tests false shows nothing, so the handlers can pass on every rule result
    // without looking at it first.
    if (!message) return;
    // Only texts marked for translation go through the catalogue; the others are shown exactly as
    // the rule made them.
    ShowMessage(message.translate ? wxGetTranslation(message.text) : wxString(message.text));
}

// EnglishTerms and TranslatedTerms are read as parallel lists, and the match is case-sensitive. If
// the term is at index 4 but the translated list has only 3 entries, or either list is absent, the
// program's own catalogue is used, which returns the text itself when it has no translation.
wxString Compte::TermTranslation(const wxString& stored) const {
    if (m_data.EnglishTerms && m_data.TranslatedTerms) {
        int i = m_data.EnglishTerms->Index(stored, true);
        if (i != wxNOT_FOUND && static_cast<size_t>(i) < m_data.TranslatedTerms->size())
            return (*m_data.TranslatedTerms)[i];
    }
    return wxGetTranslation(stored);
}

void Compte::FillCurrencies() {
    // Clearing and filling the box can raise text events. While this flag is up OnCurrencyText
    // ignores them, so the refill is not taken for typing.
    m_refillingCurrencies = true;
    // This empties the text as well as the list, so a caller that wants a code kept must select it
    // again, as OnCurrencyText does.
    m_currency->Clear();
    if (m_data.GeneralDb) {
        for (const wxString& code : ReadCurrencyCodesSorted(*m_data.GeneralDb))
            m_currency->Append(code);
    }
    m_refillingCurrencies = false;
}

wxString Compte::LookUpAccountType(const wxString& name) {
    // The leading :: picks the free function of the same name; without it the method would be
    // looked up instead. With no year database the type is empty.
    return m_data.YearDb ? ::LookUpAccountType(*m_data.YearDb, name) : wxString();
}

// Runs when the dialog is about to be shown and fills everything from m_data. It returns true even
// when reading fails, so the dialog still opens after the message; for an existing account
// m_openedOnAccount then stays false and OnOk does nothing.
bool Compte::TransferDataToWindow() {
    if (m_data.ApplicationFont.IsOk()) ApplyFontRecursively(this, m_data.ApplicationFont);
    if (m_data.HeaderFont.IsOk()) {
        m_requiredBox->SetFont(m_data.HeaderFont);
        m_optionalBox->SetFont(m_data.HeaderFont);
    }
    SizeFieldsToFont();
    // ChangeValue, unlike SetValue, sends no text event, so these defaults do not run the rules or
    // raise messages. The two validity flags, normally set by the month handlers, have to be set
    // by hand below for the same reason.
    m_monthStart->ChangeValue("1");
    m_monthEnd->ChangeValue("12");
    m_rankInstrument->ChangeValue("1");
    m_rankDate->ChangeValue("2");
    m_rankAmount->ChangeValue("3");
    m_monthStartValid = m_monthEndValid = true;
    // m_typeNames holds the stored names and m_type their translations, index for index. The two
    // must be cleared and extended together, because OnTypeChosen turns a position in the list
    // into a stored name.
    m_typeNames.Clear();
    m_type->Clear();
    m_typeIndex = wxNOT_FOUND;
    m_openedOnAccount = false;
    try {
        FillCurrencies();
        // Without a year database there is nothing to load: the dialog opens with its defaults,
        // and OnOk returns without storing.
        if (!m_data.YearDb) return true;
        const wxArrayString cashNames = ReadCashAccountNames(*m_data.YearDb, CashAccountOrder::AsStored);
        m_associated->Clear();
        int widestName = 0;
        for (const wxString& name : cashNames) {
            m_associated->Append(name);
            widestName = std::max(widestName, m_associated->GetTextExtent(name).x);
        }
        // The field shows its current account whole, as the account picker does: a name cut without a
        // sign could be taken for another account's.
        m_associated->SetMinSize(
            wxSize(std::max(kAssociatedWidth, m_associated->GetSizeFromTextSize(widestName).x), -1));
        // A share account needs a current account to take its cash movements.
        for (const wxString& type : LoadAccountTypes(*m_data.YearDb, !cashNames.empty())) {
            // A row of that name in the database would otherwise give a new account the entry
            // twice, and would offer it for an existing account, which is not meant to have it.
            if (type == "Consolidation") continue; // offered last, below
            m_typeNames.Add(type);
            m_type->Append(TermTranslation(type));
        }
        // A new file stores no row for it: a consolidated account has no table of its own.
        if (!m_data.IsExisting) {
            m_typeNames.Add("Consolidation");
            m_type->Append(TermTranslation("Consolidation"));
        }
        if (m_data.IsExisting) {
            OpenExisting();
        } else {
            // A new account starts with nothing but the type; OnTypeChosen brings in the rows that
            // the chosen type needs.
            for (AccountRow row : kAllRows)
                if (row != AccountRow::Type) ShowRow(row, false);
            m_optionalSizer->ShowItems(false);
            m_firstLetterArmed = true;
            Relayout();
        }
    } catch (const wxSQLite3Exception&) {
        ShowMessage(_("Database Error\n\nThe account could not be read"));
    }
    return true;
}

// Loads the account named in m_data and fills the fields without raising events. It needs a year
// database and lets database exceptions through; TransferDataToWindow provides for both. The row
// as read stays in m_storedCash or m_storedShare, which OnOk passes on along with the edited form.
void Compte::OpenExisting() {
    m_type->Hide();
    m_type->Disable();
    m_data.TypeName = LookUpAccountType(m_data.AccountName);
    m_typeText->SetLabel(TermTranslation(m_data.TypeName));
    // Its minimum was measured on the empty text the dialog was made with.
    FitLabelToText(m_typeText);
    m_typeText->Show();
    m_typeIndex = m_typeNames.Index(m_data.TypeName, true);

    bool found = false;
    // The comparison is with the stored name and not with the translated label, so it holds in
    // every language. Share accounts are loaded by a function and into a structure of their own.
    if (m_data.TypeName == "Stocks") {
        found = LoadShareAccount(*m_data.YearDb, m_data.AccountName, m_storedShare);
        if (found) {
            m_name->ChangeValue(m_storedShare.compte);
            m_bank->ChangeValue(m_storedShare.etablissement);
            m_accountNumber->ChangeValue(m_storedShare.numeroDeCompte);
            (m_storedShare.modifiable == "Y" ? m_activeYes : m_activeNo)->SetValue(true);
            // If the associated account is no longer in the list, nothing is selected, and
            // FormState and Entry then report an empty name.
            int i = m_associated->FindString(m_storedShare.compteAssocie, true);
            if (i != wxNOT_FOUND) m_associated->SetSelection(i);
        }
        ApplyRows(RowsForExistingAccount("Stocks", wxString(), wxString()));
    } else {
        // A reference and not a copy: loading through it fills the member that OnOk reads later.
        StoredCashAccount& s = m_storedCash;
        found = LoadCashAccount(*m_data.YearDb, m_data.AccountName, s);
        if (found) {
            m_memberCards->SetValue(s.nCarte == "Y");
            m_ledger->SetValue(s.numGL == "Y");
            m_name->ChangeValue(s.compte);
            // Shown with the preferred separator, as the balance rule keeps every edit; an untouched
            // field reads back as the cents stored, so OK rewrites neither.
            m_balance->ChangeValue(CentsTextToAmountText(s.soldeInitial, m_data.CommaSeparator));
            // An empty stored limit is shown as 0, so that the field holds a number when
            // CheckAmounts reads it.
            m_limit->ChangeValue(s.authorizedLimit.empty()
                                     ? wxString("0")
                                     : CentsTextToAmountText(s.authorizedLimit, m_data.CommaSeparator));
            m_cardCutoff->ChangeValue(s.cardCutoffDay);
            m_monthStart->ChangeValue(s.monthStartOfExercise);
            m_monthEnd->ChangeValue(s.monthEndOfExercise);
            m_currency->ChangeValue(s.currency);
            // A stored day of "99" means the end of the month. It is never shown as a number: "99"
            // gives an empty field and a ticked box, while "15" gives 15 and an unticked box. The
            // card debit day is treated the same way.
            const bool statementEnd = s.jourReleve == "99";
            m_statementDay->ChangeValue(statementEnd ? wxString() : s.jourReleve);
            m_statementMonthEnd->SetValue(statementEnd);
            const bool debitEnd = s.cardDebitDay == "99";
            m_cardDebit->ChangeValue(debitEnd ? wxString() : s.cardDebitDay);
            m_debitMonthEnd->SetValue(debitEnd);
            m_rankInstrument->ChangeValue(s.rankInstrument);
            m_rankDate->ChangeValue(s.rankDateOperation);
            m_rankAmount->ChangeValue(s.rankMontant);
            // Case is ignored here. If no entry matches, the hidden list has no selection, but
            // FormState still counts the type as chosen because m_typeText shows it.
            for (size_t i = 0; i < m_typeNames.size(); ++i)
                if (m_typeNames[i].IsSameAs(s.type, false)) m_type->SetSelection(static_cast<int>(i));
            m_bank->ChangeValue(s.etablissement);
            m_accountNumber->ChangeValue(s.numeroDeCompte);
            (s.modifiable == "Y" ? m_activeYes : m_activeNo)->SetValue(true);
        }
        ApplyRows(RowsForExistingAccount(m_data.TypeName, s.monthStartOfExercise, s.monthEndOfExercise));
    }
    m_optionalSizer->ShowItems(true);
    m_firstLetterArmed = true;
    Relayout();
    if (!found) {
        ShowMessage(_("Database Error\n\nThe account could not be read"));
        return;
    }
    // Set only once the account has really been read. OnOk tests it, so that fields left at their
    // defaults can never overwrite an account that could not be loaded.
    m_openedOnAccount = true;
    // Needed because the fields were filled without events: no handler has run yet, and OK would
    // stay grey until the first edit.
    UpdateOkState();
    // The name is the first field one changes; the type is fixed once the account exists.
    m_name->SetFocus();
}

// A snapshot of the form for the OK rule, mostly the text as typed. The months go in as the flags
// their handlers recorded and not as text, so those flags must be up to date before this is
// called.
AccountFormState Compte::FormState() const {
    AccountFormState s;
    s.typeName = m_data.TypeName;
    // A new account is typed through the list; an existing one has its list hidden and its type in
    // the label. Either counts.
    s.typeChosen = m_type->GetSelection() != wxNOT_FOUND || !m_typeText->GetLabel().empty();
    s.name = m_name->GetValue();
    s.balance = m_balance->GetValue();
    s.cardCutoffDay = m_cardCutoff->GetValue();
    s.cardDebitDay = m_cardDebit->GetValue();
    s.debitMonthEnd = m_debitMonthEnd->GetValue();
    s.bank = m_bank->GetValue();
    s.statementDay = m_statementDay->GetValue();
    s.statementMonthEnd = m_statementMonthEnd->GetValue();
    s.rankInstrument = m_rankInstrument->GetValue();
    s.rankDateOperation = m_rankDate->GetValue();
    s.rankMontant = m_rankAmount->GetValue();
    s.monthStartValid = m_monthStartValid;
    s.monthEndValid = m_monthEndValid;
    s.associatedAccount = m_associated->GetStringSelection();
    return s;
}

// The rule gets the whole form and not just the field that changed, so an edit in one place can
// enable or disable OK because of another. It may also show a message, so it should be called once
// per event.
void Compte::UpdateOkState() {
    OkRuleResult r = EvaluateOkRule(FormState());
    m_ok->Enable(r.enabled);
    ShowRuleMessage(r.message);
}

bool Compte::CheckSortRanks() {
    if (::CheckSortRanks(m_rankInstrument->GetValue(), m_rankDate->GetValue(), m_rankAmount->GetValue()))
        return true;
    ShowMessage(wxGetTranslation(kRanksOnceMessage));
    return false;
}

void Compte::OnTypeChosen(wxCommandEvent&) {
    if (!m_ready) return;
    // Recorded before any return below: ConsolidationChosen compares it with the list's current
    // selection, even though "Consolidation" stops further down and applies no rows.
    m_typeIndex = m_type->GetSelection();
    if (m_typeIndex == wxNOT_FOUND || static_cast<size_t>(m_typeIndex) >= m_typeNames.size()) return;
    m_data.TypeName = m_typeNames[m_typeIndex];
    // Choosing "Consolidation" opens the groups dialog, whose Cancel ends this one: an arrow or the
    // wheel passing over it only moves. It acts on Return, on OK, or when it is chosen in the list's
    // popup (a click or Return on it there).
    if (m_data.TypeName == "Consolidation") return;
    const RowChanges changes = RowsForChosenType(m_data.TypeName);
    ApplyRows(changes);
    // The refill also empties the currency field. A failure here costs only the list: after the
    // message the rows are still laid out and the OK rule still runs.
    if (changes.reloadCurrencies) {
        try {
            FillCurrencies();
        } catch (const wxSQLite3Exception&) {
            ShowMessage(_("Database Error\n\nThe currencies could not be read"));
        }
    }
    if (m_data.TypeName == "Checking Pro") {
        m_monthStart->Enable();
        // The start month is always editable for this type, whereas the end month waits until the
        // rule or OnMonthStartText allows it.
        m_monthEnd->Enable(changes.exerciseEndEnabled);
    }
    m_optionalSizer->ShowItems(true);
    Relayout();
    UpdateOkState();
}

void Compte::OnNameText(wxCommandEvent&) {
    if (!m_ready) return;
    NameRuleResult r =
        ApplyNameRule(m_name->GetValue(), m_firstLetterArmed, !m_data.IsExisting, m_data.AccountNameList);
    // ChangeValue sends no event, so putting the corrected text in place does not call this
    // handler again. The insertion point is set to the end so that typing can go on.
    if (r.replaceText) {
        m_name->ChangeValue(r.text);
        m_name->SetInsertionPointEnd();
    }
    // OK is disabled directly and the method returns, because UpdateOkState could enable it again.
    // The next edit of the name goes through the rule afresh.
    if (r.nameTaken) {
        ShowMessage(wxGetTranslation(kAccountExistsMessage));
        m_ok->Disable();
        return;
    }
    UpdateOkState();
}

// Serves both amount fields. Only the balance is part of FormState, so an edit of the limit cannot
// change whether OK is enabled.
void Compte::OnAmountText(wxCommandEvent& event) {
    // The text is left as typed: a filter that drops or moves separators while typing keeps
    // another number than the user's. It is read, or refused with a message, at OK.
    if (m_ready && event.GetId() == ID_BALANCE) UpdateOkState();
}

// Stops at the first amount that cannot be read and selects its text for retyping; the balance
// comes before the limit. The parsed numbers are not kept: Entry passes on the texts with the same
// separator setting. Share accounts skip the check.
bool Compte::CheckAmounts() {
    if (m_data.TypeName == "Stocks") return true;
    for (wxTextCtrl* field : {m_balance, m_limit}) {
        const ParsedAmount parsed = ParseAmountText(field->GetValue(), m_data.CommaSeparator);
        if (parsed.ok) continue;
        ShowMessage(parsed.message);
        field->SetFocus();
        field->SelectAll();
        return false;
    }
    return true;
}

void Compte::OnCardCutoffText(wxCommandEvent&) {
    if (!m_ready) return;
    FieldRuleResult r = CheckCardCutoffDay(m_cardCutoff->GetValue());
    // An ignored result ends the matter with no message and no new judgement of OK. Otherwise the
    // message comes first, then the corrected text, and the OK rule last, so that it sees the text
    // as corrected.
    if (r.ignored) return;
    ShowRuleMessage(r.message);
    if (r.replaceText) {
        m_cardCutoff->ChangeValue(r.text);
        m_cardCutoff->SetInsertionPointEnd();
    }
    UpdateOkState();
}

void Compte::OnCardDebitText(wxCommandEvent&) {
    if (!m_ready) return;
    FieldRuleResult r = CheckCardDebitDay(m_cardDebit->GetValue());
    if (r.ignored) return;
    if (r.monthEnd != FieldRuleResult::MonthEnd::Keep)
        m_debitMonthEnd->SetValue(r.monthEnd == FieldRuleResult::MonthEnd::Tick);
    ShowRuleMessage(r.message);
    UpdateOkState();
}

void Compte::OnStatementDayText(wxCommandEvent&) {
    if (!m_ready) return;
    FieldRuleResult r = CheckStatementDay(m_statementDay->GetValue());
    if (r.ignored) return;
    // Only an untick is acted on here, so typing a statement day never ticks the box, whereas the
    // card debit day can do both.
    if (r.monthEnd == FieldRuleResult::MonthEnd::Untick) m_statementMonthEnd->SetValue(false);
    ShowRuleMessage(r.message);
    UpdateOkState();
}

void Compte::OnDebitMonthEnd(wxCommandEvent&) {
    if (!m_ready) return;
    // The day and the month end exclude each other, so ticking empties the day. ChangeValue keeps
    // OnCardDebitText from running on the emptied field. Unticking leaves the field empty for a
    // day to be typed.
    if (m_debitMonthEnd->GetValue()) m_cardDebit->ChangeValue(wxString());
    UpdateOkState();
}

void Compte::OnStatementMonthEnd(wxCommandEvent&) {
    if (!m_ready) return;
    if (m_statementMonthEnd->GetValue()) m_statementDay->ChangeValue(wxString());
    UpdateOkState();
}

// One handler serves the three rank fields and finds the edited one from the event. Each field is
// checked by itself here; UpdateOkState then passes all three to the OK rule together.
void Compte::OnRankText(wxCommandEvent& event) {
    if (!m_ready) return;
    auto* field = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
    if (!field) return;
    FieldRuleResult r = CheckSortRankField(field->GetValue());
    ShowRuleMessage(r.message);
    if (r.replaceText) field->ChangeValue(r.text);
    UpdateOkState();
}

void Compte::OnMonthStartText(wxCommandEvent&) {
    if (!m_ready) return;
    MonthRuleResult r = CheckMonthStart(m_monthStart->GetValue());
    // The flag is recorded whether or not the OK rule runs now, since the next UpdateOkState, from
    // whichever field, will read it. An invalid start month also locks the end month, whose rule
    // takes the start as an argument.
    m_monthStartValid = r.valid;
    m_monthEnd->Enable(r.valid);
    ShowRuleMessage(r.message);
    if (r.runOkRule) UpdateOkState();
}

void Compte::OnMonthEndText(wxCommandEvent&) {
    if (!m_ready) return;
    MonthRuleResult r = CheckMonthEnd(m_monthEnd->GetValue(), m_monthStart->GetValue());
    m_monthEndValid = r.valid;
    ShowRuleMessage(r.message);
    // The association row is only ever added here, never taken away; a change of type is what can
    // hide it again. A row that appears needs a new layout.
    if (r.showAssociation) {
        ShowRow(AccountRow::AssociationChecks, true);
        Relayout();
    }
    if (r.runOkRule) UpdateOkState();
}

// Acts only when exactly three characters have been typed. After "eu" it returns; with the third
// letter the code is looked up or stored, the list is refilled if it was added, and the entry is
// selected in its stored form.
void Compte::OnCurrencyText(wxCommandEvent&) {
    if (!m_ready) return;
    // An entry chosen from the list is already stored, and changes made by the program itself are
    // not typing; neither may start another lookup.
    if (m_refillingCurrencies || m_currency->GetSelection() != wxNOT_FOUND) return;
    if (m_currency->GetValue().length() != 3 || !m_data.GeneralDb) return;
    wxString code;
    try {
        // A new code is stored first; either way the typed code ends up chosen in its stored
        // form, so that the box can be filled from the keyboard alone.
        if (AddTypedCurrency(*m_data.GeneralDb, m_currency->GetValue(), m_currency->GetStrings(), code) ==
            TypedCurrency::Added)
            FillCurrencies();
    } catch (const wxSQLite3Exception&) {
        ShowMessage(_("Database Error\n\nThe currency was not added"));
        code.clear();
    }
    // FillCurrencies lowers the flag when it finishes, so it has to be raised again before the
    // text is changed here.
    m_refillingCurrencies = true;
    // An empty code, as after a database error, is not searched for. When nothing is found the
    // field is emptied, so that an unknown code does not stay there looking accepted.
    const int listed = code.empty() ? wxNOT_FOUND : m_currency->FindString(code, false);
    if (listed != wxNOT_FOUND) {
        m_currency->SetSelection(listed);
        m_currency->SetInsertionPointEnd();
    } else {
        m_currency->ChangeValue(wxString());
    }
    m_refillingCurrencies = false;
}

void Compte::OnOkRuleEvent(wxCommandEvent&) {
    if (m_ready) UpdateOkState();
}

// Collects the form as text for StoreAccount, with amounts unparsed and accompanied by the
// separator setting. Fields in hidden rows are included with whatever they hold, so the type has
// to decide which of them count.
AccountEntry Compte::Entry() const {
    AccountEntry e;
    e.name = m_name->GetValue();
    e.typeName = m_data.TypeName;
    e.bank = m_bank->GetValue();
    e.accountNumber = m_accountNumber->GetValue();
    e.associatedAccount = m_associated->GetStringSelection();
    e.currency = m_currency->GetValue();
    e.balanceText = m_balance->GetValue();
    e.limitText = m_limit->GetValue();
    e.commaSeparator = m_data.CommaSeparator;
    e.cardCutoffDay = m_cardCutoff->GetValue();
    e.cardDebitDay = m_cardDebit->GetValue();
    e.debitMonthEnd = m_debitMonthEnd->GetValue();
    e.statementDay = m_statementDay->GetValue();
    e.statementMonthEnd = m_statementMonthEnd->GetValue();
    e.rankInstrument = m_rankInstrument->GetValue();
    e.rankDateOperation = m_rankDate->GetValue();
    e.rankMontant = m_rankAmount->GetValue();
    e.monthStart = m_monthStart->GetValue();
    e.monthEnd = m_monthEnd->GetValue();
    e.memberCards = m_memberCards->GetValue();
    e.ledger = m_ledger->GetValue();
    e.active = m_activeYes->GetValue();
    return e;
}

void Compte::OnOk(wxCommandEvent&) {
    // With no year database, or with an existing account that could not be read, there is nothing
    // OK could properly store.
    if (!m_data.YearDb || (m_data.IsExisting && !m_openedOnAccount)) return;
    // Tested before the amounts, as a consolidated account has none of these fields and is created
    // in the groups dialog instead.
    if (ConsolidationChosen()) {
        OpenConsolidation();
        return;
    }
    if (!CheckAmounts()) return;
    AccountStoreRequest request;
    request.isExisting = m_data.IsExisting;
    request.storedName = m_data.AccountName;
    request.entry = Entry();
    // The rows as they were loaded travel with the new entry, so that the store can set the two
    // side by side. For a new account they are still as the dialog was made.
    request.storedCash = m_storedCash;
    request.storedShare = m_storedShare;
    request.englishTerms = m_data.EnglishTerms;
    request.translatedTerms = m_data.TranslatedTerms;
    const StoreResult result = StoreAccount(*m_data.YearDb, request);
    switch (result.outcome) {
    // A name already taken and a failed store both leave the dialog open with what was typed, so
    // that the user can correct it or try again.
    case StoreOutcome::NameTaken:
        ShowMessage(wxGetTranslation(kAccountExistsMessage));
        return;
    case StoreOutcome::Failed:
        ShowMessage(wxGetTranslation(StoreFailureMessage(result.path)));
        return;
    case StoreOutcome::NothingChanged:
        // A share account with nothing changed keeps the dialog open for a correction.
        if (result.path == StorePath::ShareUpdate) return;
        break;
    case StoreOutcome::Stored: {
        AccountLists lists{m_data.AccountNameList, m_data.AccountTypeList, m_data.CashAccountList,
                           m_data.ShareAccountList};
        // Receives the name the account had before, so it must run before AccountName is
        // overwritten below; a renamed account could not be found in the lists otherwise.
        ApplyStoreToLists(result, m_data.AccountName, lists);
        m_data.TypeName = result.storedType;
        break;
    }
    }
    m_data.AccountName = result.name;
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void Compte::OnCancel(wxCommandEvent&) {
    // The opener has to go by this result and not by m_data, since OnTypeChosen may already have
    // changed TypeName. A currency added by typing its code was stored at once and is not taken
    // back.
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}

// True only for a new account. TypeName and m_typeIndex are set together when a choice is
// reported, so comparing the index with the selection rules out a list that has moved on without
// its event having been handled.
bool Compte::ConsolidationChosen() const {
    return !m_data.IsExisting && m_type->IsShown() && m_data.TypeName == "Consolidation" &&
           m_type->GetSelection() == m_typeIndex;
}

void Compte::OnTypeListClosed(wxCommandEvent& event) {
    event.Skip();
    // The toolkit closes the popup before it reports the entry clicked there: the choice is read
    // once both have been handled. Escape or a click outside the popup leaves the list on the entry
    // it showed, which is no choice of it.
    CallAfter([this] {
        // The dialog may have been closed before this runs, hence the test that it is still shown.
        // After a click, the order is: popup closes, this call is queued, OnTypeChosen records the
        // type, and then the groups dialog opens.
        if (IsShown() && PopupEntryChosen(m_type) && ConsolidationChosen()) OpenConsolidation();
    });
}

void Compte::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    // On some platforms the focus sits in an inner window of the combo box, so its descendants
    // count as well.
    const bool inTypeList = focus && (focus == m_type || m_type->IsDescendant(focus));
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && inTypeList && ConsolidationChosen()) {
        // The key is not passed on here, so Return does not press the default button as well. All
        // other keys must reach Skip below, or the dialog's fields would stop receiving them.
        OpenConsolidation();
        return;
    }
    event.Skip();
}

// Runs the groups dialog on the same database and lists, then closes this dialog whatever the
// outcome. GroupName is left empty on the way in, so a name found there afterwards is that of an
// account created in the meantime.
void Compte::OpenConsolidation() {
    CompositesDTX data;
    data.YearDb = m_data.YearDb;
    data.ApplicationFont = m_data.ApplicationFont;
    data.GroupKindWords = m_data.GroupKindWords;
    // Must be one of GroupKindWords, which tells the groups dialog which kind it handles, so the
    // word here and those in the list have to be translated alike.
    data.KindWord = _("Consolidated accounts");
    data.SourceCaption = _("Checking accounts");
    data.GroupCaption = _("Consolidated account");
    data.GroupNameLabel = _("Consolidated account name");
    data.GroupEntries = m_data.ConsolidatedEntries;
    data.AccountNameList = m_data.AccountNameList;
    data.AccountTypeList = m_data.AccountTypeList;
    Composites dialog(this, _("Composites"));
    // Has to come before ShowModal, during which the groups dialog reads its data.
    dialog.GetData().CopyFrom(data);
    const int result = dialog.ShowModal();
    // Brings GroupName back. The lists need no copying, as both dialogs point to the same ones.
    data.CopyFrom(dialog.GetData());
    // The groups dialog has put every account it created into the list; OK without one created
    // leaves nothing to return.
    const bool created = result == wxID_OK && !data.GroupName.empty();
    if (created) {
        m_data.AccountName = data.GroupName;
        // A name already in the list is not added twice. The type is added only along with the
        // name, because the two lists are parallel and one extra entry would shift every later
        // type.
        if (m_data.AccountNameList && m_data.AccountNameList->Index(data.GroupName, true) == wxNOT_FOUND) {
            m_data.AccountNameList->Add(data.GroupName);
            if (m_data.AccountTypeList) m_data.AccountTypeList->Add("Consolidation");
        }
    }
    // Leaving the groups dialog with OK but without a new account counts as a cancel, so the
    // opener does not look for an account that was never made.
    SetReturnCode(created ? wxID_OK : wxID_CANCEL);
    EndDialog(created ? wxID_OK : wxID_CANCEL);
}
