/*
 * Checks how pending rows become posted ones once their date reaches a cutoff, and what is left
 * behind when that fails. Posting takes the due rows of the open year, gives them new numbers from
 * the counter in the general base, and writes them to the open year or to the next year's file,
 * according to the fiscal period. Moving the cutoff is the other path: it carries rows between the
 * two tables of one year under their existing numbers, without the general base. Several tests
 * compare dumps taken before and after, to show that a failure or a round trip changed nothing.
 */
#include "datastore/PendingPosting.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/SharedLists.h"
#include "statement/PendingCutoff.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

// Failures show the account and its count.
static void PrintTo(const DueInAccount& due, std::ostream* out) {
    *out << due.account.utf8_string() << ": " << due.count;
}

namespace {

using Rows = std::vector<wxString>;

class PendingPostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        // The counter holds the last number given, so the first row a test posts gets 101.
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 100");
        Open("2024", 1, 12);
    }
    // Makes the open year's file with that label and the fiscal months, and opens it.
    void Open(const wxString& label, int startMonth, int endMonth) {
        // The connection is closed before its file is removed, because Windows refuses to delete
        // an open file. A later call may use the same label, and so the same path, and must start
        // from a new file.
        if (year.IsOpen()) year.Close();
        if (!yearPath.empty()) wxRemoveFile(yearPath);
        yearPath = folder.Path("Quendrix" + label + ".db");
        MakeYearDatabase(yearPath);
        year.Open(yearPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // Post hands this period to the posting, so the label and months given here decide which
        // rows belong to the open year.
        period = ExercisePeriodOfLabel(label, startMonth, endMonth);
    }
    void Pending(long long ordinal, const wxString& date, const wxString& note = wxString()) {
        AddMovement(year, MovementTable::Pending, Movement(ordinal, "Bank", date, 1000, "D", note));
    }
    // Number, date and note of every row of a table.
    Rows Table(wxSQLite3Database& db, const char* table) {
        // In SQL, joining with NULL gives NULL, so the number and date show only if the note is
        // filled too. An empty note leaves a trailing space, as in "9 2024-06-01 ".
        return ColumnTexts(db, wxString("SELECT Ordinal || ' ' || DateOperation || ' ' || Note FROM ") +
                                   table + " ORDER BY Ordinal");
    }
    PostingResult Post(const wxString& cutoff, const wxString& nextYearPath = wxString()) {
        return PostDuePendingTransactions(year, general, cutoff, period, nextYearPath);
    }

    // Declared before the connections: members are destroyed in reverse order, so the databases go
    // before the folder that holds their files.
    TempDataFolder folder;
    wxSQLite3Database general;
    wxSQLite3Database year;
    wxString yearPath;
    ExercisePeriod period;
};

// Old number 3 is dated 15 May and old number 5 is dated 10 May, yet 3 becomes 101 and 5 becomes
// 102: new numbers follow the old ones, not the dates. A row dated on the cutoff itself is due,
// while row 7, one day later, stays pending.
TEST_F(PendingPostingTest, DueRowsArePostedUnderConsecutiveNewNumbersWithAllTheirColumns) {
    MovementRow global = Movement(5, "Bank", "2024-05-10", 3000, "D", "G1");
    global.nature = "Global";
    global.numGrandLivre = "42";
    global.noteDetail = "split";
    global.rapprochement = "r";
    global.dateValidationRap = "2024-05-11";
    AddMovement(year, MovementTable::Pending, global);
    MovementRow detail = Movement(3, "Bank", "2024-05-15", 1000, "D", "G1");
    detail.nature = "Detail";
    detail.noteDetail = "bread";
    AddMovement(year, MovementTable::Pending, detail);
    Pending(7, "2024-05-16", "later");

    const PostingResult result = Post("2024-05-15");
    EXPECT_FALSE(result.failed) << result.error;
    EXPECT_EQ(result.postedInOpenYear, 2);
    EXPECT_EQ(Table(year, "Mouvements"), (Rows{"101 2024-05-15 G1", "102 2024-05-10 G1"}));
    EXPECT_EQ(Table(year, "MouvementsEnAttente"), (Rows{"7 2024-05-16 later"}));
    // One joined text per row checks the remaining columns. Fields left empty must arrive as ''
    // and not NULL, since a single NULL would turn the whole text into NULL.
    EXPECT_EQ(
        ColumnTexts(year,
                    "SELECT Nature || '|' || NumGrandLivre || '|' || NoteDetail || '|' || Rapprochement || "
                    "'|' || Montant || '|' || DateValidationRap FROM Mouvements ORDER BY Ordinal"),
        (Rows{"Detail|0|bread||1000|", "Global|42|split|r|3000|"}));
    EXPECT_EQ(GetNextOrdinal(general), "103");
}

// SQLite counts every transaction that changed a file in its header (bytes 24 to 27).
unsigned long FileChangeCounter(const wxString& path) {
    wxFile file(path);
    unsigned char bytes[4] = {};
    // An unreadable header gives 0. Two failed reads then compare 0 with 0 + 1, so they cannot
    // pass for a single commit.
    if (!file.IsOpened() || file.Seek(24) != 24 || file.Read(bytes, 4) != 4) return 0;
    // The header stores the highest byte first. The cast on that byte keeps the shift by 24 from
    // reaching the sign bit of an int.
    return (static_cast<unsigned long>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

// An opening after a long absence: twenty thousand due rows, between rows not yet due, take their
// numbers in one commit of the general base, in the order of their old numbers.
TEST_F(PendingPostingTest, ManyDueRowsTakeConsecutiveNumbersInOneCommitOfTheGeneralBase) {
    constexpr int kDue = 20000;
    {
        // One transaction surrounds all the inserts; otherwise SQLite would commit after each of
        // them. It ends with this block, before the posting runs.
        WriteTransaction tr(year);
        // The loop runs to 22000: the 2000 multiples of 11 are not due, which leaves exactly 20000
        // due rows.
        for (int i = 1; i <= kDue + kDue / 10; ++i) {
            // Every eleventh row is not due yet; dates run against the numbers.
            const bool due = i % 11 != 0;
            // Months run from 2 to 5 and days from 2 to 28, so each date exists even in February
            // and falls before the cutoff of 31 May. Row 1 gets 2024-04-27 and row 2 gets
            // 2024-03-26.
            const wxString date = due ? wxString::Format("2024-%02d-%02d", 5 - i % 4, 28 - i % 27)
                                      : wxString("2024-06-01");
            AddMovement(year, MovementTable::Pending, Movement(i, "Bank", date, i, "D", wxString::Format("%d", i)));
        }
        tr.Commit();
    }
    const wxString generalPath = folder.Path("Quendrix.db");
    // Read after the fixture has set up the general base, so that only commits made by the posting
    // are counted.
    const unsigned long commitsBefore = FileChangeCounter(generalPath);

    const PostingResult result = Post("2024-05-31");
    ASSERT_FALSE(result.failed) << result.error;
    ASSERT_EQ(result.postedInOpenYear, kDue);
    // A commit for each number would raise the counter by 20000; a rise of 1 shows that the
    // numbers were taken together.
    EXPECT_EQ(FileChangeCounter(generalPath), commitsBefore + 1);
    // New numbers 101 on, none skipped or repeated, given in the order of the old numbers (kept
    // in the note); the rows not due stay pending.
    wxSQLite3ResultSet rs = year.ExecuteQuery("SELECT Ordinal, Note FROM Mouvements ORDER BY Ordinal");
    long long expected = 101, lastOld = 0;
    while (rs.NextRow()) {
        ASSERT_EQ(rs.GetInt64(0).GetValue(), expected);
        long long old = 0;
        ASSERT_TRUE(rs.GetAsString(1).ToLongLong(&old));
        ASSERT_GT(old, lastOld);
        ASSERT_NE(old % 11, 0);
        lastOld = old;
        ++expected;
    }
    // The loop ends at 20101 only if it read exactly 20000 rows, so rows missing at the end are
    // caught too.
    EXPECT_EQ(expected, 101 + kDue);
    EXPECT_EQ(ColumnTexts(year, "SELECT COUNT(*) FROM MouvementsEnAttente"), (Rows{wxString::Format("%d", kDue / 10)}));
    EXPECT_EQ(GetNextOrdinal(general), wxString::Format("%d", 101 + kDue));
}

TEST_F(PendingPostingTest, NothingDueTakesNoNumberAndAMonthEndCutoffCountsTheWholeMonth) {
    Pending(7, "2024-05-16");
    const wxString before = DumpDatabase(year);
    EXPECT_EQ(Post("2024-05-15").postedInOpenYear, 0);
    EXPECT_EQ(DumpDatabase(year), before);
    EXPECT_EQ(GetNextOrdinal(general), "101");

    Pending(8, "2024-05-31");
    Pending(9, "2024-06-01");
    // There is no 32 May, but dates compare as text: 2024-05-31 sorts before 2024-05-32, which
    // sorts before 2024-06-01. Rows 7 and 8 are therefore due and row 9 is not.
    EXPECT_EQ(Post("2024-05-32").postedInOpenYear, 2);
    EXPECT_EQ(Table(year, "MouvementsEnAttente"), (Rows{"9 2024-06-01 "}));
}

TEST_F(PendingPostingTest, RowsOfTheNextFiscalYearGoToItsFileWhenItExists) {
    struct Case {
        const char* label;
        int start, end;
        const char* nextLabel;
        const char* cutoff;
        const char* thisYearDate; // stays in the open year
        const char* nextYearDate; // goes to the next year's file
    } cases[] = {
        {"2024", 1, 12, "2025", "2025-01-10", "2024-12-31", "2025-01-03"},
        // September to August: January to August 2024 belong to 2023-2024.
        {"2023-2024", 9, 8, "2024-2025", "2024-09-05", "2024-08-31", "2024-09-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool nextExists : {true, false}) {
            // Each pass gets a new year file but keeps the general base, so numbers go on rising
            // from pass to pass. The checks below read the notes for that reason.
            Open(c.label, c.start, c.end);
            const wxString nextPath = folder.Path(wxString("Quendrix") + c.nextLabel + ".db");
            if (nextExists) MakeYearDatabase(nextPath);
            Pending(1, "2024-03-01", "march");
            Pending(2, c.thisYearDate, "this");
            Pending(3, c.nextYearDate, "next");
            // The path is passed even when no file exists there; the row of the next year must
            // then be posted in the open year instead of staying pending.
            const PostingResult result = Post(c.cutoff, nextPath);
            ASSERT_FALSE(result.failed) << result.error;
            EXPECT_TRUE(ColumnTexts(year, "SELECT Ordinal FROM MouvementsEnAttente").empty());
            if (nextExists) {
                EXPECT_EQ(result.postedInNextYear, 1);
                wxSQLite3Database next;
                next.Open(nextPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
                EXPECT_EQ(ColumnTexts(next, "SELECT Note FROM Mouvements"), (Rows{"next"}));
                EXPECT_EQ(ColumnTexts(year, "SELECT Note FROM Mouvements ORDER BY Ordinal"),
                          (Rows{"march", "this"}));
                next.Close();
                // The following pass uses the same path and needs the file to be absent.
                wxRemoveFile(nextPath);
            } else {
                EXPECT_EQ(result.postedInNextYear, 0);
                EXPECT_EQ(ColumnTexts(year, "SELECT Note FROM Mouvements ORDER BY Ordinal"),
                          (Rows{"march", "this", "next"}));
            }
        }
    }
}

TEST_F(PendingPostingTest, AFailureLeavesBothFilesAsTheyWereAndTheRetryPostsOnce) {
    const wxString nextPath = folder.Path("Quendrix2025.db");
    MakeYearDatabase(nextPath);
    Pending(1, "2024-12-20", "december");
    Pending(2, "2025-01-03", "january");
    Pending(3, "2025-01-04", "later january");
    // This second connection stays open while Post writes to the same file. It works in autocommit
    // mode, so it holds no transaction that would lock the posting out.
    wxSQLite3Database next;
    next.Open(nextPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // The second row of the next year is refused, after the first one was written there.
    next.ExecuteUpdate("CREATE TRIGGER Refuse BEFORE INSERT ON Mouvements WHEN NEW.Note = 'later january' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const wxString yearBefore = DumpDatabase(year);
    const wxString nextBefore = DumpDatabase(next);

    const PostingResult failed = Post("2025-01-10", nextPath);
    EXPECT_TRUE(failed.failed);
    EXPECT_TRUE(failed.error.Contains("refused"));
    EXPECT_EQ(DumpDatabase(year), yearBefore);
    EXPECT_EQ(DumpDatabase(next), nextBefore);
    // A transaction left open on this connection would break the retry below, since SQLite does
    // not nest BEGIN.
    EXPECT_TRUE(year.GetAutoCommit());
    // Only the main database may remain listed; a next-year file still attached would make the
    // count 2.
    EXPECT_EQ(ColumnTexts(year, "SELECT COUNT(*) FROM pragma_database_list"), (Rows{"1"})) << "left attached";

    next.ExecuteUpdate("DROP TRIGGER Refuse");
    // The same call is repeated on the same connections. Each note must then appear once, which
    // shows that the failed attempt left no copy behind.
    const PostingResult retried = Post("2025-01-10", nextPath);
    EXPECT_FALSE(retried.failed) << retried.error;
    EXPECT_EQ(ColumnTexts(next, "SELECT Note FROM Mouvements ORDER BY Note"),
              (Rows{"january", "later january"}));
    EXPECT_EQ(ColumnTexts(year, "SELECT Note FROM Mouvements"), (Rows{"december"}));
    EXPECT_TRUE(ColumnTexts(year, "SELECT Ordinal FROM MouvementsEnAttente").empty());
}

TEST_F(PendingPostingTest, ACounterThatGivesNoNumberPostsNothing) {
    Pending(1, "2024-05-01");
    // This is the largest signed 32-bit value, so no following number exists in that range. The
    // posting must report a failure and leave the row pending.
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 2147483647");
    const wxString before = DumpDatabase(year);
    const PostingResult result = Post("2024-05-15");
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(DumpDatabase(year), before);
}

// The posting fails for every account; the statement shown then moves its own account's due rows
// itself. The user is told what stays pending, and which accounts' rows were posted all the same.
TEST_F(PendingPostingTest, AFailedPostingSaysWhichAccountsRowsWerePostedMeanwhileAndWhichWait) {
    Pending(1, "2024-05-01");
    Pending(2, "2024-05-02");
    Pending(3, "2024-06-20"); // not due
    AddMovement(year, MovementTable::Pending, Movement(4, "Savings", "2024-05-03", 500));
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 2147483647");
    const PostingResult result = Post("2024-05-15");
    ASSERT_TRUE(result.failed);
    // Rows 1 and 2 are due for Bank and row 4 for Savings; row 3 is after the cutoff and is not
    // counted.
    const std::vector<DueInAccount> due{{"Bank", 2}, {"Savings", 1}};
    EXPECT_EQ(result.due, due);
    EXPECT_EQ(DuePendingByAccount(year, "2024-05-15"), due);

    const wxString cause = "The cause.";
    // The same list stands for what was due and for what is left, so no account has posted rows
    // and the general wording is used.
    EXPECT_EQ(PostingFailureMessage(result.due, due, cause),
              "The pending transactions now due could not be posted: they stay pending, and will be posted at a "
              "later opening.\n\nThe cause.");
    // This move works on the year alone and takes no number from the general base, so it succeeds
    // although the counter is still exhausted.
    ASSERT_FALSE(MovePendingAcrossCutoff(year, "Bank", "2024-05-15").Failed());
    const std::vector<DueInAccount> left = DuePendingByAccount(year, "2024-05-15");
    EXPECT_EQ(left, (std::vector<DueInAccount>{{"Savings", 1}}));
    // Bank had 2 rows due and has none left, so 2 are told as posted; Savings still has its 1.
    EXPECT_EQ(PostingFailureMessage(result.due, left, cause),
              "Not every pending transaction now due could be posted.\n\nPosted, per account: 'Bank' (2).\nStill "
              "pending, to be posted at a later opening: 'Savings' (1).\n\nThe cause.");
    // With nothing left pending there is nothing to tell, and the message is empty even though a
    // cause is given.
    EXPECT_EQ(PostingFailureMessage(result.due, {}, cause), "");
}

TEST_F(PendingPostingTest, MovingTheCutoffAndBackMovesExactlyTheRowsInBetween) {
    AddAccount(year, "Bank", "Checking", 0);
    SharedLists lists;
    // Loaded after the account is added, because moving rows back to pending depends on the cash
    // accounts in these lists.
    LoadSharedLists(year, lists);
    AddMovement(year, MovementTable::Posted, Movement(1, "Bank", "2024-05-01", 100));
    AddMovement(year, MovementTable::Posted, Movement(2, "Bank", "2024-05-15", 200));
    Pending(3, "2024-05-16");
    Pending(4, "2024-05-31");
    Pending(5, "2024-06-01");
    const wxString original = DumpDatabase(year);

    // The rows dated after the old cutoff, up to and including the new one, are moved: 16 and 31
    // May, but not 1 June.
    const CutoffMoveResult forward = ApplyPendingCutoff(year, "2024-05-15", "2024-05-31", lists);
    EXPECT_FALSE(forward.failed);
    EXPECT_EQ(forward.moved, 2u);
    EXPECT_EQ(ColumnTexts(year, "SELECT Ordinal FROM Mouvements ORDER BY Ordinal"),
              (Rows{"1", "2", "3", "4"}));
    EXPECT_EQ(ColumnTexts(year, "SELECT Ordinal FROM MouvementsEnAttente"), (Rows{"5"}));

    // Row 2, dated on the restored cutoff, stays posted. The equal dump shows that rows 3 and 4
    // return under their own numbers.
    const CutoffMoveResult back = ApplyPendingCutoff(year, "2024-05-31", "2024-05-15", lists);
    EXPECT_EQ(back.moved, 2u);
    EXPECT_EQ(DumpDatabase(year), original);

    // Without a cash account nothing goes back to pending.
    SharedLists empty;
    // Rows 3 and 4 are posted again first, so that there is something to move back and the empty
    // lists alone explain the count of 0.
    ApplyPendingCutoff(year, "2024-05-15", "2024-05-31", lists);
    EXPECT_EQ(ApplyPendingCutoff(year, "2024-05-31", "2024-05-15", empty).moved, 0u);
}

} // namespace
