#include "entry/EntrySession.h"

#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"

#include <wx/filename.h>

EntrySession::EntrySession(wxSQLite3Database& yearDb, const wxString& nextYearPath) : m_db(yearDb) {
    // The following year's file joins before the transaction begins: ATTACH cannot run inside it.
    // A missing file is never created.
    if (!nextYearPath.empty() && wxFileName::FileExists(nextYearPath)) {
        try {
            m_nextYear = std::make_unique<AttachedYear>(m_db, nextYearPath);
        } catch (const wxSQLite3Exception&) {
            m_nextYear.reset(); // not a yearly file: the copies of the open year only
        }
    }
    m_tx = std::make_unique<WriteTransaction>(m_db);
    m_changesSeen = ChangedRows();
}

EntrySession::~EntrySession() {
    Close();
}

bool EntrySession::IsOpen() const {
    return m_tx && !m_db.GetAutoCommit();
}

void EntrySession::RequireOpen() {
    if (!IsOpen()) throw wxSQLite3Exception(WXSQLITE_ERROR, "no transaction is active");
}

long long EntrySession::ChangedRows() {
    // Counted by SQLite for every row inserted, changed or deleted on the connection (triggers
    // included); a statement that failed and was undone counts nothing.
    return sqlite3_total_changes64(SqliteHandle::Of(m_db));
}

void EntrySession::NoticeWritesAround() {
    const long long now = ChangedRows();
    if (now != m_changesSeen) m_notRepeatable = true;
    m_changesSeen = now;
}

void EntrySession::MakeLostWritesAgain() {
    for (size_t i = 0; i < m_lost; ++i)
        m_writes[i](m_db);
}

void EntrySession::Close() {
    m_tx.reset(); // rolled back unless committed; then the following year's file can be detached
    m_nextYear.reset();
    m_lost = 0;
}

void EntrySession::WriteAgainOnRetry(const Write& write) {
    RequireOpen();
    NoticeWritesAround();
    // A write that fails half way is not kept for another time: the rows it changed before failing
    // are noticed as written around the session.
    write(m_db);
    m_writes.push_back(write);
    m_changesSeen = ChangedRows();
}

void EntrySession::WriteOnce(const Write& write) {
    RequireOpen();
    NoticeWritesAround();
    try {
        write(m_db);
    } catch (...) {
        m_notRepeatable = true; // it may have written part of its work
        throw;
    }
    // A dialog left without writing anything leaves nothing to lose.
    NoticeWritesAround();
}

bool EntrySession::Record(const std::function<bool(wxSQLite3Database&)>& recording) {
    RequireOpen();
    NoticeWritesAround();
    try {
        // When it fails and the transaction lives on, only the attempt's own writes are undone.
        WriteTransaction attempt(m_db);
        MakeLostWritesAgain();
        if (!recording(m_db)) {
            m_changesSeen = ChangedRows();
            return false;
        }
        attempt.Commit();
        m_tx->Commit();
    } catch (...) {
        m_changesSeen = ChangedRows(); // the attempt's own writes, undone or lost with it
        throw;
    }
    Close();
    return true;
}

EntrySession::AfterFailure EntrySession::Recover() {
    if (IsOpen()) return AfterFailure::Retry;
    if (!m_tx) return AfterFailure::Ended;
    // A full disk can make SQLite end the whole transaction, and a failed commit always does: the
    // handlers' writes went with it.
    NoticeWritesAround();
    if (m_notRepeatable) {
        Close();
        return AfterFailure::Ended;
    }
    m_tx.reset(); // nothing left for its guard to roll back
    try {
        m_tx = std::make_unique<WriteTransaction>(m_db);
    } catch (const wxSQLite3Exception&) {
        Close();
        throw;
    }
    m_changesSeen = ChangedRows();
    m_lost = m_writes.size();
    return AfterFailure::Retry;
}

void EntrySession::Keep() {
    if (!m_tx) return;
    try {
        RequireOpen();
        // After a failed recording lost them, the handlers' writes are kept on Abandon too.
        MakeLostWritesAgain();
        m_tx->Commit();
    } catch (const wxSQLite3Exception&) {
        Close(); // rolls back what is left
        throw;
    }
    Close();
}

void EntrySession::Discard() {
    Close();
}
