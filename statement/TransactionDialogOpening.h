// What the statement hands to the transaction dialog and what it does with the dialog's ending:
// the values of a recorded row as the dialog shows them, and whether
// the statement takes the new row at its end, is listed again or stays as it is.
#pragma once

#include "common/MovementInsert.h"

#include <wx/string.h>

// A recorded transaction as the dialog receives it for a modification. The amount is shown as the
// user types it (separator setting); an "Update value" row opens with the value recorded in its
// note ("Recorded value: 1200,00"), not the difference the statement shows.
struct EntryFields {
    wxString dateOperation, dateComptabilisation, instrument, tier, debitCredit, amountText;
    wxString categorie, rapprochement, note, numGrandLivre, nature, noteDetail;
};
EntryFields EntryFieldsOfRow(const MovementRow& row, bool comma);

// What the statement does once the dialog has ended.
enum class StatementFollowUp {
    Nothing, // the file did not change, or not in a way the statement shows
    Append,  // the new row goes at the end, the balances follow
    Rewrite, // the modified row is shown again in its place, the balances follow
    Refill,  // the statement is listed again from the file
};
// After "New transaction". `result` is the dialog's ending (5100 OK, 5101 Abandon, others for the
// composite endings); `reload` is set by the dialog when it wrote other rows too.
StatementFollowUp NewTransactionFollowUp(int result, bool reload, const wxString& accountType,
                                         const wxString& instrument);
// After a modification. OK rewrites the row in its place; the statement is listed again when the
// dialog wrote other rows too (`reload`), when the transaction is gone (its amount came back as
// "0") and after a composite ending (items added or removed).
StatementFollowUp ModificationFollowUp(int result, bool reload, const wxString& amount);

// The dialog's endings.
constexpr int kEntryOk = 5100;
constexpr int kEntryAbandon = 5101;
constexpr int kEntryGroupDeleted = 5038; // a stored group lost its last item and is gone
constexpr int kEntryReplaced = 5123;     // the transaction was replaced by the items of a composite

// What the statement says after kEntryReplaced: "Transaction '<note>' was replaced by it <count>
// components", translated; the note goes in last, so a note holding "$" stays as it is.
wxString ComponentsReplacedMessage(const wxString& note, int count);
// The line brought into view after kEntryReplaced, with the first line in view `firstVisible` before
// the dialog, the modified line `line` and `count` items: line − count when the view began less
// than `count` lines after the line, else line + count; kept within the `lineCount` lines.
long LineToShowAfterReplacement(long firstVisible, long line, long count, long lineCount);
