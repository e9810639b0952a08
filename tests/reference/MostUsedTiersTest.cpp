/*
 * Checks how the list of frequent third parties is built, loaded, trimmed and protected against
 * database errors. The list lives twice: as rows with a count in the MostUsedTiers table of the
 * open year, and as names in an array the caller holds. The month of the last rebuild is kept in
 * the general database and decides whether the next start loads the table or rebuilds it. The
 * tests write movements, run one operation, then compare table, array and month. The failure tests
 * also check that the connection is back in autocommit, which means no transaction was left open.
 */
#include "reference/MostUsedTiers.h"

#include "datastore/YearFiles.h"

#include "tests/support/DataFolderFixture.h"
#include "tests/support/FailingCommit.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/wxsqlite3.h>

namespace {

class MostUsedTiers : public ::testing::Test {
protected:
    // Both databases are opened for writing because a rebuild writes to each: the list goes into
    // the year, the month into the general database.
    void SetUp() override {
        data.MakeGeneral(1, 12);
        data.MakeYear("2024");
        year.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    // `count` rows of the third party in the table, all debits or all credits.
    void Add(wxSQLite3Database& db, const char* table, const wxString& tier, int count, const char* direction,
             const wxString& date = "2024-03-10") {
        // The ordinal runs on across tables and databases, so two rows of one test never share a
        // number; the first row gets 1.
        for (int i = 0; i < count; ++i)
            DataFolderFixture::AddMovement(db, table, ++ordinal, "Compte", date, tier, direction);
    }
    // Reading by rowid gives the rows in the order they were written, so a comparison with this
    // result also checks that order.
    std::vector<std::pair<wxString, int>> Stored() {
        std::vector<std::pair<wxString, int>> rows;
        wxSQLite3ResultSet rs = year.ExecuteQuery("SELECT Tier, Count FROM MostUsedTiers ORDER BY rowid");
        while (rs.NextRow())
            rows.emplace_back(rs.GetAsString(0), rs.GetInt(1));
        return rows;
    }
    // Gives 0 as long as no rebuild has recorded a month in the fresh general database.
    int StoredMonth() { return ReadLastShortlistUpdateMonth(general); }

    DataFolderFixture data;
    wxSQLite3Database year, general;
    long ordinal = 0;
};

TEST(MostUsedTiersFiles, PreviousYearFileBesideTheOpenOne) {
    // Every year in the file name goes down by one, so 2024-2025 becomes 2023-2024. Only the name
    // counts: the folder called 2024 in the third case is kept. A name without a year gives an
    // empty path.
    EXPECT_EQ(PreviousYearFilePath("/d/Quendrix/Quendrix2024.db"), "/d/Quendrix/Quendrix2023.db");
    EXPECT_EQ(PreviousYearFilePath("/d/Quendrix/Quendrix2024-2025.db"), "/d/Quendrix/Quendrix2023-2024.db");
    EXPECT_EQ(PreviousYearFilePath("/d/2024/QuendrixFR2024.db"), "/d/2024/QuendrixFR2023.db");
    EXPECT_EQ(PreviousYearFilePath("/d/Quendrix/Quendrix.db"), "");
}

TEST_F(MostUsedTiers, CountsEveryRowOfADebitorAndStoresOnlyFrequentOnes) {
    // One debit is enough to make a candidate; from then on the credits count as well, hence 1 +
    // 11 = 12.
    Add(year, "Mouvements", "Boulangerie", 1, "D");
    Add(year, "Mouvements", "Boulangerie", 11, "C"); // counted: 12
    Add(year, "Mouvements", "Garage d'Henri", 5, "D");
    Add(year, "Mouvements", "Employeur", 20, "C"); // never a debit: no candidate
    Add(year, "Mouvements", "Kiosque", 2, "D");    // below 3
    Add(year, "Mouvements", "Pharmacie", 15, "D");
    Add(year, "MouvementsEnAttente", "Pharmacie", 1, "D"); // a pending debit excludes it
    // Twelve debits would be plenty for the list, so the two entries expected below also show that
    // an empty name is left out.
    Add(year, "Mouvements", "", 12, "D");

    wxArrayString shortlist;
    // This entry has no movement behind it and must be gone afterwards: a rebuild replaces the
    // array's content and does not add to it.
    shortlist.Add("Stale");
    wxArrayString* held = &shortlist;
    RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 5, 2024);
    ASSERT_EQ(held, &shortlist);
    // The size is asserted, not just expected, because the next lines index the array and must not
    // run on a shorter one.
    ASSERT_EQ(shortlist.size(), 2u);
    EXPECT_EQ(shortlist[0], "Boulangerie");
    EXPECT_EQ(shortlist[1], "Garage d'Henri");
    // Two limits apply. The 5 rows of the garage reach the minimum of 3 for the array but are too
    // few for the table, while the 12 of the bakery are enough for both.
    EXPECT_EQ(Stored(), (std::vector<std::pair<wxString, int>>{{"Boulangerie", 12}}));
    EXPECT_EQ(StoredMonth(), 5);

    // The next start of the same month loads the table: the 5-count entry is gone.
    EXPECT_EQ(DecideShortlistAction(HasStoredShortlist(year), StoredMonth(), 5, 4, 0), ShortlistAction::Load);
    LoadStoredShortlist(year, shortlist);
    ASSERT_EQ(shortlist.size(), 1u);
    EXPECT_EQ(shortlist[0], "Boulangerie");
}

TEST_F(MostUsedTiers, PreviousYearAddsItsRowsForCandidatesOfThisMonthOn) {
    data.MakeYear("2023");
    wxSQLite3Database previous;
    previous.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // Debits dated before May 2023 make nobody a candidate ...
    Add(previous, "Mouvements", "Ancien", 12, "D", "2023-04-30");
    // ... but once a candidate, every row of the previous year counts.
    Add(previous, "Mouvements", "Epicerie", 1, "D", "2023-05-01");
    // This credit is older than May 2023, but Epicerie is already a candidate through its debit of
    // 1 May, so the sum is 1 + 6 from 2023 and 4 from 2024, which makes 11.
    Add(previous, "Mouvements", "Epicerie", 6, "C", "2023-01-15");
    Add(year, "Mouvements", "Epicerie", 4, "D");
    // Only in the open year, credits and debits.
    Add(year, "Mouvements", "Cinema", 3, "D");
    previous.Close();

    wxArrayString shortlist;
    // Only the path of the open year is passed; the rows of 2023 come from the file beside it.
    // Month 5 of 2024 sets the start of the period in which last year's debits make candidates to
    // 1 May 2023.
    RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 5, 2024);
    ASSERT_EQ(shortlist.size(), 2u);
    // The larger count comes first, 11 before 3, although Cinema precedes Epicerie in the
    // alphabet.
    EXPECT_EQ(shortlist[0], "Epicerie");
    EXPECT_EQ(shortlist[1], "Cinema");
    EXPECT_EQ(Stored(), (std::vector<std::pair<wxString, int>>{{"Epicerie", 11}}));
}

// Last year's file, never opened since its import, keeps the file's spelling of a third party: it
// is offered once, as this year stores it, with the rows of both years. A name that is no third
// party there (the account on the other side of a transfer) is left as it is.
TEST_F(MostUsedTiers, AThirdPartyOfAFileNeverOpenedCountsUnderItsStoredSpelling) {
    data.MakeYear("2023");
    wxSQLite3Database previous;
    previous.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    previous.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('banque frais de tenue de compte')");
    Add(previous, "Mouvements", "banque frais de tenue de compte", 6, "D", "2023-06-01");
    // This name is in the Tiers table of neither year, so there is no stored spelling to replace
    // it with. Its 4 rows are enough for the array and too few for the table.
    Add(previous, "Mouvements", "livret jeune", 4, "D", "2023-06-01");
    previous.Close();
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Banque Frais de Tenue de Compte')");
    Add(year, "Mouvements", "Banque Frais de Tenue de Compte", 5, "D");

    wxArrayString shortlist;
    RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 5, 2024);
    ASSERT_EQ(shortlist.size(), 2u);
    EXPECT_EQ(shortlist[0], "Banque Frais de Tenue de Compte");
    EXPECT_EQ(shortlist[1], "livret jeune");
    // The 6 rows in small letters and the 5 with capitals add up to 11. Counted apart, they would
    // give two entries for one third party.
    EXPECT_EQ(Stored(), (std::vector<std::pair<wxString, int>>{{"Banque Frais de Tenue de Compte", 11}}));
}

TEST_F(MostUsedTiers, NothingFrequentEmptiesBothAndRecordsTheMonth) {
    // The stored count of 40 is not carried over: a rebuild counts movements only, and this name
    // has none.
    year.ExecuteUpdate("INSERT INTO MostUsedTiers (Tier, Count) VALUES ('Old', 40)");
    Add(year, "Mouvements", "Rare", 2, "D");
    wxArrayString shortlist;
    shortlist.Add("Old");
    RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 11, 2024);
    EXPECT_TRUE(shortlist.empty());
    EXPECT_TRUE(Stored().empty());
    // The month is recorded even when the rebuild finds nobody to list.
    EXPECT_EQ(StoredMonth(), 11);
}

TEST_F(MostUsedTiers, AFailedRebuildLeavesTableAndShortlistAsTheyWere) {
    Add(year, "Mouvements", "Boulangerie", 12, "D");
    year.ExecuteUpdate("INSERT INTO MostUsedTiers (Tier, Count) VALUES ('Old', 40)");
    // A trigger makes the rewrite fail half-way.
    year.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE INSERT ON MostUsedTiers BEGIN SELECT RAISE(ABORT, 'full'); END");
    wxArrayString shortlist;
    shortlist.Add("Old");
    EXPECT_THROW(RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 6, 2024),
                 wxSQLite3Exception);
    // Autocommit is on only outside a transaction, so the failed rewrite was rolled back before
    // the exception reached the caller.
    EXPECT_TRUE(year.GetAutoCommit());
    EXPECT_EQ(Stored(), (std::vector<std::pair<wxString, int>>{{"Old", 40}}));
    ASSERT_EQ(shortlist.size(), 1u);
    EXPECT_EQ(shortlist[0], "Old");
    // With the month still at 0, the next start sees a month other than today's and can try the
    // rebuild again.
    EXPECT_EQ(StoredMonth(), 0);
}

TEST_F(MostUsedTiers, AFailedCommitIsReportedAndKeepsTheStoredList) {
    Add(year, "Mouvements", "Boulangerie", 12, "D");
    year.ExecuteUpdate("INSERT INTO MostUsedTiers (Tier, Count) VALUES ('Old', 40)");
    // Here the rows themselves can be written and the error comes with the commit. SQLite may keep
    // a transaction open after a failed COMMIT, so the autocommit check below shows that it was
    // really ended.
    MakeCommitFailAfterWriteTo(year, "MostUsedTiers");
    wxArrayString shortlist;
    shortlist.Add("Old");
    EXPECT_THROW(RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 6, 2024),
                 wxSQLite3Exception);
    EXPECT_TRUE(year.GetAutoCommit());
    EXPECT_EQ(Stored(), (std::vector<std::pair<wxString, int>>{{"Old", 40}}));
    EXPECT_EQ(StoredMonth(), 0);
}

// An empty table leads to a rebuild even in the recorded month. With rows present, an equal month
// loads them and a different one rebuilds and tells the user, unless the shortlist is as long as
// the list of third parties: with 3 of 3 there is nobody left to add. Months are compared as plain
// numbers, without a year.
TEST(ShortlistDecision, OnceAMonthOrWhenNothingIsStored) {
    struct Case {
        bool rows;
        int stored, today;
        size_t thirdParties, shortlist;
        ShortlistAction expected;
    } cases[] = {
        {false, 5, 5, 10, 0, ShortlistAction::Rebuild},
        {true, 5, 5, 10, 0, ShortlistAction::Load},
        {true, 4, 5, 10, 0, ShortlistAction::RebuildAndTell},
        {true, 0, 5, 10, 0, ShortlistAction::RebuildAndTell}, // no month recorded
        {true, 4, 5, 3, 3, ShortlistAction::Load},            // the shortlist holds every third party
        // Twelve months later, the same month number: loaded without a rebuild.
        {true, 5, 5, 10, 2, ShortlistAction::Load},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideShortlistAction(c.rows, c.stored, c.today, c.thirdParties, c.shortlist), c.expected)
            << c.stored << " " << c.today;
}

TEST_F(MostUsedTiers, RemovingOneNameWithAnApostrophe) {
    // The doubled apostrophe is SQL's way to write O'Hara. The removal gets the plain name and has
    // to find this very row, leaving the other one alone.
    year.ExecuteUpdate("INSERT INTO MostUsedTiers (Tier, Count) VALUES ('O''Hara', 12), ('Other', 11)");
    wxArrayString shortlist;
    shortlist.Add("O'Hara");
    shortlist.Add("Other");
    RemoveMostUsedTier(year, shortlist, "O'Hara");
    EXPECT_EQ(Stored(), (std::vector<std::pair<wxString, int>>{{"Other", 11}}));
    ASSERT_EQ(shortlist.size(), 1u);
    EXPECT_EQ(shortlist[0], "Other");
    EXPECT_TRUE(year.GetAutoCommit());
}

} // namespace

namespace {

TEST_F(MostUsedTiers, DeleteTakesTheEntryOutOfTableAndShortlistOrLeavesBoth) {
    Add(year, "Mouvements", "Boulangerie", 12, "D");
    Add(year, "Mouvements", "Garage d'Henri", 11, "D");
    wxArrayString shortlist;
    RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 5, 2024);
    ASSERT_EQ(shortlist.size(), 2u);

    // Index 1 is the garage, as 12 rows sort before 11. The same index then lies past the end of
    // the one remaining entry, so the second call returns false and changes nothing.
    EXPECT_TRUE(DeleteMostUsedTier(year, shortlist, 1));
    EXPECT_FALSE(DeleteMostUsedTier(year, shortlist, 1));
    ASSERT_EQ(shortlist.size(), 1u);
    EXPECT_EQ(shortlist[0], "Boulangerie");
    EXPECT_EQ(Stored(), (std::vector<std::pair<wxString, int>>{{"Boulangerie", 12}}));

    // With deletes refused by the table, the array must keep its entry too; otherwise the name
    // would come back at the next load.
    year.ExecuteUpdate("CREATE TRIGGER failing BEFORE DELETE ON MostUsedTiers BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(DeleteMostUsedTier(year, shortlist, 0), wxSQLite3Exception);
    EXPECT_EQ(shortlist.size(), 1u);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_TRUE(year.GetAutoCommit());
}

} // namespace
