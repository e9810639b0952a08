#include "datastore/gui/Years.h"

#include "datastore/YearFiles.h"

#include <algorithm>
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
    // The keyboard's cell is framed, so that arrows and Tab show where Return will go.
    Grid->SetCellHighlightPenWidth(2);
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
    // Keys go to the grid: Escape closes the window from there; the keyboard starts on the open year.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < kYearsGridColumns; ++column)
            if (!Data.YearLabel.empty() && Grid->GetCellValue(row, column) == Data.YearLabel)
                Grid->SetGridCursor(row, column);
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
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        // The window has no button for the dialog's own Escape handling to press.
        EndDialog(wxID_CANCEL);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Return chooses the keyboard's cell as a click would.
        ChooseCell(Grid->GetGridCursorRow(), Grid->GetGridCursorCol());
        return;
    case WXK_TAB: {
        // Tab and Shift+Tab walk the years, row after row; the arrows are the grid's own.
        const int columns = Grid->GetNumberCols(), count = Grid->GetNumberRows() * columns;
        const int from = std::max(0, Grid->GetGridCursorRow()) * columns + std::max(0, Grid->GetGridCursorCol());
        const int step = event.ShiftDown() ? -1 : 1;
        for (int k = 1; k < count; ++k) {
            const int next = ((from + step * k) % count + count) % count;
            if (Grid->GetCellValue(next / columns, next % columns).empty()) continue;
            Grid->GoToCell(next / columns, next % columns);
            break;
        }
        return;
    }
    default:
        event.Skip();
    }
}

void Years::OnCellLeftClick(wxGridEvent& event) {
    ChooseCell(event.GetRow(), event.GetCol());
}
