/*
 * Repeats a transaction monthly or quarterly, a typed number of times or up to the end of the
 * year. TransferDataToWindow turns Data into the source of a new m_planner; the handlers for the
 * number, the year-end box and the frequency pass each choice on to that planner, which also tells
 * whether OK may be enabled. OK asks it for the list of copies, announces those in the past and
 * has the list written to the databases. Data must be filled before the dialog is shown, because
 * later changes to its transaction fields do not reach the planner.
 */
#include "pending/gui/Repetition.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"

#include "accounts/AccountFieldRules.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"
#include "common/Dates.h"
#include "entry/EntryContext.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(RepetitionDTX, wxObject);

void RepetitionDTX::CopyFrom(const RepetitionDTX& other) {
    if (&other == this) return;
    YearDatabase = other.YearDatabase;
    GeneralDatabase = other.GeneralDatabase;
    NextYearDatabase = other.NextYearDatabase;
    Compte = other.Compte;
    Font = other.Font;
    DateOperation = other.DateOperation;
    DateComptabilisation = other.DateComptabilisation;
    Instrument = other.Instrument;
    Tier = other.Tier;
    AmountText = other.AmountText;
    DebitCredit = other.DebitCredit;
    Categorie = other.Categorie;
    Note = other.Note;
    CreditedAccount = other.CreditedAccount;
    CorrespondingCategory = other.CorrespondingCategory;
    TranslatedTerms = other.TranslatedTerms;
    EnglishTerms = other.EnglishTerms;
}

Repetition::Repetition(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

Repetition::~Repetition() = default;

void Repetition::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* shownBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Transaction to repeat"));
    top->Add(shownBox, 0, wxEXPAND | wxALL, 5);
    auto* shown = new wxFlexGridSizer(2, 5, 10);
    shownBox->Add(shown, 0, wxALL, 5);
    // The rows' parent is the static box itself, not the dialog, as wxStaticBoxSizer expects for
    // the controls placed inside it.
    const auto addRow = [&](const wxString& label, int id) {
        shown->Add(new wxStaticText(shownBox->GetStaticBox(), wxID_STATIC, label), 0,
                   wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(shownBox->GetStaticBox(), id, wxEmptyString, wxDefaultPosition,
                                    wxSize(300, -1), wxTE_READONLY | wxTE_CENTRE);
        text->SetBackgroundColour(wxColour(235, 235, 235));
        shown->Add(text, 0);
        return text;
    };
    DateText = addRow(_("Date"), ID_DATE);
    ThirdPartyText = addRow(_("Third party"), ID_THIRD_PARTY);
    InstrumentText = addRow(_("Instrument"), ID_INSTRUMENT);
    AmountText = addRow(_("Amount"), ID_AMOUNT);
    DirectionText = addRow(_("Direction"), ID_DIRECTION);
    CategoryText = addRow(_("Category"), ID_CATEGORY);
    NoteText = addRow(_("Note"), ID_NOTE);

    auto* repeatBox =
        new wxStaticBoxSizer(wxVERTICAL, this, _("Repetition (in addition to the current transaction)"));
    top->Add(repeatBox, 0, wxEXPAND | wxALL, 5);
    wxWindow* repeatParent = repeatBox->GetStaticBox();
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    repeatBox->Add(choices, 0, wxALL, 5);
    // The inner boxes' controls are children of the outer box: the toolkit's Tab never enters a box
    // nested in another.
    auto* frequencyBox = new wxStaticBoxSizer(wxVERTICAL, repeatParent, _("Frequency"));
    choices->Add(frequencyBox, 0, wxALL, 5);
    MonthlyButton = new wxRadioButton(repeatParent, ID_MONTHLY, _("Monthly"), wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP);
    // SetMonthly is called only from OnFrequency, not for this preset, so the planner has to start
    // out monthly for the button to show the truth.
    MonthlyButton->SetValue(true);
    frequencyBox->Add(MonthlyButton, 0, wxALL, 3);
    QuarterlyButton = new wxRadioButton(repeatParent, ID_QUARTERLY, _("Quarterly"));
    frequencyBox->Add(QuarterlyButton, 0, wxALL, 3);
    auto* numberBox = new wxStaticBoxSizer(wxVERTICAL, repeatParent, _("Number"));
    choices->Add(numberBox, 0, wxALL, 5);
    CompleteBox = new wxCheckBox(repeatParent, ID_COMPLETE, _("Complete to the end of the year"));
    numberBox->Add(CompleteBox, 0, wxALL, 3);
    auto* times = new wxBoxSizer(wxHORIZONTAL);
    numberBox->Add(times, 0, wxALL, 3);
    NumberText =
        new wxTextCtrl(repeatParent, ID_NUMBER, wxEmptyString, wxDefaultPosition, wxSize(40, -1), wxTE_CENTRE);
    times->Add(NumberText, 0, wxALIGN_CENTER_VERTICAL);
    times->Add(new wxStaticText(repeatParent, wxID_STATIC, _("Times")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    repeatBox->Add(
        new wxStaticText(repeatParent, wxID_STATIC,
                         _("Display of future transactions is defined in menu\nManagement/Preferences"),
                         wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
        0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    OkButton->Enable(false);
    buttons->AddButton(OkButton);
    AbandonButton = new wxButton(this, wxID_CANCEL, _("Abandon"));
    buttons->AddButton(AbandonButton);
    buttons->Realize();

    CompleteBox->Bind(wxEVT_CHECKBOX, &Repetition::OnCompleteToYearEnd, this);
    NumberText->Bind(wxEVT_TEXT, &Repetition::OnNumberChanged, this);
    MonthlyButton->Bind(wxEVT_RADIOBUTTON, &Repetition::OnFrequency, this);
    QuarterlyButton->Bind(wxEVT_RADIOBUTTON, &Repetition::OnFrequency, this);
    OkButton->Bind(wxEVT_BUTTON, &Repetition::OnOk, this);
    AbandonButton->Bind(wxEVT_BUTTON, &Repetition::OnAbandon, this);
    // The transaction's fields above are only shown: the keys start at the number of copies.
    NumberText->SetFocus();
}

bool Repetition::TransferDataToWindow() {
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    RecurrenceSource source;
    source.account = Data.Compte;
    source.bookingDate = Data.DateComptabilisation;
    source.operationDate = Data.DateOperation;
    source.instrument = Data.Instrument;
    source.thirdParty = Data.Tier;
    source.direction = Data.DebitCredit;
    source.amountText = Data.AmountText;
    source.category = Data.Categorie;
    source.note = Data.Note;
    source.twinCategory = Data.CorrespondingCategory;
    source.termsTranslated = Data.TranslatedTerms;
    source.termsEnglish = Data.EnglishTerms;
    // The input handlers test m_planner for null and do nothing until this line has run.
    m_planner = std::make_unique<RecurrencePlanner>(source);

    DateText->ChangeValue(Data.DateOperation);
    ThirdPartyText->ChangeValue(Data.Tier);
    // Only the shown text is translated; the planner was given the instrument as Data holds it.
    InstrumentText->ChangeValue(wxGetTranslation(Data.Instrument));
    AmountText->ChangeValue(Data.AmountText);
    // Only "D" shows as a debit; another value, the empty one included, shows as a credit.
    DirectionText->ChangeValue(Data.DebitCredit == "D" ? _("Debit") : _("Credit"));
    CategoryText->ChangeValue(Data.Categorie);
    NoteText->ChangeValue(Data.Note);
    Layout();
    Fit();
    // The day is fixed here, so a dialog left open past midnight still judges past copies by the
    // day it was filled.
    m_today = TodayIso();
    return wxDialog::TransferDataToWindow();
}

void Repetition::ShowMessage(const wxString& text) {
    wxMessageBox(text, _("Message"), wxOK, this);
}

void Repetition::OnNumberChanged(wxCommandEvent&) {
    if (!m_planner) return;
    // The planner gets the tick as well as the text. An accepted number replaces the year-end
    // choice, a refused one is answered with a message while the text stays in the field, and
    // Disabled passes silently. OK is refreshed after all three.
    switch (m_planner->NumberTyped(NumberText->GetValue(), CompleteBox->GetValue())) {
    case RecurrencePlanner::NumberOutcome::Accepted:
        // Setting a check box from code sends no event, so OnCompleteToYearEnd does not run on top
        // of the number just accepted.
        CompleteBox->SetValue(false);
        break;
    case RecurrencePlanner::NumberOutcome::NotANumber:
        ShowMessage(wxGetTranslation(kMustBeNumberMessage));
        break;
    case RecurrencePlanner::NumberOutcome::Disabled:
        break;
    }
    OkButton->Enable(m_planner->OkEnabled());
}

void Repetition::OnCompleteToYearEnd(wxCommandEvent&) {
    if (!m_planner) return;
    const bool ticked = CompleteBox->GetValue();
    // ChangeValue keeps OnNumberChanged out of this; with SetValue the emptied text would reach
    // the planner as if it had been typed.
    if (ticked) NumberText->ChangeValue(wxEmptyString);
    try {
        // Ticking needs the yearly database, and its absence is handled like a failed look-up.
        // Unticking without one skips the planner call and goes on to the checks below.
        if (ticked && !Data.YearDatabase) throw wxSQLite3Exception(WXSQLITE_ERROR, "no yearly database");
        if (Data.YearDatabase) m_planner->CompleteToYearEnd(*Data.YearDatabase, ticked);
    } catch (const wxSQLite3Exception&) {
        // The dialog stays open: the user may still type a number.
        CompleteBox->SetValue(false);
        // The number field was emptied above, so OK waits for the user to type a number;
        // OnNumberChanged then sets the button again.
        OkButton->Enable(false);
        ShowMessage(wxGetTranslation(kCopiesLookUpFailedMessage));
        return;
    }
    // A lock lasts as long as the dialog: neither unticking the box nor typing a number enables
    // the two buttons again.
    if (m_planner->FrequencyLocked()) {
        MonthlyButton->Enable(false);
        QuarterlyButton->Enable(false);
    }
    OkButton->Enable(m_planner->OkEnabled());
}

void Repetition::OnFrequency(wxCommandEvent&) {
    // Both buttons share this handler, so the monthly button alone tells the choice: picking
    // quarterly clears it and passes false.
    if (m_planner) m_planner->SetMonthly(MonthlyButton->GetValue());
}

void Repetition::OnOk(wxCommandEvent&) {
    // With nothing to repeat, or without both databases, the dialog ends with no message and
    // writes nothing.
    if (!m_planner || m_planner->Count() <= 0 || !Data.YearDatabase || !Data.GeneralDatabase) {
        EndModal(kResultOk);
        return;
    }
    const std::vector<PlannedCopy> copies = m_planner->Plan(m_today);
    for (const PlannedCopy& copy : copies) {
        // Past copies are announced one by one but not left out: of three copies with one in the
        // past, one message appears and all three go to WriteRecurringCopies.
        if (!copy.inPast) continue;
        wxString text = wxGetTranslation(kPastCopyMessage);
        text.Replace("*", copy.operationDate);
        ShowMessage(text);
    }
    int recorded = 0;
    try {
        recorded =
            WriteRecurringCopies(*Data.YearDatabase, *Data.GeneralDatabase, m_planner->Source(), copies);
    } catch (const wxSQLite3Exception& e) {
        // The writing uses two connections and either may have failed, so both are handed over to
        // find the cause.
        ShowMessage(WithCause(wxGetTranslation(kCopiesAbortedMessage),
                              FailureCause(e, {Data.YearDatabase, Data.GeneralDatabase})));
        EndModal(kResultOk);
        return;
    } catch (const OrdinalUnavailable& e) {
        // This exception brings its own cause, so no connection is asked for one.
        ShowMessage(WithCause(wxGetTranslation(kCopiesAbortedMessage), e.Cause()));
        EndModal(kResultOk);
        return;
    }
    // Each path through this method ends with kResultOk, so that result tells the opener that OK
    // was pressed, not that copies were recorded.
    if (recorded > 0) ShowMessage(CopiesRecordedText(recorded));
    EndModal(kResultOk);
}

void Repetition::OnAbandon(wxCommandEvent&) {
    // The button carries wxID_CANCEL, so Escape arrives here too, and the opener gets
    // kResultAbandon instead of wxID_CANCEL.
    EndModal(kResultAbandon);
}
