// The report and budget commands of the main window on an opened data folder: the state of their
// menu items, the budget report and the creation of a budget from last year's results.
#include "mainframe/gui/Accounts.h"

#include "common/Dates.h"
#include "common/ListColumnLayouts.h"
#include "datastore/NextYearCreation.h"
#include "datastore/YearSchema.h"
#include "datastore/gui/Years.h"
#include "common/gui/TransactionList.h"
#include "mainframe/FrameIds.h"
#include "pending/gui/DetailDesOperations.h"
#include "reports/Budget.h"
#include "reports/gui/BudgetManagement.h"
#include "reports/gui/Report.h"
#include "reports/gui/ReportParameters.h"
#include "common/gui/ChoixCompte.h"
#include "shares/gui/SharesAccountHistory.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// Each test gets its own book on disk before a main window exists: SetUp writes the files, the
// test may change them, and Start then opens the window on them. Files needed at opening must
// therefore be written before Start, and the helpers that read the menu need Start to have run.
class ReportCommands : public DataFolderFrameTest {
protected:
    ReportCommands() : DataFolderFrameTest("CD") {}
    // The base class runs first because the drives used for the data folder belong to it. The year
    // is a plain calendar label such as "2026", so the tests hold whatever the day they run on.
    void SetUp() override {
        DataFolderFrameTest::SetUp();
        year = wxDateTime::Today().Format("%Y");
        dataFolder = drives.Drive('C') + "/Quendrix/";
        MakeReadyBase(dataFolder, "Quendrix", year);
    }

    // The label goes between the book's name and the extension: "2026" gives Quendrix2026.db and
    // "2090-2091" gives Quendrix2090-2091.db. An empty label would name Quendrix.db, which is the
    // general base and not a year.
    wxString YearPath(const wxString& label) const { return dataFolder + "Quendrix" + label + ".db"; }

    // Writes one budget line through a connection of its own, which closes on return, so it can be
    // called before the window opens or while it is running. The callers here pass a negative
    // amount together with "D".
    void AddLine(const wxString& path, const wxString& category, long long amount, const wxString& dc,
                 const wxString& account) {
        wxSQLite3Database db;
        db.Open(path);
        AddBudgetRow(db, category, amount, dc, account);
    }

    // On the clock's day: the open year and the reports' titles are today's.
    Accounts* Start() { return StartFrame(wxString()); }

    // Reads the state from the frame's own menu bar, so a null frame would crash here: call it
    // after Start.
    bool Enabled(int id) const { return frame->MenuBar->IsEnabled(id); }
    // The states come back in the order of the list below, and the tests compare them with literal
    // vectors by position. Adding or moving an identifier means changing those vectors too.
    std::vector<bool> ItemStates() const {
        std::vector<bool> states;
        for (int id : {frameid::ReportByCategory, frameid::ReportByThirdParty, frameid::GlobalReport,
                       frameid::BudgetReport, frameid::ModifyBudget, frameid::CreateBudgetFromResults})
            states.push_back(Enabled(id));
        return states;
    }

    wxString year, dataFolder;
};

TEST_F(ReportCommands, MenuItemsFollowTheOpenYear) {
    Accounts* f = Start();
    // With no date given to Start the window opens today's year, the one SetUp wrote. The states
    // checked next would mean nothing on another year.
    ASSERT_EQ(f->YearLabel, year);
    // One account, no budget, no file for last year.
    EXPECT_EQ(ItemStates(), (std::vector<bool>{true, true, false, false, false, false}));

    // Last year: two accounts and a budget.
    const wxString last = wxString::Format("%d", wxAtoi(year) - 1);
    MakeYearFile(YearPath(last), "Quendrix");
    {
        // The inner block closes this connection before the window is asked to open the same file.
        wxSQLite3Database db;
        db.Open(YearPath(last));
        DataFolderFixture::AddCashAccount(db, "Compte courant", "Checking", 0);
        DataFolderFixture::AddCashAccount(db, "Livret", "Checking", 1);
        DataFolderFixture::AddMovement(db, "Mouvements", 1, "Compte courant", last + "-03-02", "Boulangerie",
                                       "D");
    }
    AddLine(YearPath(last), "Food", -300, "D", "Compte courant");
    // Switching the year must refresh the menu by itself, since the test makes no other call
    // before it reads the states again. The second account and the budget line are what last year
    // has and the open year lacks.
    f->ShowYearDatabase(last, YearPath(last), "Compte courant");
    EXPECT_EQ(ItemStates(), (std::vector<bool>{true, true, true, true, true, true}));

    // An empty base of a September-August year without the year before it: nothing changes, and
    // nothing is said, since no report was asked for.
    f->General.exercisePeriod.startMonth = 9;
    f->General.exercisePeriod.endMonth = 8;
    MakeYearFile(YearPath("2090-2091"), "Quendrix");
    wxSQLite3Database empty;
    empty.Open(YearPath("2090-2091"));
    // The states are taken just before the call, while last year is still shown and six items are
    // on. A call that wrongly switched some of them off would show as a difference.
    const std::vector<bool> before = ItemStates();
    // The empty base is handed over directly, without making it the open year. A message box
    // raised during the call fails the test.
    wxTEST_DIALOG(f->UpdateReportAvailability(empty), ExpectNoDialog());
    EXPECT_EQ(ItemStates(), before);
}

// An association's September-August year: on 28 August the treasurer creates next year's base and
// switches to it. The reports of the new, empty year are checked against the year before it
// (2026-2027, there), not against the year before today's (2025-2026, never made): no message
// about incoherent bases.
class SplitYearReports : public DataFolderFrameTest {
protected:
    SplitYearReports() : DataFolderFrameTest("CD") {}
};

// Runs the whole path in one window: open 2026-2027, create 2027-2028 by the menu command, then
// pick it in the list of years. Each step expects exactly the boxes named for it, so a warning
// about the bases would be caught at the step that raises it.
TEST_F(SplitYearReports, CreatingTheNextYearThenSwitchingToItSaysNoFalseWord) {
    const wxString folder = drives.Drive('D') + "/Quendrix/";
    // The full-path flag creates the missing parent folders as well. This fixture builds its
    // folder by hand because the general base needs other months than a calendar year.
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    // The months 9 and 8 make the book's year run from September to August, which is why its files
    // carry two-year labels.
    MakeGeneralDatabaseFile(folder + "Quendrix.db", 9, 8);
    const wxString current = folder + YearDatabaseFileName("Quendrix", "2026-2027");
    MakeYearFile(current, "Quendrix");
    {
        wxSQLite3Database year;
        // Opening without the create flag makes a wrong file name fail here. With the default
        // flags SQLite would make a new empty file and the error would surface much later.
        year.Open(current, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, "Club", "Checking Pro", 0);
        // 2 October 2026 falls inside September 2026 to August 2027, so the year being left has
        // one movement and the year being created has none.
        DataFolderFixture::AddMovement(year, "Mouvements", 1, "Club", "2026-10-02", "Mairie", "C");
    }
    // The date given stands for today: 28 August 2027 is still within 2026-2027, so that year
    // opens although the calendar already says 2027.
    Accounts* f = StartFrame("2027-08-28");
    ASSERT_EQ(f->YearLabel, "2026-2027");

    wxCommandEvent create(wxEVT_MENU, frameid::NewYearCreation);
    // The command is sent to the frame as an event, which runs its handler before returning. The
    // expected text comes from the program's own report function, fed with the old label, the new
    // label and the new file's name.
    wxTEST_DIALOG(
        f->ProcessWindowEvent(create),
        ExpectMessage(wxOK, NextYearCreationReport("2026-2027", "2027-2028", "Quendrix2027-2028.db"), "Message"));
    // The new year's statement is empty, and says so; any other box fails the case by its text.
    wxTEST_DIALOG(f->ChooseYearInWindow(), ExpectScripted<Years>([](Years* d) {
                      // Column 1 of the first row holds the year just created. Checking the text
                      // before choosing keeps the test from silently switching to another year if
                      // the order of the list changes.
                      EXPECT_EQ(d->Grid->GetCellValue(0, 1), "2027-2028");
                      // Choosing the cell sets the dialog's return code, so the code must be read
                      // after it. Returning a constant instead would hide a choice that was not
                      // accepted.
                      d->ChooseCell(0, 1);
                      return d->GetReturnCode();
                  }),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n ", "Message"));
    ASSERT_EQ(f->YearLabel, "2027-2028");
    // 2026-2027 holds nothing dated in the new year: its reports are offered.
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::ReportByCategory));
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::ReportByThirdParty));
}

TEST_F(ReportCommands, BudgetReportOfTheOnlyAccountOpensWithoutTheDialog) {
    // The line is written before the window opens, so the menu item is already enabled at the
    // first check, without any command having run.
    AddLine(YearPath(year), "Food", -300, "D", "Compte courant");
    Accounts* f = Start();
    EXPECT_TRUE(Enabled(frameid::BudgetReport));
    wxCommandEvent command(wxEVT_MENU, frameid::BudgetReport);
    // The year has one account, so there is nothing to ask, and a parameter dialog appearing here
    // fails the test. Compare the case with several accounts further down, where the same command
    // does ask.
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectNoDialog());
    // Stops the test when no report was opened, because the next lines go through this pointer.
    ASSERT_NE(ActiveReportFrame, nullptr);
    EXPECT_EQ(ActiveReportFrame->Data.Request.kind, ReportKind::BudgetComparison);
    // The account is carried twice, as the budget's owner and as the one account whose movements
    // are compared with it. Both are filled by the command itself, before the report is built.
    EXPECT_EQ(ActiveReportFrame->Data.Request.budgetAccount, "Compte courant");
    EXPECT_EQ(ActiveReportFrame->Data.Request.accounts, std::vector<wxString>{"Compte courant"});
    ASSERT_TRUE(ActiveReportFrame->BuildNow());
    // The title writes the day first: 31 December 2026 would read "Budget report on 31-12-2026".
    EXPECT_EQ(ActiveReportFrame->GetTitle(), "Budget report on " + wxDateTime::Today().Format("%d-%m-%Y"));
}

TEST_F(ReportCommands, CreateFromLastYearAsksBeforeReplacingAndOpensTheEditor) {
    // This line is the existing budget. Without it the command would have nothing to replace and
    // the question would have no reason to appear.
    AddLine(YearPath(year), "Old", -5, "D", "Compte courant");
    Accounts* f = Start();
    {
        // The path is taken from the window, so the file lands exactly where the command will look
        // for it. It is made after the window opened, which means the command has to find it at
        // the moment it runs.
        MakeYearFile(f->PreviousYearFile, "Quendrix");
        wxSQLite3Database last;
        last.Open(f->PreviousYearFile);
        // The amount is in cents, 123,45. The row is dated 2020 on purpose or not, yet it counts
        // in the result below: it is the file holding it that makes it last year's.
        MovementRow row = Movement(1, "Compte courant", "2020-05-10", 12345, "D");
        row.categorie = "Food:Restaurant";
        AddMovement(last, MovementTable::Posted, row);
    }
    const wxString question = "A budget for Compte courant already exists. Replace it?";
    wxCommandEvent command(wxEVT_MENU, frameid::CreateBudgetFromResults);
    // Answering no must end the command there, as no editor is expected after the question.
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectMessage(wxNO, question, ""));
    wxSQLite3Database check;
    check.Open(YearPath(year));
    // Read back through a separate connection, so the check is on what the file holds: the one old
    // line is still there after the refusal.
    EXPECT_EQ(ReadBudgetLines(check, "Compte courant").size(), 1u);

    std::vector<wxString> shown;
    // The two expectations are met in order, first the question and then the editor. The editor
    // opening before the answer, or not at all, fails the test.
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectMessage(wxYES, question, ""),
                  ExpectScripted<BudgetManagement>([&](BudgetManagement* d) {
                      // Fills the grid at once, so the rows read below are there and do not depend
                      // on an event that has yet to run.
                      d->FillGrid();
                      for (int row = 0; row < d->Grid()->GetNumberRows(); ++row)
                          shown.push_back(d->Grid()->GetCellValue(row, 0) + "|" +
                                          d->Grid()->GetCellValue(row, 1));
                      return wxID_OK;
                  }));
    // 12345 cents give 123,45, shown as 123 in whole units. The sub-category is indented under its
    // main category, which carries its sum, and the line "Old" has gone with the budget it
    // belonged to.
    EXPECT_EQ(shown, (std::vector<wxString>{"Food|123", "   Restaurant|123", "Totals|123"}));
    EXPECT_TRUE(Enabled(frameid::BudgetReport));
    EXPECT_TRUE(Enabled(frameid::ModifyBudget));
}

TEST_F(ReportCommands, ManualBudgetThenModifyOpensTheEditorOnTheOnlyBudget) {
    Accounts* f = Start();
    wxCommandEvent modify(wxEVT_MENU, frameid::ModifyBudget);
    // The item is disabled when there is no budget, but an event sent to the frame still reaches
    // the handler, which has to answer with this message instead of opening an empty editor.
    wxTEST_DIALOG(f->ProcessWindowEvent(modify), ExpectMessage(wxOK, "No budget defined", "Message"));

    wxCommandEvent manual(wxEVT_MENU, frameid::CreateBudgetManually);
    wxTEST_DIALOG(f->ProcessWindowEvent(manual),
                  ExpectMessage(wxNO, "Generate the budget for Compte courant?", ""));
    // A refusal creates nothing, so the item that needs a budget stays off.
    EXPECT_FALSE(Enabled(frameid::ModifyBudget));
    wxTEST_DIALOG(f->ProcessWindowEvent(manual),
                  ExpectMessage(wxYES, "Generate the budget for Compte courant?", ""),
                  ExpectScripted<BudgetManagement>([](BudgetManagement* d) {
                      d->FillGrid();
                      // A budget made by hand starts with no lines. Accepting it as it stands is
                      // enough to enable the two budget items checked below.
                      EXPECT_EQ(d->BudgetLineCount(), 0);
                      return wxID_OK;
                  }));
    EXPECT_TRUE(Enabled(frameid::BudgetReport));
    EXPECT_TRUE(Enabled(frameid::ModifyBudget));

    AddLine(YearPath(year), "Food", -300, "D", "Compte courant");
    wxString title;
    // With a single budget the command goes straight to the editor: a box asking which account
    // would not match the expected dialog. The title is copied out because the dialog is no longer
    // there to be read afterwards.
    wxTEST_DIALOG(f->ProcessWindowEvent(modify), ExpectScripted<BudgetManagement>([&](BudgetManagement* d) {
                      title = d->GetTitle();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(title, "Compte courant");
}

// The year has two accounts but only Livret has a budget. The command still asks, and its list
// offers the accounts that have a budget, so Compte courant must not be in it.
TEST_F(ReportCommands, BudgetReportWithSeveralAccountsAsksForTheBudget) {
    {
        wxSQLite3Database db;
        db.Open(YearPath(year));
        DataFolderFixture::AddCashAccount(db, "Livret", "Checking", 1);
    }
    AddLine(YearPath(year), "Food", -300, "D", "Livret");
    Accounts* f = Start();
    wxCommandEvent command(wxEVT_MENU, frameid::BudgetReport);
    // Builds the scripted answer for one run of the dialog. The flag is captured by value since
    // the inner function runs later, once this one has returned.
    auto choose = [](bool ok) {
        return ExpectScripted<ReportParameters>([ok](ReportParameters* d) {
            EXPECT_EQ(d->GetTitle(), "Select account");
            EXPECT_EQ(d->AccountList()->GetStrings(), wxSplit("Livret", ','));
            // The cast gives this return the same type as the one below, as a lambda without a
            // declared return type needs them to agree.
            if (!ok) return static_cast<int>(ReportParameters::ID_ABANDON);
            ChooseInList(d->AccountList(), "Livret");
            ClickButton(d->OkButton());
            return d->GetReturnCode();
        });
    };
    wxTEST_DIALOG(f->ProcessWindowEvent(command), choose(false));
    // Cancelling leaves no report window, so the one found after the second run can only come from
    // that run.
    EXPECT_EQ(ActiveReportFrame, nullptr);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), choose(true));
    ASSERT_NE(ActiveReportFrame, nullptr);
    EXPECT_EQ(ActiveReportFrame->Data.Request.budgetAccount, "Livret");
    EXPECT_EQ(ActiveReportFrame->Data.AccountTitle, "Livret");
}

TEST_F(ReportCommands, ByCategoryWithTheOnlyAccountHidesTheAccountChoice) {
    Accounts* f = Start();
    ASSERT_EQ(f->SharedLists.cashAccounts.size(), 1u);
    // The lists are replaced in the running window, after Start, so the dialog offers these names
    // and not the ones read from the base.
    f->SharedLists.categories = wxSplit("Food,Food:Market,Salary", ',');
    // A group entry uses the colon between the group and its member, so the colon inside a
    // category is written as a dot: "Daily:Food.Market" is the category "Food:Market" in the group
    // Daily.
    f->SharedLists.categoryGroups = wxSplit("Daily,Daily:Food.Market,Daily:Salary", ',');
    std::vector<bool> shown;
    // One script serves both runs and differs by the flag: a single category, or a group of them.
    // The flag is copied into the inner function, while the vector is shared by reference so that
    // the test can read it afterwards.
    auto report = [&](bool group) {
        return ExpectScripted<ReportParameters>([&shown, group](ReportParameters* d) {
            shown.clear();
            for (int id : {ReportParameters::ID_ALL_ACCOUNTS, ReportParameters::ID_SELECTED_ACCOUNT,
                           ReportParameters::ID_CONSOLIDATED})
                shown.push_back(d->AccountRadio(id)->IsShown());
            wxTreeCtrl* tree = group ? d->CategoryGroupTree() : d->CategoryTree();
            ChooseRadio(d->SecondRadio(group ? ReportParameters::ID_GROUPED_CATEGORIES
                                             : ReportParameters::ID_SELECTED_CATEGORY));
            // The radio button comes first and the tree item second, as a user would do it. The
            // item is found by its label, so the script does not depend on its place in the tree.
            tree->SelectItem(FindTreeItem(tree, tree->GetRootItem(), group ? "Daily" : "Food"));
            ClickButton(d->OkButton());
            return d->GetReturnCode();
        });
    };
    wxCommandEvent command(wxEVT_MENU, frameid::ReportByCategory);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), report(false));
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false}));
    ASSERT_NE(ActiveReportFrame, nullptr);
    // This reference points into the open report's own data. The next command closes that report,
    // so nothing may read it after that.
    const ReportRequest& first = ActiveReportFrame->Data.Request;
    EXPECT_EQ(first.kind, ReportKind::ByCategories);
    EXPECT_TRUE(first.accounts.empty()) << "the only account: every account";
    ASSERT_EQ(first.categories.size(), 1u);
    EXPECT_EQ(first.categories[0].name, "Food");
    EXPECT_TRUE(first.categories[0].withSubCategories);
    // A weak reference turns null when the window is destroyed. A plain pointer would keep its old
    // value and could not show whether the earlier report has gone.
    wxWeakRef<Report> before = ActiveReportFrame;

    // A group of categories: a stored sub-category is that one alone, a main one takes its subs.
    wxTEST_DIALOG(f->ProcessWindowEvent(command), report(true));
    ASSERT_NE(ActiveReportFrame, nullptr);
    EXPECT_EQ(before.get(), nullptr) << "the earlier report was closed";
    const std::vector<CategoryChoice>& group = ActiveReportFrame->Data.Request.categories;
    // Daily has two members, and the group's own entry is not counted as a category.
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].name, "Food:Market");
    EXPECT_FALSE(group[0].withSubCategories);
    EXPECT_EQ(group[1].name, "Salary");
    EXPECT_TRUE(group[1].withSubCategories);
    EXPECT_TRUE(ActiveReportFrame->BuildNow());
}

TEST_F(ReportCommands, ByThirdPartyShowsTheAccountChoiceAndCancelLeavesNoReport) {
    {
        wxSQLite3Database db;
        db.Open(YearPath(year));
        DataFolderFixture::AddCashAccount(db, "Livret", "Checking", 1);
    }
    Accounts* f = Start();
    // Garage belongs to no group, so it would show up in the request if the report took every
    // third party instead of the chosen group.
    f->SharedLists.thirdParties.Refilled() = wxSplit("Bakery,Market,Garage", ',');
    f->SharedLists.thirdPartyGroups = wxSplit("Shops,Shops:Bakery,Shops:Market", ',');
    wxCommandEvent command(wxEVT_MENU, frameid::ReportByThirdParty);
    bool allShown = false;
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<ReportParameters>([&](ReportParameters* d) {
                      allShown = d->AccountRadio(ReportParameters::ID_ALL_ACCOUNTS)->IsShown() &&
                                 d->AccountRadio(ReportParameters::ID_SELECTED_ACCOUNT)->IsShown() &&
                                 d->AccountRadio(ReportParameters::ID_CONSOLIDATED)->IsShown();
                      // The account is chosen from the list after its radio button, then the
                      // group. The request must carry both choices, as the account filter and the
                      // kind of selection are independent.
                      ChooseRadio(d->AccountRadio(ReportParameters::ID_SELECTED_ACCOUNT));
                      ChooseInList(d->AccountList(), "Livret");
                      ChooseRadio(d->SecondRadio(ReportParameters::ID_GROUPED_PARTIES));
                      wxTreeCtrl* tree = d->PartyGroupTree();
                      tree->SelectItem(FindTreeItem(tree, tree->GetRootItem(), "Shops"));
                      ClickButton(d->OkButton());
                      return d->GetReturnCode();
                  }));
    EXPECT_TRUE(allShown);
    ASSERT_NE(ActiveReportFrame, nullptr);
    const ReportRequest& request = ActiveReportFrame->Data.Request;
    EXPECT_EQ(request.kind, ReportKind::ByThirdParties);
    EXPECT_EQ(request.accounts, std::vector<wxString>{"Livret"});
    // The group is sent as its members, in their order, without the name of the group itself.
    EXPECT_EQ(request.thirdParties, (std::vector<wxString>{"Bakery", "Market"}));
    EXPECT_EQ(ActiveReportFrame->Data.AccountTitle, "Livret");

    // Cancel: no report, and the one open before is gone all the same.
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<ReportParameters>([](ReportParameters*) {
                      // Abandoning returns this code without a click on the button that confirms.
                      return static_cast<int>(ReportParameters::ID_ABANDON);
                  }));
    EXPECT_EQ(ActiveReportFrame, nullptr);
}

// The list behind a report's cell writes its dates in the order the preferences choose, as every
// other list does.
TEST_F(ReportCommands, TheListBehindACellFollowsTheDateOrder) {
    {
        wxSQLite3Database general;
        general.Open(dataFolder + "Quendrix.db");
        // The preference is written to the general base before the window opens. With this value
        // the list writes the day first, as the expected date at the end shows.
        general.ExecuteUpdate("UPDATE Preferences SET DateYYYYMMDD = 1");
    }
    Accounts* f = Start();
    wxCommandEvent command(wxEVT_MENU, frameid::ReportByCategory);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<ReportParameters>([](ReportParameters* d) {
                      ClickButton(d->OkButton());
                      return d->GetReturnCode();
                  }));
    ASSERT_NE(ActiveReportFrame, nullptr);
    ASSERT_TRUE(ActiveReportFrame->BuildNow());
    // Lets the waiting events run, so that the grid is laid out before a click is aimed at a
    // position in it.
    PumpPending();
    // The base's one transaction: Food, on 2 January.
    wxString shown;
    wxTEST_DIALOG(ActiveReportFrame->Grid()->Canvas()->ClickAt(wxPoint(5, 5)),
                  ExpectScripted<DetailDesOperations>([&shown](DetailDesOperations* list) {
                      // Loads the list at once, since its first cell is read straight after.
                      list->FillNow();
                      // An empty list has no row 0 to read. Skipping it leaves the text empty, and
                      // the comparison below then fails cleanly.
                      if (list->Lines().TransactionCount() > 0)
                          shown = list->List->GetCell(0, kColTransactionDate);
                      return wxID_OK;
                  }));
    EXPECT_EQ(shown, "02-01-" + year);
}

// Reports > Shares history in a calendar-year book whose folder also holds a copy of the open year
// under a two-year label, a copy under another name and another program's base: the account picker
// and the history read the book's years only, each operation once.
TEST_F(ReportCommands, SharesHistoryReadsTheBooksYearsOnly) {
    {
        wxSQLite3Database general;
        general.Open(dataFolder + "Quendrix.db");
        // The 15 shares held match the two purchases recorded below, 10 and then 5.
        general.ExecuteUpdate(
            "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('ACME', 15, 15, 0)");
        wxSQLite3Database db;
        db.Open(YearPath(year));
        db.ExecuteUpdate(
            "INSERT INTO TousLesComptes (Compte, Type, Rank, Currency) VALUES ('PEA', 'Stocks', 1, "
            "'EUR')");
        db.ExecuteUpdate("INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched, CompteAssocie) "
                         "VALUES ('PEA', 'Stocks', 1, 'Y', 'N', 'Compte courant')");
        // Amounts are in cents: 10 shares for 1000,00 with 5,00 of fees, then 5 shares for 600,00
        // without fees.
        AddShareOperation(db, 10, "PEA", year + "-01-02", "Buy", "ACME", 10, 100000, 500);
        AddShareOperation(db, 11, "PEA", year + "-01-03", "Buy", "ACME", 5, 60000, 0);
    }
    const wxString next = wxString::Format("%d", wxAtoi(year) + 1);
    // For 2026 this makes Quendrix2026-2027.db and "Quendrix2026 - Copie.db". Both hold the same
    // two purchases, so reading either one would show them more than once.
    for (const wxString& copy : {year + "-" + next, year + " - Copie"}) {
        const wxString path = dataFolder + "Quendrix" + copy + ".db";
        ASSERT_TRUE(wxCopyFile(YearPath(year), path));
        wxSQLite3Database db;
        db.Open(path);
        // The extra account exists in the copies alone. Its name in the picker would reveal that a
        // copy had been read.
        db.ExecuteUpdate("INSERT INTO TousLesComptes (Compte, Type, Rank, Currency) VALUES ('Ancien PEA', "
                         "'Stocks', 2, 'EUR')");
    }
    {
        wxSQLite3Database other;
        other.Open(dataFolder + "Carnet.db");
        // The other program's base has a table of the same name with fewer columns, so reading it
        // would either offer the account Carnet or fail on a missing column.
        other.ExecuteUpdate("CREATE TABLE TousLesComptes (Compte TEXT, Type TEXT)");
        other.ExecuteUpdate("INSERT INTO TousLesComptes VALUES ('Carnet', 'Stocks')");
    }
    Accounts* f = Start();
    ASSERT_EQ(f->YearLabel, year);

    std::vector<wxString> offered, averages;
    int rows = 0;
    wxCommandEvent menu(wxEVT_MENU, frameid::SharesHistory);
    // The command first asks for the account and then shows the history, and the two scripts are
    // used in that order.
    wxTEST_DIALOG(f->ProcessWindowEvent(menu), ExpectScripted<ChoixCompte>([&offered](ChoixCompte* d) {
                      for (const wxString& name : d->AccountList()->GetStrings())
                          offered.push_back(name);
                      ChooseInList(d->AccountList(), "PEA");
                      return wxID_OK;
                  }),
                  ExpectScripted<SharesAccountHistory>([&](SharesAccountHistory* d) {
                      rows = d->Grid()->GetNumberRows();
                      for (int row = 0; row < rows; ++row)
                          averages.push_back(d->Grid()->GetCellValue(row, 11));
                      return wxID_OK;
                  }));
    // PEA appears once and neither Ancien PEA nor Carnet is there: the three foreign files were
    // left out.
    EXPECT_EQ(offered, (std::vector<wxString>{"All stock accounts", "PEA"}));
    EXPECT_EQ(rows, 2);
    // (1000,00 + 5,00) / 10, then (1005,00 + 600,00) / 15.
    EXPECT_EQ(averages, (std::vector<wxString>{"100,50", "107,00"}));
}

} // namespace
