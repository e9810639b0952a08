// The printout of a grid (the portfolio report and other report grids): two title lines, the page
// number, the date of printing, the column labels, the rows and a frame. A row holding a "Totals"
// cell is set off by a dashed line.
#pragma once

#include "reports/gui/PlannedPrintout.h"

#include <wx/string.h>

class wxGrid;
class wxWindow;

class PrintGrid : public PlannedPrintout {
public:
    // title: the first title line, "?", then the second; without "?" both lines show it whole.
    // `flag` is kept for the callers that pass it; printing does not depend on it.
    PrintGrid(wxGrid* grid, const wxString& title, bool flag, const wxPageSetupDialogData& setup,
              const wxFont& font, int printFontSize);

protected:
    PagePlanInput LayoutInput() override;
    void DrawPage(wxDC& dc, const wxRect& area, size_t page) override;

private:
    wxGrid* m_grid;
    wxString m_firstTitle;
    wxString m_secondTitle;
    bool m_flag;
};

// Lines above the body on every page: the first title (two line heights at its larger size), the
// second title, the page line and the column labels.
constexpr int kGridHeaderLines = 5;

// The two title lines of a "first?second" title.
void SplitGridTitle(const wxString& title, wxString& first, wxString& second);

// Prints the grid through the current print runner with the print dialog; says "Printing
// abandoned" when printing did not complete.
void PrintGridNow(wxGrid* grid, const wxString& title, bool flag, const wxPageSetupDialogData& setup,
                  const wxPrintData& printData, const wxFont& font, int printFontSize);
