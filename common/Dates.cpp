#include "common/Dates.h"

namespace {

// Reads text[from, from+len) as a base-10 integer that must fill the whole slice.
bool ReadSlice(const wxString& text, size_t from, size_t len, int& out) {
    if (text.length() < from + len) return false;
    wxString slice = text.Mid(from, len);
    long v = 0;
    if (!slice.ToLong(&v, 10)) return false;
    out = static_cast<int>(v);
    return true;
}

wxString Chars(const wxString& s, size_t from, size_t to) { return s.Mid(from, to - from + 1); }

} // namespace

bool ParseIsoDate(wxString text, int& year, int& month, int& day) {
    text.Replace("-", "");
    return ReadSlice(text, 0, 4, year) && ReadSlice(text, 4, 2, month) && ReadSlice(text, 6, 2, day);
}

bool ParseDayFirstDate(wxString text, int& day, int& month, int& year) {
    text.Replace("-", "");
    return ReadSlice(text, 0, 2, day) && ReadSlice(text, 2, 2, month) && ReadSlice(text, 4, 4, year);
}

wxString IsoToDisplayDate(wxString iso, int order) {
    if (iso.empty() || order == 0) return iso;
    if (order == 1) return Chars(iso, 8, 9) + "-" + Chars(iso, 5, 6) + "-" + Chars(iso, 0, 3);
    return Chars(iso, 5, 6) + "-" + Chars(iso, 8, 9) + "-" + Chars(iso, 0, 3);
}

wxString DisplayToIsoDate(wxString text, int order) {
    if (text.empty() || order == 0) return text;
    if (order == 1) return Chars(text, 6, 9) + "-" + Chars(text, 3, 4) + "-" + Chars(text, 0, 1);
    return Chars(text, 6, 9) + "-" + Chars(text, 0, 1) + "-" + Chars(text, 3, 4);
}

wxString DayFirstToSlashDate(wxString text) {
    return Chars(text, 3, 4) + "/" + Chars(text, 0, 1) + "/" + Chars(text, 6, 9);
}

wxString ShiftIsoDate(wxString date, int months, int days, bool* flag) {
    if (flag) *flag = false;
    int year = 0, month = 1, day = 1;
    if (date.Find('-') == 4)
        ParseIsoDate(date, year, month, day);
    else
        ParseDayFirstDate(date, day, month, year);
    if (months == 0 && days == -1) return wxString::Format("%d-%02d-32", year, month);
    if (month < 1 || month > 12) return date;
    // A day the month does not have (a "32" end-of-month or "00" bound) is taken as its edge.
    int last = wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
    if (day < 1) day = 1;
    if (day > last) day = last;
    wxDateTime dt(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year);
    dt.Add(wxDateSpan(0, months, 0, days));
    return dt.Format("%Y-%m-%d");
}

bool IsDateInMonthRange(int firstYear, int firstMonth, int lastYear, int lastMonth, wxString date) {
    int year = 0, month = 0, day = 0;
    if (!ParseIsoDate(date, year, month, day)) return false;
    const long value = year * 10000L + month * 100L + day;
    const int lastDay = (lastMonth >= 1 && lastMonth <= 12)
                            ? wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(lastMonth - 1), lastYear)
                            : 31;
    const long start = firstYear * 10000L + firstMonth * 100L + 1;
    const long end = lastYear * 10000L + lastMonth * 100L + lastDay;
    return value >= start && value <= end;
}

wxDateTime DateFromIsoText(wxString text) {
    int year = 0, month = 1, day = 1;
    ReadSlice(text, 0, 4, year);
    ReadSlice(text, 5, 2, month);
    ReadSlice(text, 8, 2, day);
    if (month < 1 || month > 12) return wxInvalidDateTime;
    int last = wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
    if (day < 1 || day > last) return wxInvalidDateTime;
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year);
}

wxString TodayIso() { return wxDateTime::Today().Format("%Y-%m-%d"); }
