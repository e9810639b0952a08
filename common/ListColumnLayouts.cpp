#include "common/ListColumnLayouts.h"

#include <algorithm>
#include <wx/intl.h>

namespace {

struct WeightedColumn {
    wxString header;
    int weight;
    ColumnAlign align;
};

// The width a shown column needs for its header, or 0 when nothing is measured.
int HeaderNeeds(const ColumnHeaderWidth& headerWidth, const wxString& header) {
    return headerWidth ? headerWidth(header) : 0;
}

// Widths are a share of the client width, computed in single precision and truncated, so
// that every list of the program lays out to the same pixel; a shown column is widened to its
// header's need.
std::vector<ListColumn> Proportional(const std::vector<WeightedColumn>& spec, int clientWidth, int share,
                                     const ColumnHeaderWidth& headerWidth) {
    int total = 0;
    for (const WeightedColumn& c : spec)
        total += c.weight;
    const float factor = static_cast<float>(clientWidth * share) / static_cast<float>(total * 100);
    std::vector<ListColumn> out;
    out.reserve(spec.size() + 2);
    for (const WeightedColumn& c : spec) {
        int width = static_cast<int>(static_cast<float>(c.weight) * factor);
        if (c.weight > 0) width = std::max(width, HeaderNeeds(headerWidth, c.header));
        out.push_back({c.header, width, c.align});
    }
    return out;
}

// The cash and consolidated layouts share their first ten columns; only the weights of the
// two date/account columns differ.
ListLayout CashLikeLayout(int clientWidth, int accountingDateWeight, int accountWeight,
                          const ColumnHeaderWidth& headerWidth) {
    const std::vector<WeightedColumn> spec = {
        {"Ordinal", 0, ColumnAlign::Left},
        {_("Transaction date"), 15, ColumnAlign::Left},
        {_("Accounting date"), accountingDateWeight, ColumnAlign::Left},
        {_("Account"), accountWeight, ColumnAlign::Left},
        {_("Operation"), 15, ColumnAlign::Left},
        {_("Third party"), 20, ColumnAlign::Left},
        {_("Debit"), 15, ColumnAlign::Right},
        {_("Credit"), 15, ColumnAlign::Right},
        {_("Rec"), 5, ColumnAlign::Centre},
        {_("Category"), 25, ColumnAlign::Left},
    };
    ListLayout layout;
    layout.columns = Proportional(spec, clientWidth, 80, headerWidth);
    // The Totals line writes its count under Operation and the totals under Debit and Credit: each
    // column holds them whole, up to a count of six digits and totals of ten digits before the
    // separator (a year of nine-digit amounts), taken from the note column's rest below.
    if (headerWidth) {
        wxString count = _("Transactions: *");
        count.Replace("*", "000000");
        ListColumn& operation = layout.columns[kColOperation];
        operation.width = std::max(operation.width, headerWidth(count));
        const int amount = headerWidth("-0000000000,00");
        for (int column : {kColDebit, kColCredit})
            layout.columns[column].width = std::max(layout.columns[column].width, amount);
    }
    int32_t x = 0;
    std::vector<ColumnSpan> spans;
    for (const ListColumn& c : layout.columns) {
        spans.push_back({x, x + c.width});
        x += c.width;
    }
    layout.transactionDate = spans[kColTransactionDate];
    layout.thirdParty = spans[kColThirdParty];
    layout.rec = spans[kColRec];
    layout.category = spans[kColCategory];
    const wxString note = _("Note");
    const int rest = clientWidth - layout.category.right - 20;
    layout.columns.push_back({note, headerWidth ? std::max(rest, HeaderNeeds(headerWidth, note)) : rest,
                              ColumnAlign::Left});
    return layout;
}

} // namespace

ListLayout ComputeCheckingListLayout(int clientWidth, bool showAccount, bool showAccountingDate,
                                     const ColumnHeaderWidth& headerWidth) {
    return CashLikeLayout(clientWidth, showAccountingDate ? 15 : 0, showAccount ? 15 : 0, headerWidth);
}

ListLayout ComputeConsolidatedListLayout(int clientWidth, const ColumnHeaderWidth& headerWidth) {
    ListLayout layout = CashLikeLayout(clientWidth, 0, 15, headerWidth);
    const wxString card = _("Card");
    layout.columns.push_back({card, std::max(30, HeaderNeeds(headerWidth, card)), ColumnAlign::Left});
    return layout;
}

ListLayout ComputeSharesListLayout(int clientWidth, bool showAccount, const ColumnHeaderWidth& headerWidth) {
    std::vector<WeightedColumn> spec = {
        {"Ordinal", 0, ColumnAlign::Right},
        {_("Transaction date"), 15, ColumnAlign::Left},
    };
    // Unlike the cash layout, the account column is left out altogether when not shown.
    if (showAccount) spec.push_back({_("Account"), 15, ColumnAlign::Left});
    const std::vector<WeightedColumn> rest = {
        {_("Share name"), 25, ColumnAlign::Left},   {_("Quantity"), 8, ColumnAlign::Centre},
        {_("Quote"), 8, ColumnAlign::Right},        {_("Operation"), 18, ColumnAlign::Left},
        {_("Shares cost"), 10, ColumnAlign::Right}, {_("Fees"), 9, ColumnAlign::Right},
        {_("Category"), 18, ColumnAlign::Left},     {_("Rec"), 4, ColumnAlign::Centre},
        {_("Dividends"), 10, ColumnAlign::Right},   {_("Note"), 20, ColumnAlign::Left},
    };
    spec.insert(spec.end(), rest.begin(), rest.end());
    ListLayout layout;
    layout.columns = Proportional(spec, clientWidth, 98, headerWidth);
    // The right click finds "Category" and "Rec" by their place, the account column counted.
    const size_t category = showAccount ? 9 : 8;
    int32_t x = 0;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const ColumnSpan span{x, x + layout.columns[i].width};
        if (i == category) layout.category = span;
        if (i == category + 1) layout.rec = span;
        x = span.right;
    }
    return layout;
}

ListLayout ComputePortfolioListLayout(int clientWidth, const ColumnHeaderWidth& headerWidth) {
    const std::vector<WeightedColumn> spec = {
        {_("Share name"), 15, ColumnAlign::Left},
        {_("Quantity"), 8, ColumnAlign::Centre},
        {_("Quote"), 8, ColumnAlign::Right},
        {_("Value"), 12, ColumnAlign::Right},
    };
    ListLayout layout;
    layout.columns = Proportional(spec, clientWidth, 98, headerWidth);
    return layout;
}
