// The account picker: a list of account names, OK ("&OK") and "Abandon". The opener fills a
// ChoixCompteDTX, copies it into the dialog's own with CopyFrom, shows the dialog modally and,
// after wxID_OK, copies it back; chosenAccount then holds the name picked.
#pragma once

#include "common/gui/FontHelpers.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/object.h>

class wxButton;
class wxCommandEvent;
class wxListBox;
class wxSQLite3Database;

class ChoixCompteDTX : public wxObject {
public:
    void CopyFrom(const ChoixCompteDTX& other);

    wxSQLite3Database* database = nullptr;   // the open yearly database; the picker does not use it
    wxString titleDetail;                    // replaces "*" in "Selection of account (*)"
    wxFont secondFont;                       // carried along, not applied
    wxString chosenAccount;                  // the result
    wxString excludedAccount;                // left out of the list (case ignored); empty for none
    wxFont dialogFont;                       // applied to the whole dialog
    const wxArrayString* accounts = nullptr; // the names offered, in display order; not owned
    wxString title;                          // when not empty, the dialog's title

private:
    wxDECLARE_DYNAMIC_CLASS(ChoixCompteDTX);
};

class ChoixCompte : public wxDialog {
public:
    enum { ID_DIALOG = 10129, ID_LIST = 10130 };

    ChoixCompte(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), const wxFont& font = wxNullFont);

    ChoixCompteDTX& Data() { return m_data; }
    wxListBox* AccountList() const { return m_list; }
    wxButton* OkButton() const { return m_ok; }

    bool TransferDataToWindow() override;

private:
    DialogFont m_font; // the font the controls were created in
    void CreateControls();
    void OnSelect(wxCommandEvent& event);
    void OnDoubleClick(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    bool TakeSelection();

    ChoixCompteDTX m_data;
    wxListBox* m_list = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;

    wxDECLARE_CLASS(ChoixCompte);
    wxDECLARE_EVENT_TABLE();
};
