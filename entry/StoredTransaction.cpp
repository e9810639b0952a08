/*
 * Reads stored movements as whole rows and works out what depends on them: the other side of a
 * transfer, the rows of a composite amount, the booking date of a card debit and the shown or
 * stored form of a term. The row readers share one column list and one reader, RowAt, so each
 * returns complete rows. Composite loading and deletion share one condition and therefore cover
 * the same rows. Only DeleteCompositeGroup writes, and it opens no transaction itself.
 */
#include "entry/StoredTransaction.h"

#include "entry/EntryContext.h"

#include <wx/datetime.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// A null column reads as an empty string, so callers can't tell the two apart.
wxString Column(wxSQLite3ResultSet& rs, int i) {
    return rs.IsNull(i) ? wxString() : rs.GetAsString(i);
}

// The row at the cursor of a result set that selected kMovementColumns, in their order.
MovementRow RowAt(wxSQLite3ResultSet& rs) {
    MovementRow r;
    // The position in this array is the column index: a change to kMovementColumns must be made
    // here at the same place, or values land in the wrong fields.
    wxString* fields[] = {&r.ordinal,
                          &r.compte,
                          &r.dateOperation,
                          &r.dateComptabilisation,
                          &r.instrument,
                          &r.tier,
                          &r.debitCredit,
                          &r.montant,
                          &r.categorie,
                          &r.rapprochement,
                          &r.note,
                          &r.numGrandLivre,
                          &r.nature,
                          &r.noteDetail,
                          &r.dateValidationRap};
    int i = 0;
    for (wxString* f : fields)
        *f = Column(rs, i++);
    return r;
}

// Only fixed text goes into the format; values stay as "?" for the caller to bind.
wxString SelectRows(MovementTable table, const char* where) {
    return wxString::Format("SELECT %s FROM %s WHERE %s", kMovementColumns, MovementTableName(table), where);
}

// The Nature test leaves out an ordinary row of the account whose note happens to equal the
// reference. The account is bound first, then the reference.
const char* const kGroupWhere = "Compte = ? AND Note = ? AND Nature IN ('Global', 'Detail', 'Multi', 'Split')";

int DaysInMonth(int year, int month) {
    // wxDateTime counts months from 0, so January (1) becomes 0. The year matters for February.
    return wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
}

} // namespace

std::optional<MovementRow> ReadMovement(wxSQLite3Database& yearDb, MovementTable table,
                                        const wxString& ordinal) {
    wxSQLite3Statement st = yearDb.PrepareStatement(SelectRows(table, "Ordinal = ?"));
    st.Bind(1, ordinal);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return std::nullopt;
    return RowAt(rs);
}

bool IsTransferRow(wxSQLite3Database& yearDb, const MovementRow& row) {
    if (row.instrument != kTransferSent && row.instrument != kTransferReceived) return false;
    // A row naming its own account as third party is no transfer, and the query below is spared.
    if (row.tier.empty() || row.tier == row.compte) return false;
    // The instrument alone isn't enough: the third party must be an account in TousLesComptes.
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT 1 FROM TousLesComptes WHERE Compte = ?");
    st.Bind(1, row.tier);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

std::optional<MovementRow> FindCorrespondingIn(wxSQLite3Database& yearDb, const MovementRow& row,
                                               MovementTable table) {
    if (!IsTransferRow(yearDb, row)) return std::nullopt;
    // A sent row of A to B is matched by a received row of B from A, hence the swapped account and
    // third party below.
    const wxString otherInstrument = row.instrument == kTransferSent ? kTransferReceived : kTransferSent;
    wxSQLite3Statement st = yearDb.PrepareStatement(
        SelectRows(table, "Compte = ? AND Tier = ? AND Instrument = ? AND DateOperation = ? AND "
                          "Montant = ? AND Ordinal != ? ORDER BY Ordinal LIMIT 1"));
    st.Bind(1, row.tier);
    st.Bind(2, row.compte);
    st.Bind(3, otherInstrument);
    st.Bind(4, row.dateOperation);
    st.Bind(5, row.montant);
    // The row itself is never returned as its own counterpart. Among several equal transfers, the
    // lowest Ordinal is taken.
    st.Bind(6, row.ordinal);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (rs.NextRow()) return RowAt(rs);
    return std::nullopt;
}

std::optional<LocatedMovement> FindCorrespondingTransaction(wxSQLite3Database& yearDb,
                                                            const MovementRow& row) {
    // The pending table is searched only when the posted one has no match.
    for (MovementTable table : {MovementTable::Posted, MovementTable::Pending})
        if (std::optional<MovementRow> found = FindCorrespondingIn(yearDb, row, table))
            return LocatedMovement{table, std::move(*found)};
    return std::nullopt;
}

CompositeGroup LoadCompositeGroup(wxSQLite3Database& yearDb, MovementTable table, const wxString& account,
                                  const wxString& reference) {
    wxSQLite3Statement st = yearDb.PrepareStatement(SelectRows(table, kGroupWhere) + " ORDER BY Ordinal");
    st.Bind(1, account);
    st.Bind(2, reference);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    CompositeGroup group;
    while (rs.NextRow()) {
        MovementRow row = RowAt(rs);
        if (row.nature == "Global") {
            // The first "Global" row in Ordinal order becomes the head; a further one is neither
            // head nor item.
            if (!group.head) group.head = std::move(row);
        } else {
            group.items.push_back(std::move(row));
        }
    }
    return group;
}

int DeleteCompositeGroup(wxSQLite3Database& yearDb, MovementTable table, const wxString& account,
                         const wxString& reference) {
    // Using kGroupWhere again deletes what LoadCompositeGroup selects, including any "Global" row
    // it passed over.
    wxSQLite3Statement st = yearDb.PrepareStatement(
        wxString::Format("DELETE FROM %s WHERE %s", MovementTableName(table), kGroupWhere));
    st.Bind(1, account);
    st.Bind(2, reference);
    return st.ExecuteUpdate();
}

wxString CardAccountingDate(const wxString& operationDate, const wxString& cutoffDay,
                            const wxString& debitDay) {
    long cutoff = 0, debit = 0, year = 0, month = 0, day = 0;
    // A cutoff that is empty or not a number counts as an immediate debit, like "0".
    if (!cutoffDay.Strip(wxString::both).ToLong(&cutoff) || cutoff == 0) return operationDate;
    if (operationDate.length() != 10 || !operationDate.Mid(0, 4).ToLong(&year) ||
        !operationDate.Mid(5, 2).ToLong(&month) || !operationDate.Mid(8, 2).ToLong(&day) || month < 1 ||
        month > 12)
        return operationDate;
    // A missing or unreadable debit day becomes 99, which the limit below turns into the month's
    // last day.
    if (!debitDay.Strip(wxString::both).ToLong(&debit) || debit < 1) debit = 99;
    // With cutoff 25 and debit day 5, 2024-12-25 gives 2024-12-05, while 2024-12-26 gives
    // 2025-01-05.
    if (day > cutoff) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // Taken after the month has moved on: 2024-01-28 with cutoff 25 and debit day 31 is limited by
    // February and gives 2024-02-29.
    const int last = DaysInMonth(static_cast<int>(year), static_cast<int>(month));
    if (debit > last) debit = last;
    return wxString::Format("%04ld-%02ld-%02ld", year, month, debit);
}

wxString BookingDateFor(wxSQLite3Database& yearDb, const wxString& account, const wxString& instrument,
                        const wxString& operationDate) {
    if (instrument != kCardDebit) return operationDate;
    wxSQLite3Statement st =
        yearDb.PrepareStatement("SELECT CardCutoffDay, CardDebitDay FROM ComptesCourants WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    // An account without a row in ComptesCourants has no card days, so the operation date stands.
    if (!rs.NextRow()) return operationDate;
    return CardAccountingDate(operationDate, Column(rs, 0), Column(rs, 1));
}

wxString TermLabel(const wxString& stored, const wxArrayString* translated, const wxArrayString* english) {
    if (translated && english) {
        const int at = english->Index(stored);
        // A translated list shorter than the English one falls through to the catalog.
        if (at != wxNOT_FOUND && at < static_cast<int>(translated->size())) return (*translated)[at];
    }
    return wxGetTranslation(stored);
}

wxString StoredTerm(const wxString& text, const wxArrayString* translated, const wxArrayString* english) {
    if (!translated || !english) return text;
    // Exact match, case included; if two terms share a translation, the first one's English term
    // is returned.
    const int at = translated->Index(text, true);
    if (at == wxNOT_FOUND || static_cast<size_t>(at) >= english->size()) return text;
    return (*english)[at];
}
