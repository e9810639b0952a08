/*
 * Both exports take the same three steps: GridToTexts copies the grid into plain texts, the core
 * function of the same name writes them, and Tell shows the outcome and passes result.ok back to
 * the caller. No state is kept between calls.
 */
#include "common/gui/GridCsvExportGui.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

namespace {

bool Tell(wxGrid& grid, const GridExportResult& result) {
    // The message belongs to the window around the grid, so it is modal over that window.
    wxWindow* parent = wxGetTopLevelParent(&grid);
    if (result.ok)
        wxMessageBox(wxGetTranslation(kGridExportWrittenMessage) + result.path, "Message", wxOK, parent);
    else
        wxMessageBox(_("The file could not be written:") + "\n\n" + result.path + "\n\n" + result.error,
                     "Message", wxOK | wxICON_ERROR, parent);
    return result.ok;
}

} // namespace

GridTexts GridToTexts(wxGrid& grid) {
    GridTexts texts;
    for (int c = 0; c < grid.GetNumberCols(); ++c)
        texts.labels.push_back(grid.GetColLabelValue(c));
    wxGridTableBase* table = grid.GetTable();
    // Two rows under three columns give three labels and two rows of three texts. A grid without
    // rows yields its labels alone.
    for (int r = 0; r < grid.GetNumberRows(); ++r) {
        std::vector<wxString> row;
        for (int c = 0; c < grid.GetNumberCols(); ++c)
            row.push_back(table ? table->GetValue(r, c) : wxString());
        texts.rows.push_back(row);
    }
    return texts;
}

bool ExportGridToCsv(wxGrid& grid, const wxString& folder, const wxString& title, const ExportClock& clock) {
    // The GridTexts argument picks the core overload, so this is no recursion.
    return Tell(grid, ExportGridToCsv(GridToTexts(grid), folder, title, clock));
}

bool ExportGridToCsvWithSubtitle(wxGrid& grid, const wxString& folder, const wxString& title,
                                 const wxString& periodStart, const wxString& periodEnd,
                                 const ExportClock& clock) {
    return Tell(grid,
                ExportGridToCsvWithSubtitle(GridToTexts(grid), folder, title, periodStart, periodEnd, clock));
}
