#include "reports/PagePlan.h"

#include <algorithm>

PagePlan PlanPages(const PagePlanInput& input, const MeasureText& measure) {
    PagePlan plan;
    const size_t columns = input.columnShown.size();
    int size = std::max(input.preferredPointSize, kSmallestPrintPointSize);
    for (;; --size) {
        plan.columnWidths.assign(columns, 0);
        int total = 0;
        int height = measure("Mg", size).height;
        for (size_t c = 0; c < columns; ++c) {
            if (!input.columnShown[c]) continue;
            int widest = 0;
            for (size_t line = 0; line < input.bodyLines; ++line)
                widest = std::max(widest, measure(input.cell(line, c), size).width);
            plan.columnWidths[c] = widest + input.cellPadding;
            total += plan.columnWidths[c];
        }
        plan.pointSize = size;
        plan.lineHeight = std::max(height, 1);
        if (total <= input.pageWidth) break;
        if (size <= kSmallestPrintPointSize) {
            plan.clipped = true;
            break;
        }
    }
    const int bodyHeight = input.pageHeight - input.headerLines * plan.lineHeight;
    plan.linesPerPage =
        std::max<size_t>(1, bodyHeight > 0 ? static_cast<size_t>(bodyHeight / plan.lineHeight) : 1);
    plan.pageCount = std::max<size_t>(1, (input.bodyLines + plan.linesPerPage - 1) / plan.linesPerPage);
    return plan;
}

wxString PageNumberText(size_t page, size_t pageCount) {
    return wxString::Format("Page %zu/%zu", page, pageCount);
}
