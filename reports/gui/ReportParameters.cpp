/*
 * Asks the user what a report or a budget should cover: accounts on the left and, when the caller
 * wants it, third parties or categories on the right. The caller fills Data first; ShowModal may
 * refuse at once, and otherwise showing the dialog runs TransferDataToWindow, which fills the left
 * column and builds the right one. Each pick then goes through a handler that records a chosen
 * group in members, as its name or its accounts, and ends in UpdateOk, which decides whether OK is
 * enabled. OnOk turns the state of the controls into the account, party and category fields of
 * Data. While m_quiet is set the tree handlers ignore selection events, so the code can change a
 * tree without that counting as a choice of the user.
 */
#include "reports/gui/ReportParameters.h"

#include "accounts/GroupStore.h"
#include "accounts/gui/Composites.h"
#include "common/gui/CategoryTree.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/NameList.h"
#include "reports/Budget.h"
#include "reports/ReportScope.h"
#include "common/gui/UnchosenList.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

// Entries match by id when an event arrives, so the table can name controls that
// TransferDataToWindow creates later, or not at all. The party and category radios share
// OnSecondRadio because only one of the two sets is built.
wxBEGIN_EVENT_TABLE(ReportParameters, wxDialog) EVT_RADIOBUTTON(ReportParameters::ID_ALL_ACCOUNTS,
                                                                ReportParameters::OnAccountRadio)
    EVT_RADIOBUTTON(ReportParameters::ID_SELECTED_ACCOUNT, ReportParameters::OnAccountRadio) EVT_RADIOBUTTON(
        ReportParameters::ID_CONSOLIDATED,
        ReportParameters::OnAccountRadio) EVT_LISTBOX(ReportParameters::ID_ACCOUNT_LIST,
                                                      ReportParameters::OnAccountSelected)
        EVT_TREE_SEL_CHANGED(ReportParameters::ID_ACCOUNT_GROUPS, ReportParameters::OnAccountGroupSelected)
            EVT_BUTTON(ReportParameters::ID_ACCOUNT_PLUS, ReportParameters::OnAccountPlus)
                EVT_BUTTON(ReportParameters::ID_SECOND_PLUS, ReportParameters::OnSecondPlus)
                    EVT_RADIOBUTTON(ReportParameters::ID_ALL_PARTIES, ReportParameters::OnSecondRadio)
                        EVT_RADIOBUTTON(ReportParameters::ID_SELECTED_PARTY, ReportParameters::OnSecondRadio)
                            EVT_RADIOBUTTON(ReportParameters::ID_GROUPED_PARTIES,
                                            ReportParameters::OnSecondRadio)
                                EVT_RADIOBUTTON(ReportParameters::ID_ALL_CATEGORIES,
                                                ReportParameters::OnSecondRadio)
                                    EVT_RADIOBUTTON(ReportParameters::ID_SELECTED_CATEGORY,
                                                    ReportParameters::OnSecondRadio)
                                        EVT_RADIOBUTTON(ReportParameters::ID_GROUPED_CATEGORIES,
                                                        ReportParameters::OnSecondRadio)
                                            EVT_LISTBOX(ReportParameters::ID_PARTY_LIST,
                                                        ReportParameters::OnPartySelected)
                                                EVT_TREE_SEL_CHANGED(ReportParameters::ID_PARTY_GROUPS,
                                                                     ReportParameters::OnPartyGroupSelected)
                                                    EVT_TREE_SEL_CHANGED(ReportParameters::ID_CATEGORY_TREE,
                                                                         ReportParameters::OnCategorySelected)
                                                        EVT_TREE_SEL_CHANGED(
                                                            ReportParameters::ID_CATEGORY_GROUPS,
                                                            ReportParameters::OnCategoryGroupSelected)
                                                            EVT_BUTTON(ReportParameters::ID_OK,
                                                                       ReportParameters::OnOk)
                                                                EVT_BUTTON(ReportParameters::ID_ABANDON,
                                                                           ReportParameters::OnAbandon)
                                                                    EVT_CLOSE(ReportParameters::OnClose)
                                                                        wxEND_EVENT_TABLE()

                                                                            namespace {

    constexpr int kCellFlags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
    const wxSize kListSize(300, 200);

    // The tree's current item only while it is highlighted: an unselected tree still has a current item.
    wxTreeItemId SelectedItem(wxTreeCtrl * tree) {
        const wxTreeItemId item = tree->GetSelection();
        // Callers test the result with IsOk, so "nothing highlighted" and "no current item" look
        // the same to them.
        return item.IsOk() && tree->IsSelected(item) ? item : wxTreeItemId();
    }

    // Makes a tree that starts hidden until its radio is chosen. Its root is hidden too, so the
    // first level the user sees is the root's children; IsGroupItem depends on that shape. The
    // parent window owns the tree and destroys it.
    wxTreeCtrl* NewTree(wxWindow * parent, int id) {
        auto* tree = new wxTreeCtrl(parent, id, wxDefaultPosition, kListSize,
                                    wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
        tree->Hide();
        return tree;
    }

} // namespace

// Builds the account column and the buttons only. The second column depends on Data, which the
// caller fills after construction, so it waits for TransferDataToWindow.
ReportParameters::ReportParameters(wxWindow* parent, const wxString& title, const wxSize& size)
    : wxDialog(parent, ID_DIALOG, title, wxDefaultPosition, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
    // Set before the controls exist, so that they inherit it when created. TransferDataToWindow
    // later puts Data.Font in its place when that font is valid.
    SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma"));
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    // Needs CreateControls to have run: the sizer is attached there, and GetSizer would be null
    // before it.
    GetSizer()->SetSizeHints(this);
    Centre();
}

// Lays out column 0 of the grid: radios in row 0, list and tree in row 1, the plus button in row
// 2. Row 3 holds OK and Abandon across both columns. Rows 0 to 2 of column 1 stay free for the
// second choice.
void ReportParameters::CreateControls() {
    m_sizer = new wxGridBagSizer(0, 0);
    m_sizer->SetEmptyCellSize(wxSize(10, 20));

    auto* radios = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a radio group which the next two buttons join. The second column starts
    // its own group in the same way, so a choice on one side does not clear the other.
    m_allAccounts = new wxRadioButton(this, ID_ALL_ACCOUNTS, _("All accounts"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_selectedAccount = new wxRadioButton(this, ID_SELECTED_ACCOUNT, _("Selected account"));
    m_consolidated = new wxRadioButton(this, ID_CONSOLIDATED, _("Consolidated accounts"));
    m_allAccounts->SetValue(true);
    for (wxRadioButton* radio : {m_allAccounts, m_selectedAccount, m_consolidated})
        radios->Add(radio, 0, wxALL, 5);
    m_sizer->Add(radios, wxGBPosition(0, 0), wxDefaultSpan, kCellFlags, 5);

    // List and tree share one cell. The sizer gives no room to hidden windows, so whichever is
    // shown takes the place.
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_accountList =
        new wxListBox(this, ID_ACCOUNT_LIST, wxDefaultPosition, kListSize, 0, nullptr, wxLB_SINGLE);
    // UpdateOk reads wxNOT_FOUND as "no account chosen", so a row must not count as selected
    // before the user picks it.
    KeepUnchosenUntilPicked(m_accountList);
    m_accountList->Hide();
    m_accountGroups = NewTree(this, ID_ACCOUNT_GROUPS);
    lists->Add(m_accountList, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    lists->Add(m_accountGroups, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_sizer->Add(lists, wxGBPosition(1, 0), wxDefaultSpan, kCellFlags, 5);

    m_accountPlus = new wxBitmapButton(this, ID_ACCOUNT_PLUS, CompiledBitmap("plus.xpm"));
    m_accountPlus->Hide();
    m_sizer->Add(m_accountPlus, wxGBPosition(2, 0), wxDefaultSpan, kCellFlags, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, ID_OK, _("&OK"));
    m_ok->SetDefault();
    buttons->Add(m_ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_ABANDON, _("Abandon")), 0, wxALL, 5);
    m_sizer->Add(buttons, wxGBPosition(3, 0), wxGBSpan(1, 2), kCellFlags, 5);
    // The Escape key acts as a press of Abandon and so ends in OnAbandon.
    SetEscapeId(ID_ABANDON);
    SetSizer(m_sizer);
}

// Any id other than the first two gives the consolidated radio; there is no null result for an
// unknown id.
wxRadioButton* ReportParameters::AccountRadio(int id) const {
    return id == ID_ALL_ACCOUNTS       ? m_allAccounts
           : id == ID_SELECTED_ACCOUNT ? m_selectedAccount
                                       : m_consolidated;
}

// Party and category ids lead to the same three pointers, since one set of radios serves both. The
// result is null until TransferDataToWindow has built the second column.
wxRadioButton* ReportParameters::SecondRadio(int id) const {
    switch (id) {
    case ID_ALL_PARTIES:
    case ID_ALL_CATEGORIES:
        return m_allSecond;
    case ID_SELECTED_PARTY:
    case ID_SELECTED_CATEGORY:
        return m_selectedSecond;
    default:
        return m_groupedSecond;
    }
}

// Hides the radios but leaves their values, which UpdateOk and OnOk go on reading. With the
// initial state unchanged, the result is still all accounts.
void ReportParameters::HideAccountChoice() {
    for (wxRadioButton* radio : {m_allAccounts, m_selectedAccount, m_consolidated})
        radio->Hide();
    Relayout();
}

// True when a budget is to be picked among existing ones and there is none. Empty names do not
// count, just as FillBudgetAccounts leaves them out, so a base that yields only an empty name is
// refused here instead of opening an empty list. Without a database the answer is false and the
// dialog opens.
bool ReportParameters::NoBudgetDefined() {
    if (!Data.BudgetMode || Data.UseCheckingAccounts || !Data.Database) return false;
    for (const wxString& account : ReadBudgetAccounts(*Data.Database))
        if (!account.empty()) return false;
    return true;
}

// The counterpart of NoBudgetDefined for UseCheckingAccounts: the two conditions exclude each
// other, and each reads the source FillBudgetAccounts would use in that mode.
bool ReportParameters::NoBudgetableAccount() {
    return Data.BudgetMode && Data.UseCheckingAccounts && Data.Database &&
           ReadBudgetableAccounts(*Data.Database).empty();
}

// Refuses to open when a budget dialog would have nothing to offer. The messages belong to the
// parent because this dialog is not on screen yet. The return code is set as well as returned, so
// GetReturnCode agrees with the result for a caller that asks later.
int ReportParameters::ShowModal() {
    if (NoBudgetDefined()) {
        wxMessageBox(_("No budgets defined. Use Management/Budget menu to define"), "Message", wxOK,
                     GetParent());
        SetReturnCode(ID_ABANDON);
        return ID_ABANDON;
    }
    // An empty list and a disabled OK would not tell the user why nothing can be chosen.
    if (NoBudgetableAccount()) {
        const wxString text =
            wxString::Format(_("No account of type '%s' or '%s': a budget is made for the accounts of these "
                               "types only."),
                             wxGetTranslation("Checking"), wxGetTranslation("Checking Pro"));
        wxMessageBox(text, "Message", wxOK, GetParent());
        SetReturnCode(ID_ABANDON);
        return ID_ABANDON;
    }
    return wxDialog::ShowModal();
}

// Refills a tree from the caller's rows; null rows are treated as an empty list. m_quiet covers
// the refill because adding or removing items can raise selection events. It is cleared at the
// end, not restored, so this must not be called inside another quiet stretch that has more to do.
void ReportParameters::FillTree(wxTreeCtrl* tree, wxArrayString* rows) {
    m_quiet = true;
    // The tree sorts what it is given: the frame's list keeps its own order.
    wxArrayString copy = rows ? *rows : wxArrayString();
    FillCategoryTree(tree, wxString(), &copy);
    m_quiet = false;
}

// Offers the accounts a budget can be made for when UseCheckingAccounts is set, and otherwise the
// accounts that already have one. Without a database the list is left empty, which keeps OK
// disabled in budget mode.
void ReportParameters::FillBudgetAccounts() {
    m_accountList->Clear();
    if (!Data.Database) return;
    if (Data.UseCheckingAccounts) {
        for (const wxString& account : ReadBudgetableAccounts(*Data.Database))
            m_accountList->Append(account);
    } else {
        for (const wxString& account : ReadBudgetAccounts(*Data.Database))
            if (!account.empty()) m_accountList->Append(account);
    }
}

// Brings the controls in line with Data. It may run again: lists and trees are refilled, while the
// second column is created once. The kind of that column is settled by the first call that builds
// it, so Data must not switch between parties and categories afterwards.
bool ReportParameters::TransferDataToWindow() {
    if (!Data.Title.empty()) SetTitle(Data.Title);
    m_accountList->Clear();
    const bool oneAccount = Data.AccountsList && Data.AccountsList->size() == 1;
    // With a single account there is nothing to select or consolidate, so "All accounts" stays the
    // one usable choice and the list and tree are not filled.
    if (oneAccount && !Data.BudgetMode) {
        m_selectedAccount->Disable();
        m_consolidated->Disable();
    } else if (Data.BudgetMode) {
        for (wxRadioButton* radio : {m_allAccounts, m_selectedAccount, m_consolidated})
            radio->Hide();
        // SetValue raises no radio event, so OnAccountRadio does not run and the list has to be
        // shown here. The radio is hidden but its value still makes UpdateOk wait for an account.
        m_selectedAccount->SetValue(true);
        FillBudgetAccounts();
        m_accountList->Show();
    } else {
        if (Data.AccountsList) m_accountList->Append(*Data.AccountsList);
        FillTree(m_accountGroups, Data.AccountGroupsList);
    }

    // Third parties win when both flags are set. A flag whose list is null asks for nothing, and
    // with neither kind the dialog keeps a single column.
    const bool parties = Data.ByThirdParties && Data.ThirdPartiesList;
    const bool categories = !parties && Data.ByCategories && Data.CategoriesList;
    // m_allSecond doubles as the mark that the column exists; without this test a second call
    // would add a second set of controls to occupied grid cells.
    if ((parties || categories) && !m_allSecond) {
        auto* radios = new wxBoxSizer(wxVERTICAL);
        m_allSecond = new wxRadioButton(this, parties ? ID_ALL_PARTIES : ID_ALL_CATEGORIES,
                                        parties ? _("All third parties") : _("All categories"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_selectedSecond = new wxRadioButton(this, parties ? ID_SELECTED_PARTY : ID_SELECTED_CATEGORY,
                                             parties ? _("Selected third party") : _("Selected category"));
        m_groupedSecond = new wxRadioButton(this, parties ? ID_GROUPED_PARTIES : ID_GROUPED_CATEGORIES,
                                            parties ? _("Grouped third parties") : _("Grouped categories"));
        m_allSecond->SetValue(true);
        for (wxRadioButton* radio : {m_allSecond, m_selectedSecond, m_groupedSecond})
            radios->Add(radio, 0, wxALL, 5);
        m_sizer->Add(radios, wxGBPosition(0, 1), wxDefaultSpan, kCellFlags, 5);

        auto* lists = new wxBoxSizer(wxHORIZONTAL);
        if (parties) {
            m_partyList =
                new wxListBox(this, ID_PARTY_LIST, wxDefaultPosition, kListSize, 0, nullptr, wxLB_SINGLE);
            KeepUnchosenUntilPicked(m_partyList);
            m_partyList->Hide();
            m_partyGroups = NewTree(this, ID_PARTY_GROUPS);
            lists->Add(m_partyList, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
            lists->Add(m_partyGroups, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        } else {
            m_categoryTree = NewTree(this, ID_CATEGORY_TREE);
            m_categoryGroups = NewTree(this, ID_CATEGORY_GROUPS);
            lists->Add(m_categoryTree, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
            lists->Add(m_categoryGroups, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        }
        m_sizer->Add(lists, wxGBPosition(1, 1), wxDefaultSpan, kCellFlags, 5);
        m_secondPlus = new wxBitmapButton(this, ID_SECOND_PLUS, CompiledBitmap("plus.xpm"));
        m_secondPlus->Hide();
        m_sizer->Add(m_secondPlus, wxGBPosition(2, 1), wxDefaultSpan, kCellFlags, 5);
    }
    if (parties) {
        m_partyList->Set(*Data.ThirdPartiesList);
        FillTree(m_partyGroups, Data.ThirdPartyGroupsList);
    } else if (categories) {
        FillTree(m_categoryTree, Data.CategoriesList);
        FillTree(m_categoryGroups, Data.CategoryGroupsList);
    }
    // Comes after the second column is built so that its controls get the font too. The relayout
    // follows the font and the widening of the list, since both can change the sizes it works
    // from.
    ApplyFontRecursively(this, Data.Font.IsOk() ? Data.Font : GetFont());
    WidenListToNames(m_accountList, kListSize.x);
    UpdateOk();
    Relayout();
    Refresh();
    return true;
}

// Fits the dialog to the controls now visible. The size hints are set anew first, so that the
// minimum size kept from a larger layout does not stop the window from shrinking. A size or
// position the user gave the window is lost.
void ReportParameters::Relayout() {
    Layout();
    GetSizer()->SetSizeHints(this);
    Fit();
    Layout();
    Centre();
}

// A group is a direct child of the hidden root; deeper items are its members. In the category tree
// the same test tells a main category from a subcategory. The root itself gives false, having no
// parent.
bool ReportParameters::IsGroupItem(wxTreeCtrl* tree, const wxTreeItemId& item) const {
    return item.IsOk() && tree->GetItemParent(item) == tree->GetRootItem();
}

// Accepts a null tree, as the trees of the second column may not exist. The flag keeps the
// handlers from taking the cleared selection for a new pick.
void ReportParameters::Unselect(wxTreeCtrl* tree) {
    if (!tree) return;
    m_quiet = true;
    tree->UnselectAll();
    m_quiet = false;
}

// OK waits for a real choice wherever a choice is asked for: an empty one would report on the
// lines of no account (or of the category manager's empty account).
void ReportParameters::UpdateOk() {
    // "All accounts" needs no further choice. The second column can only withdraw readiness, never
    // grant it: an account picked on the left with "Grouped third parties" and no group on the
    // right gives true && false, and OK is disabled.
    bool ready = true;
    if (m_selectedAccount->GetValue())
        ready = m_accountList->GetSelection() != wxNOT_FOUND;
    else if (m_consolidated->GetValue())
        ready = !m_groupAccounts.empty();
    if (m_allSecond && !m_allSecond->GetValue()) {
        if (m_partyList) {
            // A single party is read from the list itself, but a group from m_partyGroup, which
            // its handler fills only for a real group row.
            ready = ready && (m_selectedSecond->GetValue() ? m_partyList->GetSelection() != wxNOT_FOUND
                                                           : !m_partyGroup.empty());
        } else if (m_selectedSecond->GetValue()) {
            const wxTreeItemId item = SelectedItem(m_categoryTree);
            // The hidden root is ruled out because OnOk builds the category's text from an item
            // and its parent, and the root has none.
            ready = ready && item.IsOk() && item != m_categoryTree->GetRootItem();
        } else {
            ready = ready && !m_categoryGroup.empty();
        }
    }
    m_ok->Enable(ready);
}

// The plus button edits groups, so it goes with the group tree.
void ReportParameters::ShowAccountControls(bool list, bool groups) {
    m_accountList->Show(list);
    m_accountGroups->Show(groups);
    m_accountPlus->Show(groups);
    Relayout();
}

// m_partyList tells which pair of controls was built; the pointers of the other pair must not be
// used.
void ReportParameters::ShowSecondControls(bool list, bool groups) {
    if (m_partyList) {
        m_partyList->Show(list);
        m_partyGroups->Show(groups);
    } else {
        m_categoryTree->Show(list);
        m_categoryGroups->Show(groups);
    }
    m_secondPlus->Show(groups);
    Relayout();
}

// "All accounts" leaves the controls below as they are: whatever they hold is ignored, since
// UpdateOk and OnOk go by the radio.
void ReportParameters::OnAccountRadio(wxCommandEvent& event) {
    if (event.GetId() == ID_SELECTED_ACCOUNT) ShowAccountControls(true, false);
    if (event.GetId() == ID_CONSOLIDATED) ShowAccountControls(false, true);
    UpdateOk();
}

void ReportParameters::OnSecondRadio(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == ID_SELECTED_PARTY || id == ID_SELECTED_CATEGORY) {
        ShowSecondControls(true, false);
        // Coming back to the category tree asks for a fresh pick: with no highlighted item
        // SelectedItem returns nothing and UpdateOk disables OK.
        if (m_categoryTree) Unselect(m_categoryTree);
    }
    if (id == ID_GROUPED_PARTIES || id == ID_GROUPED_CATEGORIES) ShowSecondControls(false, true);
    UpdateOk();
}

void ReportParameters::OnAccountSelected(wxCommandEvent&) {
    // Leaves one visible choice between list and tree. It runs quietly, so OnAccountGroupSelected
    // does not answer by clearing the row just picked.
    Unselect(m_accountGroups);
    UpdateOk();
}

// Accepts a click on a group's name and copies its members' names at once, so OnOk does not need
// the tree. For a group "Home" holding "A" and "B", m_groupAccounts becomes {A, B} and m_groupName
// "Home". A group without members leaves the list empty, and OK stays disabled under "Consolidated
// accounts".
void ReportParameters::OnAccountGroupSelected(wxTreeEvent& event) {
    if (m_quiet) return;
    const wxTreeItemId item = event.GetItem();
    // A selection event can also report an item that is no longer highlighted; such an event must
    // not wipe the choice.
    if (!item.IsOk() || !m_accountGroups->IsSelected(item)) return;
    m_accountList->SetSelection(wxNOT_FOUND);
    // Cleared before the kind of item is known, so a click on a member also cancels the earlier
    // group.
    m_groupAccounts.clear();
    m_groupName.clear();
    if (IsGroupItem(m_accountGroups, item)) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_accountGroups->GetFirstChild(item, cookie); child.IsOk();
             child = m_accountGroups->GetNextChild(item, cookie))
            m_groupAccounts.push_back(m_accountGroups->GetItemText(child));
        m_groupName = m_accountGroups->GetItemText(item);
        m_consolidated->SetValue(true);
    } else {
        wxMessageBox(_("Please select the group name"), "Message", wxOK, this);
        Unselect(m_accountGroups);
    }
    UpdateOk();
}

void ReportParameters::OnPartySelected(wxCommandEvent&) {
    UpdateOk();
}

// Keeps only the group's name, unlike the account groups, whose members are collected. A click on
// a member cancels the choice and is unselected without a message.
void ReportParameters::OnPartyGroupSelected(wxTreeEvent& event) {
    if (m_quiet) return;
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || !m_partyGroups->IsSelected(item)) return;
    m_partyList->SetSelection(wxNOT_FOUND);
    m_partyGroup.clear();
    if (IsGroupItem(m_partyGroups, item)) {
        m_partyGroup = m_partyGroups->GetItemText(item);
        m_groupedSecond->SetValue(true);
    } else {
        Unselect(m_partyGroups);
    }
    UpdateOk();
}

// With the grouped radio on, a change in this tree drops the chosen group, and UpdateOk then
// disables OK until a group is picked again.
void ReportParameters::OnCategorySelected(wxTreeEvent&) {
    if (m_quiet) return;
    if (m_groupedSecond->GetValue()) {
        Unselect(m_categoryGroups);
        m_categoryGroup.clear();
    }
    UpdateOk();
}

// Records the group's name and clears the highlight in the category tree, so that one choice
// remains. A click on a member leaves m_categoryGroup empty.
void ReportParameters::OnCategoryGroupSelected(wxTreeEvent& event) {
    if (m_quiet) return;
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || !m_categoryGroups->IsSelected(item)) return;
    m_categoryGroup.clear();
    if (IsGroupItem(m_categoryGroups, item)) {
        m_categoryGroup = m_categoryGroups->GetItemText(item);
        Unselect(m_categoryTree);
    } else {
        Unselect(m_categoryGroups);
    }
    UpdateOk();
}

// Opens the group editor on the caller's own lists, passed by pointer. The plus handlers reread
// groupRows when it returns, however it was closed.
void ReportParameters::OpenGroupEditor(int kind, wxArrayString* sourceNames, wxArrayString* groupRows,
                                       const wxString& sourceCaption, const wxString& groupCaption) {
    // Indexed by kind, as GroupKindWords is: 0 categories, 1 third parties, 2 accounts. The order
    // must match the GroupKind values. wxTRANSLATE only marks the words; they are translated at
    // run time below.
    static const char* const kKindWords[] = {wxTRANSLATE("Grouped categories"),
                                             wxTRANSLATE("Grouped third parties"),
                                             wxTRANSLATE("Grouped accounts")};
    CompositesDTX data;
    data.YearDb = Data.Database;
    data.ApplicationFont = Data.Font;
    data.GroupKindWords = Data.GroupKindWords;
    // The caller's word is used only if its list reaches that far. With two words and kind 2, 2 >
    // 2 is false and the built-in "Grouped accounts" is translated instead.
    data.KindWord = Data.GroupKindWords && static_cast<int>(Data.GroupKindWords->size()) > kind
                        ? (*Data.GroupKindWords)[kind]
                        : wxString(wxGetTranslation(kKindWords[kind]));
    data.SourceCaption = sourceCaption;
    data.GroupCaption = groupCaption;
    data.GroupNameLabel = _("Group name");
    data.SourceNames = sourceNames;
    data.GroupEntries = groupRows;
    data.CurrencyCodes = Data.CurrencyCodes;
    Composites dialog(this, _("Composites"));
    dialog.GetData().CopyFrom(data);
    dialog.ShowModal();
}

// After the editor the chosen group may be renamed, changed or gone, so the choice is dropped and
// the tree refilled. Under "Consolidated accounts" OK then waits for a new pick.
void ReportParameters::OnAccountPlus(wxCommandEvent&) {
    OpenGroupEditor(static_cast<int>(GroupKind::Accounts), Data.AccountsList, Data.AccountGroupsList,
                    _("Accounts"), _("Grouped accounts"));
    m_groupAccounts.clear();
    m_groupName.clear();
    FillTree(m_accountGroups, Data.AccountGroupsList);
    UpdateOk();
}

// Does for the second column what OnAccountPlus does for accounts, with m_partyList deciding which
// lists are edited.
void ReportParameters::OnSecondPlus(wxCommandEvent&) {
    if (m_partyList) {
        OpenGroupEditor(static_cast<int>(GroupKind::ThirdParties), Data.ThirdPartiesList,
                        Data.ThirdPartyGroupsList, _("Third parties"), _("Grouped third parties"));
        m_partyGroup.clear();
        FillTree(m_partyGroups, Data.ThirdPartyGroupsList);
    } else {
        OpenGroupEditor(static_cast<int>(GroupKind::Categories), Data.CategoriesList, Data.CategoryGroupsList,
                        _("Categories"), _("Grouped categories"));
        m_categoryGroup.clear();
        FillTree(m_categoryGroups, Data.CategoryGroupsList);
    }
    UpdateOk();
}

// Writes the choice to Data, then closes. Readiness is worked out again first, so the code below
// can count on a real selection wherever a radio asks for one.
void ReportParameters::OnOk(wxCommandEvent&) {
    UpdateOk();
    if (!m_ok->IsEnabled()) return;
    // Budget mode takes the name from the list whatever the hidden radios say.
    if (m_allAccounts->GetValue() && !Data.BudgetMode) {
        Data.Account = {kAllAccounts};
        Data.AccountTitle.clear();
    } else if (m_selectedAccount->GetValue() || Data.BudgetMode) {
        const wxString name = m_accountList->GetStringSelection();
        Data.Account = {name};
        // An empty title stands for every account, so the special all-accounts name is not passed
        // on as a title.
        Data.AccountTitle = name == kAllAccounts ? wxString() : name;
    } else {
        Data.Account = m_groupAccounts;
        Data.AccountTitle = m_groupName;
    }
    // Without a second column m_groupedSecond is null and the flag is false.
    Data.SecondIsGroup = m_groupedSecond && m_groupedSecond->GetValue();
    if (m_partyList) {
        // Three forms: a fixed word for all parties, the bare name for one, and the name with "%"
        // added for a group, so a group "Shops" gives "Shops%".
        if (m_allSecond->GetValue())
            Data.ThirdParty = "__AllTiers__";
        else if (m_selectedSecond->GetValue())
            Data.ThirdParty = m_partyList->GetStringSelection();
        else
            Data.ThirdParty = m_partyGroup + "%";
    } else if (m_categoryTree) {
        if (m_allSecond->GetValue()) {
            Data.Category = "__AllCategories__";
        } else if (m_selectedSecond->GetValue()) {
            const wxTreeItemId item = SelectedItem(m_categoryTree);
            // A main category "Food" gives "Food%"; its child "Bread" gives "Food:Bread".
            // SecondIsGroup is false in both cases. UpdateOk has already refused a missing item
            // and the root, so the parent read here exists.
            Data.Category = IsGroupItem(m_categoryTree, item)
                                ? m_categoryTree->GetItemText(item) + "%"
                                : m_categoryTree->GetItemText(m_categoryTree->GetItemParent(item)) + ":" +
                                      m_categoryTree->GetItemText(item);
        } else {
            // A category group is passed by its bare name, without the "%" a party group gets;
            // SecondIsGroup is what marks it as a group.
            Data.Category = m_categoryGroup;
        }
    }
    SetReturnCode(ID_OK);
    EndDialog(ID_OK);
}

// Leaves the scope fields of Data as they were, but group edits made through the plus buttons are
// not undone here.
void ReportParameters::OnAbandon(wxCommandEvent&) {
    SetReturnCode(ID_ABANDON);
    EndDialog(ID_ABANDON);
}

// The window's close box ends the dialog with the same result as Abandon, so callers have one code
// to test for a cancelled choice.
void ReportParameters::OnClose(wxCloseEvent&) {
    SetReturnCode(ID_ABANDON);
    EndDialog(ID_ABANDON);
}
