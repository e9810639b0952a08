#include "common/gui/FontHelpers.h"

#include <algorithm>
#include <functional>
#include "common/gui/ScreenMetrics.h"
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/treectrl.h>
#include <wx/window.h>

namespace {

// Room of a check box's or a radio button's mark beside its text.
constexpr int kMarkWidth = 28;

// Until a window is on screen the toolkit measures a check box's or a radio button's text in the
// font it had before: given less than its new text needs, the toolkit complains as it draws it.
// Its text in the new font, beside the mark, is the least it gets.
void KeepRoomForText(wxWindow* window) {
    if (!wxDynamicCast(window, wxCheckBox) && !wxDynamicCast(window, wxRadioButton)) return;
    const wxString text = wxControl::RemoveMnemonics(window->GetLabel());
    if (text.empty()) return;
    // Measured with the window's own text layout, in its font: a drawing context made for the
    // measure cost the opening about a millisecond for each check box.
    const wxSize needed = window->GetTextExtent(text) + wxSize(kMarkWidth, 0);
    const wxSize best = window->GetBestSize();
    if (best.x >= needed.x && best.y >= needed.y) return;
    window->SetMinSize(wxSize(std::max(best.x, needed.x), std::max(best.y, needed.y)));
}

// The font set on a window itself, invalid when it has none. GetFont would give the toolkit's
// default for a window without one, which it builds anew on each call, at more cost than the
// whole change of font for most controls; a window without its own font takes the new one.
struct OwnFontAccess : wxWindow {
    static const wxFont& Of(const wxWindow* window) {
        constexpr wxFont wxWindowBase::*member = &OwnFontAccess::m_font;
        return window->*member;
    }
};

const wxFont& OwnFont(const wxWindow* window) {
    return OwnFontAccess::Of(window);
}

} // namespace

void SetCheckLabel(wxWindow* check, const wxString& label) {
    check->SetLabel(label);
    // The room kept for the former caption would be too little for a longer one.
    check->SetMinSize(wxDefaultSize);
    check->InvalidateBestSize();
    KeepRoomForText(check);
}

namespace {

// Sets the font, where it differs, on the window and its descendants, depth first. With `fitEach`
// every window is also fitted, laid out and redrawn in turn, and child top-level windows are
// included; without, the caller lays the window out once afterwards.
void SetFontDown(wxWindow* window, const wxFont& font, bool fitEach) {
    const wxFont& own = OwnFont(window);
    if (!own.IsOk() || !SameFont(own, font)) window->SetFont(font);
    for (wxWindow* child : window->GetChildren())
        if (fitEach || !child->IsTopLevel()) SetFontDown(child, font, fitEach);
    KeepRoomForText(window);
    if (fitEach) {
        window->Fit();
        window->Layout();
        window->Refresh(true, nullptr);
        if (window->IsTopLevel() && !window->IsShown()) RefitOnceShown(window);
    }
}

} // namespace

void ApplyFontRecursively(wxWindow* window, const wxFont& font) {
    if (window) SetFontDown(window, font, true);
}

void SetFontOnTree(wxWindow* window, const wxFont& font) {
    if (!window) return;
    SetFontDown(window, font, false);
    if (window->IsTopLevel() && !window->IsShown()) RefitOnceShown(window);
}

void FitLabelToFont(wxStaticText* label) {
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    label->SetMinSize(dc.GetMultiLineTextExtent(label->GetLabel()) + wxSize(2, 0));
}

void FitLabelsToFont(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (auto* label = wxDynamicCast(child, wxStaticText))
            FitLabelToFont(label);
        else
            KeepRoomForText(child);
        FitLabelsToFont(child);
    }
}

void RefitOnceShown(wxWindow* top) {
    // Labels measured before the window is on screen were measured in their previous font: once
    // shown, every size is asked again and the window grows to what its sizer needs (never
    // shrinks, never past the work area).
    top->Bind(wxEVT_SHOW, [top](wxShowEvent& e) {
        e.Skip();
        if (!e.IsShown()) return;
        top->CallAfter([top] {
            std::function<void(wxWindow*)> invalidate = [&](wxWindow* w) {
                for (wxWindow* child : w->GetChildren())
                    if (!child->IsTopLevel()) invalidate(child);
                w->InvalidateBestSize();
            };
            invalidate(top);
            wxSizer* sizer = top->GetSizer();
            if (!sizer) return;
            StretchingWindowsGiveUpHeight(top);
            const wxSize needed = sizer->CalcMin();
            const wxSize client = top->GetClientSize();
            if (needed.x > client.x || needed.y > client.y) {
                const wxSize frame = top->GetSize() - client;
                const wxSize area = DisplayWorkArea();
                top->SetSize(std::min(std::max(needed.x, client.x) + frame.x, area.x),
                             std::min(std::max(needed.y, client.y) + frame.y, area.y));
                const wxRect rect = top->GetScreenRect();
                if (rect.GetRight() >= area.x || rect.GetBottom() >= area.y) top->Centre();
            }
            top->Layout();
        });
    });
}

bool StretchingWindowsGiveUpHeight(wxWindow* top) {
    wxSizer* sizer = top ? top->GetSizer() : nullptr;
    if (!sizer) return false;
    const int decoration = top->GetSize().y - top->GetClientSize().y;
    const int excess = sizer->CalcMin().y + decoration - DisplayWorkArea().GetHeight();
    if (excess <= 0) return false;
    bool gaveUp = false;
    for (wxSizerItem* item : sizer->GetChildren()) {
        wxWindow* window = item->GetWindow();
        if (!window || item->GetProportion() == 0) continue;
        const wxSize least = window->GetMinSize();
        const int height = std::max(100, least.y - excess);
        if (height >= least.y) continue;
        window->SetMinSize(wxSize(least.x, height));
        gaveUp = true;
    }
    if (gaveUp) top->SetMinClientSize(sizer->CalcMin());
    return gaveUp;
}

void GiveTreeItemsFont(wxTreeCtrl* tree, const wxFont& font) {
    if (!tree || !font.IsOk()) return;
    // Setting the font it reports changes nothing: another one first.
    tree->SetFont(font.Larger());
    tree->SetFont(font);
}

bool SameFont(const wxFont& a, const wxFont& b) {
    if (a.IsSameAs(b)) return true;
    if (!a.IsOk() || !b.IsOk()) return a.IsOk() == b.IsOk();
    // The native description holds the face, the family, the style, the weight and the size.
    return a.GetFractionalPointSize() == b.GetFractionalPointSize() &&
           a.GetNativeFontInfoDesc() == b.GetNativeFontInfoDesc() && a.GetUnderlined() == b.GetUnderlined() &&
           a.GetStrikethrough() == b.GetStrikethrough();
}

wxFont GeneralFontOfSize(int pointSize) {
    return wxFont(wxFontInfo(pointSize).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
}

void ApplyFontToSizer(wxSizer* sizer, const wxFont& font) {
    if (!sizer) return;
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsWindow()) {
            wxWindow* window = item->GetWindow();
            // The room kept for its text in an earlier font is measured again: kept, a larger
            // font's would stay after a change to a smaller one.
            if (wxDynamicCast(window, wxCheckBox) || wxDynamicCast(window, wxRadioButton))
                window->SetMinSize(wxDefaultSize);
            window->SetFont(font);
            KeepRoomForText(window);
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

void DialogFont::Adopt(wxWindow* dialog, const wxFont& font) {
    if (!font.IsOk()) return;
    dialog->SetFont(font);
    m_shown = font;
    m_given = true;
}

void DialogFont::Follow(wxWindow* dialog, const wxFont& font) {
    if (m_given && font == m_shown) return;
    ApplyFontRecursively(dialog, font);
    m_shown = font;
    m_given = true;
}

bool NeedsResizing(wxWindow* top) {
    const wxSize needed = top->GetSizer()->CalcMin();
    return needed != top->GetClientSize() || needed != top->GetMinClientSize();
}
