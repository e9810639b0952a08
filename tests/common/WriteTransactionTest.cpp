#include "common/WriteTransaction.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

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
