/*
 * Runs a dialog over a two-level category tree and carries its commands out on the open year's
 * database and on the caller's category list. Each selection is turned into a level and a path
 * such as "Food:Bread", and those two decide which buttons are live and what a command acts on.
 * The database work is done by functions such as AddCategory or MoveSubCategory, which ask their
 * questions through a small adapter around message boxes. After a successful command the tree is
 * filled again and a fitting item selected, since the old item ids no longer hold. DTX must be
 * filled before the dialog is shown; what happened is read back from it afterwards.
 */
#include "reference/gui/Categories.h"

#include "common/TextHelpers.h"
#include "common/gui/CategoryTree.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/PickerDialog.h"
#include "datastore/OpeningData.h"
#include "entry/PrototypeList.h"
#include "datastore/SharedLists.h"
#include "datastore/gui/PleaseWaitScope.h"
#include "entry/gui/Prototype.h"
#include "reference/gui/SelectCategory.h"

#include <map>
#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

// The pointers are copied as they are, so both objects then work on the same databases and lists;
// the strings, the font and the recorded additions become separate copies.
void CategoriesDTX::CopyFrom(const CategoriesDTX& other) {
    *this = other;
}

namespace {

// The template with each placeholder character replaced by its text in one pass, so that a name
// holding a placeholder character is never replaced in turn.
wxString Fill(const wxString& text, const std::map<wxUniChar, wxString>& values) {
    // Characters without an entry in the map pass through unchanged. With '*', '!' and '?' as
    // placeholders, a sub-category named "Why?" put in for '*' keeps its question mark, because
    // text already written to out is not looked at again.
    wxString out;
    for (wxUniChar c : text) {
        const auto found = values.find(c);
        if (found == values.end())
            out += c;
        else
            out += found->second;
    }
    return out;
}

// The questions of the commands, as message boxes without a title.
class DialogQuestions : public CategoryQuestions {
public:
    explicit DialogQuestions(wxWindow* parent) : m_parent(parent) {}

    // A translation must keep the quoted words 'sub' and 'main' exactly as they stand: a word that
    // is not found is not replaced, and the question then lacks that name.
    bool AttachAsSubCategory(const wxString& sub, const wxString& main) override {
        wxString text = _("Shouldn't it rather be 'sub' attached to 'main'?");
        // The words are placeholders here: replaced once each, quotes included.
        text.Replace("'sub'", "\x01", false);
        text.Replace("'main'", "\x02", false);
        // The quotes went away with the placeholder words, so they are put back around the names:
        // "Bread" and "Food" give "Shouldn't it rather be 'Bread' attached to 'Food'?".
        return Ask(Fill(text, {{'\x01', "'" + sub + "'"}, {'\x02', "'" + main + "'"}}));
    }
    bool DeleteWithChildren(const wxString& main) override {
        return Ask(Fill(_("Sure you want to delete category '*' and all its children?"), {{'*', main}}));
    }
    // The name is part of the interface but is left out of this question, so the parameter stays
    // unnamed.
    bool RemoveReplacedCategory(const wxString&) override {
        return Ask(_("Replacement done. Remove the original category (recommended)?"));
    }

private:
    // An answer other than Yes counts as a refusal.
    bool Ask(const wxString& text) { return wxMessageBox(text, wxEmptyString, wxYES_NO, m_parent) == wxYES; }
    wxWindow* m_parent;
};

} // namespace

Categories::Categories(wxWindow* parent, const wxString& title, const wxFont& font) {
    // Fitted to its controls once they are made: a size given here only spares the toolkit asking
    // the display for a default one.
    BuildPickerDialog(this, parent, ID_DIALOG, title, wxDefaultPosition, wxSize(320, 400), [&] {
        // The font is adopted before the controls exist, because they take the dialog's font when
        // they are created.
        m_font.Adopt(this, font);
        CreateControls();
    });
}

void Categories::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* trees = new wxBoxSizer(wxHORIZONTAL);
    top->Add(trees, 1, wxEXPAND);

    auto* left = new wxBoxSizer(wxVERTICAL);
    trees->Add(left, 1, wxEXPAND);
    m_tree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(300, 200),
                            wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    GiveTreeItemsFont(m_tree, m_font.Shown());
    left->Add(m_tree, 1, wxEXPAND | wxALL, 5);
    m_hint = new wxStaticText(this, wxID_STATIC, _("(Double click an item to modify)"), wxDefaultPosition,
                              wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    left->Add(m_hint, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_attachment = new wxStaticText(this, wxID_STATIC, _("Attachment: "));
    left->Add(m_attachment, 0, wxEXPAND | wxALL, 5);
    m_name = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
    left->Add(m_name, 0, wxALL, 5);
    // Both sizers are kept because CreateReplaceControls adds to them later, long after this
    // method has returned.
    m_left = left;
    m_trees = trees;
    // Replace mode's second tree, its fields and the arrow are made when the mode is first entered.
    m_right = new wxBoxSizer(wxVERTICAL);
    trees->Add(m_right, 1, wxEXPAND);

    auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(firstRow, 0, wxALIGN_CENTER_HORIZONTAL);
    m_add = new wxButton(this, ID_ADD, _("Add"));
    // Enter in the name field presses the default button, so a typed category can be added without
    // the mouse.
    m_add->SetDefault();
    m_modify = new wxButton(this, ID_MODIFY, _("Modify"));
    m_move = new wxButton(this, ID_MOVE, _("Move"));
    for (wxButton* b : {m_add, m_modify, m_move})
        firstRow->Add(b, 0, wxALL, 5);
    auto* secondRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(secondRow, 0, wxALIGN_CENTER_HORIZONTAL);
    m_replace = new wxButton(this, ID_REPLACE, _("Replace"));
    m_delete = new wxButton(this, ID_DELETE, _("Delete"));
    for (wxButton* b : {m_replace, m_delete})
        secondRow->Add(b, 0, wxALL, 5);
    // Nothing is selected yet, so no command has a target. ApplySelection and UpdateButtons enable
    // the buttons once TransferDataToWindow has filled the tree.
    for (wxButton* b : {m_add, m_modify, m_move, m_replace, m_delete})
        b->Enable(false);

    auto* closing = new wxStdDialogButtonSizer;
    top->Add(closing, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* finished = new wxButton(this, wxID_OK, _("Finished"));
    closing->AddButton(finished);
    // The cancel id leaves closing to wxDialog itself. It takes nothing back: the commands have
    // already written to the database by then.
    closing->AddButton(new wxButton(this, wxID_CANCEL, _("Abandon")));
    // Realize puts the buttons in the platform's order and must come after both have been added.
    closing->Realize();

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &Categories::OnSelectionChanged, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &Categories::OnActivated, this);
    // This event comes with typing and with SetValue but not with ChangeValue. The methods below
    // choose between the two according to whether OnNameChanged should run.
    m_name->Bind(wxEVT_TEXT, &Categories::OnNameChanged, this);
    m_add->Bind(wxEVT_BUTTON, &Categories::OnAdd, this);
    m_modify->Bind(wxEVT_BUTTON, &Categories::OnModify, this);
    m_move->Bind(wxEVT_BUTTON, &Categories::OnMove, this);
    m_replace->Bind(wxEVT_BUTTON, &Categories::OnReplace, this);
    m_delete->Bind(wxEVT_BUTTON, &Categories::OnDelete, this);
    // The handler does not skip the event, so wxDialog's own OK handling does not run after it and
    // OnFinished must end the dialog itself.
    finished->Bind(wxEVT_BUTTON, &Categories::OnFinished, this);
}

// Replace mode's fields, their labels and the arrow are made the first time it is entered: most
// openings never enter it, and hidden controls cost an opening nearly as much as shown ones. They
// take the places and the keyboard order they would have had if made with the others.
void Categories::CreateReplaceControls() {
    // They are born in the dialog's font, as the others were.
    m_originalLabel = new wxStaticText(this, wxID_STATIC, _("Original"));
    m_left->Add(m_originalLabel, 0, wxALL, 5);
    m_original = new wxTextCtrl(this, ID_ORIGINAL, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
    m_left->Add(m_original, 0, wxALL, 5);

    // The arrow stands between the two trees: the original category on the left is replaced by
    // the new one on the right. Its room is kept while it is hidden, so that the dialog is sized
    // for it and its coming takes nothing from the second tree.
    m_arrow = new wxBitmapButton(this, ID_ARROW, CompiledBitmap("right.xpm"));
    m_arrow->SetToolTip(_("Replace"));
    // Index 1 lies between the left column at 0 and the right column, which moves from 1 to 2.
    m_trees->Insert(1, m_arrow, 0, wxALIGN_CENTER_VERTICAL | wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 5);
    m_secondTree = new wxTreeCtrl(this, ID_SECOND_TREE, wxDefaultPosition, wxSize(300, 200),
                                  wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    GiveTreeItemsFont(m_secondTree, m_font.Shown());
    m_right->Add(m_secondTree, 1, wxEXPAND | wxALL, 5);
    m_secondTree->Bind(wxEVT_TREE_SEL_CHANGED, &Categories::OnSecondSelectionChanged, this);
    m_newLabel = new wxStaticText(this, wxID_STATIC, _("New"));
    m_right->Add(m_newLabel, 0, wxALL, 5);
    m_new = new wxTextCtrl(this, ID_NEW, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
    m_right->Add(m_new, 0, wxALL, 5);

    // Controls made this late would come after the buttons in keyboard order. Each one is moved
    // behind the one before it, starting from the name field, so the chain ends with the new
    // category's field just ahead of Add.
    wxWindow* previous = m_name;
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_originalLabel, m_original, m_arrow, m_secondTree,
                                                        m_newLabel, m_new}) {
        w->MoveAfterInTabOrder(previous);
        previous = w;
    }
    m_arrow->Bind(wxEVT_BUTTON, &Categories::OnArrow, this);
}

// wxDialog calls this as it initialises, before the user can act, so what the opener put into DTX
// is taken up here and not in the constructor.
bool Categories::TransferDataToWindow() {
    if (DTX.Font.IsOk()) m_font.Follow(this, DTX.Font);
    m_firstLetter = m_doubleClicked = false;
    RebuildTree(wxString());
    // The hint is greyed for a picker because ActivateSelection ignores double clicks there.
    m_hint->Enable(!DTX.PickerMode);
    DTX.Changed = false;
    // The dialog is on screen by now: sized again only when its controls need other room.
    if (NeedsResizing(this)) GetSizer()->SetSizeHints(this);
    Layout();
    return true;
}

// Fills the main tree from the list and selects the given path, or the root when that path is no
// longer there. Through SelectPath it also resets the level, the name field and the buttons, so
// commands need not do that themselves.
void Categories::RebuildTree(const wxString& selectPath) {
    wxArrayString none;
    // Without a list the tree is filled from an empty one and shows just its root.
    wxArrayString* list = DTX.CategoryList ? DTX.CategoryList : &none;
    // Selection events raised while the tree is being filled would reach ApplySelection with
    // m_root still holding the previous root; the flag makes OnSelectionChanged drop them.
    m_filling = true;
    m_root = FillCategoryTree(m_tree, _("Categories"), list);
    m_filling = false;
    if (!SelectPath(selectPath)) SelectPath(wxString());
}

// Gives "" for the root, "Food" for a main category and "Food:Bread" for a sub-category. It looks
// one parent up and no further, so it relies on the tree having two levels.
wxString Categories::PathOf(wxTreeCtrl* tree, wxTreeItemId item) const {
    if (!item.IsOk() || item == tree->GetRootItem()) return wxString();
    const wxTreeItemId parent = tree->GetItemParent(item);
    if (!parent.IsOk() || parent == tree->GetRootItem()) return tree->GetItemText(item);
    return tree->GetItemText(parent) + ":" + tree->GetItemText(item);
}

// The reverse of PathOf: an empty path gives the root, and a path the tree does not hold gives an
// invalid id, which callers test with IsOk.
wxTreeItemId Categories::FindPath(wxTreeCtrl* tree, const wxString& path) const {
    const wxTreeItemId root = tree->GetRootItem();
    if (path.empty() || !root.IsOk()) return root;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId main = tree->GetFirstChild(root, cookie); main.IsOk();
         main = tree->GetNextChild(root, cookie)) {
        if (PathOf(tree, main) == path) return main;
        // The inner loop needs its own cookie, since the outer one still holds the position among
        // the main categories.
        wxTreeItemIdValue subCookie;
        for (wxTreeItemId sub = tree->GetFirstChild(main, subCookie); sub.IsOk();
             sub = tree->GetNextChild(main, subCookie))
            if (PathOf(tree, sub) == path) return sub;
    }
    return wxTreeItemId();
}

bool Categories::SelectPath(const wxString& path) {
    const wxTreeItemId item = FindPath(m_tree, path);
    if (!item.IsOk()) return false;
    // The event is suppressed and ApplySelection called directly, so the state is set once, even
    // when the item was already selected and the tree would send no event.
    m_filling = true;
    m_tree->SelectItem(item);
    m_filling = false;
    m_tree->EnsureVisible(item);
    ApplySelection(item);
    return true;
}

// The second tree must exist, so replace mode has to have been entered first. The handler is
// called by hand in case selecting sends no event; running it twice for one item gives the same
// result.
bool Categories::SelectSecondPath(const wxString& path) {
    const wxTreeItemId item = FindPath(m_secondTree, path);
    if (!item.IsOk()) return false;
    m_secondTree->SelectItem(item);
    wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, m_secondTree, item);
    OnSecondSelectionChanged(event);
    return true;
}

void Categories::OnSelectionChanged(wxTreeEvent& event) {
    if (m_filling) return;
    ApplySelection(event.GetItem());
}

// Brings the level, the path, the labels and the buttons into line with the selected item. It also
// empties the name field, so text typed for one category is not applied to another.
void Categories::ApplySelection(wxTreeItemId item) {
    if (!item.IsOk()) return;
    m_selected = item;
    const wxString attachment = _("Attachment: ");
    if (item == m_root) {
        m_level = Level::Root;
        m_selectedPath.clear();
        m_replace->Enable(false);
        m_move->Enable(false);
        m_attachment->SetLabelText(attachment + m_tree->GetItemText(m_root));
        m_name->Enable(true);
    } else {
        m_replace->Enable(true);
        m_selectedPath = PathOf(m_tree, item);
        if (m_tree->GetItemParent(item) == m_root) {
            m_level = Level::Main;
            m_attachment->SetLabelText(attachment + m_tree->GetItemText(item));
            m_name->Enable(true);
            m_move->Enable(false);
        } else {
            m_level = Level::Sub;
            m_attachment->SetLabel(wxString());
            // A picker adds only under the root or a main category.
            m_name->Enable(!DTX.PickerMode);
            // Moving needs a sub-category and is ruled out in replace mode. Picker mode does not
            // rule it out, which is one reason PickCategory reports whether anything besides
            // additions was run.
            m_move->Enable(!m_replaceMode);
        }
    }
    m_doubleClicked = false;
    // ChangeValue sends no text event, so OnNameChanged does not run and the buttons have to be
    // updated explicitly below.
    m_name->ChangeValue(wxString());
    m_firstLetter = false;
    UpdateButtons();
}

// An empty field offers Delete, and a filled one offers Add or Modify according to the level, so
// Delete is never enabled here together with either of them.
void Categories::UpdateButtons() {
    const bool empty = m_name->GetValue().empty();
    const bool editable = !m_replaceMode;
    if (empty) {
        m_add->Enable(false);
        m_modify->Enable(false);
        m_delete->Enable(m_level != Level::Root && !DTX.PickerMode);
        return;
    }
    m_delete->Enable(false);
    switch (m_level) {
    case Level::Root:
        m_add->Enable(editable);
        m_modify->Enable(false);
        break;
    case Level::Main:
        // Text typed under a main category is a new sub-category, unless a double click brought
        // the category's own name into the field; then it is a new name for it.
        m_add->Enable(editable && !m_doubleClicked);
        m_modify->Enable(editable && m_doubleClicked && !DTX.PickerMode);
        break;
    case Level::Sub:
        m_add->Enable(false);
        // Nothing can be added below a sub-category, so typed text can only be its new name, with
        // or without a double click.
        m_modify->Enable(editable && !DTX.PickerMode);
        break;
    }
}

void Categories::OnNameChanged(wxCommandEvent&) {
    const wxString text = m_name->GetValue();
    // The first letter is capitalised once: "f" becomes "F", and the flag then leaves the text
    // alone until the field has been emptied.
    if (text.length() == 1 && !m_firstLetter) {
        m_firstLetter = true;
        m_name->ChangeValue(wxString(UpperChar(text[0])));
        // Replacing the value can put the cursor at the start, where the second letter would land
        // before the first.
        m_name->SetInsertionPointEnd();
    }
    if (text.empty()) m_firstLetter = false;
    UpdateButtons();
}

void Categories::ActivateSelection() {
    if (DTX.PickerMode || !m_selected.IsOk() || m_selected == m_root) return;
    // The flag comes first: the text event then offers Modify instead of Add.
    m_doubleClicked = true;
    // Marks the first letter as already handled, so that a stored one-letter name is shown as it
    // is and not capitalised.
    m_firstLetter = true;
    // SetValue is needed here, not ChangeValue: its text event is what runs OnNameChanged and so
    // updates the buttons.
    m_name->SetValue(m_tree->GetItemText(m_selected));
    m_name->SetInsertionPointEnd();
}

void Categories::OnActivated(wxTreeEvent&) {
    ActivateSelection();
}

void Categories::ShowMessage(const wxString& text) {
    wxMessageBox(text, _("Message"), wxOK, this);
}

void Categories::ShowFailure(const wxString& what, const wxString& error) {
    ShowMessage(what + "\n\n" + error);
}

void Categories::OnAdd(wxCommandEvent&) {
    if (!DTX.YearDatabase || !DTX.CategoryList) return;
    if (m_level == Level::Sub || !m_selected.IsOk()) {
        ShowMessage(_("Only 2 levels"));
        return;
    }
    // An empty main name asks for a new main category; sub-categories were turned away above, so
    // only the root reaches that case.
    const wxString main = m_level == Level::Main ? m_selectedPath : wxString();
    DialogQuestions questions(this);
    CategoryAddOutcome added;
    try {
        added = AddCategory(*DTX.YearDatabase, *DTX.CategoryList, main, m_name->GetValue(), questions);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(_("The category was not added:"), e.GetMessage());
        return;
    }
    if (added.status == CategoryAddStatus::AlreadyExists) {
        ShowMessage(Fill(_("Category '*' already exists"), {{'*', added.name}}));
        return;
    }
    // Any other outcome ends without a message, leaving the typed text and the selection as they
    // were.
    if (added.status != CategoryAddStatus::Added) return;
    DTX.Additions.push_back(added);
    m_doubleClicked = false;
    // A doubled path in the outcome counts as a change the opener must show, unlike a plain
    // addition.
    if (!added.doubledPath.empty()) DTX.Changed = true;
    if (DTX.AddedCategories) DTX.AddedCategories->Add(added.name);
    DTX.ChosenCategory = added.name;
    // The main category stays selected, so that its next sub-category can be typed at once.
    RebuildTree(added.name.Contains(":") ? MainOfCategory(added.name) : wxString());
    // The parent is selected and not the new item, so its branch has to be opened for the addition
    // to be seen.
    m_tree->EnsureVisible(FindPath(m_tree, added.name));
}

// Pickers do not get this far: PickCategory sets picker mode and gives neither the general
// database nor the file list.
void Categories::OnModify(wxCommandEvent&) {
    if (DTX.PickerMode || !DTX.YearDatabase || !DTX.GeneralDatabase || !DTX.DatabaseFileList ||
        !DTX.CategoryList || m_level == Level::Root)
        return;
    const wxString typed = m_name->GetValue();
    if (typed.empty()) return;
    m_doubleClicked = false;
    const wxString oldName = m_selectedPath;
    // The field holds one level's name only: typing "Bakery" over "Food:Bread" gives
    // "Food:Bakery", while for a main category the typed text is the whole path.
    const wxString newName = m_level == Level::Main ? typed : MainOfCategory(m_selectedPath) + ":" + typed;
    // Set before the attempt, so a rename that fails part-way also counts as work that replaying
    // the additions cannot reproduce.
    DTX.OtherCommands = true;
    CategoryRenameOutcome renamed;
    {
        // Every year is written: one another program reads keeps the change waiting, under the box.
        const std::unique_ptr<PleaseWaitScope> wait =
            PleaseWaitScope::OverMainWindowOf(this, _("Changing the name in every year"));
        renamed = RenameCategoryInAllYears(*DTX.GeneralDatabase, *DTX.YearDatabase, DTX.YearFile,
                                           *DTX.DatabaseFileList, *DTX.CategoryList, oldName, newName);
    }
    if (renamed.noYearFile) {
        ShowMessage(_("No yearly file of the data folder was found: nothing was renamed."));
    } else if (!renamed.ok) {
        wxString years;
        for (const wxString& file : renamed.unchangedFiles)
            years += file + "\n";
        ShowFailure(_("The category could not be renamed. These years were left unchanged:") + "\n\n" + years,
                    renamed.error);
    } else {
        DTX.Changed = true;
    }
    // Tested apart from the rename's own result, as either can fail without the other; the user
    // may then see two messages.
    if (!renamed.reopened)
        ShowFailure(Fill(_("The year's file '*' could not be opened again:"), {{'*', DTX.YearFile}}),
                    renamed.reopenError);
    RebuildTree(renamed.ok ? newName : oldName);
    m_modify->Enable(false);
}

void Categories::OnMove(wxCommandEvent&) {
    if (m_level != Level::Sub || !DTX.YearDatabase || !DTX.CategoryList) return;
    // Disabled while the picker is open. Cancelling enables it again here; on the other ways out
    // RebuildTree sets it through ApplySelection.
    m_move->Enable(false);
    const wxString oldMain = MainOfCategory(m_selectedPath);
    const wxString sub = m_selectedPath.AfterFirst(':');
    wxArrayString targets = CategoryMoveTargets(*DTX.CategoryList, oldMain, _("Account to account transfer"));
    SelectCategory picker(this, _("Select category"), wxDefaultPosition, wxSize(400, 300), DTX.Font);
    picker.DTX.Font = DTX.Font;
    // The picker is given a pointer to this local list, which therefore has to live until
    // ShowModal has returned.
    picker.DTX.Names = &targets;
    if (picker.ShowModal() != wxID_OK || picker.DTX.Name.empty()) {
        m_move->Enable(true);
        return;
    }
    const wxString newMain = picker.DTX.Name;
    DTX.OtherCommands = true;
    try {
        MoveSubCategory(*DTX.YearDatabase, *DTX.CategoryList, oldMain, sub, newMain);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(_("The category could not be moved:"), e.GetMessage());
        RebuildTree(m_selectedPath);
        return;
    }
    DTX.Changed = true;
    // "Food:Bread" moved to "Household" is selected again as "Household:Bread", before the message
    // appears, so the tree behind it already shows the result.
    RebuildTree(newMain + ":" + sub);
    ShowMessage(Fill(_("'*' was detached from '!' and attached to '?'"),
                     {{'*', sub}, {'!', oldMain}, {'?', newMain}}));
}

// Switches the dialog to its two-tree layout. Nothing sets the flag back, so the mode lasts as
// long as the dialog; pressing Replace again just starts with another original category.
void Categories::OnReplace(wxCommandEvent&) {
    if (m_level == Level::Root || !DTX.CategoryList) return;
    m_replaceMode = true;
    // The arrow stands for the whole group: the replace controls are created together, so one null
    // check covers them.
    if (!m_arrow) CreateReplaceControls();
    FillCategoryTree(m_secondTree, _("Categories"), DTX.CategoryList);
    m_secondTree->Show();
    // OnSecondSelectionChanged ignores the root, so no replacement is chosen yet.
    m_secondTree->SelectItem(m_secondTree->GetRootItem());
    m_add->Enable(false);
    m_modify->Enable(false);
    m_move->Enable(false);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_hint, m_attachment, m_name})
        w->Hide();
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_originalLabel, m_original, m_newLabel, m_new})
        w->Show();
    // The original is fixed at this press. Selecting another category in the main tree does not
    // change the field, but it enables Replace, and pressing that takes the new path.
    m_original->ChangeValue(m_selectedPath);
    m_new->ChangeValue(wxString());
    m_arrow->Hide();
    // The visible controls have changed, so the dialog's minimum size is worked out again before
    // it is laid out and centred.
    GetSizer()->SetSizeHints(this);
    Layout();
    Fit();
    Centre();
    Refresh();
    m_delete->Enable(false);
}

void Categories::OnSecondSelectionChanged(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || item == m_secondTree->GetRootItem()) return;
    // The next step is the arrow, which carries the replacement out; Replace becomes available
    // again with a new selection in the main tree.
    m_replace->Enable(false);
    m_new->ChangeValue(PathOf(m_secondTree, item));
    // A category cannot replace itself: with "Food:Bread" in both fields the arrow stays hidden.
    m_arrow->Show(!m_new->GetValue().empty() && m_new->GetValue() != m_original->GetValue());
    Layout();
}

// Works from the two text fields and not from the tree selections. They can be typed in without
// passing through OnSecondSelectionChanged, so the conditions for showing the arrow are tested
// again here.
void Categories::OnArrow(wxCommandEvent&) {
    const wxString original = m_original->GetValue();
    const wxString replacement = m_new->GetValue();
    if (!DTX.YearDatabase || !DTX.CategoryList || original.empty() || replacement.empty() ||
        original == replacement)
        return;
    if (wxMessageBox(_("Replace the original category by the new category?"), wxEmptyString, wxYES_NO,
                     this) != wxYES)
        return;
    DialogQuestions questions(this);
    CategoryReplaceOutcome replaced;
    DTX.OtherCommands = true;
    try {
        replaced = ReplaceCategory(*DTX.YearDatabase, *DTX.CategoryList, original, replacement, questions);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(_("The category could not be replaced:"), e.GetMessage());
        return;
    }
    DTX.Changed = true;
    // Replacing has two steps, and the second can fail alone: the transactions are refiled but the
    // old category remains, so this is reported without being treated as a failed replacement.
    if (!replaced.removalError.empty())
        ShowFailure(_("The transactions use the new category, but the original one could not be removed:"),
                    replaced.removalError);
    // Both trees show the list as it now is.
    RebuildTree(replaced.removed ? wxString() : original);
    FillCategoryTree(m_secondTree, _("Categories"), DTX.CategoryList);
    m_secondTree->SelectItem(m_secondTree->GetRootItem());
    // With the original gone its field is emptied, and OnArrow's test for empty names then stops a
    // second run. If the category was kept, its name stays.
    if (replaced.removed) m_original->ChangeValue(wxString());
    m_new->ChangeValue(wxString());
    m_arrow->Hide();
    Layout();
}

void Categories::OnDelete(wxCommandEvent&) {
    if (DTX.PickerMode || m_level == Level::Root || !DTX.YearDatabase || !DTX.CategoryList) return;
    m_doubleClicked = false;
    // A copy is needed: RebuildTree selects the root, which clears m_selectedPath, and the path is
    // still used after that.
    const wxString path = m_selectedPath;
    DialogQuestions questions(this);
    CategoryDeleteOutcome deleted;
    DTX.OtherCommands = true;
    try {
        deleted = DeleteCategory(*DTX.YearDatabase, *DTX.CategoryList, path, questions);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(_("The category could not be deleted:"), e.GetMessage());
        return;
    }
    // Nothing was removed, so the tree and its selection can stay.
    if (!deleted.deleted) return;
    RebuildTree(wxString());
    GiveNewCategoriesToPrototypes(deleted, path);
}

void Categories::GiveNewCategoriesToPrototypes(const CategoryDeleteOutcome& deleted, const wxString& path) {
    if (!deleted.prototypes.empty()) {
        ShowMessage(Fill(_("A new category must be attributed to transaction prototypes which use '*'"),
                         {{'*', path}}));
        // One editor is opened per prototype, one after another. Its result is not looked at, so
        // leaving one without a choice simply goes on to the next.
        for (const PrototypeRow& row : deleted.prototypes) {
            Prototype dialog(this, _("Prototype"), wxDefaultPosition, wxSize(400, 300));
            PrototypeDTX& data = dialog.Data;
            data.Database = DTX.YearDatabase;
            data.ThirdParty = row.thirdParty;
            data.Instrument = row.instrument;
            data.Category = path;
            data.Categories = DTX.CategoryList;
            data.Font = DTX.Font;
            data.KeepTreeUnselected = true;
            if (DTX.Lists) data.UseSharedListsWhereUnset(*DTX.Lists);
            dialog.ShowModal();
        }
    }
    // The four lists are parallel: they are read again together, never edited one at a time.
    if (!DTX.Lists) return;
    // This reload also runs when no prototype used the category, and after the editors have
    // closed, so that their changes are included.
    try {
        LoadPrototypeLists(*DTX.YearDatabase, DTX.Lists->prototypeThirdParties,
                           DTX.Lists->prototypeInstruments, DTX.Lists->prototypeCategories,
                           DTX.Lists->prototypeBanks);
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(_("The transaction prototypes could not be read again:"), e.GetMessage());
    }
}

void Categories::OnFinished(wxCommandEvent&) {
    // In budget mode the selected category is the answer only if nothing was added; otherwise the
    // last addition, already stored by OnAdd, stands. With the root selected and nothing added the
    // answer is empty.
    if (DTX.BudgetMode && DTX.AddedCategories && DTX.AddedCategories->empty() && m_level != Level::Root)
        DTX.ChosenCategory = m_selectedPath;
    EndModal(wxID_OK);
}

CategoryPickerResult PickCategory(wxWindow* parent, wxSQLite3Database& yearDb, wxArrayString& categories,
                                  const wxFont& font, const wxString& dataFolder, bool budgetMode) {
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    wxArrayString added;
    Categories dialog(parent, _("Categories"), font);
    CategoriesDTX& dtx = dialog.DTX;
    dtx.YearDatabase = &yearDb;
    dtx.CategoryList = &categories;
    dtx.Font = font;
    dtx.DataFolder = dataFolder;
    dtx.PickerMode = true;
    dtx.BudgetMode = budgetMode;
    // Given in budget mode only, where OnFinished tests whether this list is empty to learn if
    // anything was added.
    if (budgetMode) dtx.AddedCategories = &added;
    CategoryPickerResult result;
    const bool finished = dialog.ShowModal() == wxID_OK;
    // Read before the test for Finished, because additions are written at once and the opener has
    // to know of them after Abandon too.
    result.additions = dialog.DTX.Additions;
    result.onlyAdditions = !dialog.DTX.OtherCommands;
    // After Abandon the category stays empty and changed stays false, whatever the dialog
    // recorded.
    if (!finished) return result;
    result.finished = true;
    result.category = dialog.DTX.ChosenCategory;
    result.changed = dialog.DTX.Changed;
    return result;
}
