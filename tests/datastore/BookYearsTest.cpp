// Years that enter a data folder from elsewhere join its book: a current folder is opened once (its
// years become the book's), then a year of an earlier format and a year copied from another current
// folder are put in, their numbers the same as the folder's own and above its counter. The next
// opening gives them numbers no other year holds, keeps every row, its order and what links rows,
// and leaves the folder's own years and the files that are not years as they were.
#include "common/WriteTransaction.h"
#include "datastore/BookYears.h"

#include "datastore/CheckedYearFiles.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/FilesAsLeft.h"
#include "common/WriteTransaction.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/CarriedRows.h"
#include "datastore/FiscalYear.h"
#include "datastore/HeldShares.h"
#include "datastore/NextYearCreation.h"
#include "datastore/NextYearSync.h"
#include "datastore/PendingPosting.h"
#include "datastore/SharedLists.h"
#include "datastore/YearUpgrade.h"
#include "shares/ShareHistory.h"
#include "shares/ShareOperations.h"
#include "tests/support/BookYearsFixture.h"
#include "tests/support/FailingCommit.h"
#include "tests/support/FullDisk.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

using Texts = std::vector<wxString>;

// The yearly upgrade as the window runs it for each year the opening finds short of the final format.
class UpgradingHooks : public GeneralDatabaseHooks {
public:
    wxString AskPrincipalCurrency(wxSQLite3Database&, wxArrayString&) override { return "EUR"; }
    bool UpgradeYearDatabase(const wxString& path, const WorkProgress&) override {
        const YearUpgradeSettings settings = CurrentYearUpgradeSettings(newestYear);
        wxSQLite3Database db;
        wxString progress;
        upgraded.Add(path);
        return ::UpgradeYearDatabase(db, path, settings, progress).Ok();
    }
    wxArrayString upgraded; // the years the opening upgraded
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

// A copy of the file that keeps its times, as `cp -p` makes one.
void CopyKeepingTimes(const wxString& from, const wxString& to) {
    ASSERT_TRUE(wxCopyFile(from, to));
    struct stat st;
    ASSERT_EQ(::stat(from.utf8_str(), &st), 0);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, to.utf8_str(), times, 0), 0);
}

// A write of the program: in a transaction of its own, as the program writes.
void WriteAsTheProgram(const wxString& path, std::initializer_list<const char*> statements) {
    wxSQLite3Database db;
    OpenDatabase(db, path);
    WriteTransaction tr(db);
    for (const char* sql : statements)
        db.ExecuteUpdate(sql);
    tr.Commit();
}

// Rows of `table` numbered `first`, `first` + `step` … (`count` of them), each row's amount its
// number and its note "row " and its number, so that a row is known after it moved.
void AddNumberedRows(wxSQLite3Database& db, const char* table, int first, int count, int step = 1) {
    db.ExecuteUpdate(wxString::Format("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                                      "i < %d) INSERT INTO %s (Ordinal, "
                                      "Compte, DateOperation, DateComptabilisation, Tier, DebitCredit, "
                                      "Montant, Note, Nature, NumGrandLivre, "
                                      "NoteDetail) SELECT %d + %d * i, 'Compte courant', '2023-03-01', "
                                      "'2023-03-01', 'Garage', 'D', %d + %d * i, "
                                      "'row ' || (%d + %d * i), '', '', '' FROM n",
                                      count - 1, table, first, step, first, step, first, step));
}

class BookYearsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, Year("")));
        general.ExecuteUpdate(wxString("UPDATE Versions SET Version = '") + kProgramVersion + "'");
        general.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('TOTAL SA', 0, 0, 0)");
        // The months the first opening asks for and stores.
        StoreExerciseMonths(general, 1, 12);
        hooks.newestYear = Year("2025");
    }
    // Every file of the folder goes, and the book starts again as SetUp made it.
    void TearDownBook() {
        if (general.IsOpen()) general.Close();
        wxArrayString files;
        wxDir::GetAllFiles(wxFileName(Year("")).GetPath(), &files, wxEmptyString, wxDIR_FILES);
        for (const wxString& file : files)
            wxRemoveFile(file);
        ForgetFilesAsLeft();
        SetUp();
    }
    wxString Year(const wxString& label) const {
        const wxString name = "Quendrix" + label + ".db";
        return throughLink.empty() ? folder.Path(name) : throughLink + "/" + name;
    }
    std::vector<wxString> Years() const { return {Year("2023"), Year("2024"), Year("2025")}; }
    long long Counter() { return general.ExecuteScalar("SELECT Ordinal FROM Ordinals"); }

    // The opening as the program runs it: the general database and the years that need it upgraded,
    // then every year made the book's.
    BookYearsResult Open(const WorkProgress& progress = WorkProgress()) {
        if (general.IsOpen()) general.Close();
        GeneralDatabaseState state;
        GeneralDatabaseOptions options;
        options.today = "2025-06-15";
        EXPECT_TRUE(CreateOrUpgradeGeneralDatabase(general, Year(""), state, hooks, options));
        // The program's own step: an older year left out by the finishing is not read.
        finished = FinishInterruptedCreationBeforeTheYears(
            wxFileName(Year("")).GetPath(), state.databaseFileList, state.failedYearFiles, general);
        BookYearsInput input;
        input.databaseFiles = state.databaseFileList;
        input.dataFolderName = "Quendrix";
        input.leftOut = state.failedYearFiles;
        notRead = input.leftOut;
        input.progress = progress;
        BookYearsResult joined = JoinYearsToBook(general, input);
        // What the user is shown of both steps.
        if (!finished.leftOut.empty()) {
            joined.leftOut.Insert(finished.leftOut, 0);
            joined.message = WithCause(finished.message, joined.message);
        }
        return joined;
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

    // New year > Creation of the year `to` from the year `from`, as the program runs it.
    void CreateNextYear(const wxString& from, const wxString& to) {
        NextYearCreationInput input;
        input.oldPath = Year(from);
        input.newPath = Year(to);
        input.generalPath = Year("");
        input.oldLabel = from;
        input.newLabel = to;
        const NextYearCreationResult created = CreateNextYearDatabase(input);
        ASSERT_EQ(created.outcome, NextYearCreationResult::Outcome::Created) << created.error;
    }
    // New year > Update from 2024, the clock in 2024, as the program runs it, 2024 opened as the
    // program opens a year. The second form first opens 2025 read-only, for the checks of what the
    // Update left there.
    NextYearSyncResult UpdateFrom2024(wxSQLite3Database& year2024) {
        OpenDatabase(year2024, Year("2024"));
        return SyncNextYearDatabase(year2024, general, Year("2025"), ExercisePeriodOfLabel("2024", 1, 12));
    }
    NextYearSyncResult UpdateFrom2024(wxSQLite3Database& year2024, wxSQLite3Database& year2025) {
        year2025.Open(Year("2025"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        return UpdateFrom2024(year2024);
    }
    // The same, 2024 closed again, and the three files remembered as the program leaves them.
    NextYearSyncResult UpdateFrom2024AndLeave() {
        NextYearSyncResult synced;
        {
            wxSQLite3Database year2024;
            synced = UpdateFrom2024(year2024);
        }
        RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
        return synced;
    }
    void TwoCopiesRecordUnderTheSameNumbers(bool whileRunning);
    Texts PreviousVersionBookAfterAnUpdate(bool carriedRent, const wxString& backup2025);
    bool OpeningKilledBeforeWrite(int n, TempDataFolder& pristine, const std::vector<wxString>& names);
    void ExpectTheUpdateMovesNothing(const std::vector<wxString>& years, const Texts& rows);
    // 2024 with a checking account and two share accounts, the counter at 62; each pending row a rent
    // (odd number) or a salary (even number) of that date.
    void MakeOldYear(std::initializer_list<std::pair<long long, const char*>> pending);
    PostingResult PostAtTheOpening(const wxString& label, const wxString& today);
    // 2024 with a pending rent of 2025 (51), opened, backed up, New year > Creation of 2025; then
    // `meanwhile` (given the backup's path), the closing, and the backup put back over 2024.
    void CreateThenPutBackARentOfTheOldYear(const std::function<void(const wxString&)>& meanwhile = {}) {
        MakeOldYear({{51, "2025-01-05"}});
        Open();
        TempDataFolder backups;
        const wxString backup = backups.Path("Quendrix2024.db");
        CopyKeepingTimes(Year("2024"), backup);
        CreateNextYear("2024", "2025");
        if (meanwhile) meanwhile(backup);
        RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
        CopyKeepingTimes(backup, Year("2024"));
        ForgetFilesAsLeft();
    }
    // The AIR LIQUIDE a transfer out of the PEA in May 2025 finds held in the years `files`.
    long long AirLiquideHeldForATransfer(const wxArrayString& files) {
        wxSQLite3Database year2025;
        OpenDatabase(year2025, Year("2025"));
        ShareTransfer transfer;
        transfer.fromAccount = "PEA";
        transfer.toAccount = "CTO";
        transfer.date = "2025-05-02";
        transfer.share = "AIR LIQUIDE";
        transfer.quantity = 1000;
        const ShareTransferOutcome given =
            RecordShareTransfer(year2025, general, transfer, files, "Quendrix");
        EXPECT_EQ(given.status, ShareTransferStatus::MoreThanHeld);
        return given.held;
    }
    static wxString NextYearLabelOf(const wxString& label) {
        long year = 0;
        label.ToLong(&year);
        return wxString::Format("%ld", year + 1);
    }

    TempDataFolder folder;
    wxString throughLink; // when set, the data folder is reached through this link
    wxSQLite3Database general;
    UpgradingHooks hooks;
    InterruptedCreationOutcome finished; // of the last Open
    wxArrayString notRead;               // the years the last Open's joining did not read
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
    ASSERT_TRUE(hooks.UpgradeYearDatabase(alone.Path("Quendrix2024.db"), WorkProgress()));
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

// A year of the book put back from a backup taken before the program changed it: it differs from
// the state the program left it in, so it is checked again and the shares are counted with it. A
// book of an earlier version records no state: every year is checked once.
TEST_F(BookYearsTest, AYearOfTheBookPutBackFromABackupIsCheckedAgainAndItsSharesCounted) {
    MakeCurrentYear();
    {
        wxSQLite3Database db;
        db.Open(Year("2025"));
        AddShareOperation(db, 60, "PEA", "2025-02-03", "Buy", "AIR LIQUIDE", 10, 140975, 0);
        AddShareOperation(db, 61, "PEA", "2025-03-03", "No-cost shares addition", "AIR LIQUIDE", 2, 0, 0);
    }
    general.ExecuteUpdate(
        "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
    const auto held = [this] {
        return QueryRows(general, "SELECT Nom, Nombre, PAMP FROM Titres WHERE Nom = 'AIR LIQUIDE'");
    };
    EXPECT_EQ(Open().joined, Files({Year("2025")}));
    EXPECT_EQ(held(), TextList({"AIR LIQUIDE|12|117.479167"}));
    TempDataFolder backups;
    CopyKeepingTimes(Year("2025"), backups.Path("Quendrix2025.db"));

    // The program deletes the no-cost addition, keeps its figures, and closes.
    WriteAsTheProgram(Year("2025"), {"DELETE FROM MouvementsTitres WHERE Ordinal = 61"});
    general.ExecuteUpdate(
        "UPDATE Titres SET Nombre = 10, NombrePamp = 10, PAMP = 140.975 WHERE Nom = 'AIR LIQUIDE'");
    RememberYearsAsLeft(general, Files({Year(""), Year("2025")}), "Quendrix");
    EXPECT_EQ(QueryRows(general, "SELECT State FROM BookYearsAsLeft WHERE Name = 'Quendrix2025.db'"),
              TextList({FileStateAsLeft(Year("2025"))}));
    BookYearsResult opened = Open();
    EXPECT_TRUE(opened.returned.empty());
    EXPECT_FALSE(opened.sharesRecounted);
    EXPECT_EQ(held(), TextList({"AIR LIQUIDE|10|140.975"}));

    CopyKeepingTimes(backups.Path("Quendrix2025.db"), Year("2025"));
    opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.returned, Files({Year("2025")}));
    EXPECT_TRUE(opened.joined.empty());
    EXPECT_TRUE(opened.renumbered.empty());
    EXPECT_TRUE(opened.sharesRecounted);
    EXPECT_EQ(held(), TextList({"AIR LIQUIDE|12|117.479167"}));
    EXPECT_TRUE(Open().returned.empty()) << "checked once";

    // At the next start of the program, in a run of its own.
    const auto nextStart = [this](const wxArrayString& returned) {
        const pid_t child = fork();
        if (child == 0) {
            ForgetFilesAsLeft();
            _exit(Open().returned == returned ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(nextStart(wxArrayString())) << "the program's own writes are recorded as it left them";
    general.ExecuteUpdate("DROP TABLE BookYearsAsLeft");
    EXPECT_TRUE(nextStart(Files({Year("2025")})));
    EXPECT_TRUE(nextStart(wxArrayString())) << "checked once";
}

// A year put back while another program holds the general base's write lock: its shares cannot be
// counted again, and the message says so and names the file in use.
TEST_F(BookYearsTest, ASharesCountKeptByAnotherProgramsLockNamesTheGeneralBase) {
    MakeCurrentYear();
    {
        wxSQLite3Database db;
        db.Open(Year("2025"));
        AddShareOperation(db, 60, "PEA", "2025-02-03", "Buy", "AIR LIQUIDE", 10, 140975, 0);
    }
    general.ExecuteUpdate(
        "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
    ASSERT_EQ(Open().joined, Files({Year("2025")}));
    TempDataFolder backups;
    CopyKeepingTimes(Year("2025"), backups.Path("Quendrix2025.db"));
    WriteAsTheProgram(Year("2025"), {"DELETE FROM MouvementsTitres WHERE Ordinal = 60"});
    RememberYearsAsLeft(general, Files({Year(""), Year("2025")}), "Quendrix");
    CopyKeepingTimes(backups.Path("Quendrix2025.db"), Year("2025"));

    OtherProgramLock other(Year(""));
    ASSERT_TRUE(other.Holds());
    const BookYearsResult opened = Open();
    EXPECT_FALSE(opened.sharesRecounted);
    EXPECT_TRUE(
        opened.message.StartsWith("The shares held and their average costs could not be counted again"))
        << opened.message;
    EXPECT_TRUE(opened.message.EndsWith(FileInUseMessage(Year("")))) << opened.message;
}

// The program writes a year and is killed before its closing; the year is then put back from the
// backup of the last closing, with its times. The year's first write dropped its record: it is checked
// again and its shares counted. When the record cannot be dropped (another program holds the general
// database's write lock), the user's cache keeps the year to be checked again.
TEST_F(BookYearsTest, AYearPutBackAfterACrashIsCheckedAgainAndItsSharesCounted) {
    MakeCurrentYear();
    {
        wxSQLite3Database db;
        db.Open(Year("2025"));
        AddShareOperation(db, 60, "PEA", "2025-02-03", "Buy", "AIR LIQUIDE", 10, 140975, 0);
        AddShareOperation(db, 61, "PEA", "2025-03-03", "No-cost shares addition", "AIR LIQUIDE", 2, 0, 0);
    }
    general.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
    const auto held = [this] {
        return QueryRows(general, "SELECT Nom, Nombre, PAMP FROM Titres WHERE Nom = 'AIR LIQUIDE'");
    };
    const auto recorded = [this] {
        return QueryRows(general, "SELECT COUNT(*) FROM BookYearsAsLeft WHERE Name = 'Quendrix2025.db'");
    };
    ForgetFilesAsLeft();
    EXPECT_EQ(Open().joined, Files({Year("2025")}));
    RememberYearsAsLeft(general, Files({Year(""), Year("2025")}), "Quendrix");
    ASSERT_EQ(recorded(), TextList({"1"}));
    TempDataFolder backups;
    CopyKeepingTimes(Year("2025"), backups.Path("Quendrix2025.db"));

    // The next run: the year is trusted, then written; the program is killed before its closing.
    ForgetFilesAsLeft();
    ASSERT_TRUE(Open().returned.empty());
    WriteAsTheProgram(Year("2025"), {"DELETE FROM MouvementsTitres WHERE Ordinal = 61"});
    general.ExecuteUpdate("UPDATE Titres SET Nombre = 10, NombrePamp = 10, PAMP = 140.975 WHERE Nom = 'AIR LIQUIDE'");
    EXPECT_EQ(recorded(), TextList({"0"})) << "dropped by the year's first write";

    CopyKeepingTimes(backups.Path("Quendrix2025.db"), Year("2025"));
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.returned, Files({Year("2025")}));
    EXPECT_TRUE(opened.sharesRecounted);
    EXPECT_EQ(held(), TextList({"AIR LIQUIDE|12|117.479167"}));
    EXPECT_EQ(recorded(), TextList({"1"})) << "recorded again as checked";

    // Another program holds the general database: the record cannot go. The year is written all the
    // same, noted in the user's cache, and checked again at the next start.
    ForgetFilesAsLeft();
    ASSERT_TRUE(Open().returned.empty());
    TempDataFolder backupsAgain;
    CopyKeepingTimes(Year("2025"), backupsAgain.Path("Quendrix2025.db"));
    {
        OtherProgramLock lock(Year(""));
        WriteAsTheProgram(Year("2025"), {"DELETE FROM MouvementsTitres WHERE Ordinal = 61"});
    }
    EXPECT_EQ(recorded(), TextList({"1"})) << "the record stayed";
    EXPECT_TRUE(IsYearUnrecorded(ResolveFile(Year("2025"))));
    CopyKeepingTimes(backupsAgain.Path("Quendrix2025.db"), Year("2025"));
    ForgetFilesAsLeft();
    EXPECT_EQ(Open().returned, Files({Year("2025")})) << "not trusted on its record";
    EXPECT_FALSE(IsYearUnrecorded(ResolveFile(Year("2025")))) << "recorded again as checked";
    ForgetFilesAsLeft();
    EXPECT_TRUE(Open().returned.empty());

    // Neither the general database nor the user's cache can be written: the write is refused, and the
    // year stays as recorded.
    ForgetFilesAsLeft();
    ASSERT_TRUE(Open().returned.empty());
    const wxString before = Dump(Year("2025"));
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string savedCache = cache ? cache : "";
    ASSERT_TRUE(wxFile(backups.Path("not-a-folder"), wxFile::write).Write("x", 1));
    setenv("XDG_CACHE_HOME", backups.Path("not-a-folder").utf8_str().data(), 1);
    {
        OtherProgramLock lock(Year(""));
        EXPECT_THROW(WriteAsTheProgram(Year("2025"), {"DELETE FROM MouvementsTitres WHERE Ordinal = 61"}),
                     wxSQLite3Exception);
    }
    if (cache)
        setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(Dump(Year("2025")), before);
    ForgetFilesAsLeft();
}

// A data folder reached through a link: SQLite names its files by the link's target, the program by
// the path it was given. The program's own writes are its own all the same: recorded at the closing,
// so the next start reads nothing again.
TEST_F(BookYearsTest, AFolderReachedThroughALinkRecordsTheProgramsOwnWrites) {
    TempDataFolder links;
    throughLink = links.Path("data");
    ASSERT_EQ(::symlink(folder.Path("").utf8_str().data(), throughLink.utf8_str().data()), 0);
    MakeCurrentYear();
    ForgetFilesAsLeft();
    EXPECT_EQ(Open().joined, Files({Year("2025")}));
    WriteAsTheProgram(Year("2025"), {"INSERT INTO Tiers (Tier) VALUES ('Boulangerie')"});
    EXPECT_EQ(StateLeftByThisProcess(ResolveFile(Year("2025"))), FileStateAsLeft(Year("2025")));
    RememberYearsAsLeft(general, Files({Year(""), Year("2025")}), "Quendrix");

    ForgetFilesAsLeft();
    const BookYearsResult next = Open();
    EXPECT_EQ(next.message, "");
    EXPECT_TRUE(next.returned.empty()) << "the program's own write, recorded at its closing";
    EXPECT_FALSE(next.sharesRecounted);
    ForgetFilesAsLeft();
}

// A book whose list of checked years came from a version of other format rules (or of none), which
// found final every year that lacks the index of group items: this version's first start checks and
// upgrades every year once; the next start upgrades none of them and keeps them known final.
TEST_F(BookYearsTest, YearsFoundFinalUnderOtherRulesAreUpgradedOnceAtTheFirstStart) {
    const wxString firstLines[] = {"", "rules\t1\n"};
    for (const wxString& firstLine : firstLines) {
        SCOPED_TRACE(firstLine);
        wxString memo = firstLine;
        for (const wxString& year : Years()) {
            if (wxFileExists(year)) wxRemoveFile(year);
            MakeYearDatabase(year);
            wxSQLite3Database db;
            db.Open(year);
            db.ExecuteUpdate("DROP INDEX MouvementsGroupItems");
            db.Close();
            memo << FileStateAsLeft(year, FileStateView::WithIdentity) << "\t" << ResolvedPath(year) << "\tfinal=1\n";
        }
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(YearFilesMemoPath()).GetPath(), 0700, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFile(YearFilesMemoPath(), wxFile::write).Write(memo));

        hooks.upgraded.clear();
        ForgetFilesAsLeft();
        EXPECT_EQ(Open().message, "");
        EXPECT_EQ(hooks.upgraded, Files({Year("2023"), Year("2024"), Year("2025")}));
        for (const wxString& year : Years()) {
            wxSQLite3Database db;
            db.Open(year);
            EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'MouvementsGroupItems'"), 1)
                << year;
        }

        hooks.upgraded.clear();
        ForgetFilesAsLeft();
        EXPECT_EQ(Open().message, "");
        EXPECT_TRUE(hooks.upgraded.empty()) << "upgraded once";
        for (const wxString& year : Years())
            EXPECT_TRUE(WasFoundInFinalFormat(year)) << year << " known final under these rules";
    }
    ForgetFilesAsLeft();
}

// Two copies of one data folder used apart give the same next numbers, and very often to rows of the
// same account and third party: a salary posted in each, a rent pending in each. Copy A records
// 9001 and 9002 in 2025, copy B in 2024; B's 2024 is put into A, at a start of the program or while
// it runs (a change of year then joins it). The two rows of each number are two transactions: B's
// take new numbers, A's 2025 stays as it was, and New year > Update then moves B's rent into 2025
// beside A's. No row is lost, no number is held twice.
void BookYearsTest::TwoCopiesRecordUnderTheSameNumbers(bool whileRunning) {
    for (const wxString label : {"2024", "2025"}) {
        MakeYearDatabase(Year(label));
        wxSQLite3Database db;
        db.Open(Year(label));
        AddAccount(db, "Compte courant", "Checking", 0);
    }
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 9000");
    Open();
    TempDataFolder otherCopy;
    CopyKeepingTimes(Year("2024"), otherCopy.Path("Quendrix2024.db"));
    RecordSalaryAndRent(Year("2025"), 9001, "2025-05-02", 1234, "2026-01-03", 70000);
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 9002");
    const wxArrayString files = Files({Year(""), Year("2024"), Year("2025")});
    RememberYearsAsLeft(general, files, "Quendrix");
    RecordSalaryAndRent(otherCopy.Path("Quendrix2024.db"), 9001, "2024-05-02", 5678, "2025-03-03", 65000);
    ASSERT_TRUE(wxCopyFile(otherCopy.Path("Quendrix2024.db"), Year("2024")));
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    ASSERT_EQ(SharedNumbers(years).size(), 2u);
    const wxString y2025 = Dump(Year("2025"));

    BookYearsResult joined;
    if (whileRunning) {
        BookYearsInput input;
        input.databaseFiles = files;
        input.dataFolderName = "Quendrix";
        joined = JoinYearsToBook(general, input);
    } else {
        ForgetFilesAsLeft();
        joined = Open();
    }
    EXPECT_EQ(joined.message, "");
    EXPECT_EQ(joined.returned, Files({Year("2024")}));
    EXPECT_EQ(joined.renumbered, Files({Year("2024")}));
    EXPECT_EQ(SharedNumbers(years), Texts());
    EXPECT_GE(Counter(), HighestNumber(years));
    EXPECT_EQ(Dump(Year("2025")), y2025);
    {
        wxSQLite3Database db;
        db.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(QueryRows(db, "SELECT Ordinal, Tier, Montant FROM Mouvements"),
                  TextList({"9003|Tiers 1|5678"}));
        EXPECT_EQ(QueryRows(db, "SELECT Ordinal, Tier, Montant FROM MouvementsEnAttente"),
                  TextList({"9004|Landlord|65000"}));
    }

    // New year > Update from 2024, the clock in 2024.
    wxSQLite3Database year2024, year2025;
    const NextYearSyncResult synced = UpdateFrom2024(year2024, year2025);
    ASSERT_EQ(synced.outcome, NextYearSyncResult::Outcome::Updated) << synced.error;
    EXPECT_EQ(synced.pendingMoved, 1);
    EXPECT_EQ(synced.pendingAlreadyThere, 0);
    EXPECT_EQ(
        QueryRows(year2025, "SELECT DateOperation, Montant FROM MouvementsEnAttente ORDER BY DateOperation"),
        TextList({"2025-03-03|65000", "2026-01-03|70000"}));
    EXPECT_TRUE(ColumnTexts(year2024, "SELECT Ordinal FROM MouvementsEnAttente").empty());
    EXPECT_EQ(SharedNumbers(years), Texts());
    EXPECT_GE(Counter(), HighestNumber(years));
}

TEST_F(BookYearsTest, RowsOfTwoCopiesUnderOneNumberAreTwoTransactionsAtTheOpening) {
    TwoCopiesRecordUnderTheSameNumbers(false);
}

TEST_F(BookYearsTest, RowsOfTwoCopiesUnderOneNumberAreTwoTransactionsAtAChangeOfYear) {
    TwoCopiesRecordUnderTheSameNumbers(true);
}

// Copy A records a rent under 30 and its New year > Creation carries it into 2025 under that number;
// copy B, apart, records its own rent of the same account and landlord under 30 in 2024. B's 2024 put
// into A holds no copy of A's rent (its values are not the ones the creation recorded): B's row takes
// a new number, and the Update then moves it into 2025 beside A's. A year the join or an Update
// only read, its write lock held, stays trusted by the next opening, even after a run ended without
// its closing.
TEST_F(BookYearsTest, ARowOfAnotherCopyUnderTheNumberOfARowTheCreationCarriedIsAnotherTransaction) {
    MakeYearDatabase(Year("2024"));
    {
        wxSQLite3Database db;
        db.Open(Year("2024"));
        AddAccount(db, "Compte courant", "Checking", 0);
    }
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 29");
    Open();
    TempDataFolder otherCopy;
    CopyKeepingTimes(Year("2024"), otherCopy.Path("Quendrix2024.db"));
    const auto rent = [](const wxString& path, const wxString& date, long long cents) {
        wxSQLite3Database db;
        OpenDatabase(db, path);
        WriteTransaction tr(db);
        MovementRow row = Movement(30, "Compte courant", date, cents, "D", "rent");
        row.tier = "Landlord";
        AddMovement(db, MovementTable::Pending, row);
        tr.Commit();
    };
    rent(Year("2024"), "2025-01-03", 70000);
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 30");
    CreateNextYear("2024", "2025");
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    rent(otherCopy.Path("Quendrix2024.db"), "2025-02-03", 65000);
    ASSERT_TRUE(wxCopyFile(otherCopy.Path("Quendrix2024.db"), Year("2024")));
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    ASSERT_EQ(SharedNumbers(years),
              Texts{"30: Quendrix2024 MouvementsEnAttente Quendrix2025 MouvementsEnAttente"});

    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.returned, Files({Year("2024")}));
    EXPECT_EQ(opened.renumbered, Files({Year("2024")}));
    EXPECT_EQ(SharedNumbers(years), Texts());
    // The run ends there without its closing: the join recorded each year as it left it, 2025 only
    // read, and the next opening trusts both.
    ForgetFilesAsLeft();
    EXPECT_EQ(Open().returned, Files({}));

    wxSQLite3Database year2024, year2025;
    const NextYearSyncResult synced = UpdateFrom2024(year2024, year2025);
    ASSERT_EQ(synced.outcome, NextYearSyncResult::Outcome::Updated) << synced.error;
    EXPECT_EQ(synced.pendingMoved, 1);
    EXPECT_EQ(
        QueryRows(year2025, "SELECT DateOperation, Montant FROM MouvementsEnAttente ORDER BY DateOperation"),
        TextList({"2025-01-03|70000", "2025-02-03|65000"}));
    EXPECT_EQ(SharedNumbers(years), Texts());

    // The closing; then a run whose New year > Update finds the next year up to date writes neither
    // year, and ends without its closing: the next opening trusts both.
    year2024.Close();
    year2025.Close();
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    ForgetFilesAsLeft();
    EXPECT_TRUE(Open().returned.empty());
    wxSQLite3Database upToDate;
    const NextYearSyncResult again = UpdateFrom2024(upToDate);
    EXPECT_EQ(again.outcome, NextYearSyncResult::Outcome::UpToDate) << again.error;
    upToDate.Close();
    ForgetFilesAsLeft();
    EXPECT_EQ(Open().returned, Files({}));
}

// The rows of a transaction table of a year, by their note: "<note>|<amount>".
Texts NotesOf(const wxString& path, const char* table) {
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    return ColumnTexts(db,
                       wxString("SELECT Note || '|' || Montant FROM ") + table + " ORDER BY Note, Montant");
}

// Every rent and salary of 2024 and 2025, posted or pending, each as "<note>|<amount>".
Texts RentsAndSalaries(const std::vector<wxString>& years) {
    Texts all;
    for (const wxString& path : years)
        for (const char* table : {"Mouvements", "MouvementsEnAttente"}) {
            const Texts rows = NotesOf(path, table);
            all.insert(all.end(), rows.begin(), rows.end());
        }
    std::sort(all.begin(), all.end());
    return all;
}

// The folder put back as `pristine` holds it, then a start of the program killed before its `n`th
// write, in a process of its own. True when the opening ran to its end before that write.
bool BookYearsTest::OpeningKilledBeforeWrite(int n, TempDataFolder& pristine,
                                             const std::vector<wxString>& names) {
    if (general.IsOpen()) general.Close();
    for (const wxString& name : names) {
        wxRemoveFile(folder.Path(name) + "-journal");
        wxRemoveFile(folder.Path(name));
        CopyKeepingTimes(pristine.Path(name), folder.Path(name));
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "no process for the opening";
        return true;
    }
    if (child == 0) {
        ForgetFilesAsLeft();
        FullDisk disk;
        disk.ExitBeforeWrite(n);
        Open();
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    return !WIFEXITED(status) || WEXITSTATUS(status) == 1;
}

// 2024 with a checking account and two share accounts, its counter at 62.
void BookYearsTest::MakeOldYear(std::initializer_list<std::pair<long long, const char*>> pending) {
    MakeYearDatabase(Year("2024"));
    wxSQLite3Database db;
    db.Open(Year("2024"));
    AddAccount(db, "Compte courant", "Checking", 0);
    AddAccount(db, "PEA", "Stocks", 1);
    AddAccount(db, "CTO", "Stocks", 2);
    for (const auto& [number, date] : pending) {
        MovementRow row = Movement(number, "Compte courant", date, number % 2 ? -100000 : 247000,
                                   number % 2 ? "D" : "C", number % 2 ? "rent" : "salary");
        row.tier = number % 2 ? "Landlord" : "Employer";
        AddMovement(db, MovementTable::Pending, row);
    }
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 62");
}

// The posting of the opening, the clock on `today` and the year `label` open, as the program runs it.
PostingResult BookYearsTest::PostAtTheOpening(const wxString& label, const wxString& today) {
    wxSQLite3Database year;
    OpenDatabase(year, Year(label));
    return PostDuePendingTransactions(year, general, today, ExercisePeriodOfLabel(label, 1, 12),
                                      Year(NextYearLabelOf(label)));
}

// New year > Creation on 2024-12-20 carries the pending rents and salaries of 2025; the opening of
// 2025 on 2025-03-15 posts those due under new numbers. 2024 is then put back from a backup taken
// before the creation, its rows holding exactly what the creation recorded: the opening takes them out
// of 2024, so the Update moves nothing again and the next opening posts nothing again: every rent and
// salary stands once. With the rent of April changed in 2025 since, and a cut-off reaching it while
// 2024 is open (a late opening of 2024), the copy of 2024 is not posted into 2025 either.
TEST_F(BookYearsTest, ABackupOfTheOldYearFromBeforeTheCreationBringsNoCarriedRowBack) {
    MakeOldYear(
        {{51, "2025-01-05"}, {52, "2025-01-25"}, {53, "2025-02-05"}, {54, "2025-02-25"}, {55, "2025-04-05"}});
    Open();
    TempDataFolder backups;
    CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
    CreateNextYear("2024", "2025");
    const PostingResult posted = PostAtTheOpening("2025", "2025-03-15");
    ASSERT_FALSE(posted.failed) << posted.error;
    ASSERT_EQ(posted.postedInOpenYear, 4);
    WriteAsTheProgram(Year("2025"), {"UPDATE MouvementsEnAttente SET Montant = -120000 WHERE Ordinal = 55"});
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    const Texts once = RentsAndSalaries({Year("2024"), Year("2025")});
    ASSERT_EQ(once,
              (Texts{"rent|-100000", "rent|-100000", "rent|-120000", "salary|247000", "salary|247000"}));

    CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(opened.returned, Files({Year("2024")}));
    EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), Texts())
        << "no moved row left in the year it left";
    EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), once);

    const PostingResult late = PostAtTheOpening("2024", "2025-04-10");
    EXPECT_FALSE(late.failed);
    EXPECT_EQ(late.postedInNextYear, 0);
    wxSQLite3Database year2024;
    const NextYearSyncResult synced = UpdateFrom2024(year2024);
    ASSERT_NE(synced.outcome, NextYearSyncResult::Outcome::Failed) << synced.error;
    EXPECT_EQ(synced.pendingMoved + synced.pendingAlreadyThere + synced.postedMoved, 0);
    year2024.Close();
    EXPECT_EQ(PostAtTheOpening("2025", "2025-04-10").postedInOpenYear, 1) << "April's rent, once";
    EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), once);
    EXPECT_EQ(SharedNumbers({Year("2024"), Year("2025")}), Texts());
}

// A pending row recorded in 2024 after the creation leaves for 2025 by New year > Update, or by the
// posting of an opening of 2024 whose cut-off reaches its date; a backup of 2024 taken before that
// move is put back. The move's record in 2025 takes the row out of 2024 at the opening: the next
// Update and the next posting do not move it a second time.
TEST_F(BookYearsTest, ABackupFromBeforeAnUpdateOrAPostingIntoTheNextYearBringsNoMovedRowBack) {
    for (const bool byUpdate : {true, false}) {
        SCOPED_TRACE(byUpdate ? "moved by the Update" : "posted into the next year");
        TearDownBook();
        MakeOldYear({});
        Open();
        CreateNextYear("2024", "2025");
        {
            wxSQLite3Database db;
            OpenDatabase(db, Year("2024"));
            WriteTransaction tr(db);
            MovementRow rent = Movement(63, "Compte courant", "2025-01-05", -100000, "D", "rent");
            rent.tier = "Landlord";
            AddMovement(db, MovementTable::Pending, rent);
            tr.Commit();
        }
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 63");
        TempDataFolder backups;
        CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
        if (byUpdate) {
            wxSQLite3Database year2024;
            ASSERT_EQ(UpdateFrom2024(year2024).pendingMoved, 1);
        } else {
            ASSERT_EQ(PostAtTheOpening("2024", "2025-01-10").postedInNextYear, 1);
        }
        RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
        const Texts once = RentsAndSalaries({Year("2024"), Year("2025")});
        ASSERT_EQ(once, Texts{"rent|-100000"});

        CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
        ForgetFilesAsLeft();
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), once);
        EXPECT_EQ(PostAtTheOpening("2024", "2025-01-10").postedInNextYear, 0);
        wxSQLite3Database year2024;
        const NextYearSyncResult synced = UpdateFrom2024(year2024);
        EXPECT_EQ(synced.pendingMoved + synced.postedMoved, 0) << synced.error;
        EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), once);
    }
}

// A row of `table` of the year `label`, numbered `number`, of the Phone Co or the landlord; each has a
// note of its own, so that it is known wherever it moved.
void AddRow(const wxString& path, MovementTable table, long long number, const wxString& date,
            long long cents, const wxString& tier, const wxString& note) {
    wxSQLite3Database db;
    OpenDatabase(db, path);
    WriteTransaction tr(db);
    MovementRow row = Movement(number, "Compte courant", date, cents, "D", note);
    row.tier = tier;
    AddMovement(db, table, row);
    tr.Commit();
}

// Every row of the years, posted or pending, each as "<table> <note>|<amount>": where a move left it.
Texts RowsByTable(const std::vector<wxString>& years) {
    Texts all;
    for (const wxString& path : years)
        for (const char* table : {"Mouvements", "MouvementsEnAttente"})
            for (const wxString& row : NotesOf(path, table))
                all.push_back(wxString(table) + " " + row);
    std::sort(all.begin(), all.end());
    return all;
}

// New year > Update from 2024 moves nothing: every row of `years` stays where it is.
void BookYearsTest::ExpectTheUpdateMovesNothing(const std::vector<wxString>& years, const Texts& rows) {
    wxSQLite3Database year2024;
    const NextYearSyncResult synced = UpdateFrom2024(year2024);
    EXPECT_EQ(synced.pendingMoved + synced.postedMoved, 0) << synced.error;
    year2024.Close();
    EXPECT_EQ(RowsByTable(years), rows);
}

// After the creation of 2025, 2024 gains a pending rent of January 2025 (63) and posted Phone Co bills
// of February and March 2025 (64, 65), which New year > Update moves into 2025 under new numbers (or
// the posting of an opening of 2024 on 10 January posts the rent into 2025's file). Backups of both
// years are taken before the move. Then:
// - 2025 alone is put back: the moved rows are in neither file, unless the joining brings them back
//   into 2025 as the move wrote them, named to the user; the next opening names nothing;
// - then 2024's backup from before that move: still once, and nothing moves a second time;
// - or both years are put back and the rent deleted in 2024: neither file holds the record, and the
//   rent stays deleted after two openings.
TEST_F(BookYearsTest, AMovedRowComesBackOnceWhicheverYearsFileComesBack) {
    const struct {
        const char* what;
        bool byUpdate;    // else the rent is posted into 2025's file
        bool bothPutBack; // both years put back, then the rent deleted in 2024
    } cases[] = {
        {"moved by the Update, 2025 put back, then 2024", true, false},
        {"posted into the next year, 2025 put back, then 2024", false, false},
        {"moved by the Update, both put back, the rent deleted since", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownBook();
        MakeOldYear({});
        Open();
        CreateNextYear("2024", "2025");
        AddRow(Year("2024"), MovementTable::Pending, 63, "2025-01-05", -100000, "Landlord", "rent");
        AddRow(Year("2024"), MovementTable::Posted, 64, "2025-02-15", -3000, "Phone Co", "phone of February");
        AddRow(Year("2024"), MovementTable::Posted, 65, "2025-03-15", -3000, "Phone Co", "phone of March");
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 65");
        TempDataFolder backups;
        for (const char* label : {"2024", "2025"})
            CopyKeepingTimes(Year(label), backups.Path(wxString("Quendrix") + label + ".db"));
        if (c.byUpdate) {
            wxSQLite3Database year2024;
            const NextYearSyncResult synced = UpdateFrom2024(year2024);
            ASSERT_EQ(synced.pendingMoved + synced.postedMoved, 3) << synced.error;
        } else {
            ASSERT_EQ(PostAtTheOpening("2024", "2025-01-10").postedInNextYear, 1);
        }
        RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
        const std::vector<wxString> years = {Year("2024"), Year("2025")};
        const Texts moved = RowsByTable(years);
        ASSERT_EQ(moved.size(), 3u);

        if (c.bothPutBack) {
            for (const char* label : {"2024", "2025"})
                CopyKeepingTimes(backups.Path(wxString("Quendrix") + label + ".db"), Year(label));
            ForgetFilesAsLeft();
            const BookYearsResult opened = Open();
            EXPECT_EQ(opened.message, "");
            EXPECT_EQ(opened.broughtBack, "");
            EXPECT_EQ(RentsAndSalaries(years),
                      (Texts{"phone of February|-3000", "phone of March|-3000", "rent|-100000"}));
            WriteAsTheProgram(Year("2024"), {"DELETE FROM MouvementsEnAttente WHERE Note = 'rent'"});
            for (int opening = 0; opening < 2; ++opening) {
                ForgetFilesAsLeft();
                const BookYearsResult again = Open();
                EXPECT_EQ(again.message, "");
                EXPECT_EQ(again.broughtBack, "");
                EXPECT_EQ(RentsAndSalaries(years),
                          (Texts{"phone of February|-3000", "phone of March|-3000"}));
            }
            continue;
        }

        CopyKeepingTimes(backups.Path("Quendrix2025.db"), Year("2025"));
        ForgetFilesAsLeft();
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(opened.possibleDoubles, "");
        EXPECT_EQ(RowsByTable(years), moved) << "each where the move wrote it";
        EXPECT_EQ(SharedNumbers(years), Texts());
        EXPECT_EQ(opened.broughtBackRows.size(), c.byUpdate ? 3u : 1u);
        // Named in the user's order of dates (day first in this book), with the user's separator.
        EXPECT_NE(opened.broughtBack.Find("2025, Compte courant, 05-01-2025, Landlord, -1000,00"),
                  wxNOT_FOUND)
            << opened.broughtBack;
        if (c.byUpdate) {
            EXPECT_NE(opened.broughtBack.Find("2025, Compte courant, 15-03-2025, Phone Co, -30,00"),
                      wxNOT_FOUND)
                << opened.broughtBack;
        }
        EXPECT_EQ(Open().broughtBack, "") << "named once";

        CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
        ForgetFilesAsLeft();
        const BookYearsResult old = Open();
        EXPECT_EQ(old.message, "");
        EXPECT_EQ(old.broughtBack, "");
        EXPECT_EQ(old.possibleDoubles, "");
        EXPECT_EQ(RowsByTable(years), moved);
        EXPECT_EQ(PostAtTheOpening("2024", "2025-01-10").postedInNextYear, 0);
        wxSQLite3Database year2024;
        const NextYearSyncResult synced = UpdateFrom2024(year2024);
        EXPECT_EQ(synced.pendingMoved + synced.pendingAlreadyThere, 0) << synced.error;
        EXPECT_EQ(synced.postedMoved, c.byUpdate ? 0 : 2) << "only the bills the posting left in 2024";
        year2024.Close();
        EXPECT_EQ(RowsByTable(years), moved);
        EXPECT_EQ(SharedNumbers(years), Texts());
    }
}

// The rent moved by New year > Update took 64 in 2025; 2025 is then put back from a backup taken
// before, and another copy of the book had recorded a row of its own under 64 in it. The rent comes
// back under a new number, which the counter then stands above.
TEST_F(BookYearsTest, ARowBroughtBackUnderANumberItsYearHoldsTakesANewOneTheCounterStandsAbove) {
    MakeOldYear({});
    Open();
    CreateNextYear("2024", "2025");
    AddRow(Year("2024"), MovementTable::Pending, 63, "2025-01-05", -100000, "Landlord", "rent");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 63");
    TempDataFolder backups;
    CopyKeepingTimes(Year("2025"), backups.Path("Quendrix2025.db"));
    ASSERT_EQ(UpdateFrom2024AndLeave().pendingMoved, 1);
    ASSERT_EQ(Counter(), 64);
    CopyKeepingTimes(backups.Path("Quendrix2025.db"), Year("2025"));
    AddRow(Year("2025"), MovementTable::Pending, 64, "2025-06-01", -500, "Baker", "bread");
    ForgetFilesAsLeft();
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_NE(opened.broughtBack.Find("Landlord"), wxNOT_FOUND) << opened.broughtBack;
    EXPECT_EQ(RowsByTable(years), (Texts{"MouvementsEnAttente bread|-500", "MouvementsEnAttente rent|-100000"}));
    EXPECT_EQ(SharedNumbers(years), Texts());
    EXPECT_GE(Counter(), HighestNumber(years));
}

// Before 2025 existed, the opening of 2024 on 10 January 2025 posted its pending rent of 5 January
// within 2024 under a new number; 2025 was then created and New year > Update moved the posted rent
// there. 2024 is put back from a backup taken before the posting: its pending rent is the same
// transaction, followed through the posting, and leaves it. The rent stands once, and no later
// posting or Update moves it again.
TEST_F(BookYearsTest, ARowPostedWithinTheOldYearThenMovedIsKnownInABackupFromBeforeThePosting) {
    MakeOldYear({});
    Open();
    AddRow(Year("2024"), MovementTable::Pending, 63, "2025-01-05", -100000, "Landlord", "rent");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 63");
    TempDataFolder backups;
    CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
    const PostingResult posted = PostAtTheOpening("2024", "2025-01-10");
    ASSERT_EQ(posted.postedInOpenYear, 1) << posted.error;
    CreateNextYear("2024", "2025");
    ASSERT_EQ(UpdateFrom2024AndLeave().postedMoved, 1);
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    ASSERT_EQ(RowsByTable(years), Texts{"Mouvements rent|-100000"});

    CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(RowsByTable(years), Texts{"Mouvements rent|-100000"});
    EXPECT_EQ(PostAtTheOpening("2024", "2025-01-20").postedInNextYear, 0);
    wxSQLite3Database year2024;
    const NextYearSyncResult synced = UpdateFrom2024(year2024);
    EXPECT_EQ(synced.pendingMoved + synced.pendingAlreadyThere + synced.postedMoved, 0) << synced.error;
    year2024.Close();
    EXPECT_EQ(RowsByTable(years), Texts{"Mouvements rent|-100000"});
}

// The pending cut-off moved forward in December 2024 posts the rent of 5 January 2025 within 2024
// under its own number; 2025 is created and New year > Update moves the posted rent there. 2024 is
// put back from a backup taken before the cut-off changed: its pending rent, under the number the
// record names in the other table, is the same transaction and leaves it.
TEST_F(BookYearsTest, ARowTheCutOffMovedToTheOtherTableIsKnownInABackupFromBefore) {
    MakeOldYear({});
    Open();
    AddRow(Year("2024"), MovementTable::Pending, 63, "2025-01-05", -100000, "Landlord", "rent");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 63");
    TempDataFolder backups;
    CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
    {
        wxSQLite3Database year2024;
        OpenDatabase(year2024, Year("2024"));
        SharedLists lists;
        ASSERT_EQ(ApplyPendingCutoff(year2024, "2024-12-20", "2025-01-10", lists).moved, 1u);
    }
    CreateNextYear("2024", "2025");
    ASSERT_EQ(UpdateFrom2024AndLeave().postedMoved, 1);
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    ASSERT_EQ(RowsByTable(years), Texts{"Mouvements rent|-100000"});

    CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(RowsByTable(years), Texts{"Mouvements rent|-100000"});
}

// Two copies of the book as it stood after New year > Creation; on the other computer, Update moved
// the Phone Co bills of 2025 from 2024 into 2025. That 2025 is put into this copy, whose 2024, trusted,
// still holds the bills: they leave 2024, and the next Update moves nothing.
TEST_F(BookYearsTest, CopiesUsedApartHoldEveryMovedRowOnce) {
    MakeOldYear({});
    Open();
    CreateNextYear("2024", "2025");
    AddRow(Year("2024"), MovementTable::Posted, 63, "2025-02-15", -3000, "Phone Co", "phone of February");
    AddRow(Year("2024"), MovementTable::Posted, 64, "2025-03-15", -3000, "Phone Co", "phone of March");
    AddRow(Year("2025"), MovementTable::Pending, 65, "2025-04-15", -3000, "Phone Co", "phone of April");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 65");
    Open();
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    general.Close();
    TempDataFolder thisCopy;
    for (const char* label : {"", "2024", "2025"})
        CopyKeepingTimes(Year(label), thisCopy.Path(wxString("Quendrix") + label + ".db"));
    {
        wxSQLite3Database year2024;
        OpenDatabase(general, Year(""));
        ASSERT_EQ(UpdateFrom2024(year2024).postedMoved, 2);
    }
    general.Close();
    TempDataFolder otherComputer;
    CopyKeepingTimes(Year("2025"), otherComputer.Path("Quendrix2025.db"));
    for (const char* label : {"", "2024", "2025"})
        CopyKeepingTimes(thisCopy.Path(wxString("Quendrix") + label + ".db"), Year(label));
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    ASSERT_EQ(NotesOf(Year("2024"), "Mouvements"),
              (Texts{"phone of February|-3000", "phone of March|-3000"}));

    CopyKeepingTimes(otherComputer.Path("Quendrix2025.db"), Year("2025"));
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(opened.broughtBack, "");
    const Texts once = {"Mouvements phone of February|-3000", "Mouvements phone of March|-3000",
                        "MouvementsEnAttente phone of April|-3000"};
    EXPECT_EQ(RowsByTable(years), once);
    EXPECT_EQ(SharedNumbers(years), Texts());
    ExpectTheUpdateMovesNothing(years, once);
}

// Two copies of the book as it stood after New year > Creation of 2025 are used apart, and each gives
// the same numbers from its own counter. The desktop records two pharmacy bills pending in 2024 (63:
// 3 January 2025; 64: 3 March), the laptop four Phone Co bills (63 to 66); in each, the opening of 2024
// on 10 January posts the first into 2025's file and New year > Update moves the others. One copy's
// 2025 is then put into the other's folder, at a start or while the program runs. Every bill stands
// once: the moves the receiving copy made are brought back into 2025 and named, beside the other
// copy's move under the same number. The desktop's bakery row of 21 December 2024, under the number
// the laptop moved its March bill from, shares no more than its account with it: kept, not named; of
// the bill's amount, it may be the bill: named beside it. Either keeps its number, the user never put
// its year back. When both copies moved the same rent, it stays one move.
TEST_F(BookYearsTest, MovesTwoCopiesMadeUnderOneNumberAreEachKeptOnce) {
    const struct {
        const char* what;
        long long bakery; // the amount of the desktop's bakery row, recorded before its opening; 0: none
        bool laptopIntoDesktop;
        bool whileRunning;
    } cases[] = {
        {"the laptop's 2025 into the desktop's book, at a start", 0, true, false},
        {"the same, the desktop with its bakery row", -500, true, false},
        {"the same, while the program runs", -500, true, true},
        {"the same, the bakery row of the bill's amount", -3000, true, false},
        {"the desktop's 2025 into the laptop's book", -500, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownBook();
        MakeOldYear({});
        Open();
        CreateNextYear("2024", "2025");
        AddRow(Year("2024"), MovementTable::Pending, 60, "2025-01-20", -100000, "Landlord", "rent");
        Open();
        const wxArrayString files = Files({Year(""), Year("2024"), Year("2025")});
        RememberYearsAsLeft(general, files, "Quendrix");
        general.Close();
        TempDataFolder parted, laptop, desktop;
        const auto copy = [this](const wxString& from, TempDataFolder& to) {
            for (const char* label : {"", "2024", "2025"}) {
                const wxString name = wxString("Quendrix") + label + ".db";
                CopyKeepingTimes(from.empty() ? Year(label) : from + "/" + name, to.Path(name));
            }
        };
        const auto restore = [this](TempDataFolder& from) {
            for (const char* label : {"", "2024", "2025"})
                CopyKeepingTimes(from.Path(wxString("Quendrix") + label + ".db"), Year(label));
        };
        copy("", parted);
        // Each copy's own work, from the parted folder, in the book's folder.
        const auto work = [&](bool isLaptop) {
            restore(parted);
            ForgetFilesAsLeft();
            EXPECT_TRUE(Open().returned.empty()) << "the copy's own years";
            if (isLaptop) {
                AddRow(Year("2024"), MovementTable::Pending, 63, "2025-01-03", -3000, "Phone Co",
                       "phone of January");
                AddRow(Year("2024"), MovementTable::Pending, 64, "2025-02-15", -3000, "Phone Co",
                       "phone of February");
                AddRow(Year("2024"), MovementTable::Pending, 65, "2025-03-15", -3000, "Phone Co",
                       "phone of March");
                AddRow(Year("2024"), MovementTable::Pending, 66, "2025-04-15", -3000, "Phone Co",
                       "phone of April");
                general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 66");
            } else {
                AddRow(Year("2024"), MovementTable::Pending, 63, "2025-01-03", -2000, "Pharmacy",
                       "pharmacy of January");
                AddRow(Year("2024"), MovementTable::Pending, 64, "2025-03-03", -2500, "Pharmacy",
                       "pharmacy of March");
                general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 64");
                if (c.bakery) {
                    AddRow(Year("2024"), MovementTable::Posted, 65, "2024-12-21", c.bakery, "Bakery",
                           "bread");
                    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 65");
                }
            }
            ASSERT_EQ(PostAtTheOpening("2024", "2025-01-10").postedInNextYear, 1);
            wxSQLite3Database year2024;
            const NextYearSyncResult synced = UpdateFrom2024(year2024);
            ASSERT_EQ(synced.pendingMoved, isLaptop ? 4 : 2) << synced.error;
            year2024.Close();
            RememberYearsAsLeft(general, files, "Quendrix");
            general.Close();
            copy("", isLaptop ? laptop : desktop);
        };
        work(true);
        work(false);
        TempDataFolder& receiving = c.laptopIntoDesktop ? desktop : laptop;
        TempDataFolder& giving = c.laptopIntoDesktop ? laptop : desktop;
        restore(receiving);
        CopyKeepingTimes(giving.Path("Quendrix2025.db"), Year("2025"));
        OpenDatabase(general, Year(""));
        BookYearsResult joined;
        if (c.whileRunning) {
            BookYearsInput input;
            input.databaseFiles = files;
            input.dataFolderName = "Quendrix";
            joined = JoinYearsToBook(general, input);
        } else {
            ForgetFilesAsLeft();
            joined = Open();
        }
        EXPECT_EQ(joined.message, "");
        EXPECT_EQ(joined.returned, Files({Year("2025")}));
        const std::vector<wxString> years = {Year("2024"), Year("2025")};
        Texts once = {"Mouvements pharmacy of January|-2000",
                      "Mouvements phone of January|-3000",
                      "MouvementsEnAttente pharmacy of March|-2500",
                      "MouvementsEnAttente phone of April|-3000",
                      "MouvementsEnAttente phone of February|-3000",
                      "MouvementsEnAttente phone of March|-3000",
                      "MouvementsEnAttente rent|-100000"};
        if (c.bakery && c.laptopIntoDesktop)
            once.push_back(wxString::Format("Mouvements bread|%lld", c.bakery));
        std::sort(once.begin(), once.end());
        EXPECT_EQ(RowsByTable(years), once);
        EXPECT_EQ(SharedNumbers(years), Texts());
        EXPECT_GE(Counter(), HighestNumber(years));
        // The receiving copy's own moves come back, named, beside the other copy's move under the
        // same number where there is one.
        const char* const brought = c.laptopIntoDesktop ? "Pharmacy" : "Phone Co";
        EXPECT_EQ(joined.broughtBackRows.size(), c.laptopIntoDesktop ? 2u : 4u) << joined.broughtBack;
        for (const BroughtBackRow& row : joined.broughtBackRows)
            EXPECT_EQ(row.text.party, brought);
        EXPECT_NE(joined.broughtBack.Find(c.laptopIntoDesktop
                                              ? "2025, Compte courant, 03-01-2025, Pharmacy, -20,00"
                                              : "2025, Compte courant, 03-01-2025, Phone Co, -30,00"),
                  wxNOT_FOUND)
            << joined.broughtBack;
        EXPECT_EQ(joined.broughtBackRows[0].beside.party, c.laptopIntoDesktop ? "Phone Co" : "Pharmacy");
        if (c.bakery == -3000) {
            EXPECT_NE(
                joined.possibleDoubles.Find("2024, Compte courant, 21-12-2024, Bakery, -30,00\n    moved: "
                                            "2025, Compte courant, 15-03-2025, Phone Co, -30,00"),
                wxNOT_FOUND)
                << joined.possibleDoubles;
        } else {
            EXPECT_EQ(joined.possibleDoubles, "") << "the bakery row is another transaction";
        }
        if (c.bakery && c.laptopIntoDesktop) {
            wxSQLite3Database db;
            db.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
            EXPECT_EQ(ColumnTexts(db, "SELECT Ordinal FROM Mouvements WHERE Note = 'bread'"), Texts{"65"});
        }
        EXPECT_EQ(joined.broughtBack.Find("Landlord"), wxNOT_FOUND) << "both moved the same rent: one move";
        // Settled: the next opening, and the next Update, change nothing.
        ForgetFilesAsLeft();
        const BookYearsResult again = Open();
        EXPECT_EQ(again.broughtBack, "");
        EXPECT_EQ(again.possibleDoubles, "");
        ExpectTheUpdateMovesNothing(years, once);
    }
}

// 2024's due pending rent posted into 2025 at its opening, then its posted Phone Co bills of 2025 moved
// by New year > Update: the records of two tables under one receiving table, the rent's written first
// under the highest number. 2024's records are then written again in the reverse order (a file whose
// records another copy wrote in its own order). Both files hold the same moves: the opening finds
// nothing to take out or bring back.
TEST_F(BookYearsTest, RecordsReadOutOfNumberOrderAreTheSameMoves) {
    MakeOldYear({});
    Open();
    CreateNextYear("2024", "2025");
    AddRow(Year("2024"), MovementTable::Pending, 66, "2025-01-05", -100000, "Landlord", "rent");
    AddRow(Year("2024"), MovementTable::Posted, 63, "2025-02-15", -3000, "Phone Co", "phone of February");
    AddRow(Year("2024"), MovementTable::Posted, 64, "2025-03-15", -3000, "Phone Co", "phone of March");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 66");
    ASSERT_EQ(PostAtTheOpening("2024", "2025-01-10").postedInNextYear, 1);
    ASSERT_EQ(UpdateFrom2024AndLeave().postedMoved, 2);
    WriteAsTheProgram(Year("2024"), {"CREATE TABLE Reversed AS SELECT * FROM MovedRows ORDER BY rowid DESC",
                                     "DELETE FROM MovedRows", "INSERT INTO MovedRows SELECT * FROM Reversed",
                                     "DROP TABLE Reversed"});
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    const Texts moved = RowsByTable(years);
    ASSERT_EQ(moved.size(), 3u);
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.returned, Files({Year("2024")})) << "read for its records";
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.broughtBack, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(RowsByTable(years), moved);
}

// 2024's Phone Co bill of March 2025 leaves for 2025 by New year > Update; 2024 is then put back from a
// backup taken before, in which the bill was changed since (the user's own change, one field or
// several). The backup's row is kept, under a number of its own, and named beside the bill that moved:
// the user judges whether it is the same transaction.
TEST_F(BookYearsTest, ACopyChangedSinceIsKeptAndNamedBesideTheRowThatMoved) {
    const struct {
        const char* what;
        const char* change;
        const char* keptLine;
    } cases[] = {
        {"its amount", "UPDATE Mouvements SET Montant = -3500",
         "2024, Compte courant, 15-03-2025, Phone Co, -35,00"},
        {"its third party", "UPDATE Mouvements SET Tier = 'Mobile Co'",
         "2024, Compte courant, 15-03-2025, Mobile Co, -30,00"},
        {"its date", "UPDATE Mouvements SET DateOperation = '2025-03-16'",
         "2024, Compte courant, 16-03-2025, Phone Co, -30,00"},
        {"its amount and date", "UPDATE Mouvements SET Montant = -3500, DateOperation = '2025-03-16'",
         "2024, Compte courant, 16-03-2025, Phone Co, -35,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownBook();
        MakeOldYear({});
        Open();
        CreateNextYear("2024", "2025");
        AddRow(Year("2024"), MovementTable::Posted, 63, "2025-03-15", -3000, "Phone Co", "phone of March");
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 63");
        TempDataFolder backups;
        CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
        ASSERT_EQ(UpdateFrom2024AndLeave().postedMoved, 1);
        WriteAsTheProgram(backups.Path("Quendrix2024.db"), {c.change});
        CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
        ForgetFilesAsLeft();
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_NE(
            opened.possibleDoubles.Find(wxString(c.keptLine) +
                                        "\n    moved: 2025, Compte courant, 15-03-2025, Phone Co, -30,00"),
            wxNOT_FOUND)
            << opened.possibleDoubles;
        const std::vector<wxString> years = {Year("2024"), Year("2025")};
        EXPECT_EQ(RowsByTable({Year("2024")}).size(), 1u) << "kept";
        EXPECT_EQ(SharedNumbers(years), Texts());
        EXPECT_GE(Counter(), HighestNumber(years));
        EXPECT_EQ(Open().possibleDoubles, "") << "named once";
    }
}

// New year > Creation carried the rent into 2025, and 2024's backup was taken then; 2025, made by
// mistake, is deleted, 2024 put back from before the creation, and 2025 made again, the rent carried a
// second time, as another move of the same row. The backup of 2024 from before the deletion is then
// put back: its record and 2025's are one move, the same row left with the same values: the rent
// stands once, nothing is brought back nor named.
TEST_F(BookYearsTest, AYearMadeAgainByCreationHoldsTheSameMoveAsTheOldYearsBackup) {
    MakeOldYear({{51, "2025-01-05"}});
    Open();
    TempDataFolder backups;
    CopyKeepingTimes(Year("2024"), backups.Path("before creation.db"));
    CreateNextYear("2024", "2025");
    CopyKeepingTimes(Year("2024"), backups.Path("before deletion.db"));
    ASSERT_TRUE(wxRemoveFile(Year("2025")));
    CopyKeepingTimes(backups.Path("before creation.db"), Year("2024"));
    ForgetFilesAsLeft();
    Open();
    CreateNextYear("2024", "2025");
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    ASSERT_EQ(RentsAndSalaries(years), Texts{"rent|-100000"});

    CopyKeepingTimes(backups.Path("before deletion.db"), Year("2024"));
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.broughtBack, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(RentsAndSalaries(years), Texts{"rent|-100000"});
    EXPECT_EQ(SharedNumbers(years), Texts());
}

// The records of an earlier version, keyed by the row's number, are kept when the table is brought to
// this version's form, without identity; two moves under one number are then both kept.
TEST_F(BookYearsTest, RecordsOfAnEarlierVersionAreKeptByTheUpgradeAndMovesUnderOneNumberBothStay) {
    general.ExecuteUpdate(
        "CREATE TABLE CarriedRows (TableName TEXT NOT NULL, Ordinal INTEGER NOT NULL, YearFrom "
        "TEXT NOT NULL, YearTo TEXT NOT NULL, RowValues TEXT, PRIMARY KEY (TableName, "
        "Ordinal, YearFrom, YearTo))");
    general.ExecuteUpdate(
        "INSERT INTO CarriedRows VALUES ('MouvementsEnAttente', 64, '2024', '2025', 'Montant=1'), "
        "('Mouvements', 63, '2024', '2025', 'Montant=2')");
    {
        WriteTransaction tr(general);
        MakeMoveRecordTable(general, "main", kGeneralMoveRecordTable);
        tr.Commit();
    }
    EXPECT_EQ(
        QueryRows(general,
                  "SELECT quote(MoveId), TableName, Ordinal, RowValues FROM CarriedRows ORDER BY rowid"),
        TextList({"NULL|MouvementsEnAttente|64|Montant=1", "NULL|Mouvements|63|Montant=2"}));
    const MoveId first = NewMoveId(), second = NewMoveId();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_NE(first, second);
    for (const MoveId& id : {first, second}) {
        wxSQLite3Statement st = general.PrepareStatement(
            "INSERT INTO CarriedRows (MoveId, TableName, Ordinal, YearFrom, YearTo, RowValues) VALUES (?, "
            "'MouvementsEnAttente', 64, '2024', '2025', 'Montant=3')");
        st.Bind(1, reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
        st.ExecuteUpdate();
    }
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM CarriedRows WHERE Ordinal = 64"), 3);
}

// The records of moves in `path` as the previous version kept them: by table, number and years, with the
// values the row left with, none of where it went nor an identity; none in the year the row left.
void AsThePreviousVersionLeftIt(const wxString& path, const char* table, const char* leftYear = nullptr) {
    wxSQLite3Database db;
    OpenDatabase(db, path);
    if (!TableExists(db, table)) return;
    WriteTransaction tr(db);
    db.ExecuteUpdate(
        "CREATE TABLE Earlier (TableName TEXT NOT NULL, Ordinal INTEGER NOT NULL, YearFrom TEXT NOT "
        "NULL, YearTo TEXT NOT NULL, RowValues TEXT, PRIMARY KEY (TableName, Ordinal, YearFrom, YearTo))");
    db.ExecuteUpdate(
        wxString("INSERT INTO Earlier SELECT TableName, Ordinal, YearFrom, YearTo, RowValues FROM ") + table +
        " ORDER BY rowid");
    db.ExecuteUpdate(wxString("DROP TABLE ") + table);
    db.ExecuteUpdate(wxString("ALTER TABLE Earlier RENAME TO ") + table);
    if (leftYear) {
        wxSQLite3Statement st = db.PrepareStatement(wxString("DELETE FROM ") + table + " WHERE YearFrom = ?");
        st.Bind(1, leftYear);
        st.ExecuteUpdate();
    }
    tr.Commit();
}

// A book the previous version left after New year > Update from 2024 moved the Phone Co bills of 2025
// (two posted, one pending) into 2025, its Creation of 2025 having carried a rent or nothing; a backup of
// 2025 from before the Update at `backup2025`. Gives every row of both years as RowsByTable gives them.
Texts BookYearsTest::PreviousVersionBookAfterAnUpdate(bool carriedRent, const wxString& backup2025) {
    if (carriedRent)
        MakeOldYear({{51, "2025-01-05"}});
    else
        MakeOldYear({});
    Open();
    CreateNextYear("2024", "2025");
    AddRow(Year("2024"), MovementTable::Posted, 63, "2025-02-15", -3000, "Phone Co", "phone of February");
    AddRow(Year("2024"), MovementTable::Posted, 64, "2025-03-15", -3000, "Phone Co", "phone of March");
    AddRow(Year("2024"), MovementTable::Pending, 65, "2025-04-15", -3000, "Phone Co", "phone of April");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 65");
    CopyKeepingTimes(Year("2025"), backup2025);
    {
        wxSQLite3Database year2024;
        const NextYearSyncResult synced = UpdateFrom2024(year2024);
        EXPECT_EQ(synced.pendingMoved + synced.postedMoved, 3) << synced.error;
    }
    AsThePreviousVersionLeftIt(Year(""), "CarriedRows");
    AsThePreviousVersionLeftIt(Year("2024"), "MovedRows", "2024");
    AsThePreviousVersionLeftIt(Year("2025"), "MovedRows");
    AsThePreviousVersionLeftIt(backup2025, "MovedRows");
    return RowsByTable({Year("2024"), Year("2025")});
}

// A book of the previous version: New year > Creation of 2025 (carrying a rent, or nothing), then 2024's
// Phone Co bills of 2025 (two posted, one pending) moved by New year > Update, recorded in 2025 and the
// general base only. 2025 is then put back from a backup taken before that Update, with or without a
// first opening by this version before: the bills are in neither year, and come back into 2025 under
// new numbers, named; every row once, and nothing moves again. A bill the user deleted in 2025 stays
// deleted: without any put-back (with the carried rent deleted there, whose Creation record is in the
// general base alone, every pair read again as at a first opening), and when 2025 is put back from a
// backup taken after the deletion.
TEST_F(BookYearsTest, RowsThePreviousVersionMovedComeBackOnceIntoTheirYearPutBackFromBefore) {
    enum class Shape { PutBackFromBefore, DeletedWithoutPutBack, PutBackAfterADeletion };
    const struct {
        const char* what;
        bool carriedRent;  // the Creation carried the rent
        bool firstOpening; // this version opened the book before the put-back
        Shape shape;
    } cases[] = {
        {"put back, the Creation having carried a rent", true, false, Shape::PutBackFromBefore},
        {"the same, after a first opening by this version", true, true, Shape::PutBackFromBefore},
        {"put back, the Creation having carried nothing", false, false, Shape::PutBackFromBefore},
        {"no put-back, a bill and the carried rent deleted in 2025", true, false,
         Shape::DeletedWithoutPutBack},
        {"put back from after a bill's deletion", true, false, Shape::PutBackAfterADeletion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownBook();
        TempDataFolder backups;
        Texts once = PreviousVersionBookAfterAnUpdate(c.carriedRent, backups.Path("Quendrix2025.db"));
        const std::vector<wxString> years = {Year("2024"), Year("2025")};
        const bool putBack = c.shape != Shape::DeletedWithoutPutBack;
        const auto deleted = [&once](std::initializer_list<const char*> notes) {
            once.erase(std::remove_if(once.begin(), once.end(),
                                      [&notes](const wxString& row) {
                                          return std::any_of(
                                              notes.begin(), notes.end(),
                                              [&row](const char* note) { return row.Contains(note); });
                                      }),
                       once.end());
        };
        if (c.shape == Shape::DeletedWithoutPutBack) {
            // The rent's Creation record in the general base alone, as the version before wrote it.
            WriteAsTheProgram(Year("2025"), {"DELETE FROM MouvementsEnAttente WHERE Note = 'rent'",
                                             "DELETE FROM Mouvements WHERE Note = 'phone of March'",
                                             "DELETE FROM MovedRows WHERE TableName = 'MouvementsEnAttente' "
                                             "AND Ordinal = 51"});
            general.ExecuteUpdate("DELETE FROM MovedRowsChecked");
            deleted({"rent", "phone of March"});
        } else if (c.shape == Shape::PutBackAfterADeletion) {
            WriteAsTheProgram(Year("2025"), {"DELETE FROM Mouvements WHERE Note = 'phone of March'"});
            CopyKeepingTimes(Year("2025"), backups.Path("Quendrix2025.db"));
            deleted({"phone of March"});
            AddRow(Year("2025"), MovementTable::Posted, 70, "2025-05-02", -900, "Garage", "oil");
        }
        RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
        if (c.firstOpening) {
            ForgetFilesAsLeft();
            EXPECT_EQ(Open().broughtBack, "");
        }
        if (putBack) CopyKeepingTimes(backups.Path("Quendrix2025.db"), Year("2025"));
        ForgetFilesAsLeft();
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(RowsByTable(years), once);
        EXPECT_EQ(SharedNumbers(years), Texts());
        EXPECT_GE(Counter(), HighestNumber(years));
        const bool fromBefore = c.shape == Shape::PutBackFromBefore;
        EXPECT_EQ(opened.broughtBackRows.size(), fromBefore ? 3u : 0u) << opened.broughtBack;
        if (fromBefore) {
            EXPECT_NE(opened.broughtBack.Find("2025, Compte courant, 15-03-2025, Phone Co, -30,00"),
                      wxNOT_FOUND)
                << opened.broughtBack;
        }
        ForgetFilesAsLeft();
        EXPECT_EQ(Open().broughtBack, "") << "named once";
        ExpectTheUpdateMovesNothing(years, once);
    }
}

// Twenty pending bills of 2025 moved by the previous version's New year > Update, recorded without
// identity in 2025 and the general base; 2024 is then put back from a backup taken before the Update.
// The records of the pair are read once for all their numbers: every copy leaves 2024, every bill
// stands once, and nothing is named.
TEST_F(BookYearsTest, ManyMovesOfAnEarlierVersionTakeTheirCopiesOutOfAYearPutBack) {
    MakeOldYear({});
    Open();
    CreateNextYear("2024", "2025");
    for (int k = 0; k < 20; ++k)
        AddRow(Year("2024"), MovementTable::Pending, 63 + k, wxString::Format("2025-02-%02d", k + 1),
               -100 - k, "Phone Co", wxString::Format("bill %02d", k));
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 82");
    TempDataFolder backups;
    CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
    {
        wxSQLite3Database year2024;
        ASSERT_EQ(UpdateFrom2024(year2024).pendingMoved, 20);
    }
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    const Texts once = RowsByTable(years);
    ASSERT_EQ(once.size(), 20u);
    AsThePreviousVersionLeftIt(Year(""), "CarriedRows");
    AsThePreviousVersionLeftIt(Year("2024"), "MovedRows", "2024");
    AsThePreviousVersionLeftIt(Year("2025"), "MovedRows");
    AsThePreviousVersionLeftIt(backups.Path("Quendrix2024.db"), "MovedRows", "2024");
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.broughtBack, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(RowsByTable({Year("2024")}), Texts());
    EXPECT_EQ(RowsByTable(years), once);
    EXPECT_EQ(SharedNumbers(years), Texts());
    ExpectTheUpdateMovesNothing(years, once);
}

// The same book, 2025 put back from before the Update, its opening killed at each of its writes: the
// bills come back into 2025 all together or not at all, with the numbers the counter gave them; the
// next start holds every row once and names nothing twice.
TEST_F(BookYearsTest, ABringBackOfRowsThePreviousVersionMovedKilledAtAnyWriteLeavesAllOrNothing) {
    TempDataFolder backups;
    const Texts once = PreviousVersionBookAfterAnUpdate(true, backups.Path("Quendrix2025.db"));
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    general.Close();
    CopyKeepingTimes(backups.Path("Quendrix2025.db"), Year("2025"));
    TempDataFolder pristine;
    const std::vector<wxString> names = {"Quendrix.db", "Quendrix2024.db", "Quendrix2025.db"};
    for (const wxString& name : names)
        CopyKeepingTimes(folder.Path(name), pristine.Path(name));
    const std::vector<wxString> years = {Year("2024"), Year("2025")};
    const auto phoneBills = [this] {
        int bills = 0;
        for (const wxString& row : RowsByTable({Year("2025")}))
            bills += row.Contains("phone of") ? 1 : 0;
        return bills;
    };
    bool finished = false;
    for (int n = 1; n < 500 && !finished; ++n) {
        SCOPED_TRACE(n);
        finished = OpeningKilledBeforeWrite(n, pristine, names);
        if (HasFatalFailure()) break;
        // As the kill left the files, their journals rolled back by a first reader that may write.
        for (const wxString& name : names) {
            wxSQLite3Database db;
            OpenDatabase(db, folder.Path(name));
            db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master");
        }
        const int broughtBack = phoneBills();
        EXPECT_TRUE(broughtBack == 0 || broughtBack == 3) << broughtBack;
        OpenDatabase(general, Year(""));
        EXPECT_GE(Counter(), HighestNumber(years));
        general.Close();

        ForgetFilesAsLeft();
        const BookYearsResult next = Open();
        EXPECT_EQ(next.message, "");
        EXPECT_EQ(next.broughtBackRows.size(), broughtBack == 3 ? 0u : 3u) << next.broughtBack;
        EXPECT_EQ(RowsByTable(years), once);
        EXPECT_EQ(SharedNumbers(years), Texts());
        EXPECT_GE(Counter(), HighestNumber(years));
        if (HasFailure()) break;
    }
    EXPECT_TRUE(finished) << "the opening never ran to its end";
}

// The year a row moved to is deleted (a creation made by mistake) and the old year is put back from
// its backup: the record the general base keeps names a year that is not there, and a file put in its
// place holds no record of the move. The old year's rows are the only copy: they stay.
TEST_F(BookYearsTest, WithoutTheYearItMovedToARowPutBackIsTheOnlyCopyAndStays) {
    for (const bool otherFile : {false, true}) {
        SCOPED_TRACE(otherFile ? "another 2025 in its place" : "2025 deleted");
        TearDownBook();
        MakeOldYear({{51, "2025-01-05"}, {52, "2025-01-25"}});
        Open();
        TempDataFolder backups;
        CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
        CreateNextYear("2024", "2025");
        ASSERT_TRUE(wxRemoveFile(Year("2025")));
        if (otherFile) MakeYearDatabase(Year("2025"));
        CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
        ForgetFilesAsLeft();
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), (Texts{"rent|-100000", "salary|247000"}));
    }
}

// New year > Creation carried a share purchase of February 2025; 2024 is put back from a backup
// taken before, as a year of the book or as a file the book never marked (renumbered whole, its
// posted row colliding with one of 2025). The copy leaves 2024 at the opening: the purchase is held,
// listed and given once, and no number is shared. A copy whose fee the user changed in 2024 since is
// kept as a transaction of its own under a new number, and named as a possible double.
TEST_F(BookYearsTest, AShareOperationThatMovedIsHeldOnceAndAChangedCopyIsNamedAsAPossibleDouble) {
    general.ExecuteUpdate(
        "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
    const auto held = [this] {
        return QueryRows(general, "SELECT Nom, Nombre, PAMP FROM Titres WHERE Nom = 'AIR LIQUIDE'");
    };
    const struct {
        const char* what;
        bool marked;     // the backup is of a year the book had marked
        bool feeChanged; // the user changed the copy's fee in 2024 after the backup was put back
        const char* held;
    } cases[] = {
        {"a year of the book", true, false, "AIR LIQUIDE|10|140.975"},
        {"a year the book never marked, renumbered whole", false, false, "AIR LIQUIDE|10|140.975"},
        {"a copy changed since", true, true, "AIR LIQUIDE|20|141.025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownBook();
        general.ExecuteUpdate(
            "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
        MakeOldYear({});
        {
            wxSQLite3Database db;
            db.Open(Year("2024"));
            AddShareOperation(db, 61, "PEA", "2025-02-03", "Buy", "AIR LIQUIDE", 10, 140975, 0);
            AddMovement(db, MovementTable::Posted,
                        Movement(62, "Compte courant", "2024-05-01", -300, "D", "bread"));
        }
        TempDataFolder backups;
        if (!c.marked) CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
        Open();
        if (c.marked) CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
        CreateNextYear("2024", "2025");
        {
            // 2025's own row under the number the backup's next row takes in the other copy.
            wxSQLite3Database db;
            OpenDatabase(db, Year("2025"));
            WriteTransaction tr(db);
            MovementRow interest = Movement(0, "Compte courant", "2025-04-01", 800, "C", "interest");
            interest.ordinal = GetNextOrdinal(general);
            ASSERT_EQ(interest.ordinal, "63");
            InsertMovement(db, MovementTable::Posted, interest);
            tr.Commit();
        }
        RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
        {
            wxSQLite3Database db;
            db.Open(backups.Path("Quendrix2024.db"));
            AddMovement(db, MovementTable::Posted,
                        Movement(63, "Compte courant", "2024-06-01", -900, "D", "cake"));
            if (c.feeChanged) db.ExecuteUpdate("UPDATE MouvementsTitres SET Frais = 100 WHERE Ordinal = 61");
        }
        CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
        ForgetFilesAsLeft();
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_TRUE(opened.sharesRecounted);
        EXPECT_EQ(held(), TextList({c.held}));
        EXPECT_EQ(SharedNumbers({Year("2024"), Year("2025")}), Texts());
        if (c.feeChanged) {
            // In the user's order of dates, day first in this book.
            EXPECT_NE(opened.possibleDoubles.Find("2024, PEA, 03-02-2025, AIR LIQUIDE, 1409,75"), wxNOT_FOUND)
                << opened.possibleDoubles;
            wxSQLite3Database db;
            db.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
            EXPECT_EQ(ColumnTexts(db, "SELECT Ordinal > 63 FROM MouvementsTitres"), Texts{"1"})
                << "kept under a number of its own";
            continue;
        }
        EXPECT_EQ(opened.possibleDoubles, "");
        const wxArrayString files = Files({Year(""), Year("2024"), Year("2025")});
        const ShareHistory history =
            LoadShareHistory(files, "Quendrix", wxString(), true, wxArrayString(1, "AIR LIQUIDE"), true);
        EXPECT_EQ(history.rows.size(), 1u) << "the share history lists the purchase once";
        EXPECT_EQ(AirLiquideHeldForATransfer(files), 10);
        wxSQLite3Database db;
        db.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(QueryRows(db, "SELECT Note FROM Mouvements ORDER BY Ordinal"), TextList({"bread", "cake"}));
        EXPECT_TRUE(ColumnTexts(db, "SELECT Ordinal FROM MouvementsTitres").empty());
    }
}

// A book of the version before the receiving year kept the records of moves: its Creation recorded
// the carried rent and purchase only in the general base, the backup of the old year put back kept
// their copies, every year trusted as its openings left them, and 2026 was created since. The
// opening writes the general base's record into the receiving year and takes the copies out: the rent
// and the purchase count once. A record whose receiving year no longer holds the row as it moved
// (posted there under a new number, or changed) takes nothing out.
TEST_F(BookYearsTest, ACopyTheEarlierVersionKeptAfterABackupIsTakenOutByTheGeneralBasesRecord) {
    const struct {
        const char* what;
        // The rent gone from 2025 (posted under another number, or deleted), the purchase's fee changed.
        bool goneFromReceivingYear;
        Texts pendingIn2024;
        long long held;
        bool lockedAtFirst; // another program holds the write lock of 2024 at the first opening
    } cases[] = {
        {"kept in the receiving year as they moved", false, {}, 10, false},
        {"kept there, 2024 locked at the first opening", false, {}, 10, true},
        {"no longer held there as they moved", true, {"rent|-100000"}, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownBook();
        general.ExecuteUpdate(
            "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
        MakeOldYear({{51, "2025-01-05"}});
        {
            wxSQLite3Database db;
            db.Open(Year("2024"));
            AddShareOperation(db, 61, "PEA", "2025-02-03", "Buy", "AIR LIQUIDE", 10, 140975, 0);
        }
        Open();
        TempDataFolder backups;
        CopyKeepingTimes(Year("2024"), backups.Path("Quendrix2024.db"));
        CreateNextYear("2024", "2025");
        // The earlier version's creation: no record in the receiving year, and none of where the rows
        // went in the general base.
        WriteAsTheProgram(Year("2025"), {"DROP TABLE MovedRows"});
        general.ExecuteUpdate("UPDATE CarriedRows SET ToTable = NULL, ToOrdinal = NULL, ToValues = NULL");
        if (c.goneFromReceivingYear)
            WriteAsTheProgram(Year("2025"), {"DELETE FROM MouvementsEnAttente WHERE Ordinal = 51",
                                             "UPDATE MouvementsTitres SET Frais = 100 WHERE Ordinal = 61"});
        CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
        // A year later, 2026: the copies are no longer in the year before the newest.
        CreateNextYear("2025", "2026");
        // Its openings recorded the years as they left them, the copies in 2024 with the rest.
        for (const char* name : {"Quendrix2024.db", "Quendrix2025.db", "Quendrix2026.db"}) {
            wxSQLite3Statement st = general.PrepareStatement(
                "INSERT OR REPLACE INTO BookYearsAsLeft (Name, State) VALUES (?, ?)");
            st.Bind(1, name);
            st.Bind(2, FileStateAsLeft(folder.Path(name)));
            st.ExecuteUpdate();
        }
        ForgetFilesAsLeft();
        if (c.lockedAtFirst) {
            // Not read with the copies in it: left out, named, and left as it was.
            OtherProgramLock lock(Year("2024"));
            const BookYearsResult first = Open();
            EXPECT_EQ(first.leftOut, Files({Year("2024")}));
            EXPECT_NE(first.message.Find(Year("2024")), wxNOT_FOUND) << first.message;
            EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), Texts{"rent|-100000"});
        }

        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_TRUE(opened.leftOut.empty());
        EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), c.pendingIn2024);
        if (c.goneFromReceivingYear) {
            // Kept, never silently: named, and under numbers of their own.
            EXPECT_EQ(opened.returned, Files({Year("2024")}));
            for (const char* row : {"2024, Compte courant, 05-01-2025, Landlord, -1000,00",
                                    "2024, PEA, 03-02-2025, AIR LIQUIDE, 1409,75"})
                EXPECT_NE(opened.possibleDoubles.Find(row), wxNOT_FOUND) << opened.possibleDoubles;
            EXPECT_EQ(SharedNumbers({Year("2024"), Year("2025"), Year("2026")}), Texts());
            const BookYearsResult again = Open();
            EXPECT_EQ(again.possibleDoubles, "") << "named once";
        } else {
            EXPECT_TRUE(opened.returned.empty()) << "every year trusted";
            EXPECT_EQ(opened.possibleDoubles, "");
        }
        EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025"), Year("2026")}), Texts{"rent|-100000"});
        const wxArrayString files = Files({Year(""), Year("2024"), Year("2025"), Year("2026")});
        EXPECT_EQ(AirLiquideHeldForATransfer(files), c.held);
        if (c.goneFromReceivingYear) continue;
        {
            // The record now travels with the rows: the year put back again is known at its return.
            wxSQLite3Database year2025;
            year2025.Open(Year("2025"), wxEmptyString, WXSQLITE_OPEN_READONLY);
            EXPECT_EQ(
                TableExists(year2025, "MovedRows")
                    ? ColumnTexts(year2025, "SELECT TableName || ' ' || Ordinal FROM MovedRows ORDER BY 1")
                    : Texts(),
                (Texts{"MouvementsEnAttente 51", "MouvementsTitres 61"}));
        }
        CopyKeepingTimes(backups.Path("Quendrix2024.db"), Year("2024"));
        ForgetFilesAsLeft();
        EXPECT_EQ(Open().message, "");
        EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025"), Year("2026")}), Texts{"rent|-100000"});
    }
}

// The record of a move holds the columns the row left with, by name: a later upgrade that adds a column
// to both years (or a year whose upgrades gave its columns another order) still finds the copy of the
// backup put back.
TEST_F(BookYearsTest, AMovedRowIsKnownByTheColumnsItsRecordHoldsByName) {
    CreateThenPutBackARentOfTheOldYear([this](const wxString& backup) {
        // The rent changed in 2025 since: only the record knows the copy for what moved.
        WriteAsTheProgram(Year("2025"), {"ALTER TABLE MouvementsEnAttente ADD COLUMN Later TEXT",
                                         "UPDATE MouvementsEnAttente SET Montant = -120000 WHERE Ordinal = 51"});
        wxSQLite3Database db;
        db.Open(backup);
        db.ExecuteUpdate("ALTER TABLE MouvementsEnAttente ADD COLUMN Later TEXT");
    });
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.possibleDoubles, "");
    EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), Texts());
    EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), Texts{"rent|-120000"});
}

// Another program holds the write lock of the year put back: the rows that moved out of it cannot be
// taken out now. The year is left out, named in the message, and left as it was; the next opening
// takes them out.
TEST_F(BookYearsTest, AYearWhoseMovedRowsCannotBeTakenOutIsLeftOutAndNamed) {
    CreateThenPutBackARentOfTheOldYear();
    {
        OtherProgramLock lock(Year("2024"));
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.leftOut, Files({Year("2024")}));
        EXPECT_NE(opened.message.Find(Year("2024")), wxNOT_FOUND) << opened.message;
    }
    EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), Texts{"rent|-100000"});
    const BookYearsResult opened = Open();
    EXPECT_TRUE(opened.leftOut.empty());
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), Texts{"rent|-100000"});
}

// New year > Creation killed right after its rename: 2025 is in place with the rent, the salary and the
// purchase it carried, 2024 still holds them, nothing is recorded yet. At the next opening another
// program holds 2024: the rows cannot leave it, so it is left out and named, and the opening goes on
// with 2025 (which posts the due rent and salary under new numbers). Once the lock goes, every row
// stands once and the purchase is held once. Under an exclusive lock 2024 cannot even be read.
TEST_F(BookYearsTest, ACreationKilledAfterItsRenameWithTheOldYearLockedLeavesItOutThenCountsEveryRowOnce) {
    const struct {
        const char* what;
        bool exclusive;
        bool postedMeanwhile; // the opening of 2025 posted the carried rows while 2024 was out
    } cases[] = {
        {"a write lock, 2025 posting meanwhile", false, true},
        {"a write lock", false, false},
        {"an exclusive lock", true, false},
    };
    // The records of the carry a file holds as every move is recorded: where each row went, with the
    // values it arrived with.
    const auto carryRecords = [](const wxString& path, const char* table) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        if (!db.TableExists(table)) return 0;
        wxString sql = "SELECT COUNT(*) FROM T*able WHERE YearFrom = '2024' AND YearTo = '2025' AND "
                       "ToTable = TableName AND ToOrdinal = Ordinal AND ToValues IN (RowValues, '=')";
        sql.Replace("T*able", table);
        return db.ExecuteScalar(sql);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownBook();
        general.ExecuteUpdate(
            "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
        MakeOldYear({{51, "2025-01-05"}, {52, "2025-01-25"}});
        {
            wxSQLite3Database db;
            db.Open(Year("2024"));
            AddShareOperation(db, 61, "PEA", "2025-02-03", "Buy", "AIR LIQUIDE", 10, 140975, 0);
        }
        ASSERT_EQ(Open().message, "");
        general.Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NextYearCreationInput input;
            input.oldPath = Year("2024");
            input.newPath = Year("2025");
            input.generalPath = Year("");
            input.oldLabel = "2024";
            input.newLabel = "2025";
            input.afterStep = [](const char* step) {
                if (wxString(step) == "renamed") _exit(0);
            };
            CreateNextYearDatabase(input);
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not stopped after the rename";
        ForgetFilesAsLeft();
        {
            std::unique_ptr<HoldingChild> lock;
            if (c.exclusive)
                lock = std::make_unique<OtherProgramExclusiveLock>(Year("2024"));
            else
                lock = std::make_unique<OtherProgramLock>(Year("2024"));
            ASSERT_TRUE(lock->Holds());
            const BookYearsResult opened = Open();
            // Left out by the finishing; under an exclusive lock no one can read it, and its upgrade
            // check names it.
            EXPECT_NE(notRead.Index(Year("2024")), wxNOT_FOUND);
            if (!c.exclusive) {
                EXPECT_EQ(finished.leftOut, Year("2024"));
                EXPECT_NE(opened.message.Find(Year("2024")), wxNOT_FOUND) << opened.message;
                // Recorded where it could be: 2025 and the book hold the records, 2024 does not, so
                // the joining takes the copies out of 2024 whatever 2025 does with its rows meanwhile.
                EXPECT_EQ(carryRecords(Year("2025"), "MovedRows"), 3);
                EXPECT_EQ(carryRecords(Year(""), "CarriedRows"), 3);
                EXPECT_EQ(carryRecords(Year("2024"), "MovedRows"), 0);
            }
            EXPECT_EQ(SharedNumbers({Year("2025")}), Texts());
            EXPECT_TRUE(opened.renumbered.empty()) << "the copies in 2025 keep their numbers";
            if (c.postedMeanwhile) {
                ASSERT_EQ(PostAtTheOpening("2025", "2025-03-15").postedInOpenYear, 2);
                EXPECT_EQ(NotesOf(Year("2025"), "MouvementsEnAttente"), Texts());
            }
            RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
            lock->Quit();
        }
        ForgetFilesAsLeft();
        const BookYearsResult opened = Open();
        EXPECT_EQ(finished.leftOut, "");
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), (Texts{"rent|-100000", "salary|247000"}));
        EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), Texts());
        EXPECT_EQ(SharedNumbers({Year("2024"), Year("2025")}), Texts());
        EXPECT_EQ(AirLiquideHeldForATransfer(Files({Year(""), Year("2024"), Year("2025")})), 10);
        EXPECT_EQ(carryRecords(Year("2024"), "MovedRows"), 3) << "the move recorded at both ends";
    }
}

// A backup of 2024 put back after New year > Creation carried its rent into 2025, while another program
// holds 2025's exclusive lock: 2025 cannot be read, nor the record of the move it holds. 2024 is not
// read with the rent in it: it is left out and named, by the opening (the finishing of a creation reads
// both years) and by the joining alone, and it joins once the lock has gone, the rent counted once.
TEST_F(BookYearsTest, AYearPutBackWhileTheYearItsRowsMovedToIsLockedIsLeftOutAndNamed) {
    for (const bool joiningAlone : {false, true}) {
        SCOPED_TRACE(joiningAlone ? "the joining alone" : "the opening");
        TearDownBook();
        CreateThenPutBackARentOfTheOldYear();
        {
            OtherProgramExclusiveLock lock(Year("2025"));
            ASSERT_TRUE(lock.Holds());
            wxArrayString leftOut;
            wxString message;
            if (joiningAlone) {
                BookYearsInput input;
                input.databaseFiles = Files({Year(""), Year("2024"), Year("2025")});
                input.dataFolderName = "Quendrix";
                const BookYearsResult joined = JoinYearsToBook(general, input);
                leftOut = joined.leftOut;
                message = joined.message;
                EXPECT_NE(joined.notJoined.Index(Year("2025")), wxNOT_FOUND);
                EXPECT_NE(message.Find(FileInUseMessage(Year("2025"))), wxNOT_FOUND) << message;
            } else {
                const BookYearsResult opened = Open();
                leftOut = opened.leftOut;
                message = opened.message;
            }
            EXPECT_EQ(leftOut, Files({Year("2024")}));
            EXPECT_TRUE(message.StartsWith(MovedRowsNotCheckedMessage(Year("2024"), wxString()))) << message;
            EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), Texts{"rent|-100000"});
        }
        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_TRUE(opened.leftOut.empty());
        EXPECT_EQ(RentsAndSalaries({Year("2024"), Year("2025")}), Texts{"rent|-100000"});
    }
}

// The take-out reads the records of every later year: one that cannot be read when it is asked (a lock
// taken after the joining read the year) leaves the entering year out, even in a book that never ran a
// creation.
TEST_F(BookYearsTest, ARecordThatCannotBeReadLeavesTheEnteringYearOut) {
    CreateThenPutBackARentOfTheOldYear();
    OtherProgramExclusiveLock lock(Year("2025"));
    ASSERT_TRUE(lock.Holds());
    std::vector<MovedRowsYear> years(2);
    static_cast<BookYear&>(years[0]) = BookYearsOf(Files({Year("2024")}), "Quendrix")[0];
    static_cast<BookYear&>(years[1]) = BookYearsOf(Files({Year("2025")}), "Quendrix")[0];
    years[0].entering = true;
    const MovedRowsOutcome outcome = TakeOutMovedRows(years, 0, 0);
    EXPECT_EQ(outcome.leftOut, std::vector<wxString>{Year("2024")});
    EXPECT_NE(outcome.message.Find(FileInUseMessage(Year("2025"))), wxNOT_FOUND) << outcome.message;
}

// A year from another data folder (no creation, no record) put back beside the year after it while
// another program reads or writes it: nothing moved out of it, so nothing is written there, it is not
// left out, and no message speaks of rows that moved.
TEST_F(BookYearsTest, AYearWithNothingToTakeOutIsNotWrittenForIt) {
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "another program writes it" : "another program reads it");
        TearDownBook();
        MakeOldYear({{51, "2025-01-05"}});
        Open();
        CreateNextYear("2024", "2025");
        RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
        MakeYearDatabase(Year("2023"));
        {
            wxSQLite3Database db;
            db.Open(Year("2023"));
            AddAccount(db, "Compte courant", "Checking", 0);
            AddMovement(db, MovementTable::Pending,
                        Movement(91, "Compte courant", "2023-12-01", -300, "D", "bread"));
            AddMovement(db, MovementTable::Posted,
                        Movement(90, "Compte courant", "2023-06-01", -400, "D", "cake"));
        }
        const wxString before = Dump(Year("2023"));
        ForgetFilesAsLeft();
        BookYearsResult opened;
        {
            std::unique_ptr<HoldingChild> other;
            if (writing)
                other = std::make_unique<OtherProgramLock>(Year("2023"));
            else
                other = std::make_unique<OtherProgramReadLock>(Year("2023"));
            ASSERT_TRUE(other->Holds());
            opened = Open();
            EXPECT_EQ(Dump(Year("2023")), before);
            other->Quit();
        }
        EXPECT_TRUE(opened.leftOut.empty());
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(opened.joined, Files({Year("2023")}));
    }
}

// A record of a move is only ever the program's own for the tables rows move from: one that names
// another table (written by another program, or damaged) takes nothing out and keeps no year out.
TEST_F(BookYearsTest, ARecordOfAnotherTableTakesNothingOut) {
    MakeOldYear({{51, "2025-01-05"}});
    Open();
    CreateNextYear("2024", "2025");
    WriteAsTheProgram(Year("2025"), {"INSERT INTO MovedRows (TableName, Ordinal, YearFrom, YearTo, RowValues) "
                                     "VALUES ('Tiers', 1, '2024', '2025', 'Tier=''Landlord''')"});
    WriteAsTheProgram(Year("2024"), {"INSERT INTO Tiers (Tier) VALUES ('Boulangerie')"});
    ForgetFilesAsLeft();
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_TRUE(opened.leftOut.empty());
    wxSQLite3Database db;
    db.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM Tiers WHERE Tier = 'Boulangerie'"), Texts{"1"});
}

// A book of an earlier version, whose New year > Creation copied the pending rows and share
// operations of the next year and left them in the old year, with no record: at its first opening
// the copies, equal in every column in the next year and dated from the creation's cut, leave the old
// year; a row before the cut, or another row under a number the next year holds, stays. The purchase
// is held once.
TEST_F(BookYearsTest, ABookWhoseCreationCopiedItsRowsCountsThemOnce) {
    for (const wxString label : {"2024", "2025"}) {
        MakeYearDatabase(Year(label));
        wxSQLite3Database db;
        db.Open(Year(label));
        AddAccount(db, "Compte courant", "Checking", 0);
        MovementRow rent = Movement(60, "Compte courant", "2025-02-01", -5000, "D", "rent");
        rent.tier = "Landlord";
        AddMovement(db, MovementTable::Pending, rent);
        AddShareOperation(db, 61, "PEA", "2025-02-03", "Buy", "AIR LIQUIDE", 10, 140975, 0);
        // Dated before the cut: no creation carried it, whatever the next year holds.
        AddMovement(db, MovementTable::Pending,
                    Movement(63, "Compte courant", "2024-12-20", -700, "D", "December's gas"));
        AddMovement(db, MovementTable::Posted,
                    Movement(62, "Compte courant", label + "-05-01", -300, "D", "bread of " + label));
    }
    general.ExecuteUpdate(
        "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('AIR LIQUIDE', 0, 0, 0)");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 63");
    const std::vector<wxString> years = {Year("2024"), Year("2025")};

    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.joined, Files({Year("2024"), Year("2025")}));
    EXPECT_EQ(SharedNumbers(years), Texts());
    EXPECT_EQ(QueryRows(general, "SELECT Nombre FROM Titres WHERE Nom = 'AIR LIQUIDE'"), TextList({"10"}));
    EXPECT_EQ(NotesOf(Year("2024"), "MouvementsEnAttente"), Texts{"December's gas|-700"});
    EXPECT_EQ(NotesOf(Year("2025"), "MouvementsEnAttente"), (Texts{"December's gas|-700", "rent|-5000"}));
    EXPECT_EQ(NotesOf(Year("2024"), "Mouvements"), Texts{"bread of 2024|-300"});
    EXPECT_EQ(NotesOf(Year("2025"), "Mouvements"), Texts{"bread of 2025|-300"});
}

// Two copies of one data folder, each used for a while: each recorded rows 49 to 54, in 2024 in one
// (a transfer, an expense note with its items, a pending row) and in 2025 in the other, of the same
// accounts and third parties under each number; then the 2024 of the first is put into the second.
// The program killed before any write of the opening that joins it: the next opening ends the work,
// and no number is held twice, every row is there and every transfer side and group item is found.
TEST_F(BookYearsTest, AJoiningOfAYearFromACopyOfTheBookKilledAtAnyWriteLeavesNumbersUniqueAndLinksWhole) {
    MakeCurrentYear();
    MakeYearDatabase(Year("2024"));
    {
        wxSQLite3Database db;
        db.Open(Year("2024"));
        AddAccount(db, "Compte courant", "Checking", 0);
        AddAccount(db, "Livret", "Savings", 1);
    }
    Open();
    TempDataFolder otherCopy;
    CopyKeepingTimes(Year("2024"), otherCopy.Path("Quendrix2024.db"));
    {
        wxSQLite3Database db;
        db.Open(otherCopy.Path("Quendrix2024.db"));
        MovementRow sent = Movement(49, "Compte courant", "2024-09-02", -400, "D", "");
        sent.instrument = "Transfer sent";
        sent.tier = "Livret";
        sent.categorie = "Account to account transfer";
        MovementRow received = sent;
        received.ordinal = "50";
        received.compte = "Livret";
        received.instrument = "Transfer received";
        received.tier = "Compte courant";
        received.debitCredit = "C";
        AddMovement(db, MovementTable::Posted, sent);
        AddMovement(db, MovementTable::Posted, received);
        MovementRow head = Movement(51, "Compte courant", "2024-10-01", -900, "D", "NF");
        head.nature = "Global";
        head.categorie = "Grouped debits";
        AddMovement(db, MovementTable::Posted, head);
        for (int n : {52, 53}) {
            MovementRow item = Movement(n, "Compte courant", "2024-10-01", n == 52 ? -600 : -300, "D", "NF");
            item.nature = "Detail";
            AddMovement(db, MovementTable::Posted, item);
        }
        AddMovement(db, MovementTable::Pending,
                    Movement(54, "Compte courant", "2024-12-20", -70, "D", "gift"));
    }
    {
        wxSQLite3Database db;
        OpenDatabase(db, Year("2025"));
        WriteTransaction tr(db);
        // Under each number a row of the same account and third party as the other copy's (its 54
        // is pending, so is this one): still two transactions.
        const std::map<int, std::pair<const char*, const char*>> parties = {
            {49, {"Compte courant", "Livret"}}, {50, {"Livret", "Compte courant"}},
            {51, {"Compte courant", "Grocer"}}, {52, {"Compte courant", "Grocer"}},
            {53, {"Compte courant", "Grocer"}}, {54, {"Compte courant", "Grocer"}}};
        for (const auto& [n, party] : parties) {
            MovementRow row =
                Movement(n, party.first, wxString::Format("2025-03-%02d", n - 40), 100 * n, "C", "interest");
            row.tier = party.second;
            AddMovement(db, n == 54 ? MovementTable::Pending : MovementTable::Posted, row);
        }
        tr.Commit();
    }
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 54");
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    general.Close();
    wxCopyFile(otherCopy.Path("Quendrix2024.db"), Year("2024"));

    // The folder as the user left it, to start from at each kill.
    TempDataFolder pristine;
    const std::vector<wxString> names = {"Quendrix.db", "Quendrix2024.db", "Quendrix2025.db"};
    for (const wxString& name : names)
        CopyKeepingTimes(folder.Path(name), pristine.Path(name));
    const auto sorted = [](std::vector<wxString> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    std::map<wxString, Texts> rows, links;
    for (const wxString& path : Years()) {
        if (!wxFileExists(path)) continue;
        rows[path] = sorted(RowsInNumberOrder(path));
        links[path] = LinksFound(path);
    }
    ASSERT_EQ(SharedNumbers(Years()).size(), 6u);
    ASSERT_EQ(links[Year("2024")].size(), 3u) << "both sides of the transfer and the group";

    bool finished = false;
    for (int n = 1; n < 500 && !finished; ++n) {
        SCOPED_TRACE(n);
        finished = OpeningKilledBeforeWrite(n, pristine, names);
        if (HasFatalFailure()) break;

        ForgetFilesAsLeft(); // the next start is a run of its own
        const BookYearsResult next = Open();
        EXPECT_EQ(next.message, "");
        EXPECT_EQ(SharedNumbers(Years()), Texts());
        EXPECT_GE(Counter(), HighestNumber(Years()));
        for (const auto& [path, held] : rows) {
            SCOPED_TRACE(path);
            EXPECT_EQ(sorted(RowsInNumberOrder(path)), held);
            EXPECT_EQ(LinksFound(path), links[path]);
        }
        // Nothing is left to do.
        EXPECT_TRUE(Open().renumbered.empty());
        if (HasFailure()) break;
    }
    EXPECT_TRUE(finished) << "the joining never ran to its end";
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
    EXPECT_EQ(opened.returned, Files({Year("2025")})) << "checked again: another program wrote it";
    EXPECT_EQ(Counter(), 500);
    EXPECT_EQ(GetNextOrdinal(general), "501");
}

// A year another program wrote since its last opening may hold names as users type them: its
// opening after the joining found it changed repairs them, though this version had spelled it.
TEST_F(BookYearsTest, AYearChangedSinceTheLastOpeningHasItsThirdPartiesSpelledAgain) {
    MakeCurrentYear();
    const auto showYear = [this] {
        wxSQLite3Database db;
        OpenDatabase(db, Year("2025"));
        SharedLists lists;
        LoadSharedListsOfOpenYear(db, general, lists);
        return ColumnTexts(db, "SELECT Tier FROM Tiers WHERE Tier LIKE 'jean%'");
    };
    Open();
    showYear();
    {
        wxSQLite3Database db;
        db.Open(Year("2025"));
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('jean DUPONT')");
    }
    EXPECT_EQ(Open().returned, Files({Year("2025")}));
    EXPECT_EQ(showYear(), Texts{"Jean Dupont"});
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

// However a year's rows lie (long stretches of one table whose numbers follow each other, stretches
// broken by a deleted row or by another table's row, numbers two tables share, rows scattered), each
// row takes the number of its place in the old order (a pending row before a posted one of the same
// number), above every number of the book, and keeps everything else.
TEST_F(BookYearsTest, EveryShapeOfAYearTakesTheNumbersOfItsPlacesInTheOldOrder) {
    struct Rows {
        const char* table;
        int first, count, step;
    };
    const std::vector<std::pair<const char*, std::vector<Rows>>> shapes = {
        {"one stretch", {{"Mouvements", 1, 100, 1}}},
        {"a deleted row", {{"Mouvements", 1, 40, 1}, {"Mouvements", 42, 59, 1}}},
        {"pending rows between",
         {{"Mouvements", 1, 29, 1},
          {"MouvementsEnAttente", 30, 1, 1},
          {"Mouvements", 31, 39, 1},
          {"MouvementsEnAttente", 70, 1, 1},
          {"Mouvements", 71, 30, 1}}},
        {"numbers two tables share", {{"Mouvements", 1, 100, 1}, {"MouvementsEnAttente", 50, 11, 1}}},
        {"stretches of 31, 32 and 33 rows",
         {{"Mouvements", 1, 31, 1},
          {"MouvementsEnAttente", 32, 1, 1},
          {"Mouvements", 33, 32, 1},
          {"MouvementsEnAttente", 65, 1, 1},
          {"Mouvements", 66, 33, 1}}},
        {"rows scattered", {{"Mouvements", 2, 60, 2}, {"MouvementsEnAttente", 1, 60, 2}}},
        {"a stretch of each table", {{"MouvementsEnAttente", 1, 40, 1}, {"Mouvements", 41, 80, 1}}},
    };
    for (const auto& [name, shape] : shapes) {
        SCOPED_TRACE(name);
        TearDownBook();
        MakeCurrentYear();
        ASSERT_EQ(Open().message, "");
        MakeYearDatabase(Year("2023"));
        // Each row as (old number, place of its table in the order), with its table.
        std::vector<std::tuple<int, int, wxString>> old;
        {
            wxSQLite3Database db;
            db.Open(Year("2023"));
            WriteTransaction tr(db);
            for (const Rows& rows : shape) {
                AddNumberedRows(db, rows.table, rows.first, rows.count, rows.step);
                const int place = wxString(rows.table) == "MouvementsEnAttente" ? 0 : 1;
                for (int i = 0; i < rows.count; ++i)
                    old.emplace_back(rows.first + rows.step * i, place, rows.table);
            }
            tr.Commit();
        }
        std::sort(old.begin(), old.end());
        const long long first = std::max<long long>(48, std::get<0>(old.back())) + 1;
        Texts expected;
        for (size_t k = 0; k < old.size(); ++k)
            expected.push_back(wxString::Format("%s|%lld|%d|row %d", std::get<2>(old[k]),
                                                first + static_cast<long long>(k), std::get<0>(old[k]),
                                                std::get<0>(old[k])));
        std::sort(expected.begin(), expected.end());

        const BookYearsResult opened = Open();
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(opened.renumbered, Files({Year("2023")}));
        wxSQLite3Database db;
        db.Open(Year("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        Texts found;
        for (const char* table : {"Mouvements", "MouvementsEnAttente"})
            for (const wxString& row :
                 QueryRows(db, wxString::Format("SELECT '%s', Ordinal, Montant, Note FROM %s", table, table)))
                found.push_back(row);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        EXPECT_EQ(Counter(), first + static_cast<long long>(old.size()) - 1);
    }
}

// A year of the book put back from another copy: only its rows under numbers a trusted year holds
// take new ones, long stretches of them and short, and a row between two stretches that no other
// year holds keeps its number, as do the rows around them.
TEST_F(BookYearsTest, APutBackYearMovesOnlyItsRowsUnderNumbersAnotherYearHolds) {
    MakeCurrentYear();
    MakeYearDatabase(Year("2024"));
    ASSERT_EQ(Open().message, "");
    TempDataFolder otherCopy;
    CopyKeepingTimes(Year("2024"), otherCopy.Path("Quendrix2024.db"));
    {
        wxSQLite3Database db;
        db.Open(otherCopy.Path("Quendrix2024.db"));
        AddNumberedRows(db, "Mouvements", 49, 152);
    }
    {
        // The current year holds 60 to 99, 101 to 139 and 150 to 155 too.
        wxSQLite3Database db;
        OpenDatabase(db, Year("2025"));
        WriteTransaction tr(db);
        AddNumberedRows(db, "Mouvements", 60, 40);
        AddNumberedRows(db, "Mouvements", 101, 39);
        AddNumberedRows(db, "Mouvements", 150, 6);
        tr.Commit();
    }
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 155");
    RememberYearsAsLeft(general, Files({Year(""), Year("2024"), Year("2025")}), "Quendrix");
    general.Close();
    wxCopyFile(otherCopy.Path("Quendrix2024.db"), Year("2024"));
    const wxString current = Dump(Year("2025"));

    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.returned, Files({Year("2024")}));
    EXPECT_EQ(opened.renumbered, Files({Year("2024")}));
    // Above the year's own highest, 200, in the order of the old numbers.
    Texts expected;
    long long next = 201;
    for (int n = 49; n <= 200; ++n) {
        const bool held = (n >= 60 && n <= 139 && n != 100) || (n >= 150 && n <= 155);
        expected.push_back(wxString::Format("%lld|row %d", held ? next++ : static_cast<long long>(n), n));
    }
    std::sort(expected.begin(), expected.end());
    wxSQLite3Database db;
    db.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    Texts found;
    for (const wxString& row : QueryRows(db, "SELECT Ordinal, Note FROM Mouvements WHERE Note LIKE 'row %'"))
        found.push_back(row);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(Counter(), next - 1);
    EXPECT_EQ(Dump(Year("2025")), current);
    EXPECT_EQ(SharedNumbers(Years()), Texts());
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

// A year whose new numbers its own trigger refuses (another program put it there) is named with the
// trigger's words, after what was left undone; it stays as it was and joins once the trigger is gone.
TEST_F(BookYearsTest, AYearWhoseNewNumbersItsTriggerRefusesIsNamedWithTheTriggersWords) {
    MakeCurrentYear();
    Open();
    CopyYearFromAnotherFolder(Year("2023"));
    WriteAsTheProgram(Year("2023"), {"CREATE TRIGGER Refuse BEFORE UPDATE ON Mouvements BEGIN SELECT "
                                     "RAISE(ABORT, 'closed by the bank'); END"});
    const wxString before = Dump(Year("2023"));
    const BookYearsResult opened = Open();
    EXPECT_EQ(opened.notJoined, Files({Year("2023")}));
    EXPECT_TRUE(opened.message.StartsWith("The transactions of a year could not be given numbers"))
        << opened.message;
    EXPECT_TRUE(opened.message.Contains(TriggerRefusalMessage(Year("2023"), "closed by the bank")))
        << opened.message;
    EXPECT_EQ(Dump(Year("2023")), before);

    WriteAsTheProgram(Year("2023"), {"DROP TRIGGER Refuse"});
    const BookYearsResult later = Open();
    EXPECT_EQ(later.message, "");
    EXPECT_EQ(later.renumbered, Files({Year("2023")}));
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

// A year of more rows than one statement of the renumbering changes, its numbers the book's own and
// its two tables' numbers interleaved: every row keeps its place in the order of the numbers, and the
// joining says which year it renumbers and how many of its rows are done, never moving back.
TEST_F(BookYearsTest, AYearOfManyRowsKeepsItsOrderAndTheJoiningSaysHowFarItIs) {
    MakeCurrentYear();
    ASSERT_EQ(Open().message, "");
    MakeYearDatabase(Year("2024"));
    {
        wxSQLite3Database db;
        db.Open(Year("2024"));
        AddAccount(db, "Compte courant", "Checking", 0);
        WriteTransaction tr(db);
        // Posted rows take the even numbers 2 to 40,000, pending rows the odd ones 1 to 9,999.
        for (const auto& [table, first, count] :
             {std::tuple<const char*, int, int>{"Mouvements", 2, 20000}, {"MouvementsEnAttente", 1, 5000}})
            db.ExecuteUpdate(wxString::Format(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                "INSERT INTO %s (Ordinal, Compte, DateOperation, DateComptabilisation, Tier, DebitCredit, Montant, "
                "Note, Nature, NumGrandLivre, NoteDetail) SELECT %d + 2 * i, 'Compte courant', '2024-03-01', "
                "'2024-03-01', 'Garage', 'D', i, 'row ' || i, '', '', '' FROM n",
                count - 1, table, first));
        tr.Commit();
    }
    const std::vector<wxString> before = RowsInNumberOrder(Year("2024"));
    ASSERT_EQ(before.size(), 25000u);

    RecordingProgress shown;
    const BookYearsResult joined = Open(shown.Progress());
    EXPECT_EQ(joined.message, "");
    EXPECT_EQ(joined.renumbered, Files({Year("2024")}));
    EXPECT_EQ(RowsInNumberOrder(Year("2024")), before);
    EXPECT_TRUE(SharedNumbers({Year("2024"), Year("2025")}).empty());

    const wxString renumbering = "Giving new numbers to year 2024 (1 of 1)";
    const std::vector<wxString> parts = shown.Parts();
    EXPECT_NE(std::find(parts.begin(), parts.end(), renumbering), parts.end());
    // The rows numbered, counted as the statements go: more than once inside the year.
    std::vector<long long> numbered;
    const wxString of = " of " + ProgressCount(25000);
    for (const wxString& detail : shown.DetailsOf(renumbering)) {
        wxString count;
        if (!detail.StartsWith("Rows numbered: ", &count) || !count.EndsWith(of, &count)) continue;
        // Without the locale's separator of thousands.
        wxString digits;
        for (const wxUniChar c : count)
            if (c >= '0' && c <= '9') digits += c;
        long long done = -1;
        ASSERT_TRUE(digits.ToLongLong(&done)) << detail;
        numbered.push_back(done);
    }
    ASSERT_GE(numbered.size(), 4u) << "the count of rows numbered did not move inside the year";
    EXPECT_EQ(numbered.front(), 0);
    EXPECT_EQ(numbered.back(), 25000);
    EXPECT_TRUE(std::is_sorted(numbered.begin(), numbered.end()));
    EXPECT_GT(numbered[1], 0);
    EXPECT_LT(numbered[numbered.size() - 2], 25000);
    EXPECT_EQ(shown.FirstStepBack(), -1);
    EXPECT_EQ(shown.seen.back().detail, "Counting the shares held");
}

// The rows the joining names are read as the user reads dates and amounts, in the run's language.
TEST(MovedRowsMessages, DatesAndAmountsAsTheUserChoseThemInEitherLanguage) {
    KeptRow kept;
    kept.text = {"2024", "Compte courant", "2025-02-03", "Landlord", "-100050"};
    kept.moved = {"2025", "Compte courant", "2025-02-03", "Landlord", "-100000"};
    BroughtBackRow back;
    back.text = {"2025", "Compte courant", "2026-02-15", "Phone Co", "-3000"};
    BroughtBackRow beside = back;
    beside.beside = {"2025", "Compte courant", "2026-01-03", "Pharmacy", "-2000"};
    const struct Case {
        bool french;
        int dateOrder;
        bool comma;
        const char* keptLine;
        const char* movedLine; // beside the kept row
        const char* backLine;
        const char* besideLine; // under the brought-back row, the other move under its number
        const char* introWord;  // a word of the translated introduction
    } cases[] = {
        {false, 1, true, "2024, Compte courant, 03-02-2025, Landlord, -1000,50",
         "moved: 2025, Compte courant, 03-02-2025, Landlord, -1000,00",
         "2025, Compte courant, 15-02-2026, Phone Co, -30,00",
         "under the same number, another move: 2025, Compte courant, 03-01-2026, Pharmacy, -20,00",
         "brought back"},
        {false, 2, false, "2024, Compte courant, 02-03-2025, Landlord, -1000.50",
         "moved: 2025, Compte courant, 02-03-2025, Landlord, -1000.00",
         "2025, Compte courant, 02-15-2026, Phone Co, -30.00",
         "under the same number, another move: 2025, Compte courant, 01-03-2026, Pharmacy, -20.00",
         "brought back"},
        {true, 1, true, "2024, Compte courant, 03-02-2025, Landlord, -1000,50",
         "transférée : 2025, Compte courant, 03-02-2025, Landlord, -1000,00",
         "2025, Compte courant, 15-02-2026, Phone Co, -30,00",
         "sous le même numéro, un autre transfert : 2025, Compte courant, 03-01-2026, Pharmacy, -20,00",
         "rétablies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("french %d, order %d", c.french, c.dateOrder));
        if (c.french) {
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
            auto* translations = new wxTranslations;
            wxTranslations::Set(translations);
            translations->SetLanguage("fr");
            ASSERT_TRUE(translations->AddCatalog("fr_FR"));
        }
        const wxString doubles = PossibleDoublesMessage({kept}, c.dateOrder, c.comma);
        const wxString brought = BroughtBackMessage({back}, c.dateOrder, c.comma);
        const wxString broughtBeside = BroughtBackMessage({beside}, c.dateOrder, c.comma);
        if (c.french) wxTranslations::Set(nullptr);
        EXPECT_TRUE(
            doubles.EndsWith(wxString("\n\n") + c.keptLine + "\n    " + wxString::FromUTF8(c.movedLine)))
            << doubles;
        EXPECT_TRUE(brought.EndsWith(wxString("\n\n") + c.backLine)) << brought;
        EXPECT_TRUE(broughtBeside.EndsWith(wxString("\n\n") + c.backLine + "\n    " +
                                           wxString::FromUTF8(c.besideLine)))
            << broughtBeside;
        EXPECT_NE(brought.Find(wxString::FromUTF8(c.introWord)), wxNOT_FOUND) << brought;
        // Never the stored form of the date.
        EXPECT_EQ(doubles.Find("2025-02-03"), wxNOT_FOUND) << doubles;
    }
    EXPECT_EQ(PossibleDoublesMessage({}, 1, true), "");
    EXPECT_EQ(BroughtBackMessage({}, 1, true), "");
}

} // namespace
