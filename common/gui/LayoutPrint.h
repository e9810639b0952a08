// What a sizer's layout depends on, as a list of numbers: each item's place in the tree, whether
// it shows, its proportion, flags, border, position and span in a grid bag, and its minimum size.
// Two equal prints of the same sizer at the same size give the same layout, so a window can skip
// laying out again when nothing that counts has changed (a layout sizes every control anew, and
// GTK then repaints what it holds).
#pragma once

#include <vector>

class wxSizer;

std::vector<int> SizerLayoutPrint(wxSizer* sizer);
