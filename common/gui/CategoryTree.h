// The two-level tree of category (or group) names, under one root.
#pragma once

#include <wx/arrstr.h>
#include <wx/treebase.h>

class wxTreeCtrl;

// Sorts the names in place, empties the tree and fills it: each main name once under the root,
// its sub names beneath it. With an empty root label (a tree that hides its root) the first main
// item is scrolled into view instead of the root. Returns the root item.
wxTreeItemId FillCategoryTree(wxTreeCtrl* tree, wxString rootLabel, wxArrayString* names);

// The first main item (a child of `root`) whose text starts with exactly `letter`, for the letter
// jumps of the category trees; not ok when there is none.
wxTreeItemId MainItemWithLetter(wxTreeCtrl* tree, const wxTreeItemId& root, wxChar letter);
// Scrolls the tree so that the main item is its first visible one (as far as the items below it
// allow), where the user of a letter jump looks for it.
void ScrollMainItemToTop(wxTreeCtrl* tree, const wxTreeItemId& root, const wxTreeItemId& item);
