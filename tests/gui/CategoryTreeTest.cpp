/*
 * Checks how FillCategoryTree turns a flat list of "Main:Sub" paths into a two-level tree, by
 * reading the items back from a real wxTreeCtrl. The tests put a new tree in the frame from SetUp,
 * fill it, then compare the children, the item count and states such as expansion and visibility.
 * The array passed in is changed too: it comes back sorted.
 */
#include "common/gui/CategoryTree.h"

#include "tests/support/gui/WxTesting.h"
#include "tests/support/WxStringPrinter.h"

#include <memory>
#include <wx/treectrl.h>

namespace {

// Direct children in tree order. GetFirstChild sets the cookie and GetNextChild advances it, so
// both must share one variable; an item that is not Ok ends the loop.
std::vector<wxString> Children(wxTreeCtrl* tree, const wxTreeItemId& parent) {
    std::vector<wxString> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie))
        out.push_back(tree->GetItemText(c));
    return out;
}

// First direct child with exactly this text, or an invalid id when there is none.
wxTreeItemId Child(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(c) == text) return c;
    return wxTreeItemId();
}

class CategoryTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.reset(new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(300, 400)));
        frame->Show();
    }
    void TearDown() override {
        frame->Destroy();
        // Destroy has taken charge of deleting the window, so release gives up the pointer;
        // otherwise the unique_ptr would delete it a second time.
        frame.release();
    }
    std::unique_ptr<wxFrame> frame;
};

TEST_F(CategoryTreeTest, TwoLevelsUnderTheRoot) {
    auto* tree = new wxTreeCtrl(frame.get(), wxID_ANY, wxDefaultPosition, wxSize(300, 400));
    // Disabled and given an old root beforehand, so the checks below prove that filling enables
    // the tree and replaces what it held.
    tree->Disable();
    tree->AddRoot("old");
    wxArrayString names;
    // Out of order on purpose, with "Food:Restaurant" before its own main category "Food".
    for (const char* n : {"Food:Restaurant", "Car", "Food", "Food:Market"})
        names.Add(n);
    const wxTreeItemId root = FillCategoryTree(tree, "Categories", &names);
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetRootItem(), root);
    EXPECT_EQ(tree->GetItemText(root), "Categories");
    EXPECT_EQ(Children(tree, root), (std::vector<wxString>{"Car", "Food"}));
    const wxTreeItemId food = Child(tree, root, "Food");
    EXPECT_EQ(Children(tree, food), (std::vector<wxString>{"Market", "Restaurant"}));
    EXPECT_TRUE(Children(tree, Child(tree, root, "Car")).empty());
    EXPECT_TRUE(tree->IsExpanded(food));
    EXPECT_TRUE(tree->IsEnabled());
    EXPECT_EQ(tree->GetCount(), 5u); // root, Car, Food, Market, Restaurant
    wxArrayString sorted;
    for (const char* n : {"Car", "Food", "Food:Market", "Food:Restaurant"})
        sorted.Add(n);
    EXPECT_EQ(names, sorted);
}

TEST_F(CategoryTreeTest, HiddenRootAndRefill) {
    // At 60 pixels high the tree cannot show its 42 main rows, so a visible "Food" means it is
    // scrolled to the top.
    auto* tree = new wxTreeCtrl(frame.get(), wxID_ANY, wxDefaultPosition, wxSize(300, 60),
                                wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
    wxArrayString names;
    for (int i = 0; i < 40; ++i)
        names.Add(wxString::Format("Main %02d:Sub", i));
    names.Add("Food 2");
    names.Add("Food:Market");
    names.Add("Food");
    wxTreeItemId root = FillCategoryTree(tree, "", &names);
    // The 40 "Main" names plus "Food" and "Food 2". A space sorts before a colon, so "Food 2"
    // comes between "Food" and "Food:Market", yet "Food" must not appear twice.
    EXPECT_EQ(Children(tree, root).size(), 42u);
    EXPECT_EQ(Children(tree, root)[0], "Food");
    EXPECT_EQ(Children(tree, root)[1], "Food 2");
    EXPECT_TRUE(tree->IsVisible(Child(tree, root, "Food")));

    wxArrayString empty;
    root = FillCategoryTree(tree, "", &empty);
    EXPECT_EQ(tree->GetCount(), 0u); // the hidden root is not counted
    EXPECT_EQ(tree->GetChildrenCount(root), 0u);
}

} // namespace
