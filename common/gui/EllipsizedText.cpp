#include "common/gui/EllipsizedText.h"

EllipsizedText::EllipsizedText(wxWindow* parent, wxWindowID id, const wxString& label, long style)
    : wxStaticText(parent, id, EscapeMnemonics(label), wxDefaultPosition, wxDefaultSize, style) {
    if (!label.empty()) SetToolTip(label);
}

void EllipsizedText::SetLabel(const wxString& label) {
    // The text is a name as stored: an "&" in it is shown, not taken for a mnemonic.
    wxStaticText::SetLabel(EscapeMnemonics(label));
    if (label.empty())
        UnsetToolTip();
    else
        SetToolTip(label);
}
