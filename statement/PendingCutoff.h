// Transactions dated after the pending cut-off live in MouvementsEnAttente, the others in
// Mouvements. Before an account is shown its rows are brought to the side where they belong.
#pragma once

#include "common/DatabaseHelpers.h"

#include <cstdint>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// The cut-off of a year other than the current one: nothing is pending there.
extern const char* const kNoPendingCutoff; // "9999-99-99"

struct PendingMoveOutcome {
    std::vector<wxString> postponed;   // moved from Mouvements to MouvementsEnAttente
    std::vector<wxString> broughtBack; // moved from MouvementsEnAttente to Mouvements
    MoveResult postponeResult;
    MoveResult bringBackResult;
    bool Failed() const { return postponeResult.failed || bringBackResult.failed; }
};

// Moves the account's rows dated after the cut-off out of Mouvements, then (unless the cut-off is
// kNoPendingCutoff) brings back its pending rows dated up to the cut-off. Dates compare as
// "YYYY-MM-DD" texts, so a row dated on the cut-off day is posted. Each move is one transaction of
// its own and keeps the rows' numbers; a failed move leaves its rows where they were and is
// reported in the outcome (the caller shows kMoveFailedMessage). Errors of the two look-ups throw
// wxSQLite3Exception.
PendingMoveOutcome MovePendingAcrossCutoff(wxSQLite3Database& yearDb, const wxString& account,
                                           const wxString& cutoffDate);

// Whether the account has pending rows dated up to the cut-off, which the next listing of its
// statement brings back (none with kNoPendingCutoff). Errors throw wxSQLite3Exception.
bool HasDuePendingRows(wxSQLite3Database& yearDb, const wxString& account, const wxString& cutoffDate);
