// Share quantities and average purchase prices read from every yearly database of the data folder.
#pragma once

#include "common/BookFiles.h"

#include <map>
#include <set>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// For every share of the list, over the "MouvementsTitres" rows of every yearly file (the book's years
// only, IsBookYearFile: the general database and files of the folder that are not the book's are
// skipped): the quantity held, the
// quantity bought ("Buy" and "No-cost shares addition") and the cost of the shares bought. The three
// number lists are emptied and get one entry per share. The average price of a share that has at
// least one buy is replaced by its weighted average ("%f", currency units); others stay as passed,
// so averagePrices must hold one entry per share. Rows of shares not in the list are passed over.
// Database errors throw wxSQLite3Exception.
void ComputeShareHoldingsAllYears(const wxArrayString& databaseFiles, const wxArrayString& shares,
                                  const wxString& dataFolderName, std::vector<int>& quantities,
                                  std::vector<int>& boughtQuantities, std::vector<double>& costs,
                                  wxArrayString& averagePrices);

// Adds to sums[i] the quantities of share i in one share account's operations of every yearly file.
// sums must hold one entry per share. Database errors throw wxSQLite3Exception.
void SumShareQuantitiesOverYears(const wxArrayString& databaseFiles, const wxString& account,
                                 const wxArrayString& shares, const wxString& dataFolderName,
                                 std::vector<int>& sums);
