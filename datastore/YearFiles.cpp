/*
 * Works out file paths and year labels for a data folder, treating the label at the end of a
 * file's name as the sign of its fiscal year. Paths start from folder, name and label and go
 * through YearFilePath. The other way, a label is read off a name, moved by one year and put back
 * to reach the neighbouring file. The cut-off and the Years grid are plain calculations on the
 * arguments, with no state kept between calls.
 */
#include "datastore/YearFiles.h"

#include "common/Dates.h"
#include "datastore/YearSchema.h"
#include "platform/Drives.h"

#include <wx/filename.h>

wxString YearFilePath(const wxString& dataFolder, const wxString& dataFolderName, const wxString& label) {
    return platform::JoinPath(dataFolder, YearDatabaseFileName(dataFolderName, label));
}

DataFolderFiles DataFolderFilesFor(const wxString& dataFolder, const wxString& dataFolderName,
                                   const FiscalYearLabels& labels) {
    DataFolderFiles files;
    files.generalFile = platform::JoinPath(dataFolder, dataFolderName + ".db");
    files.currentFile = YearFilePath(dataFolder, dataFolderName, labels.current);
    files.previousFile = YearFilePath(dataFolder, dataFolderName, labels.previous);
    files.nextFile = YearFilePath(dataFolder, dataFolderName, labels.next);
    files.excelFolder = platform::WithTrailingSlash(platform::JoinPath(dataFolder, "ExcelDir"));
    return files;
}

// The label is checked first, so the years read from it can be used untested. Four characters mean
// a single year; "2023-2024" gives 2023 and 2024, then "2022-2023".
wxString PreviousYearLabel(const wxString& label) {
    if (!IsYearLabel(label)) return wxString();
    int first = 0, last = 0;
    YearsFromLabel(label, first, last);
    if (label.length() == 4) return wxString::Format("%d", first - 1);
    return wxString::Format("%d-%d", first - 1, last - 1);
}

wxString FollowingYearLabel(const wxString& label) {
    int first = 0, last = 0;
    if (!IsYearLabel(label) || !YearsFromLabel(label, first, last)) return wxString();
    return label.length() == 4 ? wxString::Format("%d", first + 1) : wxString::Format("%d-%d", first + 1, last + 1);
}

// Nine characters are tried before four, because "2023-2024" also ends with "2024". A name that is
// only a label counts here, while IsYearDatabaseFile wants something before it.
wxString YearLabelEndingName(const wxString& yearFile) {
    const wxString name = wxFileName(yearFile).GetName();
    // The label ends the name: "2023-2024" or "2024".
    for (size_t length : {size_t(9), size_t(4)})
        if (name.length() >= length && IsYearLabel(name.Right(length))) return name.Right(length);
    return wxString();
}

// "Quendrix2024" loses its last four characters, and "Quendrix" goes on with "2023". The result
// ends in ".db" whatever the given file's extension, and nothing here checks that it exists.
wxString PreviousYearFilePath(const wxString& yearFile) {
    const wxString label = YearLabelEndingName(yearFile);
    if (label.empty()) return wxString();
    const wxFileName file(yearFile);
    const wxString prefix = file.GetName().Left(file.GetName().length() - label.length());
    return YearFilePath(file.GetPath(), prefix, PreviousYearLabel(label));
}

bool IsYearDatabaseFile(const wxString& path) {
    const wxFileName file(path);
    if (file.GetExt() != "db") return false;
    const wxString name = file.GetName();
    // A split year's label first: "2023-2024" also ends with the four digits of a year.
    for (size_t length : {size_t(9), size_t(4)})
        if (name.length() > length && IsYearLabel(name.Right(length))) return true;
    return false;
}

wxString YearLabelOfFile(const wxString& path, const wxString& dataFolderName) {
    return BookYearLabel(path, dataFolderName);
}

wxArrayString YearLabelsOfFiles(const wxArrayString& databaseFiles, const wxString& dataFolderName) {
    wxArrayString labels;
    for (const wxString& file : databaseFiles) {
        const wxString label = YearLabelOfFile(file, dataFolderName);
        if (!label.empty()) labels.Add(label);
    }
    return labels;
}

wxString PendingCutoffForYear(const wxString& openLabel, const wxString& currentLabel,
                              const wxString& todayIso, int daysInAdvance) {
    if (openLabel != currentLabel) return "9999-99-99";
    return ShiftIsoDate(todayIso, 0, daysInAdvance);
}

// Ten labels must return early, as 10 / 10 + 1 would give two rows. With 25 labels the result is 2
// + 1 = 3.
int YearsGridRowCount(size_t labelCount) {
    if (labelCount <= static_cast<size_t>(kYearsGridColumns)) return 1;
    return static_cast<int>(labelCount / kYearsGridColumns) + 1;
}

wxString YearsGridLabel(const wxArrayString& labels, int row, int column) {
    // Negative values are refused before the casts, which would turn them into huge indexes.
    // Column 12 of row 0 would otherwise show the label of row 1, column 2.
    if (row < 0 || column < 0 || column >= kYearsGridColumns) return wxString();
    const size_t index = static_cast<size_t>(row) * kYearsGridColumns + static_cast<size_t>(column);
    return index < labels.size() ? labels[index] : wxString();
}

const char* const kNumberedTables[4] = {"MouvementsMensualises", "MouvementsEnAttente", "Mouvements",
                                        "MouvementsTitres"};
