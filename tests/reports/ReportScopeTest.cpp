// The scope dialog's choices turned into what a report reads.
#include "reports/ReportScope.h"

#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>

namespace {

std::vector<wxString> Texts(const std::vector<CategoryChoice>& choices) {
    std::vector<wxString> texts;
    for (const CategoryChoice& c : choices)
        texts.push_back(c.name + (c.withSubCategories ? "%" : ""));
    return texts;
}

TEST(ReportScope, CategoryChoicesBecomeWhatTheReportReads) {
    const wxArrayString groups = wxSplit("Daily,Daily:Food.Market,Daily:Salary,Dailies,Dailies:Car", ',');
    struct Case {
        const char* choice;
        bool group;
        std::vector<wxString> expected;
    };
    const Case cases[] = {
        {"__AllCategories__", false, {}},
        {"Food%", false, {"Food%"}},
        {"Food:Market", false, {"Food:Market"}},
        // "Daily" never takes the rows of "Dailies".
        {"Daily", true, {"Food:Market", "Salary%"}},
        // A group without members chooses nothing rather than every category.
        {"Empty", true, {"Empty"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(ReportCategoriesOf(c.choice, c.group, groups)), c.expected) << c.choice;
}

TEST(ReportScope, ThirdPartyChoicesBecomeWhatTheReportReads) {
    const wxArrayString groups = wxSplit("Shops,Shops:Bakery,Shops:Market", ',');
    EXPECT_TRUE(ReportThirdPartiesOf("__AllTiers__", false, groups).empty());
    EXPECT_EQ(ReportThirdPartiesOf("Shops%", true, groups), (std::vector<wxString>{"Bakery", "Market"}));
    // A name that ends in "%" is a third party of its own, not a group.
    EXPECT_EQ(ReportThirdPartiesOf("Shops%", false, groups), std::vector<wxString>{"Shops%"});
}

} // namespace
