// Column layouts of the transaction lists, computed from the list's client width. The list
// controls apply them (common/gui/TransactionListColumns.h); callers address cells by position,
// so the order of the columns never changes with the flags of the cash layout.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <wx/string.h>

enum class ColumnAlign { Left, Right, Centre };

struct ListColumn {
    wxString header; // as shown: translated, except "Ordinal"
    int width = 0;   // pixels; not clamped, so it can be zero or negative for tiny lists
    ColumnAlign align = ColumnAlign::Left;
};

// Left and right x of a column, from the left edge of the list's client area.
struct ColumnSpan {
    int32_t left = 0;
    int32_t right = 0;
};

struct ListLayout {
    std::vector<ListColumn> columns;
    // For hit tests of clicks: the cash and consolidated layouts fill the four, the share layout
    // its "Category" and "Rec".
    ColumnSpan transactionDate;
    ColumnSpan category;
    ColumnSpan rec;
    ColumnSpan thirdParty;
};

// Positions of the cash and consolidated layouts, which FillTransactionList writes (all but the
// consolidated statement's card column).
enum TransactionColumn {
    kColOrdinal = 0,
    kColTransactionDate = 1,
    kColAccountingDate = 2,
    kColAccount = 3,
    kColOperation = 4,
    kColThirdParty = 5,
    kColDebit = 6,
    kColCredit = 7,
    kColRec = 8,
    kColCategory = 9,
    kColNote = 10,
    kColCard = 11,
    kLineCellCount = 12
};

// The width a column's header needs to show its whole text, as the list measures it. When given,
// no shown column is narrower: a cash layout's note column (the rest of the width) gives up the
// room added, the other layouts grow by it. Without it the widths are the shares alone.
using ColumnHeaderWidth = std::function<int(const wxString& header)>;

ListLayout ComputeCheckingListLayout(int clientWidth, bool showAccount, bool showAccountingDate,
                                     const ColumnHeaderWidth& headerWidth = {});
ListLayout ComputeConsolidatedListLayout(int clientWidth, const ColumnHeaderWidth& headerWidth = {});
ListLayout ComputeSharesListLayout(int clientWidth, bool showAccount, const ColumnHeaderWidth& headerWidth = {});
ListLayout ComputePortfolioListLayout(int clientWidth, const ColumnHeaderWidth& headerWidth = {});
