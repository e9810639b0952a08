// Rows of a few text columns kept compact for a long list: each cell's UTF-8 bytes one after the
// other in one pool, each row a fixed number of (offset, length) pairs into it. A list window makes
// a cell's wxString only when it draws that row, so a list of tens of thousands of names holds no
// wxString and reading it costs little more than SQLite's own pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;
class wxSQLite3ResultSet;

class TextRows {
public:
    explicit TextRows(int columns = 1) : m_columns(columns < 1 ? 1 : columns) {}

    int Columns() const { return m_columns; }
    size_t size() const { return m_cells.size() / size_t(m_columns); }
    bool empty() const { return m_cells.empty(); }

    std::string_view Bytes(size_t row, int column) const {
        const Cell& c = m_cells[row * size_t(m_columns) + size_t(column)];
        return std::string_view(m_pool.data() + c.offset, c.length);
    }
    // The text of a cell; empty for a row or column out of range.
    wxString Text(size_t row, int column) const;
    // The first character of a cell, made a text only when it is not ASCII; 0 for an empty cell
    // (or one that is not UTF-8).
    wxUniChar Initial(size_t row, int column) const;

    // Reads every row of the result, its first Columns() columns (NULL as an empty text), after
    // the rows already held.
    void ReadAll(wxSQLite3Database& db, wxSQLite3ResultSet& rows);
    // A row of texts (missing columns empty) put before row `at` (at the end when out of range).
    void Insert(size_t at, const std::vector<wxString>& texts);
    void Erase(size_t row);
    void SetText(size_t row, int column, const wxString& text);
    void Clear();

    // The row whose first column is exactly `text`, or -1.
    long Find(const wxString& text) const;
    // Whether the first column holds exactly these texts, in this order.
    template <class Texts> bool FirstColumnIs(const Texts& texts) const {
        if (size_t(texts.size()) != size()) return false;
        size_t row = 0;
        for (const wxString& text : texts)
            if (!SameText(text, Bytes(row++, 0))) return false;
        return true;
    }
    // Whether `text` is the UTF-8 `bytes`, compared without making either into the other.
    static bool SameText(const wxString& text, std::string_view bytes);

    size_t MemoryBytes() const { return m_cells.capacity() * sizeof(Cell) + m_pool.capacity(); }

private:
    struct Cell {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    Cell Store(std::string_view bytes);

    int m_columns;
    std::vector<Cell> m_cells; // row after row, m_columns each
    std::string m_pool;
};
