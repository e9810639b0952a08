// The printout of the statement list: a centred title with the account, the page number and the
// date of printing, a frame, the column headings and the printed lines (opening balance, rows,
// totals, result and closing balance for a cash account).
#pragma once

#include "reports/StatementPrintBody.h"
#include "reports/gui/PlannedPrintout.h"

#include <vector>
#include <wx/string.h>

struct StatementPrintColumns {
    std::vector<wxString> headings; // one per list column
    std::vector<bool> shown;        // false for a zero-width column: neither fitted nor printed
};

class ListCtrlPrint : public PlannedPrintout {
public:
    // caption: the account caption; title: month and exercise, or empty.
    ListCtrlPrint(const StatementPrintBody& body, StatementPrintColumns columns, const wxString& caption,
                  const wxString& title, bool stocks, const wxPageSetupDialogData& setup, const wxFont& font,
                  int preferredPointSize);

protected:
    PagePlanInput LayoutInput() override;
    void DrawPage(wxDC& dc, const wxRect& area, size_t page) override;

private:
    const StatementPrintBody& m_body;
    StatementPrintColumns m_columns;
    wxString m_caption;
    wxString m_title;
    bool m_stocks;
};

// Lines on every page above the body: the title (two line heights at its larger size), the page
// line and the column headings.
constexpr int kStatementHeaderLines = 4;

class wxWindow;
struct StatementPrintJob {
    const StatementPrintBody* body = nullptr;
    StatementPrintColumns columns;
    wxString caption;
    wxString title;
    bool stocks = false;
    int printFontSize = 8;
    wxFont font;
};
// Prints the statement through the current print runner; says "Printing abandoned" when printing
// did not complete. False in that case.
bool PrintAccountStatement(wxWindow* parent, const StatementPrintJob& job,
                           const wxPageSetupDialogData& setup);
