/*
 * Supplies the virtual list and the shared controls from which the list managers are built. The
 * list stores no text: wxWidgets asks OnGetItemText for the cells it draws, and that passes the
 * question to the dialog's callback. The free functions add their controls to a sizer of the
 * dialog, and AddEntryField depends on the containing window that AddDataEntryBox has set on the
 * grid.
 */
#include "reference/gui/ReferenceList.h"

#include <utility>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The callback is called whenever cells are drawn, so what it refers to must live as long as the
// list and have an answer for every row below the count given to ShowRows.
ReferenceList::ReferenceList(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name,
                             CellText cellText)
    : wxListCtrl(parent, id, wxDefaultPosition, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES,
                 wxDefaultValidator, name),
      m_cellText(std::move(cellText)) {}

void ReferenceList::SetRowColours(const wxColour& even, const wxColour& odd) {
    m_even.SetBackgroundColour(even);
    m_odd.SetBackgroundColour(odd);
}

void ReferenceList::ShowRows(long count) {
    // Cleared while the old row count still holds; otherwise a selected index could carry over to
    // a different name.
    Unhighlight();
    SetItemCount(count);
    Refresh();
}

void ReferenceList::Unhighlight() {
    // Starting from -1 includes row 0, and each search goes on after the row just cleared, so a
    // multiple selection is cleared as well.
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(item, 0, wxLIST_STATE_SELECTED);
}

wxString ReferenceList::OnGetItemText(long item, long column) const {
    return m_cellText(item, column);
}

// The list keeps ownership of both attributes and lends out a pointer. They are mutable because
// this const method has to return a non-const pointer.
wxListItemAttr* ReferenceList::OnGetItemAttr(long item) const {
    return item % 2 == 0 ? &m_even : &m_odd;
}

wxFlexGridSizer* AddDataEntryBox(wxDialog* dialog, wxSizer* top) {
    auto* entry = new wxStaticBoxSizer(wxVERTICAL, dialog, _("Data entry"));
    top->Add(entry, 0, wxEXPAND | wxALL, 5);
    entry->Add(new wxStaticText(entry->GetStaticBox(), wxID_STATIC,
                                _("Right-click an item to select/modify\nRight-click again to unselect"),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    entry->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The fields belong to the box: the toolkit places what the box's sizer holds relative to the
    // box, so a field of the dialog itself would be drawn that far up, over the list.
    grid->SetContainingWindow(entry->GetStaticBox());
    return grid;
}

wxTextCtrl* AddEntryField(wxFlexGridSizer* grid, const wxString& label, wxWindowID id, const wxSize& size,
                          long style) {
    // The box is taken from the grid, so the grid must come from AddDataEntryBox or have its
    // containing window set in the same way.
    wxWindow* box = grid->GetContainingWindow();
    // Each call fills exactly two cells, label then field, which keeps the pairs aligned in the
    // two-column grid.
    grid->Add(new wxStaticText(box, wxID_STATIC, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
              5);
    auto* field = new wxTextCtrl(box, id, "", wxDefaultPosition, size, style, wxDefaultValidator, "text");
    grid->Add(field, 0, wxALL, 5);
    return field;
}

EditButtons AddEditAndClosingButtons(wxDialog* dialog, wxSizer* top, wxWindowID add, wxWindowID modify,
                                     wxWindowID remove) {
    EditButtons buttons;
    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    top->Add(actions, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons.add = new wxButton(dialog, add, _("Add"));
    buttons.modify = new wxButton(dialog, modify, _("Modify"));
    buttons.remove = new wxButton(dialog, remove, _("Delete"));
    for (wxButton* b : {buttons.add, buttons.modify, buttons.remove}) {
        // The edit buttons start disabled, and the calling dialog enables them through the
        // returned pointers.
        b->Enable(false);
        actions->Add(b, 0, wxALL, 5);
    }
    auto* closing = new wxStdDialogButtonSizer;
    auto* finished = new wxButton(dialog, wxID_OK, _("Finished"));
    finished->SetDefault();
    closing->AddButton(finished);
    closing->AddButton(new wxButton(dialog, wxID_CANCEL, _("Abandon")));
    // Realize puts the buttons in the platform's usual order, so it has to come after both have
    // been added.
    closing->Realize();
    top->Add(closing, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    return buttons;
}
