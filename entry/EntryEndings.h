// How the transaction dialog ends, without its window: what OK records through the dialog's
// EntrySession and what a failure then leaves (the dialog as filled, in a transaction again, or
// ended with everything undone), and what Abandon and a database error leave. The dialog only
// reads its fields into an OkRequest, shows the message an outcome carries and closes.
#pragma once

#include "entry/TransactionRecorder.h"

#include <optional>
#include <vector>
#include <wx/string.h>

class EntrySession;
class wxSQLite3Database;

// What OK records: the fields as they stand and what the dialog learnt while they were filled.
struct OkRequest {
    EntryInput input;
    bool modify = false;
    std::optional<MovementRow> opening; // the stored row being modified
    ChangeFlags changes;
    std::optional<TransferPlan> transfer;
    std::vector<CompositeItem> items; // a new composite amount's items, in grid order
    wxString newBank;                 // a client-check bank not listed yet: written with the row
};

struct OkOutcome {
    enum class Status {
        Recorded,    // committed: the dialog ends with OK
        OutsideYear, // nothing written: kOtherExerciseMessage, the dialog stays as filled
        Failed,      // not recorded: `message` said, the dialog stays as filled for another OK
        Ended,       // not recorded and nothing can be kept: `message` said, the dialog ends undone
    };
    Status status = Status::Recorded;
    wxString message; // Failed and Ended: what the user reads, with SQLite's cause
    // Recorded: the row as stored (none for a modification that changed nothing), the card number
    // typed, the additions for the shared lists, and whether the statement must be listed again.
    std::optional<MovementRow> stored;
    wxString cardNumber;
    ListAdditions additions;
    bool reload = false;
};

// OK: records the new transaction (or the modification) through the session, then commits the
// dialog's whole transaction. A failure is recovered from (EntrySession::Recover) when the
// handlers' writes can be made again.
OkOutcome RecordEntry(EntrySession& session, wxSQLite3Database& generalDb, const EntryContext& context,
                      const OkRequest& request, PendingQuestion& question);

// Any other ending: what the handlers wrote kept (Abandon, a stored composite's endings) or undone
// (a database error). A keep whose commit fails undoes everything: `kept` is then false and
// `message` says why.
struct SessionEnd {
    bool kept = false;
    wxString message;
};
SessionEnd EndSession(EntrySession& session, bool keep);
