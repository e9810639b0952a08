// The two-level tree of category (or group) names, under one root.
#pragma once

#include <functional>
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

// What choosing an item of a two-level tree whose root is hidden amounts to: nothing (no item, or
// the hidden root), a main item with sub items (only leaves and main items without sub items are
// categories), or the category "Main" or "Main:Sub".
struct CategoryTreeChoice {
    enum class Kind { Nothing, MainWithSubs, Category };
    Kind kind = Kind::Nothing;
    wxString category;
};
CategoryTreeChoice ChoiceOfTreeItem(wxTreeCtrl* tree, const wxTreeItemId& item);

// A category tree whose items are chosen as a user picks them: a click chooses at once; the arrows,
// Home, End and the page keys only move through the items, and Return or Space choose the item
// reached (so that passing over an item that starts something, the transfer, does not start it);
// Return on the tree never presses the window's default button.
// From no item (the hidden root), the first arrow reaches the first main item. `choose` is called
// with the item picked.
void ChooseTreeItemsByClickReturnOrSpace(wxTreeCtrl* tree, std::function<void(const wxTreeItemId&)> choose);
