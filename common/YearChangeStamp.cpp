/*
 * Reads both counters from the connection given; SQLite makes them comparable only between calls
 * on that same connection.
 */
#include "common/YearChangeStamp.h"

#include <wx/wxsqlite3.h>

YearChangeStamp YearChangeStamp::Of(wxSQLite3Database& yearDb) {
    YearChangeStamp stamp;
    stamp.file = yearDb.GetDatabaseFilename("main");
    stamp.changes = yearDb.ExecuteScalar("SELECT total_changes()");
    stamp.version = yearDb.ExecuteScalar("PRAGMA data_version");
    return stamp;
}
