// The Years window: a grid of the labels of every yearly database of the data folder, the open
// year greyed; a click on another year's label chooses it.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/object.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;

class YearsDTX : public wxObject {
public:
    wxFont ApplicationFont;
    int ChosenIndex = -1;                // row times the grid's column count plus column
    wxString YearLabel;                  // in: the open year's; out: the chosen one
    wxArrayString* YearLabels = nullptr; // the main window's list; not owned

    void CopyFrom(const YearsDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(YearsDTX);
};

class Years : public wxDialog {
public:
    enum { ID_DIALOG = 10536, ID_GRID = 10537 };

    explicit Years(wxWindow* parent);

    bool TransferDataToWindow() override;
    // What a left click on a cell does: nothing on the open year's cell or on an empty one,
    // otherwise that year is chosen and the dialog ends with wxID_OK.
    void ChooseCell(int row, int column);

    YearsDTX Data;
    wxGrid* Grid = nullptr;

private:
    void OnCellLeftClick(wxGridEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxDECLARE_CLASS(Years);
    wxDECLARE_EVENT_TABLE();
};
