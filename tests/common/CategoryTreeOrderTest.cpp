#include "common/CategoryTreeOrder.h"

#include <gtest/gtest.h>
#include "tests/support/WxStringPrinter.h"

namespace {

// "Main[Sub,Sub] Main[]" for a compact comparison.
wxString Describe(const std::vector<CategoryBranch>& branches) {
    wxString out;
    for (const CategoryBranch& b : branches) {
        if (!out.empty()) out += " ";
        out += b.name + "[";
        for (size_t i = 0; i < b.children.size(); ++i)
            out += (i ? "," : "") + b.children[i];
        out += "]";
    }
    return out;
}

wxArrayString Names(std::initializer_list<const char*> list) {
    wxArrayString a;
    for (const char* s : list)
        a.Add(s);
    return a;
}

TEST(CategoryTreeOrder, Cases) {
    struct Case {
        std::initializer_list<const char*> names;
        const char* tree;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Food:Restaurant", "Car", "Food", "Food:Market"}, "Car[] Food[Market,Restaurant]"},
        // A name sorting between a main name and its sub names does not split it.
        {{"Food", "Food 2", "Food:Market"}, "Food[Market] Food 2[]"},
        // Main names are in sorted order even when one is stored only through its sub names.
        {{"Food 2:x", "Food:Market", "Food 2"}, "Food[Market] Food 2[x]"},
        // A sub name without its main name stored alone still gets its main item once.
        {{"Tax:Income:Extra", "Tax:Fees"}, "Tax[Fees,Income:Extra]"},
        {{":odd", "B"}, ":odd[] B[]"},
        {{"food:x", "Food:y"}, "Food[y] food[x]"},
        {{"Car", "Car"}, "Car[]"},
    };
    for (const Case& c : cases) {
        wxArrayString names = Names(c.names);
        SCOPED_TRACE(c.tree);
        EXPECT_EQ(Describe(BuildCategoryTreeOrder(names)), c.tree);
    }
}

TEST(CategoryTreeOrder, SortsTheCallersArray) {
    wxArrayString names = Names({"Food:Restaurant", "Car", "Food", "Food:Market"});
    BuildCategoryTreeOrder(names);
    EXPECT_EQ(names, Names({"Car", "Food", "Food:Market", "Food:Restaurant"}));
}

} // namespace
