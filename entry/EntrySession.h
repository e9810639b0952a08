// The transaction dialog's one transaction on the yearly file, from its opening to OK or Abandon.
//
// Handlers write before OK (a category of a valuation or a payment, a most-used name removed, the
// category manager's changes, recurring copies, a stored composite group changed): inside the
// dialog's transaction, so that OK or Abandon decides for all of it. A recording that fails on a
// full disk or at its commit may end that transaction, and with it what the handlers wrote; the
// dialog then stays open for another OK. The session keeps each handler write that can be made
// again and makes it again as soon as the new transaction begins, so that the file holds what the
// dialog shows at every moment; after a write that cannot be made again, such a failure ends the
// dialog instead.
//
// The shared lists the handlers change in memory follow the file: when the session ends with its
// writes undone, each list it follows is given back as it was when the session began.
//
// The dialog writes to the yearly file only through the session: the writes are closures the
// session runs on the connection. A write made on the connection around it is noticed (SQLite's
// count of changed rows moved) and taken as one that cannot be made again, so that it is never
// lost without a word.
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class AttachedYear;
class WriteTransaction;
class wxSQLite3Database;

class EntrySession {
public:
    using Write = std::function<void(wxSQLite3Database&)>;

    // Attaches the following year's file when `nextYearPath` names an existing yearly file (so that
    // a modification changes its pending copies in the same transaction), then begins the
    // transaction. Throws wxSQLite3Exception when it cannot begin; nothing stays attached then.
    EntrySession(wxSQLite3Database& yearDb, const wxString& nextYearPath);
    // Rolls back what is still open, then detaches the following year's file.
    ~EntrySession();
    EntrySession(const EntrySession&) = delete;
    EntrySession& operator=(const EntrySession&) = delete;

    // The yearly connection the session writes on (for what a failure on it is told).
    wxSQLite3Database& Database() const { return m_db; }

    // The transaction is open on the connection: the session has neither recorded, nor ended, nor
    // lost it to a failure it has not recovered from yet.
    bool IsOpen() const;

    // A handler's write that may run more than once: made now, and made again at once when a
    // failed attempt ended the transaction.
    void WriteAgainOnRetry(const Write& write);
    // A handler's write that cannot be made again (a dialog of its own that writes, numbers taken
    // from the counter): made now. Once it changed a row, a failure that ends the transaction ends
    // the dialog.
    void WriteOnce(const Write& write);
    // A dialog of its own that writes and can tell afterwards how to write the same again (the
    // category manager when it only added categories): `write` is made now; then `again` gives the
    // write that makes its work again, kept as WriteAgainOnRetry keeps one, or an empty one when it
    // cannot be made again (as WriteOnce). A `write` that throws cannot be made again.
    void WriteThenRepeatAs(const Write& write, const std::function<Write()>& again);

    // A shared list the handlers change in memory as they write: given back as it is now when the
    // session ends with its writes undone (a failure it cannot recover from, Discard, a failed
    // commit), so that it holds what the file holds.
    void FollowList(wxArrayString& list);

    // OK: the writes a disk still full refused after the last failure made again, then `recording`,
    // as a savepoint of the transaction. True: the whole transaction is committed
    // and the session closed. False (the recording declined): the attempt is undone and the
    // transaction goes on. An exception of the recording or of the commit undoes the attempt and is
    // passed on; Recover() must follow.
    bool Record(const std::function<bool(wxSQLite3Database&)>& recording);

    enum class AfterFailure {
        Retry, // the transaction is open (still, or begun again): OK may be pressed again
        Ended, // it ended after a write that cannot be made again: the session is closed
    };
    // After Record failed: when the failure ended the transaction, begins a new one unless a write
    // cannot be made again, and makes every handler write again in it at once. Throws
    // wxSQLite3Exception (the session closed) when it cannot begin. Writes refused again (a disk
    // still full) are made again before the next attempt or Abandon's commit.
    AfterFailure Recover();

    // Abandon, and the endings of a stored composite: commits what the handlers wrote (made again
    // first when a disk still full refused them after a failure). Throws
    // wxSQLite3Exception when the commit fails, after a rollback. Nothing to do once closed (after OK
    // recorded).
    void Keep();
    // A database error: everything since the opening is undone.
    void Discard();

private:
    void RequireOpen();
    long long ChangedRows();
    // Takes the writes made around the session since its own last one for writes not to be made again.
    void NoticeWritesAround();
    // The writes a failure took, made again as a savepoint: all of them or none.
    void MakeLostWritesAgain();
    // A new transaction after a failure ended the last one; the session closed when it cannot begin.
    void BeginAgain();
    // Ends the transaction: committed already, or rolled back now with the followed lists given back.
    void Close(bool committed);

    wxSQLite3Database& m_db;
    std::unique_ptr<AttachedYear> m_nextYear;
    std::unique_ptr<WriteTransaction> m_tx;
    std::vector<Write> m_writes; // every write that may be made again, in order
    size_t m_lost = 0;           // how many of the first ones a failure took and are not made again yet
    struct FollowedList {
        wxArrayString* list;
        wxArrayString atStart;
    };
    std::vector<FollowedList> m_lists;
    bool m_closed = false;
    bool m_notRepeatable = false;
    long long m_changesSeen = 0;
};
