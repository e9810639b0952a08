// The item writes of a composite amount and what the composite dialog's answer turns into.
#include "entry/CompositeGroups.h"

#include "common/WriteTransaction.h"
#include "entry/TransactionRecorder.h"
#include "tests/entry/EntryFixture.h"

namespace {

// A stored group of account A: its group row and two items, as RecordNew writes them.
struct StoredGroup {
    // The group goes through RecordNew instead of plain inserts, so its ordinals are not known
    // beforehand and tests take them from the members filled in at the end. These are snapshots: a
    // test that changes the database afterwards has to load again to see it.
    explicit StoredGroup(EntryFixture& f) {
        EntryInput in = EntryFixture::Input("2024-03-05", "Remise", "150,00", "", "Grouped debits", "REF-1");
        in.direction = "D";
        in.isGroupRow = true;
        std::vector<CompositeItem> items(2);
        // The items add up to the group's 150,00. Their last field, the ordinal, is blank because
        // they have no row until RecordNew writes them.
        items[0] = {"04-03-2024", "Martin", "Check", "Food", "100,00", "Detail", "", "", ""};
        items[1] = {"05-03-2024", "Durand", "Cash", "Car", "50,00", "Detail", "", "12", ""};
        WriteTransaction tr(f.year);
        const RecordOutcome out = RecordNew(f.year, f.general, f.Context(), in, std::nullopt, items);
        tr.Commit();
        head = out.row.ordinal;
        group = LoadCompositeGroup(f.year, MovementTable::Posted, "A", "REF-1");
        // Grid rows follow the order of the group's items, so tests can use the same index in
        // both.
        grid = CompositeItemsOfGroup(f.year, group);
    }
    wxString head;
    CompositeGroup group;
    std::vector<CompositeItem> grid;
};

// The stored reference is the one the group has in the database, and tests pass an empty one for a
// group not stored yet. Without a context of its own, a test gets the fixture's.
CompositeEnding Apply(EntryFixture& f, const CompositeAnswer& answer, const wxString& storedReference,
                      const EntryContext* context = nullptr) {
    WriteTransaction tr(f.year);
    CompositeEnding ending =
        ApplyCompositeAnswer(f.year, f.general, context ? *context : f.Context(), answer, storedReference);
    tr.Commit();
    return ending;
}

TEST(CompositeGroups, LoadsTheStoredItemsIntoGridRows) {
    EntryFixture f;
    StoredGroup g(f);
    // The items' designations joined Tiers with them.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Tiers WHERE Tier IN ('Martin', 'Durand')"), 2);
    f.year.ExecuteUpdate("UPDATE Tiers SET NCarte = '2024-007' WHERE Tier = 'Martin'");
    // The grid is built again because the fixture's copy was taken before Martin had a card
    // number. The stored "2024-007" shows in the grid as "007", without its year.
    const std::vector<CompositeItem> grid = CompositeItemsOfGroup(f.year, g.group);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].date, "04-03-2024");
    EXPECT_EQ(grid[0].amount, "100,00");
    EXPECT_EQ(grid[0].cardNumber, "007");
    EXPECT_EQ(grid[0].ledgerNumber, "");
    EXPECT_EQ(grid[1].ledgerNumber, "12");
    EXPECT_EQ(grid[1].ordinal, g.group.items[1].ordinal);
}

TEST(CompositeGroups, StoredGroupItemsAreWrittenAtOnce) {
    EntryFixture f;
    StoredGroup g(f);
    // The two lists are matched by position: "Alimentation" at index 0 stands for "Food" at index
    // 0. Both need the same length and order.
    wxArrayString translated, english;
    translated.Add("Alimentation");
    english.Add("Food");
    // The lists belong to the test and the context only points to them, so they must outlive its
    // use in Apply.
    EntryContext c = f.Context();
    c.termsTranslated = &translated;
    c.termsEnglish = &english;

    CompositeAnswer answer;
    answer.accepted = answer.changed = true;
    answer.total = "170,00";
    answer.reference = "REF-1";
    answer.grid = g.grid;
    answer.grid[0].category = "Alimentation"; // as the grid shows it
    answer.grid[0].ledgerNumber = "";
    answer.grid[0].amount = "120,00";
    answer.grid[0].cardNumber = "7";
    answer.grid.push_back({"06-03-2024", "Bernard", "Check", "Food", "50,00", "Split", "", "", ""});
    // These are indexes into the answer's grid, where Durand still has row 1, so Bernard, pushed
    // last, is row 2. Deletions go by stored ordinal instead, as a deleted item need not have a
    // grid row.
    answer.itemsToUpdate = {0};
    answer.itemsToInsert = {2};
    answer.itemsToDelete = {g.group.items[1].ordinal};
    const CompositeEnding ending = Apply(f, answer, "REF-1", &c);
    EXPECT_EQ(ending.kind, CompositeEnding::Kind::Updated);
    // The answer leaves credit unset, so the group stays a debit, and the updated and inserted
    // items take the same direction "D".
    EXPECT_EQ(ending.category, "Grouped debits");
    EXPECT_EQ(ending.direction, "D");
    EXPECT_EQ(ending.rowsDeleted, 1);
    ASSERT_EQ(ending.insertedOrdinals.size(), 1u);

    const MovementRow updated = f.Row(g.group.items[0].ordinal);
    // Each edited field is stored in another form than the grid's: the translated category goes
    // back to English, a blank ledger number becomes 0, and 120,00 becomes 12000 cents. The card
    // typed as "7" gets its year in front and lands in Tiers, not in the item's row.
    EXPECT_EQ(updated.categorie, "Food");
    EXPECT_EQ(updated.numGrandLivre, "0");
    EXPECT_EQ(updated.montant, "12000");
    EXPECT_EQ(updated.debitCredit, "D");
    EXPECT_EQ(f.Text("SELECT NCarte FROM Tiers WHERE Tier = 'Martin'"), "2024-7");
    const MovementRow inserted = f.Row(ending.insertedOrdinals[0]);
    EXPECT_EQ(inserted.nature, "Split"); // a half keeps its nature: sums leave it out
    EXPECT_EQ(inserted.note, "REF-1");
    EXPECT_EQ(inserted.debitCredit, "D");
    EXPECT_FALSE(ReadMovement(f.year, MovementTable::Posted, g.group.items[1].ordinal));
}

TEST(CompositeGroups, RemovingEveryItem) {
    // A stored group goes whole: its group row and all its items.
    {
        EntryFixture f;
        StoredGroup g(f);
        // Row 900 carries the same reference but belongs to account B. It must survive, which
        // shows that the deletion goes by account as well as by reference.
        f.Store(MovementTable::Posted, "900", "B", "2024-03-05", "Check", "X", "100", "Food");
        f.year.ExecuteUpdate("UPDATE Mouvements SET Note = 'REF-1', Nature = 'Detail' WHERE Ordinal = 900");
        CompositeAnswer answer;
        answer.accepted = answer.changed = true;
        answer.total = "0.00";
        answer.reference = "REF-1";
        // Only one item is named, yet three rows go: the "0.00" total removes the group row and
        // both items, including the one not listed.
        answer.itemsToDelete = {g.group.items[0].ordinal};
        const CompositeEnding ending = Apply(f, answer, "REF-1");
        EXPECT_EQ(ending.kind, CompositeEnding::Kind::GroupDeleted);
        EXPECT_EQ(ending.amountText, "0");
        EXPECT_EQ(ending.rowsDeleted, 3);
        EXPECT_EQ(ColumnTexts(f.year, "SELECT Ordinal FROM Mouvements"), (std::vector<wxString>{"900"}));
    }
    // A group not stored yet is emptied, and nothing is written.
    {
        EntryFixture f;
        CompositeAnswer answer;
        answer.accepted = true;
        answer.total = "0.00";
        // The empty stored reference is what separates this from the case above: with the same
        // "0.00" total there is no group to delete, so the ending is Emptied.
        EXPECT_EQ(Apply(f, answer, "").kind, CompositeEnding::Kind::Emptied);
        EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements"), 0);
    }
}

TEST(CompositeGroups, NewMemberAlreadyInTiersGetsItsCardUpdated) {
    EntryFixture f;
    // The doubled apostrophe is SQL's way to write O'Brien inside a literal; the answer below
    // carries the plain name. The InfoDivers text is there to show that only the card changes and
    // the member's row is not replaced.
    f.year.ExecuteUpdate(
        "INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES ('O''Brien', 'keep', '2023-001')");
    CompositeAnswer answer;
    answer.accepted = true;
    answer.credit = true;
    answer.total = "10,00";
    answer.reference = "NEW";
    answer.grid.push_back({"06-03-2024", "O'Brien", "Check", "Dues", "10,00", "Detail", "", "", ""});
    answer.newMemberName = "O'Brien";
    answer.newMemberCard = "2024-002";
    // The ending is Updated even though no movement is written: it gives the opener the category
    // and direction, here those of a credit, while the member's card is stored at once.
    const CompositeEnding ending = Apply(f, answer, "");
    EXPECT_EQ(ending.kind, CompositeEnding::Kind::Updated);
    EXPECT_EQ(ending.category, "Grouped credits");
    EXPECT_EQ(ending.direction, "C");
    EXPECT_EQ(f.Text("SELECT NCarte FROM Tiers WHERE Tier = ?", "O'Brien"), "2024-002");
    EXPECT_EQ(f.Text("SELECT InfoDivers FROM Tiers WHERE Tier = ?", "O'Brien"), "keep");
    // A new transaction's items wait for its recording.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements"), 0);
}

} // namespace
