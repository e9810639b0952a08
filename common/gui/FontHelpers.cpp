#include "common/gui/FontHelpers.h"

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/window.h>

void ApplyFontRecursively(wxWindow* window, const wxFont& font) {
    if (!window) return;
    if (window->GetFont() != font) window->SetFont(font);
    for (wxWindow* child : window->GetChildren()) ApplyFontRecursively(child, font);
    window->Fit();
    window->Layout();
    window->Refresh(true, nullptr);
}

void ApplyFontToSizer(wxSizer* sizer, const wxFont& font) {
    if (!sizer) return;
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsWindow()) {
            item->GetWindow()->SetFont(font);
        } else if (item->IsSizer()) {
            wxSizer* inner = item->GetSizer();
            if (auto* box = wxDynamicCast(inner, wxStaticBoxSizer)) box->GetStaticBox()->SetFont(font);
            ApplyFontToSizer(inner, font);
        }
    }
}

void EndModalOk(wxDialog* dialog) {
    if (dialog) dialog->EndModal(wxID_OK);
}
