// What an opener of the composite amount dialog does with its answer: the opener's item rows
// without the items deleted, a stored group row brought in line with its items, and a stored
// transaction replaced by the items of a composite amount. Every write runs inside the caller's
// transaction; errors throw wxSQLite3Exception (or OrdinalUnavailable).
#pragma once

#include "entry/CompositeGroups.h"

#include <cstdint>
#include <optional>
#include <vector>

class wxSQLite3Database;

// The sum of the items that count in a group's total (a split item's halves never do), in cents.
int64_t CountedTotalCents(const std::vector<CompositeItem>& items);

// The answer of the dialog from what it handed back into the opener's rows: `openerRows` are the
// opener's item rows after OK (added items appended, changed items rewritten in place). The rows
// of deleted items go, stored or not, and the rows to insert and to update are renumbered to the
// rows that remain; the stored items deleted are named by their numbers. The caller fills the
// reference, direction and change flag; the total is the remaining items' ("0.00" when none counts).
CompositeAnswer AnswerFromHandBack(const std::vector<CompositeItem>& openerRows,
                                   const std::vector<int>& newItemRows,
                                   const std::vector<int>& changedItemRows,
                                   const std::vector<int>& deletedItemRows,
                                   const std::vector<wxString>& deletedOrdinals);

// Brings the stored group row `ordinal` of the context's account and table in line with the group
// `ending` describes: the total of its stored items, the reference, the direction and category of
// its kind, the first item's instrument, the group nature. Returns the row as stored now.
MovementRow RewriteGroupHead(wxSQLite3Database& yearDb, const EntryContext& context, const wxString& ordinal,
                             const CompositeEnding& ending);

// The answer applied to the stored group whose group row is `head` (in the context's table): the
// items written, then the group row brought in line with them; or, when no item is left, the
// whole group deleted (the ending says GroupDeleted). Nothing is written for an answer that changed
// nothing. Returns the ending and the group row as stored now (empty after a deletion).
struct StoredGroupChange {
    CompositeEnding ending;
    std::optional<MovementRow> head;
};
StoredGroupChange ApplyToStoredGroup(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                     const EntryContext& context, const MovementRow& head,
                                     const CompositeAnswer& answer);

// Replaces the stored transaction `opening` (a plain row) by the items of `answer`: every item is
// written under a new number with the answer's reference, and the row becomes their group row.
// Returns the number of items written; 0 (nothing written) when the answer holds no item that
// counts.
int ReplaceByComponents(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb, const EntryContext& context,
                        const MovementRow& opening, const CompositeAnswer& answer);
