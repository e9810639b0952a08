// The two-level tree of category (or group) names, under one root.
#pragma once

#include <wx/arrstr.h>
#include <wx/treebase.h>

class wxTreeCtrl;

// Sorts the names in place, empties the tree and fills it: each main name once under the root,
// its sub names beneath it. With an empty root label (a tree that hides its root) the first main
// item is scrolled into view instead of the root. Returns the root item.
wxTreeItemId FillCategoryTree(wxTreeCtrl* tree, wxString rootLabel, wxArrayString* names);
