#include "common/gui/CategoryTree.h"

#include "common/CategoryTreeOrder.h"

#include <memory>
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

CategoryTreeChoice ChoiceOfTreeItem(wxTreeCtrl* tree, const wxTreeItemId& item) {
    CategoryTreeChoice choice;
    if (!item.IsOk() || item == tree->GetRootItem()) return choice;
    const wxTreeItemId parent = tree->GetItemParent(item);
    const bool main = !parent.IsOk() || parent == tree->GetRootItem();
    if (main && tree->ItemHasChildren(item)) {
        choice.kind = CategoryTreeChoice::Kind::MainWithSubs;
        return choice;
    }
    choice.kind = CategoryTreeChoice::Kind::Category;
    choice.category =
        main ? tree->GetItemText(item) : tree->GetItemText(parent) + ":" + tree->GetItemText(item);
    return choice;
}

void ChooseTreeItemsByClickReturnOrSpace(wxTreeCtrl* tree, std::function<void(const wxTreeItemId&)> choose) {
    // Set while a key moves the selection: the toolkit changes it after the key's own event, within
    // the same key press, so the flag goes once the press is handled.
    auto moving = std::make_shared<bool>(false);
    tree->Bind(wxEVT_TREE_SEL_CHANGED, [moving, choose](wxTreeEvent& event) {
        if (!*moving) choose(event.GetItem());
    });
    tree->Bind(wxEVT_KEY_DOWN, [tree, moving, choose](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const wxTreeItemId root = tree->GetRootItem();
        const wxTreeItemId current = tree->GetSelection();
        const bool onItem = current.IsOk() && current != root;
        const bool plain = !event.HasAnyModifiers();
        if (plain && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE)) {
            // Return here chooses, and never presses the window's OK: not even with nothing to choose.
            if (onItem) choose(current);
            return;
        }
        if (!onItem && plain && (key == WXK_DOWN || key == WXK_UP || key == WXK_HOME)) {
            wxTreeItemIdValue cookie;
            const wxTreeItemId first = root.IsOk() ? tree->GetFirstChild(root, cookie) : wxTreeItemId();
            if (first.IsOk()) {
                *moving = true;
                tree->SelectItem(first);
                tree->EnsureVisible(first);
                *moving = false;
                return;
            }
        }
        *moving = true;
        tree->CallAfter([moving] { *moving = false; });
        event.Skip();
    });
}
