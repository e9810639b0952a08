#include "common/gui/EllipsizedText.h"

EllipsizedText::EllipsizedText(wxWindow* parent, wxWindowID id, const wxString& label, long style)
    : wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, style) {
    if (!label.empty()) SetToolTip(label);
}

void EllipsizedText::SetLabel(const wxString& label) {
    wxStaticText::SetLabel(label);
    if (label.empty())
        UnsetToolTip();
    else
        SetToolTip(label);
}
