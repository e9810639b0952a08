#include "common/WriteTransaction.h"

WriteTransaction::WriteTransaction(wxSQLite3Database& db, wxSQLite3TransactionType type) : m_db(db) {
    m_db.Begin(type);
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    if (m_open) RollbackQuietly();
}

void WriteTransaction::Commit() {
    try {
        m_db.Commit();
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
        m_db.Rollback();
    } catch (const wxSQLite3Exception&) {
        // Closing the connection ends the transaction at the latest.
    }
}
