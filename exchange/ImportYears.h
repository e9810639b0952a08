// Which yearly database an import goes to, and the correction of the earlier years after it.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The yearly file of a data folder for an import year: the one whose label starts with the year
// ("2023" finds "2023" or "2023-2024"). When there is none, the file to create, labelled in the
// folder's form: two years when the folder's labels span two years, else the year alone.
struct ImportYearFile {
    wxString label;
    wxString path;
    bool exists = false;
};
ImportYearFile ResolveImportYearFile(const wxArrayString& databaseFiles, const wxString& dataFolder,
                                     const wxString& dataFolderName, int year);

// The newest yearly file's label among the data folder's files; empty when there is none.
wxString NewestYearLabel(const wxArrayString& databaseFiles, const wxString& dataFolderName);

// A complete import year typed by the user: four digits, nothing else. 0 otherwise.
int ParseImportYear(const wxString& text);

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
