#include "common/WriteTransaction.h"

#include "common/DatabaseOpening.h"
#include "common/FilesAsLeft.h"
#include "common/SqliteHandle.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <wx/filename.h>

namespace {

TEST(WriteTransaction, AFailedCommitThrowsAndLeavesNothingWritten) {
    TempDataFolder folder;
    wxSQLite3Database db;
    db.Open(folder.Path("t.db"));
    db.ExecuteUpdate("PRAGMA foreign_keys = ON");
    db.ExecuteUpdate("CREATE TABLE Parent (Id INTEGER PRIMARY KEY)");
    db.ExecuteUpdate("CREATE TABLE Child (ParentId INT REFERENCES Parent(Id) DEFERRABLE INITIALLY DEFERRED)");
    {
        // The deferred key is checked only at the commit, which therefore fails.
        WriteTransaction tr(db);
        db.ExecuteUpdate("INSERT INTO Child VALUES (5)");
        EXPECT_THROW(tr.Commit(), wxSQLite3Exception);
    }
    EXPECT_TRUE(db.GetAutoCommit());
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Child"), 0);
    {
        WriteTransaction tr(db);
        db.ExecuteUpdate("INSERT INTO Parent VALUES (5)");
        // Not committed: rolled back when the guard ends.
    }
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Parent"), 0);
    {
        WriteTransaction tr(db);
        db.ExecuteUpdate("INSERT INTO Parent VALUES (5)");
        db.ExecuteUpdate("INSERT INTO Child VALUES (5)");
        tr.Commit();
    }
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Child"), 1);
}

TEST(WriteTransaction, InsideAnOpenTransactionItIsASavepoint) {
    TempDataFolder folder;
    wxSQLite3Database db;
    db.Open(folder.Path("t.db"));
    db.ExecuteUpdate("CREATE TABLE T (V INT)");
    auto values = [&db] { return db.ExecuteScalar("SELECT COALESCE(SUM(V), 0) FROM T"); };
    {
        WriteTransaction outer(db);
        EXPECT_FALSE(outer.IsNested());
        db.ExecuteUpdate("INSERT INTO T VALUES (1)");
        {
            WriteTransaction inner(db);
            EXPECT_TRUE(inner.IsNested());
            db.ExecuteUpdate("INSERT INTO T VALUES (10)");
            // Not committed: only the inner work goes, the outer transaction stays open.
        }
        EXPECT_FALSE(db.GetAutoCommit());
        EXPECT_EQ(values(), 1);
        {
            WriteTransaction inner(db);
            db.ExecuteUpdate("INSERT INTO T VALUES (100)");
            inner.Commit();
        }
        EXPECT_FALSE(db.GetAutoCommit()) << "a nested commit must not end the caller's transaction";
        // The outer guard is dropped: the inner committed work goes with it.
    }
    EXPECT_TRUE(db.GetAutoCommit());
    EXPECT_EQ(values(), 0);
    {
        WriteTransaction outer(db);
        {
            WriteTransaction inner(db);
            db.ExecuteUpdate("INSERT INTO T VALUES (100)");
            inner.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(values(), 100);
}

} // namespace

// A file the program left as it is vouches for the program's next commit only when nobody else wrote
// it between the two: before the program's transaction began, or while the program waited for the
// write lock another program held.
TEST(WriteTransaction, AnotherProgramsWriteBeforeTheTransactionIsNotVouchedFor) {
    TempDataFolder folder;
    const wxString path = folder.Path("t.db");
    {
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate("CREATE TABLE T (V INT)");
    }
    const auto otherProgramWrites = [&path] {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.utf8_str().data(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "INSERT INTO T VALUES (2)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    };
    const auto programWrites = [](wxSQLite3Database& db) {
        WriteTransaction tr(db);
        db.ExecuteUpdate("INSERT INTO T VALUES (1)");
        tr.Commit();
    };

    ForgetFilesAsLeft();
    wxSQLite3Database db;
    db.Open(path);
    NoteFileAsLeft(path, FileStateAsLeft(path));
    programWrites(db);
    ASSERT_EQ(StateLeftByThisProcess(ResolveFile(path)), FileStateAsLeft(path)) << "the program's own write";

    otherProgramWrites();
    programWrites(db);
    EXPECT_EQ(StateLeftByThisProcess(ResolveFile(path)), "") << "written by another program before the transaction";

    // Another program holds the write lock when the transaction begins; it writes and commits while
    // the program waits (SQLite's busy handler is where the program waits).
    NoteFileAsLeft(path, FileStateAsLeft(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.utf8_str().data(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    struct Waiting {
        sqlite3* other;
        int calls = 0;
    } waiting{other};
    sqlite3_busy_handler(
        SqliteHandle::Of(db),
        [](void* data, int) {
            auto* w = static_cast<Waiting*>(data);
            if (w->calls++ == 0) {
                sqlite3_exec(w->other, "INSERT INTO T VALUES (3)", nullptr, nullptr, nullptr);
                sqlite3_exec(w->other, "COMMIT", nullptr, nullptr, nullptr);
            }
            return 1;
        },
        &waiting);
    programWrites(db);
    sqlite3_close(other);
    EXPECT_EQ(waiting.calls, 1) << "the program waited for the lock";
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM T"), 5);
    EXPECT_EQ(StateLeftByThisProcess(ResolveFile(path)), "") << "written by another program while the program waited";
    ForgetFilesAsLeft();
}

namespace {

// The first-write hook is told only of the files a commit changed: a transaction that holds the write
// lock of every file of its connection but changes none of them (a check that found nothing to do)
// leaves the state the book keeps of each file alone.
TEST(WriteTransaction, OnlyTheFilesACommitChangedAreTakenAsWritten) {
    TempDataFolder folder;
    const wxString a = folder.Path("a.db"), b = folder.Path("b.db");
    for (const wxString& path : {a, b}) {
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate("CREATE TABLE T (V INT)");
        db.ExecuteUpdate("INSERT INTO T VALUES (1)");
    }
    ForgetFilesAsLeft();
    std::vector<wxString> told;
    SetFirstWriteHook([&told](wxSQLite3Database&, const wxArrayString& files) {
        for (const wxString& file : files)
            told.push_back(wxFileName(file).GetFullName());
    });
    wxSQLite3Database db;
    db.Open(a);
    wxSQLite3Statement attach = db.PrepareStatement("ATTACH DATABASE ? AS other");
    attach.Bind(1, b);
    attach.ExecuteUpdate();
    const struct {
        const char* what;
        std::vector<const char*> statements;
        std::vector<wxString> written;
    } cases[] = {
        {"nothing changed", {"DELETE FROM main.T WHERE V = 5"}, {}},
        {"a statement that matched no row, and a table made only if missing",
         {"UPDATE other.T SET V = 2 WHERE V = 7", "CREATE TABLE IF NOT EXISTS other.T (V INT)"},
         {}},
        {"one file changed", {"UPDATE other.T SET V = 3"}, {"b.db"}},
        {"both files changed", {"INSERT INTO main.T VALUES (4)", "DELETE FROM other.T"}, {"a.db", "b.db"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        WriteTransaction tr(db);
        for (const char* sql : c.statements)
            db.ExecuteUpdate(sql);
        tr.Commit();
        std::sort(told.begin(), told.end());
        EXPECT_EQ(told, c.written);
        // The hook is told of a file once a run: forget what it was told.
        for (const wxString& path : {a, b})
            NoteStateRecordedAgain(ResolveFile(path));
    }
    SetFirstWriteHook(nullptr);
    ForgetFilesAsLeft();
}

} // namespace

namespace {

// A file with the program's rows in T and what a later step of the same work writes in U.
wxString MakeTwoTableFile(const TempDataFolder& folder) {
    const wxString path = folder.Path("t.db");
    wxSQLite3Database db;
    OpenDatabase(db, path);
    db.ExecuteUpdate("CREATE TABLE T (V INT)");
    db.ExecuteUpdate("CREATE TABLE U (B BLOB)");
    return path;
}

// While the program's transaction stands, another program's write is refused, and a reader reads the
// file as last committed, leaving the program's journal (once it changed pages) where it is: a reader
// that took it for a crash's journal would roll the program's work back under it.
void ExpectOthersKeptOut(const wxString& path, bool pagesChanged) {
    const OtherProcessResult write =
        RunInOtherProcess(path, "BEGIN IMMEDIATE; INSERT INTO T VALUES (2); COMMIT");
    EXPECT_EQ(write.code, SQLITE_BUSY) << "another program wrote beside the program's transaction";
    const OtherProcessResult read = RunInOtherProcess(path, "SELECT COUNT(*) FROM T");
    EXPECT_EQ(read.code, SQLITE_OK);
    EXPECT_EQ(read.output, "0\n");
    if (pagesChanged) {
        EXPECT_TRUE(wxFileExists(path + "-journal")) << "a reader rolled the program's journal back";
    }
}

// Whether another program can take the file's write lock now (beside a reader, as SQLite allows).
bool WriteLockFree(const wxString& path) {
    return RunInOtherProcess(path, "BEGIN IMMEDIATE; ROLLBACK").code == SQLITE_OK;
}

// The rows of the file, read by another program once nothing holds it.
std::string RowsOf(const wxString& path) {
    return RunInOtherProcess(path, "SELECT V FROM T; SELECT COUNT(*) FROM U").output;
}

} // namespace

// SQLite's locks are POSIX locks, which a process loses on a file as soon as any descriptor of it
// closes: whatever the process does while its transaction stands must not let them go.
TEST(WriteTransaction, AnotherProgramIsKeptOutUntilTheTransactionEnds) {
    const struct {
        const char* what;
        std::function<void(const wxString& path)> meanwhile;
    } cases[] = {
        {"the transaction alone", [](const wxString&) {}},
        {"the file's state taken meanwhile, as the book's years are",
         [](const wxString& path) { FileStatesNow(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder folder;
        const wxString path = MakeTwoTableFile(folder);
        wxSQLite3Database db;
        OpenDatabase(db, path);
        const FileStates before = FileStatesNow(path);
        {
            WriteTransaction tr(db);
            c.meanwhile(path);
            ExpectOthersKeptOut(path, false);
            // Read through SQLite under the transaction's own lock: the file as it was.
            EXPECT_EQ(FileStatesNow(path).withIdentity, before.withIdentity);
            db.ExecuteUpdate("INSERT INTO T VALUES (1)");
            c.meanwhile(path);
            ExpectOthersKeptOut(path, true);
            EXPECT_NO_THROW(tr.Commit());
        }
        EXPECT_EQ(RowsOf(path), "1\n0\n");
        EXPECT_TRUE(WriteLockFree(path)) << "the file stayed locked";
    }
}

// A step that fails keeps the work's locks until its guard ends and lets them go then: another
// program neither writes beside the work nor rolls its journal back meanwhile, and the work done again
// once the fault is gone records its row once.
TEST(WriteTransaction, AFailedStepKeepsTheFileLockedUntilTheGuardEnds) {
    std::unique_ptr<HeldInOtherProcess> reader;
    const struct {
        const char* what;
        std::function<void(wxSQLite3Database& db, const wxString& path)> fault;
        std::function<bool(const wxSQLite3Exception& e)> reported;
        std::function<void(wxSQLite3Database& db, const wxString& path)> mend;
        bool atCommit;
    } cases[] = {
        {"another program's trigger refuses the step",
         [](wxSQLite3Database&, const wxString& path) {
             ASSERT_EQ(RunInOtherProcess(path, "CREATE TRIGGER Refuse BEFORE INSERT ON U "
                                               "BEGIN SELECT RAISE(ABORT, 'Not now'); END")
                           .code,
                       SQLITE_OK);
         },
         IsRefusedByTrigger,
         [](wxSQLite3Database&, const wxString& path) {
             EXPECT_EQ(RunInOtherProcess(path, "DROP TRIGGER Refuse").code, SQLITE_OK);
         },
         false},
        {"the disk is full",
         [](wxSQLite3Database& db, const wxString&) {
             const int pages = db.ExecuteScalar("PRAGMA page_count");
             db.ExecuteQuery(wxString::Format("PRAGMA max_page_count = %d", pages));
         },
         IsDiskFull,
         [](wxSQLite3Database& db, const wxString&) { db.ExecuteQuery("PRAGMA max_page_count = 1000000"); },
         false},
        {"another program reads the file at the commit",
         [&reader](wxSQLite3Database& db, const wxString& path) {
             db.SetBusyTimeout(100);
             reader = std::make_unique<HeldInOtherProcess>(path, "BEGIN; SELECT COUNT(*) FROM T");
             EXPECT_EQ(reader->Output(), "0\n");
         },
         IsLockedByAnotherProgram,
         [&reader](wxSQLite3Database&, const wxString&) { EXPECT_EQ(reader->Release(), SQLITE_OK); },
         true},
    };
    // The work: a row, then a step that needs room.
    const auto work = [](wxSQLite3Database& db) {
        db.ExecuteUpdate("INSERT INTO T VALUES (1)");
        db.ExecuteUpdate("INSERT INTO U SELECT randomblob(30000) FROM T");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder folder;
        const wxString path = MakeTwoTableFile(folder);
        wxSQLite3Database db;
        OpenDatabase(db, path);
        c.fault(db, path);
        {
            WriteTransaction tr(db);
            try {
                work(db);
                ExpectOthersKeptOut(path, true);
                tr.Commit();
                ADD_FAILURE() << "the work was done in spite of the fault";
            } catch (const wxSQLite3Exception& e) {
                EXPECT_TRUE(c.reported(e)) << e.GetMessage();
                if (!c.atCommit) {
                    ASSERT_FALSE(db.GetAutoCommit()) << "the transaction ended with the step";
                    ExpectOthersKeptOut(path, true);
                }
            }
        }
        EXPECT_TRUE(WriteLockFree(path)) << "the file stayed locked";
        c.mend(db, path);
        WriteTransaction tr(db);
        work(db);
        EXPECT_NO_THROW(tr.Commit());
        EXPECT_EQ(RowsOf(path), "1\n1\n");
    }
}
