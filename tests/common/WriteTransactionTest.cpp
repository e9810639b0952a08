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

TEST(WriteTransaction, InsideAnOpenTransactionItUndoesOnlyItsOwnWrites) {
    TempDataFolder folder;
    wxSQLite3Database db;
    db.Open(folder.Path("t.db"));
    db.ExecuteUpdate("CREATE TABLE T (V INT)");
    WriteTransaction outer(db);
    db.ExecuteUpdate("INSERT INTO T VALUES (1)");
    {
        WriteTransaction inner(db);
        db.ExecuteUpdate("INSERT INTO T VALUES (2)");
    }
    EXPECT_FALSE(db.GetAutoCommit()); // the outer transaction stays open
    {
        WriteTransaction inner(db);
        db.ExecuteUpdate("INSERT INTO T VALUES (3)");
        inner.Commit();
    }
    EXPECT_FALSE(db.GetAutoCommit());
    outer.Commit();
    EXPECT_EQ(db.ExecuteScalar("SELECT SUM(V) FROM T"), 4); // 1 and 3; the undone 2 is gone
}

} // namespace
