// Years that enter a data folder from elsewhere join its book: a current folder is opened once (its
// years become the book's), then a year of an earlier format and a year copied from another current
// folder are put in, their numbers the same as the folder's own and above its counter. The next
// opening gives them numbers no other year holds, keeps every row, its order and what links rows,
// and leaves the folder's own years and the files that are not years as they were.
#include "common/WriteTransaction.h"
#include "datastore/BookYears.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/NextYearSync.h"
#include "datastore/YearUpgrade.h"
#include "shares/ShareOperations.h"
#include "tests/support/BookYearsFixture.h"
#include "tests/support/FailingCommit.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

using Texts = std::vector<wxString>;

// The yearly upgrade as the window runs it for each year the opening finds short of the final format.
class UpgradingHooks : public GeneralDatabaseHooks {
public:
    wxString AskPrincipalCurrency(wxSQLite3Database&, wxArrayString&) override { return "EUR"; }
    bool UpgradeYearDatabase(const wxString& path) override {
        YearUpgradeSettings settings;
        settings.programVersion = settings.recordedVersion = kProgramVersion;
        settings.dataFolderName = "Quendrix";
        settings.newestYearFile = newestYear;
        settings.principalCurrency = "EUR";
        wxSQLite3Database db;
        wxString progress;
        return ::UpgradeYearDatabase(db, path, settings, progress).Ok();
    }
    void GeneralUpgradeFailed(const wxString&) override {}
    wxString newestYear;
};

wxArrayString Files(std::initializer_list<wxString> paths) {
    wxArrayString files;
    for (const wxString& path : paths) files.Add(path);
    return files;
}

wxString Dump(const wxString& path) {
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    return DumpDatabase(db);
}

class BookYearsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, Year("")));
        general.ExecuteUpdate(wxString("UPDATE Versions SET Version = '") + kProgramVersion + "'");
        general.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('TOTAL SA', 0, 0, 0)");
        hooks.newestYear = Year("2025");
    }
    wxString Year(const wxString& label) const { return folder.Path("Quendrix" + label + ".db"); }
    std::vector<wxString> Years() const { return {Year("2023"), Year("2024"), Year("2025")}; }
    long long Counter() { return general.ExecuteScalar("SELECT Ordinal FROM Ordinals"); }

    // The opening as the program runs it: the general database and the years that need it upgraded,
    // then every year made the book's.
    BookYearsResult Open() {
        if (general.IsOpen()) general.Close();
        GeneralDatabaseState state;
        GeneralDatabaseOptions options;
        options.today = "2025-06-15";
        EXPECT_TRUE(CreateOrUpgradeGeneralDatabase(general, Year(""), state, hooks, options));
        BookYearsInput input;
        input.databaseFiles = state.databaseFileList;
        input.dataFolderName = "Quendrix";
        input.leftOut = state.failedYearFiles;
        return JoinYearsToBook(general, input);
    }

    // The current year of the folder, its counter at its highest number (48).
    void MakeCurrentYear() {
        MakeYearDatabase(Year("2025"));
        {
            wxSQLite3Database db;
            db.Open(Year("2025"));
            AddAccount(db, "Compte courant", "Checking", 0);
        }
        FillCurrentYear(Year("2025"), "2025");
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 48");
    }

    TempDataFolder folder;
    wxSQLite3Database general;
    UpgradingHooks hooks;
};

TEST_F(BookYearsTest, YearsPutIntoACurrentFolderTakeNumbersNoOtherYearHoldsAndKeepEveryRowAndLink) {
    MakeCurrentYear();
    // The folder's first opening: its one year becomes the book's as it is.
    BookYearsResult first = Open();
    EXPECT_EQ(first.message, "");
    EXPECT_EQ(first.joined, Files({Year("2025")}));
    EXPECT_TRUE(first.renumbered.empty());
    EXPECT_EQ(RowsInNumberOrder(Year("2025")).size(), 43u);
    EXPECT_EQ(Counter(), 48);

    // A year of an earlier version put back from a backup, a year copied from another current
    // folder, and a copy of the old year under a name that is no year of the folder.
    PutOldYear(Year("2024"));
    ASSERT_TRUE(wxCopyFile(Year("2024"), Year("2024 - Copie")));
    CopyYearFromAnotherFolder(Year("2023"));
    ASSERT_FALSE(SharedNumbers(Years()).empty());
    ASSERT_GT(HighestNumber(Years()), Counter());

    // What each year holds, as it would be in a folder of its own: the old year upgraded alone.
    TempDataFolder alone;
    ASSERT_TRUE(wxCopyFile(Year("2024"), alone.Path("Quendrix2024.db")));
    ASSERT_TRUE(hooks.UpgradeYearDatabase(alone.Path("Quendrix2024.db")));
    std::map<wxString, Texts> rows, links;
    rows[Year("2024")] = RowsInNumberOrder(alone.Path("Quendrix2024.db"));
    links[Year("2024")] = LinksFound(alone.Path("Quendrix2024.db"));
    for (const wxString label : {"2023", "2025"}) {
        rows[Year(label)] = RowsInNumberOrder(Year(label));
        links[Year(label)] = LinksFound(Year(label));
    }
    const wxString current = Dump(Year("2025")), copy = Dump(Year("2024 - Copie"));

    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.joined, Files({Year("2023"), Year("2024")}));
    EXPECT_EQ(opened.renumbered, Files({Year("2023"), Year("2024")}));

    // No number in two places, and the counter above them all.
    EXPECT_EQ(SharedNumbers(Years()), Texts());
    EXPECT_GE(Counter(), HighestNumber(Years()));
    EXPECT_EQ(opened.counter, Counter());
    // Every row, in the same order, and every transfer side, group and item found as before.
    for (const wxString& path : Years()) {
        SCOPED_TRACE(path);
        EXPECT_EQ(RowsInNumberOrder(path), rows[path]);
        EXPECT_EQ(LinksFound(path), links[path]);
        EXPECT_FALSE(links[path].empty());
    }
    // The book's own year and the file that is no year are as they were.
    EXPECT_EQ(Dump(Year("2025")), current);
    EXPECT_EQ(Dump(Year("2024 - Copie")), copy);

    // The share purchase of the copied year still finds its cash side.
    {
        wxSQLite3Database year2023;
        year2023.Open(Year("2023"));
        const wxString purchase =
            ColumnTexts(year2023, "SELECT Ordinal FROM MouvementsTitres WHERE Operation = 'Buy'").at(0);
        const ShareDeleteOutcome deleted = DeleteShareOperation(year2023, general, purchase, "Compte courant");
        EXPECT_EQ(deleted.status, ShareDeleteStatus::Deleted);
        EXPECT_EQ(deleted.alsoDeletedIn, (std::vector<wxString>{"Compte courant"}));
    }

    // A second opening finds every year the book's: nothing joins, nothing changes.
    const wxString y2023 = Dump(Year("2023")), y2024 = Dump(Year("2024"));
    const long long counter = Counter();
    const BookYearsResult again = Open();
    EXPECT_TRUE(again.joined.empty());
    EXPECT_EQ(Dump(Year("2023")), y2023);
    EXPECT_EQ(Dump(Year("2024")), y2024);
    EXPECT_EQ(Counter(), counter);
}

// New year > Update from the restored year: each of its pending rows of 2025 reaches 2025 once, and
// 2025 keeps its own; then a recording in the restored year takes a number no row holds.
TEST_F(BookYearsTest, AfterTheOpeningTheUpdateOfTheNextYearKeepsEveryPendingRow) {
    MakeCurrentYear();
    Open();
    PutOldYear(Year("2024"));
    Open();

    wxSQLite3Database year2024, year2025;
    year2024.Open(Year("2024"));
    year2025.Open(Year("2025"));
    Texts expected = ColumnTexts(year2025, "SELECT Note FROM MouvementsEnAttente");
    for (const wxString& note :
         ColumnTexts(year2024, "SELECT Note FROM MouvementsEnAttente WHERE DateOperation >= '2025-01-01'"))
        expected.push_back(note);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.size(), 13u);

    const NextYearSyncResult synced =
        SyncNextYearDatabase(year2024, general, Year("2025"), ExercisePeriodOfLabel("2024", 1, 12));
    ASSERT_EQ(synced.outcome, NextYearSyncResult::Outcome::Updated) << synced.error;
    EXPECT_EQ(synced.pendingMoved, 10);
    EXPECT_EQ(synced.pendingAlreadyThere, 0);
    EXPECT_EQ(ColumnTexts(year2025, "SELECT Note FROM MouvementsEnAttente ORDER BY Note"), expected);
    EXPECT_EQ(SharedNumbers(Years()), Texts());

    MovementRow recorded = Movement(0, "Compte joint", "2024-12-01", -700, "D", "recorded after the restore");
    recorded.ordinal = GetNextOrdinal(general);
    EXPECT_NO_THROW(InsertMovement(year2024, MovementTable::Posted, recorded));
    EXPECT_EQ(SharedNumbers(Years()), Texts());
}

// A year whose numbers no other year holds keeps them; the counter rises above them.
TEST_F(BookYearsTest, AYearWhoseNumbersAreItsOwnKeepsThemAndTheCounterRisesAboveThem) {
    MakeCurrentYear();
    Open();
    MakeYearDatabase(Year("2023"));
    {
        wxSQLite3Database db;
        db.Open(Year("2023"));
        for (int n : {200, 201, 300})
            AddMovement(db, MovementTable::Posted, Movement(n, "Compte courant", "2023-03-01", -n, "D", "own"));
    }
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.joined, Files({Year("2023")}));
    EXPECT_TRUE(opened.renumbered.empty());
    wxSQLite3Database db;
    db.Open(Year("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(ColumnTexts(db, "SELECT Ordinal FROM Mouvements ORDER BY Ordinal"), (Texts{"200", "201", "300"}));
    EXPECT_EQ(Counter(), 300);
    EXPECT_EQ(GetNextOrdinal(general), "301");
}

// An opening reads a year of the book again only once it changed: a row written into it by another
// program after the last opening still raises the counter above its number.
TEST_F(BookYearsTest, AYearChangedSinceTheLastOpeningIsReadAgain) {
    MakeCurrentYear();
    Open();
    Open(); // the bounds of the year, marked by now, are remembered with its state
    EXPECT_EQ(Counter(), 48);
    {
        wxSQLite3Database db;
        db.Open(Year("2025"));
        AddMovement(db, MovementTable::Posted, Movement(500, "Compte courant", "2025-03-01", -5, "D", "behind"));
    }
    const BookYearsResult opened = Open();
    EXPECT_TRUE(opened.joined.empty()) << "the year is still the book's";
    EXPECT_EQ(Counter(), 500);
    EXPECT_EQ(GetNextOrdinal(general), "501");
}

// Rows of two tables of a new year that share a number, and rows of an old table that share one,
// each take a number of their own, in the order they had.
TEST_F(BookYearsTest, RowsThatShareANumberInsideANewYearEachTakeTheirOwn) {
    MakeCurrentYear();
    Open();
    MakeYearDatabase(Year("2023"));
    {
        wxSQLite3Database db;
        db.Open(Year("2023"));
        AddMovement(db, MovementTable::Posted, Movement(100, "Compte courant", "2023-03-01", -1, "D", "posted 100"));
        AddMovement(db, MovementTable::Pending, Movement(100, "Compte courant", "2023-12-01", -2, "D", "pending 100"));
        AddMovement(db, MovementTable::Posted, Movement(101, "Compte courant", "2023-03-02", -3, "D", "posted 101"));
        db.ExecuteUpdate("CREATE TABLE MouvementsMensualises (Ordinal INT, Note TEXT)");
        db.ExecuteUpdate("INSERT INTO MouvementsMensualises VALUES (7, 'r1'), (7, 'r2')");
    }
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.renumbered, Files({Year("2023")}));
    wxSQLite3Database db;
    db.Open(Year("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    // Above every number of the book (the year's own 101 the highest), in the order of the old
    // numbers, the monthly table's rows first.
    EXPECT_EQ(QueryRows(db, "SELECT Ordinal, Note FROM MouvementsMensualises ORDER BY Ordinal"),
              TextList({"102|r1", "103|r2"}));
    EXPECT_EQ(QueryRows(db, "SELECT Ordinal, Note FROM MouvementsEnAttente"), TextList({"104|pending 100"}));
    EXPECT_EQ(QueryRows(db, "SELECT Ordinal, Note FROM Mouvements ORDER BY Ordinal"),
              TextList({"105|posted 100", "106|posted 101"}));
    EXPECT_EQ(Counter(), 106);
}

// A year of more rows than the renumbering writes at a time, its numbers interleaved between two
// tables, some held by the current year: each row takes the number of its place in the old order,
// above every number of the book (its own highest, 1234), and nothing else of it changes.
TEST_F(BookYearsTest, AYearOfManyRowsTakesNewNumbersInTheOrderOfItsOldOnes) {
    MakeCurrentYear();
    Open();
    MakeYearDatabase(Year("2023"));
    constexpr int kRows = 1234;
    {
        wxSQLite3Database db;
        db.Open(Year("2023"));
        WriteTransaction tr(db);
        for (int n = 1; n <= kRows; ++n)
            AddMovement(db, n % 3 ? MovementTable::Posted : MovementTable::Pending,
                        Movement(n, "Compte courant", "2023-03-01", -n, "D", wxString::Format("row %d", n)));
        tr.Commit();
    }
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.renumbered, Files({Year("2023")}));
    wxSQLite3Database db;
    db.Open(Year("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    // The row of old number n takes 1234 + n: its amount tells it.
    EXPECT_EQ(
        QueryRows(db,
                  "SELECT COUNT(*), MIN(Ordinal), MAX(Ordinal), SUM(Ordinal - 1234 != -Montant) FROM (SELECT "
                  "Ordinal, Montant FROM Mouvements UNION ALL SELECT Ordinal, Montant FROM "
                  "MouvementsEnAttente)"),
        TextList({"1234|1235|2468|0"}));
    EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM Mouvements WHERE Note != 'row ' || (Ordinal - 1234)"),
              TextList({"0"}));
    EXPECT_EQ(Counter(), 2 * kRows);
}

// Another program holding a new year that must be renumbered: it stays as it is and is named with the
// lock; once let go, the next opening renumbers it.
TEST_F(BookYearsTest, ANewYearAnotherProgramHoldsJoinsAtTheNextOpening) {
    MakeCurrentYear();
    Open();
    CopyYearFromAnotherFolder(Year("2023"));
    const wxString before = Dump(Year("2023"));
    {
        OtherProgramLock other(Year("2023"));
        ASSERT_TRUE(other.Holds());
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.notJoined, Files({Year("2023")}));
        EXPECT_TRUE(opened.joined.empty());
        EXPECT_TRUE(opened.message.Contains(FileInUseMessage(Year("2023")))) << opened.message;
        EXPECT_TRUE(opened.message.StartsWith("The transactions of a year could not be given numbers"))
            << opened.message;
        // The counter stands above the year's numbers all the same: nothing recorded takes one of them.
        EXPECT_GE(Counter(), HighestNumber({Year("2023")}));
    }
    EXPECT_EQ(Dump(Year("2023")), before);
    const BookYearsResult later = Open();
    EXPECT_EQ(later.renumbered, Files({Year("2023")}));
    EXPECT_EQ(later.message, "");
    EXPECT_EQ(SharedNumbers(Years()), Texts());
}

// The counter is raised to the highest number of every year, never lowered; when it cannot be
// raised the joining throws, and no number is handed out that a year holds.
TEST_F(BookYearsTest, TheCounterStandsAboveEveryYearOrTheJoiningThrows) {
    MakeCurrentYear();
    Open();
    MakeYearDatabase(Year("2024"));
    {
        wxSQLite3Database db;
        db.Open(Year("2024"));
        db.ExecuteUpdate(
            "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation) VALUES (170, 'PEA', '2024-02-01')");
    }
    MakeCommitFailAfterWriteTo(general, "Ordinals");
    BookYearsInput input;
    input.databaseFiles.Add(Year(""));
    input.databaseFiles.Add(Year("2024"));
    input.databaseFiles.Add(Year("2025"));
    input.dataFolderName = "Quendrix";
    EXPECT_THROW(JoinYearsToBook(general, input), wxSQLite3Exception);
    EXPECT_TRUE(general.GetAutoCommit());
    EXPECT_EQ(Counter(), 48);
    EXPECT_EQ(GetNextOrdinal(general), "-1");

    LetCommitSucceed(general);
    EXPECT_EQ(JoinYearsToBook(general, input).counter, 170);
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 200");
    EXPECT_EQ(JoinYearsToBook(general, input).counter, 200);
    // No counter row at all: one is made.
    general.ExecuteUpdate("DELETE FROM Ordinals");
    EXPECT_EQ(JoinYearsToBook(general, input).counter, 170);
    EXPECT_EQ(GetNextOrdinal(general), "171");
}

} // namespace
