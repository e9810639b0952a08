/*
 * Changes the stored rows behind one row the user picked, and works out what a right click or a
 * selection total means. Delete, Move and Restore open one WriteTransaction and reach Commit at
 * the end of their work, so an early return or an exception leaves before it. Delete and Move read
 * the row again by its ordinal and, for a composite row with a note, take in its group. What
 * Delete lists as removed is what Restore later writes back. ZoneOfClick and the selection
 * functions work from their arguments without the database.
 */
#include "statement/RowActions.h"

#include "common/Amounts.h"
#include "common/TransactionLines.h"
#include "common/WriteTransaction.h"
#include "entry/EntryContext.h"

#include <algorithm>
#include <wx/wxsqlite3.h>

namespace RowActions {

namespace {

bool IsCashAccount(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT 1 FROM ComptesCourants WHERE Compte = ?");
    st.Bind(1, account);
    return st.ExecuteQuery().NextRow();
}

// Delete copies this answer into refillNeeded: without such a row, the balances after it can no
// longer be patched row by row.
bool IsValueRow(const MovementRow& row) {
    return row.instrument == kUpdateValue || row.instrument == kYearEndValue;
}

// The row as the file holds it now: the caller's copy may be older than the file.
std::optional<MovementRow> Current(wxSQLite3Database& yearDb, const MovementRow& row) {
    return ReadMovement(yearDb, MovementTable::Posted, row.ordinal);
}

// A table name cannot be a bound parameter in SQL, so it is written into the text from the
// MovementTable value; the ordinal is bound.
void DeleteByOrdinal(wxSQLite3Database& yearDb, MovementTable table, const wxString& ordinal) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        wxString::Format("DELETE FROM %s WHERE Ordinal = ?", MovementTableName(table)));
    st.Bind(1, ordinal);
    st.ExecuteUpdate();
}

} // namespace

// The range test has to come first: KindOf answers Transaction for a line outside the list, so it
// cannot stop a bad index before Row.
std::optional<MovementRow> StoredRowOf(wxSQLite3Database& yearDb, const StatementModel& model, long line) {
    if (line < 0 || line >= model.LineCount() || model.KindOf(line) != LineKind::Transaction)
        return std::nullopt;
    return ReadMovement(yearDb, MovementTable::Posted,
                        wxString::Format("%lld", static_cast<long long>(model.Row(line).ordinal)));
}

bool IsShareCashSide(wxSQLite3Database& yearDb, const MovementRow& row) {
    if (row.tier.empty()) return false;
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT 1 FROM ComptesTitres WHERE Compte = ?");
    st.Bind(1, row.tier);
    return st.ExecuteQuery().NextRow();
}

bool IsCompositeHead(const MovementRow& row) {
    // Either mark makes a group row: its nature, or its stored category (the one rule of common/).
    return row.nature == "Global" || IsGroupCategory(std::string_view(row.categorie.utf8_string()));
}

DeletionOutcome Delete(wxSQLite3Database& yearDb, const MovementRow& clicked) {
    DeletionOutcome outcome;
    WriteTransaction tx(yearDb);
    const std::optional<MovementRow> row = Current(yearDb, clicked);
    // Leaving here, before the outcome is filled in, gives the caller empty rows, and nothing has
    // been written yet.
    if (!row || IsShareCashSide(yearDb, *row)) return outcome;
    outcome.deleted.account = row->compte;
    outcome.refillNeeded = IsValueRow(*row);
    // Items are found by account and note, so a group row without a note is handled below as a
    // single row.
    if (IsCompositeHead(*row) && !row->note.empty()) {
        const CompositeGroup group =
            LoadCompositeGroup(yearDb, MovementTable::Posted, row->compte, row->note);
        // The clicked row first, so that it is the one written back first.
        outcome.deleted.rows.push_back({MovementTable::Posted, *row});
        // The head loaded may be the clicked row itself, which is already listed; comparing
        // ordinals keeps it from being listed twice.
        if (group.head && group.head->ordinal != row->ordinal)
            outcome.deleted.rows.push_back({MovementTable::Posted, *group.head});
        for (const MovementRow& item : group.items)
            outcome.deleted.rows.push_back({MovementTable::Posted, item});
        // The group is deleted by account and note, not from the list, hence the comparison of
        // counts below. With a "Global" row clicked and three items, four rows are listed and
        // removed must be 4; any other count throws before Commit.
        int removed = DeleteCompositeGroup(yearDb, MovementTable::Posted, row->compte, row->note);
        if (row->nature != "Global") {
            // The clicked row carries the group's category without its nature: it goes too.
            DeleteByOrdinal(yearDb, MovementTable::Posted, row->ordinal);
            ++removed;
        }
        // Every row deleted must be one Undo can write back; a second group row of the same note
        // would be lost, so such a deletion is not made.
        if (removed != static_cast<int>(outcome.deleted.rows.size()))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "The composite group is not as read");
    } else {
        const std::optional<LocatedMovement> twin = FindCorrespondingTransaction(yearDb, *row);
        DeleteByOrdinal(yearDb, MovementTable::Posted, row->ordinal);
        outcome.deleted.rows.push_back({MovementTable::Posted, *row});
        // The twin comes with the table it was found in; the delete and the list entry both keep
        // it, so that Restore puts the row back there.
        if (twin) {
            DeleteByOrdinal(yearDb, twin->table, twin->row.ordinal);
            outcome.deleted.rows.push_back(*twin);
            outcome.twinAccount = twin->row.compte;
        }
    }
    tx.Commit();
    return outcome;
}

// Collects the ordinals of all rows to move before the first update. The group is found through
// the account, which is the very column being changed.
int Move(wxSQLite3Database& yearDb, const MovementRow& clicked, const wxString& targetAccount) {
    WriteTransaction tx(yearDb);
    const std::optional<MovementRow> row = Current(yearDb, clicked);
    // The test for a missing row stands first because the later ones read it; the two that need a
    // query stand last.
    if (!row || targetAccount.empty() || targetAccount == row->compte ||
        !IsCashAccount(yearDb, targetAccount) || IsShareCashSide(yearDb, *row))
        return 0;
    std::vector<wxString> ordinals{row->ordinal};
    if (IsCompositeHead(*row) && !row->note.empty()) {
        const CompositeGroup group =
            LoadCompositeGroup(yearDb, MovementTable::Posted, row->compte, row->note);
        if (group.head && group.head->ordinal != row->ordinal) ordinals.push_back(group.head->ordinal);
        for (const MovementRow& item : group.items)
            ordinals.push_back(item.ordinal);
    }
    wxSQLite3Statement st = yearDb.PrepareStatement("UPDATE Mouvements SET Compte = ? WHERE Ordinal = ?");
    int moved = 0;
    // One prepared statement serves all the rows, reset before it is bound again. The changed rows
    // are added up, so a head with two items gives 3.
    for (const wxString& ordinal : ordinals) {
        st.Reset();
        st.Bind(1, targetAccount);
        st.Bind(2, ordinal);
        moved += st.ExecuteUpdate();
    }
    tx.Commit();
    return moved;
}

void Restore(wxSQLite3Database& yearDb, const DeletedRows& deleted) {
    WriteTransaction tx(yearDb);
    // The look-up comes just before each insert, so a number listed twice for one table is refused
    // as well. A throw after some inserts still leaves before Commit.
    for (const LocatedMovement& located : deleted.rows) {
        // A number taken again meanwhile must not be overwritten nor doubled.
        if (ReadMovement(yearDb, located.table, located.row.ordinal))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "The transaction number is in use again");
        InsertMovement(yearDb, located.table, located.row);
    }
    tx.Commit();
}

// The order of the tests is the rule. With recLeft 600, recRight 640 and categoryRight 700, one
// selected row of an active cash account gives ToggleMark at x 620, RowMenu at 650 and, if
// grouped, ShowComposite at 710.
ClickZone ZoneOfClick(const ClickContext& c) {
    if (c.totalsToDateLine) return c.selectedCount == 1 ? ClickZone::TotalsToDateMenu : ClickZone::Nothing;
    const bool readOnly = c.statement == StatementKind::Consolidated;
    // The row's own actions reach to "Category" and "Rec", whichever ends further right: "Rec"
    // stands before "Category" on a cash statement and after it on a share statement.
    if (c.x <= std::max(c.categoryRight, c.recRight)) {
        // Tested before the line kind, the statement kind and the account's state, so a total is
        // also offered on a consolidated statement or an inactive account.
        if (c.selectedCount >= 2) return ClickZone::SelectionTotal;
        if (c.kind != LineKind::Transaction || readOnly || c.statement == StatementKind::None)
            return ClickZone::Nothing;
        if (!c.accountActive) return ClickZone::NotModifiable;
        if (c.x > c.recLeft && c.x < c.recRight) return ClickZone::ToggleMark;
        return c.selectedCount == 1 ? ClickZone::RowMenu : ClickZone::Nothing;
    }
    // Showing the items changes nothing, so neither readOnly nor accountActive matters here.
    if (c.kind == LineKind::Transaction && c.groupedRow) return ClickZone::ShowComposite;
    return ClickZone::Nothing;
}

SelectionTotals AddSelection(const std::vector<std::pair<wxString, wxString>>& texts, bool comma) {
    SelectionTotals totals;
    for (const auto& [debit, credit] : texts) {
        // A debit of blanks counts as empty. The lines ("12,50", "") and ("", "20,00") give debits
        // 1250 and credits 2000.
        const bool isDebit = !debit.Strip(wxString::both).empty();
        const ParsedAmount amount = ParseAmountText(isDebit ? debit : credit, comma);
        if (!amount.ok) {
            totals.unreadable = true;
            continue;
        }
        (isDebit ? totals.debits : totals.credits) += amount.cents;
    }
    return totals;
}

// The pattern's places are filled in a fixed order: credits less debits, debits, credits. Credits
// of 2000 and debits of 1250 put 750 cents first, so a translation must keep that order.
wxString SelectionTotalMessage(const SelectionTotals& totals, const wxString& pattern, bool comma) {
    return wxString::Format(pattern, BalanceText(totals.credits - totals.debits, comma),
                            BalanceText(totals.debits, comma), BalanceText(totals.credits, comma));
}

} // namespace RowActions
