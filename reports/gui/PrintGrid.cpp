/*
 * Prints a wxGrid under a two-part title through the shared page plan. LayoutInput describes the
 * grid's columns and rows to the base, and DrawPage reads the cells again for the page asked for,
 * so the grid must stay alive and unchanged while printing. PrintGridNow wraps both in one call.
 */
#include "reports/gui/PrintGrid.h"

#include "common/Amounts.h"
#include "reports/gui/PrintRunner.h"

#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/intl.h>

namespace {

// Column 0 on the left, columns 1 to 5 centred, 6 and 7 on the right; further columns (the
// portfolio has more) on the right when the cell is an amount, else on the left.
double CellAlignment(size_t column, const wxString& text) {
    if (column == 0) return 0;
    if (column <= 5) return 0.5;
    if (column <= 7) return 1;
    // Either way of reading the text as an amount is enough; an empty cell is not parsed and stays
    // on the left.
    return !text.empty() && (ParseAmountText(text, true).ok || ParseAmountText(text, false).ok) ? 1 : 0;
}

} // namespace

void SplitGridTitle(const wxString& title, wxString& first, wxString& second) {
    // Only the first mark splits: "Ledger?2023" gives "Ledger" and "2023". Without a mark both
    // parts are the whole title, which is then printed twice.
    const int mark = title.Find('?');
    if (mark == wxNOT_FOUND) {
        first = second = title;
        return;
    }
    first = title.Left(static_cast<size_t>(mark));
    second = title.Mid(static_cast<size_t>(mark) + 1);
}

PrintGrid::PrintGrid(wxGrid* grid, const wxString& title, bool flag, const wxPageSetupDialogData& setup,
                     const wxFont& font, int printFontSize)
    : PlannedPrintout(setup, font, printFontSize), m_grid(grid), m_flag(flag) {
    SplitGridTitle(title, m_firstTitle, m_secondTitle);
}

PagePlanInput PrintGrid::LayoutInput() {
    PagePlanInput input;
    input.headerLines = kGridHeaderLines;
    const int columns = m_grid ? m_grid->GetNumberCols() : 0;
    for (int c = 0; c < columns; ++c) {
        // A zero-width column is marked as not shown but keeps its place, so the plan's column
        // numbers remain those of the grid.
        input.columnShown.push_back(m_grid->GetColSize(c) > 0);
        input.headings.push_back(m_grid->GetColLabelValue(c));
    }
    input.bodyLines = m_grid ? static_cast<size_t>(m_grid->GetNumberRows()) : 0;
    input.cell = [this](size_t row, size_t column) {
        return m_grid->GetCellValue(static_cast<int>(row), static_cast<int>(column));
    };
    return input;
}

void PrintGrid::DrawPage(wxDC& dc, const wxRect& area, size_t page) {
    const PagePlan& plan = Plan();
    const int lh = plan.lineHeight;
    const int size = plan.pointSize;

    // The first title is larger and takes two line heights; the second title follows at 2 * lh,
    // the page line at 3 * lh and the headings at 4 * lh.
    dc.SetFont(FontAt(size + 4));
    DrawCell(dc, m_firstTitle, area.x, area.width, area.y, 0.5);
    dc.SetFont(FontAt(size));
    DrawCell(dc, m_secondTitle, area.x, area.width, area.y + 2 * lh, 0.5);
    DrawPageLine(dc, area, page, area.y + 3 * lh);

    const int frameTop = area.y + 4 * lh;
    const int bodyTop = area.y + kGridHeaderLines * lh;
    const int bottom = area.GetBottom();
    dc.DrawLine(area.x, frameTop, area.GetRight(), frameTop);
    const size_t columns = plan.columnWidths.size();
    std::vector<int> xs(columns, area.x);
    for (size_t c = 0, x = static_cast<size_t>(area.x); c < columns; ++c) {
        xs[c] = static_cast<int>(x);
        x += static_cast<size_t>(plan.columnWidths[c]);
    }
    for (size_t c = 0; c < columns; ++c)
        if (plan.columnWidths[c] > 0)
            DrawCell(dc, m_grid->GetColLabelValue(static_cast<int>(c)), xs[c], plan.columnWidths[c], frameTop,
                     0.5);
    dc.DrawLine(area.x, bodyTop, area.GetRight(), bodyTop);

    const wxString totals = _("Totals");
    const size_t rows = static_cast<size_t>(m_grid->GetNumberRows());
    const size_t first = plan.FirstLine(page);
    const size_t end = plan.EndLine(page, rows);
    for (size_t row = first; row < end; ++row) {
        const int y = bodyTop + static_cast<int>(row - first) * lh;
        // Limits a row to one dashed rule, even if several of its cells read "Totals".
        bool ruled = false;
        for (size_t c = 0; c < columns; ++c) {
            const wxString text = m_grid->GetCellValue(static_cast<int>(row), static_cast<int>(c));
            // The cell must equal the translated word exactly. The test comes before the width
            // check, so a hidden column can also mark a totals row. On the page's first row no
            // rule is drawn, as the line under the headings is already there.
            if (!ruled && text == totals && row > first) {
                dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
                dc.DrawLine(area.x, y, area.GetRight(), y);
                // The solid pen is put back at once, because the frame is drawn with it after the
                // rows.
                dc.SetPen(*wxBLACK_PEN);
                ruled = true;
            }
            if (plan.columnWidths[c] > 0)
                DrawCell(dc, text, xs[c], plan.columnWidths[c], y, CellAlignment(c, text));
        }
    }
    dc.DrawLine(area.x, frameTop, area.x, bottom);
    dc.DrawLine(area.GetRight(), frameTop, area.GetRight(), bottom);
    dc.DrawLine(area.x, bottom, area.GetRight(), bottom);
}

void PrintGridNow(wxGrid* grid, const wxString& title, bool flag, const wxPageSetupDialogData& setup,
                  const wxPrintData& printData, const wxFont& font, int printFontSize) {
    // The printout lives on the stack, so it is gone when this call returns.
    PrintGrid printout(grid, title, flag, setup, font, printFontSize);
    // The dialogs get the grid's parent as their window, or none when there is no grid.
    RunPrintout(grid ? grid->GetParent() : nullptr, printout, printData);
}
