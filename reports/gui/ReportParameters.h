// The scope of a report or of a budget command: every account, one account or a group of accounts;
// for a report by third parties every third party, one or a group; for a report by categories every
// category, one or a group. The plus buttons open the group editor on the frame's group lists.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/treebase.h>

class wxBitmapButton;
class wxButton;
class wxGridBagSizer;
class wxListBox;
class wxRadioButton;
class wxSQLite3Database;
class wxTreeCtrl;
class wxTreeEvent;

struct ReportParametersDTX {
    wxSQLite3Database* Database = nullptr;
    bool UseCheckingAccounts = false; // in budget mode: the checking accounts, not those with a budget
    wxFont Font;
    wxArrayString* AccountsList = nullptr;
    wxArrayString* CategoriesList = nullptr;
    wxArrayString* AccountGroupsList = nullptr;
    wxArrayString* CategoryGroupsList = nullptr;
    wxArrayString* ThirdPartyGroupsList = nullptr;
    wxArrayString* ThirdPartiesList = nullptr;
    // What the group editor needs beside the lists: the kind words and the stored currencies.
    wxArrayString* GroupKindWords = nullptr;
    wxArrayString* CurrencyCodes = nullptr;
    bool BudgetMode = false;
    bool ByCategories = false;
    bool ByThirdParties = false;
    // Results. The accounts: {"__AllAccounts__"}, one name, or a group's members.
    std::vector<wxString> Account;
    wxString AccountTitle; // the account or the group's name; empty for every account
    wxString Category;     // "__AllCategories__", "Main%", "Main:Sub" or a category group's name
    wxString ThirdParty;   // "__AllTiers__", a third party, or a group's name followed by "%"
    bool SecondIsGroup = false; // the third party or category is a group's (a name may end in "%")
    wxString Title;        // replaces the dialog's title when not empty

    void CopyFrom(const ReportParametersDTX& other) { *this = other; }
};

class ReportParameters : public wxDialog {
public:
    enum {
        ID_DIALOG = 10479,
        ID_ALL_ACCOUNTS = 10480,
        ID_SELECTED_ACCOUNT = 10481,
        ID_CONSOLIDATED = 10482,
        ID_ACCOUNT_LIST = 10483,
        ID_ACCOUNT_GROUPS = 10484,
        ID_ACCOUNT_PLUS = 10485,
        ID_SECOND_PLUS = 10486,
        ID_ALL_PARTIES = 10487,
        ID_SELECTED_PARTY = 10488,
        ID_GROUPED_PARTIES = 10489,
        ID_PARTY_LIST = 10490,
        ID_PARTY_GROUPS = 10491,
        ID_ALL_CATEGORIES = 10492,
        ID_SELECTED_CATEGORY = 10493,
        ID_GROUPED_CATEGORIES = 10494,
        ID_CATEGORY_TREE = 10495,
        ID_CATEGORY_GROUPS = 10496,
        ID_OK = 5100,
        ID_ABANDON = 5101,
    };

    ReportParameters(wxWindow* parent, const wxString& title, const wxSize& size = wxSize(100, 300));

    ReportParametersDTX Data;
    bool TransferDataToWindow() override;
    // In budget mode without any budget the message is shown and the dialog ends with 5101 at once.
    int ShowModal() override;
    // The opener of a report by categories hides the account choice when there is one account.
    void HideAccountChoice();

    wxRadioButton* AccountRadio(int id) const;
    wxRadioButton* SecondRadio(int id) const;
    wxListBox* AccountList() const { return m_accountList; }
    wxTreeCtrl* AccountGroupTree() const { return m_accountGroups; }
    wxListBox* PartyList() const { return m_partyList; }
    wxTreeCtrl* PartyGroupTree() const { return m_partyGroups; }
    wxTreeCtrl* CategoryTree() const { return m_categoryTree; }
    wxTreeCtrl* CategoryGroupTree() const { return m_categoryGroups; }
    wxBitmapButton* AccountPlusButton() const { return m_accountPlus; }
    wxBitmapButton* SecondPlusButton() const { return m_secondPlus; }
    wxButton* OkButton() const { return m_ok; }

private:
    void CreateControls();
    bool NoBudgetDefined();
    // Creating a budget when the file has no account a budget is made for.
    bool NoBudgetableAccount();
    void FillBudgetAccounts();
    void FillTree(wxTreeCtrl* tree, wxArrayString* rows);
    bool IsGroupItem(wxTreeCtrl* tree, const wxTreeItemId& item) const;
    void ShowAccountControls(bool list, bool groups);
    void ShowSecondControls(bool list, bool groups);
    void Relayout();
    void UpdateOk();
    void OpenGroupEditor(int kind, wxArrayString* sourceNames, wxArrayString* groupRows,
                         const wxString& sourceCaption, const wxString& groupCaption);
    void Unselect(wxTreeCtrl* tree);

    void OnAccountRadio(wxCommandEvent& event);
    void OnSecondRadio(wxCommandEvent& event);
    void OnAccountSelected(wxCommandEvent& event);
    void OnAccountGroupSelected(wxTreeEvent& event);
    void OnPartySelected(wxCommandEvent& event);
    void OnPartyGroupSelected(wxTreeEvent& event);
    void OnCategorySelected(wxTreeEvent& event);
    void OnCategoryGroupSelected(wxTreeEvent& event);
    void OnAccountPlus(wxCommandEvent& event);
    void OnSecondPlus(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnAbandon(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxGridBagSizer* m_sizer = nullptr;
    wxRadioButton* m_allAccounts = nullptr;
    wxRadioButton* m_selectedAccount = nullptr;
    wxRadioButton* m_consolidated = nullptr;
    wxListBox* m_accountList = nullptr;
    wxTreeCtrl* m_accountGroups = nullptr;
    wxBitmapButton* m_accountPlus = nullptr;
    wxRadioButton* m_allSecond = nullptr;
    wxRadioButton* m_selectedSecond = nullptr;
    wxRadioButton* m_groupedSecond = nullptr;
    wxListBox* m_partyList = nullptr;
    wxTreeCtrl* m_partyGroups = nullptr;
    wxTreeCtrl* m_categoryTree = nullptr;
    wxTreeCtrl* m_categoryGroups = nullptr;
    wxBitmapButton* m_secondPlus = nullptr;
    wxButton* m_ok = nullptr;

    std::vector<wxString> m_groupAccounts; // members of the account group chosen in the tree
    wxString m_groupName;
    wxString m_partyGroup, m_categoryGroup; // the group chosen in the second column's group tree
    bool m_quiet = false;                   // selection changes made by the dialog itself

    wxDECLARE_EVENT_TABLE();
};
