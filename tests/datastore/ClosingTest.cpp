/*
 * Checks what is done to a database connection around its closing: dropping leftover tables,
 * rolling back an open transaction, closing, and deciding whether rows awaiting validation call
 * for a question. The fixture builds a new file for each test, with two obsolete tables beside one
 * that must stay. Its own connection ends with SetUp, so each test opens the file in the mode it
 * needs.
 */
#include "datastore/Closing.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class ClosingTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.Path("Quendrix2024.db");
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate("CREATE TABLE INSTRUMENTSOLD (x)"); // the probe ignores ASCII case
        db.ExecuteUpdate("CREATE TABLE MouvementsTitresOld (x)");
        db.ExecuteUpdate("CREATE TABLE Mouvements (Ordinal)");
    }
    TempDataFolder folder;
    wxString path;
};

TEST_F(ClosingTest, DropsOnlyTheObsoleteTablesPresent) {
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    EXPECT_TRUE(DropObsoleteTables(db).empty());
    EXPECT_FALSE(db.TableExists("InstrumentsOld"));
    EXPECT_FALSE(db.TableExists("MouvementsTitresOld"));
    EXPECT_TRUE(db.TableExists("Mouvements"));
    EXPECT_TRUE(DropObsoleteTables(db).empty()); // none left: nothing to do
}

TEST_F(ClosingTest, FailedDropsAreReportedNotThrown) {
    wxSQLite3Database db;
    // Read-only, the tables can still be found but not dropped, so each attempt fails and gives an
    // error of its own.
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    std::vector<wxString> errors;
    EXPECT_NO_THROW(errors = DropObsoleteTables(db));
    ASSERT_EQ(errors.size(), 2u); // both present tables were tried
    EXPECT_TRUE(errors[0].StartsWith("InstrumentsOld")) << errors[0];
    EXPECT_TRUE(CloseConnection(db).empty());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(CloseConnection(db).empty()); // already closed
}

TEST_F(ClosingTest, OpenTransactionIsRolledBack) {
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    EXPECT_FALSE(RollBackOpenTransaction(db));
    db.Begin();
    db.ExecuteUpdate("INSERT INTO Mouvements VALUES (1)");
    // True only now that a transaction was begun. Autocommit back on shows that SQLite has left
    // it, and the count of 0 that the row went with it.
    EXPECT_TRUE(RollBackOpenTransaction(db));
    EXPECT_TRUE(db.GetAutoCommit());
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), 0);
}

TEST(ClosingQuestion, AskedOnlyWhenRowsWaitForValidation) {
    EXPECT_FALSE(NeedsValidationQuestion(0));
    EXPECT_TRUE(NeedsValidationQuestion(2));
}

} // namespace
