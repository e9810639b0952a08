/*
 * Carries out the pending list's actions on MouvementsEnAttente: deletion, a new amount, and the
 * removal or editing of a composite group. For copies, the rows are first collected as Ordinal
 * numbers, together with the corresponding row of each transfer, and one prepared statement then
 * runs over those numbers. Collection and writing happen inside the same WriteTransaction, so the
 * numbers still fit the rows when they are used. Groups are instead found by account and reference
 * (the Note column), and their items may lie in the posted table too. The message functions only
 * turn the returned counts into text.
 */
#include "pending/PendingActions.h"

#include "common/Amounts.h"
#include "common/WriteTransaction.h"
#include "entry/StoredTransaction.h"

#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

// The chosen row and its copies: every column that a recurring copy repeats. Columns of older
// files may be NULL, which counts as empty.
const char* const kCopiesWhere =
    "Compte = ? AND DateOperation >= ? AND IFNULL(Instrument, '') = ? AND IFNULL(Tier, '') = ? AND "
    "Montant = ? AND IFNULL(DebitCredit, '') = ? AND IFNULL(Categorie, '') = ? AND IFNULL(Note, '') = ? AND "
    "IFNULL(Nature, '') = ?";

// With `onlyThis` the row is read again by its number, so a row deleted in the meantime gives an
// empty list, not a stale one. Otherwise the chosen row finds itself among its copies, since the
// date test is "on or after"; copies dated earlier are left out.
std::vector<MovementRow> SelectCopies(wxSQLite3Database& yearDb, const MovementRow& chosen, bool onlyThis) {
    std::vector<MovementRow> rows;
    if (onlyThis) {
        if (std::optional<MovementRow> row = ReadMovement(yearDb, MovementTable::Pending, chosen.ordinal))
            rows.push_back(std::move(*row));
        return rows;
    }
    wxSQLite3Statement st =
        yearDb.PrepareStatement(wxString("SELECT Ordinal FROM MouvementsEnAttente WHERE ") + kCopiesWhere +
                                " ORDER BY DateOperation, Ordinal");
    // Montant is matched in whole cents, so the amount text is turned into a number before it is
    // bound.
    long long cents = 0;
    chosen.montant.ToLongLong(&cents);
    st.Bind(1, chosen.compte);
    st.Bind(2, chosen.dateOperation);
    st.Bind(3, chosen.instrument);
    st.Bind(4, chosen.tier);
    st.Bind(5, wxLongLong(cents));
    st.Bind(6, chosen.debitCredit);
    st.Bind(7, chosen.categorie);
    st.Bind(8, chosen.note);
    st.Bind(9, chosen.nature);
    // The numbers are gathered first and the inner block closes the result set, so that no cursor
    // is still open while ReadMovement runs its own queries.
    std::vector<wxString> ordinals;
    {
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            ordinals.push_back(rs.GetAsString(0));
    }
    for (const wxString& ordinal : ordinals)
        if (std::optional<MovementRow> row = ReadMovement(yearDb, MovementTable::Pending, ordinal))
            rows.push_back(std::move(*row));
    return rows;
}

// The rows of the chosen account, then the corresponding transactions of those that are transfers.
struct CopySet {
    std::vector<wxString> own;
    std::vector<wxString> corresponding;
    wxString otherAccount;
};

// Each row looks for its own corresponding row, and one that has none adds only itself. Three
// monthly transfers with their counterparts give three numbers in `own` and three in
// `corresponding`. The copies share their third party, so one account name is enough for the set.
CopySet CollectCopies(wxSQLite3Database& yearDb, const MovementRow& chosen, bool onlyThis) {
    CopySet set;
    for (const MovementRow& row : SelectCopies(yearDb, chosen, onlyThis)) {
        set.own.push_back(row.ordinal);
        if (std::optional<MovementRow> twin = FindCorrespondingIn(yearDb, row, MovementTable::Pending)) {
            set.corresponding.push_back(twin->ordinal);
            set.otherAccount = twin->compte;
        }
    }
    return set;
}

// Runs the statement once per number and adds up the rows changed. Reset keeps the values already
// bound, so a caller may bind its other placeholders once, before the call, and name here the one
// that takes the number.
int ForEachOrdinal(wxSQLite3Statement& st, const std::vector<wxString>& ordinals, int ordinalIndex) {
    int changed = 0;
    for (const wxString& ordinal : ordinals) {
        st.Bind(ordinalIndex, ordinal);
        changed += st.ExecuteUpdate();
        st.Reset();
    }
    return changed;
}

// The pattern is translated before its marks are filled, as the catalog knows it only with "*" and
// "$" in place. Counts of 0 and 1 take the singular.
wxString CountedText(const char* pattern, int count) {
    wxString text = wxGetTranslation(pattern);
    text.Replace("*", wxString::Format("%d", count));
    text.Replace("$", count > 1 ? "s" : "");
    return text;
}

} // namespace

std::optional<MovementRow> ReadPendingRow(wxSQLite3Database& yearDb, int64_t ordinal) {
    if (ordinal <= 0) return std::nullopt;
    return ReadMovement(yearDb, MovementTable::Pending,
                        wxString::Format("%lld", static_cast<long long>(ordinal)));
}

bool IsPendingGroup(const MovementRow& row) {
    return row.nature == "Global";
}

// Every corresponding row is looked up before the first deletion, because the lookup starts from
// the row it belongs to. For three transfers with their counterparts, `deleted` ends at 6 and
// `corresponding` at 3.
PendingDeletion DeletePendingCopies(wxSQLite3Database& yearDb, const MovementRow& chosen, bool onlyThis) {
    WriteTransaction transaction(yearDb);
    const CopySet set = CollectCopies(yearDb, chosen, onlyThis);
    wxSQLite3Statement st = yearDb.PrepareStatement("DELETE FROM MouvementsEnAttente WHERE Ordinal = ?");
    PendingDeletion deletion;
    deletion.deleted = ForEachOrdinal(st, set.own, 1);
    deletion.corresponding = ForEachOrdinal(st, set.corresponding, 1);
    deletion.deleted += deletion.corresponding;
    if (deletion.corresponding > 0) deletion.otherAccount = set.otherAccount;
    transaction.Commit();
    return deletion;
}

wxString DeletionMessage(const PendingDeletion& deletion) {
    wxString message = CountedText(wxTRANSLATE("* transaction$ deleted\n"), deletion.deleted);
    if (deletion.corresponding > 0) {
        // The account is put in last, so that a name holding "*" or "$" stays as it is.
        wxString note =
            wxGetTranslation(wxTRANSLATE("including the corresponding transaction$ in account '*'."));
        note.Replace("$", deletion.corresponding > 1 ? "s" : "");
        note.Replace("*", deletion.otherAccount, false);
        message += note;
    }
    return message;
}

// The copies and their corresponding rows are recognised by the old amount, so they must all be
// collected before the first update. The corresponding rows get the new amount as well but are not
// in the count returned: three transfers changed on both sides return 3.
int ChangePendingAmount(wxSQLite3Database& yearDb, const MovementRow& chosen, bool onlyThis,
                        int64_t newCents) {
    WriteTransaction transaction(yearDb);
    const CopySet set = CollectCopies(yearDb, chosen, onlyThis);
    wxSQLite3Statement st =
        yearDb.PrepareStatement("UPDATE MouvementsEnAttente SET Montant = ? WHERE Ordinal = ?");
    st.Bind(1, wxLongLong(newCents));
    const int changed = ForEachOrdinal(st, set.own, 2);
    ForEachOrdinal(st, set.corresponding, 2);
    transaction.Commit();
    return changed;
}

wxString AmountChangeMessage(int changed) {
    return CountedText(wxTRANSLATE("* transaction$ modified"), changed);
}

// The group row must go first. The item deletion below spares items while a "Global" row with
// their account and reference is left in the same table, so a group row still present would keep
// its own items alive.
int DeletePendingGroup(wxSQLite3Database& yearDb, const MovementRow& head) {
    WriteTransaction transaction(yearDb);
    wxSQLite3Statement row =
        yearDb.PrepareStatement("DELETE FROM MouvementsEnAttente WHERE Ordinal = ? AND Nature = 'Global'");
    row.Bind(1, head.ordinal);
    int deleted = row.ExecuteUpdate();
    for (MovementTable table : {MovementTable::Pending, MovementTable::Posted}) {
        // Items already posted belong to this group only while no posted group row of the same
        // account bears the reference: a posted group noted alike keeps its own items.
        wxSQLite3Statement items = yearDb.PrepareStatement(wxString::Format(
            "DELETE FROM %s WHERE Compte = ? AND Note = ? AND Nature IN ('Detail', 'Multi', 'Split')"
            " AND NOT EXISTS (SELECT 1 FROM %s WHERE Compte = ? AND Note = ? AND Nature = 'Global')",
            MovementTableName(table), MovementTableName(table)));
        // Placeholders 1 and 2 choose the items, 3 and 4 repeat the account and reference for the
        // group row looked for in the subquery. The table names are formatted in because SQL
        // cannot bind them.
        items.Bind(1, head.compte);
        items.Bind(2, head.note);
        items.Bind(3, head.compte);
        items.Bind(4, head.note);
        deleted += items.ExecuteUpdate();
    }
    transaction.Commit();
    return deleted;
}

wxString GroupDeletedMessage(const MovementRow& head) {
    wxString message = _("Group '*' was deleted");
    message.Replace("*", head.note, false);
    return message;
}

std::vector<CompositeItem> PendingGroupItems(wxSQLite3Database& yearDb, const MovementRow& head) {
    return CompositeItemsOfGroup(yearDb,
                                 LoadCompositeGroup(yearDb, MovementTable::Pending, head.compte, head.note));
}

// Works on a copy of the context, pointed at the group's own account and the pending table, so the
// caller's context keeps its account and table. The transaction opened here is on `yearDb`, not on
// `generalDb`.
StoredGroupChange ApplyPendingGroupChange(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                          const EntryContext& context, const MovementRow& head,
                                          const CompositeAnswer& answer) {
    EntryContext pending = context;
    pending.account = head.compte;
    pending.table = MovementTableName(MovementTable::Pending);
    WriteTransaction transaction(yearDb);
    StoredGroupChange change = ApplyToStoredGroup(yearDb, generalDb, pending, head, answer);
    transaction.Commit();
    return change;
}
