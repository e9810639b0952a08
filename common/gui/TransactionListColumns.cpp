/*
 * Fits the columns of a transaction list to the width of its control and tells the caller where
 * certain columns lie. A set-up call empties the rows, measures the client width, has a layout
 * computed from it, hands out any spans asked for and then brings the control's columns into line.
 * The rows go first because they can affect the width measured. The keep variant runs the same
 * computation but only compares, so a caller can try it first and fall back on the full set-up
 * when it gives false.
 */
#include "common/gui/TransactionListColumns.h"

#include "common/ListColumnLayouts.h"
#include "common/gui/TransactionList.h"

#include <wx/listctrl.h>

namespace {

void EmptyLines(wxListCtrl* list) {
    // A transaction list keeps its lines beside the control: empty both.
    if (auto* lines = dynamic_cast<TransactionListCtrl*>(list))
        lines->ClearLines();
    else
        list->DeleteAllItems();
}

wxListColumnFormat Format(ColumnAlign align) {
    switch (align) {
    case ColumnAlign::Right:
        return wxLIST_FORMAT_RIGHT;
    case ColumnAlign::Centre:
        return wxLIST_FORMAT_CENTRE;
    default:
        return wxLIST_FORMAT_LEFT;
    }
}

// True only when the control matches the layout in number of columns, header texts, alignments and
// widths. Widths are compared exactly, so a column one pixel wider counts as different and makes
// ReplaceColumns rebuild them all.
bool HasColumns(wxListCtrl* list, const ListLayout& layout) {
    if (list->GetColumnCount() != static_cast<int>(layout.columns.size())) return false;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const ListColumn& c = layout.columns[i];
        wxListItem shown;
        // GetColumn fills the fields named in the mask; without these three bits the comparison
        // below would read unset values.
        shown.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        if (!list->GetColumn(static_cast<int>(i), shown) || shown.GetText() != c.header ||
            shown.GetAlign() != Format(c.align) || shown.GetWidth() != c.width)
            return false;
    }
    return true;
}

// The columns are rebuilt only when they differ from the layout: the statement shows the same
// columns account after account, and rebuilding them made the header be laid out and painted again.
void ReplaceColumns(wxListCtrl* list, const ListLayout& layout) {
    if (HasColumns(list, layout)) return;
    list->DeleteAllColumns();
    // Positions run from 0 in layout order, which lets HasColumns compare column i with entry i
    // next time.
    long position = 0;
    for (const ListColumn& c : layout.columns)
        list->InsertColumn(position++, c.header, Format(c.align), c.width);
}

void WriteSpan(const ColumnSpan& span, int32_t* left, int32_t* right) {
    if (!left || !right) return;
    *left = span.left;
    *right = span.right;
}

void WriteSpans(const ListLayout& layout, int32_t* dateLeft, int32_t* dateRight, int32_t* categoryLeft,
                int32_t* categoryRight, int32_t* recLeft, int32_t* recRight, int32_t* thirdPartyLeft,
                int32_t* thirdPartyRight) {
    WriteSpan(layout.transactionDate, dateLeft, dateRight);
    WriteSpan(layout.category, categoryLeft, categoryRight);
    WriteSpan(layout.rec, recLeft, recRight);
    WriteSpan(layout.thirdParty, thirdPartyLeft, thirdPartyRight);
}

} // namespace

ColumnHeaderWidth ListHeaderWidth(wxListCtrl* list) {
    // A header 60 pixels wide in the list's font needs 60 + 10 + 2 = 72. The function returned
    // holds the bare pointer, so it must not be called once the list is gone.
    return [list](const wxString& header) { return list->GetTextExtent(header).GetWidth() + 2 * 5 + 2; };
}

void SetupCheckingListColumns(wxListCtrl* list, bool showAccount, bool showAccountingDate, int32_t* dateLeft,
                              int32_t* dateRight, int32_t* categoryLeft, int32_t* categoryRight,
                              int32_t* recLeft, int32_t* recRight, int32_t* thirdPartyLeft,
                              int32_t* thirdPartyRight) {
    EmptyLines(list); // before the widths are measured: the lines' scroll bar goes with them
    const ListLayout layout =
        ComputeCheckingListLayout(list->GetClientSize().GetWidth(), showAccount, showAccountingDate,
                                  ListHeaderWidth(list));
    WriteSpans(layout, dateLeft, dateRight, categoryLeft, categoryRight, recLeft, recRight, thirdPartyLeft,
               thirdPartyRight);
    ReplaceColumns(list, layout);
}

bool KeepCheckingListColumns(wxListCtrl* list, bool showAccount, bool showAccountingDate, int32_t* dateLeft,
                             int32_t* dateRight, int32_t* categoryLeft, int32_t* categoryRight,
                             int32_t* recLeft, int32_t* recRight, int32_t* thirdPartyLeft,
                             int32_t* thirdPartyRight) {
    // Measured with the lines still in place: where their scroll bar narrows the client area, the
    // widths can differ from those laid out for an empty list, and the answer is then false.
    const ListLayout layout =
        ComputeCheckingListLayout(list->GetClientSize().GetWidth(), showAccount, showAccountingDate,
                                  ListHeaderWidth(list));
    // Tested before any span is written, so on false the caller's values stay untouched.
    if (!HasColumns(list, layout)) return false;
    WriteSpans(layout, dateLeft, dateRight, categoryLeft, categoryRight, recLeft, recRight, thirdPartyLeft,
               thirdPartyRight);
    return true;
}

void SetupConsolidatedListColumns(wxListCtrl* list, int32_t* dateLeft, int32_t* dateRight,
                                  int32_t* categoryLeft, int32_t* categoryRight, int32_t* recLeft,
                                  int32_t* recRight, int32_t* thirdPartyLeft, int32_t* thirdPartyRight) {
    EmptyLines(list);
    const ListLayout layout = ComputeConsolidatedListLayout(list->GetClientSize().GetWidth(), ListHeaderWidth(list));
    WriteSpans(layout, dateLeft, dateRight, categoryLeft, categoryRight, recLeft, recRight, thirdPartyLeft,
               thirdPartyRight);
    ReplaceColumns(list, layout);
}

void SetupSharesListColumns(wxListCtrl* list, bool showAccount, int32_t* categoryLeft, int32_t* categoryRight,
                            int32_t* recLeft, int32_t* recRight) {
    EmptyLines(list);
    const ListLayout layout =
        ComputeSharesListLayout(list->GetClientSize().GetWidth(), showAccount, ListHeaderWidth(list));
    WriteSpan(layout.category, categoryLeft, categoryRight);
    WriteSpan(layout.rec, recLeft, recRight);
    ReplaceColumns(list, layout);
}

void SetupPortfolioListColumns(wxListCtrl* list) {
    EmptyLines(list);
    const wxSize before = list->GetClientSize();
    // The default coordinates leave the position alone. Halving starts from the current client
    // width, so a further call halves it again: 800 becomes 400, then at most 200.
    list->SetSize(wxDefaultCoord, wxDefaultCoord, before.GetWidth() / 2, before.GetHeight());
    // The width is read again because the columns must fit the narrowed list.
    ReplaceColumns(list, ComputePortfolioListLayout(list->GetClientSize().GetWidth(), ListHeaderWidth(list)));
}
