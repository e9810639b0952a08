/*
 * Draws strings through a DC and, while the process-wide flag is set, appends each one's visible
 * rectangle to the window's list. The right-aligned and centred forms measure first to find a left
 * edge. The list only grows here, so a window calls StartPaint before painting, or texts of
 * earlier paints stay in it.
 */
#include "common/gui/PaintedTexts.h"

#include <wx/dc.h>

namespace {

// Only the corner is converted: scrolled down by 300, logical y 500 becomes 200, while width and
// height pass through unscaled.
wxRect ToDevice(const wxDC& dc, const wxRect& logical) {
    if (logical.IsEmpty()) return wxRect();
    return wxRect(dc.LogicalToDeviceX(logical.x), dc.LogicalToDeviceY(logical.y), logical.width, logical.height);
}

void DrawClipped(wxDC& dc, const wxString& text, int x, int y, const wxRect& clip) {
    if (!clip.IsEmpty()) dc.SetClippingRegion(clip);
    dc.DrawText(text, x, y);
    // This drops the DC's whole clipping region, one set by the caller included.
    if (!clip.IsEmpty()) dc.DestroyClippingRegion();
}

} // namespace

bool PaintedTexts::s_keep = false;

void PaintedTexts::PaintText(wxDC& dc, const wxString& text, int x, int y, PaintedText::Role role,
                             const wxRect& cell, const wxRect& clip) {
    if (text.empty()) return;
    if (!s_keep) {
        // Its size serves only to record where it landed.
        DrawClipped(dc, text, x, y, clip);
        return;
    }
    PaintMeasured(dc, text, dc.GetTextExtent(text), x, y, role, cell, clip);
}

void PaintedTexts::PaintMeasured(wxDC& dc, const wxString& text, const wxSize& size, int x, int y,
                                 PaintedText::Role role, const wxRect& cell, const wxRect& clip) {
    DrawClipped(dc, text, x, y, clip);
    if (!s_keep) return;
    wxRect drawn(wxPoint(x, y), size);
    if (!clip.IsEmpty()) drawn.Intersect(clip);
    if (drawn.IsEmpty()) return;
    m_painted.push_back(PaintedText{text, ToDevice(dc, drawn), ToDevice(dc, cell), role});
}

void PaintedTexts::PaintRight(wxDC& dc, const wxString& text, int right, int y, PaintedText::Role role,
                              const wxRect& cell) {
    if (text.empty()) return;
    const wxSize size = dc.GetTextExtent(text);
    PaintMeasured(dc, text, size, right - size.GetWidth(), y, role, cell, wxRect());
}

void PaintedTexts::PaintCentred(wxDC& dc, const wxString& text, int left, int width, int y,
                                PaintedText::Role role, const wxRect& cell) {
    if (text.empty()) return;
    const wxSize size = dc.GetTextExtent(text);
    // Text wider than the span overhangs both sides: left 10, width 100 and a text 120 wide start
    // at 0.
    PaintMeasured(dc, text, size, left + (width - size.GetWidth()) / 2, y, role, cell, wxRect());
}
