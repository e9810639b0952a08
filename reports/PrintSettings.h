// What the print command and the month export read and store besides the statement: the printer
// font size, the page-setup question, and the months a user may choose.
#pragma once

#include <vector>

class wxSQLite3Database;

// The printer font size of the preferences (PrintFontSize); 8 when the row is missing. Errors
// throw wxSQLite3Exception.
int ReadPrintFontSize(wxSQLite3Database& generalDb);

// Whether the print command shows the page setup first (DisplayPageSetupDialog "Y" or "N").
// Errors throw wxSQLite3Exception after the rollback.
void StorePageSetupDialogOption(wxSQLite3Database& generalDb, bool shown);

// The calendar month (1-12) of the year's latest transaction date, 0 without a transaction.
// Errors throw wxSQLite3Exception.
int LatestTransactionMonth(wxSQLite3Database& yearDb);

// The calendar months offered after "All": the exercise's months in its own order, from its
// first month up to the latest transaction's month. A latest month of 0 offers none; a start
// month outside 1-12 counts as January.
std::vector<int> PrintableMonths(int exerciseStartMonth, int latestMonth);
