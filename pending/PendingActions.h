// What the pending list does to one pending transaction: delete it or it and its following copies
// (with the corresponding transactions of a transfer), change their amount, delete a composite
// group, or write back the items of a group the user changed. Each action is one transaction: all
// of it is written, or nothing. Errors throw wxSQLite3Exception.
#pragma once

#include "common/MovementInsert.h"
#include "entry/CompositeEntry.h"
#include "entry/CompositeGroups.h"

#include <cstdint>
#include <optional>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// The pending row with that number, all its columns; nothing when there is none (a summary line).
std::optional<MovementRow> ReadPendingRow(wxSQLite3Database& yearDb, int64_t ordinal);

// Only a row whose Nature is "Global" heads a composite group; a recurring copy of one is a
// simple row.
bool IsPendingGroup(const MovementRow& row);

// What a deletion removed.
struct PendingDeletion {
    int deleted = 0;       // every row, the corresponding transactions included
    int corresponding = 0; // of those, the corresponding transactions of a transfer
    wxString otherAccount; // the account that held them
};

// Deletes the row, or the row and its following copies (the pending rows of the same account dated
// on or after it with the same instrument, third party, amount, direction, category and note), and
// for a transfer the corresponding transaction of each (swapped accounts, the other transfer
// instrument, same date and amount, whatever its category).
PendingDeletion DeletePendingCopies(wxSQLite3Database& yearDb, const MovementRow& chosen, bool onlyThis);
// "4 transactions deleted\n", then the note on corresponding transactions when some went.
wxString DeletionMessage(const PendingDeletion& deletion);

// Gives the row, or the row and its following copies, the new amount, and their corresponding
// transactions too. Returns the number of rows of the chosen account changed.
int ChangePendingAmount(wxSQLite3Database& yearDb, const MovementRow& chosen, bool onlyThis,
                        int64_t newCents);
// "3 transactions modified".
wxString AmountChangeMessage(int changed);

// Deletes a group row and its items (same account and reference, Nature "Detail", "Multi" or the
// "Split" halves of an item) from both tables; never a simple row nor another account's rows.
// Returns the rows deleted.
int DeletePendingGroup(wxSQLite3Database& yearDb, const MovementRow& head);
// "Group '*' was deleted".
wxString GroupDeletedMessage(const MovementRow& head);

// The items of a pending group, "Detail" and "Multi" alike, as the composite amount dialog edits them.
std::vector<CompositeItem> PendingGroupItems(wxSQLite3Database& yearDb, const MovementRow& head);

// The composite amount dialog's answer for a pending group, in one transaction: the items
// changed, added and deleted in MouvementsEnAttente, and the group row given the total of its
// items; when no item is left, the group row and its pending items are deleted. `context` carries
// the term lists; new items take their numbers from `generalDb`. Errors roll back and throw.
StoredGroupChange ApplyPendingGroupChange(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                          const EntryContext& context, const MovementRow& head,
                                          const CompositeAnswer& answer);
