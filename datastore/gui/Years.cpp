#include "datastore/gui/Years.h"

#include "datastore/YearFiles.h"

#include <wx/grid.h>
#include <wx/sizer.h>

namespace {

const wxColour kOpenYearColour(192, 192, 192);

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(YearsDTX, wxObject);

void YearsDTX::CopyFrom(const YearsDTX& other) {
    ApplicationFont = other.ApplicationFont;
    ChosenIndex = other.ChosenIndex;
    YearLabel = other.YearLabel;
    YearLabels = other.YearLabels;
}

wxIMPLEMENT_CLASS(Years, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(Years, wxDialog)
    EVT_GRID_CELL_LEFT_CLICK(Years::OnCellLeftClick)
    EVT_CHAR_HOOK(Years::OnCharHook)
wxEND_EVENT_TABLE();
// clang-format on

Years::Years(wxWindow* parent) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, wxString(), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Grid =
        new wxGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    Grid->SetDefaultColSize(50);
    Grid->SetDefaultRowSize(25);
    Grid->SetColLabelSize(25);
    Grid->SetRowLabelSize(50);
    Grid->CreateGrid(1, kYearsGridColumns, wxGrid::wxGridSelectCells);
    Grid->EnableEditing(false);
    top->Add(Grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->SetSizeHints(this);
    Centre();
}

bool Years::TransferDataToWindow() {
    if (Grid->GetNumberRows() > 1) Grid->DeleteRows(1, Grid->GetNumberRows() - 1);
    Grid->ClearGrid();
    Grid->SetRowLabelSize(0);
    Grid->SetColLabelSize(0);
    Grid->SetCellHighlightPenWidth(0);
    if (Data.ApplicationFont.IsOk()) Grid->SetDefaultCellFont(Data.ApplicationFont);

    const wxArrayString empty;
    const wxArrayString& labels = Data.YearLabels ? *Data.YearLabels : empty;
    const int rows = YearsGridRowCount(labels.size());
    if (rows > Grid->GetNumberRows()) Grid->AppendRows(rows - Grid->GetNumberRows());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < kYearsGridColumns; ++column) {
            const wxString label = YearsGridLabel(labels, row, column);
            Grid->SetCellValue(row, column, label);
            Grid->SetCellBackgroundColour(row, column,
                                          !label.empty() && label == Data.YearLabel
                                              ? kOpenYearColour
                                              : Grid->GetDefaultCellBackgroundColour());
        }

    SetPosition(wxPoint(0, 0));
    Grid->AutoSize();
    // The size hints of the previous showing would keep the dialog wider than the grid.
    SetMinSize(wxDefaultSize);
    GetSizer()->SetSizeHints(this);
    Layout();
    // Keys go to the grid: Escape closes the window from there.
    Grid->SetFocus();
    return wxDialog::TransferDataToWindow();
}

void Years::ChooseCell(int row, int column) {
    if (row < 0 || column < 0 || row >= Grid->GetNumberRows() || column >= Grid->GetNumberCols()) return;
    const wxString label = Grid->GetCellValue(row, column);
    // An empty cell names no yearly file; the open year is already open.
    if (label.empty() || Grid->GetCellBackgroundColour(row, column) == kOpenYearColour) return;
    Data.YearLabel = label;
    Data.ChosenIndex = row * Grid->GetNumberCols() + column;
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void Years::OnCharHook(wxKeyEvent& event) {
    // The window has no button for the dialog's own Escape handling to press.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndDialog(wxID_CANCEL);
        return;
    }
    event.Skip();
}

void Years::OnCellLeftClick(wxGridEvent& event) {
    ChooseCell(event.GetRow(), event.GetCol());
}
