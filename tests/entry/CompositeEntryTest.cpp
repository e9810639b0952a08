// What the openers of the composite amount dialog do with its answer: the opener's rows without
// the deleted items, a stored group (posted or pending) kept in line with its items, and a stored
// transaction replaced by its components.
#include "entry/CompositeEntry.h"

#include "common/WriteTransaction.h"
#include "entry/TransactionRecorder.h"
#include "tests/entry/EntryFixture.h"

#include <map>

namespace {

// An empty ordinal stands for an item that has no row in the database yet. The date, instrument
// and category are the same for each item built here, so a test tells them apart by designation,
// amount, ordinal and nature alone. Amounts are text with a decimal comma, as in "10,00".
CompositeItem Item(const wxString& designation, const wxString& amount, const wxString& ordinal = "",
                   const wxString& nature = "Detail") {
    return {"04-03-2024", designation, "Check", "Food", amount, nature, "", "", ordinal};
}

// Lets a test compare which rows are left, and in what order, without spelling out whole items.
std::vector<wxString> Designations(const std::vector<CompositeItem>& items) {
    std::vector<wxString> names;
    for (const CompositeItem& item : items)
        names.push_back(item.designation);
    return names;
}

// A group of account A with two items, in `table`.
MovementRow StoreGroup(EntryFixture& f, MovementTable table, const wxString& reference) {
    // Stored amounts are cents in text: the group row's 15000 is the sum of its items, 10000 and
    // 5000.
    MovementRow head = f.Store(table, "500", "A", "2024-03-05", "Check", "Remise", "15000", "Grouped debits");
    MovementRow one = f.Store(table, "501", "A", "2024-03-04", "Check", "Martin", "10000", "Food");
    MovementRow two = f.Store(table, "502", "A", "2024-03-05", "Cash", "Durand", "5000", "Car");
    // One UPDATE ties the three rows together: the shared Note makes them a group, and Nature
    // tells the group row (500) from its items. The table name has to be formatted in because SQL
    // cannot bind identifiers; the reference is bound, so the apostrophe in "Remise d'août" needs
    // no escaping.
    wxSQLite3Statement st = f.year.PrepareStatement(wxString::Format(
        "UPDATE %s SET Note = ?, Nature = CASE Ordinal WHEN 500 THEN 'Global' ELSE 'Detail' END "
        "WHERE Ordinal IN (500, 501, 502)",
        MovementTableName(table)));
    st.Bind(1, reference);
    st.ExecuteUpdate();
    // The head was returned before the UPDATE ran, so its note and nature are set by hand to match
    // the stored row. Callers pass it on as the group's current state.
    head.note = reference;
    head.nature = "Global";
    return head;
}

} // namespace

TEST(CompositeEntry, DeletedRowsLeaveTheAnswerAndTheOthersAreRenumbered) {
    // Opener rows: a stored item, an item not stored yet, a stored item, then two added by the dialog.
    const std::vector<CompositeItem> rows = {Item("Stored1", "10,00", "11"), Item("Unstored", "5,00"),
                                             Item("Stored3", "7,00", "13"), Item("Added1", "1,50"),
                                             Item("Added2", "2,00")};
    struct Case {
        const char* name;
        std::vector<int> deletedRows;
        std::vector<wxString> kept;
        std::vector<size_t> insert, update;
        wxString total;
    };
    // The insert and update indexes are positions after the deletions, not the ones passed in. In
    // the second case rows 1 and 2 go, so added rows 3 and 4 become 1 and 2, changed row 2 has
    // nothing left to update, and 10,00 + 1,50 + 2,00 gives 13,50.
    const Case cases[] = {
        {"nothing deleted", {}, {"Stored1", "Unstored", "Stored3", "Added1", "Added2"}, {3, 4}, {2}, "25,50"},
        {"unstored and stored rows deleted", {1, 2}, {"Stored1", "Added1", "Added2"}, {1, 2}, {}, "13,50"},
        {"the changed row deleted too", {0, 1, 2}, {"Added1", "Added2"}, {0, 1}, {}, "3,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row lists are, in order, the added, changed and deleted rows, all counted in the
        // opener's rows before any removal. The deleted ordinals are a separate list that comes
        // through unchanged: "13" is expected back even in the case that deletes no row.
        const CompositeAnswer answer = AnswerFromHandBack(rows, {3, 4}, {2}, c.deletedRows, {"13"});
        EXPECT_TRUE(answer.accepted);
        EXPECT_EQ(Designations(answer.grid), c.kept);
        EXPECT_EQ(answer.itemsToInsert, c.insert);
        EXPECT_EQ(answer.itemsToUpdate, c.update);
        EXPECT_EQ(answer.itemsToDelete, std::vector<wxString>{"13"});
        EXPECT_EQ(answer.total, c.total);
    }
    // Every row gone: the dialog's "0.00", which deletes a stored group.
    EXPECT_EQ(AnswerFromHandBack({Item("Only", "4,00", "9")}, {}, {}, {0}, {"9"}).total, "0.00");
    // A split item's halves never count beside it.
    EXPECT_EQ(CountedTotalCents({Item("Pair", "10,01", "", "Multi"), Item("Pair A", "5,01", "", "Split"),
                                 Item("Pair B", "5,00", "", "Split")}),
              1001);
}

TEST(CompositeEntry, AStoredGroupFollowsItsItemsInEitherTable) {
    for (MovementTable table : {MovementTable::Posted, MovementTable::Pending}) {
        SCOPED_TRACE(MovementTableName(table));
        // A new fixture for each table lets both passes use the same ordinals, 500 to 502 and 600.
        EntryFixture f;
        // The apostrophe and the accent make the reference a hard one: SQL that pasted it in
        // unescaped would fail, and a wrong text conversion would no longer find the group.
        const wxString reference = wxString::FromUTF8("Remise d'août");
        const MovementRow head = StoreGroup(f, table, reference);
        EntryContext c = f.Context();
        // The context has to name the table of this pass, since the group being changed is stored
        // there.
        c.table = MovementTableName(table);
        std::vector<CompositeItem> rows =
            CompositeItemsOfGroup(f.year, LoadCompositeGroup(f.year, table, "A", reference));
        ASSERT_EQ(rows.size(), 2u);
        // Martin's item becomes 80,00, Durand's goes, an item of Petit joins.
        rows[0].amount = "80,00";
        rows.push_back(Item("Petit", "12,34"));
        // Row 2 is Petit, just pushed; row 0 is Martin, edited; row 1 is Durand, deleted, whose
        // stored ordinal is 502. The expected total is 80,00 + 12,34 = 92,34, stored as 9234.
        CompositeAnswer answer = AnswerFromHandBack(rows, {2}, {0}, {1}, {"502"});
        // AnswerFromHandBack is not given the reference, so it has to be set before the answer is
        // applied. Here it equals the stored one, and the group stays under its name.
        answer.reference = reference;
        answer.changed = true;
        StoredGroupChange change;
        {
            WriteTransaction tr(f.year);
            change = ApplyToStoredGroup(f.year, f.general, c, head, answer);
            tr.Commit();
        }
        ASSERT_EQ(change.ending.kind, CompositeEnding::Kind::Updated);
        // The head is dereferenced below, so the test has to stop here if it is absent.
        ASSERT_TRUE(change.head.has_value());
        const MovementRow stored = f.Row("500", table);
        EXPECT_EQ(stored.montant, "9234");
        EXPECT_EQ(stored.nature, "Global");
        EXPECT_EQ(stored.categorie, "Grouped debits");
        EXPECT_EQ(stored.debitCredit, "D");
        // The head handed back must match the stored row column for column, so that a caller can
        // show it without reading the row again.
        EXPECT_EQ(Columns(*change.head), Columns(stored));
        const CompositeGroup group = LoadCompositeGroup(f.year, table, "A", reference);
        ASSERT_EQ(group.items.size(), 2u);
        std::map<wxString, wxString> amounts; // the new item's number may come first
        for (const MovementRow& item : group.items)
            amounts[item.tier] = item.montant;
        EXPECT_EQ(amounts, (std::map<wxString, wxString>{{"Martin", "8000"}, {"Petit", "1234"}}));
        EXPECT_FALSE(ReadMovement(f.year, table, "502").has_value());

        // The last items deleted: the group goes whole, and nothing of another table or account.
        f.Store(table, "600", "B", "2024-03-05", "Check", "Other", "100", "Food");
        // The group was read after the first change, so these are Martin and Petit. Petit's
        // ordinal was given during that write, which is why the deletion list takes its numbers
        // from the group instead of fixed texts.
        const std::vector<CompositeItem> left = CompositeItemsOfGroup(f.year, group);
        CompositeAnswer emptied =
            AnswerFromHandBack(left, {}, {}, {0, 1}, {group.items[0].ordinal, group.items[1].ordinal});
        emptied.reference = reference;
        emptied.changed = true;
        {
            WriteTransaction tr(f.year);
            // The head passed is the row read back after the first change, not the original one,
            // whose amount is still 15000.
            change = ApplyToStoredGroup(f.year, f.general, c, stored, emptied);
            tr.Commit();
        }
        EXPECT_EQ(change.ending.kind, CompositeEnding::Kind::GroupDeleted);
        EXPECT_FALSE(change.head.has_value());
        EXPECT_EQ(
            f.Count(wxString::Format("SELECT COUNT(*) FROM %s WHERE Compte = 'A'", MovementTableName(table))),
            0);
        EXPECT_TRUE(ReadMovement(f.year, table, "600").has_value());
    }
}

TEST(CompositeEntry, AGroupWhoseReferenceChangesTakesItsItemsAlong) {
    EntryFixture f;
    // The head keeps REF-1, the reference its rows are stored under, while the answer brings
    // REF-2. Both are needed to find the old items and rename them.
    const MovementRow head = StoreGroup(f, MovementTable::Posted, "REF-1");
    std::vector<CompositeItem> rows =
        CompositeItemsOfGroup(f.year, LoadCompositeGroup(f.year, MovementTable::Posted, "A", "REF-1"));
    // No item is added, changed or deleted, so whatever moves the items can only come from the new
    // reference. Setting credit also turns the group from debit to credit.
    CompositeAnswer answer = AnswerFromHandBack(rows, {}, {}, {}, {});
    answer.reference = "REF-2";
    answer.credit = true;
    answer.changed = true;
    {
        WriteTransaction tr(f.year);
        ApplyToStoredGroup(f.year, f.general, f.Context(), head, answer);
        tr.Commit();
    }
    const CompositeGroup moved = LoadCompositeGroup(f.year, MovementTable::Posted, "A", "REF-2");
    ASSERT_TRUE(moved.head.has_value());
    EXPECT_EQ(moved.head->ordinal, "500");
    EXPECT_EQ(moved.head->categorie, "Grouped credits");
    EXPECT_EQ(moved.head->debitCredit, "C");
    EXPECT_EQ(moved.items.size(), 2u);
    // Items are found through their reference, so one left under REF-1 would no longer belong to
    // any group.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Note = 'REF-1'"), 0);
}

TEST(CompositeEntry, APlainTransactionIsReplacedByItsComponents) {
    EntryFixture f;
    MovementRow plain =
        f.Store(MovementTable::Posted, "700", "A", "2024-03-05", "Check", "Bank", "30000", "Food");
    // The mark is written to the table only; the struct gets the new note but not the mark.
    // Finding "r" afterwards therefore shows that the stored value survived and was not
    // overwritten from the struct.
    f.year.ExecuteUpdate("UPDATE Mouvements SET Note = 'Remise', Rapprochement = 'r' WHERE Ordinal = 700");
    plain.note = "Remise";

    // The components add up to 300,01, one cent more than the stored 30000, so the amount checked
    // below must come from the items and not from the old row.
    CompositeAnswer answer = AnswerFromHandBack(
        {Item("Martin", "100,00"), Item("Durand", "150,00"), Item("Petit", "50,01")}, {0, 1, 2}, {}, {}, {});
    answer.reference = "Remise 7";
    answer.credit = true;
    int written = 0;
    {
        WriteTransaction tr(f.year);
        written = ReplaceByComponents(f.year, f.general, f.Context(), plain, answer);
        tr.Commit();
    }
    // The count covers the three components only; the group row is not a fourth, as it reuses row
    // 700.
    EXPECT_EQ(written, 3);
    const CompositeGroup group = LoadCompositeGroup(f.year, MovementTable::Posted, "A", "Remise 7");
    ASSERT_TRUE(group.head.has_value());
    EXPECT_EQ(group.head->ordinal, "700");
    EXPECT_EQ(group.head->montant, "30001");
    EXPECT_EQ(group.head->categorie, "Grouped credits");
    EXPECT_EQ(group.head->rapprochement, "r"); // the row keeps its date and mark
    EXPECT_EQ(group.head->dateOperation, "2024-03-05");
    EXPECT_EQ(Designations(CompositeItemsOfGroup(f.year, group)),
              (std::vector<wxString>{"Martin", "Durand", "Petit"}));

    // An answer without an item that counts writes nothing.
    const std::vector<wxString> before = f.Dump("Mouvements");
    // With no items there is nothing to replace the row with, so the return is 0. The dump taken
    // before is compared whole, which would also reveal a changed reference or category on the
    // group row.
    CompositeAnswer none = AnswerFromHandBack({}, {}, {}, {}, {});
    none.reference = "Remise 8";
    {
        WriteTransaction tr(f.year);
        EXPECT_EQ(ReplaceByComponents(f.year, f.general, f.Context(), *group.head, none), 0);
        tr.Commit();
    }
    EXPECT_EQ(f.Dump("Mouvements"), before);
}
