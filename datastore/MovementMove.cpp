/*
 * Moves transaction rows between two tables reached through one connection, and takes from the
 * counter the fresh numbers they are stored under. A mover prepares its copy and its delete once
 * for a fixed pair of places, then reuses them for each row; the caller obtains the new number
 * before calling Move.
 */
#include "datastore/MovementMove.h"

#include "common/DatabaseHelpers.h"

#include <wx/wxsqlite3.h>

namespace {

wxString Qualified(const MovementPlace& place) {
    return wxString(YearSchemaName(place.file)) + "." + MovementTableName(place.table);
}

} // namespace

MovementMover::MovementMover(wxSQLite3Database& db, MovementPlace to, MovementPlace from,
                             bool ledgerAsInteger) {
    // Inner to outer: '' becomes NULL, NULL becomes 0, and the rest is cast, so '' gives 0 and
    // '12' gives 12.
    const wxString ledger =
        ledgerAsInteger ? "CAST(IFNULL(NULLIF(NumGrandLivre, ''), 0) AS INTEGER)" : "NumGrandLivre";
    // The selected values follow kMovementColumns, the new number first.
    const wxString copy = wxString::Format(
        "INSERT INTO %s (%s) SELECT ?, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
        "DebitCredit, Montant, Categorie, Rapprochement, Note, %s, Nature, NoteDetail, '' "
        "FROM %s WHERE Ordinal = ?",
        Qualified(to), kMovementColumns, ledger, Qualified(from));
    m_copy = db.PrepareStatement(copy);
    m_remove = db.PrepareStatement("DELETE FROM " + Qualified(from) + " WHERE Ordinal = ?");
}

bool MovementMover::Move(long long oldOrdinal, long long newOrdinal) {
    m_copy.Reset();
    m_copy.Bind(1, wxLongLong(newOrdinal));
    m_copy.Bind(2, wxLongLong(oldOrdinal));
    const int copied = m_copy.ExecuteUpdate();
    // Nothing was copied, so the delete must not run.
    if (copied != 1) return false;
    m_remove.Reset();
    m_remove.Bind(1, wxLongLong(oldOrdinal));
    m_remove.ExecuteUpdate();
    return true;
}

long long TakeOrdinalBlock(wxSQLite3Database& generalDb, long long count, const wxString& schema) {
    wxString cause;
    // With `count` 3 and a first number of 101, the caller owns 101 to 103.
    const long long first = ReserveOrdinals(generalDb, count, schema, &cause);
    if (first <= 0) throw wxSQLite3Exception(WXSQLITE_ERROR, WithCause("Update Error in Ordinals", cause));
    return first;
}

long long TakeNextOrdinal(wxSQLite3Database& generalDb) {
    const wxString next = GetNextOrdinal(generalDb);
    long long value = 0;
    // Text that is no number, zero and negative values are refused like "-1".
    if (next == "-1" || !next.ToLongLong(&value) || value <= 0)
        throw wxSQLite3Exception(WXSQLITE_ERROR, "Update Error in Ordinals");
    return value;
}
