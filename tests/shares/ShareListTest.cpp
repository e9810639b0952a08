/*
 * Checks the share list kept in table Titres: how names are normalised and kept unique, when a
 * rename or a deletion is allowed, which currencies and exchanges may be added, and what a reload
 * puts into the program state. Each test starts from a fresh folder with an emptied general
 * database and two yearly ones. Rename and deletion depend on the yearly files, so some tests
 * first write an operation into 2023 to make a share count as used, then hand over the array of
 * paths to search.
 */
#include "shares/ShareList.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class ShareListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        // The exact row lists compared in the tests hold only if the table starts empty.
        general.ExecuteUpdate("DELETE FROM Titres");
        MakeYearDatabase(folder.Path("Quendrix2023.db"));
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        files.Add(folder.Path("Quendrix.db"));
        files.Add(folder.Path("Quendrix2023.db"));
        files.Add(folder.Path("Quendrix2024.db"));
    }
    // The default ISIN is in lower case, so storing it has to convert it. Tests of validity pass
    // their own codes.
    ShareEntry Entry(const wxString& name, const wxString& exchange = "Euronext",
                     const wxString& isin = "fr0000000001", const wxString& code = "") {
        return ShareEntry{name, exchange, isin, code, "EUR"};
    }
    // Compares with the stored name, so callers pass it in upper case; 0 means not found.
    long long RowidOf(const wxString& name) {
        for (const ShareRow& row : ReadShareRows(general))
            if (row.name == name) return row.rowid;
        return 0;
    }
    // The local connection closes on return, before the functions under test search the file by
    // its path.
    void OperationIn2023(const wxString& share) {
        wxSQLite3Database year;
        year.Open(folder.Path("Quendrix2023.db"));
        AddShareOperation(year, 1, "PEA", "2023-03-01", "Buy", share, 10, 100000, 0);
    }

    // Declared first and so destroyed last: the connection below is closed before the folder
    // object goes.
    TempDataFolder folder;
    wxSQLite3Database general;
    wxArrayString files;
};

TEST_F(ShareListTest, AddedSharesAreStoredInUpperCaseAndReadInNameOrder) {
    // The blanks around the name are dropped and name and ISIN become upper case, while the
    // exchange keeps its mixed case.
    InsertShare(general, Entry(" acme ", "Euronext", "fr0000000001"));
    InsertShare(general, Entry("Boeing", "NYSE", "", "BA:US"));
    InsertShare(general, Entry("L'OREAL", "Euronext", "FR0000120321"));
    EXPECT_EQ(QueryRows(general, "SELECT Nom, CodeISIN, CodeExch, Devise, Bourse FROM Titres ORDER BY Nom"),
              TextList({"ACME|FR0000000001||EUR|Euronext", "BOEING||BA:US|EUR|NYSE",
                        "L'OREAL|FR0000120321||EUR|Euronext"}));
    const std::vector<ShareRow> rows = ReadShareRows(general);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].name, "L'OREAL");
    EXPECT_TRUE(ShareNameTaken(general, "acme"));
    // Passing a share's own rowid leaves it out of the search, so that an edit can keep the
    // current name.
    EXPECT_FALSE(ShareNameTaken(general, "acme", RowidOf("ACME")));
    // "Acme" becomes ACME before it is stored, so it collides with the first row and nothing is
    // added.
    EXPECT_THROW(InsertShare(general, Entry("Acme")), wxSQLite3Exception);
    EXPECT_EQ(ReadShareRows(general).size(), 3u);
}

TEST_F(ShareListTest, EntriesThatWouldBreakAPageAddressAreRefused) {
    EXPECT_TRUE(ShareEntryProblem(Entry("A", "Euronext", "FR0000000001")).empty());
    // Ten characters instead of the twelve of an ISIN; the next one has twelve but ends in a
    // slash.
    EXPECT_FALSE(ShareEntryProblem(Entry("A", "Euronext", "FR00000001")).empty());
    EXPECT_FALSE(ShareEntryProblem(Entry("A", "Euronext", "FR000000000/")).empty());
    EXPECT_TRUE(ShareEntryProblem(Entry("A", "NYSE", "", "BA:US")).empty());
    EXPECT_TRUE(ShareEntryProblem(Entry("A", "NYSE", "", "")).empty());
    for (const char* code : {"BA/US", "BA?US", "BA#US", "BA%US", "BA US"})
        EXPECT_FALSE(ShareEntryProblem(Entry("A", "NYSE", "", code)).empty()) << code;
}

TEST_F(ShareListTest, ARenameIsRefusedForAShareWithOperationsOrATakenName) {
    InsertShare(general, Entry("ACME"));
    InsertShare(general, Entry("ORANGE"));
    OperationIn2023("ACME");
    const long long acme = RowidOf("ACME");
    const long long orange = RowidOf("ORANGE");
    // The single operation in the 2023 file is enough to block the new name.
    EXPECT_EQ(ModifyShare(general, acme, Entry("ACME2"), files, "Quendrix"), ShareChange::HasOperations);
    // "acme" is compared after upper-casing, so it clashes with ACME.
    EXPECT_EQ(ModifyShare(general, orange, Entry("acme"), files, "Quendrix"), ShareChange::NameTaken);
    // Other columns of a share with operations may change; the name is stored in upper case.
    EXPECT_EQ(ModifyShare(general, acme, Entry("acme", "NYSE", "", "AC:US"), files, "Quendrix"),
              ShareChange::Changed);
    EXPECT_EQ(ModifyShare(general, orange, Entry("orange sa", "Euronext", "fr0000133308"), files, "Quendrix"),
              ShareChange::Changed);
    EXPECT_EQ(QueryRows(general, "SELECT Nom, CodeISIN, CodeExch, Bourse FROM Titres ORDER BY Nom"),
              TextList({"ACME||AC:US|NYSE", "ORANGE SA|FR0000133308||Euronext"}));
    EXPECT_EQ(ModifyShare(general, 999, Entry("X"), files, "Quendrix"), ShareChange::NotFound);
}

TEST_F(ShareListTest, DeletionIsAllowedOnlyWhenEveryYearlyFileProvesTheShareUnused) {
    InsertShare(general, Entry("ACME"));
    InsertShare(general, Entry("O'NEIL"));
    OperationIn2023("ACME");
    EXPECT_EQ(FindShareUse(files, "Quendrix", "ACME"), ShareUse::Used);
    EXPECT_EQ(FindShareUse(files, "Quendrix", "O'NEIL"), ShareUse::Unused);
    DeleteShare(general, "O'NEIL");
    EXPECT_EQ(QueryRows(general, "SELECT Nom FROM Titres"), TextList({"ACME"}));

    wxArrayString withBroken = files;
    withBroken.Add(folder.Path("Quendrix2025.db")); // missing: it cannot prove anything
    wxString unreadable;
    // No readable file uses OTHER, yet one missing file turns the answer from Unused into
    // Unreadable, and its path comes back through the last argument.
    EXPECT_EQ(FindShareUse(withBroken, "Quendrix", "OTHER", &unreadable), ShareUse::Unreadable);
    EXPECT_EQ(unreadable, folder.Path("Quendrix2025.db"));
}

TEST_F(ShareListTest, CurrenciesAndExchangesAreAddedOnce) {
    EXPECT_EQ(AddCurrency(general, "nok"), ListAddition::Added);
    // USD is already in the list of a new general database; the lower-case input is converted
    // before the comparison.
    EXPECT_EQ(AddCurrency(general, "usd"), ListAddition::AlreadyThere);
    EXPECT_EQ(AddCurrency(general, "U$D"), ListAddition::Invalid);
    EXPECT_EQ(AddCurrency(general, "EURO"), ListAddition::Invalid);
    EXPECT_EQ(ReadCurrencies(general), TextList({"EUR", "GBP", "JPY", "NOK", "USD"}));
    EXPECT_EQ(AddExchange(general, "XETRA"), ListAddition::Added);
    EXPECT_EQ(AddExchange(general, "XETRA"), ListAddition::AlreadyThere);
    EXPECT_EQ(AddExchange(general, "  "), ListAddition::Invalid);
    EXPECT_TRUE(ReadExchangeNames(general).Index("XETRA") != wxNOT_FOUND);
}

TEST_F(ShareListTest, ReloadFillsTheCatalogWithEveryShareAndTheHeldOnesAndTheReportSwitches) {
    GeneralDatabaseState state;
    InsertShare(general, Entry("ZETA"));
    InsertShare(general, Entry("ALPHA"));
    ReloadShareLists(general, state);
    EXPECT_EQ(state.shareCatalog.names, TextList({"ALPHA", "ZETA"}));
    // No share has a quantity yet, so the portfolio report stays off while the history report is
    // already on.
    EXPECT_EQ(state.heldShares.HeldCount, 0);
    EXPECT_TRUE(state.sharesHistoryEnabled);
    EXPECT_FALSE(state.sharesPortfolioEnabled);
    // A quantity above zero is what makes a share held; ALPHA stays in the catalog but not among
    // the held names.
    general.ExecuteUpdate("UPDATE Titres SET Nombre = 5 WHERE Nom = 'ZETA'");
    ReloadShareLists(general, state);
    EXPECT_EQ(state.heldShares.HeldNames, TextList({"ZETA"}));
    EXPECT_TRUE(state.sharesPortfolioEnabled);
}

} // namespace
