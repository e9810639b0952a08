// Whole rows, the two sides of a transfer, composite groups and the stored values' rules.
#include "entry/StoredTransaction.h"

#include "tests/entry/EntryFixture.h"

namespace {

TEST(CardAccountingDate, BooksOnTheDebitDayOfTheMonthTheCutoffGives) {
    struct Case {
        const char* date;
        const char* cutoff;
        const char* debit;
        const char* booked;
    };
    const Case cases[] = {
        {"2024-03-20", "15", "5", "2024-04-05"},  // after the cutoff: next month
        {"2024-03-15", "15", "5", "2024-03-05"},  // on the cutoff day: same month
        {"2024-12-20", "15", "5", "2025-01-05"},  // December goes to January of the next year
        {"2024-03-20", "0", "5", "2024-03-20"},   // immediate debit
        {"2024-02-10", "15", "99", "2024-02-29"}, // the month's real last day, leap year
        {"2023-02-10", "15", "99", "2023-02-28"},
        {"2024-04-10", "15", "31", "2024-04-30"}, // a day the month lacks
        {"2024-01-31", "30", "31", "2024-02-29"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardAccountingDate(c.date, c.cutoff, c.debit), c.booked)
            << c.date << " " << c.cutoff << "/" << c.debit;
}

TEST(StoredTransaction, ReadsTheWholeRowByItsNumber) {
    EntryFixture f;
    MovementRow r;
    r.ordinal = "42";
    r.compte = "A";
    r.dateComptabilisation = "2024-04-05";
    r.dateOperation = "2024-03-20";
    r.instrument = "Card debit";
    r.tier = "O'Brien";
    r.debitCredit = "D";
    r.montant = "1234";
    r.categorie = "Food:Market";
    r.rapprochement = "R";
    r.note = "x Mouvements";
    r.nature = "Detail";
    r.numGrandLivre = "17";
    r.noteDetail = "detail";
    r.dateValidationRap = "2024-05-01";
    InsertMovement(f.year, MovementTable::Pending, r);
    EXPECT_EQ(Columns(f.Row("42", MovementTable::Pending)), Columns(r));
    EXPECT_FALSE(ReadMovement(f.year, MovementTable::Posted, "42").has_value());
}

TEST(StoredTransaction, FindsTheOtherSideOfATransferPostedFirstThenPending) {
    EntryFixture f;
    const MovementRow sent = f.Store(MovementTable::Posted, "1", "A", "2024-03-01", "Transfer sent", "B",
                                     "10000", "Loan acct to current acct");
    // Same values but a different date or amount: not the other side.
    f.Store(MovementTable::Posted, "2", "B", "2024-03-02", "Transfer received", "A", "10000", "X");
    f.Store(MovementTable::Posted, "3", "B", "2024-03-01", "Transfer received", "A", "9999", "X");
    f.Store(MovementTable::Pending, "5", "B", "2024-03-01", "Transfer received", "A", "10000", "Other");
    std::optional<LocatedMovement> found = FindCorrespondingTransaction(f.year, sent);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->table, MovementTable::Pending);
    EXPECT_EQ(found->row.ordinal, "5");

    f.Store(MovementTable::Posted, "4", "B", "2024-03-01", "Transfer received", "A", "10000", "Investment:x");
    found = FindCorrespondingTransaction(f.year, sent);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->table, MovementTable::Posted);
    EXPECT_EQ(found->row.ordinal, "4");
    // And back from the receiving side.
    found = FindCorrespondingTransaction(f.year, f.Row("4"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->row.ordinal, "1");

    // A third party that is no account: a plain transfer to a person has no other side.
    const MovementRow toPerson =
        f.Store(MovementTable::Posted, "6", "A", "2024-03-01", "Transfer sent", "Durand", "10000", "Rent");
    f.Store(MovementTable::Posted, "7", "Durand", "2024-03-01", "Transfer received", "A", "10000", "Rent");
    EXPECT_FALSE(IsTransferRow(f.year, toPerson));
    EXPECT_FALSE(FindCorrespondingTransaction(f.year, toPerson));
}

TEST(StoredTransaction, GroupIsItsAccountsRowsWithTheReferenceAndAGroupNature) {
    EntryFixture f;
    auto add = [&](const char* ordinal, const char* account, const char* nature, const char* note) {
        MovementRow r =
            f.Store(MovementTable::Posted, ordinal, account, "2024-03-01", "Check", "X", "100", "Food");
        r.nature = nature;
        r.note = note;
        f.year.ExecuteUpdate(wxString::Format("DELETE FROM Mouvements WHERE Ordinal = %s", ordinal));
        InsertMovement(f.year, MovementTable::Posted, r);
    };
    add("1", "A", "Detail", "R'1");
    add("2", "A", "Global", "R'1");
    add("3", "A", "Multi", "R'1");
    add("4", "A", "Split", "R'1");  // the half of a split item belongs to its group
    add("5", "B", "Detail", "R'1"); // another account's group with the same reference
    add("6", "A", "", "R'1");       // a simple row with that note
    add("7", "A", "Other", "R'1");  // not a stored nature of an item

    const CompositeGroup group = LoadCompositeGroup(f.year, MovementTable::Posted, "A", "R'1");
    ASSERT_TRUE(group.head);
    EXPECT_EQ(group.head->ordinal, "2");
    ASSERT_EQ(group.items.size(), 3u);
    EXPECT_EQ(group.items[0].ordinal, "1");
    EXPECT_EQ(group.items[1].ordinal, "3");
    EXPECT_EQ(group.items[2].ordinal, "4");

    EXPECT_EQ(DeleteCompositeGroup(f.year, MovementTable::Posted, "A", "R'1"), 4);
    EXPECT_EQ(ColumnTexts(f.year, "SELECT Ordinal FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"5", "6", "7"}));
}

TEST(StoredTransaction, StoredTermIsTheEnglishTermAtTheSamePosition) {
    wxArrayString translated, english;
    translated.Add(wxString::FromUTF8("Débits groupés"));
    english.Add("Grouped debits");
    EXPECT_EQ(StoredTerm(wxString::FromUTF8("Débits groupés"), &translated, &english), "Grouped debits");
    EXPECT_EQ(StoredTerm("Food", &translated, &english), "Food");
    EXPECT_EQ(StoredTerm(wxString::FromUTF8("débits groupés"), &translated, &english),
              wxString::FromUTF8("débits groupés"));
    EXPECT_EQ(StoredTerm("Food", nullptr, nullptr), "Food");
}

} // namespace
