// Keeping the split between posted transactions (Mouvements) and pending ones
// (MouvementsEnAttente) true when the cut-off date moves: a transaction dated after the cut-off is
// pending, any other is posted.
#pragma once

#include "datastore/FiscalYear.h"

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;
struct SharedLists;

// How many due pending transactions an account has.
struct DueInAccount {
    wxString account;
    long long count = 0;
    bool operator==(const DueInAccount& o) const { return account == o.account && count == o.count; }
};

struct PostingResult {
    int postedInOpenYear = 0; // rows now in Mouvements of the open year
    int postedInNextYear = 0; // rows now in Mouvements of the next year's file
    bool failed = false;      // nothing was posted: every due row is still pending
    wxString error;           // why, for the user (the file another program holds, or SQLite's words)
    std::vector<DueInAccount> due; // when it failed: the rows that were due, per account, by name
};

// Posts every pending transaction dated on or before `cutoffDate` (dates compare as texts, so the
// month-end form "YYYY-MM-32" counts the whole month) under a new number from the general
// database, keeping every column but the validation date, which is emptied. The numbers are
// consecutive, in the order of the rows' old numbers, reserved as one block in one commit of the
// general database. A row dated in the
// next fiscal year (NextFiscalYearStart of `openYear`) goes into the next year's file when
// `nextYearPath` exists, otherwise into the open year; such a move is recorded in the next year and
// in the general base (CarriedRows.h), and its numbers are then taken in the same transaction. All
// the rows move in one transaction over both files, so none is posted twice or lost; a failure (a
// database error, or the counter giving no number) leaves everything pending. Nothing
// due: no number is taken. An error of the first query throws wxSQLite3Exception.
PostingResult PostDuePendingTransactions(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                         const wxString& cutoffDate, const ExercisePeriod& openYear,
                                         const wxString& nextYearPath);

// The pending transactions dated on or before `cutoffDate` per account, by account name: those a
// posting has left.
std::vector<DueInAccount> DuePendingByAccount(wxSQLite3Database& yearDb, const wxString& cutoffDate);

// What the user is told after a failed posting, once the statement shown has moved its own account's
// due rows: which accounts' rows were posted all the same and which stay pending (`left`), after the
// cause. Empty when nothing stays pending.
wxString PostingFailureMessage(const std::vector<DueInAccount>& due, const std::vector<DueInAccount>& left,
                               const wxString& cause);

struct CutoffMoveResult {
    size_t moved = 0;
    bool failed = false; // the move was rolled back; the caller shows kMoveFailedMessage
    wxString error;
};

// After the cut-off changed from `oldCutoff` to `newCutoff`: a later cut-off posts the pending rows
// dated up to it; an earlier or equal one sends back to pending the posted rows dated after it
// (only when the open year has cash accounts). Rows keep their numbers and every column. Errors of
// the selection throw wxSQLite3Exception.
CutoffMoveResult ApplyPendingCutoff(wxSQLite3Database& yearDb, const wxString& oldCutoff,
                                    const wxString& newCutoff, const SharedLists& lists);
