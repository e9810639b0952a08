// The two font sizes of the main window, "General" (dialogs and the header) and "Transactions"
// (the transaction lists): their bounds, the general plus button's edge and the stored
// preferences in the general database.
#pragma once

#include <functional>

class wxSQLite3Database;

namespace FontSizes {

// Below 6 points a list is unreadable; above 30 a line no longer fits the statement.
constexpr int kMinSize = 6;
constexpr int kMaxSize = 30;

inline int Clamp(int size) {
    return size < kMinSize ? kMinSize : size > kMaxSize ? kMaxSize : size;
}
inline bool CanShrink(int size) {
    return size > kMinSize;
}
inline bool CanGrow(int size) {
    return size < kMaxSize;
}

// What a press on the general plus button leads to.
struct GeneralStep {
    int size = 0;
    bool plusEnabled = true;
    bool atScreenEdge = false; // the size is the largest that fits: stored as the maximum too
};
// `fitsAt` lays the window out at a size and tells whether the header fits the work area there; the
// next size is kept only when it fits, and the window is laid out again at the kept size otherwise.
GeneralStep GeneralLarger(int current, const std::function<bool(int)>& fitsAt);
// The size an opening shows: the stored one when it fits, else the largest smaller one that does
// (the smallest size when none does). `fitsAt` as above; the window is left laid out at the result.
int OpeningSize(int stored, const std::function<bool(int)>& fitsAt);

// Room the frame's border and the list's scroll bar take from the work area's width, and the least
// height the statement list keeps under the header.
constexpr int kHeaderSideMargins = 40;
constexpr int kLeastListHeight = 100;
// Whether a header needing `header` (its sizer's least size) fits a work area: as wide as the work
// area but its margins, and low enough to leave the statement list its least height besides what
// the frame's caption, menu and borders take (`listAllowance`).
bool HeaderFits(int headerWidth, int headerHeight, int workAreaWidth, int workAreaHeight, int listAllowance);

// Stores the general size (and, at the screen's edge, the maximum with it) in Preferences, in one
// write transaction. Throws wxSQLite3Exception, nothing written, on failure.
void StoreApplicationSize(wxSQLite3Database& generalDb, int size, bool asMaximum);
void StoreListSize(wxSQLite3Database& generalDb, int size);

} // namespace FontSizes
