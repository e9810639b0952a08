/*
 * Attaches a second yearly file to an open connection for the lifetime of one object: the
 * constructor attaches and verifies it, the destructor detaches it.
 */
#include "datastore/AttachedYear.h"

#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {
const char* const kAlias = "qxnext";
} // namespace

const char* YearSchemaName(YearFile file) {
    return file == YearFile::Open ? "main" : kAlias;
}

AttachedYear::AttachedYear(wxSQLite3Database& db, const wxString& path) : m_db(db) {
    if (!wxFileExists(path)) throw wxSQLite3Exception(WXSQLITE_ERROR, "no yearly database " + path);
    wxSQLite3Statement attach = m_db.PrepareStatement(wxString("ATTACH DATABASE ? AS ") + kAlias);
    attach.Bind(1, path);
    attach.ExecuteUpdate();
    attach.Finalize();
    try {
        const int tables = m_db.ExecuteScalar(
            wxString("SELECT COUNT(*) FROM ") + kAlias +
            ".sqlite_master WHERE type = 'table' AND name IN ('Mouvements', 'MouvementsEnAttente')");
        // Both tables must exist: a file holding just one of them gives 1 and is refused.
        if (tables != 2) throw wxSQLite3Exception(WXSQLITE_ERROR, "not a yearly database " + path);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the file is detached here.
        Detach();
        throw;
    }
}

AttachedYear::~AttachedYear() {
    Detach();
}

void AttachedYear::Detach() {
    // The destructor calls this, and an exception leaving it would end the program.
    try {
        m_db.ExecuteUpdate(wxString("DETACH DATABASE ") + kAlias);
    } catch (const wxSQLite3Exception&) {
        // Only a statement left open keeps it; closing the connection detaches it at the latest.
    }
}
