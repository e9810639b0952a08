/*
 * Prints an account statement through the shared page plan. LayoutInput hands the base the
 * headings, the visible columns and a cell reader; once the plan is made, DrawPage draws any one
 * page from it. Both read the same body and columns, so what is measured is what is drawn.
 * PrintAccountStatement builds the printout from a job and runs it.
 */
#include "reports/gui/ListCtrlPrint.h"

#include "reports/gui/PrintRunner.h"

#include <utility>
#include <wx/dc.h>
#include <wx/intl.h>

namespace {

// Amounts right-aligned, marks and quantities centred, texts on the left.
double HeadingAlignment(const wxString& heading) {
    // The comparison is with the translated key, so a heading matches only if it was translated
    // the same way. Any other heading falls through to the left.
    for (const char* key : {"Debit", "Credit", "Quote", "Shares cost", "Fees", "Dividends"})
        if (heading == wxGetTranslation(key)) return 1;
    for (const char* key : {"Rec", "Quantity"})
        if (heading == wxGetTranslation(key)) return 0.5;
    return 0;
}

} // namespace

ListCtrlPrint::ListCtrlPrint(const StatementPrintBody& body, StatementPrintColumns columns,
                             const wxString& caption, const wxString& title, bool stocks,
                             const wxPageSetupDialogData& setup, const wxFont& font, int preferredPointSize)
    : PlannedPrintout(setup, font, preferredPointSize), m_body(body), m_columns(std::move(columns)),
      m_caption(caption), m_title(title), m_stocks(stocks) {
    // DrawPage indexes the flags by heading, so there must be one for each. Missing flags count as
    // hidden: 5 headings with 3 flags leave the last two unprinted.
    m_columns.shown.resize(m_columns.headings.size(), false);
}

PagePlanInput ListCtrlPrint::LayoutInput() {
    PagePlanInput input;
    input.headerLines = kStatementHeaderLines;
    input.columnShown = m_columns.shown;
    input.headings = m_columns.headings;
    input.bodyLines = m_body.LineCount();
    input.cell = [this](size_t line, size_t column) { return m_body.Cell(line, column); };
    return input;
}

void ListCtrlPrint::DrawPage(wxDC& dc, const wxRect& area, size_t page) {
    const PagePlan& plan = Plan();
    const int lh = plan.lineHeight;
    const int size = plan.pointSize;

    // The title is 4 points larger than the body and is given two line heights, so the page line
    // starts at 2 * lh.
    dc.SetFont(FontAt(size + 4));
    const wxString title = _("Account") + " " + m_caption + (m_title.empty() ? wxString() : " " + m_title);
    DrawCell(dc, title, area.x, area.width, area.y, 0.5);

    dc.SetFont(FontAt(size));
    DrawPageLine(dc, area, page, area.y + 2 * lh);

    // With a line height of 20 and area.y at 0, the page line is at 40, the headings at 60 and the
    // body at 80.
    const int frameTop = area.y + 3 * lh;
    const int bodyTop = area.y + kStatementHeaderLines * lh;
    const int bottom = area.GetBottom();
    dc.DrawLine(area.x, frameTop, area.GetRight(), frameTop);
    std::vector<int> xs(m_columns.headings.size(), area.x);
    // Each left edge is the sum of the widths before it: widths of 40, 60 and 50 give offsets 0,
    // 40 and 100.
    for (size_t c = 0, x = static_cast<size_t>(area.x); c < xs.size(); ++c) {
        xs[c] = static_cast<int>(x);
        x += static_cast<size_t>(plan.columnWidths[c]);
    }
    for (size_t c = 0; c < xs.size(); ++c)
        if (m_columns.shown[c])
            DrawCell(dc, m_columns.headings[c], xs[c], plan.columnWidths[c], frameTop,
                     HeadingAlignment(m_columns.headings[c]));
    dc.DrawLine(area.x, bodyTop, area.GetRight(), bodyTop);

    const size_t lines = m_body.LineCount();
    const size_t first = plan.FirstLine(page);
    const size_t end = plan.EndLine(page, lines);
    const wxFont body = FontAt(size);
    const wxFont italic = FontAt(size, true);
    for (size_t line = first; line < end; ++line) {
        const int y = bodyTop + static_cast<int>(line - first) * lh;
        // Rules off the closing lines, on whichever page the first of them falls.
        if (line == m_body.ClosingStart()) dc.DrawLine(area.x, y, area.GetRight(), y);
        const bool toDate = m_body.IsTotalsToDate(line);
        dc.SetFont(toDate ? italic : body);
        const wxString label = m_body.Label(line);
        if (!label.empty()) dc.DrawText(label, area.x + kCellInset, y);
        for (size_t c = 0; c < xs.size(); ++c)
            if (m_columns.shown[c])
                DrawCell(dc, m_body.Cell(line, c), xs[c], plan.columnWidths[c], y,
                         HeadingAlignment(m_columns.headings[c]));
    }
    // A share statement ends its last page with the separator line alone.
    if (m_stocks && end == lines && end > first) {
        const int y = bodyTop + static_cast<int>(end - first) * lh;
        // On a full page the separator would meet or pass the bottom of the frame, so it is left
        // out.
        if (y < bottom) dc.DrawLine(area.x, y, area.GetRight(), y);
    }
    dc.SetFont(body);
    dc.DrawLine(area.x, frameTop, area.x, bottom);
    dc.DrawLine(area.GetRight(), frameTop, area.GetRight(), bottom);
    dc.DrawLine(area.x, bottom, area.GetRight(), bottom);
}

bool PrintAccountStatement(wxWindow* parent, const StatementPrintJob& job,
                           const wxPageSetupDialogData& setup) {
    // The printout keeps a reference to the body, so job.body must not be null and must live until
    // RunPrintout returns.
    ListCtrlPrint printout(*job.body, job.columns, job.caption, job.title, job.stocks, setup, job.font,
                           job.printFontSize);
    return RunPrintout(parent, printout, setup.GetPrintData());
}
