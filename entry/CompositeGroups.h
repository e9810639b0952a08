// The items of a composite amount: the rows of the dialog's item grid, their writes, and what the
// answer of the composite amount dialog turns into. Every function runs inside the transaction
// the transaction dialog holds; errors throw wxSQLite3Exception (or OrdinalUnavailable).
#pragma once

#include "entry/EntryContext.h"
#include "entry/StoredTransaction.h"

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// One row of the item grid, in the grid's column order and text forms.
struct CompositeItem {
    wxString date;         // "DD-MM-YYYY", whatever the date-order setting
    wxString designation;  // the item's third party
    wxString instrument;   // stored or translated name
    wxString category;     // stored or translated
    wxString amount;       // display text with "," as separator
    wxString nature;       // "Detail", "Multi", or "Split" for the two halves of a split item
    wxString cardNumber;   // number part of a member card, "" for none
    wxString ledgerNumber; // "" for none
    wxString ordinal;      // number of a stored item, "" for a new one
};

// The grid rows of a loaded group's items, with each designation's card number part.
std::vector<CompositeItem> CompositeItemsOfGroup(wxSQLite3Database& yearDb, const CompositeGroup& group);

// Writes a new item of the group with that reference and direction into the context's table under a new
// number (checked), its designation into Tiers when the file does not know it, and its member card
// when the row has one. Returns the row written.
MovementRow InsertCompositeItem(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                const EntryContext& context, const CompositeItem& item,
                                const wxString& reference, const wxString& direction);
// Items keep the natures "Multi" and "Split"; any other is stored as "Detail".
// Rewrites the stored item of column `ordinal` in the context's table (its direction unchanged),
// its designation into Tiers when new, and its member card when the row has one. An empty ledger
// cell stores "0"; the category and the
// instrument are stored in their English form, as the insert stores them.
void UpdateCompositeItem(wxSQLite3Database& yearDb, const EntryContext& context, const CompositeItem& item,
                         const wxString& reference);

// What the composite amount dialog gives back.
struct CompositeAnswer {
    bool accepted = false; // it ended with OK
    wxString total;        // display text
    wxString reference;
    bool credit = false; // a credit group, else a debit group
    bool changed = false;
    wxString newMemberName; // a member created in the dialog, with its whole card ("2024-007")
    wxString newMemberCard;
    std::vector<CompositeItem> grid;
    std::vector<size_t> itemsToInsert;   // grid rows
    std::vector<size_t> itemsToUpdate;   // grid rows
    std::vector<wxString> itemsToDelete; // numbers of stored items
};

struct CompositeEnding {
    enum class Kind {
        Cancelled,    // nothing written; the dialog restores its fields
        Updated,      // the dialog shows the group's fields and stays open
        Emptied,      // a group not stored yet lost its last item: the dialog stays open, emptied
        GroupDeleted, // a stored group lost its last item: its rows are deleted; the dialog commits
                      // and ends with OK, amount "0", so that the statement is shown again
    };
    Kind kind = Kind::Cancelled;
    wxString amountText; // the total, "0" after a deletion
    wxString reference;
    wxString direction;  // "C" or "D"
    wxString category;   // "Grouped credits" or "Grouped debits"
    wxString instrument; // stored name of the first item
    int rowsDeleted = 0;
    std::vector<wxString> insertedOrdinals;
};

// Turns the answer into writes and an ending. `storedReference` is the reference of the stored
// group the dialog edits ("" for a new transaction, whose items RecordNew writes at OK). The items
// of a stored group are written at once: updates, then inserts, then deletions; a changed
// reference moves every item of the group to it.
CompositeEnding ApplyCompositeAnswer(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                     const EntryContext& context, const CompositeAnswer& answer,
                                     const wxString& storedReference);
