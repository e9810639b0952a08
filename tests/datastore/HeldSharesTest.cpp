/*
 * Tests reading the held shares out of Titres and recounting their quantities from the share
 * operations of the yearly files. Each test starts with a new general database in a temporary
 * folder, adds share rows with chosen quantities, then calls the loader or the recount and checks
 * the lists or the table. The recount tests also create yearly databases beside it and pass their
 * paths in. Both ways of running the recount are covered: inside a caller's transaction and on its
 * own.
 */
#include "datastore/HeldShares.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/TempDataFolder.h"
#include "datastore/YearSchema.h"
#include "tests/support/YearFixture.h"
#include "tests/support/FailingCommit.h"
#include "common/WriteTransaction.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class HeldSharesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db"))); }
    // A null quantity is stored as SQL NULL, not as 0. The codes are built from the name, so
    // ORANGE gets FRORANGE and XORANGE, which lets a test tell which row a list entry came from.
    void AddShare(const wxString& name, const char* quantity, const wxString& pamp = "12.5") {
        wxSQLite3Statement st = general.PrepareStatement(
            "INSERT INTO Titres (Nom, CodeISIN, CodeExch, Nombre, PAMP, Devise, Bourse) VALUES (?, ?, ?, ?, ?, 'EUR', "
            "'Euronext')");
        st.Bind(1, name);
        st.Bind(2, "FR" + name);
        st.Bind(3, "X" + name);
        if (quantity)
            st.Bind(4, wxString(quantity));
        else
            st.BindNull(4);
        st.Bind(5, pamp);
        st.ExecuteUpdate();
    }
    int Quantity(const wxString& name) {
        wxSQLite3Statement st = general.PrepareStatement("SELECT Nombre FROM Titres WHERE Nom = ?");
        st.Bind(1, name);
        return st.ExecuteScalar();
    }
    // Declared before the database: members are destroyed in reverse order, so the connection goes
    // before the folder that holds its file.
    TempDataFolder folder;
    wxSQLite3Database general;
};

TEST_F(HeldSharesTest, OnlySharesAboveZeroAreHeldAndAReloadReplacesTheLists) {
    AddShare("ORANGE", "20", "111.5");
    AddShare("SOLD", "0");
    AddShare("SHORT", "-2");
    AddShare("UNKNOWN", nullptr);
    AddShare("AIR", "3");
    HeldShareLists held;
    LoadHeldShares(general, held);
    // The second load goes into the same lists; if it appended, the count would be 4 instead of 2.
    LoadHeldShares(general, held);
    ASSERT_EQ(held.HeldCount, 2);
    for (const wxArrayString* list : {&held.HeldNames, &held.HeldExchanges, &held.HeldIsinCodes,
                                      &held.HeldExchangeCodes, &held.HeldQuotes, &held.HeldCurrencies,
                                      &held.HeldQuoteDates, &held.HeldAverageCosts})
        EXPECT_EQ(list->size(), 2u);
    // Table order, not name order.
    EXPECT_EQ(held.HeldNames[0], "ORANGE");
    EXPECT_EQ(held.HeldNames[1], "AIR");
    EXPECT_EQ(held.HeldExchanges[0], "Euronext");
    EXPECT_EQ(held.HeldIsinCodes[0], "FRORANGE");
    EXPECT_EQ(held.HeldExchangeCodes[0], "XORANGE");
    EXPECT_EQ(held.HeldCurrencies[0], "EUR");
    EXPECT_EQ(held.HeldQuantities, (std::vector<int32_t>{20, 3}));
    EXPECT_EQ(held.HeldAverageCosts[0], "111.5");
    EXPECT_EQ(held.HeldQuotes[0], "");
    EXPECT_EQ(held.HeldQuoteDates[1], "");
}

TEST_F(HeldSharesTest, RecountAddsEveryOperationOfEveryYearlyFile) {
    // The starting quantities are deliberately wrong, so a recount that added to them instead of
    // replacing them would show.
    AddShare("ORANGE", "999");
    AddShare("L'OREAL", "5");
    AddShare("NEVER", "7");
    wxArrayString files;
    files.Add(folder.Path("Quendrix.db"));
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(folder.Path(wxString("Quendrix") + label + ".db")).ok);
        year.Open(folder.Path(wxString("Quendrix") + label + ".db"));
        AddShareOperation(year, 1, "PEA", "2023-01-01", "Buy", "ORANGE", 10, 1000, 0);
        AddShareOperation(year, 2, "PEA", "2023-02-01", "Sell", "ORANGE", -4, 1000, 0);
        AddShareOperation(year, 3, "CTO", "2023-02-01", "Buy", "L'OREAL", 2, 1000, 0);
        AddShareOperation(year, 4, "CTO", "2023-02-01", "Buy", "orange", 50, 1000, 0); // case counts
        files.Add(folder.Path(wxString("Quendrix") + label + ".db"));
    }
    RecountShareHoldings(general, files, "Quendrix");
    // Each year gives 10 - 4 = 6, and two years give 12. The 50 bought under "orange" match no
    // share.
    EXPECT_EQ(Quantity("ORANGE"), 12);
    EXPECT_EQ(Quantity("L'OREAL"), 4);
    EXPECT_EQ(Quantity("NEVER"), 0);
    EXPECT_TRUE(general.GetAutoCommit());
}

TEST_F(HeldSharesTest, RecountCommitsWithItsCallerAndReportsAFailedCommit) {
    AddShare("ORANGE", "999");
    wxArrayString files;
    files.Add(folder.Path("Quendrix.db"));
    ASSERT_TRUE(CreateYearDatabase(folder.Path("Quendrix2024.db")).ok);
    {
        wxSQLite3Database year;
        year.Open(folder.Path("Quendrix2024.db"));
        AddShareOperation(year, 1, "PEA", "2024-01-01", "Buy", "ORANGE", 10, 1000, 0);
    }
    files.Add(folder.Path("Quendrix2024.db"));

    {
        // Inside the caller's transaction, the recount goes or stays with it.
        WriteTransaction caller(general);
        RecountShareHoldings(general, files, "Quendrix");
        EXPECT_FALSE(general.GetAutoCommit());
        EXPECT_EQ(Quantity("ORANGE"), 10);
    }
    // The caller's transaction ended without a commit, so the 10 seen inside it is undone.
    EXPECT_EQ(Quantity("ORANGE"), 999);

    // With no outer transaction, the recount's own commit fails: the exception must reach the
    // caller, no transaction may stay open and the old quantity must remain.
    MakeCommitFailAfterWriteTo(general, "Titres");
    EXPECT_THROW(RecountShareHoldings(general, files, "Quendrix"), wxSQLite3Exception);
    EXPECT_TRUE(general.GetAutoCommit());
    EXPECT_EQ(Quantity("ORANGE"), 999);
}

} // namespace
