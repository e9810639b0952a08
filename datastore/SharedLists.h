// The in-memory lists that describe the open yearly database, owned by the main window and handed
// to dialogs by pointer. Loaders empty and refill each list in place and never replace one,
// because dialogs' data objects point into them.
#pragma once

#include <wx/arrstr.h>

struct SharedListsData {
    wxArrayString AccountNames;         // every account, in rank order
    wxArrayString AccountTypes;         // parallel to AccountNames
    wxArrayString CashAccounts;         // Checking, Checking Pro, Savings, Life Insurance and Loan
    wxArrayString ShareAccounts;        // Stocks
    wxArrayString Categories;           // "Main" or "Main:Sub"
    wxArrayString InvestmentCategories;
    wxArrayString ThirdParties;         // sorted
    wxArrayString AccountGroups;        // group entries, consolidated accounts included
    wxArrayString CategoryGroups;
    wxArrayString ThirdPartyGroups;
    wxArrayString ConsolidatedAccounts;
    int AccountCount = 0;               // rows of TousLesComptes read by the last load
    // The instruments offered for the displayed account's type (the statement reloads them).
    wxArrayString InstrumentLabels;     // translated, sorted
    wxArrayString InstrumentNames;      // stored names, parallel to the labels, then those not offered
    wxArrayString InstrumentDirections; // "D" or "C", parallel to InstrumentNames
};
