/*
 * Converts composite items between the dialog's text forms and stored rows, and applies a dialog
 * answer to a group. Loading turns ISO dates, cents and a ledger number of "0" into grid text;
 * insert and update share the helpers that turn them back, so both store the same forms. After
 * writing its row, each of them adds an unknown designation to Tiers and then stores the member
 * card. ApplyCompositeAnswer decides between cancelling, deleting the whole group, and writing
 * single items, and leaves the group row to its caller except when the whole group goes.
 */
#include "entry/CompositeGroups.h"

#include "common/Amounts.h"
#include "common/Dates.h"

#include <wx/wxsqlite3.h>

namespace {

// "05-03-2024" becomes "2024-03-05". Text that does not parse as a date is passed through as it
// is, so it would be stored that way.
wxString IsoFromDayFirst(const wxString& date) {
    int day = 0, month = 0, year = 0;
    if (!ParseDayFirstDate(date, day, month, year)) return date;
    return wxString::Format("%04d-%02d-%02d", year, month, day);
}

// The reverse of IsoFromDayFirst, with the same rule: a stored text that is not an ISO date is
// shown unchanged.
wxString DayFirstFromIso(const wxString& date) {
    int year = 0, month = 0, day = 0;
    if (!ParseIsoDate(date, year, month, day)) return date;
    return wxString::Format("%02d-%02d-%04d", day, month, year);
}

// Blank or space-only cells are stored as "0", which CompositeItemsOfGroup turns back into an
// empty cell.
wxString LedgerOrZero(const wxString& ledger) {
    const wxString trimmed = wxString(ledger).Strip(wxString::both);
    return trimmed.empty() ? wxString("0") : trimmed;
}

// An item's designation is a third party like any other: one the file does not know yet joins
// Tiers with the item, so that it is offered the next time. It holds no card in an association's
// year, as a new third party of a plain transaction that pays no fee; a fee's card is the item's.
void StoreItemThirdParty(wxSQLite3Database& yearDb, const EntryContext& context,
                         const wxString& designation) {
    if (designation.empty()) return;
    wxSQLite3Statement known = yearDb.PrepareStatement("SELECT 1 FROM Tiers WHERE Tier = ?");
    known.Bind(1, designation);
    // A known name is left as it is, so its details and card are not overwritten.
    if (known.ExecuteQuery().NextRow()) return;
    wxSQLite3Statement st =
        yearDb.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES (?, '', ?)");
    st.Bind(1, designation);
    st.Bind(2, context.associationYear ? wxString() : wxString("0"));
    st.ExecuteUpdate();
}

// Puts the year in front of the number part: with a first year of 2024, "007" is stored as
// "2024-007". An empty cell returns early, so clearing the number in the grid does not remove a
// card already stored.
void StoreItemCard(wxSQLite3Database& yearDb, const EntryContext& context, const CompositeItem& item) {
    if (item.cardNumber.empty()) return;
    StoreMemberCard(yearDb, item.designation, wxString::Format("%d-", context.firstYear) + item.cardNumber);
}

// A split item and its two halves keep their natures, so that every sum can count the item and
// leave its halves out; any other nature typed in the editor is stored as a plain item.
wxString StoredItemNature(const wxString& nature) {
    if (nature == "Multi" || nature == "Split") return nature;
    return "Detail";
}

// Compares the converted cents text rather than the display text, and takes an empty conversion
// result as zero too.
bool IsZeroAmount(const wxString& text) {
    const wxString cents = AmountTextToCentsText(text, true);
    return cents.empty() || cents == "0";
}

} // namespace

std::vector<CompositeItem> CompositeItemsOfGroup(wxSQLite3Database& yearDb, const CompositeGroup& group) {
    // One prepared statement serves every item; it is bound again to each row's third party.
    wxSQLite3Statement card = yearDb.PrepareStatement("SELECT NCarte FROM Tiers WHERE Tier = ?");
    std::vector<CompositeItem> items;
    for (const MovementRow& row : group.items) {
        CompositeItem item;
        item.date = DayFirstFromIso(row.dateOperation);
        item.designation = row.tier;
        item.instrument = row.instrument;
        item.category = row.categorie;
        item.amount = CentsTextToAmountText(row.montant, true);
        item.nature = row.nature;
        item.ledgerNumber = row.numGrandLivre == "0" ? wxString() : row.numGrandLivre;
        item.ordinal = row.ordinal;
        card.Bind(1, row.tier);
        {
            // The inner block ends the result set before the statement is reset.
            wxSQLite3ResultSet rs = card.ExecuteQuery();
            // Skips the five characters of the year prefix, so "2024-007" gives "007". The "0"
            // stored for a third party without a card is shorter than that and gives an empty
            // text.
            if (rs.NextRow() && !rs.IsNull(0)) item.cardNumber = rs.GetAsString(0).Mid(5);
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next item's name could not be bound without this.
        card.Reset();
        items.push_back(item);
    }
    return items;
}

MovementRow InsertCompositeItem(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                const EntryContext& context, const CompositeItem& item,
                                const wxString& reference, const wxString& direction) {
    MovementRow row;
    // The number comes from the general database while the row goes into the year's; any ordinal
    // already in the item is ignored.
    row.ordinal = TakeOrdinal(generalDb);
    row.compte = context.account;
    row.dateOperation = IsoFromDayFirst(item.date);
    row.dateComptabilisation = row.dateOperation;
    row.instrument = StoredTerm(item.instrument, context.termsTranslated, context.termsEnglish);
    row.tier = item.designation;
    row.debitCredit = direction;
    row.montant = AmountTextToCentsText(item.amount, true);
    row.categorie = StoredTerm(item.category, context.termsTranslated, context.termsEnglish);
    row.note = reference;
    row.numGrandLivre = LedgerOrZero(item.ledgerNumber);
    row.nature = StoredItemNature(item.nature);
    InsertMovement(yearDb, MovementTableFromName(context.table), row);
    // The designation goes first, so that its row in Tiers exists before a card is stored for it.
    StoreItemThirdParty(yearDb, context, item.designation);
    StoreItemCard(yearDb, context, item);
    return row;
}

void UpdateCompositeItem(wxSQLite3Database& yearDb, const EntryContext& context, const CompositeItem& item,
                         const wxString& reference) {
    // The row is found by its ordinal alone, and the account is among the columns written, so the
    // item ends up in the context's account.
    const MovementTable table = MovementTableFromName(context.table);
    wxSQLite3Statement st = yearDb.PrepareStatement(wxString::Format(
        "UPDATE %s SET Compte = ?, DateOperation = ?, DateComptabilisation = ?, Instrument = ?, "
        "Tier = ?, Montant = ?, Categorie = ?, Note = ?, Nature = ?, NumGrandLivre = ? "
        "WHERE Ordinal = ?",
        MovementTableName(table)));
    const wxString date = IsoFromDayFirst(item.date);
    const wxString nature = StoredItemNature(item.nature);
    st.Bind(1, context.account);
    st.Bind(2, date);
    st.Bind(3, date);
    st.Bind(4, StoredTerm(item.instrument, context.termsTranslated, context.termsEnglish));
    st.Bind(5, item.designation);
    st.Bind(6, AmountTextToCentsText(item.amount, true));
    st.Bind(7, StoredTerm(item.category, context.termsTranslated, context.termsEnglish));
    st.Bind(8, reference);
    st.Bind(9, nature);
    st.Bind(10, LedgerOrZero(item.ledgerNumber));
    st.Bind(11, item.ordinal);
    st.ExecuteUpdate();
    StoreItemThirdParty(yearDb, context, item.designation);
    StoreItemCard(yearDb, context, item);
}

CompositeEnding ApplyCompositeAnswer(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                     const EntryContext& context, const CompositeAnswer& answer,
                                     const wxString& storedReference) {
    CompositeEnding ending;
    if (!answer.accepted) return ending;
    const MovementTable table = MovementTableFromName(context.table);
    // An empty reference means the transaction is still being entered: the ending then only
    // carries the fields back, and the items are not written here.
    const bool stored = !storedReference.empty();

    // Either condition is enough. Testing for an empty grid here is also what lets the code below
    // read the first item.
    if (IsZeroAmount(answer.total) || answer.grid.empty()) {
        // The last item is gone: a stored group goes whole, head and items, as the dialog announced.
        if (stored) {
            ending.kind = CompositeEnding::Kind::GroupDeleted;
            // The group is looked up under its stored reference, since the answer may carry a
            // different one that no row has yet.
            ending.rowsDeleted = DeleteCompositeGroup(yearDb, table, context.account, storedReference);
            ending.amountText = "0";
        } else {
            ending.kind = CompositeEnding::Kind::Emptied;
        }
        return ending;
    }

    ending.kind = CompositeEnding::Kind::Updated;
    ending.amountText = answer.total;
    ending.reference = answer.reference;
    ending.direction = answer.credit ? "C" : "D";
    ending.category = answer.credit ? kGroupedCredits : kGroupedDebits;
    ending.instrument =
        StoredTerm(answer.grid.front().instrument, context.termsTranslated, context.termsEnglish);

    // This stands before the early return, so a member created in the dialog is stored even for a
    // new transaction or an unchanged group.
    if (!answer.newMemberName.empty()) StoreMemberCard(yearDb, answer.newMemberName, answer.newMemberCard);
    if (!stored || !answer.changed) return ending;

    // Moves the items the user did not touch as well, which would otherwise stay behind under the
    // old reference. The filter on Nature leaves out the group row, stored as 'Global';
    // RewriteGroupHead gives it the new reference afterwards.
    if (answer.reference != storedReference) {
        wxSQLite3Statement move = yearDb.PrepareStatement(wxString::Format(
            "UPDATE %s SET Note = ? WHERE Compte = ? AND Note = ? AND Nature IN ('Detail', 'Multi', 'Split')",
            MovementTableName(table)));
        move.Bind(1, answer.reference);
        move.Bind(2, context.account);
        move.Bind(3, storedReference);
        move.ExecuteUpdate();
    }
    // Grid positions outside the grid are skipped, here and for the inserts.
    for (size_t at : answer.itemsToUpdate)
        if (at < answer.grid.size()) UpdateCompositeItem(yearDb, context, answer.grid[at], answer.reference);
    for (size_t at : answer.itemsToInsert)
        if (at < answer.grid.size())
            ending.insertedOrdinals.push_back(InsertCompositeItem(yearDb, generalDb, context, answer.grid[at],
                                                                  answer.reference, ending.direction)
                                                  .ordinal);
    wxSQLite3Statement remove = yearDb.PrepareStatement(
        wxString::Format("DELETE FROM %s WHERE Ordinal = ? AND Compte = ?", MovementTableName(table)));
    // Deleted items are named by ordinal because they no longer have a grid row. The account must
    // match too, and the count adds up the rows really removed.
    for (const wxString& ordinal : answer.itemsToDelete) {
        remove.Bind(1, ordinal);
        remove.Bind(2, context.account);
        ending.rowsDeleted += remove.ExecuteUpdate();
        remove.Reset();
    }
    return ending;
}
