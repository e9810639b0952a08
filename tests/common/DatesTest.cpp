/*
 * Pins down how dates held as ISO text are converted to and from display orders, parsed, shifted,
 * tested against a month range and turned into calendar bounds. Expected values are literal texts,
 * mostly in tables of cases whose date or label is printed on failure. The text functions accept a
 * day 32, while the conversion to wxDateTime refuses a day its month does not have. Code that
 * moves a date from one group to the other has to allow for that difference.
 */
#include "common/Dates.h"

#include <gtest/gtest.h>

// The second argument picks the order: 1 puts the day first, 2 and 7 the month first, and 0 leaves
// the ISO text as it is. An empty date stays empty in both directions.
TEST(Dates, DisplayOrders) {
    EXPECT_EQ(IsoToDisplayDate("2024-03-07", 1), "07-03-2024");
    EXPECT_EQ(IsoToDisplayDate("2024-03-07", 2), "03-07-2024");
    EXPECT_EQ(IsoToDisplayDate("2024-03-07", 7), "03-07-2024");
    EXPECT_EQ(IsoToDisplayDate("2024-03-07", 0), "2024-03-07");
    EXPECT_EQ(IsoToDisplayDate("", 1), "");
    // The parts are only rearranged, with no check against the calendar, so day 32 comes through.
    EXPECT_EQ(IsoToDisplayDate("2024-03-32", 1), "32-03-2024");
    EXPECT_EQ(DisplayToIsoDate("07-03-2024", 1), "2024-03-07");
    EXPECT_EQ(DisplayToIsoDate("03-07-2024", 2), "2024-03-07");
    EXPECT_EQ(DisplayToIsoDate("", 2), "");
    EXPECT_EQ(DayFirstToSlashDate("07-03-2024"), "03/07/2024");
}

TEST(Dates, Parsing) {
    int y = 0, m = 0, d = 0;
    EXPECT_TRUE(ParseIsoDate("20240307", y, m, d));
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 7);
    // The -1 marks show what a failed parse leaves behind: the year is already written when the
    // month "AB" stops it, so a caller cannot count on untouched outputs after false.
    y = m = d = -1;
    EXPECT_FALSE(ParseIsoDate("2024-AB-07", y, m, d));
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, -1);
    EXPECT_EQ(d, -1);
    EXPECT_TRUE(ParseIsoDate("2024-03-32", y, m, d));
    EXPECT_EQ(d, 32);
    // The outputs here go day, month, year, the reverse of ParseIsoDate; all are int, so the
    // compiler would not notice a swap.
    EXPECT_TRUE(ParseDayFirstDate("07-03-2024", d, m, y));
    EXPECT_EQ(d, 7);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, 2024);
}

// A month step is held to the length of the month reached: 2024-01-31 plus one month gives
// 2024-02-29. A shift of -1 day is a special case that gives day 32 of the same month, while -2
// counts back normally from 2024-03-01 to 2024-02-28. A day-first date is accepted too and comes
// back as ISO.
TEST(Dates, ShiftIsoDate) {
    struct Case {
        const char* date;
        int months, days;
        const char* result;
    } cases[] = {
        {"2024-01-31", 1, 0, "2024-02-29"}, {"2023-01-31", 1, 0, "2023-02-28"}, {"2024-03-07", 0, 30, "2024-04-06"},
        {"2024-12-15", 0, -1, "2024-12-32"}, {"2024-03-07", 0, 0, "2024-03-07"}, {"2024-12-31", 1, 0, "2025-01-31"},
        {"2024-03-01", 0, -2, "2024-02-28"}, {"07-03-2024", 0, 1, "2024-03-08"},
    };
    for (const auto& c : cases) {
        // Starts true so that the check below proves the function itself writes false.
        bool flag = true;
        EXPECT_EQ(ShiftIsoDate(c.date, c.months, c.days, &flag), c.result) << c.date;
        EXPECT_FALSE(flag);
    }
}

// Both end months count whole, from the first day of September 2023 to the last of August 2024.
TEST(Dates, MonthRange) {
    EXPECT_TRUE(IsDateInMonthRange(2023, 9, 2024, 8, "2023-09-01"));
    EXPECT_TRUE(IsDateInMonthRange(2023, 9, 2024, 8, "2024-08-31"));
    EXPECT_FALSE(IsDateInMonthRange(2023, 9, 2024, 8, "2023-08-31"));
    EXPECT_FALSE(IsDateInMonthRange(2023, 9, 2024, 8, "2024-09-01"));
    EXPECT_TRUE(IsDateInMonthRange(2024, 1, 2024, 2, "2024-02-29"));
}

// The calendar of a fiscal year opens on the day asked when the year holds it, else on the year's
// nearest day, whatever year the clock is in.
TEST(Dates, AYearsCalendarOpensInsideTheYear) {
    // A first month greater than the last means a year across two calendar years: 7 and 6 with
    // 2025 and 2026 run from 2025-07-01 to 2026-06-30. An empty or impossible wanted date, such as
    // 2025-02-30, shows the first day.
    struct Case {
        const char* what;
        int firstMonth, lastMonth, firstYear, lastYear;
        const char* wanted;
        const char *firstDay, *lastDay, *shownDay;
    } cases[] = {
        {"today inside", 1, 12, 2025, 2025, "2025-03-10", "2025-01-01", "2025-12-31", "2025-03-10"},
        {"the year has ended", 1, 12, 2025, 2025, "2026-06-15", "2025-01-01", "2025-12-31", "2025-12-31"},
        {"the day after its last", 1, 12, 2025, 2025, "2026-01-01", "2025-01-01", "2025-12-31", "2025-12-31"},
        {"not begun", 1, 12, 2027, 2027, "2026-06-15", "2027-01-01", "2027-12-31", "2027-01-01"},
        {"the day before its first", 1, 12, 2027, 2027, "2026-12-31", "2027-01-01", "2027-12-31", "2027-01-01"},
        {"July to June, today in its second calendar year", 7, 6, 2025, 2026, "2026-03-02", "2025-07-01",
         "2026-06-30", "2026-03-02"},
        {"July to June, ended", 7, 6, 2025, 2026, "2026-07-01", "2025-07-01", "2026-06-30", "2026-06-30"},
        {"July to June, not begun", 7, 6, 2025, 2026, "2025-06-30", "2025-07-01", "2026-06-30", "2025-07-01"},
        {"March to February, a leap February", 3, 2, 2023, 2024, "2024-05-01", "2023-03-01", "2024-02-29",
         "2024-02-29"},
        {"no date asked", 9, 8, 2023, 2024, "", "2023-09-01", "2024-08-31", "2023-09-01"},
        {"no valid date asked", 1, 12, 2025, 2025, "2025-02-30", "2025-01-01", "2025-12-31", "2025-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const YearCalendar calendar = PlanYearCalendar(c.firstMonth, c.lastMonth, c.firstYear, c.lastYear, c.wanted);
        EXPECT_EQ(calendar.firstDay, c.firstDay);
        EXPECT_EQ(calendar.lastDay, c.lastDay);
        EXPECT_EQ(calendar.shownDay, c.shownDay);
        EXPECT_TRUE(DateFromIsoText(calendar.shownDay).IsValid());
    }
}

TEST(Dates, DateFromIsoText) {
    wxDateTime dt = DateFromIsoText("2024-02-29");
    // Stops the test here, since the getters below need a valid date.
    ASSERT_TRUE(dt.IsValid());
    EXPECT_EQ(dt.GetYear(), 2024);
    EXPECT_EQ(dt.GetMonth(), wxDateTime::Feb);
    EXPECT_EQ(dt.GetDay(), 29);
    EXPECT_EQ(dt.GetHour(), 0);
    // A day the month lacks is refused, not rolled over to 1 March.
    EXPECT_FALSE(DateFromIsoText("2023-02-29").IsValid());
}

// Each row is checked both ways, as a difference and as an addition. Days are calendar days, not
// spans of 24 hours, so a clock change between the two dates must not lose or add one. The century
// row is 100 * 365 plus 25 leap days, 2000 included.
TEST(Dates, CalendarDayShifts) {
    struct Case {
        const char* from;
        const char* to;
        long days;
    };
    const Case cases[] = {
        {"2024-03-29", "2024-04-01", 3},    // across the change to summer time
        {"2024-10-26", "2024-10-28", 2},    // and back
        {"2024-02-28", "2024-03-01", 2},    // leap year
        {"2023-12-31", "2024-01-01", 1},
        {"2024-05-13", "2024-05-10", -3},
        {"2000-01-01", "2100-01-01", 36525},
    };
    for (const Case& c : cases) {
        long days = 0;
        ASSERT_TRUE(DaysBetweenIsoDates(c.from, c.to, days)) << c.from;
        EXPECT_EQ(days, c.days) << c.from << " " << c.to;
        EXPECT_EQ(AddDaysToIsoDate(c.from, c.days), c.to);
    }
    long days = 7;
    EXPECT_FALSE(DaysBetweenIsoDates("2024-13-01", "2024-01-01", days));
    EXPECT_FALSE(DaysBetweenIsoDates("", "2024-01-01", days));
    // Text that is no date comes back unchanged, with no other sign of failure.
    EXPECT_EQ(AddDaysToIsoDate("not a date", 3), "not a date");
}
