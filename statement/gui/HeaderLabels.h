// Writing the texts above the statement.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

// GTK lays a label out again and repaints it at each SetLabel, even with the same text; a display
// of the statement rewrites most header labels with what they already read. Every display still
// writes each text it owns, so that none keeps what the previous account left there.
inline void SetLabelIfChanged(wxWindow* window, const wxString& label) {
    if (window->GetLabel() != label) window->SetLabel(label);
}
