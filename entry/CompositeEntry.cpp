/*
 * Turns the composite amount dialog's result into stored rows. AnswerFromHandBack builds a
 * CompositeAnswer from the opener's rows, and ApplyToStoredGroup or ReplaceByComponents passes an
 * answer to ApplyCompositeAnswer, which writes the items. RewriteGroupHead must come after that,
 * because it adds up the group row's total from the items as stored. Both callers copy the context
 * and set its account to that of the row at hand, so items and group row share one account.
 */
#include "entry/CompositeEntry.h"

#include "common/Amounts.h"
#include "entry/CompositeItems.h"
#include "entry/StoredTransaction.h"

#include <algorithm>
#include <wx/longlong.h>
#include <wx/wxsqlite3.h>

// Cents are added as integers, so no rounding creeps in. An amount that does not parse adds
// nothing and does not stop the sum.
int64_t CountedTotalCents(const std::vector<CompositeItem>& items) {
    int64_t total = 0;
    for (const CompositeItem& item : items) {
        if (!CountsInTotal(item)) continue;
        const ParsedAmount parsed = ParseAmountText(item.amount, true);
        if (parsed.ok) total += parsed.cents;
    }
    return total;
}

CompositeAnswer AnswerFromHandBack(const std::vector<CompositeItem>& openerRows,
                                   const std::vector<int>& newItemRows,
                                   const std::vector<int>& changedItemRows,
                                   const std::vector<int>& deletedItemRows,
                                   const std::vector<wxString>& deletedOrdinals) {
    // The reference, direction and change flag keep their defaults here, so an answer passed on
    // without them counts as unchanged.
    CompositeAnswer answer;
    answer.accepted = true;
    const auto deleted = [&](int row) {
        return std::find(deletedItemRows.begin(), deletedItemRows.end(), row) != deletedItemRows.end();
    };
    // Where each remaining opener row lands once the deleted rows are gone.
    std::vector<int> remaining(openerRows.size(), -1);
    for (size_t row = 0; row < openerRows.size(); ++row) {
        if (deleted(static_cast<int>(row))) continue;
        // With four opener rows and row 1 deleted, this map becomes 0, -1, 1, 2: a new item handed
        // back as row 3 is inserted from grid row 2.
        remaining[row] = static_cast<int>(answer.grid.size());
        answer.grid.push_back(openerRows[row]);
    }
    // Deleted and out-of-range rows are dropped here, so an item that was added or changed and
    // then deleted is not written.
    const auto renumber = [&](const std::vector<int>& rows, std::vector<size_t>& out) {
        for (int row : rows)
            if (row >= 0 && static_cast<size_t>(row) < remaining.size() && remaining[row] >= 0)
                out.push_back(static_cast<size_t>(remaining[row]));
    };
    renumber(newItemRows, answer.itemsToInsert);
    renumber(changedItemRows, answer.itemsToUpdate);
    answer.itemsToDelete = deletedOrdinals;
    // The total is what the remaining items add up to; "0.00" is the dialog's word for "none left".
    const int64_t total = CountedTotalCents(answer.grid);
    answer.total = total == 0 ? wxString("0.00") : Cents64ToAmountText(total, true);
    return answer;
}

MovementRow RewriteGroupHead(wxSQLite3Database& yearDb, const EntryContext& context, const wxString& ordinal,
                             const CompositeEnding& ending) {
    // Only the columns listed in the UPDATE change; the date and the third party of the group row
    // stay as they were.
    const MovementTable table = MovementTableFromName(context.table);
    // The group row holds what its stored items add up to, whatever total the dialog showed.
    int64_t total = 0;
    // The items are looked up by the ending's reference, so they must already carry it when this
    // runs.
    for (const MovementRow& item :
         LoadCompositeGroup(yearDb, table, context.account, ending.reference).items) {
        // A split item of 1000 cents with halves of 500 and 500 must add 1000, not 2000.
        if (item.nature == kSplitNature) continue;
        long long cents = 0;
        if (item.montant.ToLongLong(&cents)) total += cents;
    }
    wxSQLite3Statement st = yearDb.PrepareStatement(wxString::Format(
        "UPDATE %s SET Montant = ?, Note = ?, DebitCredit = ?, Categorie = ?, Instrument = ?, "
        "Nature = 'Global' WHERE Ordinal = ? AND Compte = ?",
        MovementTableName(table)));
    st.Bind(1, wxString::Format("%lld", static_cast<long long>(total)));
    st.Bind(2, ending.reference);
    st.Bind(3, ending.direction);
    st.Bind(4, ending.category);
    st.Bind(5, ending.instrument);
    st.Bind(6, ordinal);
    st.Bind(7, context.account);
    st.ExecuteUpdate();
    // The row is read back so that the caller gets what the table holds; if no such row is found,
    // an empty one is returned.
    return ReadMovement(yearDb, table, ordinal).value_or(MovementRow{});
}

int ReplaceByComponents(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb, const EntryContext& context,
                        const MovementRow& opening, const CompositeAnswer& answer) {
    if (!answer.accepted || answer.reference.empty() || CountedTotalCents(answer.grid) == 0) return 0;
    // Every item is new: the answer is applied as to a stored group of that reference, which has
    // nothing to update, move or delete yet.
    CompositeAnswer items = answer;
    // Without this flag ApplyCompositeAnswer returns before it writes any item.
    items.changed = true;
    // The total is worked out again from the grid, because a zero total in the answer would be
    // taken as a request to delete the group.
    items.total = Cents64ToAmountText(CountedTotalCents(answer.grid), true);
    items.itemsToInsert.clear();
    items.itemsToUpdate.clear();
    items.itemsToDelete.clear();
    for (size_t row = 0; row < items.grid.size(); ++row)
        items.itemsToInsert.push_back(row);
    EntryContext own = context;
    own.account = opening.compte;
    // Passing the answer's own reference as the stored one marks the group as stored, so the items
    // are written now, and leaves no change of reference to carry out.
    const CompositeEnding ending = ApplyCompositeAnswer(yearDb, generalDb, own, items, items.reference);
    if (ending.kind != CompositeEnding::Kind::Updated) return 0;
    RewriteGroupHead(yearDb, own, opening.ordinal, ending);
    return static_cast<int>(ending.insertedOrdinals.size());
}

StoredGroupChange ApplyToStoredGroup(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                     const EntryContext& context, const MovementRow& head,
                                     const CompositeAnswer& answer) {
    StoredGroupChange change;
    // The row passed in is the result unless something below replaces it, so a cancelled answer
    // gives it back untouched.
    change.head = head;
    if (!answer.accepted || head.note.empty()) return change;
    EntryContext own = context;
    own.account = head.compte;
    change.ending = ApplyCompositeAnswer(yearDb, generalDb, own, answer, head.note);
    if (change.ending.kind == CompositeEnding::Kind::GroupDeleted) {
        change.head.reset();
    } else if (change.ending.kind == CompositeEnding::Kind::Updated && answer.changed) {
        // For an unchanged answer the ending is also Updated, but no item was written, so the
        // group row is left alone.
        change.head = RewriteGroupHead(yearDb, own, head.ordinal, change.ending);
    }
    return change;
}
