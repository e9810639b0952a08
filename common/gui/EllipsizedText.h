// A one-line label that a long text may not widen: beyond its maximum width the text is cut with
// an ellipsis, and the whole text is always in its tooltip. The text is shown as given ("&" is no
// mnemonic); GetLabelText gives it back.
#pragma once

#include <wx/stattext.h>

class EllipsizedText : public wxStaticText {
public:
    EllipsizedText(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                   long style = wxST_ELLIPSIZE_END);
    void SetLabel(const wxString& label) override;
};
