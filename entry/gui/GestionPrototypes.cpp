/*
 * Lists the prototypes of the year database and lets the user edit, delete or find one. Filling
 * the dialog reads them into m_rows, and the list gets its text from there through CellText, so
 * after an edit or a deletion m_rows is mended in place instead of being read again. m_translated
 * holds one flag per row of m_rows and has to change size with it. The two buttons act on
 * m_selected, which is -1 while no row is chosen. DTX.YearDatabase has to be set before the dialog
 * is filled.
 */
#include "entry/gui/GestionPrototypes.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/Lettres.h"
#include "common/gui/PickerDialog.h"
#include "common/gui/RowKeys.h"
#include "entry/PrototypeList.h"
#include "entry/gui/Prototype.h"
#include "reference/gui/ReferenceList.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

namespace {

void ShowFailure(wxWindow* parent, const wxString& what, const wxString& error) {
    wxMessageBox(what + "\n\n" + error, "Message", wxOK, parent);
}

} // namespace

// Copies the pointers, not what they point to: afterwards both objects name the same database and
// the same lists.
void GestionPrototypesDTX::CopyFrom(const GestionPrototypesDTX& other) {
    if (this == &other) return;
    *this = other;
}

GestionPrototypes::GestionPrototypes(wxWindow* parent, const wxString& title, const wxFont& font) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize, [&] {
        m_font.Adopt(this, font);
        if (font.IsOk()) DTX.Font = font;
        CreateControls();
    });
}

void GestionPrototypes::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_letter = new wxBitmapButton(this, ID_LETTER, CompiledBitmap("A.xpm"));
    m_letter->SetToolTip(_("Go to the first name beginning with a letter"));
    top->Add(m_letter, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_list = new ReferenceList(this, ID_LIST, wxSize(600, 300), "listCtrl",
                               [this](long row, long column) { return CellText(row, column); });
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    top->Add(actions, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_modify = new wxButton(this, ID_MODIFY, _("Modify"));
    m_delete = new wxButton(this, ID_DELETE, _("Delete"));
    actions->Add(m_modify, 0, wxALL, 5);
    actions->Add(m_delete, 0, wxALL, 5);
    auto* closing = new wxStdDialogButtonSizer;
    auto* finished = new wxButton(this, wxID_OK, _("Finished"));
    finished->SetDefault();
    closing->AddButton(finished);
    closing->AddButton(new wxButton(this, wxID_CANCEL, _("&Abandon")));
    closing->Realize();
    top->Add(closing, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_letter->Bind(wxEVT_BUTTON, &GestionPrototypes::OnLetter, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &GestionPrototypes::OnSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &GestionPrototypes::OnActivated, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &GestionPrototypes::OnRightClick, this);
    KeyboardRows(m_list);
    m_modify->Bind(wxEVT_BUTTON, &GestionPrototypes::OnModify, this);
    m_delete->Bind(wxEVT_BUTTON, &GestionPrototypes::OnDelete, this);
}

bool GestionPrototypes::Show(bool show) {
    // The columns and the size they need are set before the window is on screen, so that it is
    // placed and drawn once at its size.
    if (show && !IsShown()) FitColumns();
    return wxDialog::Show(show);
}

void GestionPrototypes::FitColumns() {
    const int columns = DTX.ShowBank ? 4 : 3;
    // Show and TransferDataToWindow both come here. The column count tells whether the list
    // already suits DTX.ShowBank (3 without the bank, 4 with it), so a second call with the same
    // setting does not clear the list.
    if (m_list->GetColumnCount() != columns) {
        m_list->ClearAll();
        m_list->AppendColumn(_("Third party"), wxLIST_FORMAT_LEFT, 200);
        m_list->AppendColumn(_("Instrument"), wxLIST_FORMAT_LEFT, 200);
        m_list->AppendColumn(_("Category"), wxLIST_FORMAT_LEFT, 250);
        if (DTX.ShowBank) m_list->AppendColumn(_("Bank"), wxLIST_FORMAT_LEFT, 200);
    }
    const int width = DTX.ShowBank ? 800 : 600;
    m_list->SetMinSize(wxSize(width, 300));
    if (NeedsResizing(this)) {
        GetSizer()->SetSizeHints(this);
        // The dialog becomes at least as wide as the list's minimum; -1 leaves its height as it
        // is.
        SetSize(wxSize(std::max(width, GetSize().GetWidth()), -1));
    }
}

bool GestionPrototypes::TransferDataToWindow() {
    m_font.Follow(this, DTX.Font);
    m_list->SetRowColours(DTX.EvenRowColour, DTX.OddRowColour);
    FitColumns();
    try {
        m_rows = ReadPrototypeRows(*DTX.YearDatabase);
    } catch (const wxSQLite3Exception& e) {
        // After a failed read the dialog still opens, with an empty list: the flags and the row
        // count below are taken from the emptied m_rows.
        m_rows.Clear();
        ShowFailure(this, _("The transaction prototypes could not be read:"), e.GetMessage());
    }
    m_translated.assign(m_rows.size(), false);
    ShowRows();
    Layout();
    Refresh();
    // The window opens on its list (Return there runs a row's Modify, or presses "Finished" when
    // no row is chosen), not on the letter button.
    m_list->SetFocus();
    return true;
}

wxString GestionPrototypes::CellText(long row, long column) const {
    if (row < 0 || size_t(row) >= m_rows.size()) return wxString();
    switch (column) {
    case 0:
        return m_rows.Text(size_t(row), kPrototypeThirdParty);
    case 1: {
        const wxString instrument = m_rows.Text(size_t(row), kPrototypeInstrument);
        return m_translated[row] ? wxGetTranslation(instrument) : instrument;
    }
    case 2:
        return m_rows.Text(size_t(row), kPrototypeCategory);
    // Column 3, which exists only when DTX.ShowBank is set.
    default:
        return m_rows.Text(size_t(row), kPrototypeBank);
    }
}

void GestionPrototypes::ShowRows() {
    m_list->ShowRows(long(m_rows.size()));
    // No row is chosen: Modify and Delete would act on whatever row took its place.
    m_selected = -1;
    m_modify->Enable(false);
    m_delete->Enable(false);
}

// Records the row for the buttons without highlighting it in the list; a row out of range leaves
// the earlier choice standing.
void GestionPrototypes::Select(int row) {
    if (row < 0 || size_t(row) >= m_rows.size()) return;
    m_selected = row;
    m_modify->Enable(true);
    m_delete->Enable(true);
}

void GestionPrototypes::OnSelected(wxListEvent& event) {
    Select(int(event.GetIndex()));
}

void GestionPrototypes::OnActivated(wxListEvent& event) {
    Select(int(event.GetIndex()));
    ModifyRow(m_selected);
}

void GestionPrototypes::OnModify(wxCommandEvent&) {
    ModifyRow(m_selected);
}

void GestionPrototypes::OnDelete(wxCommandEvent&) {
    DeleteRow(m_selected);
}

void GestionPrototypes::OnRightClick(wxListEvent& event) {
    DeleteWithConfirmation(int(event.GetIndex()));
}

void GestionPrototypes::DeleteWithConfirmation(int row) {
    if (row < 0 || size_t(row) >= m_rows.size()) return;
    if (wxMessageBox(_("Confirm the suppression?"), wxString(), wxYES_NO, this) != wxYES) return;
    DeleteRow(row);
}

// The row comes from the Delete button or, once confirmed, from a right click, where it need not
// be m_selected. The third party's name is the key of the deletion.
void GestionPrototypes::DeleteRow(int row) {
    if (row < 0 || size_t(row) >= m_rows.size()) return;
    try {
        DeletePrototype(*DTX.YearDatabase, m_rows.Text(size_t(row), kPrototypeThirdParty));
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(this, _("The prototype was not deleted:"), e.GetMessage());
        // Leaving here keeps the row listed, and Changed is not set for a deletion that failed.
        return;
    }
    DTX.Changed = true;
    // Both erase the same index: with row 2 of 5 gone, rows 3 and 4 become 2 and 3 in each, so a
    // flag stays with its row.
    m_rows.Erase(size_t(row));
    m_translated.erase(m_translated.begin() + row);
    ShowRows();
}

void GestionPrototypes::ModifyRow(int row) {
    if (row < 0 || size_t(row) >= m_rows.size()) return;
    Prototype dialog(this, _("Prototype"), wxDefaultPosition, wxSize(400, 300));
    PrototypeDTX& data = dialog.Data;
    data.Database = DTX.YearDatabase;
    data.Font = DTX.Font;
    data.Banks = DTX.Banks;
    data.ShowBank = DTX.ShowBank;
    data.Categories = DTX.Categories;
    data.OfferedInstruments = DTX.OfferedInstruments;
    const PrototypeRow shown = PrototypeOfRow(m_rows, size_t(row));
    data.ThirdParty = shown.thirdParty;
    data.Instrument = shown.instrument;
    // The category as stored: the editor binds it, no quoting is wanted.
    data.Category = shown.category;
    data.Bank = shown.bank;
    if (DTX.Lists) data.UseSharedListsWhereUnset(*DTX.Lists);
    if (dialog.ShowModal() != wxID_OK) return;
    DTX.Changed = true;
    // The third party is not taken back from the editor: the row keeps the name it was read with,
    // which DeleteRow uses as its key.
    m_rows.SetText(size_t(row), kPrototypeInstrument, data.Instrument);
    m_rows.SetText(size_t(row), kPrototypeCategory, data.Category);
    if (DTX.ShowBank) m_rows.SetText(size_t(row), kPrototypeBank, data.Bank);
    m_translated[row] = true;
    m_list->RefreshItem(row);
}

void GestionPrototypes::JumpToLetter(wxChar letter) {
    const int row = FirstRowOfLetter(m_rows, letter);
    if (row < 0) return;
    // The row goes to the top of the list, as far as the list can scroll.
    const int page = std::max(1, m_list->GetCountPerPage());
    // EnsureVisible scrolls no further than it must, so a single call could leave the row at the
    // bottom. Showing the end of its page first brings it to the top: with 100 rows, 10 to a page,
    // row 50 asks for 59, then for 50. Row 95 would ask for 104 and is held to 99, the last row.
    m_list->EnsureVisible(std::min<long>(long(row) + page - 1, long(m_rows.size()) - 1));
    m_list->EnsureVisible(row);
}

void GestionPrototypes::OnLetter(wxCommandEvent&) {
    const wxPoint at(GetPosition().x + m_list->GetPosition().x, GetPosition().y);
    Lettres picker(this, wxString(), at);
    const int code = picker.ShowModal();
    // A result outside A to Z scrolls nothing; the keys go back to the list either way.
    if (code >= 'A' && code <= 'Z') JumpToLetter(wxChar(code));
    m_list->SetFocus();
}
