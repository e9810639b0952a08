// Every item of the Management menu on an opened data folder: each reaches its own dialog or
// message, and the Accounts command brings the frame up to date afterwards.
#include "mainframe/gui/Accounts.h"

#include "accounts/AccountList.h"
#include "accounts/AccountStore.h"
#include "accounts/gui/Compte.h"
#include "accounts/gui/Composites.h"
#include "accounts/gui/Preferences.h"
#include "accounts/gui/RevizizIrodazu.h"
#include "accounts/gui/Updateloanlimit.h"
#include "common/gui/TransactionList.h"
#include "entry/gui/GestionPrototypes.h"
#include "exchange/gui/ImportQuickenFile.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "mainframe/gui/Apropos.h"
#include "pending/gui/DetailDesOperations.h"
#include "reference/gui/Bank.h"
#include "reference/gui/Categories.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/Instruments.h"
#include "reference/gui/MostFrequentThirdParties.h"
#include "reference/gui/ReferenceList.h"
#include "reports/gui/BudgetManagement.h"
#include "reports/gui/ReportParameters.h"
#include "shares/gui/GestionTitres.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dirdlg.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// Any modal window: recorded and closed with Cancel. Optional ones take what a command shows
// after its first window.
class AnyDialog : public wxModalExpectation {
public:
    AnyDialog(std::vector<wxDialog*>* seen, std::function<void(wxDialog*)> look, bool optional = false)
        : m_seen(seen), m_look(std::move(look)) {
        m_isOptional = optional;
    }
    int Invoke(wxDialog* dialog) const override {
        if (m_seen->empty() && m_look) m_look(dialog);
        m_seen->push_back(dialog);
        return wxID_CANCEL;
    }

protected:
    wxString GetDefaultDescription() const override { return "any dialog"; }

private:
    std::vector<wxDialog*>* m_seen;
    std::function<void(wxDialog*)> m_look;
};

const wxString kNoTransactions = "No transactions recorded for the period\n\n ";

template <class T> bool Is(wxDialog* d) { return dynamic_cast<T*>(d) != nullptr; }

std::function<bool(wxDialog*)> GroupsOf(const char* kindWord) {
    return [kindWord](wxDialog* d) {
        auto* groups = dynamic_cast<Composites*>(d);
        return groups && groups->GetData().KindWord == kindWord;
    };
}

class ManagementMenu : public DataFolderFrameTest {
protected:
    ManagementMenu() : DataFolderFrameTest("CD") {}
    void SetUp() override {
        DataFolderFrameTest::SetUp();
        year = wxDateTime::Today().Format("%Y");
        dataFolder = drives.Drive('C') + "/Quendrix/";
        MakeReadyBase(dataFolder, "Quendrix", year);
        wxSQLite3Database db;
        db.Open(YearPath(year));
        // The share account first, so that it is the first remaining one once the others go.
        db.ExecuteUpdate("UPDATE TousLesComptes SET Rank = 1");
        db.ExecuteUpdate("UPDATE ComptesCourants SET RANK = 1, Currency = 'USD'");
        AddAccount(db, "PEA", "Stocks", 0);
        db.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = 'Compte courant' WHERE Compte = 'PEA'");
        DataFolderFixture::AddCashAccount(db, "Livret", "Checking", 2);
        DataFolderFixture::AddMovement(db, "Mouvements", 2, "Livret", year + "-01-03", "Banque", "C");
        AddBudgetRow(db, "Food", -300, "D", "Compte courant");
        // Last year's file: the budget from last year's results is offered.
        const wxString last = wxString::Format("%d", wxAtoi(year) - 1);
        MakeYearFile(YearPath(last), "Quendrix");
    }

    wxString YearPath(const wxString& label) const { return dataFolder + "Quendrix" + label + ".db"; }

    Accounts* Start() {
        Accounts* f = ShowFrame(wxString()); // on the clock's day, as the base's year
        // The share account comes first and holds no operation.
        wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK, kNoTransactions));
        return f;
    }

    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }

    wxString year, dataFolder;
};

TEST_F(ManagementMenu, EveryItemReachesItsOwnDialogOrMessage) {
    Accounts* f = Start();
    ASSERT_TRUE(f->ShowChosenAccount("Livret"));
    wxArrayString consolidatedCurrencies;
    struct Item {
        int id;
        std::function<bool(wxDialog*)> first; // empty: the item is disabled and shows nothing
        std::function<void(wxDialog*)> look = nullptr;
        bool heldBack = false; // disabled in this state (no QIF before a check; no loan shown)
    };
    const Item items[] = {
        {frameid::AccountsManagement, Is<RevizizIrodazu>},
        {frameid::ThirdParties, Is<GestionTiers>},
        {frameid::MostFrequentThirdParties, Is<MostFrequentThirdParties>},
        {frameid::Categories, Is<Categories>},
        {frameid::PendingTransactions, Is<DetailDesOperations>},
        {frameid::Shares, Is<GestionTitres>},
        {frameid::TransactionPrototypes, Is<GestionPrototypes>},
        {frameid::AccountGroups, GroupsOf("Grouped accounts")},
        {frameid::CategoryGroups, GroupsOf("Grouped categories")},
        {frameid::ThirdPartyGroups, GroupsOf("Grouped third parties")},
        {frameid::ConsolidatedAccounts, GroupsOf("Consolidated accounts"),
         [&](wxDialog* d) { consolidatedCurrencies = *static_cast<Composites*>(d)->GetData().CurrencyCodes; }},
        {frameid::Preferences, Is<Preferences>},
        {frameid::Instruments, Is<Instruments>},
        {frameid::ImportQif, Is<ImportQuickenFile>, nullptr, true},
        {frameid::Banks, Is<Bank>},
        {frameid::ImportBase, Is<wxDirDialog>},
        {frameid::ExportMovements, Is<wxDirDialog>},
        {frameid::UpdateLoanLimit, Is<Updateloanlimit>, nullptr, true},
        {frameid::ModifyBudget, Is<BudgetManagement>},
        // Two cash accounts: the account of the new budget is asked first.
        {frameid::CreateBudgetManually, Is<ReportParameters>},
        {frameid::CreateBudgetFromResults, Is<ReportParameters>},
        {frameid::NewYearGeneration, Is<wxMessageDialog>},
        {frameid::NewYearCreation, Is<wxMessageDialog>},
        {frameid::NewYearUpdate, Is<wxMessageDialog>},
        {frameid::CloseBooks, nullptr},
        {frameid::OpenDifferentBase, Is<wxDirDialog>},
        {frameid::CreateNewBase, nullptr},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(wxString::Format("menu item %d", item.id).ToStdString());
        wxMenuItem* menuItem = f->MenuBar->FindItem(item.id);
        ASSERT_NE(menuItem, nullptr);
        EXPECT_EQ(menuItem->IsEnabled(), item.first && !item.heldBack);
        std::vector<wxDialog*> seen;
        // The first window is looked at while it is open: it is gone once the command returns.
        bool reached = false;
        wxString shown;
        const auto lookFirst = [&](wxDialog* d) {
            reached = item.first && item.first(d);
            shown = typeid(*d).name();
            if (auto* message = dynamic_cast<wxMessageDialog*>(d)) shown += ": " + message->GetMessage();
            if (item.look) item.look(d);
        };
        const auto any = [&](bool optional) { return AnyDialog(&seen, lookFirst, optional); };
        wxTEST_DIALOG(Command(item.id), any(!item.first), any(true), any(true));
        if (!item.first) {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        EXPECT_TRUE(reached) << shown;
    }
    // The currencies of the Checking accounts, in the order the base returns them.
    EXPECT_EQ(consolidatedCurrencies, wxSplit("USD,EUR", ','));
}

TEST_F(ManagementMenu, TheAccountsCommandShowsWhatRemainsAndSetsTheAccountsButton) {
    Accounts* f = Start();
    ASSERT_TRUE(f->ShowChosenAccount("Livret"));
    EXPECT_TRUE(f->AccountsButton->IsEnabled());
    const auto abandon = ExpectScripted<RevizizIrodazu>([](RevizizIrodazu*) { return wxID_CANCEL; });
    wxTEST_DIALOG(Command(frameid::AccountsManagement), abandon);
    EXPECT_EQ(f->DisplayedAccount, "Livret");
    EXPECT_TRUE(f->AccountsButton->IsEnabled()) << "three accounts, after Cancel too";

    // The displayed account deleted: the first remaining one, a share account, through the share display.
    wxTEST_DIALOG(Command(frameid::AccountsManagement), ExpectScripted<RevizizIrodazu>([](RevizizIrodazu* d) {
                      RevizizIrodazuDTX& data = d->GetData();
                      // Its one transaction goes first: an account in use cannot be deleted.
                      data.YearDb->ExecuteUpdate("DELETE FROM Mouvements WHERE Compte = 'Livret'");
                      EXPECT_EQ(DeleteAccount(*data.YearDb, "Livret").outcome, DeleteOutcome::Deleted);
                      AccountLists lists{data.AccountNameList, data.AccountTypeList, data.CashAccountList,
                                         data.ShareAccountList};
                      RemoveAccountFromLists("Livret", lists);
                      data.DeletedAccount = "Livret";
                      return wxID_OK;
                  }),
                  ExpectMessage(wxOK, kNoTransactions));
    EXPECT_EQ(f->DisplayedAccount, "PEA");
    EXPECT_EQ(f->DisplayedAccountType, "Stocks");
    EXPECT_TRUE(f->SharesStatementShown);
    EXPECT_TRUE(f->AccountsButton->IsEnabled());

    // One account left: nothing to choose between.
    wxTEST_DIALOG(Command(frameid::AccountsManagement), ExpectScripted<RevizizIrodazu>([](RevizizIrodazu* d) {
                      d->GetData().AccountNameList->Remove("Compte courant");
                      d->GetData().AccountTypeList->Remove("Checking");
                      return wxID_OK;
                  }),
                  ExpectMessage(wxOK, kNoTransactions));
    EXPECT_EQ(f->DisplayedAccount, "PEA");
    EXPECT_FALSE(f->AccountsButton->IsEnabled());

    // The last one deleted: the message, and the statement left as it was.
    wxTEST_DIALOG(
        Command(frameid::AccountsManagement), ExpectScripted<RevizizIrodazu>([](RevizizIrodazu* d) {
            d->GetData().AccountNameList->Clear();
            d->GetData().AccountTypeList->Clear();
            d->GetData().DeletedAccount = "PEA";
            return wxID_OK;
        }),
        ExpectMessage(wxOK,
                      "Without an account, it is impossible to use this application.\n\nTo add an account, use menu "
                      "entry 'Management/Accounts (Add)'",
                      "Message"));
    EXPECT_EQ(f->DisplayedAccount, "PEA");
    EXPECT_FALSE(f->AccountsButton->IsEnabled());
}

// Whether a transaction line of the statement shows the text in one of its columns.
bool StatementShows(Accounts* f, const wxString& text) {
    for (long i = 0; i < f->StatementList->GetLineCount(); ++i)
        if (f->StatementList->GetLineKind(i) == LineKind::Transaction)
            for (int c = 0; c < f->StatementList->GetColumnCount(); ++c)
                if (f->StatementList->GetCell(i, c) == text) return true;
    return false;
}

TEST_F(ManagementMenu, ARenameInTheAccountListShowsTheDisplayedAccountUnderItsNewName) {
    Accounts* f = Start();
    ASSERT_TRUE(f->ShowChosenAccount("Livret"));
    const wxString renamed = "Livret d'Anna";
    wxTEST_DIALOG(Command(frameid::AccountsManagement), ExpectScripted<RevizizIrodazu>([](RevizizIrodazu* d) {
                      ChooseInList(wxDynamicCast(d->FindWindow(RevizizIrodazu::ID_LIST), wxListBox), "Livret");
                      ClickButton(d->FindWindow(RevizizIrodazu::ID_MODIFY));
                      return wxID_OK;
                  }),
                  ExpectScripted<Compte>([&](Compte* d) {
                      auto* name = wxDynamicCast(d->FindWindow(10176), wxTextCtrl);
                      EXPECT_EQ(name->GetValue(), "Livret");
                      name->SetValue(renamed);
                      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                      ok.SetEventObject(d->FindWindow(wxID_OK));
                      d->GetEventHandler()->ProcessEvent(ok);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(f->DisplayedAccount, renamed);
    EXPECT_EQ(f->AccountNameText->GetLabel(), renamed);
    EXPECT_EQ(f->SharedLists.accountNames.Index("Livret"), wxNOT_FOUND);
    EXPECT_NE(f->SharedLists.accountNames.Index(renamed), wxNOT_FOUND);
    // Its transaction went with it and is shown.
    EXPECT_EQ(f->Statement().TransactionLineCount(), 1);
    EXPECT_TRUE(StatementShows(f, "Banque"));
}

// The managers of third parties, categories and instruments store each change when it is made, so
// a change stands after Abandon too: the statement is shown again whenever one was stored, and
// only then. The other reference commands change nothing the statement shows.
TEST_F(ManagementMenu, TheStatementIsShownAgainAfterEveryStoredChangeWhicheverButtonClosedTheManager) {
    {
        wxSQLite3Database db;
        db.Open(YearPath(year));
        db.ExecuteUpdate("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES ('Banque', '', '')");
    }
    Accounts* f = Start();
    ASSERT_TRUE(f->ShowChosenAccount("Livret"));
    // The frame's list is sorted before the third parties manager opens, even when it is abandoned.
    f->SharedLists.thirdParties.Refilled() = wxSplit("Zoe,Banque,Abel", ',');
    std::vector<wxDialog*> seen;
    bool sortedAtOpening = false;
    wxTEST_DIALOG(Command(frameid::ThirdParties), AnyDialog(&seen, [&](wxDialog* d) {
                      auto* manager = dynamic_cast<GestionTiers*>(d);
                      sortedAtOpening = manager && *manager->DTX.ThirdParties == wxSplit("Abel,Banque,Zoe", ',');
                  }));
    EXPECT_TRUE(sortedAtOpening);

    const auto renameBanque = [](wxDialog* d) {
        auto* manager = static_cast<GestionTiers*>(d);
        ReferenceList* list = manager->List();
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row) == "Banque") manager->RightClickRow(row);
        manager->NameField()->SetValue("Banque Azur");
        ClickButton(manager->ModifyButton());
        EXPECT_TRUE(manager->DTX.Changed);
    };
    struct Case {
        int id;
        int button;
        std::function<void(wxDialog*)> change; // empty: nothing is changed
        bool shownAgain;
    };
    const Case cases[] = {
        {frameid::ThirdParties, wxID_OK, nullptr, false},
        {frameid::ThirdParties, wxID_CANCEL, renameBanque, true},
        {frameid::Categories, wxID_CANCEL, [](wxDialog* d) { static_cast<Categories*>(d)->DTX.Changed = true; },
         true},
        {frameid::Categories, wxID_OK, nullptr, false},
        {frameid::Instruments, wxID_OK, [](wxDialog* d) { static_cast<Instruments*>(d)->DTX.Refresh = true; },
         true},
        {frameid::Instruments, wxID_CANCEL, nullptr, false},
        {frameid::AccountGroups, wxID_OK, nullptr, false},
        {frameid::CategoryGroups, wxID_OK, nullptr, false},
        {frameid::ThirdPartyGroups, wxID_OK, nullptr, false},
        {frameid::ConsolidatedAccounts, wxID_OK, nullptr, false},
        {frameid::Banks, wxID_OK, nullptr, false},
        {frameid::MostFrequentThirdParties, wxID_OK, nullptr, false},
    };
    wxSQLite3Database db;
    db.Open(YearPath(year));
    long ordinal = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("menu item %d, button %d", c.id, c.button).ToStdString());
        // A row written behind the frame's back is listed only when the statement is read again.
        const long listed = f->Statement().TransactionLineCount();
        DataFolderFixture::AddMovement(db, "Mouvements", ++ordinal, "Livret", year + "-01-04", "Banque", "C");
        wxTEST_DIALOG(Command(c.id), ExpectScripted<wxDialog>([&](wxDialog* d) {
                          if (c.change) c.change(d);
                          return c.button;
                      }));
        EXPECT_EQ(f->Statement().TransactionLineCount(), c.shownAgain ? long(ordinal - 100 + 1) : listed);
    }
    // The third party renamed and then abandoned is shown under its new name.
    EXPECT_TRUE(StatementShows(f, "Banque Azur"));
}

// An association keeps its books on a "Checking Pro" account beside a savings account: both
// creation commands offer that account and make its budget. With savings alone they say what a
// budget is made for instead of offering an empty list.
TEST_F(ManagementMenu, BudgetCreationOffersTheCheckingProAccountAndSaysWhyWithoutOne) {
    const auto setTypes = [this](const char* current, const char* livret) {
        wxSQLite3Database db;
        db.Open(YearPath(year));
        for (const char* table : {"ComptesCourants", "TousLesComptes"})
            for (const auto& [account, type] : {std::pair{"Compte courant", current}, std::pair{"Livret", livret}}) {
                wxSQLite3Statement st =
                    db.PrepareStatement(wxString::Format("UPDATE %s SET Type = ? WHERE Compte = ?", table));
                st.Bind(1, type);
                st.Bind(2, account);
                st.ExecuteUpdate();
            }
    };
    setTypes("Checking Pro", "Savings");
    Accounts* f = Start();
    ASSERT_EQ(f->SharedLists.cashAccounts.size(), 2u);
    const auto chooseTheClubAccount = [] {
        return ExpectScripted<ReportParameters>([](ReportParameters* d) {
            EXPECT_EQ(d->GetTitle(), "Select account");
            EXPECT_EQ(d->AccountList()->GetStrings(), wxSplit("Compte courant", ','));
            ChooseInList(d->AccountList(), "Compte courant");
            ClickButton(d->OkButton());
            return d->GetReturnCode();
        });
    };
    int editorShown = 0;
    wxTEST_DIALOG(Command(frameid::CreateBudgetManually), chooseTheClubAccount(),
                  ExpectMessage(wxYES, "A budget for Compte courant already exists. Replace it?", ""),
                  ExpectScripted<BudgetManagement>([&](BudgetManagement* d) {
                      ++editorShown;
                      EXPECT_EQ(d->GetTitle(), "Compte courant");
                      return wxID_OK;
                  }));
    EXPECT_EQ(editorShown, 1);
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::ModifyBudget));
    wxTEST_DIALOG(Command(frameid::CreateBudgetFromResults), chooseTheClubAccount(),
                  ExpectMessage(wxNO, "Generate the budget for Compte courant?", ""));
    {
        wxSQLite3Database db;
        db.Open(YearPath(year));
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Budget"), 0); // the fixture's line was replaced
    }

    setTypes("Savings", "Savings");
    for (int id : {frameid::CreateBudgetManually, frameid::CreateBudgetFromResults}) {
        SCOPED_TRACE(wxString::Format("menu item %d", id).ToStdString());
        wxTEST_DIALOG(Command(id), ExpectMessage(wxOK,
                                                 "No account of type 'Checking' or 'Checking Pro': a budget is "
                                                 "made for the accounts of these types only.",
                                                 "Message"));
    }
}

TEST_F(ManagementMenu, AboutVersionShowsTheRunningVersionAndTheOpenDataFolder) {
    Start();
    wxTEST_DIALOG(Command(frameid::About), ExpectScripted<Apropos>([&](Apropos* d) {
                      EXPECT_EQ(d->GetTitle(), "About");
                      EXPECT_EQ(d->Grid->GetCellValue(1, 1), "2.2088");
                      EXPECT_EQ(d->Grid->GetCellValue(2, 1), "26/11/2023 23:06");
                      EXPECT_EQ(d->Grid->GetCellValue(5, 1), dataFolder);
                      return wxID_OK;
                  }));
}

} // namespace
