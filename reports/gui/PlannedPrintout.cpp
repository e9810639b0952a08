/*
 * Answers the toolkit's print calls from a single page plan. Each of those calls goes through
 * Prepare, which makes the plan once, as soon as a usable device context exists. A derived class
 * supplies the content through LayoutInput and draws through DrawPage, using the cell and page
 * line helpers here.
 */
#include "reports/gui/PlannedPrintout.h"

#include <wx/dc.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

PlannedPrintout::PlannedPrintout(const wxPageSetupDialogData& setup, const wxFont& font,
                                 int preferredPointSize)
    : wxPrintout(_("Printout")), m_setup(setup), m_font(font), m_preferredPointSize(preferredPointSize) {}

wxFont PlannedPrintout::FontAt(int pointSize, bool italic) const {
    // Works on a copy, so the size and style set here leave the caller's font alone; an invalid
    // font gives way to the normal one.
    wxFont font = m_font.IsOk() ? m_font : *wxNORMAL_FONT;
    font.SetPointSize(pointSize);
    if (italic) font.SetStyle(wxFONTSTYLE_ITALIC);
    return font;
}

wxRect PlannedPrintout::MapPage() {
    MapScreenSizeToPageMargins(m_setup);
    return GetLogicalPageMarginsRect(m_setup);
}

void PlannedPrintout::Prepare() {
    if (m_prepared) return;
    // The toolkit may ask about pages before it hands the device over: the plan waits for it.
    wxDC* dc = GetDC();
    // Leaves m_prepared false, so a later call tries again.
    if (!dc || !dc->IsOk()) return;
    m_prepared = true;
    const wxRect area = MapPage();
    PagePlanInput input = LayoutInput();
    input.pageWidth = area.width;
    input.pageHeight = area.height;
    input.preferredPointSize = m_preferredPointSize;
    input.cellPadding = 2 * kCellInset;
    // Remembers the size last set on the device, to avoid a new font for each text measured; -1
    // matches no size, so the first call sets one.
    int selected = -1;
    m_plan = PlanPages(input, [&](const wxString& text, int pointSize) {
        if (pointSize != selected) {
            dc->SetFont(FontAt(pointSize));
            selected = pointSize;
        }
        wxCoord w = 0, h = 0;
        dc->GetTextExtent(text, &w, &h);
        return TextExtent{w, h};
    });
}

void PlannedPrintout::OnPreparePrinting() {
    Prepare();
}

void PlannedPrintout::OnBeginPrinting() {
    Prepare();
    if (!m_prepared) wxMessageBox(_("Printer error"), "Message", wxOK);
}

bool PlannedPrintout::HasPage(int page) {
    Prepare();
    return m_prepared && page >= 1 && static_cast<size_t>(page) <= m_plan.pageCount;
}

void PlannedPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    Prepare();
    // Without a plan, or with an empty one, the range reported is 0 to 0.
    const int count = m_prepared ? static_cast<int>(m_plan.pageCount) : 0;
    *minPage = count ? 1 : 0;
    *maxPage = count;
    *pageFrom = count ? 1 : 0;
    *pageTo = count;
}

bool PlannedPrintout::OnPrintPage(int page) {
    if (!HasPage(page)) return false;
    wxDC* dc = GetDC();
    // The plan was measured in the units MapPage sets up, so the same mapping must be in force
    // before drawing.
    const wxRect area = MapPage();
    dc->SetPen(*wxBLACK_PEN);
    dc->SetTextForeground(*wxBLACK);
    dc->SetBackgroundMode(wxTRANSPARENT);
    DrawPage(*dc, area, static_cast<size_t>(page));
    return true;
}

void PlannedPrintout::DrawCell(wxDC& dc, const wxString& text, int x, int width, int y, double factor) const {
    if (text.empty() || width <= 2 * kCellInset) return;
    const int inner = width - 2 * kCellInset;
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    // In a cell 100 wide the inner width is 94; a centred text of 40 shifts by 27 and starts at x
    // + 30. A text too wide for the cell starts at the left inset, and the clip cuts its end.
    const int shift = w < inner ? static_cast<int>((inner - w) * factor) : 0;
    wxDCClipper clip(dc, wxRect(x, y, width, m_plan.lineHeight));
    dc.DrawText(text, x + kCellInset + shift, y);
}

void PlannedPrintout::DrawPageLine(wxDC& dc, const wxRect& area, size_t page, int y) const {
    dc.DrawText(PageNumberText(page, m_plan.pageCount), area.x + kCellInset, y);
    const wxString printed = _("Printed on") + " " + wxDateTime::Today().Format("%d-%m-%Y");
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(printed, &w, &h);
    dc.DrawText(printed, area.GetRight() - kCellInset - w, y);
}
