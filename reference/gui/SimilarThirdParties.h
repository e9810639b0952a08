// The choice among third parties of similar names, for the transaction query: one check box per
// candidate; the user takes them all, only the ticked ones, or none.
#pragma once

#include "common/gui/FontHelpers.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxCheckBox;
class wxScrolledWindow;

class SimilarThirdPartiesDTX : public wxObject {
public:
    wxFont Font;
};

class SimilarThirdParties : public wxDialog {
public:
    enum { ID_DIALOG = 10509, ID_ALL = 10510, ID_SELECTED = 10511, ID_CANCEL = 10512, ID_FIRST_BOX = 10513 };

    SimilarThirdParties(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
                        const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    SimilarThirdPartiesDTX DTX;
    // Set by the opener: the candidates in the order to show, and on return the names taken.
    wxArrayString* Names = nullptr;
    int Preselected = -1;

    const std::vector<wxCheckBox*>& Boxes() const { return m_boxes; }
    wxScrolledWindow* BoxArea() const { return m_area; }

private:
    DialogFont m_font; // the font the controls were created in
    void OnAll(wxCommandEvent& event);
    void OnSelected(wxCommandEvent& event);

    wxScrolledWindow* m_area = nullptr;
    std::vector<wxCheckBox*> m_boxes;
    std::vector<wxString> m_names; // the candidates, parallel to the boxes
};
