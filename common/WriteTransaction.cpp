#include "common/WriteTransaction.h"

#include "common/FilesAsLeft.h"

#include <atomic>

namespace {

// Savepoint names only need to differ between guards alive on one connection at the same time;
// a process-wide counter gives that without any bookkeeping per connection.
wxString NextSavepointName() {
    static std::atomic<unsigned long> counter{0};
    return wxString::Format("qx_write_%lu", ++counter);
}

} // namespace

WriteTransaction::WriteTransaction(wxSQLite3Database& db, wxSQLite3TransactionType type) : m_db(db) {
    if (m_db.GetAutoCommit()) {
        m_db.Begin(type);
        // Taken once BEGIN has returned: a write another program made while this one waited for
        // the lock is then in the state taken, and the commit does not vouch for it. A deferred
        // BEGIN holds no lock yet, so its states would tell nothing: its commit vouches for none.
        if (type != WXSQLITE_TRANSACTION_DEFERRED) m_statesAtBegin = StatesOfFiles(m_db);
    } else {
        m_savepoint = NextSavepointName();
        m_db.Savepoint(m_savepoint);
    }
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    if (m_open) RollbackQuietly();
}

void WriteTransaction::Commit() {
    try {
        if (m_savepoint.empty()) {
            // Only the files the transaction wrote are the program's as they are after it.
            BeforeCommitWriting(m_db, FilesBeingWritten(m_db));
            // Again: the hook may have written another file of the connection.
            const wxArrayString written = FilesBeingWritten(m_db);
            m_db.Commit();
            NoteCommittedFiles(m_statesAtBegin, written);
        } else {
            m_db.ReleaseSavepoint(m_savepoint);
        }
    } catch (const wxSQLite3Exception&) {
        // Some failed commits (a busy file) leave the transaction open: end it here.
        RollbackQuietly();
        throw;
    }
    m_open = false;
}

void WriteTransaction::RollbackQuietly() {
    m_open = false;
    if (m_db.GetAutoCommit()) return;
    try {
        if (m_savepoint.empty()) {
            m_db.Rollback();
        } else {
            // ROLLBACK TO keeps the savepoint on the stack: release it so that the enclosing
            // transaction goes on as it was before this guard.
            m_db.Rollback(m_savepoint);
            m_db.ReleaseSavepoint(m_savepoint);
        }
    } catch (const wxSQLite3Exception&) {
        // Closing the connection ends the transaction at the latest.
    }
}
