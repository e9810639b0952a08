// The groups dialog: groups of categories, of third parties and of accounts, and consolidated
// checking accounts. Every change is stored at once; OK and Abandon differ only in their result.
#pragma once

#include "accounts/GroupStore.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/treebase.h>

class wxBitmapButton;
class wxButton;
class wxChoice;
class wxListBox;
class wxSQLite3Database;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

// What an opener hands to the groups dialog. The lists are the opener's, edited in place; a list
// left null is absent.
class CompositesDTX : public wxObject {
public:
    wxSQLite3Database* YearDb = nullptr;
    wxString SourceCaption; // the translated "Categories" shows the category tree
    wxString GroupCaption;
    wxArrayString* SourceNames = nullptr;  // candidates of kinds 0 and 1
    wxArrayString* GroupEntries = nullptr; // the stored rows of the kind, kept sorted
    wxString KindWord;                     // one of GroupKindWords: the kind, and the title
    wxArrayString* GroupKindWords = nullptr;
    wxArrayString* AccountNameList = nullptr; // consolidated accounts created or deleted join or leave it
    wxArrayString* AccountTypeList = nullptr; // parallel to AccountNameList
    wxString GroupNameLabel;
    wxString GroupName; // in: the consolidated account to edit; out: the one created last
    wxArrayString* CurrencyCodes = nullptr;
    wxFont ApplicationFont;

    void CopyFrom(const CompositesDTX& other);
};

class Composites : public wxDialog {
public:
    enum {
        ID_DIALOG = 10165,
        ID_CURRENCY = 10166,
        ID_SOURCE_TREE = 10167,
        ID_SOURCE_LIST = 10168,
        ID_ADD_MEMBER = 10169,
        ID_GROUP_TREE = 10170,
        ID_GROUP_NAME = 10171,
        ID_NEW_GROUP = 10172,
        ID_DELETE = 10173,
    };

    Composites(wxWindow* parent, const wxString& title);

    CompositesDTX& GetData() { return m_data; }
    bool TransferDataToWindow() override;

    wxTreeCtrl* SourceTree() const { return m_sourceTree; }
    wxListBox* SourceList() const { return m_sourceList; }
    wxTreeCtrl* GroupTree() const { return m_groupTree; }
    wxTreeItemId GroupRoot() const { return m_groupRoot; }

private:
    void CreateControls();
    GroupKind Kind() const { return static_cast<GroupKind>(m_kindIndex); }
    bool ListsAccounts() const { return m_kindIndex == 2 || m_kindIndex == 3; }
    void ShowCandidates(const wxArrayString& names);
    void ListCurrency(const wxString& currency);
    // A group of accounts keeps to one currency: its members' one, once it has members.
    void FollowGroupCurrency();
    void UpdateAddMember();
    void ForgetGroupSelection();
    wxTreeItemId FindGroupItem(const wxString& group) const;
    void InsertMembers(const wxTreeItemId& groupItem, const std::vector<wxString>& members);
    void ShowMessage(const wxString& text);
    void ShowFailure(const wxString& error);
    void Relayout();

    void OnCurrencyChosen(wxCommandEvent& event);
    void OnSourceTreeSelected(wxTreeEvent& event);
    void OnSourceListSelected(wxCommandEvent& event);
    void OnGroupSelected(wxTreeEvent& event);
    void OnGroupNameChanged(wxCommandEvent& event);
    void OnAddMember(wxCommandEvent& event);
    void OnNewGroup(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    CompositesDTX m_data;
    int m_kindIndex = -1;
    wxArrayString m_ownCandidates;
    wxArrayString m_ownEntries; // when the opener gives no list of rows
    wxString m_fixedCurrency;   // the currency of a single-currency file
    wxString m_selectedGroup, m_selectedMember;
    bool m_memberSelected = false;
    wxTreeItemId m_sourceRoot, m_groupRoot, m_sourceItem, m_groupItem;
    int m_sourceIndex = -1;

    wxChoice* m_currency = nullptr;
    wxStaticText* m_sourceCaption = nullptr;
    wxStaticText* m_groupCaption = nullptr;
    wxTreeCtrl* m_sourceTree = nullptr;
    wxListBox* m_sourceList = nullptr;
    wxBitmapButton* m_addMember = nullptr;
    wxTreeCtrl* m_groupTree = nullptr;
    wxStaticBox* m_nameBox = nullptr;
    wxTextCtrl* m_groupName = nullptr;
    wxButton* m_newGroup = nullptr;
    wxButton* m_delete = nullptr;

    wxDECLARE_EVENT_TABLE();
};
