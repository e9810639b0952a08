/*
 * Checks adding, renaming, merging and deleting banks in a year database while a list in memory is
 * kept equal to the table. The list is loaded once during setup, passed to each change and then
 * compared with a fresh read of the table. Prototypes in MouvementsType hold the bank's name as
 * text, so a rename must reach them too.
 */
#include "reference/Banks.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class Banks : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(temp.Path("Quendrix2024.db"));
        db.Open(temp.Path("Quendrix2024.db"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        db.ExecuteUpdate(wxString::FromUTF8("INSERT INTO Banks (Name) VALUES ('BNP'), ('Crédit Agricole'), "
                                            "('O''Neil Bank')"));
        db.ExecuteUpdate(wxString::FromUTF8("INSERT INTO MouvementsType (Tier, Banque) VALUES ('EDF', "
                                            "'Crédit Agricole'), ('Gaz', 'BNP'), ('Loyer', 'O''Neil Bank')"));
        // Loaded after the inserts, so table and list start out equal.
        banks = LoadBanks(db);
    }
    wxArrayString Stored() { return QueryRows(db, "SELECT Name FROM Banks ORDER BY Name"); }

    TempDataFolder temp;
    wxSQLite3Database db;
    wxArrayString banks;
};

TEST_F(Banks, AddKeepsTheNameExactlyAndRefusesOneTheListHolds) {
    EXPECT_EQ(AddBank(db, banks, "BNP"), BankChange::AlreadyListed);
    // Case counts: "Bnp" is another bank than "BNP".
    EXPECT_EQ(AddBank(db, banks, "Bnp"), BankChange::Added);
    // Only the outer blanks go; the star and the quote are kept. A name of blanks alone becomes
    // empty and is refused.
    EXPECT_EQ(AddBank(db, banks, "  Bank*'s  "), BankChange::Added);
    EXPECT_EQ(AddBank(db, banks, "   "), BankChange::EmptyName);
    EXPECT_EQ(Stored(), TextList({"BNP", "Bank*'s", "Bnp", "Crédit Agricole", "O'Neil Bank"}));
    EXPECT_EQ(banks, Stored());
    // A blank-trimmed name can be deleted again.
    EXPECT_EQ(DeleteBank(db, banks, "Bank*'s"), BankChange::Deleted);
    EXPECT_EQ(banks, Stored());
}

TEST_F(Banks, ModifyRenamesOrMergesAndThePrototypesFollow) {
    // BNP exists already, so the two become one row and the EDF prototype moves to BNP.
    EXPECT_EQ(ModifyBank(db, banks, wxString::FromUTF8("Crédit Agricole"), "BNP"), BankChange::Merged);
    EXPECT_EQ(ModifyBank(db, banks, "O'Neil Bank", "O'Neil Banque"), BankChange::Renamed);
    // Trimmed, the new name equals the old one.
    EXPECT_EQ(ModifyBank(db, banks, "BNP", " BNP "), BankChange::Unchanged);
    EXPECT_EQ(ModifyBank(db, banks, "BNP", ""), BankChange::EmptyName);
    EXPECT_EQ(Stored(), TextList({"BNP", "O'Neil Banque"}));
    EXPECT_EQ(banks, Stored());
    EXPECT_EQ(QueryRows(db, "SELECT Tier, Banque FROM MouvementsType ORDER BY Tier"),
              TextList({"EDF|BNP", "Gaz|BNP", "Loyer|O'Neil Banque"}));
}

TEST_F(Banks, AFailedChangeLeavesTableAndListAsTheyWere) {
    db.ExecuteUpdate(
        "CREATE TRIGGER failing BEFORE UPDATE ON MouvementsType BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The Gaz prototype uses BNP, so the rename reaches the trigger and is aborted.
    EXPECT_THROW(ModifyBank(db, banks, "BNP", "BNP Paribas"), wxSQLite3Exception);
    EXPECT_EQ(Stored(), TextList({"BNP", "Crédit Agricole", "O'Neil Bank"}));
    EXPECT_EQ(banks, Stored());
    // Autocommit is back on only when no transaction was left open.
    EXPECT_TRUE(db.GetAutoCommit());
}

} // namespace
