/*
 * Runs the dialog that lists the third parties of a yearly database and adds, changes and deletes
 * them. The caller fills DTX first: TransferDataToWindow dereferences its database and list
 * pointers, loads m_rows and resets the selection and buttons. The list draws its cells from
 * m_rows through CellText, so row numbers in the list are indexes into m_rows. RightClickRow
 * copies a row into the entry fields and keeps its stored texts, the field handlers compare what
 * is typed with those texts, and UpdateButtons decides from the result what may be done. Adding,
 * modifying and deleting write to the database first and bring m_rows and the list into step
 * afterwards.
 */
#include "reference/gui/GestionTiers.h"

#include "common/TextHelpers.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/Lettres.h"
#include "common/gui/PickerDialog.h"
#include "common/gui/RowKeys.h"
#include "datastore/gui/PleaseWaitScope.h"
#include "reference/gui/ReferenceList.h"

#include <algorithm>
#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

// Copies the pointers, not what they point to: both objects then work on the same databases and
// the same shared lists.
void GestionTiersDTX::CopyFrom(const GestionTiersDTX& other) {
    *this = other;
}

namespace {

void ShowMessage(wxWindow* parent, const wxString& text) {
    wxMessageBox(text, "Message", wxOK, parent);
}

// A change that could not be written, with the database's reason.
void ShowFailure(wxWindow* parent, const wxString& what, const wxString& error) {
    ShowMessage(parent, what + "\n\n" + error);
}

} // namespace

GestionTiers::GestionTiers(wxWindow* parent, const wxString& title, const wxFont& font) {
    // The lambda adopts the font before CreateControls runs, because the row height computed there
    // depends on the list's font.
    BuildPickerDialog(this, parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize, [&] {
        m_font.Adopt(this, font);
        if (font.IsOk()) DTX.Font = font;
        CreateControls();
    });
}

void GestionTiers::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* head = new wxBoxSizer(wxHORIZONTAL);
    top->Add(head, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_count = new wxStaticText(this, wxID_STATIC, wxString());
    head->Add(m_count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_letter = new wxBitmapButton(this, ID_LETTER, CompiledBitmap("A.xpm"));
    m_letter->SetToolTip(_("Go to the first name beginning with a letter"));
    head->Add(m_letter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The list asks for each cell's text through this callback, so a change to m_rows needs only
    // ShowList to give the new row count.
    m_list = new ReferenceList(this, ID_LIST, wxSize(600, 300), "listCtrl",
                               [this](long row, long column) { return CellText(row, column); });
    m_list->AppendColumn(_("Third party"), wxLIST_FORMAT_LEFT, 300);
    m_list->AppendColumn(_("Additional info"), wxLIST_FORMAT_LEFT, 300);
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);

    wxFlexGridSizer* grid = AddDataEntryBox(this, top);
    m_name = AddEntryField(grid, _("Third party"), ID_NAME, wxSize(280, -1));
    m_info = AddEntryField(grid, _("Additional info"), ID_INFO, wxSize(280, 60), wxTE_MULTILINE);
    const EditButtons buttons = AddEditAndClosingButtons(this, top, ID_ADD, ID_MODIFY, ID_DELETE);
    m_add = buttons.add;
    m_modify = buttons.modify;
    m_delete = buttons.remove;

    // The list shows whole rows, and the letter jump keeps its row this far from the top.
    const int rowHeight = std::max(1, m_list->GetCharHeight() + 8);
    // With a character height of 17, a row counts 25 pixels and the 300 pixel list holds 12 of
    // them, so the offset is 9. The lower bound of 1 on the row height prevents a division by
    // zero, and the bound of 0 here keeps a jump from aiming above its own row.
    m_jumpOffset = std::max(0, 300 / rowHeight - 3);

    m_letter->Bind(wxEVT_BUTTON, &GestionTiers::OnLetter, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &GestionTiers::OnRightClick, this);
    KeyboardRows(m_list);
    // A row reached by the arrows is loaded as a right click loads it (the click's own selection
    // comes here too and finds its row already loaded).
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        event.Skip();
        // The test on m_selected matters: RightClickRow itself selects a row and so can bring this
        // event back, and a second call for the same row would unselect it.
        if (event.GetIndex() != m_selected) RightClickRow(event.GetIndex());
    });
    m_name->Bind(wxEVT_TEXT, &GestionTiers::OnNameChanged, this);
    m_info->Bind(wxEVT_TEXT, &GestionTiers::OnInfoChanged, this);
    m_add->Bind(wxEVT_BUTTON, &GestionTiers::OnAdd, this);
    m_modify->Bind(wxEVT_BUTTON, &GestionTiers::OnModify, this);
    m_delete->Bind(wxEVT_BUTTON, &GestionTiers::OnDelete, this);
}

bool GestionTiers::TransferDataToWindow() {
    // The caller may have put another font in DTX after construction, so it is applied here,
    // before the sizes are computed.
    m_font.Follow(this, DTX.Font);
    m_list->SetRowColours(DTX.EvenRowColour, DTX.OddRowColour);
    try {
        // One query: the dialog's list and the shared list both follow the table.
        m_rows = ReloadThirdParties(*DTX.YearDatabase, *DTX.ThirdParties);
    } catch (const wxSQLite3Exception& e) {
        // An unreadable table leaves an empty list rather than former rows, and the dialog still
        // opens.
        m_rows.Clear();
        ShowFailure(this, _("The third parties could not be read:"), e.GetMessage());
    }
    // The star marks where the number goes, so a translation may place it anywhere: 12 rows give
    // "12 items".
    wxString count = _("* items");
    count.Replace("*", wxString::Format("%d", int(m_rows.size())));
    m_count->SetLabel(count);
    ShowList();
    m_selected = -1;
    m_nameChanged = m_infoChanged = false;
    m_add->Enable(false);
    m_modify->Enable(false);
    m_delete->Enable(false);
    m_list->SetMinSize(wxSize(600, 300));
    if (NeedsResizing(this)) {
        GetSizer()->SetSizeHints(this);
        if (StretchingWindowsGiveUpHeight(this)) GetSizer()->SetSizeHints(this);
    }
    Layout();
    return true;
}

// Gives the list its text for one cell. A row outside m_rows yields an empty text, and any column
// but 0 shows the information in its one-line form, while m_rows keeps the full text for the entry
// field.
wxString GestionTiers::CellText(long row, long column) const {
    if (row < 0 || size_t(row) >= m_rows.size()) return wxString();
    return column == 0 ? m_rows.Text(size_t(row), kThirdPartyName)
                       : InfoOnOneLine(m_rows.Text(size_t(row), kThirdPartyInfo));
}

void GestionTiers::ShowList() {
    m_list->ShowRows(long(m_rows.size()));
}

void GestionTiers::ClearFields() {
    // ChangeValue sends no text event, so emptying the fields does not run OnNameChanged or
    // OnInfoChanged; callers refresh the buttons themselves.
    m_name->ChangeValue(wxString());
    m_info->ChangeValue(wxString());
}

void GestionTiers::Unselect() {
    m_list->Unhighlight();
    m_selected = -1;
}

// Derives the three buttons from the selection, the name field and the change flags. With no row
// selected only Add is possible, and it needs a name that is not blank. With a row selected,
// Modify needs a change to store, and Delete needs the name untouched, so that what is deleted is
// what the field shows. Call it after any change to these values.
void GestionTiers::UpdateButtons() {
    const bool named = !m_name->GetValue().Strip(wxString::both).empty();
    if (m_selected < 0) {
        m_add->Enable(named);
        m_modify->Enable(false);
        m_delete->Enable(false);
    } else {
        m_add->Enable(false);
        m_modify->Enable(named && (m_nameChanged || m_infoChanged));
        m_delete->Enable(named && !m_nameChanged);
    }
}

void GestionTiers::RightClickRow(long row) {
    if (row < 0 || size_t(row) >= m_rows.size()) return;
    // A second click on the row last loaded works as a toggle: it empties the fields and leaves
    // nothing selected.
    if (row == m_lastRightClicked) {
        m_selectedName.clear();
        m_selectedInfo.clear();
        m_lastRightClicked = -1;
        ClearFields();
        Unselect();
    } else {
        // Both are set before the row is highlighted, so the selection event raised below finds
        // its row already loaded and does nothing.
        m_lastRightClicked = m_selected = row;
        m_list->Unhighlight();
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_selectedName = m_rows.Text(size_t(row), kThirdPartyName);
        m_selectedInfo = m_rows.Text(size_t(row), kThirdPartyInfo);
        // The stored form may differ from the proper one: Modify then offers to store the latter.
        const wxString proper = RepairedThirdPartyName(m_selectedName);
        m_name->ChangeValue(proper);
        // If "dupont" is stored and its proper form is "Dupont", the field shows "Dupont" and the
        // flag is set at once: Modify is offered without any typing, and Delete is not.
        m_nameChanged = proper != m_selectedName;
        m_info->ChangeValue(m_selectedInfo);
        m_infoChanged = false;
    }
    UpdateButtons();
}

void GestionTiers::OnRightClick(wxListEvent& event) {
    RightClickRow(event.GetIndex());
}

// Puts the name into its proper case while it is typed and notes whether it differs from the
// stored one. Replacing the text with ChangeValue keeps this handler from calling itself.
void GestionTiers::OnNameChanged(wxCommandEvent&) {
    const wxString typed = m_name->GetValue();
    if (typed.empty()) {
        // Emptied: the row is no longer the one being edited.
        Unselect();
    } else {
        // Replacing the text moves the caret, so its position is kept and put back, limited to the
        // new length in case the proper form is shorter.
        const long caret = m_name->GetInsertionPoint();
        const wxString proper = ProperCaseName(typed);
        if (proper != typed) {
            m_name->ChangeValue(proper);
            m_name->SetInsertionPoint(std::min<long>(caret, long(proper.length())));
        }
        m_nameChanged = proper != m_selectedName;
    }
    UpdateButtons();
}

void GestionTiers::OnInfoChanged(wxCommandEvent&) {
    // Blanks typed before or after the information do not count as a change by themselves.
    m_infoChanged = m_info->GetValue().Strip(wxString::both) != m_selectedInfo;
    UpdateButtons();
}

void GestionTiers::OnAdd(wxCommandEvent&) {
    const wxString name = ProperCaseName(m_name->GetValue().Strip(wxString::both));
    const wxString info = m_info->GetValue();
    ThirdPartyAddResult result;
    try {
        // The database and the shared list are handed over together; on an exception the method
        // leaves with the fields as typed, so the user can try again.
        result = AddThirdParty(*DTX.YearDatabase, *DTX.ThirdParties, name, info);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(this, _("The third party could not be added:"), e.GetMessage());
        return;
    }
    if (result == ThirdPartyAddResult::AlreadyListed) {
        ShowMessage(this, _("Third party already in the list"));
        // Add stays off until the next edit of a field, when UpdateButtons looks at the name
        // again.
        m_add->Enable(false);
        return;
    }
    if (result != ThirdPartyAddResult::Added) return;
    // The new row takes the place the name has in the shared list, because m_rows follows that
    // list's order. The clamp below keeps the insertion within 0 and the current number of rows.
    const int at = DTX.ThirdParties->Index(name, true);
    m_rows.Insert(size_t(std::clamp<long>(at, 0, long(m_rows.size()))), {name, info});
    ShowList();
    m_list->EnsureVisible(at);
    ClearFields();
    Unselect();
    UpdateButtons();
}

void GestionTiers::OnModify(wxCommandEvent&) {
    if (m_selected < 0) return;
    const wxString newName = ProperCaseName(m_name->GetValue().Strip(wxString::both));
    if (newName.empty()) return;
    // Unselect clears m_selected further down, so the row is kept here to scroll back to it.
    const long formerRow = m_selected;
    ThirdPartyChangeOutcome outcome;
    {
        // Every year is written: one another program reads keeps the change waiting, under the box.
        const std::unique_ptr<PleaseWaitScope> wait = PleaseWaitScope::OverMainWindowOf(this, _("Changing the name in every year"));
        // The name to look for is m_selectedName, the form as stored, not the proper form shown in
        // the field. The wait notice lives only in this block, so it is gone before any message
        // box opens.
        outcome = ChangeThirdPartyInAllYears(*DTX.GeneralDatabase, *DTX.YearDatabase, DTX.YearFile,
                                             *DTX.DatabaseFileList, m_selectedName, newName, m_infoChanged,
                                             m_info->GetValue());
    }
    if (outcome.noYearFile) {
        ShowMessage(this, _("No yearly file of the data folder was found: nothing was changed."));
    } else if (!outcome.ok) {
        // Lists the files that kept their former content, one to a line, above the database's
        // reason.
        wxString years;
        for (const wxString& file : outcome.unchangedFiles)
            years += file + "\n";
        ShowFailure(this,
                    _("The change could not be stored. These years were left unchanged:") + "\n\n" + years,
                    outcome.error);
    } else {
        DTX.Changed = true;
    }
    // Reloaded whatever happened: the list shows the table as it now is.
    try {
        m_rows = ReloadThirdParties(*DTX.YearDatabase, *DTX.ThirdParties);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(this, _("The third parties could not be read:"), e.GetMessage());
    }
    ShowList();
    // The table may have become shorter, for instance if two names are now one: former row 9 in a
    // list now of 9 rows gives row 8, the last.
    if (!m_rows.empty()) m_list->EnsureVisible(std::min<long>(formerRow, long(m_rows.size()) - 1));
    ClearFields();
    Unselect();
    m_nameChanged = m_infoChanged = false;
    UpdateButtons();
}

void GestionTiers::OnDelete(wxCommandEvent&) {
    if (m_selected < 0) return;
    const wxString name = m_selectedName;
    ThirdPartyDeleteResult result;
    try {
        result = DeleteThirdParty(*DTX.YearDatabase, *DTX.ThirdParties, name);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(this, _("The third party could not be removed:"), e.GetMessage());
        return;
    }
    if (result == ThirdPartyDeleteResult::UsedInTransactions) {
        // "T*ier" is a marker inside the translated sentence, replaced by the name once the
        // translation has been looked up.
        wxString text = _("'T*ier' cannot be removed since it is used in transactions");
        text.Replace("T*ier", name);
        ShowMessage(this, text);
        return;
    }
    if (result != ThirdPartyDeleteResult::Deleted) return;
    // Searches again after each removal, since the following rows move up, and stops when no row
    // bears the name; duplicates therefore go too.
    for (long row = m_rows.Find(name); row >= 0; row = m_rows.Find(name))
        m_rows.Erase(size_t(row));
    ShowList();
    ClearFields();
    Unselect();
    m_nameChanged = m_infoChanged = false;
    UpdateButtons();
}

// Selects the first row whose name begins with the letter, which must be a capital since initials
// are raised before the comparison. Rows without an initial are passed over, and with no match the
// list keeps its position and selection.
void GestionTiers::JumpToLetter(wxUniChar letter) {
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const wxUniChar initial = m_rows.Initial(row, kThirdPartyName);
        if (initial == 0 || UpperChar(initial) != letter) continue;
        // Going to the top first makes the later scroll always a downward one, which leaves the
        // target near the top of the view.
        m_list->EnsureVisible(0);
        m_list->Unhighlight();
        m_list->SetItemState(long(row), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // With an offset of 9, a jump to row 40 brings row 49 into view at the bottom; near the
        // end of the list the last row is used instead.
        m_list->EnsureVisible(std::min<long>(long(row) + m_jumpOffset, long(m_rows.size()) - 1));
        Refresh();
        break;
    }
    m_list->SetFocus();
}

void GestionTiers::OnLetter(wxCommandEvent&) {
    const wxPoint at(m_list->GetScreenPosition().x, GetScreenPosition().y);
    Lettres picker(this, wxString(), at);
    const int code = picker.ShowModal();
    // The picker returns the chosen letter's code as its modal result; any other result, such as a
    // cancel, only gives the focus back to the list.
    if (code >= 'A' && code <= 'Z')
        JumpToLetter(wxUniChar(code));
    else
        m_list->SetFocus();
}
