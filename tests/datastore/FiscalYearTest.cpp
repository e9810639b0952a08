/*
 * Checks the arithmetic of fiscal years, from a start month and a date or label to year labels and
 * start dates, and the storing of the two months in the general database. A year starting in
 * January has a one-year label such as "2024"; other years span two, such as "2023-2024".
 */
#include "datastore/FiscalYear.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <wx/wxsqlite3.h>

namespace {

// January wraps round to December; any other month gives the one before it.
TEST(FiscalYear, EndMonthIsTheMonthBeforeTheStart) {
    const int cases[][2] = {{1, 12}, {2, 1}, {9, 8}, {12, 11}};
    for (const auto& c : cases) EXPECT_EQ(FiscalEndMonth(c[0]), c[1]) << c[0];
}

// Before the start month, the current year is the one begun the year before: with 9, 2024-03-15
// falls in 2023-2024. The first day of the start month already belongs to the new year, so
// 2024-09-01 gives 2024-2025.
TEST(FiscalYear, LabelsFollowTheStartMonthAndToday) {
    struct Case {
        int start;
        const char* today;
        const char* current;
        const char* previous;
        const char* next;
        int first, last;
    } cases[] = {
        {9, "2024-03-15", "2023-2024", "2022-2023", "2024-2025", 2023, 2024},
        {9, "2024-09-01", "2024-2025", "2023-2024", "2025-2026", 2024, 2025},
        {2, "2024-01-31", "2023-2024", "2022-2023", "2024-2025", 2023, 2024},
        {1, "2024-03-15", "2024", "2023", "2025", 2024, 2024},
        {1, "2024-12-31", "2024", "2023", "2025", 2024, 2024},
    };
    for (const Case& c : cases) {
        ExercisePeriod period;
        period.startMonth = c.start;
        period.endMonth = FiscalEndMonth(c.start);
        // The call returns the labels and also fills in the years of the period it is given, which
        // needs its months set beforehand.
        const FiscalYearLabels labels = ComputeCurrentFiscalYear(period, c.today);
        EXPECT_EQ(labels.current, c.current) << c.start << " " << c.today;
        EXPECT_EQ(labels.previous, c.previous) << c.start << " " << c.today;
        EXPECT_EQ(labels.next, c.next) << c.start << " " << c.today;
        EXPECT_EQ(period.firstYear, c.first);
        EXPECT_EQ(period.lastYear, c.last);
        EXPECT_EQ(period.calendarYear, c.start == 1);
        if (c.start != 1) {
            EXPECT_EQ(period.firstYearMinusOne, c.first - 1);
        }
    }
}

TEST(FiscalYear, YearsOfAnotherYearsLabel) {
    int first = 0, last = 0;
    ASSERT_TRUE(YearsFromLabel("2023-2024", first, last));
    EXPECT_EQ(first, 2023);
    EXPECT_EQ(last, 2024);
    ASSERT_TRUE(YearsFromLabel("2021", first, last));
    EXPECT_EQ(first, 2021);
    EXPECT_EQ(last, 2021);
    EXPECT_FALSE(YearsFromLabel("old", first, last));
}

TEST(FiscalYear, MonthsAreStoredOnceAndAllIsRefused) {
    TempDataFolder folder;
    wxSQLite3Database general;
    ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
    int start = -5, end = -5;
    EXPECT_FALSE(ReadExerciseMonths(general, start, end));
    // "All" is the month list's entry 0; its end month would be -1.
    EXPECT_THROW(StoreExerciseMonths(general, 0, -1), std::invalid_argument);
    EXPECT_THROW(StoreExerciseMonths(general, 13, 12), std::invalid_argument);
    // Both refusals come before anything is written.
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM ExerciseDates"), 0);

    StoreExerciseMonths(general, 9, FiscalEndMonth(9));
    ASSERT_TRUE(ReadExerciseMonths(general, start, end));
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 8);
    // Autocommit being on again shows that the store left no transaction open.
    EXPECT_TRUE(general.GetAutoCommit());
}

} // namespace

namespace {

// The start falls in the year after firstYear: "2023-2024" with 9 gives 2024-09-01, and "2024"
// with 1 gives 2025-01-01.
TEST(FiscalYear, NextFiscalYearStartsOnTheStartMonthAfterTheFirstYear) {
    struct Case {
        const char* label;
        int start;
        const char* next;
    } cases[] = {{"2024", 1, "2025-01-01"}, {"2023-2024", 9, "2024-09-01"}, {"2023-2024", 2, "2024-02-01"},
                 {"2024-2025", 12, "2025-12-01"}};
    for (const Case& c : cases) {
        const ExercisePeriod period = ExercisePeriodOfLabel(c.label, c.start, FiscalEndMonth(c.start));
        EXPECT_EQ(NextFiscalYearStart(period), c.next) << c.label;
        EXPECT_EQ(period.calendarYear, c.start == 1);
    }
    // A first year without a start month is refused rather than turned into a date.
    ExercisePeriod unset;
    unset.firstYear = 2024;
    EXPECT_THROW(NextFiscalYearStart(unset), std::invalid_argument);
    EXPECT_THROW(ExercisePeriodOfLabel("Quendrix", 1, 12), std::invalid_argument);
}

} // namespace
