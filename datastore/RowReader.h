// Reads the columns of the current row of a result set by name, with a fallback for a column the
// table lacks: a general database whose upgrade failed is still loaded (the upgrade runs again at
// the next opening) instead of stopping the program.
#pragma once

#include <map>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

class RowReader {
public:
    explicit RowReader(wxSQLite3ResultSet& rs) : m_rs(rs) {
        for (int i = 0; i < rs.GetColumnCount(); ++i) m_columns[rs.GetColumnName(i)] = i;
    }
    wxString Text(const char* column, const wxString& fallback = wxString()) {
        auto it = m_columns.find(column);
        return it == m_columns.end() ? fallback : m_rs.GetString(it->second, fallback);
    }
    int Int(const char* column, int fallback) {
        auto it = m_columns.find(column);
        return it == m_columns.end() ? fallback : m_rs.GetInt(it->second, fallback);
    }
    bool Yes(const char* column) { return Text(column) == "Y"; }

private:
    wxSQLite3ResultSet& m_rs;
    std::map<wxString, int> m_columns;
};
