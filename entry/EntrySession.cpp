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
    Close(false);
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

void EntrySession::Close(bool committed) {
    if (m_closed) return;
    m_closed = true;
    m_tx.reset(); // rolled back unless committed; then the following year's file can be detached
    m_nextYear.reset();
    if (!committed)
        for (FollowedList& followed : m_lists)
            *followed.list = followed.atStart;
    m_lists.clear();
}

void EntrySession::FollowList(wxArrayString& list) {
    m_lists.push_back({&list, list});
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

void EntrySession::WriteThenRepeatAs(const Write& write, const std::function<Write()>& again) {
    RequireOpen();
    NoticeWritesAround();
    try {
        write(m_db);
    } catch (...) {
        m_notRepeatable = true;
        throw;
    }
    const Write repeat = again();
    if (!repeat) {
        NoticeWritesAround();
        return;
    }
    m_writes.push_back(repeat);
    m_changesSeen = ChangedRows();
}

void EntrySession::MakeLostWritesAgain() {
    if (m_lost == 0) return;
    WriteTransaction again(m_db);
    for (size_t i = 0; i < m_lost; ++i)
        m_writes[i](m_db);
    again.Commit();
    m_lost = 0;
}

bool EntrySession::Record(const std::function<bool(wxSQLite3Database&)>& recording) {
    RequireOpen();
    NoticeWritesAround();
    try {
        // When it fails and the transaction lives on, only the attempt's own writes are undone.
        WriteTransaction attempt(m_db);
        for (size_t i = 0; i < m_lost; ++i)
            m_writes[i](m_db);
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
    Close(true);
    return true;
}

EntrySession::AfterFailure EntrySession::Recover() {
    if (IsOpen()) return AfterFailure::Retry;
    if (!m_tx) return AfterFailure::Ended;
    // A full disk can make SQLite end the whole transaction, and a failed commit always does: the
    // handlers' writes went with it.
    NoticeWritesAround();
    if (m_notRepeatable) {
        Close(false);
        return AfterFailure::Ended;
    }
    BeginAgain();
    m_lost = m_writes.size();
    // At once, before the dialog reads the file again (a category manager opened, a list refilled):
    // the file holds what the dialog shows. A disk still full refuses them; they are then made
    // within the next attempt, or before Abandon's commit.
    try {
        MakeLostWritesAgain();
    } catch (const wxSQLite3Exception&) {
        if (!IsOpen()) BeginAgain();
    }
    m_changesSeen = ChangedRows();
    return AfterFailure::Retry;
}

void EntrySession::BeginAgain() {
    m_tx.reset(); // nothing left for its guard to roll back
    try {
        m_tx = std::make_unique<WriteTransaction>(m_db);
    } catch (const wxSQLite3Exception&) {
        Close(false);
        throw;
    }
}

void EntrySession::Keep() {
    if (!m_tx) return;
    try {
        RequireOpen();
        // Those a disk still full refused after a failed recording are kept on Abandon too.
        MakeLostWritesAgain();
        m_tx->Commit();
    } catch (const wxSQLite3Exception&) {
        Close(false); // rolls back what is left
        throw;
    }
    Close(true);
}

void EntrySession::Discard() {
    Close(false);
}
