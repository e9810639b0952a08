// Rows moving across the pending cut-off when their account is shown.
#include "statement/PendingCutoff.h"

#include "tests/support/StatementBook.h"

#include <gtest/gtest.h>

namespace {

using Ordinals = std::vector<wxString>;

class PendingCutoffTest : public ::testing::Test {
protected:
    void SetUp() override {
        book.AddAccount({"A"});
        book.AddAccount({"B"});
        book.AddRow({1, "A", "2024-06-15", 100});
        book.AddRow({2, "A", "2024-06-16", 200}); // the day after the cut-off
        book.AddRow({3, "A", "2024-07-01", 300}, MovementTable::Pending);
        // This row also lies after the 2024-06-15 cut-off, so it would move too if the account
        // were ignored.
        book.AddRow({4, "B", "2024-06-30", 400});
    }
    Ordinals Posted(const wxString& a) { return book.Ordinals(MovementTable::Posted, a); }
    Ordinals Pending(const wxString& a) { return book.Ordinals(MovementTable::Pending, a); }
    StatementBook book;
};

TEST_F(PendingCutoffTest, RowAfterTheCutoffBecomesPendingWithItsNumberAndOnlyForThatAccount) {
    // Only dates later than the cut-off are postponed: row 2 of 2024-06-16 moves, row 1 of
    // 2024-06-15 does not.
    const PendingMoveOutcome out = MovePendingAcrossCutoff(book.db, "A", "2024-06-15");
    EXPECT_FALSE(out.Failed());
    EXPECT_EQ(out.postponed, Ordinals{"2"});
    EXPECT_TRUE(out.broughtBack.empty());
    EXPECT_EQ(Posted("A"), Ordinals{"1"}); // the cut-off day itself stays posted
    EXPECT_EQ(Pending("A"), (Ordinals{"2", "3"}));
    EXPECT_EQ(Posted("B"), Ordinals{"4"}); // B's later row waits for B's own display
}

TEST_F(PendingCutoffTest, LaterCutoffBringsBackTheRowsUpToIt) {
    // The first call makes row 2 pending, so the second finds two rows to bring back. Row 3, dated
    // on the new cut-off itself, is included.
    MovePendingAcrossCutoff(book.db, "A", "2024-06-15");
    const PendingMoveOutcome out = MovePendingAcrossCutoff(book.db, "A", "2024-07-01");
    EXPECT_EQ(out.broughtBack, (Ordinals{"2", "3"}));
    EXPECT_EQ(Posted("A"), (Ordinals{"1", "2", "3"}));
    EXPECT_TRUE(Pending("A").empty());
}

TEST_F(PendingCutoffTest, NoCutoffMovesNothing) {
    // Without a cut-off nothing moves either way: row 3 stays pending and is not posted for want
    // of a limit.
    const PendingMoveOutcome out = MovePendingAcrossCutoff(book.db, "A", kNoPendingCutoff);
    EXPECT_TRUE(out.postponed.empty());
    EXPECT_TRUE(out.broughtBack.empty());
    EXPECT_EQ(Posted("A"), (Ordinals{"1", "2"}));
    EXPECT_EQ(Pending("A"), Ordinals{"3"});
}

TEST_F(PendingCutoffTest, FailedMoveIsReportedAndLeavesTheRowsWhereTheyWere) {
    // A pending row with the same number makes the copy fail.
    book.AddRow({2, "A", "2024-12-31", 1}, MovementTable::Pending);
    // Row 2 cannot be copied, as its number is already taken among the pending rows. It must then
    // not be deleted from the posted ones, or it would be lost. The failure is reported in the
    // outcome, not thrown.
    const PendingMoveOutcome out = MovePendingAcrossCutoff(book.db, "A", "2024-06-15");
    EXPECT_TRUE(out.Failed());
    EXPECT_TRUE(out.postponeResult.failed);
    EXPECT_EQ(Posted("A"), (Ordinals{"1", "2"}));
}

} // namespace
