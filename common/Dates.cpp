/*
 * Converts calendar dates between ISO text, day-first or month-first display text and plain
 * numbers, and does arithmetic on them. Texts are cut at fixed character positions, so fields must
 * be zero-padded. Day differences and day additions go through an integer day count, while month
 * shifts and month lengths rely on wxDateTime. Parsing checks digits but not ranges, so callers
 * that need a real day test it themselves. No state is kept between calls.
 */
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

// Both ends are inclusive: positions 8 to 9 give two characters.
wxString Chars(const wxString& s, size_t from, size_t to) { return s.Mid(from, to - from + 1); }

// Day number of a proleptic Gregorian date (0 is 1970-01-01), in integers only: no time zone.
long DayNumber(long y, long m, long d) {
    // Years are counted from March, so the leap day comes last: 2024-02-29 becomes day 365 (from
    // 0) of year 2023, and gives 19782 in the end.
    y -= m <= 2;
    // Integer division truncates toward zero; taking off 399 first makes it round down for
    // negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DayNumber. Leap days are taken out of the 400-year remainder before dividing by
// 365; the month is then found counting from March, and January and February get their calendar
// year back.
void DateOfDayNumber(long z, long& y, long& m, long& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

// The day is held to 31, not to the month's own length: DayNumber simply counts on, so 2023-02-30
// equals 2023-03-02.
bool ValidIsoDate(const wxString& text, int& year, int& month, int& day) {
    return text.length() == 10 && ParseIsoDate(text, year, month, day) && month >= 1 && month <= 12 &&
           day >= 1 && day <= 31;
}


} // namespace

// Dropping the hyphens lets "2024-03-15" and "20240315" read alike. Reading stops at the first bad
// slice, leaving later outputs at the caller's values. Days such as 00 or 32 pass.
bool ParseIsoDate(wxString text, int& year, int& month, int& day) {
    text.Replace("-", "");
    return ReadSlice(text, 0, 4, year) && ReadSlice(text, 4, 2, month) && ReadSlice(text, 6, 2, day);
}

bool ParseDayFirstDate(wxString text, int& day, int& month, int& year) {
    text.Replace("-", "");
    return ReadSlice(text, 0, 2, day) && ReadSlice(text, 2, 2, month) && ReadSlice(text, 4, 4, year);
}

// Order 0 keeps ISO, 1 puts the day first, anything else the month: "2024-03-15" gives
// "15-03-2024" or "03-15-2024".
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
    // A first hyphen at index 4 means the year leads; any other text is read day first.
    if (date.Find('-') == 4)
        ParseIsoDate(date, year, month, day);
    else
        ParseDayFirstDate(date, day, month, year);
    // This pair of arguments yields an upper bound for the month, not the previous day:
    // "2024-03-15" gives "2024-03-32", which sorts after the month's real days.
    if (months == 0 && days == -1) return wxString::Format("%d-%02d-32", year, month);
    if (month < 1 || month > 12) return date;
    // A day the month does not have (a "32" end-of-month or "00" bound) is taken as its edge.
    int last = wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
    if (day < 1) day = 1;
    if (day > last) day = last;
    wxDateTime dt(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year);
    // Months are added first, with the day cut to the new month's end, then days: 2024-01-31 plus
    // one month and one day is 2024-03-01.
    dt.Add(wxDateSpan(0, months, 0, days));
    return dt.Format("%Y-%m-%d");
}

// Negative when `to` is earlier; `days` is untouched on failure.
bool DaysBetweenIsoDates(const wxString& from, const wxString& to, long& days) {
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    if (!ValidIsoDate(from, y1, m1, d1) || !ValidIsoDate(to, y2, m2, d2)) return false;
    days = DayNumber(y2, m2, d2) - DayNumber(y1, m1, d1);
    return true;
}

wxString AddDaysToIsoDate(const wxString& date, long days) {
    int year = 0, month = 0, day = 0;
    if (!ValidIsoDate(date, year, month, day)) return date;
    long y = 0, m = 0, d = 0;
    DateOfDayNumber(DayNumber(year, month, day) + days, y, m, d);
    return wxString::Format("%04ld-%02ld-%02ld", y, m, d);
}

bool IsDateInMonthRange(int firstYear, int firstMonth, int lastYear, int lastMonth, wxString date) {
    int year = 0, month = 0, day = 0;
    if (!ParseIsoDate(date, year, month, day)) return false;
    // Dates compare as numbers, 2024-03-15 being 20240315.
    const long value = year * 10000L + month * 100L + day;
    const int lastDay = (lastMonth >= 1 && lastMonth <= 12)
                            ? wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(lastMonth - 1), lastYear)
                            : 31;
    const long start = firstYear * 10000L + firstMonth * 100L + 1;
    const long end = lastYear * 10000L + lastMonth * 100L + lastDay;
    return value >= start && value <= end;
}

// A missing month or day keeps its default of 1, so "2024-03" is 1 March.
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

YearCalendar PlanYearCalendar(int firstMonth, int lastMonth, int firstYear, int lastYear, const wxString& wanted) {
    firstMonth = firstMonth >= 1 && firstMonth <= 12 ? firstMonth : 1;
    lastMonth = lastMonth >= 1 && lastMonth <= 12 ? lastMonth : 12;
    YearCalendar calendar;
    calendar.firstDay = wxString::Format("%04d-%02d-01", firstYear, firstMonth);
    const int lastDay = wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(lastMonth - 1), lastYear);
    calendar.lastDay = wxString::Format("%04d-%02d-%02d", lastYear, lastMonth, lastDay);
    // Nearest reads both bounds, so they must be set first.
    calendar.shownDay = calendar.Nearest(wanted);
    return calendar;
}

wxString YearCalendar::Nearest(const wxString& wanted) const {
    if (wanted.length() != 10 || !DateFromIsoText(wanted).IsValid()) return firstDay;
    // Texts of the "YYYY-MM-DD" form sort as the days they name.
    if (!firstDay.empty() && wanted < firstDay) return firstDay;
    // An empty bound sets no limit on its side.
    if (!lastDay.empty() && wanted > lastDay) return lastDay;
    return wanted;
}

wxString TodayIso() { return wxDateTime::Today().Format("%Y-%m-%d"); }
