/*
 * Decides which font size the main window may take and stores the sizes in Preferences. The sizing
 * functions know nothing of the window: they call `fitsAt`, which lays it out, so the last size
 * tried is the one left on screen.
 */
#include "statement/FontSizes.h"

#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

namespace FontSizes {

GeneralStep GeneralLarger(int current, const std::function<bool(int)>& fitsAt) {
    GeneralStep step;
    step.size = Clamp(current);
    // At the upper bound `fitsAt` is not called, so the layout stays untouched.
    if (!CanGrow(step.size)) {
        step.plusEnabled = false;
        return step;
    }
    if (!fitsAt(step.size + 1)) {
        // The header would leave the screen: the size stays, and it is the largest that fits.
        fitsAt(step.size);
        step.plusEnabled = false;
        step.atScreenEdge = true;
        return step;
    }
    ++step.size;
    // From 29, a 30 that fits is kept with the button off, yet atScreenEdge stays false: the bound
    // stopped it, not the screen.
    step.plusEnabled = CanGrow(step.size);
    return step;
}

int OpeningSize(int stored, const std::function<bool(int)>& fitsAt) {
    // `fitsAt` runs before CanShrink, so even size 6 gets laid out.
    int size = Clamp(stored);
    while (!fitsAt(size) && CanShrink(size)) --size;
    return size;
}

bool HeaderFits(int headerWidth, int headerHeight, int workAreaWidth, int workAreaHeight, int listAllowance) {
    // In a 1000 by 700 work area with an allowance of 60, a header may need up to 960 by 540.
    return headerWidth <= workAreaWidth - kHeaderSideMargins &&
           headerHeight <= workAreaHeight - listAllowance - kLeastListHeight;
}

void StoreApplicationSize(wxSQLite3Database& generalDb, int size, bool asMaximum) {
    WriteTransaction transaction(generalDb);
    // Without a WHERE clause the update reaches each row of Preferences; an empty table stays
    // empty.
    wxSQLite3Statement st = generalDb.PrepareStatement(
        asMaximum ? "UPDATE Preferences SET MaxApplicationFontSize = ?, ApplicationFontSize = ?"
                  : "UPDATE Preferences SET ApplicationFontSize = ?");
    st.Bind(1, size);
    if (asMaximum) st.Bind(2, size);
    st.ExecuteUpdate();
    transaction.Commit();
}

void StoreListSize(wxSQLite3Database& generalDb, int size) {
    WriteTransaction transaction(generalDb);
    wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Preferences SET ListControlFontSize = ?");
    st.Bind(1, size);
    st.ExecuteUpdate();
    transaction.Commit();
}

} // namespace FontSizes
