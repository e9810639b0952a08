// The small category picker: a list of names shown as a tree, one of which the user picks (the
// category manager offers the main categories a sub-category can be moved to).
#pragma once

#include "common/gui/FontHelpers.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxTreeCtrl;
class wxTreeEvent;

class SelectCategoryDTX : public wxObject {
public:
    wxString Name; // out: the label of the item picked
    wxFont Font;
    wxArrayString* Names = nullptr; // the names offered (sorted in place when shown), not owned

    void CopyFrom(const SelectCategoryDTX& other);
};

class SelectCategory : public wxDialog {
public:
    enum { ID_DIALOG = 10499, ID_TREE = 10500 };

    SelectCategory(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    SelectCategoryDTX DTX;

    wxTreeCtrl* Tree() const { return m_tree; }
    wxButton* OkButton() const { return m_ok; }

private:
    DialogFont m_font; // the font the controls were created in
    void CreateControls();
    void OnSelectionChanged(wxTreeEvent& event);
    void OnOk(wxCommandEvent& event);

    wxTreeCtrl* m_tree = nullptr;
    wxButton* m_ok = nullptr;
};
