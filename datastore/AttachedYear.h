// Another yearly file attached to the open year's connection for the time of one operation, so
// that one transaction writes both files: both change or neither does. SQLite commits such a
// transaction atomically over both files in its rollback-journal mode, the default this program
// never changes.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

// The schema names the statements of these operations may use: the open file, or the attached one
// under our own alias. No other name ever reaches a statement.
enum class YearFile { Open, Attached };
const char* YearSchemaName(YearFile file);

class AttachedYear {
public:
    // Attaches the yearly file at `path` (bound, never pasted) under the alias of
    // YearFile::Attached. The connection must hold no transaction. A missing file is refused, since
    // ATTACH would create it, and so is a file without the yearly transaction tables. Failures
    // throw wxSQLite3Exception; nothing stays attached then.
    AttachedYear(wxSQLite3Database& db, const wxString& path);
    // Detaches; every statement on the attached file must be finalised by then.
    ~AttachedYear();
    AttachedYear(const AttachedYear&) = delete;
    AttachedYear& operator=(const AttachedYear&) = delete;

private:
    void Detach();

    wxSQLite3Database& m_db;
};
