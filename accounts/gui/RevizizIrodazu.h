// The accounts-management dialog: the display order of the accounts, and the addition,
// modification and deletion of accounts.
#pragma once

#include "mainframe/ManagementCommands.h"

#include <vector>

#include "accounts/AccountList.h"
#include "common/gui/FontHelpers.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxBitmapButton;
class wxButton;
class wxListBox;
class wxSQLite3Database;
class CompteDTX;

// What the main window hands to the dialog; the lists are its shared lists, edited in place.
class RevizizIrodazuDTX : public wxObject {
public:
    wxSQLite3Database* YearDb = nullptr;
    wxFont HeaderFont;
    wxArrayString* GroupKindWords = nullptr;
    wxArrayString* CashAccountList = nullptr;
    wxArrayString* ConsolidatedEntries = nullptr;
    wxArrayString* ShareAccountList = nullptr;
    wxArrayString* CurrencyCodes = nullptr;
    wxString DeletedAccount; // out: the last account deleted while the dialog was open
    std::vector<AccountRename> RenamedAccounts; // out: the renames made, in order
    wxArrayString* EnglishTerms = nullptr;
    wxFont ApplicationFont;
    wxSQLite3Database* GeneralDb = nullptr;
    wxArrayString* AccountNameList = nullptr; // every account, in rank order: the list shown
    wxArrayString* TranslatedTerms = nullptr;
    wxArrayString* AccountTypeList = nullptr; // parallel to AccountNameList
    bool CommaSeparator = false;

    void CopyFrom(const RevizizIrodazuDTX& other);
};

class RevizizIrodazu : public wxDialog {
public:
    enum {
        ID_DIALOG = 10215,
        ID_LIST = 10216,
        ID_UP = 10217,
        ID_DOWN = 10218,
        ID_ADD = 10219,
        ID_MODIFY = 10220,
        ID_DELETE = 10221,
    };

    // The controls are created in `font` when it is given (the dialog's ApplicationFont).
    RevizizIrodazu(wxWindow* parent, const wxString& title, const wxFont& font = wxNullFont);

    RevizizIrodazuDTX& GetData() { return m_data; }
    bool TransferDataToWindow() override;

private:
    void CreateControls();
    void ShowOrder();
    void UpdateButtons();
    AccountLists SharedAccountLists() const;
    // What the account dialog gets for both Add and Modify.
    CompteDTX AccountDialogData() const;
    // After the account dialog or the groups dialog changed the shared list.
    void FollowAccountNameList();
    void OpenConsolidated(const wxString& account);
    wxString SelectedName() const;
    void ShowMessage(const wxString& text);

    void OnSelectAccount(wxCommandEvent& event);
    void OnDoubleClickAccount(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnAddAccount(wxCommandEvent& event);
    void OnModifyAccount(wxCommandEvent& event);
    void OnDeleteAccount(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);

    RevizizIrodazuDTX m_data;
    DialogFont m_font; // the font the controls were created in
    AccountOrder m_order;
    bool m_consolidatedSelected = false;

    wxListBox* m_list = nullptr;
    wxBitmapButton* m_up = nullptr;
    wxBitmapButton* m_down = nullptr;
    wxButton* m_modify = nullptr;
    wxButton* m_delete = nullptr;

    wxDECLARE_EVENT_TABLE();
};
