// The report scope dialog, the budget editor and its line editor, as a user sees them.
#include "reports/Budget.h"
#include "reports/ReportEngine.h"
#include "reference/gui/Categories.h"
#include "reports/ReportScope.h"
#include "reports/gui/BudgetManagement.h"
#include "reports/gui/BudgetModification.h"
#include "reports/gui/ReportParameters.h"
#include "common/gui/ScreenMetrics.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <algorithm>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

// Gives each test a new yearly database in a temporary folder, with four checking accounts A to D,
// and lets it write and read back budget lines as text. The dialogs get pointers to db and to the
// arrays below, so these members are both their input and the place where their changes are
// checked. The using aliases reuse this class under another suite name, since TEST_F names the
// suite after the word it is given, while BudgetEditor derives from it to open a dialog before
// each test.
class DialogsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        // The file has to exist with its tables by now: Open with its default flags would create
        // an empty database in place of a missing file, and adding the accounts would then fail.
        db.Open(folder.Path("Quendrix2024.db"));
        int rank = 0;
        for (const wxString account : {"A", "B", "C", "D"}) {
            // A to D get ranks 0 to 3; the long name test adds its own account with rank 4, the
            // next one free.
            AddAccount(db, account, "Checking", rank++);
            accounts.Add(account);
        }
    }
    // The amount is signed and goes with the letter: callers pass -300 with D for an expenditure
    // and 2500 with C for a receipt. The default account is the one BudgetEditor opens.
    void AddLine(const wxString& category, long long amount, const wxString& dc,
                 const wxString& account = "A") {
        AddBudgetRow(db, category, amount, dc, account);
    }
    // One text per row, made of category, letter and signed amount, such as "Food D -350". The
    // tests compare whole lists, so they fix the order of the rows too, which is by category name.
    std::vector<wxString> Lines(const wxString& account = "A") { return BudgetRowTexts(db, account); }

    // Declared before db so that it is destroyed after it: the connection is closed before the
    // folder holding its file goes.
    TempDataFolder folder;
    wxSQLite3Database db;
    // Dialogs hold the addresses of these arrays, so a dialog must not be used after the fixture
    // is gone. A category added through the picker turns up in categories itself.
    wxArrayString accounts, accountGroups, categories, categoryGroups;
};

using ReportParametersDialog = DialogsFixture;

// The OK button is followed through each choice: it goes off when a radio button asks for a
// selection that is not made yet, and on again once it is made. What the dialog hands back is then
// given to the report engine, so both sides of the exchange are checked together.
TEST_F(ReportParametersDialog, AGroupOfAccountsReportsOnItsMembersOnly) {
    long long ordinal = 0;
    for (const wxString account : {"A", "B", "C", "D"}) {
        // Each account has a debit of 1000 in the shared category Food and one of 100 in a
        // category of its own, so both the rows and the total of a report tell which accounts were
        // read.
        MovementRow row = Movement(++ordinal, account, "2024-03-05", 1000, "D");
        row.categorie = "Food";
        AddMovement(db, MovementTable::Posted, row);
        // The whole row is replaced, category included, so the category is set again after this
        // line.
        row = Movement(++ordinal, account, "2024-03-06", 100, "D");
        row.categorie = "Only " + account;
        AddMovement(db, MovementTable::Posted, row);
    }
    // A group is written as its name followed by one "group:member" entry per account. D is in no
    // group, which makes it the account that must not show up in the report.
    accountGroups = wxSplit("Trio,Trio:A,Trio:B,Trio:C", ',');
    categories = wxSplit("Food,Food:Market,Only A", ',');

    // Shown without a modal loop, so that the test can act on the controls and look at them
    // between two steps. Such a window is released with Destroy, which puts off the deletion, not
    // with delete.
    auto* dialog = new ReportParameters(nullptr, "Report parameters");
    ReportParametersDTX data;
    data.Database = &db;
    data.AccountsList = &accounts;
    data.AccountGroupsList = &accountGroups;
    data.CategoriesList = &categories;
    data.CategoryGroupsList = &categoryGroups;
    data.ByCategories = true;
    // Data must be complete before TransferDataToWindow, which fills the controls from it.
    dialog->Data.CopyFrom(data);
    dialog->TransferDataToWindow();
    dialog->Show();
    EXPECT_TRUE(dialog->OkButton()->IsEnabled()) << "every account and every category";

    ChooseRadio(dialog->AccountRadio(ReportParameters::ID_SELECTED_ACCOUNT));
    EXPECT_TRUE(dialog->AccountList()->IsShown());
    EXPECT_FALSE(dialog->OkButton()->IsEnabled()) << "no account selected yet";

    ChooseRadio(dialog->AccountRadio(ReportParameters::ID_CONSOLIDATED));
    wxTreeCtrl* groups = dialog->AccountGroupTree();
    EXPECT_TRUE(groups->IsShown());
    EXPECT_TRUE(dialog->AccountPlusButton()->IsShown());
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());
    const wxTreeItemId member = FindTreeItem(groups, groups->GetRootItem(), "B");
    // wxTEST_DIALOG runs its first argument while a hook answers the expected dialogs in order, so
    // the message box never waits for a user. A dialog that is missing or not expected fails the
    // test.
    wxTEST_DIALOG(groups->SelectItem(member), ExpectMessage(wxOK, "Please select the group name", "Message"));
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());
    EXPECT_FALSE(groups->IsSelected(member));
    groups->SelectItem(FindTreeItem(groups, groups->GetRootItem(), "Trio"));
    EXPECT_TRUE(dialog->OkButton()->IsEnabled());

    ChooseRadio(dialog->SecondRadio(ReportParameters::ID_SELECTED_CATEGORY));
    EXPECT_TRUE(dialog->CategoryTree()->IsShown());
    EXPECT_FALSE(dialog->OkButton()->IsEnabled()) << "no category selected yet";
    dialog->CategoryTree()->SelectItem(
        FindTreeItem(dialog->CategoryTree(), dialog->CategoryTree()->GetRootItem(), "Food"));
    EXPECT_TRUE(dialog->OkButton()->IsEnabled());
    SaveScreenshotIfAsked("report-parameters-categories");

    ClickButton(dialog->OkButton());
    EXPECT_EQ(dialog->GetReturnCode(), ReportParameters::ID_OK);
    // The group comes back as its member accounts, and only the title still carries the group's
    // name.
    EXPECT_EQ(dialog->Data.Account, (std::vector<wxString>{"A", "B", "C"}));
    EXPECT_EQ(dialog->Data.AccountTitle, "Trio");
    // As an SQL LIKE pattern this matches both Food and Food:Market, so a main category brings its
    // sub-categories along.
    EXPECT_EQ(dialog->Data.Category, "Food%");
    EXPECT_EQ(accountGroups, wxSplit("Trio,Trio:A,Trio:B,Trio:C", ','))
        << "the frame's list is left as it was";

    // The report on that scope reads A, B and C and nothing of D.
    ReportRequest request;
    request.kind = ReportKind::ByCategories;
    // Only the accounts are taken from the dialog. The chosen category is not passed on, which is
    // why the report below also has the "Only" rows.
    request.accounts = ReportAccountsOf(dialog->Data.Account);
    request.startYear = request.endYear = 2024;
    const ReportData report = BuildReportData(db, request);
    EXPECT_EQ(report.mainRows, (std::vector<wxString>{"Food", "Only A", "Only B", "Only C"}));
    // Debits count as negative: 3 x (1000 + 100) = 3300. With D read as well the total would be
    // -4400.
    EXPECT_EQ(report.categoryTotals[0], -3300);
    dialog->Destroy();
}

TEST_F(ReportParametersDialog, BudgetModeListsTheBudgetsOrEndsWithoutOne) {
    ReportParameters empty(nullptr, "Report parameters");
    empty.Data.Database = &db;
    empty.Data.AccountsList = &accounts;
    empty.Data.BudgetMode = true;
    int result = 0;
    // With this row the table is not empty, so the dialog must look for lines that have an
    // account, not just for any line.
    AddLine("Food", 0, "D", ""); // the category manager's line belongs to no account
    // The message appears while ShowModal is running, and the dialog must then end by itself with
    // ID_ABANDON. The result is assigned inside the macro because the macro is what runs the call.
    wxTEST_DIALOG(result = empty.ShowModal(),
                  ExpectMessage(wxOK, "No budgets defined. Use Management/Budget menu to define", "Message"));
    EXPECT_EQ(result, ReportParameters::ID_ABANDON);

    AddLine("Food", -5, "D", "B");
    AddLine("Food", -5, "D", kAllAccounts);
    auto* dialog = new ReportParameters(nullptr, "Report parameters");
    dialog->Data.Database = &db;
    dialog->Data.AccountsList = &accounts;
    dialog->Data.BudgetMode = true;
    dialog->Data.Title = "Select account";
    dialog->TransferDataToWindow();
    dialog->Show();
    EXPECT_EQ(dialog->GetTitle(), "Select account");
    // Only accounts that have budget lines are listed, so A, C and D are absent although
    // AccountsList names them.
    EXPECT_EQ(dialog->AccountList()->GetStrings(), wxSplit("B,__AllAccounts__", ','));
    EXPECT_FALSE(dialog->AccountRadio(ReportParameters::ID_ALL_ACCOUNTS)->IsShown());
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());
    ChooseInList(dialog->AccountList(), "B");
    EXPECT_TRUE(dialog->OkButton()->IsEnabled());
    SaveScreenshotIfAsked("report-parameters-budget");
    ClickButton(dialog->OkButton());
    EXPECT_EQ(dialog->Data.Account, std::vector<wxString>{"B"});

    // The checking accounts when a budget is to be created.
    dialog->Data.UseCheckingAccounts = true;
    // The same dialog is filled a second time, and the list must be replaced, not added to:
    // "__AllAccounts__" is gone and the accounts without a budget are there.
    dialog->TransferDataToWindow();
    EXPECT_EQ(dialog->AccountList()->GetStrings(), wxSplit("A,B,C,D", ','));
    dialog->Destroy();
}

// Budget > Create by entering amounts: the chooser of the account is as wide as a long name needs,
// as the account picker is, and stays inside the screen.
TEST_F(ReportParametersDialog, TheBudgetAccountChooserShowsALongNameWhole) {
    // The accented letters are UTF-8 bytes in the source. Without FromUTF8 the conversion would
    // depend on the current locale, and the name and its width could differ.
    const wxString longName =
        wxString::FromUTF8("Compte joint Dupont-Lefèbvre Caisse d'Épargne Île-de-France");
    // The name goes into the database but not into accounts, so finding it in the list below shows
    // that the checking accounts are read from the database.
    AddAccount(db, longName, "Checking", 4);
    auto* dialog = new ReportParameters(nullptr, "Report parameters");
    dialog->Data.Database = &db;
    dialog->Data.AccountsList = &accounts;
    dialog->Data.BudgetMode = true;
    dialog->Data.UseCheckingAccounts = true;
    dialog->Data.Font =
        wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma");
    dialog->TransferDataToWindow();
    dialog->Show();
    wxListBox* list = dialog->AccountList();
    ASSERT_NE(list->FindString(longName, true), wxNOT_FOUND);
    // The width means something only once the list is laid out on the screen, so the test waits
    // for that before it measures.
    ASSERT_TRUE(PumpUntil([list] { return list->IsShownOnScreen() && list->GetClientSize().x > 0; }));
    SaveScreenshotIfAsked("budget-account-chooser-long-name");
    // The client area leaves out borders and scroll bar, so it is the room the text really has.
    // The name is measured in the list's own font.
    EXPECT_GE(list->GetClientSize().x, list->GetTextExtent(longName).x)
        << "the list is " << list->GetClientSize().x << " px wide";
    EXPECT_LE(dialog->GetSize().x, DisplayWorkArea().x);
    dialog->Destroy();
}

using BudgetLineEditor = DialogsFixture;

// The first dialog follows the amount through refused, accepted and emptied text up to OK; the
// second opens an existing receipt and turns it into an expenditure.
TEST_F(BudgetLineEditor, OkWaitsForAnAcceptedAmount) {
    auto* dialog = new BudgetModification(nullptr, "Budget modification");
    dialog->Data.BudgetMainCategory = "Food";
    dialog->TransferDataToWindow();
    dialog->Show();
    // Nothing in Data gives a direction, and a new line then starts as an expenditure. OK is off
    // because the amount is still missing.
    EXPECT_TRUE(dialog->ExpenditureButton()->GetValue());
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());
    EXPECT_EQ(dialog->Caption()->GetLabel(), "Food");

    struct Case {
        const char* typed;
        bool accepted;
    };
    // 2147483647 is the largest signed 32-bit number and is still accepted, while one more is
    // refused, and so is a decimal comma. The refused texts come first, so OK has not been on
    // before them, and the loop ends with OK on.
    for (const Case c :
         {Case{"2147483648", false}, Case{"12,5", false}, Case{"2147483647", true}, Case{"250", true}}) {
        if (c.accepted) {
            dialog->AmountField()->SetValue(c.typed);
        } else {
            wxTEST_DIALOG(dialog->AmountField()->SetValue(c.typed),
                          ExpectMessage(wxOK, "Digits only, no cents.", "Message"));
            // A direction alone does not make the refused amount acceptable.
            ChooseRadio(dialog->ReceiptButton());
            ChooseRadio(dialog->ExpenditureButton());
        }
        EXPECT_EQ(dialog->OkButton()->IsEnabled(), c.accepted) << c.typed;
        EXPECT_EQ(dialog->AmountField()->GetValue(), c.typed) << "the field keeps what was typed";
    }
    // SetValue raises a text event for an empty text too. Emptying the field is not treated as a
    // wrong entry: no message comes, and OK keeps the state that 250 gave it.
    wxTEST_DIALOG(dialog->AmountField()->SetValue(""), ExpectNoDialog()); // OK as it was
    EXPECT_TRUE(dialog->OkButton()->IsEnabled());
    dialog->AmountField()->SetValue("250");
    SaveScreenshotIfAsked("budget-modification");
    ClickButton(dialog->OkButton());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    // The amount is typed without a sign and the direction supplies it: 250 as an expenditure is
    // stored as "-250" with D.
    EXPECT_EQ(dialog->Data.BudgetAmountText, "-250");
    EXPECT_EQ(dialog->Data.BudgetDirection, "D");
    dialog->Destroy();

    // An existing receipt of a sub-category stored with its indent.
    BudgetModification receipt(nullptr, "Budget modification");
    receipt.Data.BudgetMainCategory = "Car";
    receipt.Data.BudgetSubCategory = "   Fuel";
    receipt.Data.BudgetDirection = "C";
    receipt.Data.BudgetAmountText = "80";
    receipt.TransferDataToWindow();
    EXPECT_TRUE(receipt.ReceiptButton()->GetValue());
    // The indent that sub-category lines carry in the grid must not reach the caption, which joins
    // the two names with a colon.
    EXPECT_EQ(receipt.Caption()->GetLabel(), "Car:Fuel");
    EXPECT_EQ(receipt.AmountField()->GetValue(), "80");
    // Only the direction changes. The amount already in the field is good enough for OK, and its
    // sign follows: 80 with C becomes -80 with D.
    ChooseRadio(receipt.ExpenditureButton());
    EXPECT_TRUE(receipt.OkButton()->IsEnabled());
    ClickButton(receipt.OkButton());
    EXPECT_EQ(receipt.Data.BudgetAmountText, "-80");
    EXPECT_EQ(receipt.Data.BudgetDirection, "D");
}

// Opens the editor on account A with a group whose main line holds the sum of its sub lines, 100 +
// 200 = 300, and one receipt. The tests count on these grid rows: 0 Food, 1 Market, 2 Restaurant,
// 3 Salary, 4 Totals.
class BudgetEditor : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        AddLine("Food", -300, "D");
        AddLine("Food:Market", -100, "D");
        AddLine("Food:Restaurant", -200, "D");
        AddLine("Salary", 2500, "C");
        dialog = new BudgetManagement(nullptr, wxString());
        dialog->Data.Database = &db;
        dialog->Data.BudgetAccount = "A";
        categories = wxSplit("Food,Food:Market,Food:Restaurant,Salary", ',');
        dialog->Data.CategoryList = &categories;
        dialog->TransferDataToWindow();
        // A failed ASSERT in SetUp skips the test body but not TearDown, which can still destroy
        // the dialog because it was made above.
        ASSERT_TRUE(ShowAndWait(dialog)); // the first paint fills the grid
        PumpPending();
    }
    void TearDown() override { dialog->Destroy(); }

    wxString Cell(int row, int column) const { return dialog->Grid()->GetCellValue(row, column); }
    // Sends the grid's own event instead of moving the mouse. The column is 0 throughout, as the
    // commands work on the line: a left click changes it, a right click deletes it.
    void Click(int row, bool right = false) {
        wxGridEvent event(dialog->Grid()->GetId(),
                          right ? wxEVT_GRID_CELL_RIGHT_CLICK : wxEVT_GRID_CELL_LEFT_CLICK, dialog->Grid(),
                          row, 0);
        dialog->Grid()->GetEventHandler()->ProcessEvent(event);
    }

    BudgetManagement* dialog = nullptr;
};

TEST_F(BudgetEditor, ShowsTheBudgetWithItsGroupsAndTotals) {
    EXPECT_EQ(dialog->GetTitle(), "A");
    ASSERT_EQ(dialog->BudgetLineCount(), 4);
    // One row more than there are budget lines: the totals row comes last and is not counted.
    ASSERT_EQ(dialog->Grid()->GetNumberRows(), 5);
    // Amounts are shown without a sign, since the column gives the direction. The totals add up
    // main lines only: Food already contains its sub lines, so the expenditure is 300 and not 300
    // + 100 + 200 = 600.
    const char* expected[][3] = {{"Food", "300", ""},
                                 {"   Market", "100", ""},
                                 {"   Restaurant", "200", ""},
                                 {"Salary", "", "2500"},
                                 {"Totals", "300", "2500"}};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Cell(row, column), expected[row][column]) << row << "," << column;
    EXPECT_EQ(dialog->Grid()->GetColLabelValue(1), "Expenditure");
    // The fourth column exists but has no width, so the user does not see it.
    EXPECT_EQ(dialog->Grid()->GetColSize(3), 0);
    EXPECT_EQ(dialog->Grid()->GetCellBackgroundColour(0, 0), wxColour(220, 255, 220));
    EXPECT_EQ(dialog->Grid()->GetCellTextColour(0, 0), wxColour(0, 0, 255));
    EXPECT_EQ(dialog->Grid()->GetCellBackgroundColour(1, 1), *wxWHITE);
    EXPECT_EQ(dialog->Grid()->GetCellBackgroundColour(4, 2), wxColour(0, 255, 0));
    SaveScreenshotIfAsked("budget-management");
}

// Food must equal the sum of its sub lines after each step, in the table and in the grid: 300 at
// first, 150 + 200 = 350 after the change, and 150 once Restaurant is deleted.
TEST_F(BudgetEditor, ChangesAndDeletionsKeepTheGroupInStep) {
    wxTEST_DIALOG(Click(0),
                  ExpectMessage(wxOK, "Main category amount cannot be modified if there are sub-categories",
                                "Message"));
    // Budget lines stand in rows 0 to 3, so this click has no line behind it to change.
    Click(4); // the totals row does nothing

    // The lambda plays the user while the hook holds the dialog, and what it returns becomes the
    // result of ShowModal. That is why it hands back the code that OK has just set.
    wxTEST_DIALOG(Click(1), ExpectScripted<BudgetModification>([](BudgetModification* d) {
                      EXPECT_EQ(d->Caption()->GetLabel(), "Food:Market");
                      EXPECT_TRUE(d->ExpenditureButton()->GetValue());
                      EXPECT_EQ(d->AmountField()->GetValue(), "100");
                      d->AmountField()->SetValue("150");
                      ClickButton(d->OkButton());
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food D -350", "Food:Market D -150", "Food:Restaurant D -200",
                                              "Salary C 2500"}));
    EXPECT_EQ(Cell(0, 1), "350");

    wxTEST_DIALOG(Click(0, true), ExpectMessage(wxNO, "Delete the whole group ?"));
    EXPECT_EQ(Lines().size(), 4u);
    wxTEST_DIALOG(Click(2, true), ExpectNoDialog()); // a sub line goes without a question
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food D -150", "Food:Market D -150", "Salary C 2500"}));
    EXPECT_EQ(Cell(0, 1), "150");
    EXPECT_EQ(Cell(3, 0), "Totals");

    // Row 2 is Salary now that Restaurant is gone. Cancelling must leave its stored line as it
    // was.
    wxTEST_DIALOG(Click(2), ExpectScripted<BudgetModification>([](BudgetModification* d) {
                      EXPECT_TRUE(d->ReceiptButton()->GetValue());
                      EXPECT_EQ(d->AmountField()->GetValue(), "2500");
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(Lines().back(), "Salary C 2500");
}

TEST_F(BudgetEditor, AddingACategoryAlreadyThereOrFailingToStoreIsShown) {
    wxTEST_DIALOG(dialog->AddCategory("Food"),
                  ExpectMessage(wxOK, "Category 'Food' already present in budget. Ignored.", "Message"));
    dialog->AddCategory(""); // a picker that ends without a category adds nothing
    // The budget has no Car line yet, so storing the sub-category also creates its main line with
    // the same amount. The budget then has six lines, which puts Food:Restaurant in row 4.
    wxTEST_DIALOG(dialog->AddCategory("Car:Fuel"),
                  ExpectScripted<BudgetModification>([](BudgetModification* d) {
                      EXPECT_EQ(d->Caption()->GetLabel(), "Car:Fuel");
                      d->AmountField()->SetValue("80");
                      ClickButton(d->OkButton());
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(Lines()[0], "Car D -80");
    EXPECT_EQ(Lines()[1], "Car:Fuel D -80");
    EXPECT_EQ(Cell(0, 0), "Car");
    EXPECT_EQ(Cell(1, 0), "   Fuel");

    // From here on SQLite refuses each deletion from Budget. ABORT undoes only the failing
    // statement and leaves the transaction open, so a change made earlier in it goes away only if
    // the editor rolls back.
    db.ExecuteUpdate(
        "CREATE TRIGGER frozen BEFORE DELETE ON Budget BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    wxString shown;
    wxTEST_DIALOG(Click(4, true), ExpectMessage(wxOK).Capture(&shown)); // Food:Restaurant
    EXPECT_TRUE(shown.StartsWith("Database error. Nothing done")) << shown;
    EXPECT_EQ(Lines().size(), 6u);
    // Without Restaurant the group would have come to -100, so -300 means that neither half of the
    // command was kept.
    EXPECT_EQ(Lines()[2], "Food D -300") << "the group's update was rolled back with the deletion";
}

TEST_F(BudgetEditor, AddCategoryPicksAndStoresWithTheGroupInStep) {
    // One click leads through two dialogs in turn, the category picker and then the line editor,
    // and the expectations are met in that order.
    wxTEST_DIALOG(ClickButton(dialog->AddCategoryButton()), ExpectScripted<Categories>([](Categories* d) {
                      EXPECT_TRUE(d->SelectPath("Food"));
                      d->NameField()->SetValue("bakery");
                      ClickButton(d->AddButton());
                      return wxID_OK;
                  }),
                  ExpectScripted<BudgetModification>([](BudgetModification* d) {
                      EXPECT_EQ(d->Caption()->GetLabel(), "Food:Bakery");
                      d->AmountField()->SetValue("50");
                      ClickButton(d->OkButton());
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food D -350", "Food:Bakery D -50", "Food:Market D -100",
                                              "Food:Restaurant D -200", "Salary C 2500"}));
    EXPECT_EQ(Cell(1, 0), "   Bakery");
    // The editor was given the address of categories, so the name created in the picker lands in
    // the fixture's own array, written with a capital.
    EXPECT_NE(categories.Index("Food:Bakery"), wxNOT_FOUND);

    // Abandoning the picker adds nothing.
    wxTEST_DIALOG(ClickButton(dialog->AddCategoryButton()),
                  ExpectScripted<Categories>([](Categories*) { return wxID_CANCEL; }));
    EXPECT_EQ(Lines().size(), 5u);
}

// The keys alone, typed for real into the grid: the line the arrows reach is shown chosen as a
// whole, Return changes it, and the grid filled again keeps that line chosen, so that the next Down
// goes to the line after it, not to one after the first line.
TEST_F(BudgetEditor, TheKeyboardLineIsShownAndKeptAfterAnEdit) {
    AddLine("Housing", -800, "D");
    AddLine("Leisure", -50, "D");
    // The two lines were written straight to the table, so the grid has to be filled again to show
    // them. They sort between Food:Restaurant and Salary.
    dialog->FillGrid();
    wxGrid* grid = dialog->Grid();
    ASSERT_EQ(Cell(3, 0), "Housing");
    ASSERT_EQ(Cell(4, 0), "Leisure");
    // Checking a cell at each side and a single selected row tells a whole chosen line from one
    // selected cell, and rules out a line left selected from before.
    const auto keyboardLine = [grid](int row) {
        return grid->GetGridCursorRow() == row && grid->IsInSelection(row, 0) &&
               grid->IsInSelection(row, 2) && grid->GetSelectedRows().size() == 1;
    };
    // The simulator sends real key presses, which go to whatever window has the focus. Hence the
    // wait for the focus below before the first key.
    const auto press = [](int key) { wxUIActionSimulator().Char(key); };
    dialog->Raise();
    grid->SetFocus();
    grid->SetGridCursor(0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(dialog) && ToolkitFocusWithin(grid); }));
    // The wait after each key lets the grid handle it before the next one is sent. The loop stops
    // on Housing, the line that Return must open.
    for (int row = 1; row <= 3; ++row) {
        press(WXK_DOWN);
        ASSERT_TRUE(PumpUntil([&] { return keyboardLine(row); })) << "Down left line " << row << " unchosen";
    }
    SaveScreenshotIfAsked("budget-management-keyboard-line");
    wxString edited;
    const auto stored = [this] {
        const std::vector<wxString> lines = Lines();
        return std::find(lines.begin(), lines.end(), "Housing D -950") != lines.end();
    };
    // Char returns before the key has been handled, so the events are pumped inside the macro
    // until the new amount is stored. Otherwise the hook could be gone before the editor opens.
    wxTEST_DIALOG(press(WXK_RETURN);
                  PumpUntil(stored), ExpectScripted<BudgetModification>([&edited](BudgetModification* d) {
                      edited = d->Caption()->GetLabel();
                      d->AmountField()->SetValue("950");
                      ClickButton(d->OkButton());
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(edited, "Housing");
    EXPECT_EQ(Cell(3, 1), "950");
    EXPECT_TRUE(PumpUntil([&] { return keyboardLine(3); })) << "after the edit the line is no longer chosen";
    press(WXK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return keyboardLine(4); })) << "Down went elsewhere than the line after";
    // The second editor is cancelled, so there is no change in the table to wait for. The caption
    // serves as the signal instead, and has to be empty before the key is sent.
    edited.clear();
    const auto opened = [&edited] { return !edited.empty(); };
    wxTEST_DIALOG(press(WXK_RETURN);
                  PumpUntil(opened), ExpectScripted<BudgetModification>([&edited](BudgetModification* d) {
                      edited = d->Caption()->GetLabel();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(edited, "Leisure");
}

} // namespace
