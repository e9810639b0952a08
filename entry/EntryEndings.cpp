/*
 * Runs a recording inside the session's attempt and turns what it returns or throws into an
 * outcome the dialog can show. RecordEntry writes a new bank first, then the new or modified
 * transaction, and the session commits them with the handlers' earlier writes. An SQLite error or
 * a missing number goes to Failure, which lets the session decide whether the dialog can go on.
 * EndSession serves the endings that record nothing more.
 */
#include "entry/EntryEndings.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "entry/EntrySession.h"
#include "entry/TransactionEntryQueries.h"

#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// After a failed attempt: the dialog goes on when the session can begin again with the handlers'
// writes, else it ends with everything undone.
OkOutcome Failure(EntrySession& session, const wxString& message) {
    OkOutcome out;
    out.message = message;
    try {
        out.status = session.Recover() == EntrySession::AfterFailure::Retry ? OkOutcome::Status::Failed
                                                                              : OkOutcome::Status::Ended;
    } catch (const wxSQLite3Exception& e) {
        // Recover throws when no new transaction can begin; the session is closed by then, and
        // this later cause is the one shown.
        out.status = OkOutcome::Status::Ended;
        out.message = WithCause(message, FailureCause(e, session.Database()));
    }
    return out;
}

} // namespace

OkOutcome RecordEntry(EntrySession& session, wxSQLite3Database& generalDb, const EntryContext& context,
                      const OkRequest& request, PendingQuestion& question) {
    // Filled before the commit: if that fails, Failure returns a fresh outcome, and these
    // additions never reach the shared lists.
    OkOutcome out;
    bool recorded = false;
    try {
        recorded = session.Record([&](wxSQLite3Database& db) {
            if (!request.newBank.empty()) AddBankIfMissing(db, request.newBank);
            if (!request.modify) {
                const RecordOutcome r =
                    RecordNew(db, generalDb, context, request.input, request.transfer, request.items);
                // Returning false leaves the attempt uncommitted, so a bank added above is undone
                // too, while the handlers' writes stay.
                if (r.status == RecordOutcome::Status::OutsideYear) return false;
                if (r.status == RecordOutcome::Status::OrdinalsFailed) throw OrdinalUnavailable(r.error);
                out.additions = r.additions;
                out.stored = r.row;
                out.cardNumber = r.cardNumber;
                // A modification without any change writes no row but still returns true, so the
                // handlers' writes are committed.
                out.reload = !r.twinOrdinal.empty();
            } else if (request.opening && request.changes.Any()) {
                const ModificationOutcome m =
                    RecordModification(db, context, *request.opening, request.input, request.changes, question);
                out.additions = m.additions;
                out.stored = m.row;
                out.cardNumber = m.cardNumber;
                out.reload = m.reload || m.twinUpdated || m.copiesUpdated > 0;
            }
            return true;
        });
    } catch (const OrdinalUnavailable& e) {
        return Failure(
            session, OrdinalsFailedMessage(_("Recording the transaction: nothing was recorded."), e.Cause()));
    } catch (const wxSQLite3Exception& e) {
        return Failure(session, WithCause(wxGetTranslation(kNotRecordedMessage), FailureCause(e, session.Database())));
    }
    if (!recorded) {
        OkOutcome outside;
        outside.status = OkOutcome::Status::OutsideYear;
        return outside;
    }
    return out;
}

SessionEnd EndSession(EntrySession& session, bool keep) {
    SessionEnd end;
    if (!keep) {
        session.Discard();
        return end;
    }
    try {
        session.Keep();
        end.kept = true;
    } catch (const wxSQLite3Exception& e) {
        end.message = WithCause(wxGetTranslation(kNotRecordedMessage), FailureCause(e, session.Database()));
    }
    return end;
}
