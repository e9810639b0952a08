// Which files of a data folder make its book: the general database "<name>.db" and the years, each
// "<name><label>.db" as the program writes them, the label four digits ("2024") or, in a book whose
// years start after January, two consecutive years ("2023-2024"). Any other file of the folder (a
// copy a file manager made, "Quendrix2025 - Copie.db", another program's "Carnet.db" or
// "Carnet2025.db") is no part of the book: no reader counts it and nothing writes it. Every part of
// the program that walks the folder's files takes its years from here.
#pragma once

#include "common/FilesAsLeft.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The first month of the book's years: 1 for January, 2 to 12 for a later month; 0 when it is not
// known yet (a book before its first opening), which takes either form of label.
constexpr int kStartMonthNotKnown = 0;

// A label is a year ("2024") or two years joined by "-" ("2023-2024").
bool IsYearLabel(const wxString& label);

// The year label of a file of the book ("/d/Quendrix2024.db" gives "2024"); empty for any other file,
// the general database included.
wxString BookYearLabel(const wxString& path, const wxString& dataFolderName,
                       int startMonth = kStartMonthNotKnown);
bool IsBookYearFile(const wxString& path, const wxString& dataFolderName,
                    int startMonth = kStartMonthNotKnown);

// A year of the book, taken once from the folder's list: its path as listed and resolved, and its
// label. The steps that walk the years (their upgrade, the joining) take these values rather than
// derive them again from the path.
struct BookYear : ResolvedFile {
    wxString label;
};
// The book's years among the files, in the list's order.
std::vector<BookYear> BookYearsOf(const wxArrayString& files, const wxString& dataFolderName,
                                  int startMonth = kStartMonthNotKnown);

// The book's years among the files, in the list's order.
wxArrayString BookYearFiles(const wxArrayString& files, const wxString& dataFolderName,
                            int startMonth = kStartMonthNotKnown);
// The name of the book whose general database the connection is open on: its file's name.
wxString DataFolderNameOf(wxSQLite3Database& generalDb);

// The general database (when the list holds it) and the book's years among the files, sorted: the
// general database first.
wxArrayString BookFiles(const wxArrayString& files, const wxString& dataFolderName,
                        int startMonth = kStartMonthNotKnown);
