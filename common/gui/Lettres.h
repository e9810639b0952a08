// The letter picker: 26 letters and a blank in a grid of 9 columns by 3 rows. One click closes
// it; ShowModal returns the character code of the cell (65-90, 32 for the blank), or 0 when the
// picker was closed without a click. One picker is shown at a time (GUI thread only).
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>

// Sets the grid's settings and clears the chosen code. Called each time a picker is made.
void InitLetterGridGlobals();

class Lettres : public wxDialog {
public:
    // For openers that make the steps themselves: InitLetterGridGlobals, Create, CreateLetterPanel.
    Lettres() = default;
    Lettres(wxWindow* parent, const wxString& title, const wxPoint& pos);
    ~Lettres() override;

    // Sizes the client area to the grid (180 x 60) and adds the panel that draws and takes clicks.
    void CreateLetterPanel();

private:
    void OnCloseWindow(wxCloseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(Lettres);
    wxDECLARE_EVENT_TABLE();
};

// The panel that draws the grid and turns a click into the chosen code.
class LetterSelector : public wxPanel {
public:
    explicit LetterSelector(wxWindow* parent);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
};
