// The dialog that asks once for the first month of the fiscal year, and its opener.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxChoice;
class wxSQLite3Database;
struct ExercisePeriod;

class FiscalYearDTX : public wxObject {
public:
    wxFont ApplicationFont;
    int MonthEndOfExercise = 0;
    int MonthStartOfExercise = 0;
    wxArrayString* MonthNames = nullptr; // "All", then January to December; not owned

    void CopyFrom(const FiscalYearDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(FiscalYearDTX);
};

class FiscalYear : public wxDialog {
public:
    explicit FiscalYear(wxWindow* parent);

    // Offers the twelve months (never "All", which is no month) with January selected.
    bool TransferDataToWindow() override;
    // What OK keeps: the chosen start month and the month before it as the end.
    void ApplyChoice();

    FiscalYearDTX Data;
    wxChoice* MonthChoice = nullptr;

private:
    void OnMonthSelected(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

// Asks for the fiscal year and stores its months in the general database. When the dialog is not
// confirmed, says "Process aborted. Restart" and gives false: the caller closes the main window.
// Database errors throw wxSQLite3Exception.
bool AskAndStoreFiscalYear(wxWindow* parent, const wxFont& applicationFont, wxArrayString* monthNames,
                           wxSQLite3Database& generalDb, ExercisePeriod& period);
