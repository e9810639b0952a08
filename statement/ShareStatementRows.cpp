/*
 * Holds the two built-in orders of a share statement, tests any order against a fixed list of
 * columns before it is joined to SQL text, and colours rows by their place.
 */
#include "statement/ShareStatementRows.h"

#include <wx/tokenzr.h>

const char* const kShareStatementOrderTail = " Titre,DateOperation";
const char* const kShareReorderTail = " DateOperation ASC,Titre ASC";

namespace {

const char* const kShareColumns[] = {"Ordinal",       "Compte",     "DateOperation", "Operation", "Titre",
                                     "Nombre",        "CoutTitres", "Frais",         "Cours",     "Categorie",
                                     "Rapprochement", "Note",       "Dividends"};

bool IsShareColumn(const wxString& name) {
    for (const char* column : kShareColumns)
        if (name.IsSameAs(column, false)) return true;
    return false;
}

} // namespace

// Splits the tail at commas and each term at blanks: one listed column, at most one direction,
// nothing more, in either letter case. Empty terms are kept as tokens, so "Titre,,Note" is
// refused, as is "Titre DESC Note".
bool IsShareOrderTail(const wxString& orderTail) {
    wxString tail = orderTail;
    tail.Trim(true).Trim(false);
    if (tail.empty()) return false;
    wxStringTokenizer terms(tail, ",", wxTOKEN_RET_EMPTY_ALL);
    while (terms.HasMoreTokens()) {
        wxStringTokenizer words(terms.GetNextToken(), " \t", wxTOKEN_STRTOK);
        if (!words.HasMoreTokens() || !IsShareColumn(words.GetNextToken())) return false;
        if (words.HasMoreTokens()) {
            const wxString direction = words.GetNextToken();
            if (!direction.IsSameAs("ASC", false) && !direction.IsSameAs("DESC", false)) return false;
        }
        if (words.HasMoreTokens()) return false;
    }
    return true;
}

void ShareRowColour(size_t row, unsigned char& red, unsigned char& green, unsigned char& blue) {
    if (row % 2 == 0) {
        red = 140, green = 240, blue = 140;
    } else {
        red = 220, green = 255, blue = 220;
    }
}
