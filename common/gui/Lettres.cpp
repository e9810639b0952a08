#include "common/gui/Lettres.h"

#include "common/gui/EscapeCloses.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

namespace {

// The grid's settings and the state shared by the picker's handlers.
wxString g_cellTexts;
int g_cellSize = 20;
int g_columns = 9;
int g_rows = 3;
int g_fontPoints = 9;
wxString g_fontFace;
wxColour g_firstCellColour;
wxColour g_secondCellColour;
wxColour g_letterPenColour;
Lettres* g_shownPicker = nullptr;
int g_column = 0;
int g_row = 0;
unsigned char g_chosenCode = 0;

wxBitmap Tile(const wxColour& colour) {
    wxBitmap tile(g_cellSize - 1, g_cellSize - 1);
    wxMemoryDC dc(tile);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, g_cellSize - 1, g_cellSize - 1);
    dc.SelectObject(wxNullBitmap);
    return tile;
}

} // namespace

void InitLetterGridGlobals() {
    g_cellTexts = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    g_cellSize = 20;
    g_columns = 9;
    g_rows = 3;
    g_fontPoints = 9;
    g_fontFace = "Tahoma";
    g_firstCellColour = wxColour(200, 255, 200);
    g_secondCellColour = wxColour(255, 255, 255);
    g_letterPenColour = wxColour(0, 0, 0);
    g_chosenCode = 0;
}

wxIMPLEMENT_DYNAMIC_CLASS(Lettres, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(Lettres, wxDialog)
    EVT_CLOSE(Lettres::OnCloseWindow)
wxEND_EVENT_TABLE();
// clang-format on

Lettres::Lettres(wxWindow* parent, const wxString& title, const wxPoint& pos) {
    InitLetterGridGlobals();
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, wxID_ANY, title, pos, wxDefaultSize, wxCLOSE_BOX, "dialog");
    CreateLetterPanel();
    // Escape leaves without a letter, as the close box does.
    CloseOnEscape(this);
    // GTK may place a dialog at the corner despite the position given at creation; moving it
    // once it has its final size puts it where the opener wants it.
    if (pos != wxDefaultPosition) {
        SetPosition(wxPoint(pos.x + 1, pos.y));
        SetPosition(pos);
    }
}

Lettres::~Lettres() {
    if (g_shownPicker == this) g_shownPicker = nullptr;
}

void Lettres::CreateLetterPanel() {
    SetClientSize(g_columns * g_cellSize, g_rows * g_cellSize);
    Layout();
    auto* panel = new LetterSelector(this);
    g_shownPicker = this;
    panel->SetSize(0, 0, g_columns * g_cellSize, g_rows * g_cellSize);
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel->Show();
}

void Lettres::OnCloseWindow(wxCloseEvent&) {
    if (IsModal())
        EndModal(g_chosenCode);
    else
        Hide();
}

LetterSelector::LetterSelector(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
    Bind(wxEVT_PAINT, &LetterSelector::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &LetterSelector::OnLeftDown, this);
}

void LetterSelector::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The background is not erased for us (paint style): clear it, so that the lines between
    // the tiles show the panel's colour.
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(wxFont(wxFontInfo(g_fontPoints).Family(wxFONTFAMILY_SWISS).FaceName(g_fontFace)));
    dc.SetTextForeground(*wxBLACK);
    const wxBitmap first = Tile(g_firstCellColour);
    const wxBitmap second = Tile(g_secondCellColour);
    for (g_row = 0; g_row < g_rows; ++g_row) {
        for (g_column = 0; g_column < g_columns; ++g_column) {
            const int x = g_column * g_cellSize;
            const int y = g_row * g_cellSize;
            dc.DrawBitmap((g_column - g_row) % 2 == 0 ? first : second, x, y, true);
            const wxString text(g_cellTexts[g_column + g_columns * g_row]);
            const wxSize extent = dc.GetTextExtent(text);
            dc.SetPen(wxPen(g_letterPenColour));
            dc.DrawText(text, x + (g_cellSize - extent.GetWidth()) / 2,
                        y + (g_cellSize - extent.GetHeight()) / 2);
        }
    }
    // A cross over the blank cell, the last one.
    dc.SetPen(wxPen(wxColour(255, 0, 0), 5, wxPENSTYLE_SOLID));
    const int left = (g_columns - 1) * g_cellSize, right = g_columns * g_cellSize;
    const int top = (g_rows - 1) * g_cellSize, bottom = g_rows * g_cellSize;
    dc.DrawLine(left + 5, top + 5, right - 6, bottom - 5);
    dc.DrawLine(left + 5, bottom - 5, right - 6, top + 5);
}

void LetterSelector::OnLeftDown(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    if (p.x < 0 || p.y < 0) return;
    g_column = p.x / g_cellSize;
    g_row = p.y / g_cellSize;
    if (g_column >= g_columns || g_row >= g_rows) return;
    g_chosenCode = static_cast<unsigned char>(g_cellTexts[g_column + g_columns * g_row].GetValue());
    if (g_shownPicker) g_shownPicker->Close();
}
