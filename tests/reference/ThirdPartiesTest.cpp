/*
 * Checks the list of third parties, whose names are stored in each yearly database and repeated in
 * its movements and prototypes. Adding and deleting work on the open year and keep a shared sorted
 * array in step with its Tiers table. Renaming goes through every yearly file and either succeeds
 * in all of them or changes none. For that the caller passes its open connection, which must be
 * usable again afterwards, whatever the outcome. The tests therefore read both years back after a
 * change.
 */
#include "reference/ThirdParties.h"

#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

// A data folder with the years 2023 and 2024; 2024 is the open one.
class ThirdParties : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral(1, 12);
        for (const char* label : {"2023", "2024"}) {
            data.MakeYear(label);
            files.Add(data.YearPath(label));
        }
        // The general database goes to the front of the list, before 2023 and 2024. A change has
        // to pick the yearly files out of this mixed list.
        files.Insert(data.GeneralPath(), 0);
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        older.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    // The third party in Tiers, in one transaction and in one prototype of the year.
    void AddUsed(wxSQLite3Database& db, const wxString& name, const wxString& info = wxString()) {
        // The values are bound, not pasted into the SQL, so apostrophes and line breaks are stored
        // exactly as given.
        wxSQLite3Statement st = db.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers) VALUES (?, ?)");
        st.Bind(1, name);
        st.Bind(2, info);
        st.ExecuteUpdate();
        DataFolderFixture::AddMovement(db, "Mouvements", ++ordinal, "Compte", "2024-02-01", name, "D");
        wxSQLite3Statement proto = db.PrepareStatement("INSERT INTO MouvementsType (Tier) VALUES (?)");
        proto.Bind(1, name);
        proto.ExecuteUpdate();
    }
    // Runs the change as the application would with 2024 open: its connection and path are given
    // along with the list of files. Without infoChanged the information text is not to be touched.
    ThirdPartyChangeOutcome Change(const wxString& from, const wxString& to, bool infoChanged = false,
                                   const wxString& info = wxString()) {
        return ChangeThirdPartyInAllYears(general, year, data.YearPath("2024"), files, from, to, infoChanged,
                                          info);
    }

    DataFolderFixture data;
    wxArrayString files;
    wxSQLite3Database general, year, older;
    long ordinal = 0;
};

TEST_F(ThirdParties, ARenameReachesEveryTableOfEveryYearAndMergesWithAnExistingName) {
    for (wxSQLite3Database* db : {&year, &older}) {
        AddUsed(*db, "jean dupont");
        AddUsed(*db, "Dupont");
        AddUsed(*db, "Durand", "kept");
    }
    // The test gives up its own connection to 2023 so that it does not stand in the way of the
    // change, and opens it again to look at the result.
    older.Close();

    // The new name differs only in its capitals and is still a real rename. The next change is a
    // merge, because Durand already exists in both years.
    ASSERT_TRUE(Change("jean dupont", "Jean Dupont").ok);
    ASSERT_TRUE(year.IsOpen()) << "the open year's connection is opened again";
    ASSERT_TRUE(Change("Dupont", "Durand").ok);

    older.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    for (wxSQLite3Database* db : {&year, &older}) {
        // After the merge Durand keeps its own information and the row of Dupont is gone, so three
        // third parties have become two.
        EXPECT_EQ(QueryRows(*db, "SELECT Tier, InfoDivers FROM Tiers ORDER BY Tier"),
                  TextList({"Durand|kept", "Jean Dupont|"}));
        // No movement is lost in the merge: there are still three, and the second one now names
        // Durand.
        EXPECT_EQ(QueryRows(*db, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
                  TextList({"Jean Dupont", "Durand", "Durand"}));
        // A third party has one prototype: the merged one's goes.
        EXPECT_EQ(QueryRows(*db, "SELECT Tier FROM MouvementsType ORDER BY rowid"),
                  TextList({"Jean Dupont", "Durand"}));
    }
    // The shared list follows the table whatever it held: fewer names, as many but one stale, the
    // same ones.
    for (const wxArrayString& before :
         {TextList({"stale"}), TextList({"Durand", "Jean"}), TextList({"Durand", "Jean Dupont"}),
          TextList({"Durand", "Jean Dupond"}), TextList({"Durand", "Jéan Dupont"}),
          TextList({"Durand", "Jean Dupont", "Zoe"})}) {
        // Each start is copied because the reload rewrites the list. Several have the right length
        // and differ in one letter or accent only, so comparing the number of names would not be
        // enough.
        wxArrayString list = before;
        const TextRows rows = ReloadThirdParties(year, list);
        EXPECT_EQ(list, TextList({"Durand", "Jean Dupont"}));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows.Text(0, kThirdPartyInfo), "kept");
    }
}

TEST_F(ThirdParties, ANewNameAndNewInformationAreBothStoredInEveryYear) {
    AddUsed(year, "Martin", "old");
    AddUsed(older, "Martin", "older");
    older.Close();

    // Name and information go in one call, and the line break inside the text has to survive in
    // both years.
    ASSERT_TRUE(Change("Martin", "Martine", true, "Rue 5\nEtage 2").ok);

    older.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    for (wxSQLite3Database* db : {&year, &older})
        EXPECT_EQ(QueryRows(*db, "SELECT Tier, InfoDivers FROM Tiers"), TextList({"Martine|Rue 5\nEtage 2"}));
}

TEST_F(ThirdParties, ANewNameWithNewInformationIsOneChangeThatAFailureUndoesWhole) {
    AddUsed(year, "Martin", "old");
    AddUsed(older, "Martin", "older");
    // The information cannot be written in 2023: the name must not have changed anywhere either.
    older.ExecuteUpdate("CREATE TRIGGER NoInfo BEFORE UPDATE OF InfoDivers ON Tiers "
                        "BEGIN SELECT RAISE(ABORT, 'information refused'); END");
    older.Close();

    const ThirdPartyChangeOutcome outcome = Change("Martin", "Martine", true, "Rue 5");
    EXPECT_FALSE(outcome.ok);
    // 2024 is named as unchanged too, although only 2023 refuses the write: one failing year holds
    // back all the others.
    EXPECT_EQ(outcome.unchangedFiles, (std::vector<wxString>{data.YearPath("2023"), data.YearPath("2024")}));
    older.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    EXPECT_EQ(QueryRows(older, "SELECT Tier, InfoDivers FROM Tiers"), TextList({"Martin|older"}));
    EXPECT_EQ(QueryRows(year, "SELECT Tier, InfoDivers FROM Tiers"), TextList({"Martin|old"}));
    EXPECT_EQ(QueryRows(year, "SELECT Tier FROM Mouvements"), TextList({"Martin"}));
}

TEST_F(ThirdParties, AChangeThatFindsNoYearlyFileSaysSo) {
    AddUsed(year, "Martin");
    // Only the general database is left in the list. That is reported by its own flag, and the
    // open year is not changed either, even though its connection was passed.
    files = TextList({});
    files.Add(data.GeneralPath());
    const ThirdPartyChangeOutcome outcome = Change("Martin", "Martine", true, "x");
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.noYearFile);
    EXPECT_EQ(QueryRows(year, "SELECT Tier FROM Tiers"), TextList({"Martin"}));
}

TEST_F(ThirdParties, AFailedRenameChangesNoYearAndNamesThem) {
    AddUsed(year, "Martin");
    AddUsed(older, "Martin");
    // An older file without the prototypes' table cannot follow the rename.
    older.ExecuteUpdate("DROP TABLE MouvementsType");
    older.Close();

    const ThirdPartyChangeOutcome outcome = Change("Martin", "Martine");
    EXPECT_FALSE(outcome.ok);
    // Both files are listed and an error text is given, so the user can be told what failed and
    // where nothing changed.
    EXPECT_EQ(outcome.unchangedFiles, (std::vector<wxString>{data.YearPath("2023"), data.YearPath("2024")}));
    EXPECT_FALSE(outcome.error.empty());
    // The connection must be open again after a failure as well, or the queries below could not
    // run.
    ASSERT_TRUE(year.IsOpen());
    EXPECT_EQ(QueryRows(year, "SELECT Tier FROM Tiers"), TextList({"Martin"}));
    EXPECT_EQ(QueryRows(year, "SELECT Tier FROM Mouvements"), TextList({"Martin"}));
}

TEST_F(ThirdParties, AddStoresTheTextsExactlyAndRefusesANameTwice) {
    wxArrayString list;
    list.Add("Zoe");
    // The dollar and percent signs and the line break must reach the table unaltered, as must the
    // apostrophe in the next name.
    EXPECT_EQ(AddThirdParty(year, list, "Cash$", "Loyer 50%\nAppt 2"), ThirdPartyAddResult::Added);
    EXPECT_EQ(AddThirdParty(year, list, "L'Epicerie", ""), ThirdPartyAddResult::Added);
    EXPECT_EQ(QueryRows(year, "SELECT Tier, InfoDivers FROM Tiers ORDER BY Tier"),
              TextList({"Cash$|Loyer 50%\nAppt 2", "L'Epicerie|"}));
    EXPECT_EQ(InfoOnOneLine("Loyer 50%\nAppt 2"), "Loyer 50% Appt 2");
    // A carriage return with its line feed becomes one space, not two, and a lone carriage return
    // becomes one as well.
    EXPECT_EQ(InfoOnOneLine("a\r\nb\rc"), "a b c");
    // Zoe was never in the table and is still listed, so adding puts the new name at its sorted
    // place and does not read the list again.
    EXPECT_EQ(list, TextList({"Cash$", "L'Epicerie", "Zoe"}));

    // A name in the list is refused before anything is written; the count of 2 below confirms it.
    EXPECT_EQ(AddThirdParty(year, list, "Cash$", "other"), ThirdPartyAddResult::AlreadyListed);
    EXPECT_EQ(AddThirdParty(year, list, "", "other"), ThirdPartyAddResult::EmptyName);
    EXPECT_EQ(QueryRows(year, "SELECT COUNT(*) FROM Tiers"), TextList({"2"}));

    // A row the list does not know (another window added it) fails in the table: nothing changes.
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Hidden')");
    // The list lets this name through, so it is the table that rejects the duplicate, with an
    // exception. The list must then stay without it.
    EXPECT_THROW(AddThirdParty(year, list, "Hidden", "x"), wxSQLite3Exception);
    EXPECT_EQ(list, TextList({"Cash$", "L'Epicerie", "Zoe"}));
    EXPECT_TRUE(year.GetAutoCommit()) << "no transaction stays open";
}

TEST_F(ThirdParties, DeleteRefusesAThirdPartyOfTheYearsTransactionsOnly) {
    AddUsed(year, "Durand");
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('O''Neil'), ('Pending only')");
    // A pending movement does not protect a third party: only rows in Mouvements do, as Durand
    // shows below.
    DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 99, "Compte", "2024-05-01", "Pending only",
                                   "D");
    wxArrayString list = TextList({"Durand", "O'Neil", "Pending only"});

    EXPECT_EQ(DeleteThirdParty(year, list, "Durand"), ThirdPartyDeleteResult::UsedInTransactions);
    EXPECT_EQ(DeleteThirdParty(year, list, "O'Neil"), ThirdPartyDeleteResult::Deleted);
    EXPECT_EQ(DeleteThirdParty(year, list, "Pending only"), ThirdPartyDeleteResult::Deleted);
    EXPECT_EQ(DeleteThirdParty(year, list, ""), ThirdPartyDeleteResult::EmptyName);
    EXPECT_EQ(QueryRows(year, "SELECT Tier FROM Tiers"), TextList({"Durand"}));
    EXPECT_EQ(list, TextList({"Durand"}));
    EXPECT_TRUE(year.GetAutoCommit());
}

TEST_F(ThirdParties, TheListIsReadInOneSortedPass) {
    // The row with the small letter is inserted first, so neither insertion order nor an order
    // ignoring case could give the expected result. Its NULL information is read as an empty text.
    year.ExecuteUpdate(
        "INSERT INTO Tiers (Tier, InfoDivers) VALUES ('bernard', NULL), ('Alain', 'a'), ('Zoe', 'z')");
    const TextRows rows = LoadThirdPartyRows(year);
    ASSERT_EQ(rows.size(), 3u);
    // Capitals before small letters, as the shared list is sorted.
    EXPECT_EQ(rows.Text(0, kThirdPartyName), "Alain");
    EXPECT_EQ(rows.Text(0, kThirdPartyInfo), "a");
    EXPECT_EQ(rows.Text(1, kThirdPartyName), "Zoe");
    EXPECT_EQ(rows.Text(2, kThirdPartyName), "bernard");
    EXPECT_EQ(rows.Text(2, kThirdPartyInfo), "");
}

TEST_F(ThirdParties, StoredNamesAreTheExactNamesOfTheOpenYear) {
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('O''Hara'), ('Durand')");
    older.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Martin')");
    // Martin exists only in 2023, "durand" differs in its first letter and the last entry is
    // empty, so two of the five names remain.
    wxArrayString asked = TextList({"Martin", "O'Hara", "durand", "Durand", ""});
    const std::vector<wxString> stored = StoredThirdParties(year, asked);
    EXPECT_EQ(stored, (std::vector<wxString>{"O'Hara", "Durand"}));
    // Asking for no names gives no names, not the whole table.
    EXPECT_TRUE(StoredThirdParties(year, wxArrayString()).empty());
}

} // namespace
