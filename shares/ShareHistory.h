// The history of share operations over every yearly file of the data folder, with the running
// weighted average cost of each purchase. Read only.
#pragma once

#include "common/ShareHoldings.h"

#include <array>
#include <deque>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The share accounts ("Stocks") of every yearly file, each once, in the order of the files' names
// and then of reading. The general database and files that cannot be read are passed over.
wxArrayString ShareAccountsOverYears(const wxArrayString& databaseFiles, const wxString& dataFolderName);

struct ShareHistoryRow {
    // Date, share, quantity, quote, operation, cost, fees, category, rec, dividends, note, average.
    std::array<wxString, 12> cells;
};

struct ShareHistory {
    // A deque: a row is twelve strings, which a growing vector would copy again and again.
    std::deque<ShareHistoryRow> rows;
    wxArrayString skippedFiles; // yearly files that could not be opened or have no share table
};

// The operations of the account (every account when `allAccounts`) over the yearly files taken in name
// order, rows of a file in the order they were recorded. The average cost is kept per share of
// `shareNames` across accounts and files; it is written for "Buy" and "No-cost shares addition" rows
// whose share is in the list and whose running quantity stays above 0, otherwise the cell is empty.
// Amounts, quotes and average costs are shown with the preferred separator (`comma`), prices with two
// decimals as every amount.
ShareHistory LoadShareHistory(const wxArrayString& databaseFiles, const wxString& dataFolderName,
                              const wxString& account, bool allAccounts, const wxArrayString& shareNames,
                              bool comma = true);
