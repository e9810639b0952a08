#include "reference/gui/ReferenceList.h"

#include <utility>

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
    Unhighlight();
    SetItemCount(count);
    Refresh();
}

void ReferenceList::Unhighlight() {
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(item, 0, wxLIST_STATE_SELECTED);
}

wxString ReferenceList::OnGetItemText(long item, long column) const {
    return m_cellText(item, column);
}

wxListItemAttr* ReferenceList::OnGetItemAttr(long item) const {
    return item % 2 == 0 ? &m_even : &m_odd;
}
