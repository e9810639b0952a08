#include "common/gui/CategoryTree.h"

#include "common/CategoryTreeOrder.h"

#include <wx/treectrl.h>

wxTreeItemId FillCategoryTree(wxTreeCtrl* tree, wxString rootLabel, wxArrayString* names) {
    const std::vector<CategoryBranch> branches = BuildCategoryTreeOrder(*names);
    // Frozen, the tree places its items once, when thawed, not again after each item expanded.
    tree->Freeze();
    tree->DeleteAllItems();
    const wxTreeItemId root = tree->AddRoot(rootLabel);
    for (const CategoryBranch& branch : branches) {
        const wxTreeItemId main = tree->AppendItem(root, branch.name);
        for (const wxString& child : branch.children)
            tree->AppendItem(main, child);
    }
    tree->ExpandAll();
    tree->Thaw();
    tree->Refresh(true);
    if (!rootLabel.empty()) {
        tree->EnsureVisible(root);
    } else {
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(root, cookie);
        if (first.IsOk()) tree->EnsureVisible(first);
    }
    tree->Enable();
    return root;
}

wxTreeItemId MainItemWithLetter(wxTreeCtrl* tree, const wxTreeItemId& root, wxChar letter) {
    if (!root.IsOk()) return wxTreeItemId();
    wxArrayString mains;
    std::vector<wxTreeItemId> items;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId it = tree->GetFirstChild(root, cookie); it.IsOk();
         it = tree->GetNextChild(root, cookie)) {
        mains.Add(tree->GetItemText(it));
        items.push_back(it);
    }
    const int at = CategoryLetterIndex(mains, letter);
    return at >= 0 ? items[at] : wxTreeItemId();
}

void ScrollMainItemToTop(wxTreeCtrl* tree, const wxTreeItemId& root, const wxTreeItemId& item) {
    // The tree scrolls only as far as needed to show an item: from the end, an item above the view
    // comes to the top.
    if (!item.IsOk()) return;
    const wxTreeItemId last = root.IsOk() ? tree->GetLastChild(root) : wxTreeItemId();
    if (last.IsOk()) tree->ScrollTo(last);
    tree->ScrollTo(item);
}
