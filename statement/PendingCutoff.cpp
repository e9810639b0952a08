#include "statement/PendingCutoff.h"

#include <wx/wxsqlite3.h>

const char* const kNoPendingCutoff = "9999-99-99";

namespace {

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

AppendedMoveOutcome MoveAppendedAfterCutoff(wxSQLite3Database& yearDb, const std::vector<int64_t>& ordinals,
                                            const wxString& cutoffDate) {
    AppendedMoveOutcome outcome;
    if (ordinals.empty()) return outcome;
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT DateOperation FROM Mouvements WHERE Ordinal = ?");
    for (int64_t ordinal : ordinals) {
        st.Reset();
        st.Bind(1, wxLongLong(ordinal));
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        if (rs.NextRow() && rs.GetAsString(0) > cutoffDate)
            outcome.postponed.push_back(wxString::Format("%lld", static_cast<long long>(ordinal)));
    }
    if (!outcome.postponed.empty())
        outcome.result =
            MoveTransactionsBetweenTables(yearDb, outcome.postponed, "MouvementsEnAttente", "Mouvements");
    return outcome;
}

bool PendingCutoffMoves::Due(const wxString& account, const wxString& cutoffDate) const {
    if (cutoffDate != m_cutoff) return true;
    for (const wxString& done : m_accounts)
        if (done == account) return false;
    return true;
}

void PendingCutoffMoves::Done(const wxString& account, const wxString& cutoffDate) {
    if (cutoffDate != m_cutoff) {
        m_cutoff = cutoffDate;
        m_accounts.clear();
    }
    if (Due(account, cutoffDate)) m_accounts.push_back(account);
}

void PendingCutoffMoves::Forget() {
    m_cutoff.clear();
    m_accounts.clear();
}
