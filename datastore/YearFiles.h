// The files of a data folder and the years they hold: the paths of the general database and of the
// current, previous and next fiscal years, the labels of the yearly files, and what depends on
// which year is open (the pending cut-off, the Years grid, the New year commands).
#pragma once

#include "common/BookFiles.h"
#include "datastore/FiscalYear.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// "<data folder>/<name><label>.db".
wxString YearFilePath(const wxString& dataFolder, const wxString& dataFolderName, const wxString& label);

struct DataFolderFiles {
    wxString generalFile;  // "<folder>/<name>.db"
    wxString currentFile;  // the current fiscal year's
    wxString previousFile; // always built from the folder, the name and the previous label
    wxString nextFile;
    wxString excelFolder; // "<folder>/ExcelDir/"
};
DataFolderFiles DataFolderFilesFor(const wxString& dataFolder, const wxString& dataFolderName,
                                   const FiscalYearLabels& labels);

// The label of the fiscal year before ("2024" gives "2023", "2023-2024" gives "2022-2023"); empty
// for a text that is not a label.
wxString PreviousYearLabel(const wxString& label);
// The label of the fiscal year after ("2024" gives "2025", "2023-2024" gives "2024-2025"); empty
// for a text that is not a label.
wxString FollowingYearLabel(const wxString& label);
// The previous fiscal year's file beside a yearly file: its folder, the same name and the label of
// the year before ("/d/Quendrix2024.db" gives "/d/Quendrix2023.db", "…2023-2024.db" gives
// "…2022-2023.db"). Empty when the file's name does not end with a year label.
wxString PreviousYearFilePath(const wxString& yearFile);
// The year label that ends a yearly file's name ("/d/Quendrix2023-2024.db" gives "2023-2024");
// empty when the name does not end with one.
wxString YearLabelEndingName(const wxString& yearFile);

// What a yearly database is, for every part of the program that walks the data folder's files: a
// "<name><label>.db" file whose name is not the label alone ("Quendrix2024.db",
// "Quendrix2023-2024.db"); the general database "<name>.db" is not one.
bool IsYearDatabaseFile(const wxString& path);

// The label of a yearly file of that data folder name ("/d/Quendrix2024.db" gives "2024"); empty
// when the file is not one of the book's years (BookYearLabel).
wxString YearLabelOfFile(const wxString& path, const wxString& dataFolderName);
// The labels of the yearly files among the data folder's files, in the list's order. The general
// database and files that are not named after the data folder are left out.
wxArrayString YearLabelsOfFiles(const wxArrayString& databaseFiles, const wxString& dataFolderName);

// Transactions dated after the cut-off are pending. With the current fiscal year open: today moved
// by the days-in-advance setting (-1: the end of the month, as "YYYY-MM-32"); with any other year
// open: "9999-99-99", so that nothing of that year is pending.
wxString PendingCutoffForYear(const wxString& openLabel, const wxString& currentLabel,
                              const wxString& todayIso, int daysInAdvance);

// The Years grid: ten labels to a row. Up to ten labels fill one row; with more, a row is added
// each time one is full, so a count that is a multiple of ten ends with an empty row.
constexpr int kYearsGridColumns = 10;
int YearsGridRowCount(size_t labelCount);
// The label of a cell, or an empty text for a cell past the last label.
wxString YearsGridLabel(const wxArrayString& labels, int row, int column);

// The yearly tables whose rows carry a transaction number, in the order rows that share a number are
// renumbered. Mouvements is in every year; the others only in some formats.
extern const char* const kNumberedTables[4];
