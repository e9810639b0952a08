// The banks list: adds, renames (merging onto an existing bank) and deletes the banks of the
// open year; the shared bank list follows each change.
#pragma once

#include "common/gui/FontHelpers.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxSQLite3Database;
class wxListEvent;
class wxTextCtrl;
class ReferenceList;

class BankDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    wxArrayString* Banks = nullptr; // the shared list, edited in place
    wxFont Font;
};

class Bank : public wxDialog {
public:
    enum {
        ID_DIALOG = 10087,
        ID_LIST = 10088,
        ID_NAME = 10089,
        ID_ADD = 10090,
        ID_MODIFY = 10091,
        ID_DELETE = 10092
    };

    Bank(wxWindow* parent, const wxString& title, const wxSize& size, const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    BankDTX DTX;

    ReferenceList* List() const { return m_list; }
    wxTextCtrl* NameField() const { return m_name; }
    wxButton* AddButton() const { return m_add; }
    wxButton* ModifyButton() const { return m_modify; }
    wxButton* DeleteButton() const { return m_delete; }
    void RightClickRow(long row);

private:
    DialogFont m_font; // the font the controls were created in
    void CreateControls();
    void ShowList();
    void Unselect();
    void UpdateButtons();
    // After Modify or Delete: the list as the table, an empty field, no row selected.
    void EndEdit();

    void OnRightClick(wxListEvent& event);
    void OnNameChanged(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    long m_selected = -1;
    long m_lastRightClicked = -1;
    wxString m_selectedName;
    bool m_capitalised = false;
    bool m_differs = false;

    ReferenceList* m_list = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_modify = nullptr;
    wxButton* m_delete = nullptr;
};
