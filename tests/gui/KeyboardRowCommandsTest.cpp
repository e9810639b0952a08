// The commands a user reaches by the mouse on rows and grids, reached by real keys in the program
// started on a data folder: the statement's row menu by Shift+F10 and the Menu key, Modify by
// Return, Delete/Move through the menu, the reconciliation mark by Space; a third party chosen by
// the arrows; the share list left by Tab and closed by Escape.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "accounts/gui/RevizizIrodazu.h"
#include "accounts/AccountStore.h"
#include "entry/gui/MouvementCC.h"
#include "entry/gui/MoveOrDeleteMovement.h"
#include "exchange/gui/Interro.h"
#include "exchange/gui/TranslateTransactionCodes.h"
#include "mainframe/FrameIds.h"
#include "tests/support/gui/AccountDialogScripts.h"
#include "tests/support/gui/MenuKeys.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/Instruments.h"
#include "reference/gui/ReferenceList.h"
#include "shares/ShareList.h"
#include "shares/gui/GestionTitres.h"
#include "shares/gui/GlobalReport.h"
#include "shares/gui/MouvementCT.h"
#include "reports/Budget.h"
#include "reports/gui/BudgetManagement.h"
#include "statement/gui/RowMenu.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/WhenShown.h"
#include "tests/support/gui/WxTesting.h"

#include <functional>
#include <type_traits>
#include <vector>
#include <wx/filename.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

// Records the kind of each modal window a key opens and cancels it before it shows.
class OpenedWindows : public wxModalDialogHook {
public:
    OpenedWindows() { Register(); }
    ~OpenedWindows() override { Unregister(); }
    std::vector<wxString> kinds;

protected:
    int Enter(wxDialog* dialog) override {
        kinds.push_back(DescribeWindow(dialog).BeforeFirst(' '));
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// An item of the tree is chosen: the hidden root, which the toolkit's tree selects again by itself
// whenever nothing is, is no choice.
bool HasChosenItem(wxTreeCtrl* tree) {
    const wxTreeItemId selected = tree->GetSelection();
    return selected.IsOk() && selected != tree->GetRootItem();
}

// A real key to the window in front, once a control of it takes the keys.
void Press(wxWindow* top, int key, int modifiers = wxMOD_NONE) {
    ASSERT_TRUE(PumpUntil([top] { return ReadyForKeys(top); })) << "no control of the window takes the keys";
    wxUIActionSimulator().Char(key, modifiers);
}

// A window just shown, raised as a window manager raises it, once it takes the keys: its own first
// focus, where the toolkit put it.
::testing::AssertionResult InFront(wxWindow* top) {
    top->Raise();
    if (PumpUntil([top] { return ReadyForKeys(top); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << DescribeWindow(top).utf8_string() << " never took the keys";
}

// The middle of the list box's line `index` in its client area, or wxDefaultPosition while it is
// out of sight.
wxPoint LineInList(wxListBox* list, int index) {
    int top = -1, bottom = -1;
    for (int y = 0; y < list->GetClientSize().y; ++y)
        if (list->HitTest(wxPoint(10, y)) == index) {
            if (top < 0) top = y;
            bottom = y;
        }
    return top < 0 ? wxDefaultPosition : wxPoint(20, (top + bottom) / 2);
}

// Escape by a real key closes the window in front.
void ExpectEscapeCloses(wxDialog& dialog) {
    Press(&dialog, WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&dialog] { return !dialog.IsShown(); })) << "Escape left the window open";
}

// A command of the main window's menus, as choosing it does.
void Choose(Accounts* f, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(f);
    f->ProcessWindowEvent(command);
}

class KeyboardRowCommands : public DataFolderFrameTest {
protected:
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }

    // The ready base (its transaction of 2 January, number 1, in "Compte courant") with a savings
    // account to move rows to and two third parties, and the year's stored shortlist of most-used
    // third parties as given, a category, and what `more` adds to the year.
    Accounts* Start(const std::vector<const char*>& mostUsed = {},
                    const std::function<void(wxSQLite3Database& year)>& more = {}) {
        MakeReadyBase(Folder(), "Quendrix", "2024");
        {
            wxSQLite3Database year;
            year.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            DataFolderFixture::AddCashAccount(year, "Savings book", "Savings", 1);
            for (const char* party : {"Baker", "Grocer"}) {
                wxSQLite3Statement add = year.PrepareStatement("INSERT INTO Tiers (Tier) VALUES (?)");
                add.Bind(1, party);
                add.ExecuteUpdate();
            }
            year.ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Food')");
            if (more) more(year);
            for (const char* party : mostUsed) {
                wxSQLite3Statement add = year.PrepareStatement("INSERT INTO MostUsedTiers (Tier, Count) VALUES (?, 5)");
                add.Bind(1, party);
                add.ExecuteUpdate();
            }
        }
        if (!mostUsed.empty()) {
            // Stamped this month (the frame's today is in June): the opening loads the list as stored.
            wxSQLite3Database general;
            general.Open(Folder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            general.ExecuteUpdate("UPDATE Versions SET LastShortlistUpdateMonth = 6");
        }
        Accounts* f = StartFrame();
        EXPECT_TRUE(PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); }));
        return f;
    }

    // The statement's transaction row selected and current, the list holding the keys.
    long SelectTransaction(Accounts* f) {
        TransactionListCtrl* list = f->StatementList;
        long line = -1;
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetLineKind(i) == LineKind::Transaction && list->GetCell(i, 0) == "1") line = i;
        EXPECT_GE(line, 0) << "the transaction is not listed";
        if (line < 0) return line;
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        f->Raise();
        list->SetFocus();
        EXPECT_TRUE(PumpUntil([list] { return ToolkitFocusWithin(list); })) << "the list never took the focus";
        return line;
    }

    wxString StoredMark() {
        wxSQLite3Database year;
        year.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READONLY);
        return year.ExecuteQuery("SELECT Rapprochement FROM Mouvements WHERE Ordinal = 1").GetAsString(0);
    }
};

TEST_F(KeyboardRowCommands, StatementRowMenuReturnAndSpace) {
    Accounts* f = Start();
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");

    // The row menu, by each key that opens a context menu, offers the row's commands; what it
    // leads to opens as from the mouse.
    struct Case {
        const char* name;
        int key;
        int modifiers;
        int chosen;               // the item the user picks in the menu
        const char* opened;       // the window that opens then
    } cases[] = {
        {"Shift+F10, dismissed", WXK_F10, wxMOD_SHIFT, wxID_NONE, nullptr},
        {"Menu key, Modify/Repeat", WXK_MENU, wxMOD_NONE, frameid::ModifyRow, "MouvementCC"},
        {"Shift+F10, Delete/Move", WXK_F10, wxMOD_SHIFT, frameid::DeleteOrMoveRow, "MoveOrDeleteMovement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<wxString>> menus;
        RowMenuPicker previous = SetRowMenuPicker([&menus, &c](wxWindow*, wxMenu& menu, const wxPoint&) {
            std::vector<wxString> labels;
            for (wxMenuItem* item : menu.GetMenuItems())
                labels.push_back(item->GetItemLabelText());
            menus.push_back(labels);
            return c.chosen;
        });
        OpenedWindows opened;
        ASSERT_GE(SelectTransaction(f), 0);
        Press(f, c.key, c.modifiers);
        EXPECT_TRUE(PumpUntil([&menus] { return !menus.empty(); })) << "no row menu";
        SetRowMenuPicker(previous);
        if (!menus.empty()) {
            EXPECT_EQ(menus[0], (std::vector<wxString>{"Modify/Repeat", "Delete/Move"}));
        }
        if (c.opened) {
            EXPECT_TRUE(PumpUntil([&opened] { return !opened.kinds.empty(); }));
            EXPECT_EQ(opened.kinds, std::vector<wxString>{c.opened});
        } else {
            PumpPending();
            EXPECT_TRUE(opened.kinds.empty());
        }
    }

    // Return modifies the current row, without a menu.
    {
        int menusShown = 0;
        RowMenuPicker previous = SetRowMenuPicker([&menusShown](wxWindow*, wxMenu&, const wxPoint&) {
            ++menusShown;
            return static_cast<int>(wxID_NONE);
        });
        OpenedWindows opened;
        ASSERT_GE(SelectTransaction(f), 0);
        Press(f, WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&opened] { return !opened.kinds.empty(); })) << "Return opened nothing";
        SetRowMenuPicker(previous);
        EXPECT_EQ(opened.kinds, std::vector<wxString>{"MouvementCC"});
        EXPECT_EQ(menusShown, 0);
    }

    // Space sets the reconciliation mark where a click in "Rec" does, and takes it off again.
    const wxString before = StoredMark();
    ASSERT_GE(SelectTransaction(f), 0);
    Press(f, WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return StoredMark() != before; })) << "Space set no mark";
    const wxString marked = StoredMark();
    ASSERT_GE(SelectTransaction(f), 0);
    Press(f, WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return StoredMark() != marked; })) << "Space took no mark off";
    EXPECT_EQ(StoredMark(), before);
}

// In the third-parties manager, the arrows choose a row as the right click does: its name is
// loaded and Delete is offered; the Menu key on it acts as the right click.
TEST_F(KeyboardRowCommands, ThirdPartyChosenByTheArrows) {
    Accounts* f = Start();
    bool checked = false;
    WhenShown<GestionTiers> steps([&checked](GestionTiers& dialog) {
        ReferenceList* list = dialog.List();
        list->SetFocus();
        ASSERT_TRUE(PumpUntil([list] { return ToolkitFocusWithin(list); }));
        ASSERT_TRUE(dialog.NameField()->GetValue().empty());
        ASSERT_GE(list->GetItemCount(), 2);
        // Down lands on the first row (nothing was current), then on the second.
        for (const wxString& expected : {list->GetItemText(0), list->GetItemText(1)}) {
            Press(&dialog, WXK_DOWN);
            EXPECT_TRUE(PumpUntil([&] { return dialog.NameField()->GetValue() == expected; }))
                << "the row reached by the arrows was not loaded: " << expected.utf8_string() << ", name field holds '"
                << dialog.NameField()->GetValue().utf8_string() << "'";
            EXPECT_TRUE(dialog.DeleteButton()->IsEnabled()) << expected.utf8_string();
        }
        checked = true;
        ExpectEscapeCloses(dialog);
    });
    Choose(f, frameid::ThirdParties);
    EXPECT_TRUE(checked);
}

// The transaction dialog's lists: the Menu key and Shift+F10 on a most-used name offer to take it
// off that list, as the right click does; on the chosen category they take the choice back.
TEST_F(KeyboardRowCommands, TransactionDialogListsByTheMenuKeys) {
    const std::vector<const char*> shortlist = {"Baker", "Grocer"};
    Accounts* f = Start(shortlist);
    bool checked = false;
    WhenShown<MouvementCC> entry([&](MouvementCC& d) {
        ASSERT_TRUE(PumpUntil([&d] { return d.SetUpDone(); }));
        ASSERT_EQ(d.FirstFullListRow(), 3); // the two names and the line under them
        for (size_t i = 0; i < std::size(kMenuKeys); ++i) {
            SCOPED_TRACE(kMenuKeys[i].name);
            const wxString name = shortlist[i];
            ASSERT_EQ(d.ThirdPartyList->GetString(0), name);
            d.ThirdPartyList->SetSelection(0);
            d.ThirdPartyList->SetFocus();
            ASSERT_TRUE(PumpUntil([&d] { return ToolkitFocusWithin(d.ThirdPartyList); }));
            const auto press = [&] {
                Press(&d, kMenuKeys[i].key, kMenuKeys[i].modifiers);
                EXPECT_TRUE(PumpUntil([&] { return d.FirstFullListRow() == 2 - int(i); }))
                    << "the name was not taken off the most-used list";
            };
            wxTEST_DIALOG(press(), ExpectMessage(wxYES, "Delete '" + name + "'?"));
            EXPECT_NE(d.ThirdPartyList->GetString(0), name);

            wxTreeCtrl* tree = d.CategoryTree;
            wxTreeItemIdValue cookie;
            const wxTreeItemId category = tree->GetFirstChild(tree->GetRootItem(), cookie);
            ASSERT_TRUE(category.IsOk()) << "no category listed";
            tree->SelectItem(category);
            ASSERT_TRUE(PumpUntil([&d] { return !d.CategoryText->GetValue().empty(); })) << "no category chosen";
            tree->SetFocus();
            ASSERT_TRUE(PumpUntil([tree] { return ToolkitFocusWithin(tree); }));
            Press(&d, kMenuKeys[i].key, kMenuKeys[i].modifiers);
            EXPECT_TRUE(PumpUntil([&] { return d.CategoryText->GetValue().empty() && !HasChosenItem(tree); }))
                << "the category was not taken back; it holds '" << d.CategoryText->GetValue().utf8_string() << "'";
        }
        checked = true;
        ClickButton(d.AbandonButton);
    });
    ClickButton(f->NewTransactionButton);
    ASSERT_TRUE(entry.Shown());
    EXPECT_TRUE(checked);
}

// The query window's criteria: the Menu key and Shift+F10 take the choice of a list or of the
// category tree back, as the right click does.
TEST_F(KeyboardRowCommands, QueryCriteriaTakenBackByTheMenuKeys) {
    Accounts* f = Start();
    struct Case {
        int id;
        int key;
        int modifiers;
    } cases[] = {
        {Interro::ID_PERIOD_LIST, WXK_F10, wxMOD_SHIFT}, {Interro::ID_ACCOUNT, WXK_MENU, wxMOD_NONE},
        {Interro::ID_THIRD_PARTIES, WXK_F10, wxMOD_SHIFT}, {Interro::ID_INSTRUMENT, WXK_MENU, wxMOD_NONE},
        {Interro::ID_CATEGORY, WXK_F10, wxMOD_SHIFT},
    };
    bool checked = false;
    WhenShown<Interro> query([&](Interro& d) {
        ASSERT_TRUE(PumpUntil([&d] { return d.IsSetUp(); }));
        for (const Case& c : cases) {
            wxWindow* control = d.FindWindow(c.id);
            ASSERT_TRUE(control) << c.id;
            SCOPED_TRACE(DescribeWindow(control).utf8_string());
            auto* list = wxDynamicCast(control, wxListBox);
            auto* tree = wxDynamicCast(control, wxTreeCtrl);
            ASSERT_TRUE(list || tree);
            if (list) {
                ASSERT_GT(list->GetCount(), 0u) << "nothing listed";
                list->SetSelection(0);
            } else {
                wxTreeItemIdValue cookie;
                const wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
                ASSERT_TRUE(item.IsOk()) << "no category listed";
                tree->SelectItem(item);
            }
            control->SetFocus();
            ASSERT_TRUE(PumpUntil([control] { return ToolkitFocusWithin(control); }));
            Press(&d, c.key, c.modifiers);
            EXPECT_TRUE(
                PumpUntil([&] { return list ? list->GetSelection() == wxNOT_FOUND : !HasChosenItem(tree); }))
                << "the choice was not taken back";
        }
        checked = true;
        Press(&d, WXK_ESCAPE);
    });
    ClickButton(f->QueryButton);
    ASSERT_TRUE(query.Shown());
    EXPECT_TRUE(checked);
}

// The instruments list: the Menu key and Shift+F10 copy the chosen line's name into the name field,
// as the right click does.
TEST_F(KeyboardRowCommands, InstrumentNameCopiedByTheMenuKeys) {
    Accounts* f = Start();
    bool checked = false;
    WhenShown<Instruments> steps([&](Instruments& d) {
        wxListBox* list = d.List();
        ASSERT_TRUE(PumpUntil([list] { return list->GetCount() >= 2; })) << "fewer than two instruments listed";
        for (unsigned line = 0; line < std::size(kMenuKeys); ++line) {
            const MenuKey& c = kMenuKeys[line];
            SCOPED_TRACE(c.name);
            list->SetSelection(int(line));
            d.NameField()->ChangeValue(wxString());
            list->SetFocus();
            ASSERT_TRUE(PumpUntil([list] { return ToolkitFocusWithin(list); }));
            Press(&d, c.key, c.modifiers);
            EXPECT_TRUE(PumpUntil([&] { return d.NameField()->GetValue() == list->GetString(line); }))
                << "the name field holds '" << d.NameField()->GetValue().utf8_string() << "'";
        }
        checked = true;
        Press(&d, WXK_ESCAPE);
    });
    wxCommandEvent command(wxEVT_MENU, frameid::Instruments);
    command.SetEventObject(f);
    f->ProcessWindowEvent(command);
    ASSERT_TRUE(steps.Shown());
    EXPECT_TRUE(checked);
}

// The share dialog's category tree: the Menu key and Shift+F10 take the chosen category back, as
// the right click does.
TEST_F(KeyboardRowCommands, ShareDialogCategoryTakenBackByTheMenuKeys) {
    Accounts* f = Start({}, [](wxSQLite3Database& year) {
        AccountStoreRequest account;
        account.entry.name = "Shares";
        account.entry.typeName = "Stocks";
        account.entry.associatedAccount = "Compte courant";
        ASSERT_EQ(StoreAccount(year, account).outcome, StoreOutcome::Stored);
    });
    bool checked = false;
    WhenShown<MouvementCT> entry([&](MouvementCT& d) {
        ChooseInList(d.OperationList, "Buy");
        wxTreeCtrl* tree = d.CategoryTree;
        const wxTreeItemId food = FindTreeItem(tree, tree->GetRootItem(), "Food");
        ASSERT_TRUE(food.IsOk()) << "no category listed";
        for (const MenuKey& c : kMenuKeys) {
            SCOPED_TRACE(c.name);
            tree->SelectItem(food);
            ASSERT_TRUE(PumpUntil([&d] { return d.CategoryText->GetValue() == "Food"; })) << "no category chosen";
            tree->SetFocus();
            ASSERT_TRUE(PumpUntil([tree] { return ToolkitFocusWithin(tree); }));
            Press(&d, c.key, c.modifiers);
            // The tree may keep its current item, no longer shown chosen.
            EXPECT_TRUE(PumpUntil([&] { return d.CategoryText->GetValue().empty() && !tree->IsSelected(food); }))
                << "the category was not taken back; it holds '" << d.CategoryText->GetValue().utf8_string() << "'";
        }
        checked = true;
        ClickButton(d.CancelButton);
    });
    bool shown = false;
    wxTEST_DIALOG(shown = f->ShowChosenAccount("Shares"),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n "));
    ASSERT_TRUE(shown);
    ClickButton(f->NewTransactionButton);
    ASSERT_TRUE(entry.Shown());
    EXPECT_TRUE(checked);
}

// The share list, empty: Tab and Shift+Tab leave its grid for the fields and buttons around it,
// and Escape closes the window.
TEST_F(KeyboardRowCommands, ShareListLeftByTabClosedByEscape) {
    Accounts* f = Start();
    bool checked = false;
    WhenShown<GestionTitres> steps([&checked](GestionTitres& dialog) {
        wxGrid* grid = dialog.ShareGrid;
        grid->SetFocus();
        ASSERT_TRUE(PumpUntil([grid] { return ToolkitFocusWithin(grid); }));
        Press(&dialog, WXK_TAB);
        EXPECT_TRUE(PumpUntil([grid] { return !ToolkitFocusWithin(grid); })) << "Tab stayed in the grid";
        grid->SetFocus();
        ASSERT_TRUE(PumpUntil([grid] { return ToolkitFocusWithin(grid); }));
        Press(&dialog, WXK_TAB, wxMOD_SHIFT);
        EXPECT_TRUE(PumpUntil([grid] { return !ToolkitFocusWithin(grid); })) << "Shift+Tab stayed in the grid";
        grid->SetFocus();
        ASSERT_TRUE(PumpUntil([grid] { return ToolkitFocusWithin(grid); }));
        checked = true;
        ExpectEscapeCloses(dialog);
    });
    Choose(f, frameid::Shares);
    EXPECT_TRUE(checked);
}

// Adds a checking account through the account list's Add, then leaves the list by Abandon.
class AddThroughAccountList : public wxExpectModalBase<RevizizIrodazu, AddThroughAccountList> {
protected:
    int OnInvoked(RevizizIrodazu* dlg) const override {
        dlg->TransferDataToWindow();
        wxCommandEvent add(wxEVT_BUTTON, RevizizIrodazu::ID_ADD);
        dlg->GetEventHandler()->ProcessEvent(add);
        return wxID_CANCEL;
    }
};

// The first account abandoned at the first opening, then added through Management > Accounts: the
// main window shows it whole, with its title, its buttons and its statement.
TEST_F(KeyboardRowCommands, MainWindowWholeAfterTheFirstAccountWasAbandoned) {
    wxFileName::Mkdir(Folder(), 0700, wxPATH_MKDIR_FULL);
    Accounts* f = ShowFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), CalendarYear(), ExpectMessage(wxOK, kFirstAccountText, "Message"),
                  wxExpectDismissableModal<Compte>(wxID_CANCEL), wxExpectDismissableModal<wxMessageDialog>(wxID_OK));
    ASSERT_TRUE(f->DisplayedAccount.empty());
    wxCommandEvent command(wxEVT_MENU, frameid::AccountsManagement);
    command.SetEventObject(f);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), AddThroughAccountList(),
                  NewCashAccount("Checking", "Checking", "10.5"),
                  wxExpectDismissableModal<wxMessageDialog>(wxID_OK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "Checking");
    PumpPending();
    EXPECT_TRUE(f->AccountNameText->IsShownOnScreen()) << "no account title";
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Checking");
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             f->NewTransactionButton, f->QueryButton, f->ReorderButton, f->UndoButton, f->AccountsButton,
             f->GeneralFontSmallerButton, f->GeneralFontLargerButton, f->ListFontSmallerButton,
             f->ListFontLargerButton, f->StatementList})
        EXPECT_TRUE(control->IsShownOnScreen()) << DescribeWindow(control).utf8_string() << " is not shown";
    EXPECT_TRUE(f->NewTransactionButton->IsEnabled());
    EXPECT_TRUE(f->QueryButton->IsEnabled());
    // The first statement shown offers the import, as after any opening.
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::ImportQif));
}

// The budget editor's grid of lines: Tab leaves it, the Menu key and Shift+F10 act on the line as
// a right click does (a main line asks before its group is deleted), and Escape closes the window.
TEST_F(KeyboardRowCommands, BudgetEditorByKeys) {
    Accounts* f = Start();
    {
        wxSQLite3Database year;
        year.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        struct Agree : BudgetQuestions {
            bool ConfirmNewBudget(const wxString&, bool) override { return true; }
        } agree;
        ASSERT_TRUE(CreateEmptyBudget(year, "Compte courant", agree));
        AddBudgetLine(year, "Compte courant", "Food", 45000, "D");
    }
    bool checked = false;
    WhenShown<BudgetManagement> steps([&checked](BudgetManagement& dialog) {
        wxGrid* grid = dialog.Grid();
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsShownOnScreen() && grid->GetNumberRows() > 0; }));
        auto focusGrid = [grid] {
            grid->SetFocus();
            grid->SetGridCursor(0, 0);
            return PumpUntil([grid] { return ToolkitFocusWithin(grid); });
        };
        ASSERT_TRUE(focusGrid());
        Press(&dialog, WXK_TAB);
        EXPECT_TRUE(PumpUntil([grid] { return !ToolkitFocusWithin(grid); })) << "Tab stayed in the grid";
        for (const auto& [key, modifiers] : {std::pair<int, int>{WXK_MENU, wxMOD_NONE}, {WXK_F10, wxMOD_SHIFT}}) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(focusGrid());
            OpenedWindows opened; // the question, answered Cancel: the line stays
            Press(&dialog, key, modifiers);
            EXPECT_TRUE(PumpUntil([&opened] { return !opened.kinds.empty(); })) << "the line's command never ran";
            EXPECT_EQ(grid->GetCellValue(0, 0).Trim(false), "Food");
        }
        ASSERT_TRUE(focusGrid());
        checked = true;
        ExpectEscapeCloses(dialog);
    });
    Choose(f, frameid::ModifyBudget);
    EXPECT_TRUE(checked);
}

// A list box with nothing chosen: the first Down chooses its first line (not the second), and so
// does Space; the next Down the second line.
TEST_F(KeyboardRowCommands, FirstKeyInAListBoxChoosesItsFirstLine) {
    Accounts* f = Start();
    for (int first : {WXK_DOWN, WXK_SPACE}) {
        SCOPED_TRACE(first);
        bool checked = false;
        WhenShown<RevizizIrodazu> steps([&checked, first](RevizizIrodazu& dialog) {
            wxListBox* list = nullptr;
            for (wxWindow* child : dialog.GetChildren())
                if (auto* box = wxDynamicCast(child, wxListBox)) list = box;
            ASSERT_NE(list, nullptr);
            ASSERT_GE(list->GetCount(), 2u);
            list->SetSelection(wxNOT_FOUND);
            // Into the list by keys, as a user comes to it.
            list->SetFocus();
            ASSERT_TRUE(PumpUntil([list] { return ToolkitFocusWithin(list); }));
            Press(&dialog, WXK_TAB);
            ASSERT_TRUE(PumpUntil([list] { return !ToolkitFocusWithin(list); }));
            Press(&dialog, WXK_TAB, wxMOD_SHIFT);
            ASSERT_TRUE(PumpUntil([list] { return ToolkitFocusWithin(list); }));
            checked = true;
            Press(&dialog, first);
            EXPECT_TRUE(PumpUntil([list] { return list->GetSelection() == 0; }))
                << "chosen: " << list->GetSelection();
            Press(&dialog, WXK_DOWN);
            EXPECT_TRUE(PumpUntil([list] { return list->GetSelection() == 1; }))
                << "chosen: " << list->GetSelection();
            dialog.EndModal(wxID_CANCEL);
        });
        Choose(f, frameid::AccountsManagement);
        EXPECT_TRUE(checked);
    }
}

// The share list: the arrows load the share of the row they reach, as a left click does, and offer
// to delete it; the first arrow loads the row of the cursor, the first, instead of moving past it.
// The share reached is the one deleted.
TEST_F(KeyboardRowCommands, ShareChosenByTheArrowsAndDeleted) {
    {
        MakeReadyBase(Folder(), "Quendrix", "2024");
        wxSQLite3Database general;
        general.Open(Folder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate("DELETE FROM Titres");
        InsertShare(general, {"BOEING", "NYSE", "", "BA:US", "USD"});
        InsertShare(general, {"ORANGE", "Euronext", "FR0000133308", "", "EUR"});
        InsertShare(general, {"ZODIAC", "Euronext", "FR0000125684", "", "EUR"});
    }
    Accounts* f = StartFrame();
    bool checked = false;
    WhenShown<GestionTitres> steps([&checked](GestionTitres& dialog) {
        wxGrid* grid = dialog.ShareGrid;
        ASSERT_EQ(grid->GetNumberRows(), 3);
        ASSERT_TRUE(InFront(&dialog));
        grid->SetFocus();
        ASSERT_TRUE(PumpUntil([grid] { return ToolkitFocusWithin(grid); }));
        ASSERT_TRUE(dialog.NameText->GetValue().empty());
        ASSERT_FALSE(dialog.DeleteButton->IsEnabled());
        for (const auto& [key, share] : {std::pair<int, const char*>{WXK_DOWN, "BOEING"},
                                         {WXK_DOWN, "ORANGE"},
                                         {WXK_DOWN, "ZODIAC"},
                                         {WXK_UP, "ORANGE"}}) {
            Press(&dialog, key);
            ASSERT_TRUE(PumpUntil([&] { return dialog.NameText->GetValue() == share; }))
                << share << " was not loaded; the name field holds '"
                << dialog.NameText->GetValue().utf8_string() << "'";
            EXPECT_TRUE(dialog.DeleteButton->IsEnabled()) << share;
        }
        SaveScreenshotIfAsked("keyboard-share-row");
        dialog.DeleteButton->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ToolkitFocusWithin(dialog.DeleteButton); }));
        const auto press = [&] {
            Press(&dialog, WXK_SPACE);
            EXPECT_TRUE(PumpUntil([grid] { return grid->GetNumberRows() == 2; })) << "nothing was deleted";
        };
        wxTEST_DIALOG(press(), ExpectMessage(wxYES, "Please confirm the suppression of share 'ORANGE'"));
        checked = true;
        ExpectEscapeCloses(dialog);
    });
    Choose(f, frameid::Shares);
    EXPECT_TRUE(checked);
    wxSQLite3Database general;
    general.Open(Folder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(general.ExecuteQuery("SELECT group_concat(Nom, ',') FROM (SELECT Nom FROM Titres ORDER BY Nom)")
                  .GetAsString(0),
              "BOEING,ZODIAC");
}

// The Global report: the arrows move the cursor over its lines, and Return, the Menu key and
// Shift+F10 open the detail of the cursor's line, as a click does.
TEST_F(KeyboardRowCommands, GlobalReportLineOpenedByKeys) {
    Accounts* f = Start();
    bool checked = false;
    WhenShown<GlobalReport> steps([&checked](GlobalReport& report) {
        wxGrid* grid = report.Grid;
        ASSERT_TRUE(PumpUntil([&] { return !report.Waiting() && grid->IsShownOnScreen(); }));
        ASSERT_TRUE(InFront(&report));
        ASSERT_GE(grid->GetNumberRows(), 2);
        ASSERT_EQ(grid->GetCellValue(0, 0), "Compte courant");
        ASSERT_TRUE(PumpUntil([grid] { return ToolkitFocusWithin(grid); }))
            << "the lines do not hold the keys; the focus is on "
            << DescribeWindow(ToolkitFocusControl(&report)).utf8_string();
        struct Case {
            const char* name;
            int key;
            int modifiers;
        } cases[] = {{"Return", WXK_RETURN, wxMOD_NONE},
                     {"Menu key", WXK_MENU, wxMOD_NONE},
                     {"Shift+F10", WXK_F10, wxMOD_SHIFT}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Down to the savings line and back up to the checking account's.
            Press(&report, WXK_DOWN);
            EXPECT_TRUE(PumpUntil([grid] { return grid->GetGridCursorRow() == 1; })) << "Down did not move";
            Press(&report, WXK_UP);
            EXPECT_TRUE(PumpUntil([grid] { return grid->GetGridCursorRow() == 0; })) << "Up did not move";
            OpenedWindows opened;
            Press(&report, c.key, c.modifiers);
            EXPECT_TRUE(PumpUntil([&opened] { return !opened.kinds.empty(); })) << "no detail opened";
            EXPECT_EQ(opened.kinds, std::vector<wxString>{"DetailDesOperations"});
        }
        checked = true;
        Press(&report, WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&report] { return !report.IsShown(); })) << "Escape left the report open";
    });
    Choose(f, frameid::GlobalReport);
    EXPECT_TRUE(checked);
}

// The accounts' list: the account dialog of a row's Modify, opened by Return on the row or by Tab
// and Space on Modify, and left by Escape or Abandon, gives the list back, still open, with nothing
// applied (the order changed in the list is not stored).
TEST_F(KeyboardRowCommands, ModifyLeftByEscapeOrAbandonComesBackToTheAccountList) {
    Accounts* f = Start();
    const auto storedOrder = [this] {
        wxSQLite3Database year;
        year.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READONLY);
        return year
            .ExecuteQuery(
                "SELECT group_concat(Compte, ',') FROM (SELECT Compte FROM TousLesComptes ORDER BY Rank)")
            .GetAsString(0);
    };
    const wxString before = storedOrder();
    ASSERT_EQ(before, "Compte courant,Savings book");
    struct Case {
        const char* name;
        bool byReturn; // on the row, else Tab to Modify and `key`
        bool byEscape; // else Abandon
        int key;       // on Modify
    } cases[] = {{"Return, Escape", true, true, 0},
                 {"Return, Abandon", true, false, 0},
                 {"Tab and Space, Escape", false, true, WXK_SPACE},
                 {"Tab and Space, Abandon", false, false, WXK_SPACE},
                 {"Tab and Return, Escape", false, true, WXK_RETURN},
                 {"Tab and Return, Abandon", false, false, WXK_RETURN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool modified = false, back = false;
        WhenShown<Compte> account([&](Compte& d) {
            ASSERT_TRUE(InFront(&d));
            modified = true;
            if (c.byEscape)
                Press(&d, WXK_ESCAPE);
            else
                ClickButton(d.FindWindow(wxID_CANCEL));
            EXPECT_TRUE(PumpUntil([&d] { return !d.IsShown(); })) << "the account dialog stayed open";
        });
        WhenShown<RevizizIrodazu> list([&](RevizizIrodazu& d) {
            ASSERT_TRUE(InFront(&d));
            auto* names = wxDynamicCast(d.FindWindow(RevizizIrodazu::ID_LIST), wxListBox);
            ASSERT_TRUE(names);
            names->SetFocus();
            ASSERT_TRUE(PumpUntil([names] { return ToolkitFocusWithin(names); }));
            // The savings book chosen by the arrows and put first: an order that only Apply stores.
            for (int line : {0, 1}) {
                Press(&d, WXK_DOWN);
                ASSERT_TRUE(PumpUntil([&] { return names->GetSelection() == line; }));
            }
            ClickButton(d.FindWindow(RevizizIrodazu::ID_UP));
            ASSERT_EQ(names->GetString(0), "Savings book");
            // Put first, it is no longer chosen: a click on it chooses it again.
            ASSERT_TRUE(MovePointerTo(names->ClientToScreen(wxPoint(20, 8))));
            wxUIActionSimulator().MouseClick();
            ASSERT_TRUE(PumpUntil([&] { return names->GetSelection() == 0; }))
                << "the click chose no account";
            if (c.byReturn) {
                Press(&d, WXK_RETURN);
            } else {
                wxWindow* modify = d.FindWindow(RevizizIrodazu::ID_MODIFY);
                modify->SetFocus();
                ASSERT_TRUE(PumpUntil([modify] { return ToolkitFocusWithin(modify); }));
                Press(&d, c.key);
            }
            ASSERT_TRUE(PumpUntil([&modified] { return modified; })) << "Modify opened no account dialog";
            // The toolkit presses a button a quarter of a second after the key that activates it:
            // the list is given a second to close, which it must not.
            EXPECT_FALSE(PumpUntil([&d] { return !d.IsShown(); }, 1000))
                << "the list closed with the account dialog";
            back = d.IsShown();
            EXPECT_EQ(names->GetString(0), "Savings book") << "the list's order was lost";
            if (d.IsShown()) ClickButton(d.FindWindow(wxID_CANCEL));
        });
        Choose(f, frameid::AccountsManagement);
        EXPECT_TRUE(modified);
        EXPECT_TRUE(back);
        EXPECT_EQ(storedOrder(), before) << "the order was applied";
    }
}

// A freshly opened query window: Return presses its default button, OK, which runs the query; no
// letter picker opens.
TEST_F(KeyboardRowCommands, ReturnInAFreshQueryWindowRunsTheQuery) {
    Accounts* f = Start();
    bool checked = false;
    WhenShown<Interro> query([&](Interro& d) {
        ASSERT_TRUE(PumpUntil([&d] { return d.IsSetUp(); }));
        ASSERT_TRUE(InFront(&d));
        ASSERT_EQ(d.Results()->Count(), 0);
        OpenedWindows opened;
        Press(&d, WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return d.Results()->Count() > 0 || !opened.kinds.empty(); }));
        EXPECT_TRUE(opened.kinds.empty()) << "Return opened " << opened.kinds.front().utf8_string();
        EXPECT_GT(d.Results()->Count(), 0) << "the query did not run";
        checked = true;
        Press(&d, WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&d] { return !d.IsShown(); }));
    });
    ClickButton(f->QueryButton);
    ASSERT_TRUE(query.Shown());
    EXPECT_TRUE(checked);
}

// A dialog opened from the statement's row menu, shown for real by a right click or either key and
// answered by keys, and closed by Escape gives the keys back to the statement: the first Down moves
// on to the row after the one the menu was for. Both commands of the menu: Modify opens the
// transaction dialog, Delete/Move the read-only view of the row.
template <class RowDialog>
void ExpectFirstArrowMovesAfterRowDialog(Accounts* f, int menuDowns, const std::function<long()>& selectRow) {
    TransactionListCtrl* list = f->StatementList;
    // The menu, once it pops up, answered as a user does: Down to the command, and Return.
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [menuDowns](wxTimerEvent&) {
        wxUIActionSimulator keys;
        for (int i = 0; i < menuDowns; ++i)
            keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
    });
    int menusShown = 0;
    const auto opened = [&](wxMenuEvent& event) {
        event.Skip();
        if (!event.GetMenu() || event.GetMenu()->FindItem(frameid::ModifyRow) == nullptr) return;
        ++menusShown;
        answer.StartOnce(100);
    };
    f->Bind(wxEVT_MENU_OPEN, opened);
    const MenuKey openers[] = {{"right click", 0, wxMOD_NONE}, kMenuKeys[0], kMenuKeys[1]};
    for (const MenuKey& c : openers) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        WhenShown<RowDialog> shown([&closed](RowDialog& d) {
            if constexpr (std::is_same_v<RowDialog, MouvementCC>) {
                ASSERT_TRUE(PumpUntil([&d] { return d.SetUpDone(); }));
            }
            ASSERT_TRUE(InFront(&d));
            Press(&d, WXK_ESCAPE);
            EXPECT_TRUE(PumpUntil([&d] { return !d.IsShown(); })) << "Escape left the dialog open";
            closed = true;
        });
        const long line = selectRow();
        ASSERT_GE(line, 0);
        ASSERT_LT(line + 1, list->GetItemCount());
        const int menusBefore = menusShown;
        if (c.key != 0) {
            Press(f, c.key, c.modifiers);
        } else {
            wxRect row;
            ASSERT_TRUE(list->GetItemRect(line, row));
            ASSERT_TRUE(MovePointerTo(list->ClientToScreen(wxPoint(row.x + 5, row.y + row.height / 2))));
            wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        }
        EXPECT_TRUE(PumpUntil([&closed] { return closed; })) << "the row's dialog did not open";
        EXPECT_EQ(menusShown, menusBefore + 1) << "no row menu";
        // The main window in front again, as the window manager puts it, and the key typed then.
        f->Raise();
        ASSERT_TRUE(PumpUntil([f] { return HasKeyboardFocus(f); }));
        wxUIActionSimulator().Char(WXK_DOWN);
        EXPECT_TRUE(PumpUntil([&] { return list->GetItemState(line + 1, wxLIST_STATE_SELECTED) != 0; }))
            << "the first Down did not reach the next row";
        EXPECT_EQ(list->GetSelectedItemCount(), 1);
    }
    f->Unbind(wxEVT_MENU_OPEN, opened);
}

TEST_F(KeyboardRowCommands, FirstArrowAfterARowMenuDialogMoves) {
    Accounts* f = Start({}, [](wxSQLite3Database& year) {
        for (int n = 2; n <= 3; ++n)
            DataFolderFixture::AddMovement(year, "Mouvements", n, "Compte courant",
                                           wxString::Format("2024-02-%02d", n), "Grocer", "D");
    });
    {
        SCOPED_TRACE("Modify/Repeat");
        ExpectFirstArrowMovesAfterRowDialog<MouvementCC>(f, 1, [&] { return SelectTransaction(f); });
    }
    {
        SCOPED_TRACE("Delete/Move");
        ExpectFirstArrowMovesAfterRowDialog<MoveOrDeleteMovement>(f, 2, [&] { return SelectTransaction(f); });
    }
}

// The QIF code translation, shown for real with more instruments than it shows at once, opened as
// the import opens it: no window manager hands it the keyboard, which stays with the window behind.
// A click on a name, then Home, End or a page key (and an arrow after it), then Return, takes the
// name the keys reached, shown in the list, not the name clicked (a stored translation applies to
// every later import).
TEST_F(KeyboardRowCommands, JumpKeysAfterAClickMoveTheChoiceOfTheCodeTranslation) {
    Accounts* f = Start();
    wxArrayString names;
    for (int n = 1; n <= 40; ++n)
        names.Add(wxString::Format("Instrument %02d", n));
    // The toolkit's page is its own count of lines: a page key is checked to land some way off.
    struct Case {
        const char* name;
        std::vector<int> keys;
        int first, last; // the line chosen when Return is pressed lies between these
    } cases[] = {{"End", {WXK_END}, 39, 39},
                 {"End, Up", {WXK_END, WXK_UP}, 38, 38},
                 {"End, Home", {WXK_END, WXK_HOME}, 0, 0},
                 {"Page down", {WXK_PAGEDOWN}, 4, 38},
                 {"End, page up", {WXK_END, WXK_PAGEUP}, 1, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->Raise();
        ASSERT_TRUE(PumpUntil([f] { return HasKeyboardFocus(f); }));
        TranslateTransactionCodes dialog(f, "Translate", wxDefaultPosition, wxDefaultSize);
        dialog.Data.QuickenCode = "VIR";
        dialog.Data.CodeChoices = &names;
        wxString reached;
        const int result = RunModal(dialog, [&] {
            wxListBox* list = dialog.CodeList;
            ASSERT_TRUE(PumpUntil([&dialog] { return IsMapped(&dialog); }));
            ASSERT_FALSE(HasKeyboardFocus(&dialog)) << "the dialog took the keyboard by itself";
            ASSERT_GT(list->GetCountPerPage(), 2);
            ASSERT_LT(list->GetCountPerPage(), 39) << "the list shows every line";
            const wxPoint clicked = LineInList(list, 2);
            ASSERT_NE(clicked, wxDefaultPosition);
            ASSERT_TRUE(MovePointerTo(list->ClientToScreen(clicked)));
            wxUIActionSimulator().MouseClick();
            ASSERT_TRUE(PumpUntil([list] { return list->GetSelection() == 2; })) << "the click chose no line";
            for (int key : c.keys)
                Press(&dialog, key);
            const auto reachedLine = [&] {
                const int chosen = list->GetSelection();
                return chosen >= c.first && chosen <= c.last;
            };
            EXPECT_TRUE(PumpUntil(reachedLine)) << "the keys chose line " << list->GetSelection();
            const int expected = list->GetSelection();
            ASSERT_NE(expected, wxNOT_FOUND);
            EXPECT_NE(LineInList(list, expected), wxDefaultPosition) << "the line chosen is out of sight";
            reached = list->GetString(static_cast<unsigned>(expected));
            Press(&dialog, WXK_RETURN);
            EXPECT_TRUE(PumpUntil([&dialog] { return !dialog.IsShown(); })) << "Return left the dialog open";
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.Data.ChosenCode, reached);
    }
}

} // namespace
