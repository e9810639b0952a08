/*
 * Runs the dialog that shows the payment instruments of a yearly database and lets the user rename
 * them, change their flags or delete them. TransferDataToWindow loads the rows into m_entries and
 * makes one check box for each account type read from the database. ShowEntries keeps m_entries
 * and the list box in the same order, so a list position is also an index into m_entries, and
 * Selected relies on this. Selecting an entry fills the controls, RowFromControls reads them back,
 * and OnModify and OnDelete write to the database before they touch m_entries. DTX.Refresh tells
 * the caller that a modification was stored.
 */
#include "reference/gui/Instruments.h"

#include "common/TextHelpers.h"
#include "common/gui/RowKeys.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"
#include "common/gui/UnchosenList.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

// The databases and term lists are shared between the two objects, as only their pointers are
// copied.
void InstrumentsDTX::CopyFrom(const InstrumentsDTX& other) {
    *this = other;
}

namespace {

void ShowMessage(wxWindow* parent, const wxString& text) {
    wxMessageBox(text, "Message", wxOK, parent);
}

// Puts the name in place of the star once the sentence is translated, so each language can place
// it where it belongs.
wxString Named(wxString text, const wxString& name) {
    text.Replace("*", name);
    return text;
}

} // namespace

Instruments::Instruments(wxWindow* parent, const wxString& title, const wxFont& font) {
    // Must come before any lookup: a zero, the array's initial value, would mean the first check
    // box, and none exists yet.
    m_typeBoxOf.fill(-1);
    BuildPickerDialog(this, parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
                      [&] {
                          m_font.Adopt(this, font);
                          CreateControls();
                      });
}

void Instruments::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(250, 250), 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, "listBox");
    KeepUnchosenUntilPicked(m_list);
    top->Add(m_list, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_dataBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Data elements"));
    top->Add(m_dataBox, 0, wxEXPAND | wxALL, 5);
    wxWindow* data = m_dataBox->GetStaticBox();
    // What the inner boxes hold are children of the data box: the toolkit's Tab never enters a box
    // nested in another.
    auto* nameBox = new wxStaticBoxSizer(wxVERTICAL, data, _("Name"));
    m_dataBox->Add(nameBox, 0, wxEXPAND | wxALL, 5);
    m_copyHint = new wxStaticText(data, wxID_STATIC, _("(Double click in list to copy name here)"));
    nameBox->Add(m_copyHint, 0, wxALL, 5);
    m_name = new wxTextCtrl(data, ID_NAME, "", wxDefaultPosition, wxSize(250, -1), 0,
                            wxDefaultValidator, "text");
    nameBox->Add(m_name, 0, wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_dataBox->Add(row, 0, wxALL, 5);
    auto* effect = new wxStaticBoxSizer(wxVERTICAL, data, _("Effect"));
    row->Add(effect, 0, wxALL, 5);
    // wxRB_GROUP begins a new group of radio buttons. Debit and Credit share their parent with Yes
    // and No, and without the second group mark further down all four would exclude one another.
    m_debit = new wxRadioButton(data, ID_DEBIT, _("Debit"), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    m_credit = new wxRadioButton(data, ID_CREDIT, _("Credit"));
    m_debit->SetValue(true);
    effect->Add(m_debit, 0, wxALL, 5);
    effect->Add(m_credit, 0, wxALL, 5);
    auto* display = new wxStaticBoxSizer(wxVERTICAL, data, _("Display"));
    row->Add(display, 0, wxALL, 5);
    m_yes = new wxRadioButton(data, ID_YES, _("Yes"), wxDefaultPosition, wxDefaultSize,
                              wxRB_GROUP);
    m_no = new wxRadioButton(data, ID_NO, _("No"));
    m_yes->SetValue(true);
    display->Add(m_yes, 0, wxALL, 5);
    display->Add(m_no, 0, wxALL, 5);
    m_typesBox = new wxStaticBoxSizer(wxVERTICAL, data, _("Applies to accounts"));
    row->Add(m_typesBox, 0, wxALL, 5);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    top->Add(actions, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_add = new wxButton(this, ID_ADD, _("Add"));
    m_modify = new wxButton(this, ID_MODIFY, _("Modify"));
    m_delete = new wxButton(this, ID_DELETE, _("Delete"));
    // Nothing is selected at first, so there is nothing to modify or delete.
    m_modify->Enable(false);
    m_delete->Enable(false);
    for (wxButton* b : {m_add, m_modify, m_delete})
        actions->Add(b, 0, wxALL, 5);
    auto* closing = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    closing->AddButton(ok);
    closing->AddButton(new wxButton(this, wxID_CANCEL, _("Abandon")));
    closing->Realize();
    top->Add(closing, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_list->Bind(wxEVT_LISTBOX, &Instruments::OnSelect, this);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &Instruments::OnCopyName, this);
    m_list->Bind(wxEVT_RIGHT_UP, &Instruments::OnRightUp, this);
    RightClickByKeyboard(m_list);
    m_name->Bind(wxEVT_TEXT, &Instruments::OnNameChanged, this);
    m_add->Bind(wxEVT_BUTTON, &Instruments::OnAdd, this);
    m_modify->Bind(wxEVT_BUTTON, &Instruments::OnModify, this);
    m_delete->Bind(wxEVT_BUTTON, &Instruments::OnDelete, this);
}

wxString Instruments::DisplayedName(const wxString& stored) const {
    // Only the program's own terms are translated; a name the user gave stays as typed.
    if (DTX.TermsEnglish && DTX.TermsTranslated) {
        // The two term lists are parallel: a term found at position 5 in the English one is shown
        // as item 5 of the translated one. The size check falls back to the stored name if the
        // translations are fewer.
        const int at = DTX.TermsEnglish->Index(stored, true);
        if (at != wxNOT_FOUND && size_t(at) < DTX.TermsTranslated->size()) return (*DTX.TermsTranslated)[at];
    }
    return stored;
}

bool Instruments::TransferDataToWindow() {
    m_font.Follow(this, DTX.Font);
    wxFont larger = DTX.Font;
    if (larger.IsOk()) {
        // The data box is shown a fifth larger than the rest: a 10 point font gives 12 points.
        larger.SetFractionalPointSize(larger.GetFractionalPointSize() * 1.2);
        // Its controls take the larger font too: each is measured again in it.
        ApplyFontRecursively(m_dataBox->GetStaticBox(), larger);
        // The toolkit measures a label in its former font until it is on screen.
        FitLabelToFont(m_copyHint);
    }
    // The lists are rebuilt from nothing, so the dialog can be filled more than once. If only the
    // account types cannot be read, the instruments already loaded are still shown, without check
    // boxes.
    m_entries.clear();
    std::vector<wxString> types;
    try {
        for (const InstrumentRow& row : LoadInstrumentRows(*DTX.YearDatabase, DTX.CardPaymentSystem))
            m_entries.push_back({DisplayedName(row.name), row});
        types = LoadAccountTypes(*DTX.YearDatabase);
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(this, _("The instruments could not be read:") + "\n\n" + e.GetMessage());
    }
    ShowEntries();
    m_capitalise = true;

    // Boxes from an earlier filling are destroyed before new ones are made, and the index table is
    // reset with them, since it would otherwise point at boxes that are gone.
    for (wxCheckBox* box : m_typeBoxes)
        box->Destroy();
    m_typeBoxes.clear();
    m_typeBoxOf.fill(-1);
    const auto& known = InstrumentAccountTypes();
    for (const wxString& type : types) {
        const auto at = std::find_if(known.begin(), known.end(), [&](const char* k) { return type == k; });
        // Records which check box stands for which known type. If the known type at position 2 is
        // the first one read, m_typeBoxOf[2] becomes 0. A type that is not known still gets a box,
        // but no entry here, so its tick is never read into a row.
        if (at != known.end()) m_typeBoxOf[size_t(at - known.begin())] = int(m_typeBoxes.size());
        auto* box = new wxCheckBox(m_dataBox->GetStaticBox(), wxID_ANY, wxGetTranslation(type),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
        // Set explicitly, because the parent box was given the larger font above.
        box->SetFont(DTX.Font);
        box->Bind(wxEVT_CHECKBOX, &Instruments::OnTypeBox, this);
        m_typesBox->Add(box, 0, wxALL, 2);
        m_typeBoxes.push_back(box);
    }
    // The box is at least as wide as its caption, which GTK would cut otherwise.
    wxStaticBox* typesBox = m_typesBox->GetStaticBox();
    m_typesBox->SetMinSize(wxSize(typesBox->GetTextExtent(typesBox->GetLabel()).x + 24, -1));
    GetSizer()->SetSizeHints(this);
    Layout();
    Centre();
    return true;
}

// Sorts the entries and refills the list box from them in one go, which keeps positions and
// indexes equal. Filling the list drops its selection, so it is restored only when a name is
// given.
void Instruments::ShowEntries(const wxString& keepSelected) {
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        // Names are ordered without regard to case, and by exact comparison when that finds them
        // equal: "Carte" and "carte" stay neighbours, with "Carte" first.
        const int folded = a.displayed.CmpNoCase(b.displayed);
        return folded != 0 ? folded < 0 : a.displayed < b.displayed;
    });
    wxArrayString names;
    for (const Entry& e : m_entries)
        names.Add(e.displayed);
    m_list->Set(names);
    if (!keepSelected.empty()) m_list->SetStringSelection(keepSelected);
}

wxCheckBox* Instruments::TypeBox(const wxString& type) const {
    const auto& known = InstrumentAccountTypes();
    for (size_t i = 0; i < known.size(); ++i)
        if (type == known[i] && m_typeBoxOf[i] >= 0) return m_typeBoxes[size_t(m_typeBoxOf[i])];
    return nullptr;
}

// Returns the entry behind the list's selection, or null when there is none. The pointer leads
// into m_entries and must not be used once entries are removed, sorted or reloaded.
const Instruments::Entry* Instruments::Selected() const {
    const int at = m_list->GetSelection();
    return at == wxNOT_FOUND || size_t(at) >= m_entries.size() ? nullptr : &m_entries[size_t(at)];
}

// Applies to every box, including those of types that are not known. Ticks are left alone unless
// untick is set.
void Instruments::EnableTypeBoxes(bool enable, bool untick) {
    for (wxCheckBox* box : m_typeBoxes) {
        box->Enable(enable);
        if (untick) box->SetValue(false);
    }
}

bool Instruments::SelectEntry(const wxString& displayed) {
    const int at = m_list->FindString(displayed, true);
    if (at == wxNOT_FOUND) return false;
    m_list->SetSelection(at);
    // Setting the selection from code sends no event, so OnSelect is called directly to fill the
    // controls as a click would.
    wxCommandEvent event(wxEVT_LISTBOX, ID_LIST);
    event.SetInt(at);
    OnSelect(event);
    return true;
}

// Shows the selected entry's flags in the controls. The name field is left alone: it is filled by
// a double click or a right click. Types without a box are skipped.
void Instruments::OnSelect(wxCommandEvent&) {
    const Entry* entry = Selected();
    if (!entry) return;
    (entry->row.debit ? m_debit : m_credit)->SetValue(true);
    (entry->row.displayed ? m_yes : m_no)->SetValue(true);
    for (int i = 0; i < kInstrumentAccountTypeCount; ++i)
        if (m_typeBoxOf[size_t(i)] >= 0)
            m_typeBoxes[size_t(m_typeBoxOf[size_t(i)])]->SetValue(entry->row.accountTypes[size_t(i)]);
    // The boxes are usable only while an entry is selected; their ticks, just set, must be kept.
    EnableTypeBoxes(true, false);
    m_delete->Enable(true);
    m_add->Enable(false);
}

void Instruments::OnCopyName(wxCommandEvent&) {
    // SetValue, unlike ChangeValue, sends a text event: OnNameChanged then runs and enables
    // Modify.
    if (const Entry* entry = Selected()) m_name->SetValue(entry->displayed);
}

// Copies the name of the entry already selected, whichever row lies under the pointer, then lets
// the event go on to other handlers.
void Instruments::OnRightUp(wxMouseEvent& event) {
    if (const Entry* entry = Selected()) m_name->SetValue(entry->displayed);
    event.Skip();
}

// Raises the first letter typed and updates the buttons. The flag makes this happen once for each
// new name: "c" becomes "C", and going back from "Cb" to one letter changes nothing. Emptying the
// field sets the flag again.
void Instruments::OnNameChanged(wxCommandEvent&) {
    const wxString text = m_name->GetValue();
    if (text.empty()) m_capitalise = true;
    if (text.length() == 1 && m_capitalise) {
        m_capitalise = false;
        // ChangeValue sends no event, so the handler is not entered again; the caret is then put
        // after the letter so that typing continues there.
        m_name->ChangeValue(wxString(UpperChar(text[0])));
        m_name->SetInsertionPointEnd();
    }
    m_add->Enable(true);
    m_modify->Enable(Selected() != nullptr);
}

void Instruments::OnTypeBox(wxCommandEvent&) {
    m_modify->Enable(Selected() != nullptr);
}

// Builds a row under the given name from the radio buttons and boxes. A known type without a box
// counts as not applying. The builtIn field is not filled here, so a caller that needs it must
// copy it.
InstrumentRow Instruments::RowFromControls(const wxString& name) const {
    InstrumentRow row;
    row.name = name;
    row.debit = m_debit->GetValue();
    row.displayed = m_yes->GetValue();
    for (int i = 0; i < kInstrumentAccountTypeCount; ++i)
        row.accountTypes[size_t(i)] =
            m_typeBoxOf[size_t(i)] >= 0 && m_typeBoxes[size_t(m_typeBoxOf[size_t(i)])]->GetValue();
    return row;
}

// Writes nothing to the database: it only shows a message with the address found through the
// program folder.
void Instruments::OnAdd(wxCommandEvent&) {
    ShowMessage(this, _("To add a new operation please contact me at ") +
                          InstrumentContactAddress(DTX.ProgramFolder));
}

// Stores the controls for the selected entry in one of two ways. A typed name that differs from
// the shown one renames the instrument and passes the flags along; an empty or identical name
// changes the flags only. Modify is switched off first, so after a refusal it takes another edit
// to enable it again.
void Instruments::OnModify(wxCommandEvent&) {
    const Entry* entry = Selected();
    if (!entry) return;
    m_modify->Enable(false);
    const wxString typed = m_name->GetValue().Strip(wxString::both);
    const wxString oldName = entry->row.name;
    // The pointer's distance from the start of m_entries gives the position to update after the
    // database call.
    const size_t index = size_t(entry - m_entries.data());
    try {
        // Compared with the shown name, not the stored one: a translated term copied into the
        // field unchanged is no rename, so the translation does not replace the stored term.
        if (!typed.empty() && typed != entry->displayed) {
            const InstrumentRow row = RowFromControls(typed);
            switch (RenameInstrument(*DTX.YearDatabase, oldName, row, DTX.CardPaymentSystem)) {
            case InstrumentChange::Done:
                break;
            case InstrumentChange::BuiltIn:
                ShowMessage(this,
                            Named(_("'*' is used by the program under this name: it cannot be renamed."),
                                  entry->displayed));
                return;
            case InstrumentChange::NameTaken:
                ShowMessage(this,
                            Named(_("An instrument named '*' already exists: nothing was changed."), typed));
                return;
            default:
                return;
            }
            DTX.Refresh = true;
            ShowMessage(this, _("Data base updated"));
            // The entry takes the typed name as its shown name too, and the list is sorted again
            // since its place may have changed.
            m_entries[index] = {typed, row};
            ShowEntries();
            // Clear sends a text event, so OnNameChanged runs: the next first letter will be
            // raised, Add is enabled, and Modify stays off because the refilled list has no
            // selection.
            m_name->Clear();
            return;
        }
        // The stored name is used here, as it is what identifies the instrument in the database.
        InstrumentRow row = RowFromControls(oldName);
        if (UpdateInstrumentFlags(*DTX.YearDatabase, row) != InstrumentChange::Done) return;
        // RowFromControls does not fill this, so it is carried over from the entry before that
        // entry is overwritten.
        row.builtIn = entry->row.builtIn;
        m_entries[index].row = row;
        // The instruments offered for the shown account may have changed with the flags.
        DTX.Refresh = true;
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(this, _("The instrument could not be changed:") + "\n\n" + e.GetMessage());
        return;
    }
    // After a change of flags the list keeps its order, so it is enough to drop the selection and
    // to clear and disable the boxes.
    m_list->SetSelection(wxNOT_FOUND);
    EnableTypeBoxes(false, true);
}

// Removes the selected instrument once the user confirms. m_entries is changed only when the
// database reports the deletion as done; a refusal or an error leaves the list as it was.
void Instruments::OnDelete(wxCommandEvent&) {
    const Entry* entry = Selected();
    if (!entry) return;
    if (wxMessageBox(_("Confirm the suppression?"), "", wxYES_NO, this) != wxYES) return;
    const size_t index = size_t(entry - m_entries.data());
    try {
        const InstrumentChange result =
            DeleteInstrument(*DTX.YearDatabase, entry->row.name, DTX.CardPaymentSystem);
        if (result == InstrumentChange::BuiltIn) {
            ShowMessage(this, Named(_("'*' is used by the program under this name: it cannot be deleted."),
                                    entry->displayed));
            return;
        }
        if (result != InstrumentChange::Done) return;
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(this, _("The instrument could not be deleted:") + "\n\n" + e.GetMessage());
        return;
    }
    m_entries.erase(m_entries.begin() + long(index));
    ShowEntries();
    // No entry is selected after the refill, so the boxes are cleared and disabled until the next
    // selection.
    EnableTypeBoxes(false, true);
    m_name->Clear();
    m_modify->Enable(false);
    m_delete->Enable(false);
}
