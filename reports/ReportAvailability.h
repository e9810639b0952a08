// Which report and budget commands the open yearly database allows. The rule only asks whether rows
// exist, so its cost does not grow with the year's transactions.
#pragma once

#include <optional>
#include <wx/string.h>

class wxSQLite3Database;

struct ReportAvailabilityInput {
    bool calendarYear = true;  // the fiscal year runs from January to December
    wxString previousYearFile; // the file of the fiscal year before the current one
    wxString currentYearStart; // "YYYY-MM-01", the first day of the current fiscal year
};

// The items the call sets; an item left empty keeps its state.
struct ReportItemStates {
    bool incoherentBases = false; // an empty split-year base without last year's file: nothing changes
    std::optional<bool> byCategory, byThirdParty, global, budgetReport, modifyBudget, fromLastYear;
};

// Database errors throw wxSQLite3Exception (the caller changes no item then). The previous year's
// file is opened read-only, only when the open base is an empty base of a split fiscal year.
ReportItemStates ComputeReportAvailability(wxSQLite3Database& yearDb, const ReportAvailabilityInput& input);
