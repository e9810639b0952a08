/*
 * Works out the years and labels of a fiscal year from its start and end months, and reads and
 * stores those months in the general database. An ExercisePeriod carries the result: its months
 * have to be filled in before ComputeCurrentFiscalYear derives the years from a date, and
 * NextFiscalYearStart needs both. ExercisePeriodOfLabel takes the other way and gets the years
 * from a database label.
 */
#include "datastore/FiscalYear.h"
#include "common/WriteTransaction.h"

#include "common/Dates.h"

#include <stdexcept>
#include <wx/wxsqlite3.h>

// January needs its own case, as subtracting 1 would give month 0.
int FiscalEndMonth(int startMonth) { return startMonth == 1 ? 12 : startMonth - 1; }

bool IsCalendarYear(int startMonth, int endMonth) { return startMonth == 1 && endMonth == 12; }

FiscalYearLabels ComputeCurrentFiscalYear(ExercisePeriod& period, const wxString& todayIso) {
    int year = 0, month = 0, day = 0;
    // The date is parsed before anything is assigned, so a bad one throws with the period
    // unchanged.
    if (!ParseIsoDate(todayIso, year, month, day)) throw std::invalid_argument("not a YYYY-MM-DD date");
    period.calendarYear = IsCalendarYear(period.startMonth, period.endMonth);
    FiscalYearLabels labels;
    if (period.calendarYear) {
        period.firstYear = period.lastYear = year;
        labels.current = wxString::Format("%d", year);
        labels.next = wxString::Format("%d", year + 1);
        labels.previous = wxString::Format("%d", year - 1);
        return labels;
    }
    // For a start in September, 2024-03-10 has 3 < 9 and falls in 2023-2024, while 2024-09-01 is
    // not below 9 and opens 2024-2025.
    period.firstYear = month < period.startMonth ? year - 1 : year;
    period.lastYear = period.firstYear + 1;
    period.firstYearMinusOne = period.firstYear - 1;
    labels.current = wxString::Format("%d-%d", period.firstYear, period.lastYear);
    labels.next = wxString::Format("%d-%d", period.firstYear + 1, period.lastYear + 1);
    labels.previous = wxString::Format("%d-%d", period.firstYear - 1, period.lastYear - 1);
    return labels;
}

bool YearsFromLabel(const wxString& label, int& firstYear, int& lastYear) {
    long first = 0;
    if (label.length() < 4 || !label.Left(4).ToLong(&first)) return false;
    // A label without a dash keeps this value, so "2024" gives 2024 twice; "2023-2024" takes its
    // last year from the text after the dash.
    long last = first;
    const int dash = label.Find('-');
    if (dash != wxNOT_FOUND && !label.Mid(dash + 1).ToLong(&last)) return false;
    // The outputs are written only here, so they keep their values when the label is rejected.
    firstYear = static_cast<int>(first);
    lastYear = static_cast<int>(last);
    return true;
}

YearCalendar OpenYearCalendar(const ExercisePeriod& period, const wxString& yearLabel, const wxString& wanted) {
    int first = period.firstYear, last = period.lastYear;
    if (!YearsFromLabel(yearLabel, first, last)) {
        first = period.firstYear;
        last = period.lastYear;
    }
    return PlanYearCalendar(period.startMonth, period.endMonth, first, last, wanted);
}

wxString NextFiscalYearStart(const ExercisePeriod& period) {
    if (period.startMonth < 1 || period.startMonth > 12)
        throw std::invalid_argument("fiscal-year months must be 1 to 12");
    // 0 is the default of a period whose years were never computed; without this test it would
    // give a date in year 0001.
    if (period.firstYear <= 0) throw std::invalid_argument("the fiscal year's years are not set");
    // Whatever the start month, the next fiscal year starts in the calendar year after the first one.
    return wxString::Format("%04d-%02d-01", period.firstYear + 1, period.startMonth);
}

ExercisePeriod ExercisePeriodOfLabel(const wxString& label, int startMonth, int endMonth) {
    ExercisePeriod period;
    if (!YearsFromLabel(label, period.firstYear, period.lastYear))
        throw std::invalid_argument("not a yearly database label");
    period.startMonth = startMonth;
    period.endMonth = endMonth;
    period.calendarYear = IsCalendarYear(startMonth, endMonth);
    // For a calendar year the field keeps its default of 0.
    if (!period.calendarYear) period.firstYearMinusOne = period.firstYear - 1;
    return period;
}

bool ReadExerciseMonths(wxSQLite3Database& generalDb, int& startMonth, int& endMonth) {
    wxSQLite3ResultSet rs =
        generalDb.ExecuteQuery("SELECT MonthStartOfExercise, MonthEndOfExercise FROM ExerciseDates");
    // With no row the two months are left as the caller set them. Only the first row returned is
    // used.
    if (!rs.NextRow()) return false;
    startMonth = rs.GetInt(0);
    endMonth = rs.GetInt(1);
    return true;
}

void StoreExerciseMonths(wxSQLite3Database& generalDb, int startMonth, int endMonth) {
    // The check comes before the transaction opens, so rejected months never touch the database.
    if (startMonth < 1 || startMonth > 12 || endMonth < 1 || endMonth > 12)
        throw std::invalid_argument("fiscal-year months must be 1 to 12");
    // Leaving this function by an exception before Commit undoes the insert.
    WriteTransaction tr(generalDb);
    wxSQLite3Statement st =
        generalDb.PrepareStatement("INSERT INTO ExerciseDates (MonthStartOfExercise, MonthEndOfExercise) VALUES (?, ?)");
    // Parameters are numbered from 1, unlike the result columns read from 0 in ReadExerciseMonths.
    st.Bind(1, startMonth);
    st.Bind(2, endMonth);
    st.ExecuteUpdate();
    tr.Commit();
}
