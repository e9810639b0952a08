#include "reports/PagePlan.h"

#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Every character is as wide as the point size and a line twice as high.
TextExtent Monospace(const wxString& text, int pointSize) {
    return {static_cast<int>(text.length()) * pointSize, 2 * pointSize};
}

PagePlanInput Input(size_t lines, int pageWidth) {
    PagePlanInput input;
    input.pageWidth = pageWidth;
    input.pageHeight = 1000;
    input.preferredPointSize = 10;
    input.headerLines = 3;
    input.columnShown = {false, true, true};
    input.bodyLines = lines;
    input.cell = [](size_t line, size_t column) {
        // The hidden column holds the longest text: it must take no part in the fitting.
        return column == 0 ? wxString('x', 500) : wxString::Format("row%03zu", line);
    };
    return input;
}

} // namespace

TEST(PagePlan, FitsTheShownColumnsAndCountsPages) {
    // Two columns of 6 characters: 120 units at 10 points, 108 at 9.
    const struct {
        int pageWidth;
        int pointSize;
        bool clipped;
    } cases[] = {{200, 10, false}, {110, 9, false}, {10, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        const PagePlan plan = PlanPages(Input(150, c.pageWidth), Monospace);
        EXPECT_EQ(c.pointSize, plan.pointSize);
        EXPECT_EQ(c.clipped, plan.clipped);
        EXPECT_EQ(0, plan.columnWidths[0]);
        // The printed columns share the whole width, fitted or clipped, and never run past it.
        EXPECT_EQ(c.pageWidth, plan.columnWidths[1] + plan.columnWidths[2]);
        // A page holds (1000 - 3 headings) / line height lines; the last page ends at the last line.
        const size_t perPage = static_cast<size_t>((1000 - 3 * 2 * c.pointSize) / (2 * c.pointSize));
        EXPECT_EQ(perPage, plan.linesPerPage);
        EXPECT_EQ((150 + perPage - 1) / perPage, plan.pageCount);
        EXPECT_EQ(150u, plan.EndLine(plan.pageCount, 150));
        EXPECT_EQ(plan.EndLine(1, 150), plan.FirstLine(2));
    }
}

TEST(PagePlan, AHeadingWiderThanItsCellsIsFittedToo) {
    PagePlanInput input = Input(3, 200);
    input.headings = {"", "a long heading!", "b"}; // 15 characters: 150 units at 10 points
    input.pageWidth = 160;                         // with the 6-character cells of column 2
    EXPECT_EQ(7, PlanPages(input, Monospace).pointSize);
}

TEST(PagePlan, SmallPreferenceStartsAtSixPointsAndEmptyListHasOnePage) {
    PagePlanInput input = Input(0, 1000);
    input.preferredPointSize = 2;
    const PagePlan plan = PlanPages(input, Monospace);
    EXPECT_EQ(6, plan.pointSize);
    EXPECT_EQ(1u, plan.pageCount);
    EXPECT_EQ("Page 2/7", PageNumberText(2, 7));
}
