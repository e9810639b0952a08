// How a printed list is laid out on pages: the font size that lets the columns fit the page
// width, how many lines a page holds and which lines each page carries. Computed without a
// device: the printout hands in a callback that measures text with the font it draws with.
#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>

struct TextExtent {
    int width = 0;
    int height = 0;
};
// Measures `text` at `pointSize` points, in the device units of the page.
using MeasureText = std::function<TextExtent(const wxString& text, int pointSize)>;

struct PagePlanInput {
    int pageWidth = 0;  // printable width, device units
    int pageHeight = 0; // printable height, device units
    int preferredPointSize = 10;
    int headerLines = 3;           // title, heading and column headings on every page
    std::vector<bool> columnShown; // false for a zero-width column: neither fitted nor printed
    std::function<wxString(size_t line, size_t column)> cell; // the texts of the body lines
    std::vector<wxString> headings; // the column headings, fitted with the cells (may be empty)
    size_t bodyLines = 0;           // the lines to print: opening, rows and closing lines together
    int cellPadding = 0;            // device units between columns
};

struct PagePlan {
    int pointSize = 6;
    bool clipped = false;          // the columns do not fit even at the smallest size
    std::vector<int> columnWidths; // device units, 0 for a column not printed; they fill the width
    int lineHeight = 0;
    size_t linesPerPage = 1;
    size_t pageCount = 1;
    // The body lines of page `page` (1-based): [first, end).
    size_t FirstLine(size_t page) const { return (page - 1) * linesPerPage; }
    size_t EndLine(size_t page, size_t bodyLines) const {
        const size_t end = page * linesPerPage;
        return end < bodyLines ? end : bodyLines;
    }
};

constexpr int kSmallestPrintPointSize = 6;

// Tries sizes from the preferred one (at least 6 points) down to 6 points. Each column's widest
// text is found once, among its longest texts measured at the first size; each size then measures
// only that text. At 6 points a plan is returned whatever the width, with `clipped` set, so the
// fitting always ends. The widths are then spread (or narrowed) in proportion to fill the page.
PagePlan PlanPages(const PagePlanInput& input, const MeasureText& measure);

// "Page n/N"
wxString PageNumberText(size_t page, size_t pageCount);
