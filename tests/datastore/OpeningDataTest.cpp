/*
 * Checks what is read when a year file is opened: term lists, transaction prototypes, banks and
 * cash accounts. Each test starts from a new data folder with a general base and the year 2024,
 * changes rows of the year directly, then compares what the loaders return. Some lists are handed
 * over already filled, since a loader must replace their content.
 */
#include "datastore/OpeningData.h"
#include "entry/PrototypeList.h"

#include "common/DatabaseHelpers.h"
#include "tests/support/DataFolderFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class OpeningData : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral(1, 12);
        data.MakeYear("2024");
        year.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    // Declared before the connections: members are destroyed in reverse order, so both databases
    // go before the folder fixture.
    DataFolderFixture data;
    wxSQLite3Database year, general;
};

TEST_F(OpeningData, TermsInTheUsersLanguageOrEnglishWithoutItsColumn) {
    // Zeta sorts after the other French forms, so Loan comes last in the English list only if that
    // list follows the translated order.
    year.ExecuteUpdate("UPDATE DBTerms SET fr = 'Zeta' WHERE en = 'Loan'");
    wxArrayString english, translated;
    LoadTermLists(year, "fr", english, translated);
    ASSERT_GT(english.size(), 20u);
    ASSERT_EQ(english.size(), translated.size());
    EXPECT_EQ(english.Last(), "Loan") << "ordered by the translated form";
    EXPECT_EQ(translated.Last(), "Zeta");

    // German has no column: both lists hold the English form, and the lists are refilled.
    for (const char* language : {"de", "en", "x'y", ""}) {
        LoadTermLists(year, language, english, translated);
        ASSERT_GT(english.size(), 20u) << language;
        EXPECT_EQ(english, translated) << language;
    }
}

TEST_F(OpeningData, PrototypesAndBanksAreRefilled) {
    // The prototype with an empty Tier must be left out, and the four lists stay parallel: index 0
    // is Aldi with Card debit, index 1 is Zoo with Leisure and B1.
    year.ExecuteUpdate(
        "INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) VALUES "
        "('Zoo', 'Check', 'Leisure', 'B1'), ('', 'Check', 'X', 'B2'), ('Aldi', 'Card debit', 'Food', '')");
    year.ExecuteUpdate("INSERT INTO Banks (Name) VALUES ('Caisse'), (''), ('Agence')");
    wxArrayString tiers, instruments, categories, banks, bankList;
    bankList.Add("Of another base");
    // If a loader appended, the second pass would leave 4 entries instead of 2.
    for (int pass = 0; pass < 2; ++pass) {
        LoadPrototypeLists(year, tiers, instruments, categories, banks);
        LoadBanks(year, bankList);
    }
    ASSERT_EQ(tiers.size(), 2u);
    EXPECT_EQ(tiers[0], "Aldi");
    EXPECT_EQ(instruments[0], "Card debit");
    EXPECT_EQ(categories[1], "Leisure");
    EXPECT_EQ(banks[1], "B1");
    ASSERT_EQ(bankList.size(), 2u);
    EXPECT_EQ(bankList[0], "Agence");
    EXPECT_EQ(bankList[1], "Caisse");
}

TEST_F(OpeningData, AccountsOfTheYear) {
    wxString account, type;
    EXPECT_FALSE(AccountOfRankZero(year, account, type));
    EXPECT_EQ(CountAccounts(year), 0);
    EXPECT_FALSE(HasActiveCashAccount(year));
    // The account of rank 1 is inserted first, so finding Compte joint shows that the rank
    // decides, not the insertion order.
    DataFolderFixture::AddCashAccount(year, "Livret d'epargne", "Savings", 1, false);
    DataFolderFixture::AddCashAccount(year, "Compte joint", "Checking", 0, false);
    ASSERT_TRUE(AccountOfRankZero(year, account, type));
    EXPECT_EQ(account, "Compte joint");
    EXPECT_EQ(type, "Checking");
    EXPECT_EQ(StoredAccountType(year, "Livret d'epargne"), "Savings");
    EXPECT_EQ(StoredAccountType(year, "Nobody"), "");
    EXPECT_EQ(CountAccounts(year), 2);
    EXPECT_FALSE(HasActiveCashAccount(year));
    year.ExecuteUpdate("UPDATE ComptesCourants SET Modifiable = 'Y' WHERE Compte = 'Compte joint'");
    EXPECT_TRUE(HasActiveCashAccount(year));
}

} // namespace
