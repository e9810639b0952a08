// A window that paints its own texts can keep where each one landed in its last paint, so that what
// a user sees can be checked like the controls of a dialog: a name never covering a figure, figures
// never running into each other, a total inside its box. Only a program that asks for it keeps
// them (the GUI tests): the program itself only draws.
#pragma once

#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

struct PaintedText {
    enum Role { Label, Figure, Heading };
    wxString text;
    wxRect rect; // where its pixels can be, in the window's client coordinates (cut by its clip)
    wxRect cell; // the cell or box it belongs in, in the same coordinates; empty when it has none
    Role role = Figure;
};

class PaintedTexts {
public:
    virtual ~PaintedTexts() = default;
    // From now on every window of the process keeps the texts of its last paint.
    static void KeepPaintedTexts() { s_keep = true; }
    // Empty unless KeepPaintedTexts() was called before the paint.
    const std::vector<PaintedText>& LastPaintedTexts() const { return m_painted; }

    // Draws the text at a logical point of the DC and records it; `cell` and `clip` are logical
    // rectangles (an empty clip: none).
    void PaintText(wxDC& dc, const wxString& text, int x, int y, PaintedText::Role role,
                   const wxRect& cell = wxRect(), const wxRect& clip = wxRect());
    // Right-aligned so that it ends at `right`; centred over [left, left + width).
    void PaintRight(wxDC& dc, const wxString& text, int right, int y, PaintedText::Role role,
                    const wxRect& cell = wxRect());
    void PaintCentred(wxDC& dc, const wxString& text, int left, int width, int y, PaintedText::Role role,
                      const wxRect& cell = wxRect());

protected:
    void StartPaint() { m_painted.clear(); }

private:
    // PaintText for a text already measured (`size`), drawn at (x, y).
    void PaintMeasured(wxDC& dc, const wxString& text, const wxSize& size, int x, int y, PaintedText::Role role,
                       const wxRect& cell, const wxRect& clip);
    std::vector<PaintedText> m_painted;
    static bool s_keep;
};
