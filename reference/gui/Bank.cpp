/*
 * Runs the dialog that adds, renames and deletes banks, working on the shared list and the table
 * together. A right-click selects a row and copies its name into the entry field; from there the
 * selection and the text decide which single button is enabled. Changes go through AddBank,
 * ModifyBank and DeleteBank, after which the rows are shown again and the edit state is reset. The
 * opener must fill DTX between construction and showing, because TransferDataToWindow uses its
 * pointers.
 */
#include "reference/gui/Bank.h"

#include "common/TextHelpers.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"
#include "common/gui/RowKeys.h"
#include "reference/Banks.h"
#include "reference/gui/ReferenceList.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

Bank::Bank(wxWindow* parent, const wxString& title, const wxSize& size, const wxFont& font) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, wxDefaultPosition, size, [&] {
        m_font.Adopt(this, font);
        CreateControls();
    });
}

void Bank::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // The list asks for its texts through this callback instead of holding copies. The controls
    // are created before the opener sets DTX, so Banks can still be null here, and the range test
    // covers a row the list no longer has.
    m_list = new ReferenceList(this, ID_LIST, wxSize(500, 400), "listCtrl", [this](long row, long) {
        return DTX.Banks && row >= 0 && size_t(row) < DTX.Banks->size() ? (*DTX.Banks)[row] : wxString();
    });
    m_list->AppendColumn(_("Bank"), wxLIST_FORMAT_LEFT, 150);
    m_list->SetRowColours(wxColour(239, 210, 247), wxColour(182, 205, 255));
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);

    wxFlexGridSizer* grid = AddDataEntryBox(this, top);
    m_name = AddEntryField(grid, _("Bank"), ID_NAME, wxSize(280, -1));
    const EditButtons buttons = AddEditAndClosingButtons(this, top, ID_ADD, ID_MODIFY, ID_DELETE);
    m_add = buttons.add;
    m_modify = buttons.modify;
    m_delete = buttons.remove;

    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &Bank::OnRightClick, this);
    KeyboardRows(m_list);
    m_name->Bind(wxEVT_TEXT, &Bank::OnNameChanged, this);
    m_add->Bind(wxEVT_BUTTON, &Bank::OnAdd, this);
    m_modify->Bind(wxEVT_BUTTON, &Bank::OnModify, this);
    m_delete->Bind(wxEVT_BUTTON, &Bank::OnDelete, this);
}

// When reading fails, the shared list keeps its former content and the dialog still opens with it.
bool Bank::TransferDataToWindow() {
    m_font.Follow(this, DTX.Font);
    try {
        // The shared list follows the table from the start.
        *DTX.Banks = LoadBanks(*DTX.YearDatabase);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The banks could not be read:") + "\n\n" + e.GetMessage(), "Message", wxOK, this);
    }
    ShowList();
    m_selected = m_lastRightClicked = -1;
    m_capitalised = m_differs = false;
    for (wxButton* b : {m_add, m_modify, m_delete})
        b->Enable(false);
    // The minimum size must be set before SetSizeHints, which derives the dialog's smallest size
    // from it.
    m_list->SetMinSize(wxSize(500, 400));
    GetSizer()->SetSizeHints(this);
    if (StretchingWindowsGiveUpHeight(this)) GetSizer()->SetSizeHints(this);
    Layout();
    return true;
}

void Bank::ShowList() {
    // Only the row count is passed, so this must follow every change of the shared list's length.
    m_list->ShowRows(long(DTX.Banks->size()));
}

// Drops the highlight and the index alone; the entry field and m_selectedName are left to the
// caller.
void Bank::Unselect() {
    m_list->Unhighlight();
    m_selected = -1;
}

// At most one button is enabled. With no row selected, a name that is not blank allows Add. With
// "Alpha" selected, the untouched text allows Delete, and editing it to "Alpha 2" allows Modify
// instead.
void Bank::UpdateButtons() {
    const bool named = !m_name->GetValue().Strip(wxString::both).empty();
    if (m_selected < 0) {
        m_add->Enable(named);
        m_modify->Enable(false);
        m_delete->Enable(false);
    } else {
        m_add->Enable(false);
        m_modify->Enable(named && m_differs);
        m_delete->Enable(named && !m_differs);
    }
}

// A right-click on the row clicked last works as a toggle and clears the selection and the field.
// ChangeValue sends no text event, so OnNameChanged does not run and the flags and buttons are set
// here.
void Bank::RightClickRow(long row) {
    if (row < 0 || size_t(row) >= DTX.Banks->size()) return;
    if (row == m_lastRightClicked) {
        m_selectedName.clear();
        m_lastRightClicked = -1;
        m_name->ChangeValue(wxString());
        Unselect();
    } else {
        m_lastRightClicked = m_selected = row;
        m_list->Unhighlight();
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_selectedName = (*DTX.Banks)[row];
        m_name->ChangeValue(m_selectedName);
        m_differs = false;
    }
    UpdateButtons();
}

void Bank::OnRightClick(wxListEvent& event) {
    RightClickRow(event.GetIndex());
}

void Bank::OnNameChanged(wxCommandEvent&) {
    const wxString text = m_name->GetValue();
    if (text.empty()) {
        // Emptying the field gives up the selected row, so text typed next is taken as a new bank
        // for Add.
        Unselect();
        m_capitalised = false;
    } else if (text.length() == 1 && !m_capitalised) {
        // The first letter typed into the empty field: once, until the field is empty again.
        m_capitalised = true;
        // ChangeValue avoids a second call of this handler. It also moves the cursor to the start,
        // which the next line corrects so that typing goes on after the capital.
        m_name->ChangeValue(wxString(UpperChar(text[0])));
        m_name->SetInsertionPointEnd();
    }
    // The field is read again because `text` may predate the capital. Blanks at either end do not
    // count as a difference.
    m_differs = m_name->GetValue().Strip(wxString::both) != m_selectedName;
    UpdateButtons();
}

// After a database error the text and the Add button stay as they are for another try. After a
// duplicate the text stays, but Add is disabled until the text changes.
void Bank::OnAdd(wxCommandEvent&) {
    BankChange result;
    try {
        result = AddBank(*DTX.YearDatabase, *DTX.Banks, m_name->GetValue());
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The bank could not be added:") + "\n\n" + e.GetMessage(), "Message", wxOK, this);
        return;
    }
    m_add->Enable(false);
    if (result == BankChange::AlreadyListed) {
        wxMessageBox(_("Bank already in the list"), "Message", wxOK, this);
        return;
    }
    ShowList();
    // Unlike ChangeValue, Clear sends a text event, so OnNameChanged drops the selection and
    // updates the buttons.
    m_name->Clear();
    m_capitalised = false;
}

void Bank::OnModify(wxCommandEvent&) {
    if (m_selected < 0) return;
    try {
        // The old name comes from m_selectedName, since the field already holds the new one. An
        // error returns before EndEdit and so keeps the selection and the typed text.
        ModifyBank(*DTX.YearDatabase, *DTX.Banks, m_selectedName, m_name->GetValue());
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The bank could not be changed:") + "\n\n" + e.GetMessage(), "Message", wxOK, this);
        return;
    }
    EndEdit();
}

void Bank::OnDelete(wxCommandEvent&) {
    if (m_selected < 0) return;
    try {
        DeleteBank(*DTX.YearDatabase, *DTX.Banks, m_selectedName);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The bank could not be removed:") + "\n\n" + e.GetMessage(), "Message", wxOK, this);
        return;
    }
    EndEdit();
}

// Called once a change or deletion has gone through. m_selected must be -1 and the field empty
// before UpdateButtons runs, which then disables all three buttons.
void Bank::EndEdit() {
    ShowList();
    m_name->ChangeValue(wxString());
    m_capitalised = false;
    Unselect();
    m_selectedName.clear();
    UpdateButtons();
}
