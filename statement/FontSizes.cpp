#include "statement/FontSizes.h"

#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

namespace FontSizes {

GeneralStep GeneralLarger(int current, int workAreaWidth, const std::function<int(int)>& rightEdgeAt) {
    GeneralStep step;
    step.size = Clamp(current);
    if (!CanGrow(step.size)) {
        step.plusEnabled = false;
        return step;
    }
    if (rightEdgeAt(step.size + 1) > workAreaWidth) {
        // The button would leave the screen: the size stays, and it is the largest that fits.
        rightEdgeAt(step.size);
        step.plusEnabled = false;
        step.atScreenEdge = true;
        return step;
    }
    ++step.size;
    step.plusEnabled = CanGrow(step.size);
    return step;
}

void StoreApplicationSize(wxSQLite3Database& generalDb, int size, bool asMaximum) {
    WriteTransaction transaction(generalDb);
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
