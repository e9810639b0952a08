/*
 * Checks the stored prototypes of transactions, keyed by third party: updating, listing and
 * deleting them in the database, and finding them in lists held in memory. The database tests fill
 * MouvementsType through AddPrototype and look at the outcome through Column or the list reader.
 * Names with apostrophes recur because they would break SQL built by pasting text. The last three
 * tests need no database.
 */
#include "entry/Prototypes.h"

#include "entry/PrototypeList.h"

#include "common/WriteTransaction.h"

#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace {

class PrototypesTest : public EntryFixture, public ::testing::Test {
protected:
    void AddPrototype(const wxString& tier, const wxString& instrument, const wxString& category,
                      const wxString& bank) {
        wxSQLite3Statement st = year.PrepareStatement(
            "INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) VALUES (?, ?, ?, ?)");
        st.Bind(1, tier);
        st.Bind(2, instrument);
        st.Bind(3, category);
        st.Bind(4, bank);
        st.ExecuteUpdate();
    }
    wxString Column(const char* column, const wxString& tier) {
        // A column name cannot be a bound parameter, so it is formatted into the text; the third
        // party is bound.
        return Text(wxString::Format("SELECT %s FROM MouvementsType WHERE Tier = ?", column), tier);
    }
};

TEST_F(PrototypesTest, UpdateWithQuotesIsBoundAndTouchesOnlyThatThirdParty) {
    AddPrototype("O'Neil", "Check", "Food", "Bank 1");
    AddPrototype("Other", "Check", "Food", "Bank 2");
    EXPECT_EQ(StoredPrototypeBank(year, "O'Neil"), "Bank 1");
    // The result is the number of rows changed.
    EXPECT_EQ(UpdatePrototype(year, {"O'Neil", "Card debit", "Kid's:Toys", "Bank 1"}), 1);
    EXPECT_EQ(Column("Instrument", "O'Neil"), "Card debit");
    EXPECT_EQ(Column("Categorie", "O'Neil"), "Kid's:Toys");
    EXPECT_EQ(Column("Categorie", "Other"), "Food");
    EXPECT_EQ(StoredPrototypeBank(year, "Nobody"), "");
}

TEST_F(PrototypesTest, AFailedUpdateInsideTheDialogTransactionUndoesOnlyItself) {
    AddPrototype("O'Neil", "Check", "Food", "");
    // Makes SQLite refuse one particular category, so the update fails inside the database while
    // the statements around it succeed.
    year.ExecuteUpdate("CREATE TRIGGER refuse BEFORE UPDATE ON MouvementsType WHEN NEW.Categorie = 'Bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    WriteTransaction dialog(year);
    year.ExecuteUpdate("INSERT INTO Banks (Name) VALUES ('Kept')");
    EXPECT_THROW(UpdatePrototype(year, {"O'Neil", "Cash", "Bad", ""}), wxSQLite3Exception);
    // Autocommit still off means the outer transaction survived. Had the failure rolled everything
    // back, 'Kept' would be lost and Commit would have no transaction to end.
    EXPECT_FALSE(year.GetAutoCommit());
    dialog.Commit();
    EXPECT_EQ(Column("Instrument", "O'Neil"), "Check");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Banks WHERE Name = ?", "Kept"), 1);
}

TEST_F(PrototypesTest, TheListReadsEveryRowByThirdPartyAndDeletesOneBound) {
    // Inserted out of order, so the row numbers below prove the sorting: "9 Lives" is 0,
    // "L'Atelier" 1 and "Zoe" 2.
    AddPrototype("Zoe", "Cash", "Food", "");
    AddPrototype("L'Atelier", "Check", "Car:Repairs", "Bank 1");
    AddPrototype("9 Lives", "Check", "Pets", "");
    TextRows rows = ReadPrototypeRows(year);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.Text(0, kPrototypeThirdParty), "9 Lives");
    const PrototypeRow atelier = PrototypeOfRow(rows, 1);
    EXPECT_EQ(atelier.thirdParty, "L'Atelier");
    EXPECT_EQ(atelier.instrument, "Check");
    EXPECT_EQ(atelier.category, "Car:Repairs");
    EXPECT_EQ(atelier.bank, "Bank 1");

    // The letter jump compares the first character in upper case; a digit is reached by no letter.
    EXPECT_EQ(FirstRowOfLetter(rows, 'L'), 1);
    EXPECT_EQ(FirstRowOfLetter(rows, 'z'), 2);
    // "L'Atelier" contains an A, but its first character is L; -1 means no row was found.
    EXPECT_EQ(FirstRowOfLetter(rows, 'A'), -1);

    EXPECT_EQ(DeletePrototype(year, "L'Atelier"), 1);
    EXPECT_EQ(DeletePrototype(year, "Nobody"), 0);
    rows = ReadPrototypeRows(year);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.Text(1, kPrototypeThirdParty), "Zoe");
}

TEST(Prototypes, CategoryOfTheTreeItem) {
    EXPECT_EQ(CategoryOfTreeItem("Sub", "Main", false), "Main:Sub");
    EXPECT_EQ(CategoryOfTreeItem("Main", "", true), "Main");
}

TEST(Prototypes, InstrumentOfTheChosenLabel) {
    // Parallel lists: the position of the label gives the stored name, so "Carte" at 0 yields
    // "Card debit".
    wxArrayString labels, names;
    for (const char* l : {"Carte", "Cheque"})
        labels.Add(l);
    for (const char* n : {"Card debit", "Check"})
        names.Add(n);
    EXPECT_EQ(InstrumentOfLabel("Carte", true, &labels, &names, "Check"), "Card debit");
    // Untouched, not listed (the stored name shown as is), or no lists: the stored name stays.
    EXPECT_EQ(InstrumentOfLabel("Carte", false, &labels, &names, "Check"), "Check");
    EXPECT_EQ(InstrumentOfLabel("Check", true, &labels, &names, "Check"), "Check");
    EXPECT_EQ(InstrumentOfLabel("Carte", true, nullptr, nullptr, "Check"), "Check");
}

TEST(Prototypes, FoundInTheSharedLists) {
    // Four parallel lists: the index where the third party is found selects the instrument,
    // category and bank.
    wxArrayString tiers, instruments, categories, banks;
    tiers.Add("Dubois");
    instruments.Add("Check");
    categories.Add("Food");
    banks.Add("B");
    const auto found = FindPrototype("Dubois", &tiers, &instruments, &categories, &banks);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->category, "Food");
    EXPECT_EQ(found->bank, "B");
    // The comparison is case-sensitive, and absent lists give an empty result rather than a
    // failure.
    EXPECT_FALSE(FindPrototype("dubois", &tiers, &instruments, &categories, &banks));
    EXPECT_FALSE(FindPrototype("Dubois", nullptr, nullptr, nullptr, nullptr));
}

} // namespace
