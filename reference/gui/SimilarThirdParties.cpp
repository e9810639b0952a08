/*
 * Shows one check box per candidate name and gives the chosen names back through the array they
 * came in. TransferDataToWindow copies the candidates to m_names, builds the boxes and empties
 * Names; All or Selected then adds names to it and ends with wxID_OK. Cancel ends with wxID_CANCEL
 * and leaves Names empty. The opener must therefore fill Names again before each showing.
 */
#include "reference/gui/SimilarThirdParties.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

SimilarThirdParties::SimilarThirdParties(wxWindow* parent, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, const wxFont& font) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, pos, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    m_font.Adopt(this, font);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Many candidates scroll inside this area, so the buttons below stay on screen.
    m_area = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    m_area->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_area->SetScrollRate(0, 10);
    top->Add(m_area, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* all = new wxButton(this, ID_ALL, _("All"));
    all->SetDefault();
    buttons->Add(all, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_SELECTED, _("Selected")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CANCEL, _("Cancel")), 0, wxALL, 5);
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();

    Bind(wxEVT_BUTTON, &SimilarThirdParties::OnAll, this, ID_ALL);
    Bind(wxEVT_BUTTON, &SimilarThirdParties::OnSelected, this, ID_SELECTED);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, ID_CANCEL);
    SetEscapeId(ID_CANCEL);
}

bool SimilarThirdParties::TransferDataToWindow() {
    m_font.Follow(this, DTX.Font);
    if (!Names) return true;
    // Boxes of an earlier showing go first; a destroyed window also leaves its sizer, so no stale
    // entries remain in the area.
    for (wxCheckBox* box : m_boxes)
        box->Destroy();
    m_boxes.clear();
    // This copy is needed because Names is emptied below, and OnAll and OnSelected still have to
    // find each name by its box's index.
    m_names.assign(Names->begin(), Names->end());
    for (size_t i = 0; i < Names->size(); ++i) {
        // A name holding "&" is shown as it is, not as a keyboard shortcut.
        auto* box = new wxCheckBox(m_area, ID_FIRST_BOX + int(i), wxControl::EscapeMnemonics((*Names)[i]));
        box->SetFont(DTX.Font);
        // The default Preselected of -1 matches no index, so no box starts ticked.
        box->SetValue(int(i) == Preselected);
        m_area->GetSizer()->Add(box, 0, wxALL, 5);
        m_boxes.push_back(box);
    }
    // From now on the list only collects the names taken.
    Names->Clear();
    m_area->FitInside();
    // The area grows with the candidates up to most of the screen's height, then scrolls.
    const wxSize wanted = m_area->GetSizer()->GetMinSize();
    // A window that lies on no display gives wxNOT_FOUND, and display 0 is then measured instead.
    const int display = wxDisplay::GetFromWindow(this);
    const int screenHeight =
        wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea().GetHeight();
    // With a usable screen height of 900, the limit is 600: boxes needing 800 get 600 and scroll,
    // boxes needing 250 get 250.
    m_area->SetMinSize(wxSize(wanted.x + 30, std::min(wanted.y, screenHeight * 2 / 3)));
    GetSizer()->SetSizeHints(this);
    Layout();
    Centre();
    return true;
}

void SimilarThirdParties::OnAll(wxCommandEvent&) {
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i]->SetValue(true);
        // The name comes from m_names and not from the box's label, in which "&" has been escaped.
        if (Names) Names->Add(m_names[i]);
    }
    EndModal(wxID_OK);
}

// With no box ticked this still ends with wxID_OK, so the caller may get an empty Names.
void SimilarThirdParties::OnSelected(wxCommandEvent&) {
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->GetValue() && Names) Names->Add(m_names[i]);
    EndModal(wxID_OK);
}
