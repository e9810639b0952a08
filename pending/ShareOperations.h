// A share's operations over every yearly file of the data folder, and the shares one account holds
// summed over them. The files are only read: each is opened read-only, once it is known to exist,
// and one that is missing or unreadable is reported and passed over; no file is ever created.
#pragma once

#include "common/ShareHoldings.h"

#include <array>
#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// Columns of the share-operations list (the shares layout with the account).
enum ShareOperationColumn {
    kShareOpOrdinal = 0,
    kShareOpDate,
    kShareOpAccount,
    kShareOpName,
    kShareOpQuantity,
    kShareOpQuote,
    kShareOpOperation,
    kShareOpCost,
    kShareOpFees,
    kShareOpCategory,
    kShareOpRec,
    kShareOpDividends,
    kShareOpNote,
    kShareOpColumnCount
};

struct ShareOperationLine {
    std::array<wxString, kShareOpColumnCount> cells;
    bool totals = false;
};

struct ShareOperationsList {
    std::vector<ShareOperationLine> lines; // the operations, then one totals line
    long long totalQuantity = 0;
    int64_t costTotal = 0, feesTotal = 0, dividendsTotal = 0; // cents
    wxArrayString skippedFiles;                               // missing or unreadable
};

struct ShareOperationsRequest {
    wxArrayString yearFiles; // in the order to list them; the general database is passed over
    wxString dataFolderName; // the name of the general database file
    wxString share;
    std::vector<wxString> accounts; // empty or starting with "__AllAccounts__": every account
    int dateOrder = 0;
    bool comma = true;
};

// The share's operations file after file in the order given, each file's rows in stored order,
// then the totals line: the quantity, and the sums of costs, fees and dividends (empty when 0).
ShareOperationsList LoadShareOperations(const ShareOperationsRequest& request);

struct HoldingLine {
    wxString share;
    long long quantity = 0;
    wxString quoteText;
    double value = 0;
};

struct Holdings {
    std::vector<HoldingLine> lines; // the shares held, in the order of the list given
    long long totalQuantity = 0;
    double totalValue = 0;
    wxArrayString skippedFiles;
};

// The shares of `shares` whose quantity in the account, summed over the files, is above 0, with
// their quote (quoteValues and quoteTexts parallel to `shares`; a missing entry counts as no
// quote) and value.
Holdings LoadHoldings(const wxArrayString& yearFiles, const wxString& dataFolderName, const wxString& account,
                      const wxArrayString& shares, const std::vector<double>& quoteValues,
                      const wxArrayString& quoteTexts);
