/*
 * Checks the main window's rules that can be tested without opening it: sizes chosen from the
 * screen width, the column and menu tables, the version number and the column widths of reports.
 * The tests call plain functions or walk constant tables and compare the results with values
 * worked out by hand. The report tests pass a fake text extent in place of a real font, so their
 * widths do not depend on the machine.
 */
#include "mainframe/FrameIds.h"
#include "mainframe/FrameTables.h"
#include "mainframe/MainMenu.h"
#include "mainframe/ReportMeasures.h"
#include "mainframe/ScreenRules.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

TEST(ScreenRules, WorkAreaWidthDecidesFontSizeAndButtonWidth) {
    struct Case {
        int width;
        bool wide;
        int font, button;
    };
    // The widths sit on both sides of each threshold: 1366 still gives font 9 and buttons of 50,
    // 1367 gives 10 and 70. Below 1024 both sizes are 0.
    for (Case c : {Case{1023, false, 0, 0}, Case{1024, true, 9, 50}, Case{1366, true, 9, 50}, Case{1367, true, 10, 70},
                   Case{1919, true, 10, 70}, Case{1920, true, 11, 100}, Case{3840, true, 11, 100}}) {
        FrameSizing s = FrameSizingForWidth(c.width);
        EXPECT_EQ(s.wideEnough, c.wide) << c.width;
        EXPECT_EQ(s.baseFontSize, c.font) << c.width;
        EXPECT_EQ(s.buttonWidth, c.button) << c.width;
    }
}

TEST(ScreenRules, RefusalNamesTheScreenWidth) {
    EXPECT_EQ(NarrowScreenMessage(1023), "This program requires a screen with a width of at least 1024 pixels; your "
                                         "screen is 1023 pixels wide");
}

// The version's digits read as one decimal number, wherever its points are and however many;
// anything but digits and points gives no number.
TEST(FrameTables, ProgramVersionNumberIsTheVersionWithoutItsPoints) {
    struct Case {
        const char* version;
        long number;
    };
    // 2.2088 and 22.088 give the same number, and 2.0100 keeps its zeros as 20100. One foreign
    // character makes the whole result 0: 2.2088b does not stop at 22088.
    for (Case c : {Case{"2.2088", 22088}, Case{"3.1.2", 312}, Case{"22.088", 22088}, Case{"7", 7}, Case{".5.", 5},
                   Case{"2.0100", 20100}, Case{"", 0}, Case{"2.2088b", 0}, Case{"2,2088", 0}})
        EXPECT_EQ(ProgramVersionNumberOf(c.version), c.number) << c.version;
}

TEST(FrameTables, LookupTakesTheFirstRowOfARepeatedLabel) {
    // Stops at the first match, as a repeated label must resolve to its first row. The "?" tells
    // an absent label from Dividends, which has a row with an empty column.
    auto columnOf = [](const char* key) {
        for (const ColumnTableRow& row : kColumnTable)
            if (wxString(row.labelKey) == key) return wxString(row.column);
        return wxString("?");
    };
    EXPECT_EQ(columnOf("Operation"), "Instrument");
    EXPECT_EQ(columnOf("Share name"), "NumGrandLivre");
    EXPECT_EQ(columnOf("Transaction date"), "DateOperation");
    EXPECT_EQ(columnOf("Dividends"), "");
}

TEST(MainMenu, OnlyHelpBeforeDataAndSomeItemsHeldBack) {
    const auto& layout = MainMenuLayout();
    ASSERT_EQ(layout.size(), 6u);
    for (size_t i = 0; i < layout.size(); ++i) EXPECT_EQ(IsTopMenuEnabledWithoutData(i), i == kHelpMenu);
    // Off at creation and off for good are separate answers: ImportQif starts disabled but may be
    // enabled later, CheckForUpdates may not.
    EXPECT_FALSE(IsItemEnabledAtCreation(frameid::ImportQif));
    EXPECT_TRUE(IsItemEverEnabled(frameid::ImportQif));
    EXPECT_FALSE(IsItemEnabledAtCreation(frameid::CheckForUpdates));
    EXPECT_FALSE(IsItemEverEnabled(frameid::CheckForUpdates));
    EXPECT_TRUE(IsItemEnabledAtCreation(frameid::Help));
    // Two items without work behind them are never offered.
    for (int id : {frameid::CloseBooks, frameid::CreateNewBase}) {
        EXPECT_FALSE(IsItemEnabledAtCreation(id)) << id;
        EXPECT_FALSE(IsItemEverEnabled(id)) << id;
    }
}

TEST(MainMenu, EveryItemHasItsOwnIdInTheMenuBlock) {
    std::set<int> ids;
    // A std::function, because the walk calls itself for submenus. Distinct ids from 10005 to
    // 10048 that number 44 (10048 - 10005 + 1) leave no gap.
    std::function<void(const std::vector<MenuItemSpec>&)> walk = [&](const std::vector<MenuItemSpec>& items) {
        for (const MenuItemSpec& item : items) {
            EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id " << item.id;
            EXPECT_GE(item.id, 10005);
            EXPECT_LE(item.id, 10048);
            walk(item.submenu);
        }
    };
    for (const TopMenuSpec& top : MainMenuLayout()) walk(top.items);
    // 10005 to 10048: every number of the block is a menu item.
    EXPECT_EQ(ids.size(), 44u);
}

// Text measured as 10 pixels per character, 12 pixels high; a few names get their own width.
class FakeExtent {
public:
    std::map<wxString, int> widths;
    wxSize operator()(const wxString& text) const {
        auto it = widths.find(text);
        return wxSize(it != widths.end() ? it->second : static_cast<int>(text.length()) * 10, 12);
    }
};

// The name column takes the widest part plus a fifth: 130 + 26 = 156, where the whole text would
// give 170 + 34 = 204. Each month gets 1764 / 17 = 103, rounded down.
TEST(ReportMeasures, SubCategoryCountsWithItsPartsNeverAsAWhole) {
    wxArrayString categories;
    categories.Add("Alimentation:Pain");   // "Alimentation:" 130, "Pain" 40; whole would be 170
    categories.Add("Car");
    FakeExtent extent;
    extent.widths["All accounts"] = 100;
    ReportMeasureInputs in;
    in.categories = &categories;
    in.allAccountsText = "All accounts";
    in.decemberText = "December";
    in.workAreaWidth = 1920;
    ReportMeasures m = ComputeReportMeasures(in, std::cref(extent));
    EXPECT_EQ(m.nameWidth, 130 + 130 / 5);
    EXPECT_EQ(m.rowHeight, 17);
    EXPECT_EQ(m.monthWidth, (1920 - 156) / 17);
}

TEST(ReportMeasures, NoCategoryLeavesTheWholeWidthToTheMonths) {
    wxArrayString none;
    ReportMeasureInputs in;
    in.categories = &none;
    in.allAccountsText = "All accounts";
    in.workAreaWidth = 1920;
    // The name width is 0 although "All accounts" would measure 120: without categories that text
    // does not count. Each month gets 1920 / 17 = 112.
    ReportMeasures m = ComputeReportMeasures(in, FakeExtent());
    EXPECT_EQ(m.nameWidth, 0);
    EXPECT_EQ(m.monthWidth, 1920 / 17);
}

TEST(ReportMeasures, NameWidthOf250LeavesMonthsOf98) {
    wxArrayString categories;
    categories.Add("Long");
    FakeExtent extent;
    extent.widths["Long"] = 209; // 209 + 209 / 5 = 250
    ReportMeasureInputs in;
    in.categories = &categories;
    in.workAreaWidth = 1920;
    ReportMeasures m = ComputeReportMeasures(in, std::cref(extent));
    EXPECT_EQ(m.nameWidth, 250);
    EXPECT_EQ(m.monthWidth, 98);
}

TEST(ReportMeasures, ThirdParties) {
    wxArrayString parties;
    parties.Add("Boulangerie"); // 110
    parties.Add("EDF");
    FakeExtent extent;
    ReportMeasureInputs in;
    in.thirdParties = &parties;
    // The widest party decides, 110 against 30 for EDF, and gets 10 pixels more.
    EXPECT_EQ(ComputeReportMeasures(in, std::cref(extent)).partyWidth, 120);
}

} // namespace
