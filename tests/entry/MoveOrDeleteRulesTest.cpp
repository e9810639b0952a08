/*
 * Checks where the move-or-delete view is placed next to a row, and which accounts a row may be
 * moved to. The position is plain arithmetic; the targets depend on the account kinds stored in
 * the fixture's database.
 */
#include "entry/MoveOrDeleteRules.h"

#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(MoveOrDeleteRules, ViewBelowTheRowWhenThereIsNoRoomAbove) {
    // AnchorY - h <= 0 goes four rows below; otherwise the bottom lies two rows below the row's top.
    EXPECT_EQ(MoveOrDeleteViewY(200, 20, 250), 280);
    // Exactly no room: 250 - 250 = 0, so 250 + 4 * 20 = 330. One pixel more gives 251 - 250 + 2 *
    // 20 = 41.
    EXPECT_EQ(MoveOrDeleteViewY(250, 20, 250), 330);
    EXPECT_EQ(MoveOrDeleteViewY(251, 20, 250), 41);
    EXPECT_EQ(MoveOrDeleteViewY(700, 18, 250), 486);
}

class MoveTargetsTest : public EntryFixture, public ::testing::Test {};

TEST_F(MoveTargetsTest, OnlyAccountsOfTheRowsKindWhateverTheListOffered) {
    AddCashAccount("Cash", "Cash");
    AddShareAccount("Shares 1", "A");
    AddShareAccount("Shares 2", "A");
    wxArrayString offered;
    // Mixes the kinds and includes the row's own account, which must be dropped; the others keep
    // this order.
    for (const char* a : {"A", "Shares 1", "B", "Cash", "Shares 2"})
        offered.Add(a);
    const wxArrayString cash = MoveTargets(year, "A", "Checking", offered);
    EXPECT_EQ(std::vector<wxString>(cash.begin(), cash.end()), (std::vector<wxString>{"B", "Cash"}));
    const wxArrayString fromCash = MoveTargets(year, "Cash", "Cash", offered);
    EXPECT_EQ(std::vector<wxString>(fromCash.begin(), fromCash.end()), (std::vector<wxString>{"A", "B"}));
    const wxArrayString shares = MoveTargets(year, "Shares 1", "Stocks", offered);
    EXPECT_EQ(std::vector<wxString>(shares.begin(), shares.end()), (std::vector<wxString>{"Shares 2"}));
    wxArrayString alone;
    alone.Add("A");
    EXPECT_TRUE(MoveTargets(year, "A", "Checking", alone).empty());
}

} // namespace
