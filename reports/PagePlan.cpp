/*
 * Fits a printed list to its pages. PlanPages narrows each column to one widest text, lowers the
 * font size until the columns fit or the smallest size is reached, spreads the widths over the
 * page, and derives the line and page counts from the final line height.
 */
#include "reports/PagePlan.h"

#include <algorithm>

namespace {

// Measuring every cell on a device costs microseconds each; a column's widest text is nearly
// always among its longest ones, so only a few of those are measured.
constexpr size_t kWidestCandidates = 8;

class LongestTexts {
public:
    void Offer(const wxString& text) {
        // Once the list is full, a text must be longer than the shortest one kept; on equal length
        // the earlier text stays.
        if (m_texts.size() == kWidestCandidates && text.length() <= m_texts.back().length()) return;
        if (std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end()) return;
        auto at =
            std::upper_bound(m_texts.begin(), m_texts.end(), text,
                             [](const wxString& a, const wxString& b) { return a.length() > b.length(); });
        m_texts.insert(at, text);
        if (m_texts.size() > kWidestCandidates) m_texts.pop_back();
    }
    const std::vector<wxString>& Texts() const { return m_texts; }

private:
    std::vector<wxString> m_texts; // longest first
};

// Widths summing to exactly `width`, each in proportion to its natural width.
void FillWidth(std::vector<int>& widths, int width) {
    // Division rounds down, so the last printed column takes the remainder: 10, 10, 10 spread over
    // 100 become 33, 33, 34. The 64-bit product avoids overflow.
    long long total = 0;
    for (int w : widths)
        total += w;
    if (total <= 0 || width <= 0) return;
    int given = 0;
    int last = -1;
    for (size_t c = 0; c < widths.size(); ++c) {
        if (widths[c] <= 0) continue;
        widths[c] = static_cast<int>(widths[c] * static_cast<long long>(width) / total);
        given += widths[c];
        last = static_cast<int>(c);
    }
    if (last >= 0) widths[static_cast<size_t>(last)] += width - given;
}

} // namespace

PagePlan PlanPages(const PagePlanInput& input, const MeasureText& measure) {
    PagePlan plan;
    const size_t columns = input.columnShown.size();
    int size = std::max(input.preferredPointSize, kSmallestPrintPointSize);

    std::vector<LongestTexts> longest(columns);
    for (size_t c = 0; c < columns && c < input.headings.size(); ++c)
        if (input.columnShown[c]) longest[c].Offer(input.headings[c]);
    for (size_t line = 0; line < input.bodyLines; ++line)
        for (size_t c = 0; c < columns; ++c)
            if (input.columnShown[c]) longest[c].Offer(input.cell(line, c));
    std::vector<wxString> widest(columns);
    for (size_t c = 0; c < columns; ++c) {
        // Starting below zero lets a text of zero width still be chosen.
        int best = -1;
        for (const wxString& text : longest[c].Texts()) {
            const int w = measure(text, size).width;
            if (w > best) {
                best = w;
                widest[c] = text;
            }
        }
    }

    // The size starts at 6 or more and falls by one, so the loop always reaches a break.
    for (;; --size) {
        plan.columnWidths.assign(columns, 0);
        int total = 0;
        for (size_t c = 0; c < columns; ++c) {
            if (!input.columnShown[c]) continue;
            plan.columnWidths[c] = measure(widest[c], size).width + input.cellPadding;
            total += plan.columnWidths[c];
        }
        plan.pointSize = size;
        // At least 1, because the page height is divided by it below.
        plan.lineHeight = std::max(measure("Mg", size).height, 1);
        if (total <= input.pageWidth) break;
        if (size <= kSmallestPrintPointSize) {
            plan.clipped = true;
            break;
        }
    }
    FillWidth(plan.columnWidths, input.pageWidth);

    // With a height of 1000, lines of 20 and 3 header lines, 940 remain, so 47 lines fit.
    const int bodyHeight = input.pageHeight - input.headerLines * plan.lineHeight;
    plan.linesPerPage =
        std::max<size_t>(1, bodyHeight > 0 ? static_cast<size_t>(bodyHeight / plan.lineHeight) : 1);
    // Rounds up: 100 lines at 47 a page give 146 / 47 = 3 pages. An empty list still gets one
    // page.
    plan.pageCount = std::max<size_t>(1, (input.bodyLines + plan.linesPerPage - 1) / plan.linesPerPage);
    return plan;
}

wxString PageNumberText(size_t page, size_t pageCount) {
    return wxString::Format("Page %zu/%zu", page, pageCount);
}
