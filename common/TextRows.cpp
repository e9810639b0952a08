/*
 * Fills, edits and searches the cell table that a long list draws from. New bytes go to the end of
 * the pool through Store, and the cell table alone gives the row order, so rows can be inserted or
 * replaced without moving stored text. Reading goes the other way, from a cell to its bytes, and a
 * wxString is made only on request. Find compares the bytes directly with SameText.
 */
#include "common/TextRows.h"

#include "common/DatabaseHelpers.h"

#include <algorithm>
#include <wx/wxsqlite3.h>

wxString TextRows::Text(size_t row, int column) const {
    if (row >= size() || column < 0 || column >= m_columns) return wxString();
    const std::string_view bytes = Bytes(row, column);
    return bytes.empty() ? wxString() : wxString::FromUTF8(bytes.data(), bytes.size());
}

// Unlike Text, this does not check the range first: row and column must exist, because Bytes
// indexes the cell table directly.
wxUniChar TextRows::Initial(size_t row, int column) const {
    const std::string_view bytes = Bytes(row, column);
    if (bytes.empty()) return wxUniChar(0);
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) return wxUniChar(first);
    const wxString text = Text(row, column);
    return text.empty() ? wxUniChar(0) : text[0];
}

TextRows::Cell TextRows::Store(std::string_view bytes) {
    if (bytes.empty()) return Cell();
    // The offset must be taken before the append, while the pool's size is still where the new
    // bytes will start.
    const Cell cell{uint32_t(m_pool.size()), uint32_t(bytes.size())};
    m_pool.append(bytes.data(), bytes.size());
    return cell;
}

void TextRows::ReadAll(wxSQLite3Database& db, wxSQLite3ResultSet& rows) {
    ResultBytes columns(db, rows);
    while (columns.NextRow())
        for (int c = 0; c < m_columns; ++c)
            m_cells.push_back(Store(columns.Bytes(c)));
}

void TextRows::Insert(size_t at, const std::vector<wxString>& texts) {
    std::vector<Cell> row(static_cast<size_t>(m_columns));
    for (int c = 0; c < m_columns && size_t(c) < texts.size(); ++c) {
        const wxScopedCharBuffer utf8 = texts[size_t(c)].utf8_str();
        row[size_t(c)] = Store(std::string_view(utf8.data(), utf8.length()));
    }
    // The row number becomes a cell position: with 2 columns and 5 rows, at = 3 gives cell 6, and
    // at = 9 is cut to 5 and gives cell 10, the end.
    const size_t where = std::min(at, size()) * size_t(m_columns);
    m_cells.insert(m_cells.begin() + long(where), row.begin(), row.end());
}

// Only the cells go; the bytes stay in the pool until Clear. SetText likewise leaves the replaced
// text's bytes behind.
void TextRows::Erase(size_t row) {
    if (row >= size()) return;
    const auto first = m_cells.begin() + long(row * size_t(m_columns));
    m_cells.erase(first, first + m_columns);
}

void TextRows::SetText(size_t row, int column, const wxString& text) {
    if (row >= size() || column < 0 || column >= m_columns) return;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    m_cells[row * size_t(m_columns) + size_t(column)] = Store(std::string_view(utf8.data(), utf8.length()));
}

void TextRows::Clear() {
    m_cells.clear();
    m_pool.clear();
}

long TextRows::Find(const wxString& text) const {
    for (size_t row = 0; row < size(); ++row)
        if (SameText(text, Bytes(row, 0))) return long(row);
    return -1;
}

bool TextRows::SameText(const wxString& text, std::string_view bytes) {
    const wxStringCharType* wide = text.wx_str();
    const size_t count = text.length();
    size_t k = 0;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        uint32_t code;
        int extra;
        if (lead < 0x80) {
            code = lead;
            extra = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The whole sequence must fit in what is left, or the loop below would read past the end.
        if (bytes.size() - i <= size_t(extra)) return false;
        for (int n = 1; n <= extra; ++n) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + size_t(n)]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which
            // is "é".
            code = (code << 6) | (next & 0x3F);
        }
        i += size_t(extra) + 1;
        // Where wxString holds UTF-16, a character beyond 16 bits is a pair: compared the slow way.
        if (sizeof(wxStringCharType) < 4 && code > 0xFFFF) return text == wxString::FromUTF8(bytes.data(), bytes.size());
        if (k >= count || uint32_t(wide[k]) != code) return false;
        ++k;
    }
    // The bytes may have run out while the text goes on: "Jean" against the bytes of "Jea" ends
    // with k = 3 and count = 4.
    return k == count;
}
