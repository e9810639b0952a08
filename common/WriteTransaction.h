// A database transaction that rolls back unless committed and reports a failed commit.
//
// wxSQLite3Transaction::Commit swallows a failed COMMIT (it rolls back and returns normally), so a
// caller would take undone work for saved work. Every write of the program goes through this guard
// instead.
//
// Opened while the connection already holds a transaction, the guard becomes a savepoint of that
// transaction: its Commit releases the savepoint (the enclosing transaction decides what is
// finally written) and its destruction without Commit undoes only its own work. A function that
// writes can therefore take its own guard whether or not its caller holds one.
#pragma once

#include <utility>
#include <vector>
#include <wx/wxsqlite3.h>

class WriteTransaction {
public:
    explicit WriteTransaction(wxSQLite3Database& db,
                              wxSQLite3TransactionType type = WXSQLITE_TRANSACTION_IMMEDIATE);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Throws wxSQLite3Exception when the commit (or the release of the savepoint) fails; the
    // guard's work is then rolled back.
    void Commit();

    // True when the guard is a savepoint inside a transaction it did not open.
    bool IsNested() const { return !m_savepoint.empty(); }

private:
    void RollbackQuietly();

    wxSQLite3Database& m_db;
    wxString m_savepoint; // empty for the outermost guard
    bool m_open = false;
    std::vector<std::pair<wxString, wxString>> m_statesAtBegin; // of the outermost guard's files
};
