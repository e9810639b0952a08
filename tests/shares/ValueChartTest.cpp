/*
 * Checks the portfolio value chart from its arithmetic up to the finished drawing plan. The scale
 * turns values into heights, the slots turn a period and a date into labelled horizontal
 * positions, and the plan combines both into lines, circles and labels. The current date, the
 * sizes and the snapshots are passed in as arguments, so expected results are fixed numbers that
 * do not depend on the clock or a window. Only the selection tests need a database, which their
 * fixture creates anew for each test.
 */
#include "shares/ValueChart.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/TempDataFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

wxDateTime Day(int day, wxDateTime::Month month, int year) {
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
}

// Slot 0 is the chart's origin and is skipped, so element i of the result belongs to slot i + 1.
std::vector<wxString> Labels(const std::vector<ChartSlot>& slots) {
    std::vector<wxString> out;
    for (size_t i = 1; i < slots.size(); ++i)
        out.push_back(slots[i].label);
    return out;
}

// Builds the labels as plain decimal text without a leading zero: January is "1", not "01".
std::vector<wxString> Numbers(std::initializer_list<int> numbers) {
    std::vector<wxString> out;
    for (int n : numbers)
        out.push_back(wxString::Format("%d", n));
    return out;
}

// With a height of 500, the top line sits at 100, which leaves 400 pixels for the values. For
// 20000 and 19000 the scale is 400 / 20000 = 0.02 and the span 1000 * 0.02 = 20 pixels; the zoom
// of 6 widens it to 120, so the lowest line lands at 220. For 20000 and 0 the span already fills
// the 400 pixels and the zoom stays 1. A highest value of 0 or less gives a scale of 0 and puts
// both lines at 500.
TEST(ValueChartScale, StretchesNarrowSpansAndNeverDividesByZero) {
    struct Case {
        const char* what;
        int64_t highest, lowest;
        double scale, span, zoom;
        int highestY, lowestY;
    };
    const Case cases[] = {
        {"narrow span stretched", 20000, 19000, 0.02, 20, 6, 100, 220},
        {"wide span kept", 20000, 0, 0.02, 400, 1, 100, 500},
        {"equal values", 400, 400, 1, 0, 1, 100, 100},
        {"highest 0 on the bottom line", 0, 0, 0, 0, 1, 500, 500},
        {"negative values on the bottom line", -5, -20, 0, 0, 1, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartScale s = ComputeChartScale(500, c.highest, c.lowest);
        EXPECT_DOUBLE_EQ(s.scale, c.scale);
        // The span is a product with a fraction such as 0.02, so it is compared with a tolerance.
        EXPECT_NEAR(s.span, c.span, 1e-9);
        EXPECT_DOUBLE_EQ(s.zoomFactor, c.zoom);
        EXPECT_EQ(s.highestY, c.highestY);
        EXPECT_EQ(s.lowestY, c.lowestY);
        EXPECT_TRUE(std::isfinite(s.zoomFactor));
    }
}

TEST(ValueChartSlots, LabelsOfEachPeriod) {
    struct Case {
        const char* what;
        ChartPeriod period;
        wxDateTime today;
        std::vector<wxString> labels;
    };
    // The last 12 months begin with the month after the current one and end on the current one,
    // hence 12 first in November and 1 first in December. The week starts from its Sunday: 2
    // December 2026 is a Wednesday, so its slots run from Monday 30 November to Saturday 5
    // December.
    const Case cases[] = {
        {"last 12 months on 24 November", ChartPeriod::Last12Months, Day(24, wxDateTime::Nov, 2026),
         Numbers({12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        {"last 12 months on 10 December", ChartPeriod::Last12Months, Day(10, wxDateTime::Dec, 2026),
         Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {"current year by month", ChartPeriod::CurrentYearByMonth, Day(10, wxDateTime::Dec, 2026),
         Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        // Opened on a Sunday: the six days after it.
        {"current week", ChartPeriod::CurrentWeek, Day(13, wxDateTime::Dec, 2026),
         Numbers({14, 15, 16, 17, 18, 19})},
        {"current week across a month end", ChartPeriod::CurrentWeek, Day(2, wxDateTime::Dec, 2026),
         Numbers({30, 1, 2, 3, 4, 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Labels(BuildChartSlots(c.period, c.today, 1000)), c.labels);
    }
    // February has 28 slots even in a leap year.
    EXPECT_EQ(BuildChartSlots(ChartPeriod::CurrentMonth, Day(10, wxDateTime::Feb, 2028), 1000).size(), 29u);
    // The 52 weeks start after the ISO week of 16 December 2025 (week 51).
    const std::vector<wxString> weeks =
        Labels(BuildChartSlots(ChartPeriod::Last52Weeks, Day(14, wxDateTime::Dec, 2026), 1000));
    // Asserted because the checks below index up to 51. The labels run 52, then 1 to 51, ending on
    // the current week.
    ASSERT_EQ(weeks.size(), 52u);
    EXPECT_EQ(weeks[0], "52");
    EXPECT_EQ(weeks[1], "1");
    EXPECT_EQ(weeks[51], "51");
}

TEST(ValueChartSlots, PositionsFollowTheWidth) {
    // 990 usable pixels: 12 months of 82 pixels; last 12 months one pixel narrower and 20 to the right.
    const std::vector<ChartSlot> months =
        BuildChartSlots(ChartPeriod::CurrentYearByMonth, Day(1, wxDateTime::Jun, 2026), 1000);
    // 990 / 12 is cut to 82, and slot n lies at n * 82, so slot 12 is at 984. The origin stays at
    // 10 and is not part of that progression.
    EXPECT_EQ(months[0].x, 10);
    EXPECT_EQ(months[1].x, 82);
    EXPECT_EQ(months[12].x, 984);
    const std::vector<ChartSlot> last =
        BuildChartSlots(ChartPeriod::Last12Months, Day(1, wxDateTime::Jun, 2026), 1000);
    // Here slot n lies at 20 + n * 81: 101 for the first and 20 + 972 = 992 for the last.
    EXPECT_EQ(last[1].x, 101);
    EXPECT_EQ(last[12].x, 992);
}

TEST(ValueChartSlots, SnapshotDatesFindTheirSlot) {
    struct Case {
        const char* what;
        ChartPeriod period;
        wxDateTime today;
        const char* date;
        int slot;
    };
    // Periods by label depend on where the label stands, not on its number: in November the labels
    // start 12, 1, so January is slot 2; 6 January 2026 is in ISO week 2, third after 52 and 1.
    // The week's own Sunday is the origin and gives -1, as does an empty date.
    const Case cases[] = {
        {"1 January 2023 is ISO week 52", ChartPeriod::CurrentYearByWeek, Day(1, wxDateTime::Mar, 2023),
         "2023-01-01", 52},
        {"ISO week 53 falls in no slot", ChartPeriod::CurrentYearByWeek, Day(31, wxDateTime::Dec, 2026),
         "2026-12-31", -1},
        {"29 February falls in no slot", ChartPeriod::CurrentMonth, Day(29, wxDateTime::Feb, 2028),
         "2028-02-29", -1},
        {"day of the month", ChartPeriod::CurrentMonth, Day(20, wxDateTime::Feb, 2028), "2028-02-05", 5},
        {"last 12 months by the month's label", ChartPeriod::Last12Months, Day(24, wxDateTime::Nov, 2026),
         "2026-01-15", 2},
        {"last 52 weeks by the week's label", ChartPeriod::Last52Weeks, Day(14, wxDateTime::Dec, 2026),
         "2026-01-06", 3},
        {"current week by date", ChartPeriod::CurrentWeek, Day(13, wxDateTime::Dec, 2026), "2026-12-16", 3},
        {"current week outside", ChartPeriod::CurrentWeek, Day(13, wxDateTime::Dec, 2026), "2026-12-13", -1},
        {"not a date", ChartPeriod::CurrentYearByMonth, Day(13, wxDateTime::Dec, 2026), "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ChartSlot> slots = BuildChartSlots(c.period, c.today, 1000);
        EXPECT_EQ(ChartSlotOf(c.period, slots, c.date), c.slot);
    }
}

TEST(ValueChartPeriods, NamesMapInTheChoiceOrder) {
    ASSERT_EQ(ChartPeriodNames().size(), 6u);
    EXPECT_EQ(ChartPeriodFromName("Current year by week"), ChartPeriod::CurrentYearByWeek);
    EXPECT_EQ(ChartPeriodFromName("Last 52 weeks"), ChartPeriod::Last52Weeks);
    // A name must match in full: the beginning of a period's name gives no period.
    EXPECT_FALSE(ChartPeriodFromName("Current year").has_value());
}

class ValueChartSelection : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a
    // database that was not created.
    void SetUp() override { ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db"))); }
    // The date is taken as text so that a test can also store an empty one.
    void Snapshot(const char* date, int64_t value) {
        wxSQLite3Statement st = general.PrepareStatement(
            "INSERT INTO StatBourse (DateValeur, HeureValeur, Valeur) VALUES (?, '17:35', ?)");
        st.Bind(1, date);
        st.Bind(2, wxLongLong(value));
        st.ExecuteUpdate();
    }
    std::vector<wxString> Dates(ChartPeriod period, const wxDateTime& today) {
        std::vector<wxString> out;
        for (const ChartSnapshot& s : LoadChartSnapshots(general, period, today))
            out.push_back(s.date);
        return out;
    }
    // Declared before the database: members are destroyed in reverse order, so the database is
    // closed before the folder object goes.
    TempDataFolder folder;
    wxSQLite3Database general;
};

TEST_F(ValueChartSelection, BoundsExcludedAndRowsByValue) {
    Snapshot("2026-12-13", 10); // the Sunday the week starts from
    Snapshot("2026-12-14", 3000000);
    Snapshot("2026-12-19", 20);
    Snapshot("2026-12-20", 30); // the next Sunday
    Snapshot("", 40);           // a snapshot stored without its date
    const wxDateTime sunday = Day(13, wxDateTime::Dec, 2026);
    // Rows come by ascending value, not by date: 20 on the 19th precedes 3000000 on the 14th.
    EXPECT_EQ(Dates(ChartPeriod::CurrentWeek, sunday), (std::vector<wxString>{"2026-12-19", "2026-12-14"}));
    const std::vector<ChartSnapshot> rows = LoadChartSnapshots(general, ChartPeriod::CurrentWeek, sunday);
    EXPECT_EQ(rows.back().value, 3000000);

    // Today and the first day (today less 12 months plus a day) are both left out.
    Snapshot("2025-12-15", 50);
    Snapshot("2025-12-16", 60);
    EXPECT_EQ(Dates(ChartPeriod::Last12Months, Day(14, wxDateTime::Dec, 2026)),
              (std::vector<wxString>{"2026-12-13", "2025-12-16"}));
    EXPECT_EQ(Dates(ChartPeriod::Last12Months, Day(20, wxDateTime::Dec, 2026)).size(), 3u);
    // The current year is not cut off at today: on 1 January 2025 both December 2025 rows are
    // selected.
    EXPECT_EQ(Dates(ChartPeriod::CurrentYearByMonth, Day(1, wxDateTime::Jan, 2025)).size(), 2u);
}

TEST(ValueChartPlan, LinesCirclesAndLabels) {
    // Current year by month, 2026: highest 2,000,000 in March, lowest 1,000,000 in May; June has
    // two equal values between them and July a low and a high.
    const std::vector<ChartSnapshot> snapshots =
        {
            {"2026-05-02", 1000000}, {"2026-07-01", 1200000}, {"2026-06-03", 1500000},
            {"2026-06-20", 1500000}, {"2026-07-30", 1800000}, {"2026-03-01", 2000000},
            {"2026-02-29", 1700000}, // no such day: drawn nowhere
        };
    // The scale is 400 / 2000000, so the values 1000000 apart span 200 pixels, from 100 to 300. In
    // between, 1800000 lies 40 pixels below the top line at 140, 1500000 at 200 and 1200000 at
    // 260.
    const ValueChartPlan plan = PlanValueChart(ChartPeriod::CurrentYearByMonth, Day(1, wxDateTime::Sep, 2026),
                                               snapshots, 1020, 540, 24, 14);
    EXPECT_EQ(plan.plotWidth, 1000);
    EXPECT_EQ(plan.plotHeight, 500);
    EXPECT_EQ(plan.highest, 2000000);
    EXPECT_EQ(plan.lowest, 1000000);
    EXPECT_EQ(plan.scale.highestY, 100);
    EXPECT_EQ(plan.scale.lowestY, 300);
    // Six of the seven snapshots get a circle, both equal June values included. Circles follow the
    // order of the snapshots, so the first is May's.
    EXPECT_EQ(plan.circles.size(), 6u);
    EXPECT_EQ(plan.circles.front().x, plan.slots[5].x);
    EXPECT_EQ(plan.circles.front().y, 300);

    // The highest and lowest lines run from the origin to the last slot; slot lines rise from
    // above the labels to the highest line.
    const ChartLine& high = plan.lines[4];
    EXPECT_EQ(high.x1, 10);
    EXPECT_EQ(high.x2, plan.slots[12].x);
    EXPECT_EQ(high.y1, 100);
    // These checks rely on the order of the lines: the highest at index 4, the lowest at 5, then a
    // slot line.
    EXPECT_EQ(plan.lines[5].y1, 300);
    EXPECT_EQ(plan.lines[6].y1, 500 - 14 - 2);
    EXPECT_EQ(plan.lines[6].y2, 100);
    EXPECT_EQ(plan.tickLabels.size(), 12u);

    struct Expected {
        int64_t value;
        int x, y;
        bool centred, below;
    };
    // The two line labels come first, then the slots' labels from left to right. March and May get
    // none of their own because their values are those of the two lines. July's low value is
    // marked as below, its high one is not.
    const Expected expected[] = {
        {2000000, 13, 100 - 12, false, false},        {1000000, 13, 300 - 12, false, false},
        {1500000, plan.slots[6].x, 200, true, false}, // one label for the two equal June values
        {1800000, plan.slots[7].x, 140, true, false}, {1200000, plan.slots[7].x, 260, true, true},
    };
    ASSERT_EQ(plan.labels.size(), std::size(expected));
    for (size_t i = 0; i < plan.labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.labels[i].value, expected[i].value);
        EXPECT_EQ(plan.labels[i].x, expected[i].x);
        EXPECT_EQ(plan.labels[i].y, expected[i].y);
        EXPECT_EQ(plan.labels[i].centred, expected[i].centred);
        EXPECT_EQ(plan.labels[i].below, expected[i].below);
    }
    EXPECT_TRUE(plan.slots[6].hasSnapshot);
    // Slot 2 is February, whose only snapshot has an impossible date and so does not mark it.
    EXPECT_FALSE(plan.slots[2].hasSnapshot);
}

// The highest and lowest values coincide, so the span is 0 and the zoom must fall back to 1 for
// the circles to have a usable height.
TEST(ValueChartPlan, EqualValuesDrawOnOneLine) {
    const std::vector<ChartSnapshot> snapshots = {
        {"2026-01-10", 500}, {"2026-02-10", 500}, {"2026-03-10", 500}};
    const ValueChartPlan plan = PlanValueChart(ChartPeriod::CurrentYearByMonth, Day(1, wxDateTime::Sep, 2026),
                                               snapshots, 1020, 540, 24, 14);
    EXPECT_DOUBLE_EQ(plan.scale.zoomFactor, 1);
    ASSERT_EQ(plan.circles.size(), 3u);
    for (const ChartCircle& c : plan.circles)
        EXPECT_EQ(c.y, plan.scale.highestY);
    EXPECT_EQ(plan.labels.size(), 2u); // only the two line labels
}

} // namespace
