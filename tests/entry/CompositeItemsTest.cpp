// The items of a composite amount while its dialog is open, and the reads behind its dialogs.
#include "entry/CompositeItems.h"

#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"
#include "entry/TransactionRecorder.h"
#include "reports/ReportEngine.h"
#include "statement/StatementRows.h"
#include "tests/entry/EntryFixture.h"

#include <algorithm>

namespace {

CompositeItem Item(const wxString& designation, const wxString& amount, const wxString& ordinal = "",
                   const wxString& nature = "Detail") {
    return {"05-03-2024", designation, "Check", "Food", amount, nature, "", "", ordinal};
}

std::vector<wxString> Texts(const wxArrayString& list) {
    return {list.begin(), list.end()};
}

TEST(CompositeItems, RowsHandedBackAreTheOpenersRowsOfThoseItems) {
    // Stored items 11, 12 and 13 in the opener's rows 0, 1 and 2: the first is deleted, the third
    // edited and a new one added. The deletion moves the third up to row 1 of the dialog, yet it
    // goes back to the opener's row 2, and ordinal 12's row is left alone.
    CompositeItems items;
    items.Load({Item("Martin", "10,00", "11"), Item("Durand", "20,00", "12"), Item("Petit", "30,00", "13")},
               true);
    items.SetTotal("60,00");
    const int third = items.IdAt(2);
    EXPECT_FALSE(items.Delete(0));
    ASSERT_EQ(items.RowOf(third), 1);
    items.Edit(1, Item("Petit", "8,00", "13"));
    items.Add(Item("Bernard", "2,00", "should not stay"));
    EXPECT_TRUE(items.Changed());
    EXPECT_EQ(items.TotalText(true), "30,00");

    const CompositeHandBack back = items.HandBack(3);
    EXPECT_EQ(back.deletedOrdinals, std::vector<wxString>{"11"});
    EXPECT_EQ(back.deletedItemRows, std::vector<int>{0});
    EXPECT_EQ(back.changedItemRows, std::vector<int>{2});
    EXPECT_EQ(back.newItemRows, std::vector<int>{3});
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].openerRow, 2);
    EXPECT_EQ(back.rows[0].item.amount, "8,00");
    EXPECT_EQ(back.rows[0].item.ordinal, "13");
    EXPECT_EQ(back.rows[1].openerRow, 3);
    EXPECT_EQ(back.rows[1].item.designation, "Bernard");
    EXPECT_EQ(back.rows[1].item.ordinal, ""); // a new item has no number until the opener stores it
}

TEST(CompositeItems, AddedThenDeletedGoesNowhereAndTableItemsHaveNoOpenerRow) {
    CompositeItems items;
    items.Load({Item("Martin", "10,00", "11")}, false);
    items.Edit(0, Item("Martin", "12,00", "11"));
    items.Add(Item("Bernard", "2,00"));
    items.Delete(1);
    const CompositeHandBack back = items.HandBack(0);
    EXPECT_TRUE(back.rows.empty());
    EXPECT_TRUE(back.newItemRows.empty());
    EXPECT_TRUE(back.changedItemRows.empty());
    EXPECT_TRUE(back.deletedOrdinals.empty());
}

TEST(CompositeItems, TotalFollowsEachChange) {
    CompositeItems items;
    items.Load({Item("Martin", "12,50", "1"), Item("Durand", "17,50", "2")}, true);
    items.SetTotal("30,00");
    items.Edit(0, Item("Martin", "20,00", "1"));
    EXPECT_EQ(items.TotalText(true), "37,50");
    EXPECT_EQ(items.At(0).ordinal, "1"); // an edit never moves an item to another stored row

    // A split item counts once: the item, not its halves.
    items.Add(Item("Dupont Jean", "5,01", "", "Split"));
    items.Add(Item("Dupont Marie", "5,00", "", "Split"));
    EXPECT_EQ(items.TotalText(true), "37,50");
    items.Add(Item("Dupont", "10,01", "", "Multi"));
    EXPECT_EQ(items.TotalCents(), 4751);

    // Adding an amount that brings the total to zero shows an empty total; the group stays.
    items.Add(Item("Refund", "-47,51"));
    EXPECT_EQ(items.TotalText(true), "");
}

// The items keep "," for their openers; what the dialog shows follows the separator chosen, whichever
// mark the opener's total came with (the statement's total follows the preference).
TEST(CompositeItems, FiguresShowWithTheSeparatorChosen) {
    const struct {
        const char* amount;
        bool comma;
        const char* shown;
    } cases[] = {
        {"12,50", true, "12,50"}, {"12,50", false, "12.50"}, {"-1234,05", false, "-1234.05"},
        {"30.00", true, "30,00"}, {"0,00", false, "0.00"},   {"", false, ""},
        {"abc", false, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownCompositeAmount(c.amount, c.comma), c.shown) << c.amount << " " << c.comma;

    CompositeItems items;
    items.Load({Item("Martin", "12,50", "1"), Item("Durand", "17,50", "2")}, true);
    items.SetTotal("30.00");
    items.Edit(0, Item("Martin", "20,00", "1"));
    EXPECT_EQ(items.TotalText(false), "37.50");
    EXPECT_EQ(items.TotalText(true), "37,50");
}

TEST(CompositeItems, DeletingTheLastCountedItemEmptiesTheGroup) {
    CompositeItems items;
    items.Load({Item("Martin", "12,50", "1")}, true);
    items.SetTotal("12,50");
    EXPECT_TRUE(items.Delete(0));
    EXPECT_EQ(items.TotalCents(), 0);
    EXPECT_EQ(items.HandBack(1).deletedOrdinals, std::vector<wxString>{"1"});

    // A stored total that disagrees with the items does not keep an empty group alive, and a split
    // half left alone holds no money of its own.
    CompositeItems odd;
    odd.Load({Item("Martin", "12,50", "1"), Item("Dupont Jean", "5,00", "2", "Split")}, true);
    odd.SetTotal("30,00");
    EXPECT_TRUE(odd.Delete(0));
    EXPECT_EQ(odd.TotalCents(), 0);
}

TEST(CompositeItems, SplitHalvesAddUpToTheAmount) {
    const struct {
        int64_t cents, first, second;
    } cases[] = {{1001, 501, 500}, {1000, 500, 500}, {1, 1, 0}, {-1001, -501, -500}, {0, 0, 0}};
    for (const auto& c : cases) {
        const SplitHalves h = SplitInHalves(c.cents);
        EXPECT_EQ(h.first, c.first) << c.cents;
        EXPECT_EQ(h.second, c.second) << c.cents;
    }
}

TEST(CompositeItems, NamesMatchOnlyAsTyped) {
    EntryFixture f;
    for (const char* name : {"Dupont Jean", "Dupont Marie", "Dupontel", "Durand", "50% Club", "500 Club",
                             "a_b", "axb", "O'Neil Ann", "O'Neil Bob"})
        f.year.ExecuteUpdate(wxString::Format("INSERT INTO Tiers (Tier) VALUES ('%s')", SqlQuote(name)));
    EXPECT_EQ(Texts(SplitCandidates(f.year, "Dupont")),
              (std::vector<wxString>{"Dupont Jean", "Dupont Marie", "Dupontel"}));
    EXPECT_EQ(Texts(SplitCandidates(f.year, "50% de remise")), std::vector<wxString>{"50% Club"});
    EXPECT_EQ(Texts(SplitCandidates(f.year, "a_b")), std::vector<wxString>{"a_b"});
    EXPECT_EQ(Texts(SplitCandidates(f.year, "O'Neil")), (std::vector<wxString>{"O'Neil Ann", "O'Neil Bob"}));

    // The persons of a "Multi" item: other names of that date that begin with its designation.
    f.Store(MovementTable::Posted, "1", "A", "2024-03-05", "Check", "Dupont", "1001", "Food");
    f.Store(MovementTable::Posted, "2", "A", "2024-03-05", "Check", "Dupont Jean", "501", "Food");
    f.Store(MovementTable::Posted, "3", "A", "2024-03-05", "Check", "Dupont Marie", "500", "Food");
    f.Store(MovementTable::Posted, "4", "A", "2024-03-06", "Check", "Dupont Paul", "500", "Food");
    f.Store(MovementTable::Posted, "5", "A", "2024-03-05", "Check", "Dup%", "500", "Food");
    EXPECT_EQ(Texts(PersonsOfMultiItem(f.year, MovementTable::Posted, "Dupont", "05-03-2024")),
              (std::vector<wxString>{"Dupont Jean", "Dupont Marie"}));
    EXPECT_TRUE(PersonsOfMultiItem(f.year, MovementTable::Posted, "Dup%", "05-03-2024").empty());
    EXPECT_TRUE(PersonsOfMultiItem(f.year, MovementTable::Posted, "Dupont", "not a date").empty());
}

TEST(CompositeItems, ReferenceInUseIsAnyPostedNote) {
    EntryFixture f;
    const wxString reference = wxString::FromUTF8("Remise d'août");
    EXPECT_FALSE(CompositeReferenceInUse(f.year, reference));
    f.Store(MovementTable::Pending, "1", "A", "2024-03-05", "Check", "X", "100", "Food");
    f.year.ExecuteUpdate(wxString::FromUTF8("UPDATE MouvementsEnAttente SET Note = 'Remise d''août'"));
    EXPECT_FALSE(CompositeReferenceInUse(f.year, reference)); // pending rows are not looked at
    f.Store(MovementTable::Posted, "2", "B", "2024-03-05", "Check", "X", "100", "Food");
    f.year.ExecuteUpdate(wxString::FromUTF8("UPDATE Mouvements SET Note = 'Remise d''août'"));
    EXPECT_TRUE(CompositeReferenceInUse(f.year, reference));
    EXPECT_FALSE(CompositeReferenceInUse(f.year, "Remise d'ao%"));
}

TEST(CompositeItems, InstrumentsOfferedForADirection) {
    EntryFixture f;
    f.year.ExecuteUpdate("DELETE FROM Instruments");
    f.year.ExecuteUpdate(
        "INSERT INTO Instruments (Instrument, Sens) VALUES ('Check', 'D'), ('Deposit', 'C'), "
        "('Cash', 'D'), ('Old', '')");
    wxArrayString labels, translated, english;
    for (const char* l : {"Cheque", "Depot", "Cash", "Old", "Unknown"})
        labels.Add(l);
    for (const char* t : {"Cheque", "Depot"})
        translated.Add(t);
    for (const char* e : {"Check", "Deposit"})
        english.Add(e);
    EXPECT_EQ(Texts(InstrumentsForDirection(f.year, labels, &translated, &english, false)),
              (std::vector<wxString>{"Cheque", "Cash"}));
    EXPECT_EQ(Texts(InstrumentsForDirection(f.year, labels, &translated, &english, true)),
              std::vector<wxString>{"Depot"});
}

TEST(CompositeItems, SplitItemMoneyCountsOnce) {
    // A group of two items, the second split between two persons: the group row, the statement
    // balance and the category sum each come to the two items' amounts.
    EntryFixture f;
    CompositeItems items;
    items.Load({}, true);
    items.Add(Item("Martin", "20,00"));
    items.Add(Item("Dupont Jean", "5,01", "", "Split"));
    items.Add(Item("Dupont Marie", "5,00", "", "Split"));
    items.Add(Item("Dupont", "10,01", "", "Multi"));
    ASSERT_EQ(items.TotalText(true), "30,01");

    EntryInput in =
        EntryFixture::Input("2024-03-05", "Remise", items.TotalText(true), "", "Grouped debits", "R1");
    in.direction = "D";
    in.isGroupRow = true;
    {
        WriteTransaction tr(f.year);
        const RecordOutcome out = RecordNew(f.year, f.general, f.Context(), in, std::nullopt, items.Items());
        ASSERT_EQ(out.status, RecordOutcome::Status::Recorded);
        tr.Commit();
    }
    const std::vector<CompositeItem> loaded = LoadCompositeItems(f.year, MovementTable::Posted, "A", "R1");
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded[1].nature, "Split");
    EXPECT_EQ(loaded[3].nature, "Multi");
    EXPECT_EQ(f.Text("SELECT Montant FROM Mouvements WHERE Nature = 'Global'"), "3001");

    EXPECT_EQ(ComputeWholeAccountTotals(f.year, "A", 0, "2024-12-31").balanceToDate, -3001);

    ReportRequest request;
    request.startYear = request.endYear = 2024;
    request.accounts = {"A"};
    const ReportData report = BuildReportData(f.year, request);
    const auto food = std::find(report.rows.begin(), report.rows.end(), "Food");
    ASSERT_NE(food, report.rows.end());
    EXPECT_EQ(report.categoryAmounts[0][static_cast<size_t>(food - report.rows.begin())], -3001);
}

} // namespace
