// A database transaction that rolls back unless committed and reports a failed commit.
//
// wxSQLite3Transaction::Commit swallows a failed COMMIT (it rolls back and returns normally), so a
// caller would take undone work for saved work. Operations that move users' transactions between
// tables or files use this guard instead.
//
// Opened while the connection already holds a transaction (a dialog that keeps one open from filling
// to OK), the guard is a savepoint of it: Commit releases the savepoint into the outer transaction,
// and a guard left uncommitted undoes its own writes only, leaving the outer transaction open.
#pragma once

#include <wx/wxsqlite3.h>

class WriteTransaction {
public:
    explicit WriteTransaction(wxSQLite3Database& db,
                              wxSQLite3TransactionType type = WXSQLITE_TRANSACTION_IMMEDIATE);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Throws wxSQLite3Exception when the commit fails; the transaction is then rolled back.
    void Commit();

private:
    void RollbackQuietly();

    wxSQLite3Database& m_db;
    bool m_open = false;
    wxString m_savepoint; // empty for an outer transaction
};
