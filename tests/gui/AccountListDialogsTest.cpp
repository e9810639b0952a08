// The account list and the groups dialog on a real yearly file: what the user sees, and what each
// button leaves in the file and in the shared lists.
#include "accounts/GroupStore.h"
#include "accounts/gui/Composites.h"
#include "accounts/gui/Compte.h"
#include "accounts/gui/RevizizIrodazu.h"

#include "tests/support/AccountsFixture.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/AccountDialogScripts.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <functional>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace {

// The position is the kind: GroupData(0) asks for categories, GroupData(1) for third parties and
// GroupData(3) for consolidated accounts, so the order of these words must not change.
const wxString kKindWords[] = {"Grouped categories", "Grouped third parties", "Grouped accounts",
                               "Consolidated accounts"};

// Sends the click straight to the dialog's handler instead of through the button, so a disabled
// button's handler still runs; some tests press Delete that way to see that nothing goes. The
// handler has finished when this returns, so its effects can be checked on the next line.
void Press(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

// SetSelection changes the list without an event, so the event a user's click would cause is sent
// by hand afterwards. A failed ASSERT leaves this helper but not the test that called it.
void SelectInList(wxWindow* dialog, int id, const wxString& text) {
    auto* list = wxDynamicCast(dialog->FindWindow(id), wxListBox);
    ASSERT_NE(list, nullptr);
    const int i = list->FindString(text, true);
    ASSERT_NE(i, wxNOT_FOUND) << text.utf8_string();
    list->SetSelection(i);
    wxCommandEvent select(wxEVT_LISTBOX, id);
    select.SetEventObject(list);
    select.SetInt(i);
    list->GetEventHandler()->ProcessEvent(select);
}

// The id must exist in the dialog, since the window found is used without a check.
bool Enabled(wxWindow* dialog, int id) {
    return dialog->FindWindow(id)->IsEnabled();
}

// The texts of a tree, one "group" or "group/member" per item, depth first.
std::vector<wxString> TreeTexts(wxTreeCtrl* tree) {
    std::vector<wxString> texts;
    // The lambda has to call itself, which needs a named std::function captured by reference.
    std::function<void(const wxTreeItemId&, const wxString&)> walk = [&](const wxTreeItemId& parent,
                                                                         const wxString& prefix) {
        // Each level keeps its own cookie, so walking the children of an item does not disturb the
        // loop over its siblings.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie)) {
            texts.push_back(prefix + tree->GetItemText(item));
            walk(item, prefix + tree->GetItemText(item) + "/");
        }
    };
    // The walk starts below the root, whose own text is therefore not in the result.
    walk(tree->GetRootItem(), wxString());
    return texts;
}

// Finds an item by the same "group/member" path that TreeTexts writes, for example
// "Household/Chase". The first match in depth-first order wins, and an invalid item comes back
// when no path matches.
wxTreeItemId FindItem(wxTreeCtrl* tree, const wxString& path) {
    wxTreeItemId found;
    std::function<void(const wxTreeItemId&, const wxString&)> walk = [&](const wxTreeItemId& parent,
                                                                         const wxString& prefix) {
        wxTreeItemIdValue cookie;
        // The test on found ends the loops of the outer levels too; without it a later match could
        // replace the first.
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk() && !found.IsOk();
             item = tree->GetNextChild(parent, cookie)) {
            const wxString text = prefix + tree->GetItemText(item);
            if (text == path) found = item;
            walk(item, text + "/");
        }
    };
    walk(tree->GetRootItem(), wxString());
    return found;
}

// Gives each test a yearly file with seven accounts (three checking or savings accounts with no
// currency given, Chase in USD, one share account and two consolidated ones) and the lists the
// dialogs share. The dialogs receive pointers to these lists, so a test reads a dialog's changes
// directly in f, consolidated and the others.
class AccountListDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        for (const wxString& w : kKindWords)
            kinds.Add(w);
        // The names are awkward on purpose of the checks: % and * are wildcards in SQL's LIKE and
        // GLOB, and "Family" below is the beginning of "Family2", so an inexact match would touch
        // the wrong account.
        f.AddCashAccount("Compte joint", "Checking");
        f.AddCashAccount("Livret 3%", "Savings");
        f.AddCashAccount("A*B", "Checking");
        f.AddCashAccount("Chase", "Checking", "USD");
        f.AddShareAccount("US$ shares", "Compte joint");
        for (const char* name : {"Family", "Family2"}) {
            CreateGroup(f.year, GroupKind::Consolidated, name, wxArrayString());
            AddGroupMembers(f.year, GroupKind::Consolidated, name, {"Compte joint"}, wxArrayString());
        }
        // Added after "Compte joint", yet expected before it in the tree, which shows that members
        // are listed by name and not in the order they were added.
        AddGroupMembers(f.year, GroupKind::Consolidated, "Family", {"A*B"}, wxArrayString());
        // The lists are loaded after the groups are created, so that they include the two
        // consolidated accounts.
        f.LoadLists();
        consolidated = ReadGroupRows(f.year, GroupKind::Consolidated);
        currencies = wxSplit("EUR,USD", ',');
    }
    // Each pointer is null unless the test opened that dialog. Windows go through Destroy and not
    // delete, because the toolkit may still hold events for them.
    void TearDown() override {
        for (wxDialog* d : {static_cast<wxDialog*>(list), static_cast<wxDialog*>(groups)})
            if (d) d->Destroy();
    }

    // Opens the list without a modal loop, so the test goes on running while the dialog is up. The
    // data must be copied in before Show, which fills the controls from it.
    void OpenList() {
        RevizizIrodazuDTX data;
        data.YearDb = &f.year;
        data.GeneralDb = &f.general;
        data.GroupKindWords = &kinds;
        data.CashAccountList = &f.cash;
        data.ConsolidatedEntries = &consolidated;
        data.ShareAccountList = &f.shares;
        data.CurrencyCodes = &currencies;
        data.EnglishTerms = &f.english;
        data.TranslatedTerms = &f.translated;
        data.AccountNameList = &f.names;
        data.AccountTypeList = &f.types;
        data.ApplicationFont = wxFont(wxFontInfo(10).FaceName("Arial"));
        list = new RevizizIrodazu(nullptr, "Accounts management");
        list->GetData().CopyFrom(data);
        list->Show(); // fills the controls, as ShowModal does
    }
    wxListBox* ListBox() { return wxDynamicCast(list->FindWindow(RevizizIrodazu::ID_LIST), wxListBox); }
    // One text per account in rank order, such as "A*B=0", so a single comparison checks both the
    // order and the numbering.
    std::vector<wxString> Ranks() {
        return ColumnTexts(f.year, "SELECT Compte || '=' || Rank FROM TousLesComptes ORDER BY Rank");
    }

    // Sets what the group kinds have in common; kind is an index into kinds, from 0 to 3. The
    // caller adds the captions, the source names and the entry list that its kind needs.
    CompositesDTX GroupData(int kind) {
        CompositesDTX data;
        data.YearDb = &f.year;
        data.GroupKindWords = &kinds;
        data.KindWord = kinds[kind];
        data.CurrencyCodes = &currencies;
        data.ApplicationFont = wxFont(wxFontInfo(10).FaceName("Arial"));
        return data;
    }
    // Overwrites the groups pointer, so a test that opens a second dialog must destroy the first
    // one itself: TearDown sees just the last.
    void OpenGroups(const CompositesDTX& data) {
        groups = new Composites(nullptr, "Composites");
        groups->GetData().CopyFrom(data);
        groups->Show();
    }
    // SetValue raises the text event as typing does, so a handler that follows the name field runs
    // here too.
    void TypeGroupName(const wxString& name) {
        wxDynamicCast(groups->FindWindow(Composites::ID_GROUP_NAME), wxTextCtrl)->SetValue(name);
    }
    wxListBox* Candidates() { return groups->SourceList(); }

    AccountsFixture f;
    // Changing currencies before OpenGroups changes what the next dialog offers, since the dialog
    // data holds its address.
    wxArrayString kinds, consolidated, currencies;
    RevizizIrodazu* list = nullptr;
    Composites* groups = nullptr;
};

// Checks the groups dialog the account list opens on "Family", then abandons it.
class ExpectFamilyGroups : public wxExpectModalBase<Composites, ExpectFamilyGroups> {
protected:
    // Runs in place of the modal loop: the dialog is not shown, so its controls must be filled by
    // hand before they are read. The value returned becomes the result of ShowModal.
    int OnInvoked(Composites* dlg) const override {
        dlg->TransferDataToWindow();
        EXPECT_EQ(TreeTexts(dlg->GroupTree()),
                  (std::vector<wxString>{"Family", "Family/A*B", "Family/Compte joint"}));
        auto* currency = wxDynamicCast(dlg->FindWindow(Composites::ID_CURRENCY), wxChoice);
        // The group already has members in EUR, so its currency is preset and can't be changed.
        EXPECT_EQ(currency->GetStringSelection(), "EUR");
        EXPECT_FALSE(currency->IsEnabled());
        // "Livret 3%" is missing because it is a savings account, and "Chase" because it is in
        // USD.
        EXPECT_EQ(dlg->SourceList()->GetStrings(), wxSplit("A*B,Compte joint", ','));
        EXPECT_EQ(dlg->GetTitle(), "Consolidated accounts");
        return wxID_CANCEL;
    }
};

// Applies once with no move, under a trigger that makes an update fail, then moves "A*B" from
// index 2 to the top and checks the order in the file and in the shared lists.
TEST_F(AccountListDialogs, MovingToTheTopAndApplyingStoresTheOrder) {
    // Apply without a move writes nothing: a write would fail here and be shown.
    f.year.ExecuteUpdate(
        "CREATE TRIGGER frozen BEFORE UPDATE ON TousLesComptes BEGIN SELECT RAISE(ABORT, 'x'); END");
    OpenList();
    wxTEST_DIALOG(Press(list, wxID_OK), ExpectNoDialog());
    EXPECT_EQ(list->GetReturnCode(), wxID_OK);
    // OpenList is about to replace the pointer, so this dialog has to go now; TearDown could no
    // longer reach it.
    list->Destroy();
    // The second Apply does have ranks to write, which the trigger would abort.
    f.year.ExecuteUpdate("DROP TRIGGER frozen");

    OpenList();
    EXPECT_EQ(ListBox()->GetStrings(), f.names);
    // With no account selected, none of these buttons has anything to act on.
    for (int id : {RevizizIrodazu::ID_UP, RevizizIrodazu::ID_DOWN, RevizizIrodazu::ID_MODIFY,
                   RevizizIrodazu::ID_DELETE})
        EXPECT_FALSE(Enabled(list, id)) << id;
    SelectInList(list, RevizizIrodazu::ID_LIST, "A*B");
    EXPECT_TRUE(Enabled(list, RevizizIrodazu::ID_UP));
    EXPECT_TRUE(Enabled(list, RevizizIrodazu::ID_MODIFY));
    SaveScreenshotIfAsked("revizizirodazu");
    // The selection follows the account: from index 2 to 1 here, so the second press moves the
    // same account again.
    Press(list, RevizizIrodazu::ID_UP);
    EXPECT_EQ(ListBox()->GetSelection(), 1);
    Press(list, RevizizIrodazu::ID_UP);
    EXPECT_EQ(ListBox()->GetString(0), "A*B");
    // Reaching the top clears the selection, which is why Up and Delete are disabled next.
    EXPECT_EQ(ListBox()->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(Enabled(list, RevizizIrodazu::ID_UP));
    EXPECT_FALSE(Enabled(list, RevizizIrodazu::ID_DELETE));

    Press(list, wxID_OK);
    EXPECT_EQ(list->GetReturnCode(), wxID_OK);
    EXPECT_EQ(Ranks().front(), "A*B=0");
    // A cash account has its rank in two tables, and both must agree after Apply.
    EXPECT_EQ(f.Text("SELECT Rank FROM ComptesCourants WHERE Compte = ?", "A*B"), "0");
    EXPECT_EQ(f.names[0], "A*B");
    // Names and types are parallel lists: the type is looked up at the name's index, so reordering
    // one without the other would show here.
    EXPECT_EQ(f.types[f.names.Index("US$ shares")], "Stocks");
    EXPECT_EQ(f.cash[0], "A*B");
}

// A movement in either table, Mouvements or MouvementsEnAttente, is enough to refuse the deletion,
// so one account is given a row in each.
TEST_F(AccountListDialogs, DeletingAsksRefusesAccountsInUseAndRenumbers) {
    f.AddMovement("Mouvements", "A*B", "Garage", "Check", "Car");
    f.AddMovement("MouvementsEnAttente", "Livret 3%", "Banque", "Transfer", "Savings");
    OpenList();
    for (const char* used : {"A*B", "Livret 3%"}) {
        SelectInList(list, RevizizIrodazu::ID_LIST, used);
        // The dialogs must come in this order: the question first, then the refusal after Yes.
        wxTEST_DIALOG(
            Press(list, RevizizIrodazu::ID_DELETE),
            ExpectMessage(wxYES, wxString("Confirm the suppression of account '") + used + "'", ""),
            ExpectMessage(wxOK, "It is impossible to suppress an account with transactions", "Message"));
        // A refusal keeps the account selected, so its Delete button stays enabled.
        EXPECT_TRUE(Enabled(list, RevizizIrodazu::ID_DELETE));
    }
    // No: nothing happens.
    SelectInList(list, RevizizIrodazu::ID_LIST, "Chase");
    wxTEST_DIALOG(Press(list, RevizizIrodazu::ID_DELETE), ExpectMessage(wxNO));
    EXPECT_EQ(Ranks().size(), 7u);

    // No selection is needed again: answering No left "Chase" selected.
    wxTEST_DIALOG(Press(list, RevizizIrodazu::ID_DELETE), ExpectMessage(wxYES));
    EXPECT_EQ(list->GetData().DeletedAccount, "Chase");
    EXPECT_EQ(f.names.Index("Chase"), wxNOT_FOUND);
    // The name and its type must leave together, or the later types would belong to the wrong
    // accounts.
    EXPECT_EQ(f.names.size(), f.types.size());
    EXPECT_EQ(f.cash.Index("Chase"), wxNOT_FOUND);
    EXPECT_EQ(ListBox()->FindString("Chase"), wxNOT_FOUND);
    EXPECT_FALSE(Enabled(list, RevizizIrodazu::ID_DELETE));

    // A consolidated account opens its groups when selected; deleting it says so.
    wxTEST_DIALOG(SelectInList(list, RevizizIrodazu::ID_LIST, "Family"), ExpectFamilyGroups());
    EXPECT_FALSE(Enabled(list, RevizizIrodazu::ID_MODIFY));
    // The selection made above outlives the cancelled groups dialog, so Delete acts on "Family".
    wxTEST_DIALOG(Press(list, RevizizIrodazu::ID_DELETE), ExpectMessage(wxYES),
                  ExpectMessage(wxOK, "Consolidated account Family is deleted", "Message"));
    EXPECT_EQ(list->GetData().DeletedAccount, "Family");
    // Both the group and its member entries go, while "Family2", which begins with the same
    // letters, keeps its own.
    EXPECT_EQ(consolidated, wxSplit("Family2,Family2:Compte joint", ','));
    // Seven accounts less "Chase" and "Family" leave five, renumbered from 0 to 4 without a gap.
    EXPECT_EQ(Ranks(),
              (std::vector<wxString>{"Compte joint=0", "Livret 3%=1", "A*B=2", "US$ shares=3", "Family2=4"}));
}

TEST_F(AccountListDialogs, AConsolidatedAccountIsEditedWithItsOwnRowsAndCurrency) {
    OpenList();
    // The checks on the rows and the currency are in ExpectFamilyGroups, which runs while the
    // selection event is being handled.
    wxTEST_DIALOG(SelectInList(list, RevizizIrodazu::ID_LIST, "Family"), ExpectFamilyGroups());
    EXPECT_TRUE(Enabled(list, RevizizIrodazu::ID_DELETE));
    EXPECT_FALSE(Enabled(list, RevizizIrodazu::ID_MODIFY));
}

// Covers one category group dialog from a duplicate name through adding a member with its
// sub-categories, a failed write and a second use of the same dialog.
TEST_F(AccountListDialogs, CategoryGroupsAreCapitalisedAndTakeSubCategories) {
    wxArrayString categories = wxSplit("Main,Main:Sub1,Main:Sub2,Other", ',');
    // The same two entries are inserted in the table below, so the list and the file agree when
    // the dialog opens.
    wxArrayString entries = wxSplit("My group,My group:Main", ',');
    f.year.ExecuteUpdate(
        "INSERT INTO CompositeCategories (CompositeCategorie) VALUES ('My group'), ('My group:Main')");
    CompositesDTX data = GroupData(0);
    data.SourceCaption = "Categories";
    data.GroupCaption = "Grouped categories";
    data.SourceNames = &categories;
    data.GroupEntries = &entries;
    OpenGroups(data);
    // Categories have sub-categories, so they are offered in a tree; the flat list serves the
    // other kinds and stays hidden.
    EXPECT_TRUE(groups->SourceTree()->IsShown());
    EXPECT_FALSE(Candidates()->IsShown());
    EXPECT_TRUE(TreeTexts(groups->GroupTree()).empty()); // stored groups are not shown

    // The name is put in the form "My group", first letter upper case and the rest lower, before
    // it is compared, so this one counts as a duplicate.
    TypeGroupName("mY gROUP");
    wxTEST_DIALOG(Press(groups, Composites::ID_NEW_GROUP),
                  ExpectMessage(wxOK, "Group 'My group' already exists", "Message"));
    EXPECT_TRUE(wxDynamicCast(groups->FindWindow(Composites::ID_GROUP_NAME), wxTextCtrl)->IsEmpty());
    // Delete with nothing selected does nothing.
    Press(groups, Composites::ID_DELETE);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM CompositeCategories"), 2);

    TypeGroupName("g");
    Press(groups, Composites::ID_NEW_GROUP);
    EXPECT_EQ(TreeTexts(groups->GroupTree()), std::vector<wxString>{"G"});
    EXPECT_FALSE(Enabled(groups, Composites::ID_ADD_MEMBER)); // no category chosen yet
    // Unlike a list box's SetSelection, SelectItem on a tree raises the selection event itself.
    // The group needs no click, as creating "G" has already selected it.
    groups->SourceTree()->SelectItem(FindItem(groups->SourceTree(), "Main"));
    EXPECT_TRUE(Enabled(groups, Composites::ID_ADD_MEMBER));
    Press(groups, Composites::ID_ADD_MEMBER);
    // Choosing "Main" brings its sub-categories along. "Main:Sub1" is stored as "G:Main.Sub1": the
    // colon separates the group from its member, so the one inside the category's name becomes a
    // dot.
    EXPECT_EQ(ColumnTexts(f.year, "SELECT CompositeCategorie FROM CompositeCategories WHERE "
                                  "CompositeCategorie LIKE 'G%' ORDER BY 1"),
              (std::vector<wxString>{"G", "G:Main", "G:Main.Sub1", "G:Main.Sub2"}));
    EXPECT_EQ(TreeTexts(groups->GroupTree()),
              (std::vector<wxString>{"G", "G/Main", "G/Main.Sub1", "G/Main.Sub2"}));
    SaveScreenshotIfAsked("composites-categories");

    // A failed write is shown and leaves the tree and the rows as they were.
    f.year.ExecuteUpdate("CREATE TRIGGER refuse BEFORE INSERT ON CompositeCategories "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // A copy, because the dialog writes to entries itself through its pointer.
    const wxArrayString before = entries;
    TypeGroupName("h");
    wxString shown;
    wxTEST_DIALOG(Press(groups, Composites::ID_NEW_GROUP),
                  ExpectMessage(wxOK, wxString(), "Message").Capture(&shown));
    EXPECT_TRUE(shown.StartsWith("Database Error")) << shown.utf8_string();
    // Adding needs both a category and a group, so both are selected before the second refused
    // write.
    groups->SourceTree()->SelectItem(FindItem(groups->SourceTree(), "Other"));
    groups->GroupTree()->SelectItem(FindItem(groups->GroupTree(), "G"));
    wxTEST_DIALOG(Press(groups, Composites::ID_ADD_MEMBER), ExpectMessage(wxOK));
    EXPECT_EQ(TreeTexts(groups->GroupTree()),
              (std::vector<wxString>{"G", "G/Main", "G/Main.Sub1", "G/Main.Sub2"}));
    EXPECT_EQ(entries, before);
    f.year.ExecuteUpdate("DROP TRIGGER refuse");

    // Into a group that holds "Main" already: the message names it, the others are added.
    // Shown again, as the query dialog does with its one groups dialog: nothing of before stays.
    entries = wxSplit("My group,My group:Main", ',');
    // data still points to entries, so the dialog sees the list as just reassigned. The rows of
    // "G" remain in the file, but the dialog must not show them.
    groups->GetData().CopyFrom(data);
    groups->TransferDataToWindow();
    EXPECT_TRUE(TreeTexts(groups->GroupTree()).empty());
    EXPECT_FALSE(Enabled(groups, Composites::ID_DELETE));
    EXPECT_FALSE(Enabled(groups, Composites::ID_ADD_MEMBER));
    TypeGroupName("Second");
    Press(groups, Composites::ID_NEW_GROUP);
    // Written directly to the file, so neither the tree nor entries knows of it; the duplicate can
    // be found only through the database.
    f.year.ExecuteUpdate("INSERT INTO CompositeCategories (CompositeCategorie) VALUES ('Second:Main')");
    groups->SourceTree()->SelectItem(FindItem(groups->SourceTree(), "Main"));
    wxTEST_DIALOG(Press(groups, Composites::ID_ADD_MEMBER),
                  ExpectMessage(wxOK, "'Main' already exists in group 'Second'", "Message"));
    // "Main" was not added by the dialog, so it is absent from the tree although the file holds
    // it.
    EXPECT_EQ(TreeTexts(groups->GroupTree()),
              (std::vector<wxString>{"Second", "Second/Main.Sub1", "Second/Main.Sub2"}));
    // The entries are "My group" 0, "My group:Main" 1, "Second" 2, "Second:Main.Sub1" 3 and
    // "Second:Main.Sub2" 4; had the refused "Main" been listed as well, this would be 5.
    EXPECT_EQ(entries.Index("Second:Main.Sub2"), 4);
}

// A refused name leaves no group selected: Delete afterwards removes nothing the user did not choose.
TEST_F(AccountListDialogs, DeleteAfterARefusedGroupNameRemovesNothing) {
    wxArrayString thirdParties = wxSplit("Abel,Banque", ',');
    wxArrayString entries;
    CompositesDTX data = GroupData(1);
    data.SourceCaption = "Third parties";
    data.GroupCaption = "Grouped third parties";
    data.GroupNameLabel = "Group name";
    data.SourceNames = &thirdParties;
    data.GroupEntries = &entries;
    OpenGroups(data);
    TypeGroupName("H");
    Press(groups, Composites::ID_NEW_GROUP);
    TypeGroupName("K");
    Press(groups, Composites::ID_NEW_GROUP);
    // Capitalised to "K", which was created just before and was still the selected group.
    TypeGroupName("k");
    wxTEST_DIALOG(Press(groups, Composites::ID_NEW_GROUP),
                  ExpectMessage(wxOK, "Group 'K' already exists", "Message"));
    for (const char* group : {"H", "K"})
        EXPECT_FALSE(groups->GroupTree()->IsSelected(FindItem(groups->GroupTree(), group))) << group;
    EXPECT_FALSE(Enabled(groups, Composites::ID_DELETE));
    // The button is disabled, but Press reaches its handler all the same, so the handler itself
    // must cope with having no selection.
    Press(groups, Composites::ID_DELETE);
    EXPECT_EQ(TreeTexts(groups->GroupTree()), (std::vector<wxString>{"H", "K"}));
    EXPECT_EQ(ColumnTexts(f.year, "SELECT CompositeTier FROM CompositeTiers ORDER BY 1"),
              (std::vector<wxString>{"H", "K"}));
    EXPECT_EQ(entries, wxSplit("H,K", ','));
    // Nor does adding a member reach the group that was selected before.
    SelectInList(groups, Composites::ID_SOURCE_LIST, "Abel");
    // A third party is chosen but no group is, and adding needs both.
    EXPECT_FALSE(Enabled(groups, Composites::ID_ADD_MEMBER));

    // Chosen again by the user, it goes.
    groups->GroupTree()->SelectItem(FindItem(groups->GroupTree(), "K"));
    EXPECT_TRUE(Enabled(groups, Composites::ID_DELETE));
    Press(groups, Composites::ID_DELETE);
    EXPECT_EQ(ColumnTexts(f.year, "SELECT CompositeTier FROM CompositeTiers ORDER BY 1"),
              (std::vector<wxString>{"H"}));
}

// Follows a consolidated account from the choice of currency to its deletion. It is a group and an
// account at once, so each step is checked in the group entries and also in the account names,
// types and ranks.
TEST_F(AccountListDialogs, ConsolidatedAccountsKeepToOneCurrency) {
    CompositesDTX data = GroupData(3);
    data.SourceCaption = "Checking accounts";
    data.GroupCaption = "Consolidated account";
    data.GroupNameLabel = "Consolidated account name";
    data.GroupEntries = &consolidated;
    data.AccountNameList = &f.names;
    data.AccountTypeList = &f.types;
    OpenGroups(data);
    auto* currency = wxDynamicCast(groups->FindWindow(Composites::ID_CURRENCY), wxChoice);
    EXPECT_TRUE(currency->IsEnabled());
    EXPECT_TRUE(Candidates()->IsEmpty()); // nothing until a currency is chosen
    // Setting the choice raises no event, so the one that fills the candidates is sent by hand
    // below.
    currency->SetSelection(currency->FindString("USD"));
    wxCommandEvent chosen(wxEVT_CHOICE, Composites::ID_CURRENCY);
    groups->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(Candidates()->GetStrings(), wxSplit("Chase", ','));

    // Capitalised, this is the name of an existing cash account. A consolidated account shares one
    // set of names with the other accounts, so it is refused even though no such group exists.
    TypeGroupName("compte joint");
    wxTEST_DIALOG(Press(groups, Composites::ID_NEW_GROUP),
                  ExpectMessage(wxOK, "Account already exists", "Message"));
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesConsolides WHERE CompteConsolide = 'Compte joint'"), 0);

    TypeGroupName("household");
    Press(groups, Composites::ID_NEW_GROUP);
    EXPECT_EQ(groups->GetData().GroupName, "Household");
    EXPECT_EQ(f.names.Last(), "Household");
    EXPECT_EQ(f.types.Last(), "Consolidation");
    // The seven accounts of SetUp have ranks 0 to 6, so the new one goes last with 7.
    EXPECT_EQ(f.Text("SELECT Rank FROM TousLesComptes WHERE Compte = ?", "Household"), "7");
    SelectInList(groups, Composites::ID_SOURCE_LIST, "Chase");
    Press(groups, Composites::ID_ADD_MEMBER);
    // The first member fixes the currency; changing it afterwards would mix currencies in one
    // account.
    EXPECT_FALSE(currency->IsEnabled());
    EXPECT_NE(consolidated.Index("Household:Chase"), wxNOT_FOUND);
    groups->Raise();
    groups->SetFocus();
    SaveScreenshotIfAsked("composites-consolidated");

    // Deleting one member keeps the account; deleting the account removes it everywhere.
    groups->GroupTree()->SelectItem(FindItem(groups->GroupTree(), "Household/Chase"));
    Press(groups, Composites::ID_DELETE);
    EXPECT_EQ(consolidated.Index("Household:Chase"), wxNOT_FOUND);
    // Removing its last member leaves an empty account, which is still listed.
    EXPECT_EQ(f.names.Last(), "Household");
    groups->GroupTree()->SelectItem(FindItem(groups->GroupTree(), "Household"));
    Press(groups, Composites::ID_DELETE);
    EXPECT_EQ(f.names.Index("Household"), wxNOT_FOUND);
    EXPECT_EQ(f.names.size(), f.types.size());
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes WHERE Compte = 'Household'"), 0);

    // A single currency is chosen at once.
    groups->Destroy();
    // Must come before OpenGroups, because the dialog takes its currencies from this list when it
    // is filled.
    currencies = wxSplit("EUR", ',');
    OpenGroups(data);
    // The earlier pointer belonged to the destroyed dialog, so the control is looked up again in
    // the new one.
    currency = wxDynamicCast(groups->FindWindow(Composites::ID_CURRENCY), wxChoice);
    // With one currency there is nothing to choose: it is preset, the control is locked and the
    // candidates appear without an event.
    EXPECT_FALSE(currency->IsEnabled());
    EXPECT_EQ(currency->GetStringSelection(), "EUR");
    EXPECT_EQ(Candidates()->GetStrings(), wxSplit("A*B,Compte joint", ','));
}

// A current account's long name is read whole among the candidates, also when the currency chosen
// after the dialog opened is the one that lists it.
TEST_F(AccountListDialogs, ConsolidationCandidatesShowALongNameWhole) {
    // The accented letters are UTF-8 bytes in the source, so they are decoded explicitly instead
    // of by the current locale.
    const wxString longName =
        wxString::FromUTF8("Compte courant de Madame Hélène Dupont-Léger à la Société Générale de Lyon");
    f.AddCashAccount(longName, "Checking", "USD");
    CompositesDTX data = GroupData(3);
    data.SourceCaption = "Checking accounts";
    data.GroupCaption = "Consolidated account";
    data.GroupEntries = &consolidated;
    data.AccountNameList = &f.names;
    data.AccountTypeList = &f.types;
    // The candidates are empty at this point, so the width needed for the long name is not known
    // until the currency is chosen.
    OpenGroups(data);
    auto* currency = wxDynamicCast(groups->FindWindow(Composites::ID_CURRENCY), wxChoice);
    currency->SetSelection(currency->FindString("USD"));
    wxCommandEvent chosen(wxEVT_CHOICE, Composites::ID_CURRENCY);
    groups->GetEventHandler()->ProcessEvent(chosen);
    // An ASSERT, because measuring the width would mean nothing if the long name were not in the
    // list.
    ASSERT_EQ(Candidates()->GetStrings(), wxSplit("Chase," + longName, ','));
    // The toolkit's padding of a row on each side.
    const int needed = Candidates()->GetTextExtent(longName).x + 10;
    // The new layout may wait for events still in the queue, so they are pumped until the list is
    // wide enough or the wait gives up.
    EXPECT_TRUE(PumpUntil([&] { return Candidates()->GetClientSize().x >= needed; }))
        << Candidates()->GetClientSize().x << " px for a name that needs " << needed;
    // The list must not gain its width by running past the edge of the dialog.
    EXPECT_TRUE(wxRect(groups->GetClientSize()).Contains(Candidates()->GetRect()));
}

// Creates "Family3" in the groups dialog the account dialog opens, and confirms it.
class CreateFamily3 : public wxExpectModalBase<Composites, CreateFamily3> {
protected:
    // As in ExpectFamilyGroups, the controls are filled by hand because the modal loop does not
    // run. Returning wxID_OK tells the account dialog that the group was confirmed.
    int OnInvoked(Composites* dlg) const override {
        dlg->TransferDataToWindow();
        wxDynamicCast(dlg->FindWindow(Composites::ID_GROUP_NAME), wxTextCtrl)->SetValue("Family3");
        Press(dlg, Composites::ID_NEW_GROUP);
        return wxID_OK;
    }
};

TEST_F(AccountListDialogs, ConsolidationInTheAccountDialogCreatesTheAccountThroughItsGroups) {
    // The helper supplies the file and the lists; the fields below are those the groups dialog
    // needs in addition.
    CompteDTX data = FileAndListData(f);
    data.EnglishTerms = &f.english;
    data.TranslatedTerms = &f.translated;
    data.GroupKindWords = &kinds;
    data.ConsolidatedEntries = &consolidated;
    auto* account = new Compte(nullptr, "Account");
    account->GetData().CopyFrom(data);
    account->Show();
    auto* type = wxDynamicCast(account->FindWindow(10175), wxComboBox);
    EXPECT_EQ(type->GetString(type->GetCount() - 1), "Consolidation");
    // Chosen in the list's popup: the toolkit closes the popup, then reports the choice.
    type->SetSelection(type->GetCount() - 1);
    wxCommandEvent closed(wxEVT_COMBOBOX_CLOSEUP, 10175);
    closed.SetEventObject(type);
    wxCommandEvent chosen(wxEVT_COMBOBOX, 10175);
    chosen.SetEventObject(type);
    // The wait is inside the macro so that the expectation still holds if the groups dialog opens
    // from the event loop, after both events have been processed.
    wxTEST_DIALOG(
        {
            account->GetEventHandler()->ProcessEvent(closed);
            account->GetEventHandler()->ProcessEvent(chosen);
            EXPECT_TRUE(PumpUntil([account] { return !account->IsShown(); }));
        },
        CreateFamily3());
    EXPECT_EQ(account->GetReturnCode(), wxID_OK);
    EXPECT_EQ(account->GetData().AccountName, "Family3");
    EXPECT_EQ(f.names.Last(), "Family3");
    // Index returns the first match, so finding it at the last position proves there is no earlier
    // duplicate, which could arise if both dialogs added the name.
    EXPECT_EQ(f.names.Index("Family3"), static_cast<int>(f.names.size()) - 1); // listed once
    EXPECT_EQ(f.Text("SELECT Type FROM TousLesComptes WHERE Compte = ?", "Family3"), "Consolidation");
    // This dialog is a local of the test, so TearDown does not know of it.
    account->Destroy();
}

} // namespace
