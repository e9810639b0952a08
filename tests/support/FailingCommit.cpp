/*
 * Uses a foreign key that can never be satisfied, checked only at COMMIT, to make saving fail on
 * demand.
 */
#include "tests/support/FailingCommit.h"

#include <wx/wxsqlite3.h>

void MakeCommitFailAfterWriteTo(wxSQLite3Database& db, const wxString& table) {
    db.ExecuteUpdate("PRAGMA foreign_keys = ON");
    db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS TestCommitParent (Id INTEGER PRIMARY KEY)");
    db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS TestCommitChild "
                     "(ParentId INT REFERENCES TestCommitParent(Id) DEFERRABLE INITIALLY DEFERRED)");
    // TestCommitParent stays empty, so the value 1 has no parent. The triggers are temporary and
    // act on this connection only.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        db.ExecuteUpdate(wxString::Format("CREATE TEMP TRIGGER TestCommit%s AFTER %s ON main.\"%s\" "
                                          "BEGIN INSERT INTO TestCommitChild VALUES (1); END",
                                          event, event, table));
}

void LetCommitSucceed(wxSQLite3Database& db) {
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        db.ExecuteUpdate(wxString::Format("DROP TRIGGER IF EXISTS temp.TestCommit%s", event));
}
