/*
 * Checks the changes a user can make to pending transactions: deleting copies, changing their
 * amount, and deleting or editing a group. Each test fills the yearly tables with a small series,
 * calls one operation on a row read back from the database, then compares the count, the message
 * and the rows left. Rows that look almost like copies or items are stored beside the real ones to
 * show what must stay. Where several writes belong together, a commit made to fail must leave the
 * table as it was.
 */
#include "pending/PendingActions.h"

#include "tests/entry/EntryFixture.h"
#include "tests/support/FailingCommit.h"

#include <gtest/gtest.h>

namespace {

class PendingActionsTest : public EntryFixture, public ::testing::Test {
protected:
    // Six monthly copies of a rent of 500,00 from account A, numbered 11 to 16, and a row of the
    // same third party with another amount.
    void SixCopies() {
        for (int i = 0; i < 6; ++i) {
            // The months run from 7 to 12, so ordinal 11 is 5 July and ordinal 16 is 5 December;
            // number and date rise together.
            MovementRow r = Movement(11 + i, "A", wxString::Format("2024-%02d-05", 7 + i), 50000);
            r.tier = "Landlord";
            r.categorie = "Rent";
            r.note = "flat";
            InsertMovement(year, MovementTable::Pending, r);
        }
        // It has the date of copy 13 and the same third party, category and note, so only the
        // amount of 123,00 keeps it from being taken for a copy.
        MovementRow other = Movement(20, "A", "2024-09-05", 12300);
        other.tier = "Landlord";
        other.categorie = "Rent";
        other.note = "flat";
        InsertMovement(year, MovementTable::Pending, other);
    }

    // A transfer of 100,00 from A to B on the 10th of each month from `firstMonth` to December;
    // the receiving side carries a category of its own.
    void TransferCopies(int firstMonth) {
        int ordinal = 100;
        // Each month takes two numbers, the sending side first: from 100 on, even numbers belong
        // to A and odd ones to B. Starting in October gives 100 to 105, with 102 as A's November
        // row.
        for (int m = firstMonth; m <= 12; ++m) {
            const wxString date = wxString::Format("2024-%02d-10", m);
            Store(MovementTable::Pending, wxString::Format("%d", ordinal++), "A", date, "Transfer sent", "B",
                  "10000", "Account to account transfer");
            Store(MovementTable::Pending, wxString::Format("%d", ordinal++), "B", date, "Transfer received",
                  "A", "10000", "Savings");
        }
    }

    std::vector<wxString> PendingOrdinals() {
        return ColumnTexts(year, "SELECT Ordinal FROM MouvementsEnAttente ORDER BY Ordinal");
    }
};

TEST_F(PendingActionsTest, DeletesOneCopyOrItAndTheFollowingOnes) {
    SixCopies();
    // The last argument chooses the reach: true deletes this row alone, false takes the later
    // copies too.
    PendingDeletion one = DeletePendingCopies(year, Row("12", MovementTable::Pending), true);
    EXPECT_EQ(one.deleted, 1);
    EXPECT_EQ(DeletionMessage(one), "1 transaction deleted\n");
    EXPECT_EQ(PendingOrdinals(), (std::vector<wxString>{"11", "13", "14", "15", "16", "20"}));

    PendingDeletion following = DeletePendingCopies(year, Row("13", MovementTable::Pending), false);
    // Rows 13 to 16 go. Row 11 stays because it is earlier than the chosen row, and row 20 because
    // its amount differs.
    EXPECT_EQ(following.deleted, 4);
    EXPECT_EQ(DeletionMessage(following), "4 transactions deleted\n");
    EXPECT_EQ(PendingOrdinals(), (std::vector<wxString>{"11", "20"}));
}

TEST_F(PendingActionsTest, DeletingTransferCopiesTakesTheirCorrespondingTransactions) {
    TransferCopies(9); // four copies left: September to December
    PendingDeletion deletion = DeletePendingCopies(year, Row("100", MovementTable::Pending), false);
    // Both sides count here, four rows of A and four of B. The sides have different categories, so
    // finding the other side cannot depend on an equal category.
    EXPECT_EQ(deletion.deleted, 8);
    EXPECT_EQ(DeletionMessage(deletion),
              "8 transactions deleted\nincluding the corresponding transactions in account 'B'.");
    EXPECT_TRUE(PendingOrdinals().empty());

    // A later ordinary deletion says nothing of corresponding transactions.
    SixCopies();
    EXPECT_EQ(DeletionMessage(DeletePendingCopies(year, Row("16", MovementTable::Pending), true)),
              "1 transaction deleted\n");
}

TEST_F(PendingActionsTest, AmountChangeReachesTheCopiesAndTheOtherSideOfATransfer) {
    TransferCopies(10);
    // Only the chosen account's rows are counted; the other side follows in the same transaction.
    EXPECT_EQ(ChangePendingAmount(year, Row("102", MovementTable::Pending), false, 1250), 2);
    EXPECT_EQ(AmountChangeMessage(2), "2 transactions modified");
    // The change starts at November: 102 and 104 are A's rows, 103 and 105 follow in B, and
    // October keeps 10000 on both sides.
    EXPECT_EQ(ColumnTexts(year,
                          "SELECT Compte || ' ' || DateOperation || ' ' || Montant FROM MouvementsEnAttente "
                          "ORDER BY Ordinal"),
              (std::vector<wxString>{"A 2024-10-10 10000", "B 2024-10-10 10000", "A 2024-11-10 1250",
                                     "B 2024-11-10 1250", "A 2024-12-10 1250", "B 2024-12-10 1250"}));

    MakeCommitFailAfterWriteTo(year, "MouvementsEnAttente");
    const std::vector<wxString> before = Dump("MouvementsEnAttente");
    // Both operations run against the failing commit, one for a single copy and one for the
    // series. The exception must reach the caller, and the table is compared once after both.
    EXPECT_THROW(ChangePendingAmount(year, Row("100", MovementTable::Pending), true, 1), wxSQLite3Exception);
    EXPECT_THROW(DeletePendingCopies(year, Row("100", MovementTable::Pending), false), wxSQLite3Exception);
    LetCommitSucceed(year);
    EXPECT_EQ(Dump("MouvementsEnAttente"), before);
}

TEST_F(PendingActionsTest, ReadingASummaryLineFindsNoRow) {
    SixCopies();
    // Ordinal 0 is what the list gives for its totals line, so it must yield an empty result and
    // not an error, just like an unknown number.
    EXPECT_FALSE(ReadPendingRow(year, 0));
    EXPECT_FALSE(ReadPendingRow(year, 999));
    // An ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(ReadPendingRow(year, 11));
    EXPECT_EQ(ReadPendingRow(year, 11)->tier, "Landlord");
}

// Adds a grouped transaction to the helpers of the base fixture. Tests are tied to the fixture
// they name, so those of the base class do not run again here.
class PendingGroupTest : public PendingActionsTest {
protected:
    // A pending debit group "G1" of A: head 1, a Detail item 2, a Multi item 3, and an item 4
    // already posted; with rows sharing the reference that are no items of it.
    void Group() {
        auto put = [&](MovementTable table, int ordinal, const wxString& account, long cents,
                       const wxString& category, const wxString& nature) {
            // The last argument is the reference, which is stored as the row's note. It links
            // items to their head, but row 5 shows that the note alone does not make an item.
            MovementRow r = Movement(ordinal, account, "2024-08-01", cents, "D", "G1");
            r.tier = nature == "Global" ? "Shops" : wxString::Format("Item %d", ordinal);
            r.categorie = category;
            r.nature = nature;
            InsertMovement(year, table, r);
        };
        // The head holds the sum of the pending items, 600 + 400 = 1000; the posted item of 50 is
        // not part of it.
        put(MovementTable::Pending, 1, "A", 1000, "Grouped debits", "Global");
        put(MovementTable::Pending, 2, "A", 600, "Food", "Detail");
        put(MovementTable::Pending, 3, "A", 400, "Food", "Multi");
        put(MovementTable::Posted, 4, "A", 50, "Food", "Detail");
        put(MovementTable::Pending, 5, "A", 70, "Food", "");       // a simple row noted "G1"
        put(MovementTable::Pending, 6, "B", 80, "Food", "Detail"); // another account's group
    }
};

TEST_F(PendingGroupTest, DeletingAGroupTakesItsItemsFromBothTablesAndNothingElse) {
    Group();
    // Read before the deletion, since the message is built from this row when it is no longer in
    // the table.
    const MovementRow head = Row("1", MovementTable::Pending);
    ASSERT_TRUE(IsPendingGroup(head));
    EXPECT_FALSE(IsPendingGroup(Row("5", MovementTable::Pending)));
    // The head, pending items 2 and 3 and posted item 4. Row 5 has an empty nature and row 6
    // belongs to account B, so both stay.
    EXPECT_EQ(DeletePendingGroup(year, head), 4);
    EXPECT_EQ(GroupDeletedMessage(head), "Group 'G1' was deleted");
    EXPECT_EQ(PendingOrdinals(), (std::vector<wxString>{"5", "6"}));
    EXPECT_TRUE(ColumnTexts(year, "SELECT Ordinal FROM Mouvements").empty());
}

TEST_F(PendingGroupTest, APostedGroupNotedAlikeKeepsItsItems) {
    Group();
    MovementRow posted = Movement(7, "A", "2024-07-01", 50, "D", "G1");
    posted.tier = "Shops";
    posted.categorie = "Grouped debits";
    posted.nature = "Global";
    InsertMovement(year, MovementTable::Posted, posted);
    // With a posted head of the same account and reference, item 4 belongs to that head. Only the
    // three pending rows are deleted, against four without row 7.
    EXPECT_EQ(DeletePendingGroup(year, Row("1", MovementTable::Pending)), 3);
    EXPECT_EQ(PendingOrdinals(), (std::vector<wxString>{"5", "6"}));
    EXPECT_EQ(ColumnTexts(year, "SELECT Ordinal FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"4", "7"}));
}

TEST_F(PendingGroupTest, ChangingAnItemRewritesItAndTheGroupTotalTogether) {
    Group();
    const MovementRow head = Row("1", MovementTable::Pending);
    std::vector<CompositeItem> items = PendingGroupItems(year, head);
    ASSERT_EQ(items.size(), 2u); // the Detail and the Multi item, not the other account's
    EXPECT_EQ(items[1].nature, "Multi");
    items[0].amount = "7,50";

    // The dialog's answer: the first item changed, a new one added, nothing deleted.
    std::vector<CompositeItem> rows = items;
    rows.push_back({"05-09-2024", "Baker", "Check", "Food", "2,25", "Detail", "", "", ""});
    // The lists hold positions in `rows`, counted from 0, and not ordinals: 2 is the added row and
    // 0 the changed item, whose ordinal happens to be 2. Position 1, the Multi item, is in no list
    // and so stays as it is.
    CompositeAnswer answer = AnswerFromHandBack(rows, {2}, {0}, {}, {});
    answer.reference = "G1";
    answer.changed = true;

    // New numbers come after the rows of the fixture.
    general.ExecuteUpdate("DELETE FROM Ordinals");
    general.ExecuteUpdate("INSERT INTO Ordinals (Ordinal) VALUES (100)");
    const std::vector<wxString> before = Dump("MouvementsEnAttente");
    MakeCommitFailAfterWriteTo(year, "MouvementsEnAttente");
    // The failed attempt must leave both item and head unchanged; a new item amount with the old
    // total would break the group. The same head and answer are then used for the attempt that
    // succeeds.
    EXPECT_THROW(ApplyPendingGroupChange(year, general, Context(), head, answer), wxSQLite3Exception);
    LetCommitSucceed(year);
    EXPECT_EQ(Dump("MouvementsEnAttente"), before);

    const StoredGroupChange change = ApplyPendingGroupChange(year, general, Context(), head, answer);
    ASSERT_TRUE(change.head.has_value());
    EXPECT_EQ(Row("2", MovementTable::Pending).montant, "750");
    EXPECT_EQ(Row("1", MovementTable::Pending).montant, "1375"); // 7,50 + 4,00 of the Multi item + 2,25
    // The head handed back must agree with the stored one, so that a caller can use it without
    // reading the row again.
    EXPECT_EQ(change.head->montant, "1375");
    ASSERT_EQ(change.ending.insertedOrdinals.size(), 1u);
    EXPECT_EQ(Row(change.ending.insertedOrdinals[0], MovementTable::Pending).tier, "Baker");
    EXPECT_EQ(Row(change.ending.insertedOrdinals[0], MovementTable::Pending).note, "G1");
    EXPECT_EQ(Row("3", MovementTable::Pending).montant, "400");
}

} // namespace
