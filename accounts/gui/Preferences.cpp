/*
 * Shows the general settings in a modal dialog and stores them on OK. EditPreferences copies the
 * caller's data in, TransferDataToWindow merges it with the stored row into m_form as the dialog
 * opens, and the handlers keep m_form in step with the day, font and currency controls.
 * StoreSettings collects the remaining controls, writes the row and only then updates Data, which
 * EditPreferences copies back. m_rowRead links the two ends: without a successful read nothing is
 * stored by OK. The future date warning and a newly typed currency are the exceptions, written to
 * the database at once.
 */
#include "accounts/gui/Preferences.h"

#include "accounts/PrincipalCurrencyStore.h"
#include "common/DatabaseOpening.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {
// The event table finds its handlers by these ids, so they must stay distinct within the dialog.
constexpr int kDialogId = 10406;
constexpr int kCommaId = 10407;
constexpr int kPointId = 10408;
constexpr int kIsoDateId = 10409;
constexpr int kDayFirstId = 10410;
constexpr int kMonthFirstId = 10411;
constexpr int kDaysId = 10412;
constexpr int kEndOfMonthId = 10413;
constexpr int kPageSetupId = 10414;
constexpr int kPrintFontDownId = 10415;
constexpr int kPrintFontUpId = 10416;
constexpr int kAntiVirusId = 10421;
constexpr int kFutureWarningId = 10422;
constexpr int kTotalsToDateId = 10423;
constexpr int kPrincipalCurrencyId = 10424;
constexpr int kCurrencyComboId = 10425;
constexpr int kCardSystemId = 10426;

void ShowError(wxWindow* parent, const wxString& text, const wxString& detail) {
    wxMessageBox(text + "\n\n" + detail, "Message", wxOK | wxICON_ERROR, parent);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(PreferencesDTX, wxObject);

// Carries the settings both ways, into the dialog before it opens and back after OK. A setting
// missing from this list would silently keep the receiver's old value. The database is shared, as
// only its pointer is copied.
void PreferencesDTX::CopyFrom(const PreferencesDTX& other) {
    DaysInAdvanceText = other.DaysInAdvanceText;
    ShowAntiVirusPanel = other.ShowAntiVirusPanel;
    ShowPageSetupDialog = other.ShowPageSetupDialog;
    ShowTotalsToDate = other.ShowTotalsToDate;
    ApplicationFont = other.ApplicationFont;
    GeneralDatabase = other.GeneralDatabase;
    PrincipalCurrencyText = other.PrincipalCurrencyText;
    PrinterFontSize = other.PrinterFontSize;
    CommaSeparator = other.CommaSeparator;
    CardPaymentSystemText = other.CardPaymentSystemText;
    DateOrder = other.DateOrder;
}

wxIMPLEMENT_DYNAMIC_CLASS(Preferences, wxDialog);

// The radio buttons, the page setup, totals and anti-virus boxes and the card system name have no
// entry here, because StoreSettings reads them when OK is pressed.
wxBEGIN_EVENT_TABLE(Preferences, wxDialog) EVT_TEXT(kDaysId, Preferences::OnDaysInAdvanceText)
    EVT_CHECKBOX(kEndOfMonthId, Preferences::OnEndOfMonthClicked)
        EVT_BUTTON(kPrintFontDownId, Preferences::OnPrintFontSizeDown)
            EVT_BUTTON(kPrintFontUpId, Preferences::OnPrintFontSizeUp)
                EVT_CHECKBOX(kFutureWarningId, Preferences::OnFutureWarningClicked)
                    EVT_TEXT(kCurrencyComboId, Preferences::OnCurrencyTyped)
                        EVT_BUTTON(wxID_OK, Preferences::OnOk) wxEND_EVENT_TABLE()

                            Preferences::Preferences(wxWindow* parent, const wxString& title,
                                                     const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, kDialogId, title, pos, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
    // Must come first: GetSizer below returns the sizer that CreateControls installs. The controls
    // get their real values later, in TransferDataToWindow, once Data has been filled.
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    // Sizes the window to its contents and makes that the minimum, so the size passed to the
    // constructor does not last.
    GetSizer()->SetSizeHints(this);
    Centre();
}

void Preferences::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Cells fill from left to right in the order of the Add calls: separator and date, future
    // transactions and printing, then flags and currencies. Moving an Add call moves its box.
    auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* separatorBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Decimal separator"));
    CommaRadio = new wxRadioButton(separatorBox->GetStaticBox(), kCommaId, _("Comma"), wxDefaultPosition,
                                   wxSize(100, -1), wxRB_GROUP);
    PointRadio = new wxRadioButton(separatorBox->GetStaticBox(), kPointId, _("Point"));
    separatorBox->Add(CommaRadio, 0, wxALL, 5);
    separatorBox->Add(PointRadio, 0, wxALL, 5);
    grid->Add(separatorBox, 1, wxEXPAND | wxALL, 5);

    auto* dateBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Date format"));
    // wxRB_GROUP starts a new set of exclusive buttons, which the next two join by not having the
    // flag. StoreSettings relies on one of the three being set.
    IsoDateRadio = new wxRadioButton(dateBox->GetStaticBox(), kIsoDateId, _("YYYY-MM-DD (2012-01-31)"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    DayFirstRadio = new wxRadioButton(dateBox->GetStaticBox(), kDayFirstId, _("DD-MM-YYYY (31-01-2012)"));
    MonthFirstRadio = new wxRadioButton(dateBox->GetStaticBox(), kMonthFirstId, _("MM-DD-YYYY (01-31-2012)"));
    for (wxRadioButton* radio : {IsoDateRadio, DayFirstRadio, MonthFirstRadio})
        dateBox->Add(radio, 0, wxALL, 3);
    grid->Add(dateBox, 1, wxEXPAND | wxALL, 5);

    auto* futureBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Display futur transactions"));
    wxWindow* futureParent = futureBox->GetStaticBox();
    auto* daysLine = new wxBoxSizer(wxHORIZONTAL);
    daysLine->Add(new wxStaticText(futureParent, wxID_STATIC, _("For")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  5);
    DaysText =
        new wxTextCtrl(futureParent, kDaysId, wxEmptyString, wxDefaultPosition, wxSize(30, -1), wxTE_CENTRE);
    // Wide enough for the five digits the field accepts, in the dialog's font.
    DaysText->SetMinSize(
        wxSize(DaysText->GetSizeFromTextSize(DaysText->GetTextExtent("99999")).GetWidth(), -1));
    daysLine->Add(DaysText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    daysLine->Add(new wxStaticText(futureParent, wxID_STATIC, _("days ahead")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    futureBox->Add(daysLine, 0, wxALL, 0);
    EndOfMonthCheck = new wxCheckBox(futureParent, kEndOfMonthId, _("To the end of the current month"));
    futureBox->Add(EndOfMonthCheck, 0, wxALL, 5);
    grid->Add(futureBox, 1, wxEXPAND | wxALL, 5);

    auto* printingBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Printing"));
    wxWindow* printingParent = printingBox->GetStaticBox();
    PageSetupCheck =
        new wxCheckBox(printingParent, kPageSetupId, _("Display page setup dialog when printing"));
    printingBox->Add(PageSetupCheck, 0, wxALL, 5);
    auto* fontLine = new wxBoxSizer(wxHORIZONTAL);
    fontLine->Add(new wxStaticText(printingParent, wxID_STATIC, _("Printer font size:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    PrintFontDownButton = new wxBitmapButton(printingParent, kPrintFontDownId, CompiledBitmap("minus.xpm"));
    fontLine->Add(PrintFontDownButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    // Only a starting text; ShowPrintFontSize replaces it with the size held by m_form.
    PrintFontSizeText = new wxStaticText(printingParent, wxID_STATIC, "8");
    fontLine->Add(PrintFontSizeText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    PrintFontUpButton = new wxBitmapButton(printingParent, kPrintFontUpId, CompiledBitmap("plus.xpm"));
    fontLine->Add(PrintFontUpButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    printingBox->Add(fontLine, 0, wxALL, 5);
    grid->Add(printingBox, 1, wxEXPAND | wxALL, 5);

    auto* flags = new wxBoxSizer(wxVERTICAL);
    AntiVirusCheck =
        new wxCheckBox(this, kAntiVirusId, _("Display the anti-virus panel when downloading a new version"));
    // The box is hidden but still carries the setting: TransferDataToWindow sets it from Data and
    // StoreSettings reads it back, so the value passes through the dialog unchanged.
    AntiVirusCheck->SetValue(true);
    AntiVirusCheck->Hide();
    flags->Add(AntiVirusCheck, 0, wxALL, 5);
    FutureWarningCheck = new wxCheckBox(this, kFutureWarningId, _("Display future date warning"));
    flags->Add(FutureWarningCheck, 0, wxALL, 5);
    TotalsToDateCheck = new wxCheckBox(this, kTotalsToDateId, _("Display 'Totals to date'"));
    flags->Add(TotalsToDateCheck, 0, wxALL, 5);
    grid->Add(flags, 1, wxEXPAND | wxALL, 5);

    auto* currencies = new wxFlexGridSizer(2, 2, 0, 0);
    currencies->Add(new wxStaticText(this, wxID_STATIC, _("Principal currency")), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Read-only because the currency is chosen through the combo below; OnCurrencyTyped puts the
    // chosen code here.
    PrincipalCurrencyField = new wxTextCtrl(this, kPrincipalCurrencyId, wxEmptyString, wxDefaultPosition,
                                            wxDefaultSize, wxTE_READONLY | wxTE_CENTRE);
    currencies->Add(PrincipalCurrencyField, 0, wxEXPAND | wxALL, 5);
    currencies->Add(new wxStaticText(this, wxID_STATIC, _("Currencies (3 characters)")), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
    CurrencyCombo = new wxComboBox(this, kCurrencyComboId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                   nullptr, wxCB_DROPDOWN);
    currencies->Add(CurrencyCombo, 0, wxEXPAND | wxALL, 5);
    // CurrencyChoice only borrows the combo, which belongs to the dialog as its child window. It
    // has to be attached before TransferDataToWindow fills the list.
    m_currencies.Attach(CurrencyCombo);
    grid->Add(currencies, 1, wxEXPAND | wxALL, 5);

    auto* cardBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Card payment system"));
    wxWindow* cardParent = cardBox->GetStaticBox();
    cardBox->Add(new wxStaticText(cardParent, wxID_STATIC, _("(Paypal, Paylib, ...)")), 0, wxALL, 5);
    auto* nameLine = new wxBoxSizer(wxHORIZONTAL);
    nameLine->Add(new wxStaticText(cardParent, wxID_STATIC, _("Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  5);
    CardSystemText = new wxTextCtrl(cardParent, kCardSystemId, wxEmptyString);
    nameLine->Add(CardSystemText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    cardBox->Add(nameLine, 0, wxEXPAND, 0);
    top->Add(cardBox, 0, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    // wxID_CANCEL has no handler here, so wxDialog closes the dialog itself and EditPreferences
    // copies nothing back. A future date warning or a new currency already stored is not undone.
    AbandonButton = new wxButton(this, wxID_CANCEL, _("Abandon"));
    buttons->Add(OkButton, 0, wxALL, 5);
    buttons->Add(AbandonButton, 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
}

// Runs when wxWidgets initialises the dialog on opening, so Data must be complete before
// ShowModal. The font is applied first, because the sizes worked out afterwards depend on it.
bool Preferences::TransferDataToWindow() {
    if (Data.ApplicationFont.IsOk()) {
        ApplyFontRecursively(this, Data.ApplicationFont);
        // GTK reports a radio button's size for the font it was created with: the label in the new
        // font would be cut off.
        for (wxRadioButton* radio : {CommaRadio, PointRadio, IsoDateRadio, DayFirstRadio, MonthFirstRadio}) {
            const wxSize best = radio->GetBestSize();
            const int labelWidth = radio->GetTextExtent(radio->GetLabel()).GetWidth();
            // Takes the larger of the reported width and the label plus room for the round mark,
            // estimated from the height. With a best size of 90 by 24 and a label 80 wide, that is
            // max(90, 80 + 24 + 12) = 116.
            radio->SetMinSize(wxSize(std::max(best.GetWidth(), labelWidth + best.GetHeight() + 12), -1));
        }
    }
    m_generalDb = Data.GeneralDatabase;

    // The separator, the date order, the printer font, the display flags and the principal currency
    // come from the stored row; the rest from the main window.
    UserPreferences row;
    // Values from Data stand in for these four fields when there is no database or the read fails,
    // so that the dialog still has something to show.
    row.separatorComma = Data.CommaSeparator;
    row.dateOrder = Data.DateOrder;
    row.printFontSize = Data.PrinterFontSize;
    row.principalCurrency = Data.PrincipalCurrencyText;
    // Becomes true only after both the currency list and the row have been read. A null database
    // or an exception in either call leaves it false, and OK stays disabled.
    m_rowRead = false;
    if (m_generalDb) {
        try {
            m_currencies.Fill(ReadCurrencyCodesSorted(*m_generalDb));
            LoadUserPreferences(*m_generalDb, row);
            m_rowRead = true;
        } catch (const wxSQLite3Exception& e) {
            ShowError(this, _("The preferences could not be read."), FailureCause(e, *m_generalDb));
        }
    }
    // Has to follow the load, since these three values from the main window replace whatever the
    // row held for them.
    row.displayAntiVirusMessage = Data.ShowAntiVirusPanel;
    row.displayPageSetupDialog = Data.ShowPageSetupDialog;
    row.cardPaymentSystem = Data.CardPaymentSystemText;
    m_form = PreferencesForm(row, Data.DaysInAdvanceText);
    // Data takes over what the row supplied, so it agrees with the controls. The caller sees this
    // only after OK.
    Data.CommaSeparator = row.separatorComma;
    Data.DateOrder = row.dateOrder;
    Data.PrincipalCurrencyText = row.principalCurrency;

    (row.separatorComma ? CommaRadio : PointRadio)->SetValue(true);
    (row.dateOrder == 0   ? IsoDateRadio
     : row.dateOrder == 1 ? DayFirstRadio
                          : MonthFirstRadio)
        ->SetValue(true);
    AntiVirusCheck->SetValue(row.displayAntiVirusMessage);
    PageSetupCheck->SetValue(row.displayPageSetupDialog);
    // ChangeValue raises no text event. SetValue would run OnDaysInAdvanceText, which treats the
    // text as typed and clears the end-of-month box.
    DaysText->ChangeValue(m_form.DaysField());
    EndOfMonthCheck->SetValue(m_form.EndOfMonth());
    UpdateOk();
    CardSystemText->ChangeValue(row.cardPaymentSystem);
    ShowPrintFontSize();
    FutureWarningCheck->SetValue(row.displayFutureTransactionWarning);
    TotalsToDateCheck->SetValue(row.displayTotalsToDate);
    PrincipalCurrencyField->ChangeValue(row.principalCurrency);

    // Repeated here because the font and the texts have changed since the constructor sized the
    // window.
    Fit();
    Layout();
    return wxDialog::TransferDataToWindow();
}

// Called after each change to the days or the end-of-month box, as m_form decides whether that
// entry is acceptable.
void Preferences::UpdateOk() {
    // Settings that could not be read are never written back over the stored ones.
    OkButton->Enable(m_rowRead && m_form.OkEnabled());
}

// Disabling a button at its limit keeps the user from stepping past it. The new layout makes room
// when the number gains a digit, as from 9 to 10.
void Preferences::ShowPrintFontSize() {
    const int size = m_form.PrintFontSize();
    PrintFontSizeText->SetLabel(wxString::Format("%d", size));
    PrintFontDownButton->Enable(size > kMinPrintFontSize);
    PrintFontUpButton->Enable(size < kMaxPrintFontSize);
    Layout();
}

// Typing a number of days and choosing the end of the month exclude each other, so typing clears
// the box. Setting a check box from code raises no click event, so OnEndOfMonthClicked does not
// run in turn.
void Preferences::OnDaysInAdvanceText(wxCommandEvent&) {
    m_form.DaysTyped(DaysText->GetValue());
    EndOfMonthCheck->SetValue(false);
    UpdateOk();
}

void Preferences::OnEndOfMonthClicked(wxCommandEvent&) {
    m_form.EndOfMonthClicked(EndOfMonthCheck->GetValue());
    // The form decides what the field shows for the new state of the box. ChangeValue keeps that
    // text from coming back as typing, which would clear the box just ticked.
    DaysText->ChangeValue(m_form.DaysField());
    UpdateOk();
}

void Preferences::OnPrintFontSizeDown(wxCommandEvent&) {
    m_form.StepPrintFontSize(-1);
    ShowPrintFontSize();
}

void Preferences::OnPrintFontSizeUp(wxCommandEvent&) {
    m_form.StepPrintFontSize(+1);
    ShowPrintFontSize();
}

// Saved at the click, without waiting for OK, so Abandon does not take it back. Without a database
// the click changes only the box.
void Preferences::OnFutureWarningClicked(wxCommandEvent&) {
    if (!m_generalDb) return;
    const bool enabled = FutureWarningCheck->GetValue();
    try {
        StoreFutureTransactionWarning(*m_generalDb, enabled);
        // StoreSettings does not read this box, so the form must learn the new value here or OK
        // would work from the old one.
        m_form.row.displayFutureTransactionWarning = enabled;
    } catch (const wxSQLite3Exception& e) {
        // The box keeps showing what is stored.
        FutureWarningCheck->SetValue(!enabled);
        ShowError(this, _("The future date warning setting could not be saved."), FailureCause(e, *m_generalDb));
    }
}

// An empty answer means that no currency was named yet: typing CHF gives nothing for C and CH,
// then the code at the third letter. The choice stays in the form until OK stores it as the
// principal currency.
void Preferences::OnCurrencyTyped(wxCommandEvent&) {
    const wxString chosen = m_currencies.OnText(m_generalDb);
    if (chosen.empty()) return;
    PrincipalCurrencyField->ChangeValue(chosen);
    m_form.row.principalCurrency = chosen;
}

// Returns true only when the row has been written. The conditions of UpdateOk are tested again,
// together with the database that is about to be dereferenced.
bool Preferences::StoreSettings() {
    if (!m_generalDb || !m_rowRead || !m_form.OkEnabled()) return false;
    UserPreferences& row = m_form.row;
    row.separatorComma = CommaRadio->GetValue();
    // Uses the same numbers as TransferDataToWindow: 0 for year first, 1 for day first, 2 for
    // month first. Any other number is shown there as month first and so would be stored as 2.
    row.dateOrder = IsoDateRadio->GetValue() ? 0 : DayFirstRadio->GetValue() ? 1 : 2;
    row.displayAntiVirusMessage = AntiVirusCheck->GetValue();
    row.displayPageSetupDialog = PageSetupCheck->GetValue();
    row.displayTotalsToDate = TotalsToDateCheck->GetValue();
    row.cardPaymentSystem = CardSystemText->GetValue();
    const UserPreferences result = m_form.Result();
    try {
        StorePreferences(*m_generalDb, result);
    } catch (const wxSQLite3Exception& e) {
        ShowError(this, _("The preferences were not saved."), FailureCause(e, *m_generalDb));
        return false;
    }
    // Reached only after a successful write. Copying from the result rather than from the controls
    // gives the caller the same values that were stored.
    Data.CommaSeparator = result.separatorComma;
    Data.DateOrder = result.dateOrder;
    Data.DaysInAdvanceText = result.daysInAdvanceText;
    Data.ShowAntiVirusPanel = result.displayAntiVirusMessage;
    Data.ShowPageSetupDialog = result.displayPageSetupDialog;
    Data.ShowTotalsToDate = result.displayTotalsToDate;
    Data.PrincipalCurrencyText = result.principalCurrency;
    Data.PrinterFontSize = result.printFontSize;
    Data.CardPaymentSystemText = result.cardPaymentSystem;
    return true;
}

void Preferences::OnOk(wxCommandEvent&) {
    // After a failure the dialog stays open with its entries, so the user can try again or
    // abandon. The event is not skipped, so the default handling of OK cannot close it either.
    if (StoreSettings()) EndModal(wxID_OK);
}

// Works on the dialog's own copy, so the caller's data changes only when true is returned, which
// means that the settings were stored.
bool EditPreferences(wxWindow* parent, PreferencesDTX& data) {
    Preferences dialog(parent, _("Preferences"), wxDefaultPosition, wxSize(400, 300));
    dialog.Data.CopyFrom(data);
    if (dialog.ShowModal() != wxID_OK) return false;
    data.CopyFrom(dialog.Data);
    return true;
}
