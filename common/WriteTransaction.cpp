#include "common/WriteTransaction.h"

namespace {
// Savepoint names only need to differ between guards alive at once on one connection.
int g_savepointCounter = 0;
} // namespace

WriteTransaction::WriteTransaction(wxSQLite3Database& db, wxSQLite3TransactionType type) : m_db(db) {
    if (m_db.GetAutoCommit()) {
        m_db.Begin(type);
    } else {
        m_savepoint = wxString::Format("qx_write_%d", ++g_savepointCounter);
        m_db.Savepoint(m_savepoint);
    }
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    if (m_open) RollbackQuietly();
}

void WriteTransaction::Commit() {
    try {
        if (m_savepoint.empty())
            m_db.Commit();
        else
            m_db.ReleaseSavepoint(m_savepoint);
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
            m_db.Rollback(m_savepoint);
            m_db.ReleaseSavepoint(m_savepoint);
        }
    } catch (const wxSQLite3Exception&) {
        // Closing the connection ends the transaction at the latest.
    }
}
