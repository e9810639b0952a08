/*
 * Turns a grid of texts into a ";"-separated file whose name and first line carry the title and
 * the minute of the export. Both export functions only build that name and hand it to one writer,
 * which gathers any earlier content and the new lines in memory. The text is then encoded in UTF-8
 * and replaces the file in one step through a temporary file. Failures come back as a translated
 * reason, where an empty text means success.
 */
#include "common/GridCsvExport.h"

#include "platform/Drives.h"

#include <string_view>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/translation.h>

const char* const kGridExportWrittenMessage = wxTRANSLATE("Writing the Excel CSV file to:\n\n");

namespace {

wxString CsvLine(const std::vector<wxString>& cells) {
    wxString line;
    for (const wxString& cell : cells)
        line += GridCsvCell(cell) + ";";
    return line;
}

GridExportResult WriteGrid(const GridTexts& grid, const wxString& folder, const wxString& stem) {
    GridExportResult result;
    result.path = platform::JoinPath(folder, stem + ".csv");
    // Failures are reported through the result; the toolkit's own log would show a second box.
    wxLogNull quiet;

    wxString content;
    if (wxFileExists(result.path)) {
        wxFile existing(result.path, wxFile::read);
        // Returning here matters: the whole file is replaced below, so going on without its old
        // lines would lose them.
        if (!existing.IsOpened() || !existing.ReadAll(&content, wxConvUTF8)) {
            result.error = _("the existing file could not be read");
            return result;
        }
        // The lines already there stay; each ends with CR LF again.
        if (!content.empty() && !content.EndsWith("\n")) content += "\r\n";
    }
    // The name line is a single cell without a closing ";", quoted like the others when the title
    // holds a separator.
    content += GridCsvCell(stem) + "\r\n";
    content += CsvLine(grid.labels) + "\r\n";
    for (const std::vector<wxString>& row : grid.rows)
        content += CsvLine(row) + "\r\n";

    result.error = ReplaceFileWithText(result.path, content);
    result.ok = result.error.empty();
    return result;
}

} // namespace

// Spreadsheets read a quoted cell whole, so a ";" or a line break inside it does not shift the
// columns after it.
wxString GridCsvCell(const wxString& text) {
    if (text.find_first_of(";\"\r\n") == wxString::npos) return text;
    wxString quoted = text;
    // Inner quotes are doubled before the outer pair is added, so that the outer pair stays
    // single: a"b;c becomes "a""b;c".
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

// Null bytes give an empty cell whatever the length. Scanning byte by byte is enough, since in
// UTF-8 the bytes of a multi-byte character never equal an ASCII separator or quote.
void AppendGridCsvCell(std::string& out, const char* bytes, size_t length) {
    const std::string_view text(bytes ? bytes : "", bytes ? length : 0);
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

wxString ReplaceFileWithBytes(const wxString& path, const std::string& utf8) {
    wxLogNull quiet;
    wxTempFile out;
    if (!out.Open(path)) return _("the file could not be created");
    // Until Commit renames it over the target, the data sits in a temporary file, which wxTempFile
    // removes on destruction if not committed.
    if (!out.Write(utf8.data(), utf8.size()) || !out.Commit()) return _("the file could not be written");
    return wxString();
}

wxString ReplaceFileWithText(const wxString& path, const wxString& content) {
    const wxScopedCharBuffer bytes = content.utf8_str();
    return ReplaceFileWithBytes(path, std::string(bytes.data(), bytes.length()));
}

wxDateTime LocalNow() {
    return wxDateTime::Now();
}

wxString GridExportTimeStamp(const wxDateTime& moment) {
    // The stamp becomes part of a file name, hence "h" rather than a colon, which Windows refuses
    // there.
    return moment.Format("%Y-%m-%d %Hh%M");
}

wxString GridExportFolder(const wxString& dataFolder) {
    return platform::WithTrailingSlash(platform::JoinPath(dataFolder, "ExcelDir"));
}

GridExportResult ExportGridToCsv(const GridTexts& grid, const wxString& folder, const wxString& title,
                                 const ExportClock& clock) {
    return WriteGrid(grid, folder, title + " " + " Document produit le " + GridExportTimeStamp(clock()));
}

GridExportResult ExportGridToCsvWithSubtitle(const GridTexts& grid, const wxString& folder,
                                             const wxString& title, const wxString& periodStart,
                                             const wxString& periodEnd, const ExportClock& clock) {
    // Left(7) cuts "2023-09-01" to "2023-09"; a shorter text is kept whole.
    return WriteGrid(grid, folder,
                     title + " " + periodStart.Left(7) + " - " + periodEnd.Left(7) + " " +
                         " Document produit le " + GridExportTimeStamp(clock()));
}
