// The third parties manager: lists every third party of the open year with its information, adds,
// renames (in every year), annotates and deletes them, and jumps to a first letter.
#pragma once

#include "common/gui/FontHelpers.h"
#include "reference/ThirdParties.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxBitmapButton;
class wxListEvent;
class wxButton;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;
class ReferenceList;

class GestionTiersDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    wxColour OddRowColour{220, 255, 255};
    wxColour EvenRowColour{255, 220, 220};
    bool Changed = false;                      // out: a name or an information was changed
    wxArrayString* ThirdParties = nullptr;     // the shared list, edited in place
    wxArrayString* DatabaseFileList = nullptr; // every "*.db" file of the data folder
    wxFont Font;
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxString YearFile; // the open year's file, for the yearly connection closed around a change

    void CopyFrom(const GestionTiersDTX& other);
};

class GestionTiers : public wxDialog {
public:
    enum {
        ID_DIALOG = 10229,
        ID_LETTER = 10230,
        ID_LIST = 10231,
        ID_NAME = 10232,
        ID_INFO = 10233,
        ID_ADD = 10234,
        ID_MODIFY = 10235,
        ID_DELETE = 10236,
    };

    // With a font, the dialog takes it before its controls exist, and they take it from the dialog
    // (DTX.Font is that font); a different DTX.Font is applied when the dialog is filled.
    GestionTiers(wxWindow* parent, const wxString& title, const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    GestionTiersDTX DTX;

    // For the tests: what a user sees and does.
    ReferenceList* List() const { return m_list; }
    wxTextCtrl* NameField() const { return m_name; }
    wxTextCtrl* InfoField() const { return m_info; }
    wxButton* AddButton() const { return m_add; }
    wxButton* ModifyButton() const { return m_modify; }
    wxButton* DeleteButton() const { return m_delete; }
    wxStaticText* CountText() const { return m_count; }
    void RightClickRow(long row);
    void JumpToLetter(wxUniChar letter);

private:
    void CreateControls();
    wxString CellText(long row, long column) const;
    void ShowList();
    void ClearFields();
    void Unselect();
    void UpdateButtons();

    void OnLetter(wxCommandEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnNameChanged(wxCommandEvent& event);
    void OnInfoChanged(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    TextRows m_rows{2}; // as the list shows them, in the shared list's order
    long m_selected = -1;
    long m_lastRightClicked = -1;
    wxString m_selectedName;
    wxString m_selectedInfo;
    bool m_nameChanged = false;
    bool m_infoChanged = false;
    int m_jumpOffset = 0;
    DialogFont m_font;

    wxStaticText* m_count = nullptr;
    wxBitmapButton* m_letter = nullptr;
    ReferenceList* m_list = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_info = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_modify = nullptr;
    wxButton* m_delete = nullptr;
};
