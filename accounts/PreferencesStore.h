// Settings of the Preferences row of the general database.
#pragma once

class wxSQLite3Database;

// Stores whether the transaction dialog warns of a date after today ('Y' or 'N'), in a
// transaction of its own. Database errors throw wxSQLite3Exception after the rollback.
void StoreFutureTransactionWarning(wxSQLite3Database& generalDb, bool enabled);
