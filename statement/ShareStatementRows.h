// What a share account's statement shows of its operations in MouvementsTitres: the orders it is
// listed in, its columns and its row colours. The statement model lists the rows (FillShares).
#pragma once

#include <wx/string.h>


// Order of the first display: grouped by share, then by date.
extern const char* const kShareStatementOrderTail; // " Titre,DateOperation"
// Order of the Reorder button: by date, then by share.
extern const char* const kShareReorderTail; // " DateOperation ASC,Titre ASC"

// The columns of a share statement (without the account column).
enum ShareColumn {
    kShareColOrdinal = 0,
    kShareColDate = 1,
    kShareColShare = 2,
    kShareColQuantity = 3,
    kShareColQuote = 4,
    kShareColOperation = 5,
    kShareColCost = 6,
    kShareColFees = 7,
    kShareColCategory = 8,
    kShareColRec = 9,
    kShareColDividends = 10,
    kShareColNote = 11
};

// True when the tail only names MouvementsTitres columns, each optionally followed by ASC or DESC,
// separated by commas. Anything else (another table's column, SQL text) is refused.
bool IsShareOrderTail(const wxString& orderTail);

// Background of list row i: (140,240,140) for even rows, (220,255,220) for odd ones.
void ShareRowColour(size_t row, unsigned char& red, unsigned char& green, unsigned char& blue);
