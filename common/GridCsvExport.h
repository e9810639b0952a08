// Writing a grid (general ledger, member list) to a ";"-separated file in the data folder's
// "ExcelDir", named after the moment of the export.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

// The grid as the user sees it: column labels, then the rows of cell texts.
struct GridTexts {
    std::vector<wxString> labels;
    std::vector<std::vector<wxString>> rows;
};

// The moment an export is named after; tests fix it.
using ExportClock = std::function<wxDateTime()>;
wxDateTime LocalNow();

struct GridExportResult {
    bool ok = false;
    wxString path;  // the file written, or that could not be written
    wxString error; // why it could not be written
};

// Shown with the path after a successful export, untranslated.
extern const char* const kGridExportWrittenMessage; // translated before it is shown

// A cell as the ";"-separated files write it: quoted when it holds ";", a quote or a line break,
// so a spreadsheet keeps the columns after it in place.
wxString GridCsvCell(const wxString& text);
// The same cell written from UTF-8 bytes, for writers that never make a wxString of a cell.
void AppendGridCsvCell(std::string& out, const char* bytes, size_t length);
// Writes `content` in UTF-8 beside `path` and moves it over the old file only when complete, so a
// failure leaves the old file as it was. Returns an empty text or the reason it failed.
wxString ReplaceFileWithText(const wxString& path, const wxString& content);
wxString ReplaceFileWithBytes(const wxString& path, const std::string& utf8);

// "2024-01-15 10h30": date, blank, hours "h" minutes.
wxString GridExportTimeStamp(const wxDateTime& moment);
// The grid exports' folder of a data folder.
wxString GridExportFolder(const wxString& dataFolder);

// Writes "<title>  Document produit le <stamp>.csv" in `folder`: the file's own name without
// ".csv", the labels, then one line per row; every cell is followed by ";" and every line ends
// with CR LF, in UTF-8. A cell holding ";", a quote or a line break is quoted, so the columns stay
// in place. A second export within the same minute finds the file and appends after its lines.
GridExportResult ExportGridToCsv(const GridTexts& grid, const wxString& folder, const wxString& title,
                                 const ExportClock& clock = LocalNow);
// The same with the period in the name, "GL 2023-09 - 2024-08  Document produit le ...": the first
// seven characters (year and month) of each period text.
GridExportResult ExportGridToCsvWithSubtitle(const GridTexts& grid, const wxString& folder,
                                             const wxString& title, const wxString& periodStart,
                                             const wxString& periodEnd, const ExportClock& clock = LocalNow);
