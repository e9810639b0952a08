// The text measures that size the report grid, taken when the frame is painted after a base
// opened. The caller measures texts in the application font; the arithmetic lives here.
#pragma once

#include <functional>
#include <wx/arrstr.h>
#include <wx/gdicmn.h>

struct ReportMeasures {
    int nameWidth = 0;            // row-label column of the report by category
    int monthWidth = 0;           // one month column
    int rowHeight = 0;
    int partyWidth = 0;           // widest third party + 10
};

struct ReportMeasureInputs {
    const wxArrayString* categories = nullptr;   // "Main" or "Main:Sub"
    const wxArrayString* thirdParties = nullptr;
    wxString allAccountsText;                    // translated "All accounts"
    wxString decemberText;                       // translated "December"
    int workAreaWidth = 0;
};

using TextExtent = std::function<wxSize(const wxString&)>;

// A sub-category counts with its main name followed by ":" and with its sub-name, never as a
// whole. "All accounts" counts beside the categories when there is at least one category.
ReportMeasures ComputeReportMeasures(const ReportMeasureInputs& in, const TextExtent& extent);
