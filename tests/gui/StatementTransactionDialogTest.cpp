// The statement's New transaction and Modify/Repeat openers of the transaction dialog, on real
// yearly and general files: what the dialog receives, and the statement and balances afterwards.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "entry/gui/MouvementCC.h"
#include "mainframe/gui/ScreenMetrics.h"
#include "tests/support/StatementBook.h"
#include "tests/support/gui/CompositeScripts.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/StatementFrame.h"

#include <cstdlib>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

namespace {

class StatementTransactionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C", 1);
        generalPath = book.folder.Path("Quendrix.db");
        ASSERT_TRUE(CreateGeneralDatabase(general, generalPath));
        // Numbers handed out by the general file stay clear of the book's rows.
        general.ExecuteUpdate("DELETE FROM Ordinals");
        general.ExecuteUpdate("INSERT INTO Ordinals (Ordinal) VALUES (100)");
        book.AddAccount({"Courant", "Checking", 100000, "Y", "Y", 0, "EUR", "5"});
        book.AddAccount({"Ferme", "Checking", 0, "Y", "N", 0, "EUR", "5"});
        book.AddRow({1, "Courant", "2024-02-10", 250000, "C", "Deposit Check or Cash", "Salaire", "Food"});
        book.AddRow({2, "Courant", "2024-03-01", 1250, "D", "Check", "Boulangerie", "Food", "r"});
        book.AddRow({3, "Courant", "2024-04-01", 4000, "D", "Check", "Garage", "Food"});

        StatementFrameSetup setup(book.path, "2024", "2024-06-15", "2024-06-20");
        setup.rowColours = true;
        setup.dataFolder = book.folder.Drive('C') + "/Quendrix/";
        Accounts* f = OpenStatementFrame(setup);
        frame = f;
        f->GeneralDatabase->Open(generalPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        f->ApplicationFont = f->HeaderFont = f->FrameFont;
        f->DataFolderName = "Quendrix";
        for (const char* name : {"Courant", "Ferme"}) {
            f->SharedLists.accountNames.Add(name);
            f->SharedLists.accountTypes.Add("Checking");
            f->SharedLists.cashAccounts.Add(name);
        }
        f->SharedLists.categories.Add("Food");
        f->SharedLists.thirdParties.Add("Salaire");
        f->SharedLists.thirdParties.Add("Boulangerie");
        PumpEvents(50);
    }

    void TearDown() override { CloseStatementFrame(frame); }

    void Show(const wxString& account) {
        Accounts* f = frame.get();
        f->DisplayedAccountType = "Checking";
        f->BuildAccountHeader(account, "Checking");
        ASSERT_EQ(f->DisplayCheckingStatement(account), "Checking");
        f->LoadInstrumentsForAccountType("Checking");
    }

    long LineOf(const wxString& ordinal) {
        for (long i = 0; i < frame->StatementList->GetLineCount(); ++i)
            if (frame->StatementList->GetLineKind(i) == LineKind::Transaction &&
                frame->StatementList->GetCell(i, 0) == ordinal)
                return i;
        return -1;
    }
    int Count(const wxString& sql) { return book.db.ExecuteScalar(sql); }

    static void PickDay(MouvementCC* d, const wxString& iso) {
        wxDateTime day;
        day.ParseISODate(iso);
        d->Calendar->SetDate(day);
        wxCalendarEvent ev(d->Calendar, day, wxEVT_CALENDAR_SEL_CHANGED);
        d->Calendar->GetEventHandler()->ProcessEvent(ev);
    }
    static void PickCategory(MouvementCC* d, const wxString& main) {
        wxTreeItemIdValue cookie;
        wxTreeCtrl* tree = d->CategoryTree;
        for (wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie); it.IsOk();
             it = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(it) == main) {
                tree->SelectItem(it);
                return;
            }
        ADD_FAILURE() << "no category " << main.utf8_string();
    }

    StatementBook book;
    wxSQLite3Database general;
    wxString generalPath;
    wxWeakRef<Accounts> frame;
};

TEST_F(StatementTransactionDialog, NewTransactionIsAppendedWithTheBalances) {
    Show("Courant");
    Accounts* f = frame.get();
    const int64_t toDate = f->Statement().BalanceToDate(), projected = f->Statement().ProjectedBalance(),
                  reconciled = f->Statement().ReconciledBalance();
    ASSERT_EQ(f->StatementList->GetLineKind(f->StatementList->GetLineCount() - 1), LineKind::Net);
    f->SharedLists.thirdParties.Add("Auto"); // the dialog receives the list sorted

    wxTEST_DIALOG(f->OpenNewCashTransaction(), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      EXPECT_TRUE(d->Data.NewTransaction);
                      EXPECT_EQ(d->Data.Ordinal, "-1");
                      EXPECT_EQ(d->Data.Compte, "Courant");
                      EXPECT_EQ(d->Data.AccountBank, "Banque Test");
                      EXPECT_EQ(d->Data.BalanceToDate, toDate);
                      EXPECT_EQ(d->Data.ThirdParties->Item(0), "Auto");
                      EXPECT_TRUE(d->Data.NextYearDatabase.EndsWith("Quendrix2025.db"));
                      EXPECT_EQ(d->Data.FirstYear, 2024);
                      d->DeferredSetUp();
                      PickDay(d, "2024-05-20");
                      for (wxUniChar c : wxString("Market"))
                          d->TypeInThirdParty(static_cast<int>(c.GetValue()), static_cast<int>(c.GetValue()));
                      d->AmountText->SetValue("12,50");
                      ChooseInList(d->InstrumentList, "Check");
                      PickCategory(d, "Food");
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));

    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 101 AND Compte = 'Courant' AND "
                    "Montant = 1250 AND DebitCredit = 'D'"),
              1);
    const long line = LineOf("101");
    ASSERT_GE(line, 0);
    EXPECT_EQ(f->StatementList->GetCell(line, 6), "12,50");
    EXPECT_EQ(line, LineOf("3") + 1); // at the end, before the summary lines that follow it
    EXPECT_EQ(f->StatementList->GetLineKind(f->StatementList->GetLineCount() - 1), LineKind::Net);
    EXPECT_EQ(f->Statement().BalanceToDate(), toDate - 1250);
    EXPECT_EQ(f->Statement().ProjectedBalance(), projected - 1250);
    EXPECT_EQ(f->Statement().ReconciledBalance(), reconciled); // not ticked
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "3435,00");
    EXPECT_TRUE(f->ReorderButton->IsEnabled());
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());
}

TEST_F(StatementTransactionDialog, InactiveAccountRefusesBothOpeners) {
    book.AddRow({4, "Ferme", "2024-02-10", 500, "D"});
    Show("Ferme");
    Accounts* f = frame.get();
    ASSERT_EQ(LineOf("4"), 0);
    // Only the message: no dialog is opened (an unexpected one fails the expectation).
    wxTEST_DIALOG(f->OpenNewCashTransaction(), ExpectMessage(wxOK, "Account is not modifiable", "Message"));
    wxTEST_DIALOG(f->OpenCashTransactionForRow(0),
                  ExpectMessage(wxOK, "Account is not modifiable", "Message"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements"), 4);
}

TEST_F(StatementTransactionDialog, ModifiedRowIsShownAgainWithTheBalances) {
    Show("Courant");
    Accounts* f = frame.get();
    const int64_t toDate = f->Statement().BalanceToDate(), projected = f->Statement().ProjectedBalance(),
                  reconciled = f->Statement().ReconciledBalance();
    const long lines = f->StatementList->GetLineCount();
    const long line = LineOf("2");
    ASSERT_GE(line, 0);

    // Abandon changes nothing.
    wxTEST_DIALOG(f->OpenCashTransactionForRow(line), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->DeferredSetUp();
                      ClickButton(d->AbandonButton);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(f->StatementList->GetCell(line, 6), "12,50");

    wxTEST_DIALOG(f->OpenCashTransactionForRow(line), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      // The stored row, read by its number, and the account's own settings.
                      EXPECT_FALSE(d->Data.NewTransaction);
                      EXPECT_EQ(d->Data.Ordinal, "2");
                      EXPECT_EQ(d->Data.Table, "Mouvements");
                      EXPECT_EQ(d->Data.Montant, "12,50");
                      EXPECT_EQ(d->Data.DebitCredit, "D");
                      EXPECT_EQ(d->Data.Instrument, "Check");
                      EXPECT_EQ(d->Data.Rapprochement, "r");
                      EXPECT_EQ(d->Data.DateOperation, "2024-03-01");
                      EXPECT_EQ(d->Data.AccountBank, "Banque Test");
                      EXPECT_GT(d->Data.RowHeight, 0);
                      d->DeferredSetUp();
                      EXPECT_EQ(d->AmountText->GetValue(), "12,50");
                      d->AmountText->SetValue("20,00");
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));

    EXPECT_EQ(Count("SELECT Montant FROM Mouvements WHERE Ordinal = 2"), 2000);
    EXPECT_EQ(f->StatementList->GetLineCount(), lines);
    EXPECT_EQ(f->StatementList->GetCell(LineOf("2"), 6), "20,00");
    EXPECT_EQ(f->Statement().BalanceToDate(), toDate - 750);
    EXPECT_EQ(f->Statement().ProjectedBalance(), projected - 750);
    EXPECT_EQ(f->Statement().ReconciledBalance(), reconciled - 750); // the row is ticked
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());
}

TEST_F(StatementTransactionDialog, ARowReplacedByItsItemsIsListedAgainAndSaid) {
    book.db.ExecuteUpdate("UPDATE Mouvements SET Note = 'Remise' WHERE Ordinal = 2");
    Show("Courant");
    Accounts* f = frame.get();
    const int64_t toDate = f->Statement().BalanceToDate();
    const long line = LineOf("2");
    ASSERT_GE(line, 0);
    wxTEST_DIALOG(f->OpenCashTransactionForRow(line), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->DeferredSetUp();
                      wxTEST_DIALOG(ClickButton(d->CompositeButton), Composite([](CompositeAmount* c) {
                                        c->ReferenceText->SetValue("Remise 2");
                                        wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Martin", "5,00"));
                                        wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Durand", "5,00"));
                                        wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Petit", "3,00"));
                                    }));
                      return d->GetReturnCode();
                  }),
                  ExpectMessage(wxOK, "Transaction 'Remise' was replaced by it 3 components", "Message"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Note = 'Remise 2' AND Nature = 'Detail'"), 3);
    // The statement shows the group row with the items' total; the items themselves are not listed.
    const long shown = LineOf("2");
    ASSERT_GE(shown, 0);
    EXPECT_EQ(f->StatementList->GetCell(shown, 6), "13,00");
    EXPECT_EQ(f->Statement().BalanceToDate(), toDate - 50);
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());
}

} // namespace
