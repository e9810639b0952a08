// Whether a database file may have changed since an answer was read from it, for code that keeps
// what it read and asks again only after a change.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

// What tells whether a yearly file may have changed since an answer was read from it: any write of
// the connection (its total of changes), of another connection (the file's data version), or
// another file behind the connection.
struct YearChangeStamp {
    wxString file;
    long long changes = -1, version = -1;
    bool operator==(const YearChangeStamp& o) const {
        return changes == o.changes && version == o.version && file == o.file;
    }
    static YearChangeStamp Of(wxSQLite3Database& yearDb);
};
