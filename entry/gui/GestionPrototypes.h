// The list of every third party's prototype: modifies one through the prototype editor, deletes one,
// and jumps to the first third party of a letter. Every change is written when made.
#pragma once

#include "common/gui/FontHelpers.h"
#include "entry/PrototypeList.h"
#include "entry/Prototypes.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxBitmapButton;
class wxButton;
class wxListEvent;
class wxSQLite3Database;
class ReferenceList;
struct SharedLists;

class GestionPrototypesDTX : public wxObject {
public:
    void CopyFrom(const GestionPrototypesDTX& other);

    wxSQLite3Database* YearDatabase = nullptr;
    wxArrayString* Banks = nullptr;
    bool ShowBank = false; // the displayed account is a "Checking Pro" account
    wxArrayString* TermsEnglish = nullptr;
    wxFont Font;
    wxColour OddRowColour{220, 255, 255};
    wxColour EvenRowColour{255, 220, 220};
    wxArrayString* Categories = nullptr;
    wxArrayString* OfferedInstruments = nullptr;
    wxArrayString* TermsTranslated = nullptr;
    // The instrument labels and names the prototype editor offers (the displayed account's).
    SharedLists* Lists = nullptr;
    // Out: a prototype was deleted or modified. Each change is stored at once, so it stands
    // whichever button closed the list.
    bool Changed = false;
};

class GestionPrototypes : public wxDialog {
public:
    enum {
        ID_DIALOG = 10222,
        ID_LETTER = 10223,
        ID_LIST = 10224,
        ID_MODIFY = 10225,
        ID_DELETE = 10226,
    };

    // With a font, the dialog takes it before its controls exist, and they take it from the dialog
    // (DTX.Font is that font); a different DTX.Font is applied when the dialog is filled.
    GestionPrototypes(wxWindow* parent, const wxString& title, const wxFont& font = wxNullFont);

    bool Show(bool show = true) override;
    bool TransferDataToWindow() override;

    GestionPrototypesDTX DTX;

    // For the tests: what a user sees and does.
    ReferenceList* List() const { return m_list; }
    wxButton* ModifyButton() const { return m_modify; }
    wxButton* DeleteButton() const { return m_delete; }
    int SelectedRow() const { return m_selected; }
    void Select(int row);
    // The right click's deletion: asks first.
    void DeleteWithConfirmation(int row);
    void JumpToLetter(wxChar letter);

private:
    void CreateControls();
    // The list's columns for DTX.ShowBank, and the dialog's size for them.
    void FitColumns();
    wxString CellText(long row, long column) const;
    void ShowRows();
    void DeleteRow(int row);
    void ModifyRow(int row);
    void OnSelected(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnLetter(wxCommandEvent& event);

    TextRows m_rows{4};
    // A row changed in the editor shows its instrument through the catalog.
    std::vector<bool> m_translated;
    int m_selected = -1;
    DialogFont m_font;
    wxBitmapButton* m_letter = nullptr;
    ReferenceList* m_list = nullptr;
    wxButton* m_modify = nullptr;
    wxButton* m_delete = nullptr;
};
