/*
 * Runs the dialog that builds groups of categories, third parties or accounts: candidates on the
 * left, groups with their members on the right. TransferDataToWindow resets everything and fills
 * the candidates for the kind asked, then the selection handlers record what is chosen and
 * UpdateAddMember decides whether it can be added. Adding, creating and deleting go to the
 * database first, and only a successful result is carried into the tree and the opener's lists.
 * These changes are made at once, so Abandon does not undo them.
 */
#include "accounts/gui/Composites.h"

#include "accounts/AccountList.h"
#include "common/gui/CategoryTree.h"
#include "common/gui/EscapeCloses.h"
#include "common/gui/NameList.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/UnchosenList.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

namespace {
// The candidates' list as designed; a longer name widens it.
constexpr int kListWidth = 300;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(Composites, wxDialog)
    EVT_CHOICE(Composites::ID_CURRENCY, Composites::OnCurrencyChosen)
    EVT_TREE_SEL_CHANGED(Composites::ID_SOURCE_TREE, Composites::OnSourceTreeSelected)
    EVT_LISTBOX(Composites::ID_SOURCE_LIST, Composites::OnSourceListSelected)
    EVT_TREE_SEL_CHANGED(Composites::ID_GROUP_TREE, Composites::OnGroupSelected)
    EVT_TEXT(Composites::ID_GROUP_NAME, Composites::OnGroupNameChanged)
    EVT_BUTTON(Composites::ID_ADD_MEMBER, Composites::OnAddMember)
    EVT_BUTTON(Composites::ID_NEW_GROUP, Composites::OnNewGroup)
    EVT_BUTTON(Composites::ID_DELETE, Composites::OnDelete)
wxEND_EVENT_TABLE();
// clang-format on

void CompositesDTX::CopyFrom(const CompositesDTX& other) {
    if (&other == this) return;
    // Lists are copied as pointers, not contents: the dialog edits the opener's own arrays, which
    // must outlive it.
    YearDb = other.YearDb;
    SourceCaption = other.SourceCaption;
    GroupCaption = other.GroupCaption;
    SourceNames = other.SourceNames;
    GroupEntries = other.GroupEntries;
    KindWord = other.KindWord;
    GroupKindWords = other.GroupKindWords;
    AccountNameList = other.AccountNameList;
    AccountTypeList = other.AccountTypeList;
    GroupNameLabel = other.GroupNameLabel;
    GroupName = other.GroupName;
    CurrencyCodes = other.CurrencyCodes;
    ApplicationFont = other.ApplicationFont;
}

Composites::Composites(wxWindow* parent, const wxString& title)
    : wxDialog(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxTAB_TRAVERSAL) {
    // The data is not known yet, so the captions stay empty and the trees bare until
    // TransferDataToWindow.
    CreateControls();
    // Filling swaps the candidates' tree for a list, and the buttons grey themselves once used:
    // the focus they held must not leave the keys reaching nothing.
    KeepFocusInEveryWindow();
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();
}

void Composites::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridBagSizer(5, 5);
    grid->SetEmptyCellSize(wxSize(10, 20));
    top->Add(grid, 1, wxEXPAND | wxALL, 5);

    auto* currencyRow = new wxBoxSizer(wxHORIZONTAL);
    currencyRow->Add(new wxStaticText(this, wxID_STATIC, _("Currency")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                     5);
    m_currency = new wxChoice(this, ID_CURRENCY, wxDefaultPosition, wxSize(100, -1));
    currencyRow->Add(m_currency, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(currencyRow, wxGBPosition(0, 0), wxGBSpan(1, 3));

    const long treeStyle =
        wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN;
    auto* source = new wxBoxSizer(wxVERTICAL);
    m_sourceCaption = new wxStaticText(this, wxID_STATIC, wxString());
    m_sourceTree = new wxTreeCtrl(this, ID_SOURCE_TREE, wxDefaultPosition, wxSize(300, 300), treeStyle);
    m_sourceList = new wxListBox(this, ID_SOURCE_LIST, wxDefaultPosition, wxSize(kListWidth, 300), 0, nullptr,
                                 wxLB_SINGLE);
    // The tree and the list share one place in the layout, and only one of them is shown: the tree
    // for categories, the list for the other kinds.
    KeepUnchosenUntilPicked(m_sourceList);
    m_sourceList->Hide();
    source->Add(m_sourceCaption, 0, wxBOTTOM, 3);
    source->Add(m_sourceTree, 1, wxEXPAND);
    source->Add(m_sourceList, 1, wxEXPAND);
    grid->Add(source, wxGBPosition(1, 0), wxDefaultSpan, wxEXPAND);

    const wxBitmap right = CompiledBitmap("right.xpm");
    m_addMember = new wxBitmapButton(this, ID_ADD_MEMBER, right);
    // The button starts grey and is enabled by UpdateAddMember alone, when both a group and a
    // candidate are chosen.
    m_addMember->SetBitmapDisabled(right.ConvertToDisabled());
    m_addMember->Disable();
    grid->Add(m_addMember, wxGBPosition(1, 1), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);

    auto* groups = new wxBoxSizer(wxVERTICAL);
    m_groupCaption = new wxStaticText(this, wxID_STATIC, wxString());
    m_groupTree = new wxTreeCtrl(this, ID_GROUP_TREE, wxDefaultPosition, wxSize(300, 300), treeStyle);
    groups->Add(m_groupCaption, 0, wxBOTTOM, 3);
    groups->Add(m_groupTree, 1, wxEXPAND);
    grid->Add(groups, wxGBPosition(1, 2), wxDefaultSpan, wxEXPAND);

    auto* nameBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Group name"));
    m_nameBox = nameBox->GetStaticBox();
    m_groupName = new wxTextCtrl(m_nameBox, ID_GROUP_NAME, wxString(), wxDefaultPosition, wxSize(300, -1));
    m_newGroup = new wxButton(m_nameBox, ID_NEW_GROUP, _("Add"));
    m_delete = new wxButton(m_nameBox, ID_DELETE, _("Delete"));
    m_newGroup->Disable();
    m_delete->Disable();
    nameBox->Add(m_groupName, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    nameBox->Add(m_newGroup, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    nameBox->Add(m_delete, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(nameBox, wxGBPosition(2, 0), wxGBSpan(1, 3), wxEXPAND);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Abandon")));
    buttons->Realize();
    grid->Add(buttons, wxGBPosition(3, 0), wxGBSpan(1, 3), wxALIGN_RIGHT);

    // The roots are hidden by the tree style; they serve as parents of the top-level items, and
    // the handlers compare against them to tell a main item from a child.
    m_sourceRoot = m_sourceTree->AddRoot(wxString());
    m_groupRoot = m_groupTree->AddRoot(wxString());
    SetSizerAndFit(top);
}

void Composites::Relayout() {
    // The cached best size must be dropped first, or Fit could keep the size computed for the
    // former contents.
    InvalidateBestSize();
    Layout();
    Fit();
    Centre();
}

void Composites::ShowMessage(const wxString& text) {
    wxMessageBox(text, "Message", wxOK, this);
}

void Composites::ShowFailure(const wxString& error) {
    ShowMessage(_("Database Error\n\nThe groups were not changed") + "\n\n" + error);
}

// wxWidgets calls this when the dialog is initialised for showing. It clears the former state,
// then fills by kind: account kinds by currency, categories as a tree, the others as a plain list.
// It returns true even after a database error, so the dialog still opens, with the message shown.
bool Composites::TransferDataToWindow() {
    // Without an opener's list the dialog keeps its own, so the handlers can use GroupEntries
    // without a null test.
    if (!m_data.GroupEntries) m_data.GroupEntries = &m_ownEntries;
    if (m_data.ApplicationFont.IsOk()) ApplyFontRecursively(this, m_data.ApplicationFont);
    m_kindIndex = m_data.GroupKindWords ? GroupKindIndex(*m_data.GroupKindWords, m_data.KindWord) : -1;
    SetTitle(m_data.KindWord);
    m_sourceCaption->SetLabel(m_data.SourceCaption);
    m_groupCaption->SetLabel(m_data.GroupCaption);
    m_nameBox->SetLabel(m_data.GroupNameLabel.empty() ? _("Group name") : m_data.GroupNameLabel);
    // The query dialog shows the same dialog again and again: nothing of a former showing stays.
    m_fixedCurrency.clear();
    m_selectedGroup.clear();
    m_selectedMember.clear();
    m_memberSelected = false;
    m_groupItem = m_sourceItem = wxTreeItemId();
    m_sourceIndex = -1;
    // ChangeValue sends no text event, so OnGroupNameChanged does not run and the Add button has
    // to be greyed separately.
    m_groupName->ChangeValue(wxString());
    m_groupName->Enable();
    m_newGroup->Disable();
    m_delete->Disable();
    m_addMember->Disable();
    m_currency->Clear();
    m_currency->Enable();
    // DeleteAllItems removes the root too, which makes the stored root id invalid; a new root must
    // follow at once.
    m_groupTree->DeleteAllItems();
    m_groupRoot = m_groupTree->AddRoot(wxString());
    m_sourceTree->DeleteAllItems();
    m_sourceRoot = m_sourceTree->AddRoot(wxString());
    m_sourceList->Clear();
    if (m_kindIndex < 0 || !m_data.YearDb) {
        // An opener that names no known kind gets a dialog that cannot write anywhere.
        m_groupName->Disable();
        Relayout();
        return true;
    }
    try {
        // A copy, so that falling back to the currencies of the file does not alter the opener's
        // list.
        wxArrayString codes = m_data.CurrencyCodes ? *m_data.CurrencyCodes : wxArrayString();
        // Accounts are offered by currency; an opener without currencies gets those of the file.
        if (ListsAccounts() && codes.empty()) codes = ListCheckingCurrencies(*m_data.YearDb);
        for (const wxString& code : codes)
            m_currency->Append(code);

        if (ListsAccounts()) {
            // SourceNames points at the dialog's own array from here on, and ListCurrency refills
            // that same array at each change of currency.
            m_data.SourceNames = &m_ownCandidates;
            if (!m_data.GroupName.empty()) {
                // A group named by the opener is shown alone, with only its own rows in the tree.
                wxArrayString rows = RowsOfGroup(*m_data.GroupEntries, m_data.GroupName);
                m_groupRoot = FillCategoryTree(m_groupTree, wxString(), &rows);
                // Set just long enough for FollowGroupCurrency to read it: no tree item is
                // selected yet, so the name must not remain as if a group were chosen.
                m_selectedGroup = m_data.GroupName;
                FollowGroupCurrency();
                m_selectedGroup.clear();
            } else if (m_currency->GetCount() == 1) {
                // With a single currency there is nothing to choose: it is selected and locked,
                // and FollowGroupCurrency keeps the choice locked while m_fixedCurrency is set.
                m_fixedCurrency = m_currency->GetString(0);
                m_currency->SetSelection(0);
                m_currency->Disable();
                ListCurrency(m_fixedCurrency);
            } else {
                // With several currencies, or none, the list stays empty until the user picks one.
                ShowCandidates(wxArrayString());
            }
        } else if (m_kindIndex == 0) {
            wxArrayString names = m_data.SourceNames ? *m_data.SourceNames : wxArrayString();
            m_sourceRoot = FillCategoryTree(m_sourceTree, wxString(), &names);
            m_sourceTree->UnselectAll();
            m_sourceList->Hide();
            m_sourceTree->Show();
        } else {
            ShowCandidates(m_data.SourceNames ? *m_data.SourceNames : wxArrayString());
        }
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(e.GetMessage());
    }
    Relayout();
    return true;
}

void Composites::ShowCandidates(const wxArrayString& names) {
    m_sourceTree->Hide();
    m_sourceList->Show();
    m_sourceList->Set(names);
    // The new contents make the old index meaningless: kept, it could name another account.
    // Choosing a group of accounts also passes here, so the candidate has to be picked after the
    // group.
    m_sourceIndex = -1;
    UpdateAddMember();
    // A long account name is read whole, as in the account picker: the list and the dialog widen.
    const wxSize before = m_sourceList->GetMinSize();
    WidenListToNames(m_sourceList, kListWidth);
    // Only a changed minimum width refits and centres the dialog again; otherwise it would jump on
    // the screen at each new choice of currency.
    if (m_sourceList->GetMinSize() != before)
        Relayout();
    else
        Layout();
}

void Composites::ListCurrency(const wxString& currency) {
    // No currency gives an empty list without a query.
    m_ownCandidates =
        currency.empty() ? wxArrayString() : ListCheckingAccountsOfCurrency(*m_data.YearDb, currency);
    ShowCandidates(m_ownCandidates);
}

// Ties the currency choice to the selected group. If its members are in EUR, the choice is set to
// EUR and locked, and only EUR accounts are offered, so a group does not mix currencies. Can throw
// wxSQLite3Exception, which the callers catch.
void Composites::FollowGroupCurrency() {
    if (!ListsAccounts()) return;
    const wxString currency = m_selectedGroup.empty()
                                  ? wxString()
                                  : GroupCurrency(*m_data.YearDb, *m_data.GroupEntries, m_selectedGroup);
    if (!currency.empty()) {
        int i = m_currency->FindString(currency, true);
        // The group's currency may be missing from the opener's list; it is then added so that it
        // can be selected.
        if (i == wxNOT_FOUND) i = m_currency->Append(currency);
        m_currency->SetSelection(i);
        m_currency->Disable();
        ListCurrency(currency);
        return;
    }
    // A group without members may take any currency the file offers.
    m_currency->Enable(m_fixedCurrency.empty());
    // With nothing selected the string is empty, and so is the list of candidates.
    ListCurrency(m_currency->GetStringSelection());
}

void Composites::UpdateAddMember() {
    // A selected member also sets m_groupItem, so the flag is needed to keep members from being
    // added under a member.
    const bool groupChosen = m_groupItem.IsOk() && !m_memberSelected;
    const bool candidateChosen = m_kindIndex == 0 ? m_sourceItem.IsOk() : m_sourceIndex != -1;
    m_addMember->Enable(groupChosen && candidateChosen);
}

void Composites::OnCurrencyChosen(wxCommandEvent&) {
    if (!ListsAccounts()) return;
    try {
        // The accounts of the former currency are replaced, and the candidate picked among them is
        // dropped with them.
        ListCurrency(m_currency->GetStringSelection());
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(e.GetMessage());
    }
}

void Composites::OnSourceTreeSelected(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    // The tree's item and the list's index exclude each other: each source handler sets its own
    // and resets the other.
    m_sourceItem = item.IsOk() && item != m_sourceRoot ? item : wxTreeItemId();
    m_sourceIndex = -1;
    UpdateAddMember();
}

void Composites::OnSourceListSelected(wxCommandEvent&) {
    m_sourceIndex = m_sourceList->GetSelection();
    m_sourceItem = wxTreeItemId();
    UpdateAddMember();
}

void Composites::OnGroupSelected(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    // An event without an item leaves the recorded group as it is; ForgetGroupSelection is what
    // clears it.
    if (!item.IsOk() || item == m_groupRoot) return;
    const wxTreeItemId parent = m_groupTree->GetItemParent(item);
    // The tree has two levels: a child of the root is a group, anything below is a member whose
    // parent gives the group's name.
    if (parent == m_groupRoot) {
        m_groupItem = item;
        m_selectedGroup = m_groupTree->GetItemText(item);
        m_selectedMember.clear();
        m_memberSelected = false;
    } else {
        m_groupItem = item;
        m_selectedGroup = m_groupTree->GetItemText(parent);
        m_selectedMember = m_groupTree->GetItemText(item);
        m_memberSelected = true;
    }
    // Delete serves both levels; m_memberSelected later decides between removing one member and
    // the whole group.
    m_delete->Enable();
    try {
        FollowGroupCurrency();
    } catch (const wxSQLite3Exception& e) {
        ShowFailure(e.GetMessage());
    }
    // Needed here as well, since FollowGroupCurrency returns at once for kinds that do not list
    // accounts and then refreshes no button.
    UpdateAddMember();
}

void Composites::OnGroupNameChanged(wxCommandEvent&) {
    m_newGroup->Enable(!m_groupName->GetValue().empty());
}

wxTreeItemId Composites::FindGroupItem(const wxString& group) const {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_groupTree->GetFirstChild(m_groupRoot, cookie); item.IsOk();
         item = m_groupTree->GetNextChild(m_groupRoot, cookie))
        if (m_groupTree->GetItemText(item) == group) return item;
    return wxTreeItemId();
}

void Composites::InsertMembers(const wxTreeItemId& groupItem, const std::vector<wxString>& members) {
    for (const wxString& member : members) {
        m_groupTree->AppendItem(groupItem, member);
        // Entries are kept as "group:member", with the group taken from m_selectedGroup, so
        // groupItem must be the item of that same group.
        m_data.GroupEntries->Add(m_selectedGroup + ":" + member);
    }
    // The new rows were put at the end; sorting once after the loop restores the order.
    m_data.GroupEntries->Sort();
    m_groupTree->SortChildren(groupItem);
    m_groupTree->Expand(groupItem);
}

// Collects the members that the chosen candidate stands for, stores them, then shows those really
// added. Members already in the group are reported one by one and do not stop the others.
void Composites::OnAddMember(wxCommandEvent&) {
    if (!m_groupItem.IsOk() || m_memberSelected || !m_data.YearDb) return;
    std::vector<wxString> members;
    if (m_kindIndex == 0) {
        if (!m_sourceItem.IsOk()) return;
        const wxString text = m_sourceTree->GetItemText(m_sourceItem);
        const wxTreeItemId parent = m_sourceTree->GetItemParent(m_sourceItem);
        if (parent == m_sourceRoot) {
            // A main category brings its sub-categories with it.
            members.push_back(text);
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = m_sourceTree->GetFirstChild(m_sourceItem, cookie); child.IsOk();
                 child = m_sourceTree->GetNextChild(m_sourceItem, cookie))
                members.push_back(CategoryMemberText(text + ":" + m_sourceTree->GetItemText(child)));
        } else {
            // A sub-category comes alone, but its text still carries the main category, as the
            // same sub-name can exist under several.
            members.push_back(CategoryMemberText(m_sourceTree->GetItemText(parent) + ":" + text));
        }
    } else {
        if (m_sourceIndex < 0) return;
        members.push_back(m_sourceList->GetString(m_sourceIndex));
    }
    const GroupResult r =
        AddGroupMembers(*m_data.YearDb, Kind(), m_selectedGroup, members, *m_data.GroupEntries);
    // Returning here leaves the tree and the entries as they were, in step with a database that
    // took nothing.
    if (r.outcome == GroupOutcome::Failed) {
        ShowFailure(r.error);
        return;
    }
    for (const wxString& member : r.alreadyThere) {
        wxString text = wxGetTranslation(kMemberExistsMessage);
        text.Replace("*", member);
        text.Replace("?", m_selectedGroup);
        ShowMessage(text);
    }
    // When nothing was new the candidate stays selected, and no currency is locked.
    if (r.added.empty()) return;
    InsertMembers(m_groupItem, r.added);
    if (m_kindIndex == 0) {
        m_sourceTree->UnselectAll();
        m_sourceItem = wxTreeItemId();
    } else {
        // SetSelection sends no event, so the index is reset by hand; UpdateAddMember below then
        // greys the button until another candidate is picked.
        m_sourceList->SetSelection(wxNOT_FOUND);
        m_sourceIndex = -1;
    }
    // The group now has a currency of its own.
    if (ListsAccounts()) m_currency->Disable();
    UpdateAddMember();
}

void Composites::OnNewGroup(wxCommandEvent&) {
    if (!m_data.YearDb || m_kindIndex < 0) return;
    // The tree shows nothing selected from here on, and so does the dialog's own state: a refused
    // name must not leave Delete or the add-member button acting on the group chosen before.
    ForgetGroupSelection();
    const GroupResult r = CreateGroup(*m_data.YearDb, Kind(), m_groupName->GetValue(), *m_data.GroupEntries);
    // The field shows the name as CreateGroup returned it, which may differ from the typed one.
    m_groupName->ChangeValue(r.group);
    switch (r.outcome) {
    case GroupOutcome::GroupExists: {
        wxString text = wxGetTranslation(kGroupExistsMessage);
        text.Replace("*", r.group);
        ShowMessage(text);
        // An existing name is wiped from the field; the other refusals leave it there to be
        // corrected.
        m_groupName->ChangeValue(wxString());
        m_newGroup->Disable();
        return;
    }
    case GroupOutcome::AccountExists:
        ShowMessage(wxGetTranslation(kGroupAccountExistsMessage));
        return;
    case GroupOutcome::InvalidName:
        ShowMessage(wxGetTranslation(kInvalidGroupNameMessage));
        return;
    case GroupOutcome::Failed:
        ShowFailure(r.error);
        return;
    case GroupOutcome::Done:
        break;
    }
    const wxTreeItemId item = m_groupTree->AppendItem(m_groupRoot, r.group);
    m_groupTree->SortChildren(m_groupRoot);
    // A group is recorded as its bare name, for example "Home", and its members as further rows
    // such as "Home:Savings".
    m_data.GroupEntries->Add(r.group);
    m_data.GroupEntries->Sort();
    if (Kind() == GroupKind::Consolidated) {
        // A consolidated group is an account as well: it joins the account names, unless already
        // there, and the types get an entry at the same time because the two lists run in
        // parallel.
        m_data.GroupName = r.group;
        if (m_data.AccountNameList && m_data.AccountNameList->Index(r.group, true) == wxNOT_FOUND) {
            m_data.AccountNameList->Add(r.group);
            if (m_data.AccountTypeList) m_data.AccountTypeList->Add("Consolidation");
        }
    }
    // Selected at once, so that members can be added to it.
    m_groupTree->SelectItem(item);
    // Set directly, so that the state is right whether or not the selection event has already run
    // OnGroupSelected.
    m_groupItem = item;
    m_selectedGroup = r.group;
    m_selectedMember.clear();
    m_memberSelected = false;
    UpdateAddMember();
    m_groupName->ChangeValue(wxString());
    m_newGroup->Disable();
    m_delete->Enable();
}

void Composites::OnDelete(wxCommandEvent&) {
    if (!m_data.YearDb || m_kindIndex < 0 || !m_groupItem.IsOk() || m_selectedGroup.empty()) return;
    // Only what the user sees selected is deleted.
    if (!m_groupTree->IsSelected(m_groupItem)) return;
    // An empty member asks for the whole group; otherwise only that member is removed from it.
    const GroupResult r = DeleteGroup(*m_data.YearDb, Kind(), m_selectedGroup,
                                      m_memberSelected ? m_selectedMember : wxString());
    if (r.outcome != GroupOutcome::Done) {
        ShowFailure(r.error);
        return;
    }
    for (const wxString& row : r.deletedRows) {
        // Rows are matched by their exact text, case included, and one that the list does not hold
        // is skipped.
        const int i = m_data.GroupEntries->Index(row, true);
        if (i != wxNOT_FOUND) m_data.GroupEntries->RemoveAt(i);
    }
    // Deleting the whole consolidated group also takes its account out of the parallel name and
    // type lists; deleting one member leaves that account in place.
    if (Kind() == GroupKind::Consolidated && !m_memberSelected) {
        AccountLists lists;
        lists.names = m_data.AccountNameList;
        lists.types = m_data.AccountTypeList;
        RemoveAccountFromLists(m_selectedGroup, lists);
        if (m_data.GroupName == m_selectedGroup) m_data.GroupName.clear();
    }
    // Deleting the item can make the tree select a neighbour, and OnGroupSelected would then
    // overwrite m_selectedGroup; whatever needs the deleted name has to stand above.
    m_groupTree->Delete(m_groupItem);
    // After the tree's own selection events: nothing stays selected.
    ForgetGroupSelection();
}

void Composites::ForgetGroupSelection() {
    // Unselecting comes before the fields are cleared, so that an event it sends cannot fill them
    // again.
    m_groupTree->UnselectAll();
    m_groupItem = wxTreeItemId();
    m_selectedGroup.clear();
    m_selectedMember.clear();
    m_memberSelected = false;
    m_delete->Disable();
    UpdateAddMember();
}
