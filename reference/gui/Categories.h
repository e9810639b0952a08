// The category manager: the two-level category tree of the open year, where categories are added,
// renamed in every year, moved, replaced and deleted. The transaction dialogs and the budget editor
// open it as their category picker (PickCategory).
#pragma once

#include "common/gui/FontHelpers.h"
#include "reference/CategoryEditor.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/treebase.h>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;
struct SharedLists;

class CategoriesDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    bool PickerMode = false;                   // opened by a transaction dialog or the budget editor
    wxArrayString* AddedCategories = nullptr;  // when given, every category added is appended
    bool BudgetMode = false;                   // Finished also hands back the selected category
    wxArrayString* CategoryList = nullptr;     // the shared categories, edited in place
    wxString DataFolder;                       // carried for the openers
    wxArrayString* DatabaseFileList = nullptr; // every "*.db" file of the data folder (Modify)
    wxFont Font;
    wxSQLite3Database* GeneralDatabase = nullptr; // Modify writes every year through it
    wxString YearFile;                            // the open year's file, opened again after Modify
    // The manager's shared lists: the prototype lists Delete reloads and the instruments the
    // prototype editor offers. Pickers give none.
    SharedLists* Lists = nullptr;
    bool Changed = false;    // out: transactions were refiled
    // out: what each Add wrote, in order; and whether another command (Move, Replace, Modify,
    // Delete) was run, whose work AddCategoryAgain cannot make again.
    std::vector<CategoryAddOutcome> Additions;
    bool OtherCommands = false;
    wxString ChosenCategory; // out: the category added last or, for the budget, the one selected

    void CopyFrom(const CategoriesDTX& other);
};

class Categories : public wxDialog {
public:
    enum {
        ID_DIALOG = 10107,
        ID_TREE = 10108,
        ID_NAME = 10109,
        ID_ORIGINAL = 10110,
        ID_ARROW = 10111,
        ID_SECOND_TREE = 10112,
        ID_NEW = 10113,
        ID_ADD = 10114,
        ID_MODIFY = 10115,
        ID_MOVE = 10116,
        ID_REPLACE = 10117,
        ID_DELETE = 10118,
    };

    // Given the font its opener shows, the dialog's controls are created in it and measured once;
    // a DTX.Font set afterwards that differs is applied when the dialog is filled.
    Categories(wxWindow* parent, const wxString& title, const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    CategoriesDTX DTX;

    // What a user sees and does, for the tests.
    wxTreeCtrl* Tree() const { return m_tree; }
    wxTreeCtrl* SecondTree() const { return m_secondTree; }
    // Replace mode's fields and arrow: null until the mode is first entered.
    wxTextCtrl* NameField() const { return m_name; }
    wxTextCtrl* OriginalField() const { return m_original; }
    wxTextCtrl* NewField() const { return m_new; }
    wxStaticText* AttachmentLabel() const { return m_attachment; }
    wxStaticText* Hint() const { return m_hint; }
    wxBitmapButton* ArrowButton() const { return m_arrow; }
    wxButton* AddButton() const { return m_add; }
    wxButton* ModifyButton() const { return m_modify; }
    wxButton* MoveButton() const { return m_move; }
    wxButton* ReplaceButton() const { return m_replace; }
    wxButton* DeleteButton() const { return m_delete; }
    // Selects the item of the path ("" for the root) in the main tree or in the second tree, as a
    // click would; false when the tree does not show it.
    bool SelectPath(const wxString& path);
    bool SelectSecondPath(const wxString& path);
    // A double click on the selected item of the main tree.
    void ActivateSelection();

private:
    enum class Level { Root, Main, Sub };

    void CreateControls();
    void CreateReplaceControls();
    void RebuildTree(const wxString& selectPath);
    void ApplySelection(wxTreeItemId item);
    void UpdateButtons();
    wxString PathOf(wxTreeCtrl* tree, wxTreeItemId item) const;
    wxTreeItemId FindPath(wxTreeCtrl* tree, const wxString& path) const;
    void ShowMessage(const wxString& text);
    void ShowFailure(const wxString& what, const wxString& error);
    void GiveNewCategoriesToPrototypes(const CategoryDeleteOutcome& deleted, const wxString& path);

    void OnSelectionChanged(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnSecondSelectionChanged(wxTreeEvent& event);
    void OnNameChanged(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnMove(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);
    void OnArrow(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnFinished(wxCommandEvent& event);

    DialogFont m_font; // the font the controls were created in
    wxTreeItemId m_root;
    wxTreeItemId m_selected;
    Level m_level = Level::Root;
    wxString m_selectedPath;
    bool m_firstLetter = false;
    bool m_doubleClicked = false;
    bool m_replaceMode = false;
    bool m_filling = false;

    wxBoxSizer* m_trees = nullptr; // the two trees side by side, the arrow between them
    wxBoxSizer* m_left = nullptr;  // the main tree and what stands under it
    wxBoxSizer* m_right = nullptr; // the second tree and what stands under it
    wxTreeCtrl* m_tree = nullptr;
    wxStaticText* m_hint = nullptr;
    wxStaticText* m_attachment = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxStaticText* m_originalLabel = nullptr;
    wxTextCtrl* m_original = nullptr;
    wxBitmapButton* m_arrow = nullptr;
    wxTreeCtrl* m_secondTree = nullptr;
    wxStaticText* m_newLabel = nullptr;
    wxTextCtrl* m_new = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_modify = nullptr;
    wxButton* m_move = nullptr;
    wxButton* m_replace = nullptr;
    wxButton* m_delete = nullptr;
};

// What a category picker hands back to its opener.
struct CategoryPickerResult {
    bool finished = false; // Finished, not Abandon (what was added stays stored either way)
    wxString category;     // the category added last or, in budget mode, the one selected; may be empty
    bool changed = false;  // transactions were refiled: a statement shown must be shown again
    // Every category added (Finished or not), and whether the picker wrote nothing else: then
    // AddCategoryAgain on each makes its whole work again.
    std::vector<CategoryAddOutcome> additions;
    bool onlyAdditions = true;
};

// Opens the category manager as a picker over the opener's connection and its categories list (which
// the picker edits in place and leaves sorted). In budget mode Finished also hands back the
// selected category when nothing was added. Modify and Delete are not offered.
CategoryPickerResult PickCategory(wxWindow* parent, wxSQLite3Database& yearDb, wxArrayString& categories,
                                  const wxFont& font, const wxString& dataFolder, bool budgetMode = false);
