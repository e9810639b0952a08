/*
 * Computes the report grid's sizes from measured texts, leaving the measuring to the function
 * passed in. Missing lists count as empty, so some width always comes out.
 */
#include "mainframe/ReportMeasures.h"

#include <algorithm>

ReportMeasures ComputeReportMeasures(const ReportMeasureInputs& in, const TextExtent& extent) {
    ReportMeasures m;
    int widest = 0;
    if (in.categories && !in.categories->empty()) {
        for (const wxString& category : *in.categories) {
            int colon = category.Find(':');
            if (colon != wxNOT_FOUND) {
                widest = std::max(widest, extent(category.Left(colon + 1)).GetWidth());
                widest = std::max(widest, extent(category.Mid(colon + 1)).GetWidth());
            } else {
                widest = std::max(widest, extent(category).GetWidth());
            }
        }
        widest = std::max(widest, extent(in.allAccountsText).GetWidth());
    }
    // Adds a fifth as margin in whole pixels: a widest text of 103 gives 103 + 20 = 123.
    m.nameWidth = widest + widest / 5;
    m.rowHeight = extent(in.decemberText).GetHeight() + 5;
    // The month width depends on the name width above: (1366 - 123) / 17 gives 73.
    m.monthWidth = (in.workAreaWidth - m.nameWidth) / 17;

    int widestParty = 0;
    if (in.thirdParties)
        for (const wxString& party : *in.thirdParties) widestParty = std::max(widestParty, extent(party).GetWidth());
    m.partyWidth = widestParty + 10;
    return m;
}
