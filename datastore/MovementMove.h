// Moving one transaction row, by its number, to a transaction table of the open year or of the
// attached year under a new number. The row's values go from table to table inside SQLite, so none
// is ever pasted into a statement and every one arrives as it was stored.
#pragma once

#include "datastore/AttachedYear.h"
#include "common/MovementInsert.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

struct MovementPlace {
    YearFile file;
    MovementTable table;
};

class MovementMover {
public:
    // `ledgerAsInteger`: an empty or missing NumGrandLivre arrives as 0 and any other as an integer,
    // instead of as stored. The validation date (DateValidationRap) always arrives empty.
    MovementMover(wxSQLite3Database& db, MovementPlace to, MovementPlace from, bool ledgerAsInteger = false);
    MovementMover(const MovementMover&) = delete;
    MovementMover& operator=(const MovementMover&) = delete;

    // Copies the row numbered `oldOrdinal` under `newOrdinal`, then deletes it where it was. Runs
    // inside the caller's transaction; errors throw wxSQLite3Exception. False when no such row.
    bool Move(long long oldOrdinal, long long newOrdinal);

private:
    wxSQLite3Statement m_copy;
    wxSQLite3Statement m_remove;
};

// The number GetNextOrdinal handed out; throws wxSQLite3Exception for its "-1" (the counter failed),
// so that no row is ever written without a fresh number.
long long TakeNextOrdinal(wxSQLite3Database& generalDb);
// The first of `count` consecutive numbers taken from the counter in one commit; throws
// wxSQLite3Exception, with the counter's cause, when it gives none. `schema` names the general base on
// that connection: "main", or the alias under which a year's connection attached it, so that the
// numbers belong to that connection's transaction.
long long TakeOrdinalBlock(wxSQLite3Database& generalDb, long long count, const wxString& schema = "main");
