// Keeping the next fiscal year's database in step with the open year (New year/Update): the
// reference rows the next year lacks are added, and the pending and posted transactions of the next
// fiscal year move there under new numbers. Rows the next year holds are never changed or deleted.
#pragma once

#include "datastore/FiscalYear.h"

#include <wx/string.h>

class wxSQLite3Database;

struct NextYearSyncResult {
    enum class Outcome {
        UpToDate, // nothing was written
        Updated,  // rows were added to the next year and committed
        Failed,   // neither file changed
    };
    Outcome outcome = Outcome::Failed;
    bool setupFailed = false; // the next year's base could not be attached (missing or not a yearly base)
    wxString error;
    int referenceRowsAdded = 0;
    int pendingMoved = 0;        // pending rows copied into the next year
    int pendingAlreadyThere = 0; // pending rows the next year held already (same values): only removed from the open year
    int postedMoved = 0;
};

// Attaches the next year's file (never creating it) to the open year's connection and does the whole
// update in one transaction over both files. Rows are chosen by NextFiscalYearStart of `openYear`.
// A pending row the next year holds already (the same values under any number: SamePendingRowSql) is
// not copied again, only removed from the open year; a number alone, or an account and third party,
// never decides it. Each row that leaves the open year is recorded as moved, in the next year and in
// the general base (CarriedRows.h), in the same transaction. Each moved
// row takes a new number from the general database; the counter failing stops the update. Every value is
// copied inside SQLite, never pasted into a statement.
NextYearSyncResult SyncNextYearDatabase(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const wxString& nextYearPath, const ExercisePeriod& openYear);

// What the Update command shows, translated where the program translates it, with the label of the
// next year's base in place.
wxString NextYearSyncMessage(const NextYearSyncResult& result, const wxString& nextYearLabel);
