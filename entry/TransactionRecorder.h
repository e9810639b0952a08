// Recording a new transaction and modifying a stored one, as the transaction dialog's OK does.
//
// Both functions run inside the one WriteTransaction the dialog holds on the yearly connection
// from filling to OK or Abandon; they never begin, commit or roll back on it. Transaction numbers
// come from the general database in short transactions of their own. A database error throws
// wxSQLite3Exception: the dialog then undoes the attempt, shows kNotRecordedMessage with SQLite's
// cause and stays open as the user filled it, so that OK can try again. The lists of the shared
// lists change only after the commit (ApplyRecordedToLists with the outcome's additions).
#pragma once

#include "entry/CompositeGroups.h"
#include "entry/EntryContext.h"
#include "entry/TransferRules.h"

#include <optional>
#include <vector>

class wxSQLite3Database;

struct RecordOutcome {
    enum class Status {
        Recorded,
        OrdinalsFailed, // the counter gave no number: OrdinalsFailedMessage, the attempt undone
        OutsideYear,    // nothing written: kOtherExerciseMessage, the dialog stays open
    };
    Status status = Status::Recorded;
    // The row written (the group row of a composite amount), for the statement and the data object.
    MovementRow row;
    wxString twinOrdinal;               // the corresponding transaction's number, "" for none
    std::vector<wxString> itemOrdinals; // the items' numbers, in grid order
    wxString error;                     // OrdinalsFailed: SQLite's words for the counter's failure
    wxString cardNumber;                // the card number typed, for the data object
    ListAdditions additions;
};

// The number part of the highest member card in Tiers, whatever its year; 0 without one.
long LastMemberCardNumber(wxSQLite3Database& yearDb);
// The card number a fee for `thirdParty` proposes in the fiscal year beginning in `firstYear`: the
// member's own card of the year when it holds one ("017"), so that a second fee keeps it; else the
// number after the highest card ("42").
wxString ProposedMemberCardNumber(wxSQLite3Database& yearDb, const wxString& thirdParty, int firstYear);

// A member card goes to a member: only a fee, a credit under the membership fee category (`category`
// as stored or as shown), gives its third party one. A supplier or the bank holding a card would
// show in Members and leave a gap in the numbering.
bool GivesMemberCard(const wxString& direction, const wxString& category);

// The card number part ("004") a new item of a composite amount offers its designation: "" unless
// the item is a fee (GivesMemberCard with the group's direction); else the designation's own card
// of the year, the card an earlier new item of `items` gave it, or the number after the highest of
// Tiers' cards and of the new items' cards, which are written only with the group.
wxString CompositeItemCardNumber(wxSQLite3Database& yearDb, int firstYear, const wxString& designation,
                                 bool credit, const wxString& category,
                                 const std::vector<CompositeItem>& items);

// Records a new transaction: a simple row, a value record, a membership fee, a transfer with its
// corresponding transaction (`transfer`), or a group row followed by the items `compositeItems`
// (in grid order; no corresponding transaction then). A new third party goes into Tiers, with a
// member card in an association year; a third party's first use writes its prototype; a card
// number typed is stored. Every number taken from the counter is checked.
RecordOutcome RecordNew(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb, const EntryContext& context,
                        const EntryInput& input, const std::optional<TransferPlan>& transfer,
                        const std::vector<CompositeItem>& compositeItems);

// Asked once, before the pending copies of a modified transaction change.
class PendingQuestion {
public:
    virtual ~PendingQuestion() = default;
    // "Apply to pending transactions?": true for Yes.
    virtual bool ApplyToPendingCopies() = 0;
};

struct ModificationOutcome {
    bool written = false; // some column of the row changed
    bool reload = false;  // the statement must be refilled (the date changed)
    MovementRow row;      // the row as stored now
    bool twinUpdated = false;
    int copiesUpdated = 0; // pending copies changed, in this year's file and the following one
    wxString cardNumber;
    ListAdditions additions;
};

// The pending copies of a stored transaction: the rows of MouvementsEnAttente with its account,
// third party, instrument, amount and category (the row itself and its other side excepted), in
// the open file and, when it is attached (AttachedYear), in the following year's file.
bool PendingCopiesExist(wxSQLite3Database& yearDb, const MovementRow& opening);

// Rewrites the changed columns of the stored row `opening` (read by its number with ReadMovement,
// in the context's table): nothing is written when no flag is set. A transfer's corresponding
// transaction receives the same change (it keeps its own category and ledger number); when pending
// copies exist and the row is no group row, `question` is asked, and on Yes each copy is updated by
// its number with the amount, instrument and direction, third party, category, note and the date
// shift in calendar days (never the reconciliation mark or ledger number), in the attached
// following year too. An instrument not among the context's names keeps the stored direction.
ModificationOutcome RecordModification(wxSQLite3Database& yearDb, const EntryContext& context,
                                       const MovementRow& opening, const EntryInput& input,
                                       const ChangeFlags& changeFlags, PendingQuestion& question);
