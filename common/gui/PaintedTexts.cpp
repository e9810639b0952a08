#include "common/gui/PaintedTexts.h"

#include <wx/dc.h>

namespace {

wxRect ToDevice(const wxDC& dc, const wxRect& logical) {
    if (logical.IsEmpty()) return wxRect();
    return wxRect(dc.LogicalToDeviceX(logical.x), dc.LogicalToDeviceY(logical.y), logical.width, logical.height);
}

} // namespace

void PaintedTexts::PaintText(wxDC& dc, const wxString& text, int x, int y, PaintedText::Role role,
                             const wxRect& cell, const wxRect& clip) {
    if (text.empty()) return;
    if (!clip.IsEmpty()) dc.SetClippingRegion(clip);
    dc.DrawText(text, x, y);
    if (!clip.IsEmpty()) dc.DestroyClippingRegion();
    wxRect drawn(wxPoint(x, y), dc.GetTextExtent(text));
    if (!clip.IsEmpty()) drawn.Intersect(clip);
    if (drawn.IsEmpty()) return;
    m_painted.push_back(PaintedText{text, ToDevice(dc, drawn), ToDevice(dc, cell), role});
}

void PaintedTexts::PaintRight(wxDC& dc, const wxString& text, int right, int y, PaintedText::Role role,
                              const wxRect& cell) {
    PaintText(dc, text, right - dc.GetTextExtent(text).GetWidth(), y, role, cell);
}

void PaintedTexts::PaintCentred(wxDC& dc, const wxString& text, int left, int width, int y,
                                PaintedText::Role role, const wxRect& cell) {
    PaintText(dc, text, left + (width - dc.GetTextExtent(text).GetWidth()) / 2, y, role, cell);
}
