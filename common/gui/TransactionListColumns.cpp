#include "common/gui/TransactionListColumns.h"

#include "common/ListColumnLayouts.h"
#include "common/gui/TransactionList.h"

#include <wx/listctrl.h>

namespace {

void EmptyList(wxListCtrl* list) {
    // A transaction list keeps its lines beside the control: empty both.
    if (auto* lines = dynamic_cast<TransactionListCtrl*>(list))
        lines->ClearLines();
    else
        list->DeleteAllItems();
    list->DeleteAllColumns();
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

void InsertColumns(wxListCtrl* list, const ListLayout& layout) {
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

void SetupCheckingListColumns(wxListCtrl* list, bool showAccount, bool showAccountingDate, int32_t* dateLeft,
                              int32_t* dateRight, int32_t* categoryLeft, int32_t* categoryRight,
                              int32_t* recLeft, int32_t* recRight, int32_t* thirdPartyLeft,
                              int32_t* thirdPartyRight) {
    EmptyList(list);
    const ListLayout layout =
        ComputeCheckingListLayout(list->GetClientSize().GetWidth(), showAccount, showAccountingDate);
    WriteSpans(layout, dateLeft, dateRight, categoryLeft, categoryRight, recLeft, recRight, thirdPartyLeft,
               thirdPartyRight);
    InsertColumns(list, layout);
}

void SetupConsolidatedListColumns(wxListCtrl* list, int32_t* dateLeft, int32_t* dateRight,
                                  int32_t* categoryLeft, int32_t* categoryRight, int32_t* recLeft,
                                  int32_t* recRight, int32_t* thirdPartyLeft, int32_t* thirdPartyRight) {
    EmptyList(list);
    const ListLayout layout = ComputeConsolidatedListLayout(list->GetClientSize().GetWidth());
    WriteSpans(layout, dateLeft, dateRight, categoryLeft, categoryRight, recLeft, recRight, thirdPartyLeft,
               thirdPartyRight);
    InsertColumns(list, layout);
}

void SetupSharesListColumns(wxListCtrl* list, bool showAccount) {
    EmptyList(list);
    InsertColumns(list, ComputeSharesListLayout(list->GetClientSize().GetWidth(), showAccount));
}

void SetupPortfolioListColumns(wxListCtrl* list) {
    EmptyList(list);
    const wxSize before = list->GetClientSize();
    list->SetSize(wxDefaultCoord, wxDefaultCoord, before.GetWidth() / 2, before.GetHeight());
    InsertColumns(list, ComputePortfolioListLayout(list->GetClientSize().GetWidth()));
}
