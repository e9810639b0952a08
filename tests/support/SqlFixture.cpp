/*
 * Builds test databases from SQL scripts and turns their content into text that tests can compare.
 * LoadSqlFixture cuts a script into statements line by line and runs them in one transaction;
 * DumpDatabase and QueryRows write rows out as text, and TextList makes the expected list.
 */
#include "tests/support/SqlFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>
#include <wx/wxsqlite3.h>

void LoadSqlFixture(wxSQLite3Database& db, const wxString& fileName) {
    const std::string path = std::string(QX_TEST_DATA_DIR) + "/" + std::string(fileName.utf8_str());
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing fixture " + path);
    std::stringstream text;
    text << in.rdbuf();
    // If a statement throws, the transaction object rolls back on the way out, and nothing of the
    // script stays.
    wxSQLite3Transaction tr(&db);
    std::string statement;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        if (statement.empty() && line.rfind("--", 0) == 0) continue;
        // getline drops the line end; put back, it keeps a "--" comment inside a statement from
        // swallowing the next line.
        statement += line + "\n";
        // Statements end with ";" at the end of a line; literals in fixtures never do.
        const auto last = line.find_last_not_of(" \t\r");
        // "CREATE TABLE t (" is kept and "a);" completes it, so both run as one statement. Spaces,
        // tabs or a carriage return after the ";" don't matter.
        if (last != std::string::npos && line[last] == ';') {
            db.ExecuteUpdate(wxString::FromUTF8(statement.c_str()));
            statement.clear();
        }
    }
    tr.Commit();
}

wxString DumpDatabase(wxSQLite3Database& db) {
    std::vector<wxString> tables;
    {
        wxSQLite3ResultSet rs =
            db.ExecuteQuery("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (rs.NextRow())
            tables.push_back(rs.GetAsString(0));
    }
    wxString dump;
    for (const wxString& table : tables) {
        dump += "[" + table + "]\n";
        // Rowid order makes two dumps of the same rows equal; a table made WITHOUT ROWID would
        // fail here. A row reads "a=1|b=NULL|", which tells a null from an empty text, and an
        // empty table leaves just its "[name]" line.
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        while (rs.NextRow()) {
            for (int i = 0; i < rs.GetColumnCount(); ++i)
                dump +=
                    rs.GetColumnName(i) + "=" + (rs.IsNull(i) ? wxString("NULL") : rs.GetAsString(i)) + "|";
            dump += "\n";
        }
    }
    return dump;
}

wxArrayString QueryRows(wxSQLite3Database& db, const wxString& sql) {
    wxArrayString values;
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow()) {
        wxString row;
        for (int i = 0; i < rs.GetColumnCount(); ++i)
            row += (i ? "|" : "") + rs.GetAsString(i);
        values.Add(row);
    }
    return values;
}

wxArrayString TextList(std::initializer_list<const char*> items) {
    wxArrayString list;
    for (const char* item : items)
        list.Add(wxString::FromUTF8(item)); // the sources are UTF-8
    return list;
}
