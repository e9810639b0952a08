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
// `rightEdgeAt` lays the window out at a size and gives the plus button's right edge; the size is
// kept only when that edge stays within the work area.
GeneralStep GeneralLarger(int current, int workAreaWidth, const std::function<int(int)>& rightEdgeAt);

// Stores the general size (and, at the screen's edge, the maximum with it) in Preferences, in one
// write transaction. Throws wxSQLite3Exception, nothing written, on failure.
void StoreApplicationSize(wxSQLite3Database& generalDb, int size, bool asMaximum);
void StoreListSize(wxSQLite3Database& generalDb, int size);

} // namespace FontSizes
