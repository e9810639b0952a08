// Dates are stored as "YYYY-MM-DD" text and shown in the user's preferred order
// (0: ISO, 1: DD-MM-YYYY, any other value: MM-DD-YYYY).
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

bool ParseIsoDate(wxString text, int& year, int& month, int& day);
bool ParseDayFirstDate(wxString text, int& day, int& month, int& year);
wxString IsoToDisplayDate(wxString iso, int order);
wxString DisplayToIsoDate(wxString text, int order);
wxString DayFirstToSlashDate(wxString text);
// Adds months then days (a missing day becomes the month's last day). Months 0 and days -1
// give the month-end form "YYYY-MM-32". The flag, when given, is always set to false.
wxString ShiftIsoDate(wxString date, int months, int days, bool* flag = nullptr);
// Whole calendar days from one "YYYY-MM-DD" date to another (negative when `to` is earlier),
// counted on the calendar alone so that a change of daylight-saving time cannot alter it.
// False when either text is not a date.
bool DaysBetweenIsoDates(const wxString& from, const wxString& to, long& days);
// The "YYYY-MM-DD" date that many calendar days after `date` (before it when negative); the text
// unchanged when it is not a date.
wxString AddDaysToIsoDate(const wxString& date, long days);
bool IsDateInMonthRange(int firstYear, int firstMonth, int lastYear, int lastMonth, wxString date);
wxDateTime DateFromIsoText(wxString text);

// A calendar bound to one fiscal year: the days it offers and the day it opens on.
struct YearCalendar {
    wxString firstDay, lastDay; // "YYYY-MM-DD", both offered; empty for a calendar without bounds
    wxString shownDay;
    // `wanted` when the calendar offers it, else the nearest day it offers (its first for no date).
    wxString Nearest(const wxString& wanted) const;
};
// The fiscal year from `firstMonth` of `firstYear` to `lastMonth` of `lastYear`, opened on `wanted`
// when the year holds it, else on the year's nearest day: its last day for a year that ended before
// `wanted`, its first for one that begins after it or when `wanted` is no date. A user whose clock
// has passed into the next year still works in the year that is open.
YearCalendar PlanYearCalendar(int firstMonth, int lastMonth, int firstYear, int lastYear, const wxString& wanted);
// Today as "YYYY-MM-DD".
wxString TodayIso();
