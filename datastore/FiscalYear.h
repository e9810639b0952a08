// The fiscal year: twelve months starting in a month chosen once and stored in ExerciseDates of
// the general database, and the years and labels of the current fiscal year that follow from it.
#pragma once

#include "common/Dates.h"

#include <wx/string.h>

class wxSQLite3Database;

// The months of the fiscal year and the years of the open yearly database.
struct ExercisePeriod {
    int startMonth = 0;
    int endMonth = 0;
    int firstYear = 0;
    int lastYear = 0;
    int firstYearMinusOne = 0; // set for a fiscal year that is not a calendar year
    bool calendarYear = false; // start month 1 and end month 12
};

// Labels of the current fiscal year and its neighbours ("2024", or "2023-2024").
struct FiscalYearLabels {
    wxString current;
    wxString next;
    wxString previous;
};

// The month before the start month, 12 for a start in January.
int FiscalEndMonth(int startMonth);
bool IsCalendarYear(int startMonth, int endMonth);

// Sets the years of the fiscal year that holds the given day ("YYYY-MM-DD") from the period's
// months, and gives its labels. The months must be 1 to 12.
FiscalYearLabels ComputeCurrentFiscalYear(ExercisePeriod& period, const wxString& todayIso);

// First and last year of a yearly database's label ("2024" or "2023-2024"); false when the label
// does not start with a year.
bool YearsFromLabel(const wxString& label, int& firstYear, int& lastYear);

// The calendar of the open yearly database: the period's months in the years of its label (the
// period's own years when the label names none), opened on `wanted` when the year holds it, else on
// the year's nearest day.
YearCalendar OpenYearCalendar(const ExercisePeriod& period, const wxString& yearLabel, const wxString& wanted);

// The first day ("YYYY-MM-01") of the fiscal year after the period's. A transaction dated on or after
// it belongs to the next year's database, one dated before it to the period's own: for September to
// August 2023-2024 that is 2024-09-01, so January to August 2024 stay in 2023-2024. Throws
// std::invalid_argument when the start month is not 1 to 12 or the first year is not set.
wxString NextFiscalYearStart(const ExercisePeriod& period);

// The period of the yearly database with that label ("2024" or "2023-2024") under the stored months.
// Throws std::invalid_argument for a label that does not start with a year.
ExercisePeriod ExercisePeriodOfLabel(const wxString& label, int startMonth, int endMonth);

// True when ExerciseDates holds its row; then the months are read from it.
bool ReadExerciseMonths(wxSQLite3Database& generalDb, int& startMonth, int& endMonth);

// Stores the fiscal year's months in ExerciseDates in a transaction of its own. Months outside 1 to
// 12 (such as the "All" entry of the month list) throw std::invalid_argument and store nothing.
// Database errors throw wxSQLite3Exception after the rollback.
void StoreExerciseMonths(wxSQLite3Database& generalDb, int startMonth, int endMonth);
