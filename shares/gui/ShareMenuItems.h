// The share items of the main menu follow what is held now, as they do when the lists load: the
// first purchase offers the portfolio, the last sale takes it away.
#pragma once

struct GeneralDatabaseState;
class wxMenuBar;
class wxSQLite3Database;

// Reads the share catalog and holdings again into `general` and enables "Shares history" and
// "Shares portfolio" from them. A database error passes to the caller.
void FollowShareLists(wxSQLite3Database& generalDb, GeneralDatabaseState& general, wxMenuBar* menuBar);
