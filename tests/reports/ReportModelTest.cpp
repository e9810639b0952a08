/*
 * Exercises the report's screen logic without opening a window: month headings, the number of
 * columns and rows that fit, what a click or the cursor opens, and the text of each figure. The
 * layout tests call functions that need no database. The others fill a year, make a ReportModel
 * from a request and its metrics, and call Build before anything else, since rows, clicks and
 * texts come from the data it reads. Clicks are given in pixels, which the tests derive from the
 * column width and row height passed to the metrics.
 */
#include "reports/ReportModel.h"

#include "tests/support/Separators.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

// Index 0 names the whole period and 1 to 12 the months, the same numbering as the report's
// columns, so a detail's month can index it directly.
const std::array<wxString, kReportColumns> kMonthNames = {
    "Jan-Dec", "January", "February",  "March",   "April",    "May",     "June",
    "July",    "August",  "September", "October", "November", "December"};

// Leaves the start and end months at their defaults, which give January to December.
ReportRequest CalendarRequest(ReportKind kind, int year) {
    ReportRequest r;
    r.kind = kind;
    r.startYear = r.endYear = year;
    r.excludedCategories = DefaultExcludedCategories();
    return r;
}

// An exercise from September to August lies in two calendar years: each month says its year, and
// the period is the exercise's own label, not "Jan-Dec".
TEST(ReportModelLayout, AnExerciseOverTwoYearsShowsItsMonthsWithTheirYearsAndItsLabel) {
    ReportRequest r = CalendarRequest(ReportKind::ByCategories, 2025);
    r.startMonth = 9;
    r.endMonth = 8;
    r.endYear = 2026;
    // The list holds the twelve months in the order of the exercise and no entry for the period,
    // so its first element is the first month, not "Jan-Dec".
    EXPECT_EQ(ReportMonthHeadings(r, kMonthNames),
              (std::vector<wxString>{"September 2025", "October 2025", "November 2025", "December 2025",
                                     "January 2026", "February 2026", "March 2026", "April 2026", "May 2026",
                                     "June 2026", "July 2026", "August 2026"}));
    EXPECT_EQ(ReportPeriodHeading(r, kMonthNames), "2025-2026");
    const ReportRequest calendar = CalendarRequest(ReportKind::ByCategories, 2023);
    const std::vector<wxString> months = ReportMonthHeadings(calendar, kMonthNames);
    EXPECT_EQ(months.front(), "January");
    EXPECT_EQ(months.back(), "December");
    EXPECT_EQ(ReportPeriodHeading(calendar, kMonthNames), "Jan-Dec");
}

TEST(ReportModelLayout, FitKeepsWholeMonthsAndSurvivesUnknownFrameMetrics) {
    const ReportMetrics third = ComputeReportMetrics(ReportKind::ByThirdParties, 150, 80, 20);
    EXPECT_EQ(third.rowLabelAreaWidth, 310);
    EXPECT_EQ(third.headerHeight, 85);
    // 24 columns of 80 pixels do not fit in 1200: whole months (two columns) are dropped.
    const ReportFit narrow =
        FitReportToDisplay(third, ReportKind::ByThirdParties, 2000, 24, 1200, 1000, -1, -1, -1);
    // These three checks leave one answer. Ten columns need 800 + 348 = 1148 pixels, while twelve
    // need 960 + 348 = 1308, more than the 1200 available. Eleven would fit neither the width nor
    // the pairing of debit with credit.
    EXPECT_EQ(narrow.visibleColumns % 2, 0);
    EXPECT_LE(80 * narrow.visibleColumns + 310 + 10 + 28, 1200);
    EXPECT_GT(80 * (narrow.visibleColumns + 2) + 310 + 10 + 28, 1200);
    EXPECT_GT(narrow.visibleRows, 0);
    // Rows of 20 pixels under a header of 85 allow at most 45 of the 2000 rows.
    EXPECT_LT(narrow.visibleRows * 20 + 85, 1000);

    const ReportMetrics categories = ComputeReportMetrics(ReportKind::ByCategories, 200, 60, 20);
    const ReportFit wide =
        FitReportToDisplay(categories, ReportKind::ByCategories, 5, 12, 1900, 1000, 2, 2, 20);
    // With room to spare, the fit stops at what the report has: 12 columns of 60 pixels take 720
    // of 1900, and there are just 5 rows to show.
    EXPECT_EQ(wide.visibleColumns, 12);
    EXPECT_EQ(wide.visibleRows, 5);
}

// Five debits numbered 1 to 5 in the order added. The amounts of March double from row to row, so
// a sum shows which of them it holds.
class ReportModelClicks : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2023.db"));
        db.Open(folder.Path("Quendrix2023.db"));
        AddAccount(db, "A", "Checking", 1);
        AddAccount(db, "B", "Checking", 2);
        Add("A", "2023-03-02", 100, "Auto");
        Add("A", "2023-03-03", 200, "Auto:Fuel");
        Add("A", "2023-03-04", 400, "Automobile");
        Add("B", "2023-03-05", 800, "Auto");
        Add("A", "2023-05-05", 1600, "Salary");
    }
    // Sets no third party, so the row keeps the one Movement gives it, which the third-party
    // report shows as "Grocer".
    void Add(const wxString& account, const wxString& date, long long cents, const wxString& category) {
        MovementRow row = Movement(++ordinal, account, date, cents, "D");
        row.categorie = category;
        AddMovement(db, MovementTable::Posted, row);
    }

    TempDataFolder folder;
    wxSQLite3Database db;
    long long ordinal = 0;
};

// Calendar year 2023 is open, whatever year today is: the detail follows the exercise.
TEST_F(ReportModelClicks, CellAndLabelClicksOfACategoryReport) {
    ReportRequest request = CalendarRequest(ReportKind::ByCategories, 2023);
    request.accounts = {"A"};
    const ReportMetrics metrics = ComputeReportMetrics(request.kind, 200, 80, 20);
    // The last argument chooses the comma as decimal mark; false chooses the point.
    ReportModel model(request, metrics, true);
    model.Build(db);
    ASSERT_EQ(model.Data().rows, (std::vector<wxString>{"Auto", "Auto:Fuel", "Automobile", "Salary"}));

    // Canvas columns count from 0 for January, so March covers x from 160 to 239 and this point,
    // 170, lies inside it.
    const int march = 2 * 80 + 10; // third month column
    const auto cell = model.ClickCanvas(march, 5);
    // An empty result means the click opens nothing; a filled one holds the criteria for the list
    // behind the cell.
    ASSERT_TRUE(cell);
    EXPECT_EQ(ReportDetailHeading(*cell, kMonthNames[cell->month]),
              "Transaction details for 'Auto' during March for account 'A'");
    EXPECT_EQ(ReadReportDetailOrdinals(db, *cell), (std::vector<long long>{1, 2}));

    // Clicks that open nothing: an empty cell, below the rows (the totals line), past the months.
    EXPECT_FALSE(model.ClickCanvas(80 + 10, 5));
    // y = 85 is below the four rows of 20 pixels, and the next check's x = 965 is beyond twelve
    // columns of 80.
    EXPECT_FALSE(model.ClickCanvas(march, 4 * 20 + 5));
    EXPECT_FALSE(model.ClickCanvas(12 * 80 + 5, 5));

    // A click on the period column lists the row over the whole exercise.
    const auto row = model.ClickRowLabels(metrics.rowLabelAreaWidth - 10, 3 * 20 + 5);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->fromDate, "2023-01-00");
    // y = 65 falls in row 3, "Salary", whose single movement has ordinal 5.
    EXPECT_EQ(ReadReportDetailOrdinals(db, *row), std::vector<long long>{5});

    // The label area switches to main categories only, and back.
    EXPECT_FALSE(model.ClickRowLabels(10, 5));
    // The click returned no detail, yet it changed the model: a label click switches the detail
    // level as its effect.
    EXPECT_FALSE(model.ShowSubCategories());
    ASSERT_EQ(model.RowCount(), 3u);
    EXPECT_EQ(model.RowText(1), "Automobile");
    // Hiding "Auto:Fuel" does not lower its main category: 100 + 200 still count.
    EXPECT_EQ(model.CategoryAmount(0, 0), -300);
    // The same height pointed at "Auto:Fuel" before the switch. Clicks must be resolved against
    // the rows now shown, not against the full list in Data().
    const auto automobile = model.ClickCanvas(march, 20 + 5);
    ASSERT_TRUE(automobile);
    EXPECT_EQ(ReadReportDetailOrdinals(db, *automobile), std::vector<long long>{3});
    EXPECT_FALSE(model.ClickRowLabels(10, 5));
    EXPECT_TRUE(model.ShowSubCategories());
    EXPECT_EQ(model.RowCount(), 4u);
}

// Every cell the keyboard reaches opens what a click on it opens, in both kinds of report and at
// both detail levels; the cursor stops at the edges and keeps to the rows shown.
TEST_F(ReportModelClicks, TheKeyboardsCellOpensWhatAClickOnItOpens) {
    for (ReportKind kind : {ReportKind::ByCategories, ReportKind::ByThirdParties}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const ReportRequest request = CalendarRequest(kind, 2023);
        const ReportMetrics m = ComputeReportMetrics(kind, 150, 80, 20);
        ReportModel model(request, m, true);
        model.Build(db);
        // The cursor starts on the first month of the first row; the period column lies one step
        // to its left.
        EXPECT_EQ(model.CursorRow(), 0u);
        EXPECT_EQ(model.CursorColumn(), 0);
        EXPECT_FALSE(model.MoveCursor(-1, 0)) << "above the first row";
        ASSERT_TRUE(model.MoveCursor(0, -1));
        EXPECT_EQ(model.CursorColumn(), ReportModel::kPeriodColumn);
        EXPECT_FALSE(model.MoveCursor(0, -1)) << "left of the period column";

        for (bool subCategories : {true, false}) {
            // The level is changed by a label click, as the user does it. If the state has not
            // changed after the click, the report has no second level and the pass is skipped.
            if (model.ShowSubCategories() != subCategories) model.ClickRowLabels(10, 5);
            if (model.ShowSubCategories() != subCategories) continue; // third parties have one level
            int opened = 0;
            for (size_t row = 0; row < model.RowCount(); ++row) {
                // MoveCursor takes steps, not a position, so the distance is worked out from where
                // the cursor stands. Both sides become int first, because the second pass has to
                // move up and an unsigned difference would wrap. The asserts below check where the
                // cursor lands.
                model.MoveCursor(static_cast<int>(row) - static_cast<int>(model.CursorRow()),
                                 ReportModel::kPeriodColumn - model.CursorColumn());
                for (int column = ReportModel::kPeriodColumn; column < model.DataColumns(); ++column) {
                    ASSERT_EQ(model.CursorRow(), row);
                    ASSERT_EQ(model.CursorColumn(), column);
                    // The middle of the row: for row 2, 2 * 20 + 10 = 50.
                    const int y = static_cast<int>(row) * m.rowHeight + m.rowHeight / 2;
                    // The period column is drawn at the right end of the label area, so its click
                    // goes there, while months are hit on the canvas.
                    const auto clicked = column == ReportModel::kPeriodColumn
                                             ? model.ClickRowLabels(m.rowLabelAreaWidth - 5, y)
                                             : model.ClickCanvas(column * m.monthColumnWidth + 5, y);
                    const auto keyed = model.CursorDetail();
                    // Empty cells must agree as well: a cell that opens nothing by mouse opens
                    // nothing by key.
                    ASSERT_EQ(keyed.has_value(), clicked.has_value()) << "row " << row << ", column " << column;
                    if (keyed) {
                        ++opened;
                        EXPECT_EQ(keyed->month, clicked->month);
                        EXPECT_EQ(keyed->elementName, clicked->elementName);
                        EXPECT_EQ(ReadReportDetailOrdinals(db, *keyed), ReadReportDetailOrdinals(db, *clicked));
                    }
                    // On the last column a step right is refused, so it is not asserted here; the
                    // check after the loop expects that refusal.
                    if (column + 1 < model.DataColumns()) {
                        ASSERT_TRUE(model.MoveCursor(0, 1));
                    }
                }
                EXPECT_FALSE(model.MoveCursor(0, 1)) << "right of the last month";
            }
            // Without this, the comparison would also pass if neither mouse nor keyboard ever
            // opened a cell.
            EXPECT_GT(opened, 0);
            EXPECT_FALSE(model.MoveCursor(1, 0)) << "below the last row";
        }
    }

    // A row the detail level takes away leaves the cursor on the last row shown.
    ReportModel model(CalendarRequest(ReportKind::ByCategories, 2023),
                      ComputeReportMetrics(ReportKind::ByCategories, 150, 80, 20), true);
    model.Build(db);
    ASSERT_EQ(model.RowCount(), 4u);
    model.MoveCursor(3, 2); // Salary, March
    model.ClickRowLabels(10, 5);
    ASSERT_EQ(model.RowCount(), 3u);
    // The cursor stood on row 3 of four; with three rows left it moves to row 2, which is "Salary"
    // again.
    EXPECT_EQ(model.CursorRow(), 2u);
    EXPECT_TRUE(model.MoveCursor(-1, 0));
    EXPECT_EQ(model.CursorRow(), 1u);
}

TEST_F(ReportModelClicks, ThirdPartyReportChecksTheThirdPartyAndIgnoresTheLabelArea) {
    const ReportRequest request = CalendarRequest(ReportKind::ByThirdParties, 2023);
    const ReportMetrics metrics = ComputeReportMetrics(request.kind, 150, 80, 20);
    ReportModel model(request, metrics, true);
    model.Build(db);
    ASSERT_EQ(model.Data().thirdPartyRows, (std::vector<wxString>{"Grocer", "Totals"}));

    // The same click switches the level in a category report. Here neither the flag nor the row
    // count may change.
    EXPECT_FALSE(model.ClickRowLabels(10, 5));
    EXPECT_TRUE(model.ShowSubCategories());
    EXPECT_EQ(model.RowCount(), 2u);

    // March is the third month: columns 4 (debit) and 5 (credit).
    const auto cell = model.ClickCanvas(4 * 80 + 5, 5);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->byThirdParty);
    // The list does not depend on whether the debit or credit column was clicked. It holds the
    // four rows of March from both accounts; ordinal 5 is in May.
    EXPECT_EQ(ReadReportDetailOrdinals(db, *cell), (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_FALSE(model.ClickCanvas(4 * 80 + 5, 20 + 5)); // the totals row
    EXPECT_FALSE(model.ClickRowLabels(metrics.rowLabelAreaWidth - 10, 20 + 5));
}

// Every figure of a report takes the user's separator, with Point as with Comma: the cells, the
// period column, the month totals and, by third parties, the debits, credits and net of each month.
// An empty amount stays empty.
TEST_F(ReportModelClicks, EveryFigureTakesTheUsersSeparator) {
    // Gives May a credit beside the fixture's debit of 16,00, so that net figures differ from both
    // sides: 2500,75 - 16,00 = 2484,75.
    MovementRow pay = Movement(++ordinal, "A", "2023-05-20", 250075, "C");
    pay.categorie = "Salary";
    pay.tier = "Employer";
    AddMovement(db, MovementTable::Posted, pay);
    using Part = ReportModel::TotalPart;
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        // Expected texts are written once with a comma and converted to the mark under test.
        auto amount = [comma](const wxString& text) { return WithSeparator(text, comma); };
        // Nothing the model writes holds the other mark.
        const wxUniChar other = OtherSeparator(comma);
        // Collects the texts of the rows and totals in each month column, so the search for the
        // wrong mark also covers figures not compared one by one.
        auto allFigures = [](const ReportModel& model) {
            std::vector<wxString> texts;
            for (int month = 0; month < kReportColumns; ++month) {
                for (size_t r = 0; r < model.RowCount(); ++r)
                    for (bool credit : {false, true})
                        texts.push_back(model.CellText(month, r, credit));
                for (Part part : {Part::Debit, Part::Credit, Part::Net})
                    texts.push_back(model.TotalText(month, part));
            }
            return texts;
        };

        const ReportRequest byCategories = CalendarRequest(ReportKind::ByCategories, 2023);
        ReportModel categories(byCategories, ComputeReportMetrics(byCategories.kind, 200, 80, 20), comma);
        categories.Build(db);
        ASSERT_EQ(categories.Data().rows,
                  (std::vector<wxString>{"Auto", "Auto:Fuel", "Automobile", "Salary"}));
        // Both accounts count: 1,00 + 2,00 + 8,00.
        EXPECT_EQ(categories.CellText(3, 0), amount("-11,00")); // Auto in March, its Fuel included
        EXPECT_EQ(categories.CellText(3, 1), amount("-2,00"));
        EXPECT_EQ(categories.CellText(4, 0), "");
        EXPECT_EQ(categories.CellText(5, 3), amount("2484,75"));
        EXPECT_EQ(categories.CellText(0, 3), amount("2484,75"));
        // -11,00 for "Auto" and -4,00 for "Automobile"; the 2,00 of "Auto:Fuel" is already in its
        // main row.
        EXPECT_EQ(categories.TotalText(3), amount("-15,00"));
        EXPECT_EQ(categories.TotalText(5), amount("2484,75"));
        // March and May together: 2484,75 - 15,00.
        EXPECT_EQ(categories.TotalText(0), amount("2469,75"));
        EXPECT_EQ(categories.TotalText(4), "");
        for (const wxString& text : allFigures(categories))
            EXPECT_EQ(text.Find(other), wxNOT_FOUND) << text;

        const ReportRequest byParties = CalendarRequest(ReportKind::ByThirdParties, 2023);
        ReportModel parties(byParties, ComputeReportMetrics(byParties.kind, 150, 80, 20), comma);
        parties.Build(db);
        ASSERT_EQ(parties.Data().thirdPartyRows, (std::vector<wxString>{"Employer", "Grocer", "Totals"}));
        // The last argument of CellText picks the side: true for the credit, false for the debit.
        EXPECT_EQ(parties.CellText(5, 0, true), amount("2500,75"));
        EXPECT_EQ(parties.CellText(5, 0, false), "");
        EXPECT_EQ(parties.CellText(3, 1, false), amount("15,00"));
        // 15,00 in March and 16,00 in May.
        EXPECT_EQ(parties.CellText(0, 1, false), amount("31,00"));
        // The totals row holds the month's totals.
        EXPECT_EQ(parties.CellText(5, 2, false), amount("16,00"));
        EXPECT_EQ(parties.CellText(5, 2, true), amount("2500,75"));
        EXPECT_EQ(parties.TotalText(5, Part::Debit), amount("16,00"));
        EXPECT_EQ(parties.TotalText(5, Part::Credit), amount("2500,75"));
        EXPECT_EQ(parties.TotalText(5, Part::Net), amount("2484,75"));
        // 2500,75 - 31,00, the same net as the total of the category report.
        EXPECT_EQ(parties.TotalText(0, Part::Net), amount("2469,75"));
        EXPECT_EQ(parties.TotalText(3, Part::Net), amount("-15,00"));
        for (const wxString& text : allFigures(parties))
            EXPECT_EQ(text.Find(other), wxNOT_FOUND) << text;
    }
}

} // namespace
