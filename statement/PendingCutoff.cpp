/*
 * Moves an account's rows between Mouvements and MouvementsEnAttente according to the cut-off
 * date. Each direction first collects the Ordinal numbers of the rows on the wrong side, then
 * hands them to MoveTransactionsBetweenTables, target table first. HasDuePendingRows asks the
 * second direction's question without moving anything.
 */
#include "statement/PendingCutoff.h"

#include <wx/wxsqlite3.h>

// Sorts after any real date as text, so the "> cut-off" look-up finds nothing to postpone.
const char* const kNoPendingCutoff = "9999-99-99";

namespace {

// `sql` must take the account as its first parameter and the date as its second. The list is
// complete before any row moves, so no query is reading a table while it changes.
std::vector<wxString> Ordinals(wxSQLite3Database& db, const char* sql, const wxString& account,
                               const wxString& cutoffDate) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, account);
    st.Bind(2, cutoffDate);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    std::vector<wxString> ordinals;
    while (rs.NextRow())
        ordinals.push_back(rs.GetAsString(0));
    return ordinals;
}

} // namespace

PendingMoveOutcome MovePendingAcrossCutoff(wxSQLite3Database& yearDb, const wxString& account,
                                           const wxString& cutoffDate) {
    PendingMoveOutcome outcome;
    outcome.postponed = Ordinals(
        yearDb, "SELECT Ordinal FROM Mouvements WHERE Compte = ? AND DateOperation > ?", account, cutoffDate);
    if (!outcome.postponed.empty())
        outcome.postponeResult =
            MoveTransactionsBetweenTables(yearDb, outcome.postponed, "MouvementsEnAttente", "Mouvements");

    // With kNoPendingCutoff, "<=" would match every dated pending row. For a cut-off of
    // 2024-03-15, a row of the 16th goes out and a pending one of the 15th comes back; as the two
    // conditions exclude each other, a row just postponed does not return. This step runs even
    // when the first move failed.
    if (cutoffDate != kNoPendingCutoff) {
        outcome.broughtBack = Ordinals(
            yearDb, "SELECT Ordinal FROM MouvementsEnAttente WHERE Compte = ? AND DateOperation <= ?",
            account, cutoffDate);
        if (!outcome.broughtBack.empty())
            outcome.bringBackResult = MoveTransactionsBetweenTables(yearDb, outcome.broughtBack, "Mouvements",
                                                                    "MouvementsEnAttente");
    }
    return outcome;
}

bool HasDuePendingRows(wxSQLite3Database& yearDb, const wxString& account, const wxString& cutoffDate) {
    if (cutoffDate == kNoPendingCutoff) return false;
    wxSQLite3Statement st =
        yearDb.PrepareStatement("SELECT 1 FROM MouvementsEnAttente WHERE Compte = ? AND DateOperation <= ? LIMIT 1");
    st.Bind(1, account);
    st.Bind(2, cutoffDate);
    return st.ExecuteQuery().NextRow();
}
