/*
 * SQLite errors met here are caught and become return values, a text for a drop or a close and
 * false for a rollback, so the caller can go on to its next step.
 */
#include "datastore/Closing.h"

#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

const char* const kObsoleteYearTables[3] = {"InstrumentsOld", "MouvementsTitresOld", "DetailNoteDeFrais"};

std::vector<wxString> DropObsoleteTables(wxSQLite3Database& yearDb) {
    std::vector<wxString> errors;
    for (const char* table : kObsoleteYearTables) {
        try {
            if (!yearDb.TableExists(table)) continue;
            // Each table has its own transaction, so a drop that fails does not undo those already
            // committed.
            WriteTransaction tr(yearDb);
            yearDb.ExecuteUpdate(wxString("DROP TABLE ") + table);
            tr.Commit();
        } catch (const wxSQLite3Exception& e) {
            errors.push_back(wxString(table) + ": " + e.GetMessage());
        }
    }
    return errors;
}

wxString CloseConnection(wxSQLite3Database& db) {
    if (!db.IsOpen()) return wxString();
    try {
        db.Close();
    } catch (const wxSQLite3Exception& e) {
        return e.GetMessage();
    }
    return wxString();
}

bool RollBackOpenTransaction(wxSQLite3Database& db) {
    // Autocommit is on when no transaction is open, and a rollback would then be an error.
    if (!db.IsOpen() || db.GetAutoCommit()) return false;
    try {
        db.Rollback();
    } catch (const wxSQLite3Exception&) {
        return false;
    }
    return true;
}
