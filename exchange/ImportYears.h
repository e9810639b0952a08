// Which yearly database an import goes to, and the correction of the earlier years after it.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// A fiscal year of the book that an import records into: its label names its yearly file, and its
// dates are the only ones its rows may hold.
struct ImportYear {
    int firstYear = 0;      // its first calendar year; 0 for no year
    wxString label;         // "2026", or "2025-2026" in a book whose years start after January
    wxString firstDay;      // "2025-09-01"
    wxString nextYearStart; // "2026-09-01": every row is dated before it
    bool IsSet() const { return firstYear > 0; }
};

// The fiscal year that starts in `firstYear`, its twelve months from `startMonth` (1 to 12; any
// other value counts as January).
ImportYear ImportYearStarting(int firstYear, int startMonth);
// The fiscal year that holds a day of that year and month: June 2026 is in 2025-2026 when the years
// start in September.
ImportYear ImportYearHolding(int year, int month, int startMonth);
// A year typed by the user, read as the dialog shows it: the year's label ("2025-2026"), or its
// first calendar year alone ("2025"), as the data folder's files are counted. Nothing else, not
// a part of one, counts (the result is not set).
ImportYear ParseImportYear(const wxString& text, int startMonth);

// The yearly file of a data folder for an import year: the one with the year's label. When there
// is none, the file to create under that label.
struct ImportYearFile {
    wxString label;
    wxString path;
    bool exists = false;
};
ImportYearFile ResolveImportYearFile(const wxArrayString& databaseFiles, const wxString& dataFolder,
                                     const wxString& dataFolderName, const ImportYear& year);

// The newest yearly file's label among the data folder's files; empty when there is none.
wxString NewestYearLabel(const wxArrayString& databaseFiles, const wxString& dataFolderName);

struct EarlierYearsOutcome {
    bool ok = true;
    wxArrayString corrected;   // labels of the years whose opening balance was lowered
    wxArrayString uncorrected; // labels of the years left as they were after a failure
    wxString error;            // the database's message
};

// Lowers the account's SoldeInitial by `net` in every yearly file whose first year is before
// `importYear` (a year without the account changes nothing). The files are attached in batches of
// at most `batchSize` (SQLite's attach limit) on a connection of their own, one transaction per
// batch; after a failure the batches written before stay written, and the outcome says which.
EarlierYearsOutcome LowerOpeningBalanceInEarlierYears(const wxArrayString& databaseFiles,
                                                      const wxString& dataFolderName, const wxString& account,
                                                      int importYear, int64_t net, int batchSize = 10);

// What the command shows after a failed correction, translated.
wxString EarlierYearsFailureMessage(const EarlierYearsOutcome& outcome);
