// The four column layouts of transaction lists, applied to a report-style list control. Each call
// empties the list, rows and columns, and lays it out afresh from its client width.
#pragma once

#include "common/ListColumnLayouts.h"

#include <cstdint>

class wxListCtrl;

// What a column of the list needs to show its header's whole text: the text in the list's font,
// the margin the header leaves on either side and its border. The set-ups below widen a column to it.
ColumnHeaderWidth ListHeaderWidth(wxListCtrl* list);

// Cash accounts, the detail list and the query. The hidden columns stay, zero-wide, so cells
// keep their positions. The pointer pairs receive the left and right x of "Transaction date",
// "Category", "Rec" and "Third party"; a pair is written only when both pointers are given.
void SetupCheckingListColumns(wxListCtrl* list, bool showAccount, bool showAccountingDate,
                              int32_t* dateLeft = nullptr, int32_t* dateRight = nullptr,
                              int32_t* categoryLeft = nullptr, int32_t* categoryRight = nullptr,
                              int32_t* recLeft = nullptr, int32_t* recRight = nullptr,
                              int32_t* thirdPartyLeft = nullptr, int32_t* thirdPartyRight = nullptr);
// When the list already has those columns at its present width, writes the pairs as the set-up
// does and gives true, leaving the lines for the caller to replace; otherwise changes nothing.
bool KeepCheckingListColumns(wxListCtrl* list, bool showAccount, bool showAccountingDate, int32_t* dateLeft,
                             int32_t* dateRight, int32_t* categoryLeft, int32_t* categoryRight,
                             int32_t* recLeft, int32_t* recRight, int32_t* thirdPartyLeft,
                             int32_t* thirdPartyRight);
// A consolidated account: the cash layout with the account shown and the card column "Carte".
void SetupConsolidatedListColumns(wxListCtrl* list, int32_t* dateLeft = nullptr, int32_t* dateRight = nullptr,
                                  int32_t* categoryLeft = nullptr, int32_t* categoryRight = nullptr,
                                  int32_t* recLeft = nullptr, int32_t* recRight = nullptr,
                                  int32_t* thirdPartyLeft = nullptr, int32_t* thirdPartyRight = nullptr);
// Share operations; without the account, the columns after it move down by one. The pointer pairs
// receive the left and right x of "Category" and "Rec", as for the cash layout.
void SetupSharesListColumns(wxListCtrl* list, bool showAccount, int32_t* categoryLeft = nullptr,
                            int32_t* categoryRight = nullptr, int32_t* recLeft = nullptr,
                            int32_t* recRight = nullptr);
// Shares held. Also halves the list's width, keeping its position and height.
void SetupPortfolioListColumns(wxListCtrl* list);
