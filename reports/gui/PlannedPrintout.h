// What the statement and grid printouts share: the printable area inside the margins, the page
// plan measured with the very font the pages are drawn with, and the page numbers the toolkit
// asks about. Each page is drawn from the plan alone, so a job may print any page by itself.
#pragma once

#include "reports/PagePlan.h"

#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/print.h>

class PlannedPrintout : public wxPrintout {
public:
    PlannedPrintout(const wxPageSetupDialogData& setup, const wxFont& font, int preferredPointSize);

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    // Valid once prepared: the first of the toolkit's calls that comes with a device makes it.
    const PagePlan& Plan() const { return m_plan; }
    bool Prepared() const { return m_prepared; }

protected:
    // The lines and columns to lay out; the page size, the preferred size and the measure are
    // filled in by the base.
    virtual PagePlanInput LayoutInput() = 0;
    virtual void DrawPage(wxDC& dc, const wxRect& area, size_t page) = 0;

    // The caller's font at a size, italic on request.
    wxFont FontAt(int pointSize, bool italic = false) const;
    // Text placed in [x, x + width) by its alignment factor (0 left, 0.5 centre, 1 right), inset
    // by the cell padding and clipped to the cell.
    void DrawCell(wxDC& dc, const wxString& text, int x, int width, int y, double factor) const;
    // "Page n/N" on the left and "Printed on DD-MM-YYYY" on the right, at y.
    void DrawPageLine(wxDC& dc, const wxRect& area, size_t page, int y) const;

    static constexpr int kCellInset = 3;

private:
    // Maps the page to screen-sized logical units inside the margins; the printable area.
    wxRect MapPage();
    void Prepare();

    wxPageSetupDialogData m_setup;
    wxFont m_font;
    int m_preferredPointSize;
    PagePlan m_plan;
    bool m_prepared = false; // the plan is made, once the device is there
};
