// The rows of a share account's statement: its operations in MouvementsTitres of the open yearly
// file, each written as the twelve cells the list shows, with the reconciliation counts.
#pragma once

#include <array>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// Order of the first display: grouped by share, then by date.
extern const char* const kShareStatementOrderTail; // " Titre,DateOperation"
// Order of the Reorder button: by date, then by share.
extern const char* const kShareReorderTail; // " DateOperation ASC,Titre ASC"

struct ShareStatementLine {
    // Ordinal, date, share, quantity, quote, operation, cost, fees, category, rec, dividends, note.
    std::array<wxString, 12> cells;
};

struct ShareStatementContents {
    std::vector<ShareStatementLine> lines;
    int reconciledMarks = 0; // rows marked 'r'
    int closedMarks = 0;     // rows marked 'R'
};

// True when the tail only names MouvementsTitres columns, each optionally followed by ASC or DESC,
// separated by commas. Anything else (another table's column, SQL text) is refused.
bool IsShareOrderTail(const wxString& orderTail);

// Every operation of the account in the file, in the order of the tail (the first display's when the
// tail is blank). The operation and category names are translated through the catalog. Returns false
// and leaves `out` untouched when the tail is refused. Errors throw wxSQLite3Exception.
bool LoadShareStatement(wxSQLite3Database& yearDb, const wxString& account, const wxString& orderTail,
                        bool comma, int dateOrder, ShareStatementContents& out);

// Background of list row i: (140,240,140) for even rows, (220,255,220) for odd ones.
void ShareRowColour(size_t row, unsigned char& red, unsigned char& green, unsigned char& blue);
