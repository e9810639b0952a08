/*
 * Lets the user pick one name from a tree and returns its label in DTX.Name. The names are filled
 * in when the dialog is shown, and OK stays disabled until a selection event reports a real item.
 * OnOk then copies the label and closes with wxID_OK, while Cancel leaves DTX.Name as it was.
 */
#include "reference/gui/SelectCategory.h"

#include "common/gui/CategoryTree.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

void SelectCategoryDTX::CopyFrom(const SelectCategoryDTX& other) {
    Name = other.Name;
    Font = other.Font;
    // Copies the pointer only, so both objects refer to the same array, which its owner must keep
    // alive.
    Names = other.Names;
}

SelectCategory::SelectCategory(wxWindow* parent, const wxString& title, const wxPoint& pos,
                               const wxSize& size, const wxFont& font) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [&] {
        // The font has to be adopted first, because CreateControls gives m_font.Shown() to the
        // tree items.
        m_font.Adopt(this, font);
        CreateControls();
    });
}

void SelectCategory::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_tree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(200, 200),
                            wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    GiveTreeItemsFont(m_tree, m_font.Shown());
    top->Add(m_tree, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    m_ok->SetDefault();
    m_ok->Enable(false);
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &SelectCategory::OnSelectionChanged, this);
    m_ok->Bind(wxEVT_BUTTON, &SelectCategory::OnOk, this);
}

bool SelectCategory::TransferDataToWindow() {
    if (DTX.Font.IsOk()) m_font.Follow(this, DTX.Font);
    // Stands in for a missing list, so that a null Names shows an empty tree.
    wxArrayString none;
    FillCategoryTree(m_tree, wxEmptyString, DTX.Names ? DTX.Names : &none);
    // Filling may select an item on its own: the user's first choice enables OK.
    m_tree->UnselectAll();
    m_ok->Enable(false);
    return wxDialog::TransferDataToWindow();
}

void SelectCategory::OnSelectionChanged(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    // The root is hidden and is no choice of the user's, so selecting it does not enable OK.
    m_ok->Enable(item.IsOk() && item != m_tree->GetRootItem());
}

void SelectCategory::OnOk(wxCommandEvent&) {
    const wxTreeItemId item = m_tree->GetSelection();
    // Returning without EndModal keeps the dialog open when there is nothing to return.
    if (!item.IsOk() || item == m_tree->GetRootItem()) return;
    DTX.Name = m_tree->GetItemText(item);
    EndModal(wxID_OK);
}
