// Which report and budget commands the open yearly database allows. The rule only asks whether rows
// exist, so its cost does not grow with the year's transactions.
#pragma once

#include <optional>
#include <wx/string.h>

class wxSQLite3Database;

struct ReportAvailabilityInput {
    bool calendarYear = true;  // the fiscal year runs from January to December
    int startMonth = 1;        // the fiscal year's first month
    wxString previousYearFile; // the file "Create from last year's results" reads: the year before today's
};

// The items the call sets; an item left empty keeps its state.
struct ReportItemStates {
    bool incoherentBases = false; // an empty split-year base without last year's file: nothing changes
    std::optional<bool> byCategory, byThirdParty, global, budgetReport, modifyBudget, fromLastYear;
};

// Database errors throw wxSQLite3Exception (the caller changes no item then). An empty base of a
// split fiscal year is checked against the file of the year before it, named after the open file
// (whichever year is shown, not the year before today's), opened read-only.
ReportItemStates ComputeReportAvailability(wxSQLite3Database& yearDb, const ReportAvailabilityInput& input);
