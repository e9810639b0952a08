/*
 * Checks that renaming a third party or category rewrites the yearly files of a data folder
 * together, and that a failure reports which files were written and which were not. The fixture
 * keeps one connection on the general database and a list of files, and AddYear fills each new
 * year with the rows that kBefore describes. A test then runs Propagate over that list and
 * compares Summary, which reads a year through a fresh connection, with an edited copy of kBefore.
 * The last two tests need no fixture: one covers rejected table and column names, the other
 * compares a batch of renames with the same renames made in turn.
 */
#include "datastore/RenamesAcrossYears.h"

#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/YearSchema.h"
#include "datastore/YearUpgrade.h"
#include "platform/Drives.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

// Reads only the first column, so queries that need several columns join them with || in the SQL.
// No rows gives an empty vector.
std::vector<wxString> Texts(wxSQLite3Database& db, const wxString& sql) {
    std::vector<wxString> out;
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow())
        out.push_back(rs.GetAsString(0));
    return out;
}

// The rows that name third parties and categories in one yearly file, as one line per table.
std::vector<wxString> Summary(const wxString& path) {
    wxSQLite3Database db;
    // Read-only and separate from the general connection, so a comparison sees only what was
    // committed to the file and cannot change it.
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    std::vector<wxString> lines;
    // The order of these queries is a contract: kBefore lists its lines in the same order and
    // tests pick lines by index, such as 0 for Tiers and 4 for CompositeTiers. A new query belongs
    // at the end, with a matching line in kBefore.
    for (const char* sql : {
             "SELECT Tier || '=' || InfoDivers FROM Tiers ORDER BY Tier",
             "SELECT Tier || '/' || Instrument || '/' || Categorie FROM MouvementsType ORDER BY Tier, "
             "Categorie",
             "SELECT Tier || '/' || Categorie FROM Mouvements ORDER BY Ordinal",
             "SELECT Tier || '/' || Categorie FROM MouvementsEnAttente ORDER BY Ordinal",
             "SELECT CompositeTier FROM CompositeTiers ORDER BY CompositeTier",
             "SELECT Categorie FROM Categories ORDER BY Categorie",
             "SELECT CompositeCategorie FROM CompositeCategories ORDER BY CompositeCategorie",
             "SELECT Categorie FROM Budget ORDER BY Categorie",
         }) {
        // Each table has its own line and its own try, so a missing table marks one line and the
        // others are still read.
        wxString line;
        try {
            for (const wxString& t : Texts(db, sql))
                line += t + ";";
        } catch (const wxSQLite3Exception&) {
            line = "<no table>"; // a file of an older format
        }
        lines.push_back(line);
    }
    return lines;
}

// Opens without the create flag, so a wrong path throws instead of making an empty database. The
// connection ends with the call and holds no lock when the rename under test starts.
void Execute(const wxString& path, const wxString& sql) {
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    db.ExecuteUpdate(sql);
}

// What Summary returns for an untouched year from AddYear. Paulette begins with Paul, and
// Food:Bread with Food, so a rename that matched by prefix would show up here.
const std::vector<wxString> kBefore = {
    "Paul=cousin;Paulette=cousin;",
    "Paul/Check/Food;Paulette/Check/Food;",
    "Paul/Food;Paulette/Food;",
    "Paul/Food;",
    "Friends;Friends:Paul;Friends:Paulette;",
    "Food;Food:Bread;",
    "Daily;Daily:Food;Daily:Food:Bread;",
    "Food;",
};

class RenamesAcrossYearsTest : public ::testing::Test {
protected:
    RenamesAcrossYearsTest() { UseDataFolder(folder.Path("Quendrix")); }

    // Call it before AddYear: it resets the list to the general database alone, so years added
    // earlier would no longer be passed to Propagate.
    void UseDataFolder(const wxString& path) {
        dataFolder = path;
        platform::MakePrivateFolder(dataFolder);
        // The constructor has already opened a general database, so a test that moves to another
        // folder must let go of that one first.
        if (general.IsOpen()) general.Close();
        general.Open(platform::JoinPath(dataFolder, "Quendrix.db"));
        // SQLite leaves a new database empty until the first write; this statement gives the file
        // real content.
        general.ExecuteUpdate("CREATE TABLE IF NOT EXISTS Versions (Version TEXT)");
        files = {platform::JoinPath(dataFolder, "Quendrix.db")};
    }

    // A yearly file made by the program's own schema code, holding the rows of kBefore.
    wxString AddYear(const wxString& label) {
        const wxString path = platform::JoinPath(dataFolder, YearDatabaseFileName("Quendrix", label));
        YearUpgradeSettings settings;
        settings.dataFolderName = "Quendrix";
        wxString progress;
        wxSQLite3Database db;
        // The path does not exist yet, so the upgrade builds the whole schema and leaves db open
        // on the new file for the inserts below.
        EXPECT_TRUE(UpgradeYearDatabase(db, path, settings, progress).Ok());
        // Some inserts name no columns, so they rely on the schema's column count: four for
        // MouvementsType, one for each composite table. A column added there makes these
        // statements fail.
        for (const char* sql : {
                 "INSERT INTO Tiers (Tier, InfoDivers) VALUES ('Paul', 'cousin'), ('Paulette', 'cousin')",
                 "INSERT INTO MouvementsType VALUES ('Paul', 'Check', 'Food', ''), ('Paulette', 'Check', "
                 "'Food', '')",
                 "INSERT INTO Mouvements (Ordinal, Tier, Categorie) VALUES (1, 'Paul', 'Food'), (2, "
                 "'Paulette', "
                 "'Food')",
                 "INSERT INTO MouvementsEnAttente (Ordinal, Tier, Categorie) VALUES (3, 'Paul', 'Food')",
                 "INSERT INTO CompositeTiers VALUES ('Friends'), ('Friends:Paul'), ('Friends:Paulette')",
                 "INSERT INTO Categories (Categorie) VALUES ('Food'), ('Food:Bread')",
                 "INSERT INTO CompositeCategories VALUES ('Daily'), ('Daily:Food'), ('Daily:Food:Bread')",
                 "INSERT INTO Budget (Categorie, Montant, DebitCredit) VALUES ('Food', 30000, 'D')",
             })
            db.ExecuteUpdate(sql);
        // Appended in the order of the calls, not by year, so a test can hand over an unsorted
        // list.
        files.push_back(path);
        return path;
    }

    // The fixture's own list is passed, and the call reorders it; tests that look at files
    // afterwards see the sorted result.
    RenameOutcome Propagate(const wxString& table, const wxString& column, const wxString& oldValue,
                            const wxString& newValue, const wxString& where = wxString()) {
        return PropagateRenameInAllYears(general, files, table, column, oldValue, newValue, where);
    }

    // Run after successes and failures alike: a year still attached or a transaction still open on
    // the general connection would disturb the next rename made through it.
    void ExpectCleanConnection() {
        EXPECT_EQ(general.ExecuteScalar(
                      "SELECT COUNT(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')"),
                  0);
        EXPECT_TRUE(general.GetAutoCommit());
    }

    // Declared before the connection, so it is destroyed after it and the folder outlives the open
    // database file.
    TempDataFolder folder;
    wxString dataFolder;
    wxSQLite3Database general;
    std::vector<wxString> files;
};

TEST_F(RenamesAcrossYearsTest, AThirdPartyIsRenamedInEveryYearAndMergesWhereTheNewNameExists) {
    // A data folder whose path holds a quote.
    UseDataFolder(folder.Path("Jo's/Quendrix"));
    // Added out of order on purpose: the checks on changedFiles and files below expect 2022, 2023,
    // 2024.
    const wxString y2024 = AddYear("2024"), y2022 = AddYear("2022"), y2023 = AddYear("2023");
    // In 2023 "Paula" exists already, with her own prototype and group row.
    Execute(y2023, "INSERT INTO Tiers (Tier, InfoDivers) VALUES ('Paula', 'friend')");
    // Differs from Paul's prototype in both instrument and category, so the summary shows whose
    // row survived.
    Execute(y2023, "INSERT INTO MouvementsType VALUES ('Paula', 'Transfer sent', 'Gifts', '')");
    Execute(y2023, "INSERT INTO CompositeTiers VALUES ('Friends:Paula')");

    RenameOutcome outcome = Propagate("Tiers", "Tier", "Paul", "Paula");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.changedFiles, (std::vector<wxString>{y2022, y2023, y2024}));
    EXPECT_TRUE(outcome.unchangedFiles.empty());
    // The caller's list is sorted, the general database first.
    EXPECT_TRUE(files.front().EndsWith("/Quendrix.db"));
    EXPECT_EQ(files.back(), y2024);

    std::vector<wxString> renamed = kBefore;
    renamed[0] = "Paula=cousin;Paulette=cousin;";
    renamed[1] = "Paula/Check/Food;Paulette/Check/Food;";
    renamed[2] = "Paula/Food;Paulette/Food;";
    renamed[3] = "Paula/Food;";
    // "Friends:Paulette" holds the text "Paul" but not the member "Paul".
    renamed[4] = "Friends;Friends:Paula;Friends:Paulette;";
    EXPECT_EQ(Summary(y2022), renamed);
    EXPECT_EQ(Summary(y2024), renamed);
    std::vector<wxString> merged = renamed;
    merged[0] = "Paula=friend;Paulette=cousin;";
    merged[1] = "Paula/Transfer sent/Gifts;Paulette/Check/Food;";
    EXPECT_EQ(Summary(y2023), merged);
    ExpectCleanConnection();
}

TEST_F(RenamesAcrossYearsTest, ACategoryRenameReachesTheBudgetAndEveryPrototype) {
    UseDataFolder(folder.Path("a/Quendrix"));
    const wxString year = AddYear("2023-2024");
    // Another third party's prototype already uses the new name: Paul's must follow, not go.
    Execute(year, "INSERT INTO MouvementsType VALUES ('Anne', 'Check', 'Meals', '')");

    RenameOutcome outcome = Propagate("Categories", "Categorie", "Food", "Meals");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    std::vector<wxString> expected = kBefore;
    expected[1] = "Anne/Check/Meals;Paul/Check/Meals;Paulette/Check/Meals;";
    expected[2] = "Paul/Meals;Paulette/Meals;";
    expected[3] = "Paul/Meals;";
    // Only the exact category Food changes; Food:Bread is a category of its own and keeps its
    // name. The new name also moves the row, since the summary is sorted.
    expected[5] = "Food:Bread;Meals;";
    // In a composite the part after the group is compared whole: Daily:Food becomes Daily:Meals,
    // but in Daily:Food:Bread that part is Food:Bread, so the row stays.
    expected[6] = "Daily;Daily:Food:Bread;Daily:Meals;";
    expected[7] = "Meals;";
    EXPECT_EQ(Summary(year), expected);
}

TEST_F(RenamesAcrossYearsTest, NamesWithQuotesAndRenamingToTheSameName) {
    const wxString year = AddYear("2024");
    // The first rename has a quote in the new name only, the second in both the old and the new
    // one, so both the search and the write meet a quote.
    ASSERT_TRUE(Propagate("Tiers", "Tier", "Paul", "Paul d'Arc").ok);
    ASSERT_TRUE(Propagate("Tiers", "Tier", "Paul d'Arc", "L'Ami Paul").ok);
    EXPECT_EQ(Summary(year)[4], "Friends;Friends:L'Ami Paul;Friends:Paulette;");
    // Renaming a name to itself must not "merge" it away.
    ASSERT_TRUE(Propagate("Tiers", "Tier", "L'Ami Paul", "L'Ami Paul").ok);
    EXPECT_EQ(Summary(year)[0], "L'Ami Paul=cousin;Paulette=cousin;");
}

TEST_F(RenamesAcrossYearsTest, AGroupNamedLikeTheThirdPartyIsRenamedWithItsMembers) {
    const wxString year = AddYear("2024");
    // Friends has no row in Tiers, only in CompositeTiers, and the rename still succeeds. The
    // group part changes both in the row Friends and in front of each member.
    ASSERT_TRUE(Propagate("Tiers", "Tier", "Friends", "Family").ok);
    EXPECT_EQ(Summary(year)[4], "Family;Family:Paul;Family:Paulette;");
}

TEST_F(RenamesAcrossYearsTest, TheInformationOfOneThirdPartyChangesAlone) {
    UseDataFolder(folder.Path("a/Quendrix"));
    const wxString y1 = AddYear("2023"), y2 = AddYear("2024");
    // For InfoDivers the arguments shift their meaning: the old value's place holds the key
    // column, Tier, and the last argument holds the key, Paul. The previous information is not
    // given, and Paulette, who has the same "cousin", must keep hers.
    RenameOutcome outcome = Propagate("Tiers", "InfoDivers", "Tier", "rue d'en haut", "Paul");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    std::vector<wxString> expected = kBefore;
    expected[0] = "Paul=rue d'en haut;Paulette=cousin;";
    EXPECT_EQ(Summary(y1), expected);
    EXPECT_EQ(Summary(y2), expected);
}

TEST_F(RenamesAcrossYearsTest, TwelveYearsAreRenamedInBatches) {
    std::vector<wxString> years;
    for (int y = 2013; y <= 2024; ++y)
        years.push_back(AddYear(wxString::Format("%d", y)));
    // Batches hold ten years, so 2013 to 2022 go in the first and 2023 and 2024 in the second. Ten
    // is also SQLite's default limit on attached databases.
    RenameOutcome outcome = Propagate("Tiers", "Tier", "Paul", "Paula");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.changedFiles, years);
    for (const wxString& year : years)
        EXPECT_EQ(Summary(year)[0], "Paula=cousin;Paulette=cousin;") << year;
    ExpectCleanConnection();
}

TEST_F(RenamesAcrossYearsTest, AFailureIsReportedWithWhatWasAndWasNotWritten) {
    std::vector<wxString> years;
    for (int y = 2013; y <= 2024; ++y)
        years.push_back(AddYear(wxString::Format("%d", y)));
    // The trigger is stored in the year's file, so it fires whichever connection updates the file.
    // It makes the rename fail when it reaches Mouvements, with "refused" as the error text.
    const char* refuse =
        "CREATE TRIGGER Refuse BEFORE UPDATE ON Mouvements BEGIN SELECT RAISE(ABORT, 'refused'); END";

    // A failure within the first ten years changes no year at all.
    Execute(years[3], refuse);
    RenameOutcome first = Propagate("Tiers", "Tier", "Paul", "Paula");
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.failedFile, years[3]);
    EXPECT_TRUE(first.changedFiles.empty());
    // All twelve years are listed, the two of the second batch included: after a failed batch the
    // following one is not written.
    EXPECT_EQ(first.unchangedFiles, years);
    for (const wxString& year : years)
        EXPECT_EQ(Summary(year), kBefore) << year;
    ExpectCleanConnection();

    // In a later batch, the batch before stays written and the report says so.
    Execute(years[3], "DROP TRIGGER Refuse");
    // Index 11 is 2024, in the second batch. The first ten years are already committed by then,
    // and 2023 is rolled back along with 2024.
    Execute(years[11], refuse);
    RenameOutcome later = Propagate("Tiers", "Tier", "Paul", "Paula");
    EXPECT_FALSE(later.ok);
    EXPECT_NE(later.error.Find("refused"), wxNOT_FOUND);
    EXPECT_EQ(later.changedFiles, std::vector<wxString>(years.begin(), years.begin() + 10));
    EXPECT_EQ(later.unchangedFiles, std::vector<wxString>(years.begin() + 10, years.end()));
    EXPECT_EQ(Summary(years[9])[0], "Paula=cousin;Paulette=cousin;");
    EXPECT_EQ(Summary(years[10]), kBefore);
    ExpectCleanConnection();

    // The same connection works again at once.
    Execute(years[11], "DROP TRIGGER Refuse");
    // Ten of the years no longer hold a Paul, so repeating a half-done rename succeeds and
    // finishes the remaining two.
    EXPECT_TRUE(Propagate("Tiers", "Tier", "Paul", "Paula").ok);
    EXPECT_EQ(Summary(years[11])[0], "Paula=cousin;Paulette=cousin;");
}

TEST_F(RenamesAcrossYearsTest, UnderAnotherProgramsLockOnTheGeneralBaseThatFileIsNamed) {
    const wxString y1 = AddYear("2023"), y2 = AddYear("2024");
    // The years are attached to the general connection, opened as the program opens it.
    const wxString generalPath = platform::JoinPath(dataFolder, "Quendrix.db");
    general.Close();
    OpenDatabase(general, generalPath, WXSQLITE_OPEN_READWRITE);
    {
        OtherProgramLock other(generalPath);
        // Without the lock really held, the rename would go through and the checks below would say
        // nothing about locking.
        ASSERT_TRUE(other.Holds());
        const RenameOutcome outcome = Propagate("Categories", "Categorie", "Food", "Meals");
        EXPECT_FALSE(outcome.ok);
        // The general database is the file to blame, even though the rows to change are in the
        // years.
        EXPECT_EQ(outcome.failedFile, generalPath);
        EXPECT_EQ(outcome.error, FileInUseMessage(generalPath));
        EXPECT_EQ(outcome.unchangedFiles, (std::vector<wxString>{y1, y2}));
        EXPECT_EQ(Summary(y1), kBefore);
        EXPECT_EQ(Summary(y2), kBefore);
        ExpectCleanConnection();
    }
    // The lock ended with the block above. The same connection is used without reopening, so the
    // failed attempt must have left it usable.
    EXPECT_TRUE(Propagate("Categories", "Categorie", "Food", "Meals").ok);
    EXPECT_NE(Summary(y2), kBefore);
}

TEST_F(RenamesAcrossYearsTest, AYearOfAnOlderFormat) {
    const wxString y1 = AddYear("2023"), y2 = AddYear("2024");
    // Stands for an older format: the rename also has to reach CompositeTiers, so it fails in this
    // year.
    Execute(y2, "DROP TABLE CompositeTiers");
    RenameOutcome outcome = Propagate("Tiers", "Tier", "Paul", "Paula");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.failedFile, y2);
    // All or nothing: the earlier year is left as it was too.
    EXPECT_EQ(Summary(y1)[0], "Paul=cousin;Paulette=cousin;");
    EXPECT_TRUE(outcome.changedFiles.empty());
    EXPECT_EQ(Summary(y2)[0], "Paul=cousin;Paulette=cousin;");
}

TEST_F(RenamesAcrossYearsTest, OnlyTheGeneralDatabaseIsAChangeThatReachedNoYear) {
    // The list holds only the general database here. noYearFile tells this case from a write that
    // failed.
    RenameOutcome outcome = Propagate("Tiers", "Tier", "Paul", "Paula");
    EXPECT_FALSE(outcome.ok) << "a change that reached no file is not a success";
    EXPECT_TRUE(outcome.noYearFile);
    EXPECT_TRUE(outcome.changedFiles.empty());
    EXPECT_FALSE(outcome.error.empty());
    ExpectCleanConnection();
}

TEST(RenamesAcrossYears, OnlyTablesAndColumnsOfTheYearlySchema) {
    std::vector<wxString> none;
    // Neither opened nor given files: the names must be rejected before the database is used,
    // since using it would throw wxSQLite3Exception instead of std::invalid_argument.
    wxSQLite3Database unopened;
    EXPECT_THROW(PropagateRenameInAllYears(unopened, none, "Tiers; DROP TABLE Tiers", "Tier", "a", "b", ""),
                 std::invalid_argument);
    EXPECT_THROW(PropagateRenameInAllYears(unopened, none, "Tiers", "Tier\"", "a", "b", ""),
                 std::invalid_argument);
    // With InfoDivers the old value's place names the key column, so it becomes part of the SQL
    // and is checked like the other two names.
    EXPECT_THROW(PropagateRenameInAllYears(unopened, none, "Tiers", "InfoDivers", "1=1 OR Tier", "b", "x"),
                 std::invalid_argument);
}

// Several renames at once must leave the year exactly as the same renames made one after another.
TEST(RenamesAcrossYears, SeveralThirdPartyRenamesAtOnceEndAsOneAfterAnother) {
    using Changes = std::vector<NameChange>;
    const std::vector<Changes> cases = {
        {{"paul", "Paul"}, {"ZOE", "Zoe"}},
        // Two spellings of one name: merged into the one there already, or into the first.
        {{"ANNE", "Anne"}, {"anne", "Anne"}, {"MARC", "Marc"}, {"marc", "Marc"}},
        // Chains, in both orders, and a rename to itself.
        {{"paul", "ZOE"}, {"ZOE", "Zoe"}, {"Anne", "Anne"}},
        {{"ZOE", "Zoe"}, {"paul", "ZOE"}},
        // Groups whose group part and member part both change, meeting a group that exists.
        {{"Family", "FAMILY"}, {"paul", "Paul"}, {"MARC", "Anne"}},
    };
    TempDataFolder folder;
    for (size_t n = 0; n < cases.size(); ++n) {
        const wxString batch = folder.Path(wxString::Format("batch%zu.db", n));
        const wxString oneByOne = folder.Path(wxString::Format("one%zu.db", n));
        MakeYearDatabase(batch);
        {
            wxSQLite3Database db;
            db.Open(batch, wxEmptyString, WXSQLITE_OPEN_READWRITE);
            // Each row has its own InfoDivers, so after a merge the dump shows which row was kept.
            db.ExecuteUpdate("INSERT INTO Tiers (Tier, InfoDivers) VALUES ('paul', '1'), ('ZOE', '2'), "
                             "('Anne', '3'), ('ANNE', '4'), ('anne', '5'), ('MARC', '6'), ('marc', '7')");
            // paul has two prototypes, so a rename has to carry more than one row for a name.
            db.ExecuteUpdate(
                "INSERT INTO MouvementsType (Tier, Categorie) VALUES ('paul', 'A'), ('ZOE', 'B'), "
                "('ANNE', 'C'), ('marc', 'D'), ('MARC', 'E'), ('paul', 'F')");
            int ordinal = 0;
            // Eight names in two tables give ordinals 1 to 16, unique across both. Other appears
            // in no case and must come out unchanged.
            for (const char* tier : {"paul", "ZOE", "Anne", "ANNE", "anne", "MARC", "marc", "Other"})
                for (const char* table : {"Mouvements", "MouvementsEnAttente"}) {
                    wxSQLite3Statement st = db.PrepareStatement(wxString("INSERT INTO ") + table +
                                                                " (Ordinal, Tier) VALUES (?, ?)");
                    st.Bind(1, ++ordinal);
                    st.Bind(2, wxString(tier));
                    st.ExecuteUpdate();
                }
            // In the last case Family:paul becomes FAMILY:Paul, which exists already, and
            // Family:MARC and Family:Anne both become FAMILY:Anne.
            db.ExecuteUpdate(
                "INSERT INTO CompositeTiers (CompositeTier) VALUES ('Family:paul'), ('Family:MARC'), "
                "('FAMILY:Paul'), ('Family:Anne'), ('paul'), ('Friends:ZOE')");
        }
        // Copied only after the block above has closed its connection, so the file is complete and
        // both databases start from the same rows.
        ASSERT_TRUE(wxCopyFile(batch, oneByOne));

        wxSQLite3Database db;
        db.Open(batch, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The batch form runs inside a transaction opened here, while the reference renames below
        // run with none around them.
        WriteTransaction tr(db);
        RenameThirdPartiesInOpenYear(db, cases[n]);
        tr.Commit();
        wxSQLite3Database reference;
        reference.Open(oneByOne, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The list order matters: paul to ZOE, then ZOE to Zoe, takes paul all the way to Zoe; in
        // the reverse order paul stops at ZOE.
        for (const NameChange& c : cases[n])
            RenameInOpenYear(reference, "Tiers", "Tier", c.oldName, c.newName);
        EXPECT_EQ(DumpDatabase(db), DumpDatabase(reference)) << "case " << n;
        // The temp schema belongs to the connection and would outlive the commit, so helper tables
        // left there could collide with a later batch.
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM temp.sqlite_master"), 0);
    }
}

} // namespace
