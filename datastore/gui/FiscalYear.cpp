/*
 * Asks for the first month of the fiscal year, derives the last one and records both.
 * AskAndStoreFiscalYear runs the whole exchange: it copies its data into the dialog before
 * ShowModal, because the month list is filled from it on showing, and copies the result back only
 * after OK. The months then go to the general database and to the caller's period.
 */
#include "datastore/gui/FiscalYear.h"
#include "common/gui/Images.h"

#include "datastore/FiscalYear.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr int kFiscalYearId = 10211;
constexpr int kMonthChoiceId = 10212;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(FiscalYearDTX, wxObject);

// MonthNames is copied as a pointer, so the caller's array must outlive the dialog.
void FiscalYearDTX::CopyFrom(const FiscalYearDTX& other) {
    ApplicationFont = other.ApplicationFont;
    MonthEndOfExercise = other.MonthEndOfExercise;
    MonthStartOfExercise = other.MonthStartOfExercise;
    MonthNames = other.MonthNames;
}

wxBEGIN_EVENT_TABLE(FiscalYear, wxDialog)
    EVT_CHOICE(kMonthChoiceId, FiscalYear::OnMonthSelected)
    EVT_BUTTON(wxID_OK, FiscalYear::OnOk)
    EVT_BUTTON(wxID_CANCEL, FiscalYear::OnCancel)
wxEND_EVENT_TABLE()

FiscalYear::FiscalYear(wxWindow* parent)
    : wxDialog(parent, kFiscalYearId, _("Fiscal year"), wxDefaultPosition, wxSize(400, 300),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Month start of fiscal year")), 0,
              wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    MonthChoice = new wxChoice(this, kMonthChoiceId);
    grid->Add(MonthChoice, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    // Return takes the month shown: Cancel would end the first start.
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    ok->SetFocus();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
    // Fits the dialog to its controls, replacing the 400 by 300 given above.
    top->SetSizeHints(this);
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre(wxBOTH);
}

bool FiscalYear::TransferDataToWindow() {
    MonthChoice->Clear();
    // Names are read from index 1 to 12 and entry 0 is skipped, so position 0 in the control is
    // month 1. A null array leaves the control empty.
    if (Data.MonthNames)
        for (size_t month = 1; month < Data.MonthNames->size() && month <= 12; ++month)
            MonthChoice->Append((*Data.MonthNames)[month]);
    // The start month is reset to match the first entry selected below, whatever the opener had
    // put in Data.
    Data.MonthStartOfExercise = 1;
    if (!MonthChoice->IsEmpty()) MonthChoice->SetSelection(0);
    return wxDialog::TransferDataToWindow();
}

// Turns the position into a month, so position 3 gives month 4. With nothing selected the start
// month stays as it was, and the end month is still derived from it.
void FiscalYear::ApplyChoice() {
    const int selection = MonthChoice->GetSelection();
    if (selection != wxNOT_FOUND) Data.MonthStartOfExercise = selection + 1;
    Data.MonthEndOfExercise = FiscalEndMonth(Data.MonthStartOfExercise);
}

// Only the start month follows the selection; the end month waits for ApplyChoice at OK.
void FiscalYear::OnMonthSelected(wxCommandEvent& event) { Data.MonthStartOfExercise = event.GetSelection() + 1; }

void FiscalYear::OnOk(wxCommandEvent&) {
    ApplyChoice();
    EndModal(wxID_OK);
}

// The window's close box ends up here too, as wx turns it into a press of Cancel.
void FiscalYear::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }

bool AskAndStoreFiscalYear(wxWindow* parent, const wxFont& applicationFont, wxArrayString* monthNames,
                           wxSQLite3Database& generalDb, ExercisePeriod& period) {
    FiscalYearDTX data;
    data.ApplicationFont = applicationFont;
    data.MonthNames = monthNames;
    FiscalYear dialog(parent);
    dialog.Data.CopyFrom(data);
    // On a refusal neither the database nor the period has been touched, and false tells the
    // caller that no fiscal year was set.
    if (dialog.ShowModal() != wxID_OK) {
        wxMessageBox("Process aborted. Restart", "Message", wxOK, parent);
        return false;
    }
    data.CopyFrom(dialog.Data);
    // Stored before the period changes: if the database throws, the period in memory keeps its
    // former months.
    StoreExerciseMonths(generalDb, data.MonthStartOfExercise, data.MonthEndOfExercise);
    period.startMonth = data.MonthStartOfExercise;
    period.endMonth = data.MonthEndOfExercise;
    period.calendarYear = IsCalendarYear(period.startMonth, period.endMonth);
    return true;
}
