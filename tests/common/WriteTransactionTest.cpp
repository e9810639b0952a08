#include "common/WriteTransaction.h"

#include "common/FilesAsLeft.h"
#include "common/SqliteHandle.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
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
