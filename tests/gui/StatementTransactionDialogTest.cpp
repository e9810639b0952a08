// The statement's New transaction and Modify/Repeat openers of the transaction dialog, on real
// yearly and general files: what the dialog receives, and the statement and balances afterwards.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/OpeningData.h"
#include "entry/PrototypeList.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "entry/gui/CAVCreditTransaction.h"
#include "entry/gui/GestionPrototypes.h"
#include "entry/gui/MouvementCC.h"
#include "mainframe/FrameIds.h"
#include "common/gui/ScreenMetrics.h"
#include "pending/gui/FutureTransaction.h"
#include "pending/gui/Repetition.h"
#include "reference/gui/ReferenceList.h"
#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/CompositeScripts.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/PickerExpectations.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/StatementFrame.h"
#include "tests/support/gui/WhenShown.h"

#include <cstdlib>
#include <functional>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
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
        f->SharedLists.thirdParties.Refilled().Add("Salaire");
        f->SharedLists.thirdParties.Refilled().Add("Boulangerie");
        PumpPending();
    }

    void TearDown() override { CloseStatementFrame(frame); }

    void Show(const wxString& account, const wxString& type = "Checking") {
        Accounts* f = frame.get();
        f->DisplayedAccountType = type;
        f->BuildAccountHeader(account, type);
        ASSERT_EQ(f->DisplayCheckingStatement(account), type);
        f->LoadInstrumentsForAccountType(type);
    }

    long LineOf(const wxString& ordinal) {
        for (long i = 0; i < frame->StatementList->GetLineCount(); ++i)
            if (frame->StatementList->GetLineKind(i) == LineKind::Transaction &&
                frame->StatementList->GetCell(i, 0) == ordinal)
                return i;
        return -1;
    }
    int Count(const wxString& sql) { return book.db.ExecuteScalar(sql); }
    // Both rows of a transfer of `cents` from `payer` to `payee`, each with its category, once each.
    void ExpectTransferRows(const wxString& payer, const wxString& payee, long long cents,
                            const wxString& payerCategory, const wxString& payeeCategory) {
        EXPECT_EQ(Count(wxString::Format("SELECT COUNT(*) FROM Mouvements WHERE Compte = '%s' AND Tier = '%s' AND "
                                         "Instrument = 'Transfer sent' AND DebitCredit = 'D' AND Montant = %lld AND "
                                         "Categorie = '%s'",
                                         payer, payee, cents, payerCategory)),
                  1);
        EXPECT_EQ(Count(wxString::Format("SELECT COUNT(*) FROM Mouvements WHERE Compte = '%s' AND Tier = '%s' AND "
                                         "Instrument = 'Transfer received' AND DebitCredit = 'C' AND Montant = %lld "
                                         "AND Categorie = '%s'",
                                         payee, payer, cents, payeeCategory)),
                  1);
    }
    // Records the dialog with OK; when OK stays disabled that is a failure, and Abandon ends it.
    static int PressOk(MouvementCC* d) {
        if (!d->OkButton->IsEnabled()) {
            ADD_FAILURE() << "OK stays disabled";
            ClickButton(d->AbandonButton);
        } else {
            ClickButton(d->OkButton);
        }
        return d->GetReturnCode();
    }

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

    // A plain debit as the user enters it: day, third party, amount, "Check" and "Food".
    static void Enter(MouvementCC* d, const wxString& day, const wxString& thirdParty,
                      const wxString& amount) {
        PickDay(d, day);
        for (wxUniChar c : thirdParty)
            d->TypeInThirdParty(static_cast<int>(c.GetValue()), static_cast<int>(c.GetValue()));
        d->AmountText->SetValue(amount);
        ChooseInList(d->InstrumentList, "Check");
        PickCategory(d, "Food");
        EXPECT_TRUE(d->OkButton->IsEnabled());
    }

    StatementBook book;
    wxSQLite3Database general;
    wxString generalPath;
    wxWeakRef<Accounts> frame;
};

// The year's third parties are read when the dialog opens, not at the click: a click on a savings
// account after one of the program's own writes still lists, in the dialog, a third party that
// another program (the companion) recorded in the meantime.
TEST_F(StatementTransactionDialog, TheClickAfterAWriteListsTheCompanionsNewThirdParty) {
    book.AddAccount({"Livret", "Savings", 50000});
    book.AddRow({4, "Livret", "2024-02-10", 10000, "C", "Transfer received", "Salaire", "Food"});
    book.db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Salaire'), ('Boulangerie')");
    Accounts* f = frame.get();
    f->SharedLists.accountNames.Add("Livret");
    ASSERT_TRUE(f->ShowChosenAccount("Livret"));
    ASSERT_EQ(f->DisplayedAccountType, "Savings");
    const long line = LineOf("4");
    ASSERT_GE(line, 0);
    const auto listed = [&](const std::vector<wxString>& names, const wxString& screenshot) {
        wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                          d->CompleteSetUp();
                          for (const wxString& name : names)
                              EXPECT_NE(d->ThirdPartyList->FindString(name), wxNOT_FOUND) << name;
                          if (!screenshot.empty() && getenv("QX_SCREENSHOT_DIR")) {
                              ShowAndWait(d);
                              SaveScreenshotIfAsked(screenshot);
                          }
                          ClickButton(d->AbandonButton);
                          return d->GetReturnCode();
                      }));
    };
    listed({"Boulangerie", "Salaire"}, wxString());

    f->ToggleReconciliation(line); // the program's own write
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 4 AND Rapprochement = 'r'"), 1);
    book.db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Plombier Durand')"); // the companion's
    ASSERT_TRUE(f->ShowChosenAccount("Courant"));
    ASSERT_TRUE(f->ShowChosenAccount("Livret"));
    listed({"Boulangerie", "Plombier Durand", "Salaire"}, "savings-click-after-write");
}

TEST_F(StatementTransactionDialog, NewTransactionIsAppendedWithTheBalances) {
    Show("Courant");
    Accounts* f = frame.get();
    const int64_t toDate = f->Statement().BalanceToDate(), projected = f->Statement().ProjectedBalance(),
                  reconciled = f->Statement().ReconciledBalance();
    ASSERT_EQ(f->StatementList->GetLineKind(f->StatementList->GetLineCount() - 1), LineKind::Net);
    f->SharedLists.thirdParties.Of(*f->YearDatabase).Add("Auto"); // the dialog receives the list sorted
    f->MenuBar->Enable(frameid::ReportByCategory, false);

    // The "New transaction" button opens the dialog.
    wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      EXPECT_TRUE(d->Data.NewTransaction);
                      EXPECT_EQ(d->Data.Ordinal, "-1");
                      EXPECT_EQ(d->Data.Compte, "Courant");
                      EXPECT_EQ(d->Data.AccountBank, "Banque Test");
                      EXPECT_EQ(d->Data.BalanceToDate, toDate);
                      EXPECT_TRUE(d->Data.NextYearDatabase.EndsWith("Quendrix2025.db"));
                      EXPECT_EQ(d->Data.FirstYear, 2024);
                      d->CompleteSetUp();
                      // The list is sorted by the time the dialog shows it.
                      EXPECT_EQ(d->Data.ThirdParties->Item(0), "Auto");
                      Enter(d, "2024-05-20", "Market", "12,50");
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));

    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 101 AND Compte = 'Courant' AND "
                    "Montant = 1250 AND DebitCredit = 'D'"),
              1);
    // Totals and Net go: the new row is last, out of order until the next sort.
    const long line = LineOf("101");
    ASSERT_GE(line, 0);
    EXPECT_EQ(line, LineOf("3") + 1);
    EXPECT_EQ(line, f->StatementList->GetLineCount() - 1);
    EXPECT_EQ(f->StatementList->GetCell(line, 6), "12,50");
    EXPECT_EQ(f->StatementList->GetLineBackground(line), wxColour(255, 220, 220));
    EXPECT_EQ(f->Statement().BalanceToDate(), toDate - 1250);
    EXPECT_EQ(f->Statement().ProjectedBalance(), projected - 1250);
    EXPECT_EQ(f->Statement().ReconciledBalance(), reconciled); // not ticked
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "3435,00");
    EXPECT_TRUE(f->ReorderButton->IsEnabled());
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::ReportByCategory)); // the report commands follow
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());

    // In the bank-statement view a new row is ticked: dated after today, it leaves the balance to
    // date, moves the projected and reconciled balances and turns Validate Recon. green.
    f->BankStatementCheck->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, frameid::BankStatementCheck);
    tick.SetEventObject(f->BankStatementCheck);
    tick.SetInt(1);
    f->ProcessWindowEvent(tick);
    ASSERT_TRUE(f->Statement().BankStatementMode());
    // The view ticks "Operations of previous month", which opens the calendar on the month before
    // today (and says so in January): the row below is of this month, so the box is unticked.
    ASSERT_TRUE(f->PreviousMonthCheck->IsChecked());
    f->PreviousMonthCheck->SetValue(false);
    const int64_t toDate2 = f->Statement().BalanceToDate(), projected2 = f->Statement().ProjectedBalance(),
                  reconciled2 = f->Statement().ReconciledBalance();
    wxTEST_DIALOG(f->OpenNewCashTransaction(), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      EXPECT_TRUE(d->Data.BankStatementView);
                      d->CompleteSetUp();
                      EXPECT_TRUE(d->BankStatement->GetValue());
                      Enter(d, "2024-06-18", "Garage", "7,25");
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }),
                  ExpectScripted<FutureTransaction>([](FutureTransaction*) { return int(wxID_CANCEL); }));
    ASSERT_GE(LineOf("102"), 0);
    EXPECT_EQ(LineOf("102"), f->StatementList->GetLineCount() - 1);
    EXPECT_EQ(f->StatementList->GetCell(LineOf("102"), 8), "r");
    EXPECT_EQ(f->Statement().BalanceToDate(), toDate2);
    EXPECT_EQ(f->Statement().ProjectedBalance(), projected2 - 725);
    EXPECT_EQ(f->Statement().ReconciledBalance(), reconciled2 - 725);
    EXPECT_TRUE(f->ValidateReconButton->IsEnabled());
    EXPECT_EQ(f->ValidateReconButton->GetBackgroundColour(), wxColour(140, 240, 140));
    SaveScreenshotIfAsked("statement-appended-rows");
}

// A recurring copy dated inside the cut-off window is listed as soon as the dialog that made it
// ends, with the balances it moves; a pending row written later (as the pending list or an import
// writes one) is listed at the next display of the account.
TEST_F(StatementTransactionDialog, DuePendingRowsAreListedAtTheNextDisplay) {
    Show("Courant");
    Accounts* f = frame.get();
    ASSERT_EQ(f->BalanceToDateText->GetLabel(), "3447,50");

    WhenShown<MouvementCC> entry([](MouvementCC& d) {
        EXPECT_TRUE(PumpUntil([&d] { return d.SetUpDone(); }));
        Enter(&d, "2024-05-18", "Market", "10,00");
        // One monthly copy: 18-06-2024, after today (15-06) and before the cut-off (20-06).
        WhenShown<Repetition> copies([](Repetition& r) {
            r.SetToday("2024-06-15");
            r.NumberText->SetValue("1");
            wxTEST_DIALOG(ClickButton(r.OkButton),
                          ExpectMessage(wxOK, "1 Pending future transaction recorded", "Message"));
        });
        ClickButton(d.RepetitionButton);
        EXPECT_TRUE(copies.Shown());
        PressOk(&d);
    });
    ClickButton(f->NewTransactionButton);
    ASSERT_TRUE(entry.Shown());

    // The copy, numbered before the transaction it repeats, is in the statement, dated after today:
    // to come, not to date.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 101 AND DateOperation = '2024-06-18'"), 1);
    const long copy = LineOf("101");
    ASSERT_GE(copy, 0);
    EXPECT_EQ(f->StatementList->GetCell(copy, 1), "18-06-2024");
    EXPECT_EQ(f->StatementList->GetCell(copy, 6), "10,00");
    EXPECT_EQ(f->StatementList->GetCell(LineOf("102"), 1), "18-05-2024");
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "3437,50");
    EXPECT_EQ(f->ToComeText->GetLabel(), "-10,00");
    EXPECT_EQ(f->ProjectedText->GetLabel(), "3427,50");
    SaveScreenshotIfAsked("statement-recurring-copy-listed");

    // A due row written while the account is shown waits for the next display, then is listed.
    book.AddRow({150, "Courant", "2024-06-19", 500, "D"}, MovementTable::Pending);
    Show("Courant");
    EXPECT_GE(LineOf("150"), 0);
    EXPECT_EQ(f->ToComeText->GetLabel(), "-15,00");
    EXPECT_EQ(f->ProjectedText->GetLabel(), "3422,50");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsEnAttente"), 0);
}

// A due row another program wrote while the account is shown comes in with the next recording,
// instead of waiting for a sort: the recorded row and that one, with the balances.
TEST_F(StatementTransactionDialog, ARecordingListsTheDueRowWrittenMeanwhileWithTheBalances) {
    Show("Courant");
    Accounts* f = frame.get();
    ASSERT_EQ(f->BalanceToDateText->GetLabel(), "3447,50");
    book.AddRow({150, "Courant", "2024-06-19", 500, "D"}, MovementTable::Pending);
    wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      Enter(d, "2024-05-20", "Market", "12,50");
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));
    EXPECT_GE(LineOf("101"), 0);
    EXPECT_GE(LineOf("150"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsEnAttente"), 0);
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "3435,00");
    EXPECT_EQ(f->ToComeText->GetLabel(), "-5,00");
    EXPECT_EQ(f->ProjectedText->GetLabel(), "3430,00");
}

// A dialog that ends neither with OK nor with Abandon: the user is told, and what it wrote in its
// transaction is not kept.
TEST_F(StatementTransactionDialog, AnUnexpectedEndingIsReportedAndKeepsNothing) {
    Show("Courant");
    Accounts* f = frame.get();
    const int64_t projected = f->Statement().ProjectedBalance();
    const long lines = f->StatementList->GetLineCount();
    wxTEST_DIALOG(f->OpenNewCashTransaction(), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      EXPECT_TRUE(d->TransactionOpen());
                      // What a handler writes inside the dialog's transaction.
                      d->Data.YearDb->ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Temp')");
                      return 4242;
                  }),
                  ExpectMessage(wxOK, "Updatefailed. Please retry", "Message"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Temp'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements"), 3);
    EXPECT_EQ(f->StatementList->GetLineCount(), lines);
    EXPECT_EQ(f->Statement().ProjectedBalance(), projected);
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

TEST_F(StatementTransactionDialog, ModifiedRowIsRewrittenInItsPlaceWithTheBalances) {
    Show("Courant");
    Accounts* f = frame.get();
    // A row appended before: out of order at the end until the statement is listed again.
    wxTEST_DIALOG(f->OpenNewCashTransaction(), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      Enter(d, "2024-01-15", "Market", "1,00");
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));
    const long appended = LineOf("101");
    ASSERT_EQ(appended, f->StatementList->GetLineCount() - 1);
    const int64_t toDate = f->Statement().BalanceToDate(), projected = f->Statement().ProjectedBalance(),
                  reconciled = f->Statement().ReconciledBalance();
    const long lines = f->StatementList->GetLineCount();
    const long line = LineOf("2");
    ASSERT_GE(line, 0);

    // Abandon changes nothing.
    wxTEST_DIALOG(f->OpenCashTransactionForRow(line), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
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
                      d->CompleteSetUp();
                      EXPECT_EQ(d->AmountText->GetValue(), "12,50");
                      // The ticked debit of 12,50 becomes a credit of 20,00.
                      d->AmountText->SetValue("20,00");
                      ChooseInList(d->InstrumentList, "Deposit Check or Cash");
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));

    EXPECT_EQ(Count("SELECT Montant FROM Mouvements WHERE Ordinal = 2 AND DebitCredit = 'C' AND "
                    "Rapprochement = 'r'"),
              2000);
    // Rewritten in its place: the appended row is still last, with its own background.
    EXPECT_EQ(f->StatementList->GetLineCount(), lines);
    EXPECT_EQ(LineOf("2"), line);
    EXPECT_EQ(f->StatementList->GetCell(line, 6), "");
    EXPECT_EQ(f->StatementList->GetCell(line, 7), "20,00");
    EXPECT_EQ(LineOf("101"), appended);
    EXPECT_EQ(f->StatementList->GetLineBackground(appended), wxColour(255, 220, 220));
    EXPECT_EQ(f->Statement().BalanceToDate(), toDate + 3250);
    EXPECT_EQ(f->Statement().ProjectedBalance(), projected + 3250);
    EXPECT_EQ(f->Statement().ReconciledBalance(), reconciled + 3250); // the row is ticked
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());

    // A new date after the cut-off: the statement is listed again and the row goes to the pending
    // transactions, as a new row after the cut-off does, rather than staying unseen in the file.
    wxTEST_DIALOG(f->OpenCashTransactionForRow(LineOf("3")), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      PickDay(d, "2024-06-25");
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }),
                  // After the program's today: the day is announced as a future one.
                  ExpectScripted<FutureTransaction>([](FutureTransaction*) { return int(wxID_CANCEL); }));
    EXPECT_EQ(LineOf("3"), -1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Ordinal = 3 AND DateOperation = "
                    "'2024-06-25'"),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 3"), 0);
    EXPECT_EQ(f->Statement().ProjectedBalance(), projected + 3250 + 4000);
}

// An association's Members item follows the fees recorded in the session, not only the account's
// first display: a fee entered turns it on at once.
TEST_F(StatementTransactionDialog, MembersFollowsAFeeRecordedInTheSession) {
    book.AddAccount({"Club", "Checking", 0, "Y", "Y", 0, "EUR", "5", 9, 8});
    book.AddRow({50, "Club", "2024-01-05", 1000, "C", "Deposit Check or Cash", "Mairie", "Food"}); // a grant
    Accounts* f = frame.get();
    f->SharedLists.cashAccounts.Add("Club");
    f->SharedLists.categories.Add("Membership Fee");
    f->YearLabel = "2023-2024";
    f->General.exercisePeriod = ExercisePeriod{9, 8, 2023, 2024, 2022, false};
    Show("Club");
    ASSERT_TRUE(f->AssociationExercise);
    ASSERT_NE(f->MenuBar->FindItem(frameid::Members), nullptr);
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::Members)); // no card held, no fee recorded

    wxTEST_DIALOG(f->OpenNewCashTransaction(), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      PickDay(d, "2024-05-20");
                      for (wxUniChar c : wxString("Martin"))
                          d->TypeInThirdParty(static_cast<int>(c.GetValue()), static_cast<int>(c.GetValue()));
                      d->AmountText->SetValue("25,00");
                      ChooseInList(d->InstrumentList, "Deposit Check or Cash");
                      PickCategory(d, "Membership Fee");
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Club' AND Categorie = 'Membership Fee'"), 1);
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::Members));
}

// A new life-insurance row lists the statement again, and the reconciled figure is the one the
// statement computes from its marked rows, not the amount just entered.
TEST_F(StatementTransactionDialog, LifeInsuranceShowsTheReconciledBalanceOfItsRows) {
    book.AddAccount({"Vie", "Life Insurance", 0, "Y", "Y", 0, "EUR", "5"});
    book.AddRow({10, "Vie", "2024-01-10", 100000, "C", "Transfer received", "Courant", "Food", "R"});
    book.AddRow({11, "Vie", "2024-02-10", 50000, "C", "Transfer received", "Courant", "Food"});
    Show("Vie", "Life Insurance");
    Accounts* f = frame.get();
    ASSERT_EQ(f->Statement().ReconciledBalance(), 100000);
    wxTEST_DIALOG(f->OpenNewCashTransaction(), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      PickDay(d, "2024-03-01");
                      d->AmountText->SetValue("2000,00");
                      ChooseInList(d->InstrumentList, "Update value");
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      ClickButton(d->OkButton);
                      return d->GetReturnCode();
                  }));
    ASSERT_EQ(
        Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Vie' AND Instrument = 'Update value' AND "
              "Montant = 200000 AND Rapprochement = 'r'"),
        1);
    // The value of 2000,00 is 500,00 more than the rows before it; of those only 1000,00 are marked.
    EXPECT_GE(LineOf("101"), 0);
    EXPECT_EQ(f->Statement().ReconciledBalance(), 150000);
    EXPECT_EQ(f->Statement().ReconciledBalance(), f->Statement().ReconciledBalance());
    EXPECT_EQ(f->ReconciledText->GetLabel(), "1500,00");
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "2000,00");
}

// A year-end value modified from 5800,00 to 5900,00: its note says the new value, and the header's
// Reconciled, which the statement takes from that note, follows at once and when the statement is
// listed again from the file.
TEST_F(StatementTransactionDialog, AModifiedYearEndValueMovesTheReconciledBalance) {
    book.AddAccount({"Vie", "Life Insurance", 0, "Y", "Y", 0, "EUR", "5"});
    book.AddRow({10, "Vie", "2024-01-10", 100000, "C", "Transfer received", "Courant", "Food", "R"});
    book.AddRow({11, "Vie", "2024-03-31", 580000, "C", "Year-end value", "Assureur", "Year-end value", "r"});
    book.db.ExecuteUpdate("UPDATE Mouvements SET Note = 'Recorded value: 5800,00' WHERE Ordinal = 11");
    book.AddRow({12, "Vie", "2024-04-10", 40000, "C", "Transfer received", "Courant", "Food", "R"});
    Show("Vie", "Life Insurance");
    Accounts* f = frame.get();
    ASSERT_EQ(f->ReconciledText->GetLabel(), "6200,00");
    wxTEST_DIALOG(f->OpenCashTransactionForRow(LineOf("11")), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      EXPECT_EQ(d->AmountText->GetValue(), "5800,00");
                      d->AmountText->SetValue("5900,00");
                      return PressOk(d);
                  }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 11 AND Montant = 590000 AND "
                    "Note = 'Recorded value: 5900,00'"),
              1);
    EXPECT_EQ(f->ReconciledText->GetLabel(), "6300,00");
    Show("Vie", "Life Insurance");
    EXPECT_EQ(f->ReconciledText->GetLabel(), "6300,00");
}

// From the dialog's transfer button into a life-insurance account, from a checking account and from
// a loan: the account named as third party is accepted, both sides carry the Investment category,
// and the life-insurance statement lists the deposits.
TEST_F(StatementTransactionDialog, TransfersIntoLifeInsuranceFromTheButtonRecordBothSides) {
    book.AddAccount({"Vie", "Life Insurance", 0, "Y", "Y", 0, "EUR", "5"});
    book.AddAccount({"Pret", "Loan", 0, "Y", "Y", 0, "EUR", "5"});
    book.AddRow({20, "Pret", "2024-01-05", 500000, "C", "Deposit Check or Cash", "Banque", "Food"});
    Accounts* f = frame.get();
    for (const char* name : {"Vie", "Pret"}) {
        f->SharedLists.accountNames.Add(name);
        f->SharedLists.cashAccounts.Add(name);
    }
    f->SharedLists.accountTypes.Add("Life Insurance");
    f->SharedLists.accountTypes.Add("Loan");
    const wxString deposit = "Investment:New funds deposited";
    struct Case {
        const char* from;
        const char* type;
        const char* amount;
        int64_t cents;
    };
    const Case cases[] = {{"Courant", "Checking", "300,00", 30000}, {"Pret", "Loan", "450,00", 45000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Show(c.from, c.type);
        wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                          d->CompleteSetUp();
                          PickDay(d, "2024-05-20");
                          d->AmountText->SetValue(c.amount);
                          wxTEST_DIALOG(ClickButton(d->TransferButton), wxExpectModal<ChoixCompte>("Vie"),
                                        ExpectScripted<CAVCreditTransaction>([](CAVCreditTransaction* o) {
                                            ChooseRadio(o->NewFundsButton);
                                            o->Data.Choice = o->NewFundsButton->GetLabel();
                                            return int(wxID_OK);
                                        }));
                          EXPECT_EQ(d->ThirdPartyText->GetValue(), "Vie");
                          EXPECT_EQ(d->InstrumentText->GetValue(), "Transfer sent");
                          EXPECT_EQ(d->CategoryText->GetValue(), deposit);
                          // The transfer's category and instrument are no longer the user's to change.
                          EXPECT_FALSE(d->CategoryTree->IsEnabled());
                          EXPECT_FALSE(d->InstrumentList->IsEnabled());
                          return PressOk(d);
                      }));
        ExpectTransferRows(c.from, "Vie", c.cents, deposit, deposit);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Investment:New funds deposited'"), 1);

    Show("Vie", "Life Insurance");
    EXPECT_EQ(f->Statement().ListedCount(), 2);
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "750,00");
    SaveScreenshotIfAsked("life-insurance-deposits");
}

// Picked as a category, "Account to account transfer" stays the paying side's category; only the
// life-insurance side is an investment. Leaving the object unanswered keeps the account chosen, and
// the category the user then picks goes on both rows.
TEST_F(StatementTransactionDialog, TransferIntoLifeInsuranceFromTheCategoryTree) {
    book.AddAccount({"Vie", "Life Insurance", 0, "Y", "Y", 0, "EUR", "5"});
    Accounts* f = frame.get();
    f->SharedLists.accountNames.Add("Vie");
    f->SharedLists.cashAccounts.Add("Vie");
    f->SharedLists.accountTypes.Add("Life Insurance");
    f->SharedLists.categories.Add("Account to account transfer");
    f->SharedLists.categories.Sort();
    struct Case {
        const char* amount;
        int64_t cents;
        bool objectGiven;
        const char* category;     // shown, and the paying row's
        const char* twinCategory; // the Vie row's
    };
    const Case cases[] = {{"300,00", 30000, true, "Account to account transfer", "Investment:New funds deposited"},
                          {"70,00", 7000, false, "Food", "Food"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Show("Courant");
        wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                          d->CompleteSetUp();
                          PickDay(d, "2024-05-20");
                          d->AmountText->SetValue(c.amount);
                          wxTEST_DIALOG(PickCategory(d, "Account to account transfer"),
                                        wxExpectModal<ChoixCompte>("Vie"),
                                        ExpectScripted<CAVCreditTransaction>([&](CAVCreditTransaction* o) {
                                            if (!c.objectGiven) return int(wxID_CANCEL);
                                            ChooseRadio(o->NewFundsButton);
                                            o->Data.Choice = o->NewFundsButton->GetLabel();
                                            return int(wxID_OK);
                                        }));
                          EXPECT_EQ(d->ThirdPartyText->GetValue(), "Vie");
                          EXPECT_EQ(d->InstrumentText->GetValue(), "Transfer sent");
                          // Only a transfer with its category locks the category and the instrument.
                          EXPECT_EQ(d->CategoryTree->IsEnabled(), !c.objectGiven);
                          EXPECT_EQ(d->InstrumentList->IsEnabled(), !c.objectGiven);
                          if (!c.objectGiven) {
                              EXPECT_EQ(d->CategoryText->GetValue(), "");
                              EXPECT_FALSE(d->OkButton->IsEnabled());
                              PickCategory(d, "Food");
                          }
                          EXPECT_EQ(d->CategoryText->GetValue(), c.category);
                          if (c.objectGiven && getenv("QX_SCREENSHOT_DIR")) {
                              ShowAndWait(d);
                              SaveScreenshotIfAsked("transfer-from-category-tree");
                          }
                          return PressOk(d);
                      }));
        ExpectTransferRows("Courant", "Vie", c.cents, c.category, c.twinCategory);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Investment:New funds deposited'"), 1);
}

// Money paid out of a life-insurance account names the credited account as third party: the
// dialog accepts it and records both sides.
TEST_F(StatementTransactionDialog, AnAdvanceFromLifeInsuranceNamesTheCreditedAccount) {
    book.AddAccount({"Vie", "Life Insurance", 0, "Y", "Y", 0, "EUR", "5"});
    // A statement with rows: an empty one tells so in a message box first.
    book.AddRow({20, "Vie", "2024-01-05", 100000, "C", "Transfer received", "Courant", "Food"});
    Accounts* f = frame.get();
    f->SharedLists.accountNames.Add("Vie");
    f->SharedLists.cashAccounts.Add("Vie");
    f->SharedLists.accountTypes.Add("Life Insurance");
    Show("Vie", "Life Insurance");
    wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      PickDay(d, "2024-05-20");
                      d->AmountText->SetValue("80,00");
                      wxTEST_DIALOG(ChooseInList(d->InstrumentList, "Advance"),
                                    wxExpectModal<ChoixCompte>("Courant"));
                      EXPECT_EQ(d->ThirdPartyText->GetValue(), "Courant");
                      EXPECT_EQ(d->CategoryText->GetValue(), "Investment:Advance");
                      return PressOk(d);
                  }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Vie' AND Tier = 'Courant' AND Instrument = "
                    "'Advance' AND DebitCredit = 'D' AND Montant = 8000 AND Categorie = 'Investment:Advance'"),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Courant' AND Tier = 'Vie' AND Instrument = "
                    "'Transfer received' AND DebitCredit = 'C' AND Montant = 8000 AND "
                    "Categorie = 'Investment:Advance'"),
              1);

    // Another instrument and an ordinary category make it a plain transaction again, which may
    // not name an account.
    wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
                      PickDay(d, "2024-05-21");
                      d->AmountText->SetValue("15,00");
                      wxTEST_DIALOG(ChooseInList(d->InstrumentList, "Advance"),
                                    wxExpectModal<ChoixCompte>("Courant"));
                      ChooseInList(d->InstrumentList, "Transfer received");
                      EXPECT_TRUE(d->CategoryTree->IsEnabled());
                      wxTEST_DIALOG(PickCategory(d, "Food"),
                                    ExpectMessage(wxOK,
                                                  "'Courant' is the name of an account.\n\nTo credit an account, "
                                                  "use the 'Account to account' button.\nOtherwise, use a "
                                                  "different name for the third party, or change the account "
                                                  "name (Entry 'Accounts' in the 'Management' menu).",
                                                  "Message"));
                      EXPECT_FALSE(d->OkButton->IsEnabled());
                      ClickButton(d->AbandonButton);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Montant = 1500"), 0);
}

TEST_F(StatementTransactionDialog, ARowReplacedByItsItemsIsListedAgainAndSaid) {
    book.db.ExecuteUpdate("UPDATE Mouvements SET Note = 'Remise' WHERE Ordinal = 2");
    Show("Courant");
    Accounts* f = frame.get();
    const int64_t toDate = f->Statement().BalanceToDate();
    const long line = LineOf("2");
    ASSERT_GE(line, 0);
    wxTEST_DIALOG(f->OpenCashTransactionForRow(line), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      d->CompleteSetUp();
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

// The prototype list stores each deletion at once: a prototype deleted there no longer fills the
// next transaction, however the list was closed.
TEST_F(StatementTransactionDialog, APrototypeDeletedThenAbandonedNoLongerFillsANewTransaction) {
    book.db.ExecuteUpdate("INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) "
                          "VALUES ('Boulangerie', 'Check', 'Food', '')");
    Show("Courant");
    Accounts* f = frame.get();
    LoadPrototypeLists(*f->YearDatabase, f->SharedLists.prototypeThirdParties, f->SharedLists.prototypeInstruments,
                       f->SharedLists.prototypeCategories, f->SharedLists.prototypeBanks);
    const auto categoryFilledFor = [&](const wxString& thirdParty) {
        wxString category;
        wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                          d->CompleteSetUp();
                          for (wxUniChar c : thirdParty)
                              d->TypeInThirdParty(static_cast<int>(c.GetValue()), static_cast<int>(c.GetValue()));
                          category = d->CategoryText->GetValue();
                          return wxID_CANCEL;
                      }));
        return category;
    };
    ASSERT_EQ(categoryFilledFor("Boulangerie"), "Food");

    wxCommandEvent prototypes(wxEVT_MENU, frameid::TransactionPrototypes);
    wxTEST_DIALOG(f->ProcessWindowEvent(prototypes), ExpectScripted<GestionPrototypes>([](GestionPrototypes* d) {
                      ReferenceList* list = d->List();
                      for (long row = 0; row < list->GetItemCount(); ++row)
                          if (list->GetItemText(row) == "Boulangerie") d->Select(int(row));
                      ClickButton(d->DeleteButton());
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsType"), 0);
    EXPECT_EQ(categoryFilledFor("Boulangerie"), "");
}

// The calendar opens on the program's date (the frame's today, here 2024-06-15, not the clock's),
// on the month before when "previous month" is ticked, and on the modified row's own date.
TEST_F(StatementTransactionDialog, TheCalendarOpensOnTheProgramsDateOrTheRowsDate) {
    Show("Courant");
    Accounts* f = frame.get();
    const auto shownDay = [&](const std::function<void()>& open) {
        wxString day;
        wxTEST_DIALOG(open(), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                          day = d->Calendar->GetDate().FormatISODate();
                          ClickButton(d->AbandonButton);
                          return d->GetReturnCode();
                      }));
        return day;
    };
    f->PreviousMonthCheck->SetValue(false);
    EXPECT_EQ(shownDay([&] { f->OpenNewCashTransaction(); }), "2024-06-15");
    f->PreviousMonthCheck->SetValue(true);
    EXPECT_EQ(shownDay([&] { f->OpenNewCashTransaction(); }), "2024-05-01");
    f->PreviousMonthCheck->SetValue(false);
    const long row = LineOf("3");
    ASSERT_GE(row, 0);
    EXPECT_EQ(shownDay([&] { f->OpenCashTransactionForRow(row); }), "2024-04-01");
}

} // namespace
