// The list of the reference-list managers: a report list whose rows stay with the dialog, which
// hands out the text of a cell when the row comes into view, so a list of many thousand names
// appears at once. Rows alternate two background colours.
#pragma once

#include <functional>
#include <wx/colour.h>
#include <wx/listctrl.h>

class ReferenceList : public wxListCtrl {
public:
    using CellText = std::function<wxString(long row, long column)>;

    ReferenceList(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name,
                  CellText cellText);

    // Even rows (0, 2, ...) take the first colour, odd rows the second.
    void SetRowColours(const wxColour& even, const wxColour& odd);
    // The number of rows changed: the list shows the cells again, and no row stays highlighted.
    void ShowRows(long count);
    void Unhighlight();
    // The background a row is drawn with.
    wxColour RowColour(long row) const { return OnGetItemAttr(row)->GetBackgroundColour(); }

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    CellText m_cellText;
    mutable wxListItemAttr m_even, m_odd;
};

class wxButton;
class wxDialog;
class wxFlexGridSizer;
class wxSizer;
class wxTextCtrl;

// The "Data entry" box of the list managers: the right-click hint above a two-column grid in
// which AddEntryField puts each label and its field.
wxFlexGridSizer* AddDataEntryBox(wxDialog* dialog, wxSizer* top);
wxTextCtrl* AddEntryField(wxFlexGridSizer* grid, const wxString& label, wxWindowID id, const wxSize& size,
                          long style = 0);

// Add, Modify and Delete in a row, created disabled, then Finished and Abandon.
struct EditButtons {
    wxButton* add = nullptr;
    wxButton* modify = nullptr;
    wxButton* remove = nullptr;
};
EditButtons AddEditAndClosingButtons(wxDialog* dialog, wxSizer* top, wxWindowID add, wxWindowID modify,
                                     wxWindowID remove);
