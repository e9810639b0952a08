#include "common/ListColumnLayouts.h"

#include <gtest/gtest.h>
#include "tests/support/WxStringPrinter.h"

namespace {

std::vector<int> Widths(const ListLayout& l) {
    std::vector<int> w;
    for (const ListColumn& c : l.columns)
        w.push_back(c.width);
    return w;
}

std::vector<wxString> Headers(const ListLayout& l) {
    std::vector<wxString> h;
    for (const ListColumn& c : l.columns)
        h.push_back(c.header);
    return h;
}

int Sum(const std::vector<int>& w) {
    int s = 0;
    for (int x : w)
        s += x;
    return s;
}

TEST(ListColumnLayouts, CheckingAtWidth1000BothFlagsOff) {
    const ListLayout l = ComputeCheckingListLayout(1000, false, false);
    EXPECT_EQ(Headers(l),
              (std::vector<wxString>{"Ordinal", "Transaction date", "Accounting date", "Account", "Operation",
                                     "Third party", "Debit", "Credit", "Rec", "Category", "Note"}));
    EXPECT_EQ(Widths(l), (std::vector<int>{0, 109, 0, 0, 109, 145, 109, 109, 36, 181, 182}));
    EXPECT_EQ(l.transactionDate.left, 0);
    EXPECT_EQ(l.transactionDate.right, 109);
    EXPECT_EQ(l.thirdParty.left, 218);
    EXPECT_EQ(l.thirdParty.right, 363);
    EXPECT_EQ(l.rec.left, 581);
    EXPECT_EQ(l.rec.right, 617);
    EXPECT_EQ(l.category.left, 617);
    EXPECT_EQ(l.category.right, 798);
    const ColumnAlign L = ColumnAlign::Left, R = ColumnAlign::Right, C = ColumnAlign::Centre;
    std::vector<ColumnAlign> aligns;
    for (const ListColumn& c : l.columns)
        aligns.push_back(c.align);
    EXPECT_EQ(aligns, (std::vector<ColumnAlign>{L, L, L, L, L, L, R, R, C, L, L}));
}

TEST(ListColumnLayouts, CheckingWidthsFollowTheFlags) {
    struct Case {
        int width;
        bool account, accountingDate;
        std::vector<int> widths;
    };
    const Case cases[] = {
        // factor exactly 8
        {1100, false, false, {0, 120, 0, 0, 120, 160, 120, 120, 40, 200, 200}},
        // T = 125: factor 6.4
        {1000, true, false, {0, 96, 0, 96, 96, 128, 96, 96, 32, 160, 180}},
        {1000, false, true, {0, 96, 96, 0, 96, 128, 96, 96, 32, 160, 180}},
        // T = 140: factor 5.714..., every width truncated
        {1000, true, true, {0, 85, 85, 85, 85, 114, 85, 85, 28, 142, 186}},
        // Tiny lists: the note column is passed on as computed, even when negative.
        {50, false, false, {0, 5, 0, 0, 5, 7, 5, 5, 1, 9, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const ListLayout l = ComputeCheckingListLayout(c.width, c.account, c.accountingDate);
        EXPECT_EQ(Widths(l), c.widths);
    }
}

TEST(ListColumnLayouts, HiddenColumnsSitAtTheEndOfTheTransactionDate) {
    // The spans of the hidden columns are not reported; what matters is that the spans after
    // them do not move when they are hidden.
    const ListLayout off = ComputeCheckingListLayout(1100, false, false);
    EXPECT_EQ(off.thirdParty.left, off.transactionDate.right + off.columns[kColOperation].width);
    const ListLayout on = ComputeCheckingListLayout(1100, true, true);
    EXPECT_GT(on.thirdParty.left, off.thirdParty.left);
}

TEST(ListColumnLayouts, ConsolidatedAddsTheCardColumnAndOverflowsByTen) {
    const ListLayout l = ComputeConsolidatedListLayout(1000);
    ASSERT_EQ(l.columns.size(), 12u);
    EXPECT_EQ(l.columns[kColAccountingDate].width, 0);
    EXPECT_EQ(l.columns[kColAccount].header, "Account");
    EXPECT_EQ(l.columns[kColAccount].width, 96);
    EXPECT_EQ(l.columns[11].header, "Card");
    EXPECT_EQ(l.columns[11].width, 30);
    EXPECT_EQ(Sum(Widths(l)), 1010);
    EXPECT_EQ(l.category.right, 1000 - l.columns[kColNote].width - 20);
}

TEST(ListColumnLayouts, SharesLeaveOutTheAccountColumnWhenNotShown) {
    const ListLayout with = ComputeSharesListLayout(1000, true);
    const ListLayout without = ComputeSharesListLayout(1000, false);
    ASSERT_EQ(with.columns.size(), 13u);
    ASSERT_EQ(without.columns.size(), 12u);
    EXPECT_EQ(with.columns[3].header, "Share name");
    EXPECT_EQ(without.columns[2].header, "Share name");
    EXPECT_EQ(with.columns[0].align, ColumnAlign::Right);   // "Ordinal"
    EXPECT_EQ(with.columns[4].align, ColumnAlign::Centre);  // "Quantity"
    EXPECT_EQ(with.columns[10].align, ColumnAlign::Centre); // "Rec"
    EXPECT_EQ(with.columns[11].header, "Dividends");
    EXPECT_EQ(with.columns[11].align, ColumnAlign::Right);
    EXPECT_EQ(with.columns[12].align, ColumnAlign::Left); // "Note"
    // 98000 / 16000 = 6.125 and 98000 / 14500 = 6.7586...
    EXPECT_EQ(with.columns[3].width, 153);
    EXPECT_EQ(without.columns[2].width, 168);
    EXPECT_LE(Sum(Widths(with)), 980);
    EXPECT_GT(Sum(Widths(with)), 970);
    // "Category" and "Rec" are found by their place, with or without the account column.
    for (const ListLayout* l : {&with, &without}) {
        const size_t category = l == &with ? 9 : 8;
        int32_t left = 0;
        for (size_t i = 0; i < category; ++i)
            left += l->columns[i].width;
        EXPECT_EQ(l->columns[category].header, "Category");
        EXPECT_EQ(l->category.left, left);
        EXPECT_EQ(l->category.right, left + l->columns[category].width);
        EXPECT_EQ(l->rec.left, l->category.right);
        EXPECT_EQ(l->rec.right, l->rec.left + l->columns[category + 1].width);
    }
}

TEST(ListColumnLayouts, Portfolio) {
    const ListLayout l = ComputePortfolioListLayout(500);
    EXPECT_EQ(Headers(l), (std::vector<wxString>{"Share name", "Quantity", "Quote", "Value"}));
    // 49000 / 4300 = 11.395...
    EXPECT_EQ(Widths(l), (std::vector<int>{170, 91, 91, 136}));
    EXPECT_EQ(l.columns[1].align, ColumnAlign::Centre);
    EXPECT_EQ(l.columns[3].align, ColumnAlign::Right);
}

// A narrow list keeps every shown column at least as wide as its header needs; the columns that
// fit keep their share, the note (the rest of the width) gives up what was added, and the click
// spans follow the widths shown. Hidden columns stay hidden.
// The Totals line's count and totals are read whole however narrow the list: Operation holds a
// count of six digits and Debit and Credit a total of ten digits before the separator, each
// measured as the list measures it; the note column gives up the room.
TEST(ListColumnLayouts, SummaryLinesFitTheirColumns) {
    const ColumnHeaderWidth measured = [](const wxString& text) { return 7 * static_cast<int>(text.length()) + 12; };
    for (const int width : {800, 1000, 1900}) {
        SCOPED_TRACE(width);
        const ListLayout l = ComputeCheckingListLayout(width, false, false, measured);
        EXPECT_GE(l.columns[kColOperation].width, measured("Transactions: 000000"));
        for (int column : {kColDebit, kColCredit})
            EXPECT_GE(l.columns[column].width, measured("-1288490188,82")) << column;
        EXPECT_EQ(l.thirdParty.left, l.columns[kColTransactionDate].width + l.columns[kColOperation].width);
    }
}

TEST(ListColumnLayouts, ColumnsAreNeverNarrowerThanTheirHeader) {
    const ColumnHeaderWidth needs = [](const wxString& header) {
        if (header == "Transaction date") return 130;
        if (header == "Accounting date") return 140;
        if (header == "Rec") return 40;
        return 20;
    };
    const ListLayout l = ComputeCheckingListLayout(1000, false, false, needs);
    EXPECT_EQ(Widths(l), (std::vector<int>{0, 130, 0, 0, 109, 145, 109, 109, 40, 181, 157}));
    EXPECT_EQ(Sum(Widths(l)), 1000 - 20);
    EXPECT_EQ(l.transactionDate.right, 130);
    EXPECT_EQ(l.thirdParty.left, 239);
    EXPECT_EQ(l.rec.left, 602);
    EXPECT_EQ(l.rec.right, 642);
    EXPECT_EQ(l.category.left, 642);
    EXPECT_EQ(l.category.right, 823);

    // Wide enough, or headers that fit: the proportional layout unchanged.
    EXPECT_EQ(Widths(ComputeCheckingListLayout(1400, false, false, needs)),
              Widths(ComputeCheckingListLayout(1400, false, false)));
    const ColumnHeaderWidth small = [](const wxString&) { return 10; };
    EXPECT_EQ(Widths(ComputeCheckingListLayout(1000, true, true, small)),
              Widths(ComputeCheckingListLayout(1000, true, true)));

    // The other layouts: a column keeps the room of its header.
    const ListLayout consolidated = ComputeConsolidatedListLayout(1000, needs);
    EXPECT_EQ(consolidated.columns[kColTransactionDate].width, 130);
    EXPECT_EQ(consolidated.columns[kColAccountingDate].width, 0);
    const ColumnHeaderWidth quantity = [](const wxString& header) { return header == "Quantity" ? 70 : 0; };
    EXPECT_EQ(ComputeSharesListLayout(1000, false, quantity).columns[3].width, 70);
    EXPECT_EQ(ComputePortfolioListLayout(500, quantity).columns[1].width, 91);
}

} // namespace
