/*
 * Decides from file names alone which files of a folder belong to a book. BookYearLabel does the
 * work: it takes the folder's name off the front of the file name and keeps what remains only if
 * it is a label the start month allows. The other functions here that filter paths go through it,
 * so they agree on what a year is.
 */
#include "common/BookFiles.h"
#include "common/DatabaseOpening.h"

#include <wx/filename.h>

namespace {

bool IsFourDigits(const wxString& text) {
    if (text.length() != 4) return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Four digits, or two consecutive years in a book whose years may start after January.
bool IsBookLabel(const wxString& label, int startMonth) {
    if (!IsYearLabel(label)) return false;
    if (label.length() == 4) return true;
    // With a start month of 4 or 0, "2023-2024" passes because 2024 == 2023 + 1, while "2023-2025"
    // fails. With 1, both are refused.
    long first = 0, last = 0;
    return startMonth != 1 && label.Left(4).ToLong(&first) && label.Mid(5).ToLong(&last) && last == first + 1;
}

} // namespace

bool IsYearLabel(const wxString& label) {
    if (label.length() == 4) return IsFourDigits(label);
    return label.length() == 9 && label[4] == '-' && IsFourDigits(label.Left(4)) &&
           IsFourDigits(label.Mid(5));
}

wxString BookYearLabel(const wxString& path, const wxString& dataFolderName, int startMonth) {
    const wxFileName file(path);
    // An empty folder name would be a prefix of every name, and any "2024.db" would then pass for
    // a year.
    if (file.GetExt() != "db" || dataFolderName.empty()) return wxString();
    const wxString name = file.GetName();
    if (!name.StartsWith(dataFolderName)) return wxString();
    // "Quendrix2025 - Copie" leaves "2025 - Copie", twelve characters, which is neither form of
    // label.
    const wxString label = name.Mid(dataFolderName.length());
    return IsBookLabel(label, startMonth) ? label : wxString();
}

bool IsBookYearFile(const wxString& path, const wxString& dataFolderName, int startMonth) {
    return !BookYearLabel(path, dataFolderName, startMonth).empty();
}

std::vector<BookYear> BookYearsOf(const wxArrayString& files, const wxString& dataFolderName,
                                  int startMonth) {
    std::vector<BookYear> years;
    for (const wxString& path : files) {
        wxString label = BookYearLabel(path, dataFolderName, startMonth);
        if (!label.empty()) years.push_back({ResolveFile(path), std::move(label)});
    }
    return years;
}

wxArrayString BookYearFiles(const wxArrayString& files, const wxString& dataFolderName, int startMonth) {
    wxArrayString years;
    for (const wxString& path : files)
        if (IsBookYearFile(path, dataFolderName, startMonth)) years.Add(path);
    return years;
}

wxArrayString BookFiles(const wxArrayString& files, const wxString& dataFolderName, int startMonth) {
    wxArrayString book;
    for (const wxString& path : files) {
        const wxFileName file(path);
        if ((file.GetExt() == "db" && file.GetName() == dataFolderName) ||
            IsBookYearFile(path, dataFolderName, startMonth))
            book.Add(path);
    }
    // "." sorts before the digits, which puts "Quendrix.db" ahead of "Quendrix2024.db" in the same
    // folder.
    book.Sort();
    return book;
}

wxString DataFolderNameOf(wxSQLite3Database& generalDb) {
    return wxFileName(MainFileOf(generalDb)).GetName();
}
