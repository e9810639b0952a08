// The statement of a cash account in the main window, on a real yearly file: header, balances,
// cut-off moves, the Association menu, the choice of the account and the companion watch.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"
#include "statement/gui/StatementDisplay.h"

#include "accounts/gui/RevizizIrodazu.h"
#include "common/DatabaseOpening.h"
#include "common/gui/ChoixDate.h"
#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "mainframe/FrameIds.h"
#include "common/gui/ScreenMetrics.h"
#include "reference/gui/Membership.h"
#include "statement/PendingCutoff.h"
#include "statement/StatementHeader.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/EventCounter.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/PickerExpectations.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/StatementFrame.h"
#include "common/ListColumnLayouts.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <string>
#include <wx/eventfilter.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/uiaction.h>
#include <wx/listbox.h>
#include <wx/gbsizer.h>
#include <wx/grid.h>
#include <wx/statbox.h>
#include <wx/weakref.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

const wxString kNoRowsMessage = "No transactions recorded for the period\n\n ";

// The darkest grey level (0 black, 255 white) of the pixels the screen shows where a text is.
int DarkestDrawnLevel(wxWindow* text) {
    const wxRect r = text->GetScreenRect();
    if (!text->IsShownOnScreen() || r.IsEmpty()) return 255;
    const wxImage image = ScreenPixels(r);
    int darkest = 255;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            darkest =
                std::min(darkest, (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3);
    return darkest;
}

class AccountStatement : public ::testing::Test {
protected:
    void SetUp() override {
        // What the opening of the data leaves in the frame.
        StatementFrameSetup setup(book.path, "2024", "2024-06-15", "2024-06-20");
        setup.rowColours = true;
        setup.dataFolder = book.folder.Drive('C') + "/Quendrix/";
        frame = OpenStatementFrame(setup);
        PumpPending();
    }

    void TearDown() override { CloseStatementFrame(frame); }

    // Adds accounts to the book and to the frame's account list. A checking account without a
    // statement day gets the 5th unless asked, since its display tells the user it has none.
    void Add(const BookAccount& account, bool keepDay = false) {
        BookAccount stored = account;
        if (!keepDay && stored.statementDay == "0") stored.statementDay = "5";
        book.AddAccount(stored);
        frame->SharedLists.accountNames.Add(account.name);
        frame->SharedLists.accountTypes.Add(account.type);
    }

    wxString ShowChecking(const wxString& account) {
        frame->DisplayedAccountType = "Checking";
        frame->BuildAccountHeader(account, "Checking");
        return frame->DisplayCheckingStatement(account);
    }

    void ClickColumn(int column) {
        wxListEvent click(wxEVT_LIST_COL_CLICK, frameid::StatementList);
        click.SetEventObject(frame->StatementList);
        click.m_col = column;
        frame->ProcessWindowEvent(click);
    }

    // A click of the pointer through the display on a control of the frame, then events until
    // `done` holds.
    void ClickWithPointer(wxWindow* target, const std::function<bool()>& done) {
        // The pointer goes to the middle of the control as it is laid out once the frame settles.
        wxUIActionSimulator sim;
        ASSERT_TRUE(PumpUntil([&] {
            const wxRect r = target->GetScreenRect();
            if (!target->IsShownOnScreen() || r.IsEmpty()) return false;
            const wxPoint centre(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
            if (wxGetMousePosition() == centre) return true;
            sim.MouseMove(centre);
            return false;
        }));
        sim.MouseClick();
        EXPECT_TRUE(PumpUntil(done)) << "the click had no effect";
    }

    void PressSearch(const wxString& text) {
        if (frame->SearchCombo->GetValue() != text) frame->SearchCombo->SetValue(text);
        wxCommandEvent press(wxEVT_BUTTON, frameid::SearchButton);
        press.SetEventObject(frame->SearchButton);
        frame->ProcessWindowEvent(press);
    }

    long SelectedLine() { return frame->StatementList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    void ClickAccountsButton() {
        wxCommandEvent click(wxEVT_BUTTON, frameid::AccountsButton);
        click.SetEventObject(frame->AccountsButton);
        frame->ProcessWindowEvent(click);
    }

    int CountMenus(const wxString& label) {
        int count = 0;
        for (size_t i = 0; i < frame->MenuBar->GetMenuCount(); ++i)
            if (frame->MenuBar->GetMenuLabelText(i) == label) ++count;
        return count;
    }

    std::vector<wxString> ListedOrdinals() {
        std::vector<wxString> ordinals;
        for (long i = 0; i < frame->StatementList->GetLineCount(); ++i)
            if (frame->StatementList->GetLineKind(i) == LineKind::Transaction)
                ordinals.push_back(frame->StatementList->GetCell(i, 0));
        return ordinals;
    }

    void TickBankStatementBox(bool ticked) {
        frame->BankStatementCheck->SetValue(ticked);
        wxCommandEvent click(wxEVT_CHECKBOX, frameid::BankStatementCheck);
        click.SetEventObject(frame->BankStatementCheck);
        click.SetInt(ticked ? 1 : 0);
        frame->ProcessWindowEvent(click);
    }

    // The neighbouring years' files are looked for in the folder of that book.
    void UseDataFolderOf(const StatementBook& other) {
        frame->DataFolder = wxFileName(other.path).GetPath() + "/";
        frame->DataFolderName = "Quendrix";
    }

    static wxString StoredMark(wxSQLite3Database& db, int ordinal) {
        return db.ExecuteQuery(wxString::Format("SELECT Rapprochement FROM Mouvements WHERE Ordinal = %d", ordinal))
            .GetAsString(0);
    }

    StatementBook book;
    wxWeakRef<Accounts> frame;
};

TEST_F(AccountStatement, LoanShowsItsLimitAndWhatIsAvailable) {
    Add({"Courant"});
    Add({wxString::FromUTF8("Prêt"), "Loan", 0, "Y", "Y", 50000});
    book.AddRow({1, wxString::FromUTF8("Prêt"), "2024-03-01", 12000, "D", "Direct debit"});
    Accounts* f = frame.get();
    f->DisplayedAccountType = "Loan";
    f->BuildAccountHeader(wxString::FromUTF8("Prêt"), "Loan");
    EXPECT_EQ(f->DisplaySavingsLoanStatement(wxString::FromUTF8("Prêt")), "Loan");

    EXPECT_EQ(f->ToComeHeading->GetLabel(), "Limit");
    EXPECT_EQ(f->ToComeText->GetLabel(), "500,00");
    EXPECT_EQ(f->ProjectedHeading->GetLabel(), "Available");
    EXPECT_EQ(f->ProjectedText->GetLabel(), "380,00");
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "-120,00");
    EXPECT_EQ(f->BalanceToDateText->GetForegroundColour(), *wxRED);
    EXPECT_EQ(f->ProjectedText->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(f->Statement().ShownProjectedBalance(), 38000);
    EXPECT_EQ(f->AccountLineSecondText->GetLabel(), "Loan");
    EXPECT_EQ(f->AccountLineFirstText->GetLabel(), "2024");
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::UpdateLoanLimit));
    EXPECT_EQ(f->SharedLists.instrumentLabels.size(), 3u);
    EXPECT_EQ(f->DisplayedAccount, wxString::FromUTF8("Prêt"));
}

TEST_F(AccountStatement, CheckingStatementPostponesTheRowAfterTheCutoff) {
    Add({"Courant", "Checking", 100000});
    book.AddRow({1, "Courant", "2024-01-10", 250000, "C", "Transfer received", "Salary", "Income", "R"});
    book.AddRow({2, "Courant", "2024-06-18", 4500, "D", "Card debit", "Market", "Food", "r"});
    book.AddRow({3, "Courant", "2024-06-21", 7000, "D"}); // the day after the cut-off
    Accounts* f = frame.get();
    EXPECT_EQ(ShowChecking("Courant"), "Checking");

    EXPECT_EQ(book.Ordinals(MovementTable::Pending, "Courant"), std::vector<wxString>{"3"});
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"1", "2"}));
    EXPECT_EQ(f->StatementList->GetItemCount(), 4); // the two rows, "Totals" and "Net"
    EXPECT_EQ(f->Statement().BalanceToDate(), 350000);
    EXPECT_EQ(f->Statement().ProjectedBalance(), 345500);
    EXPECT_EQ(f->Statement().ReconciledBalance(), 345500);
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "3500,00");
    EXPECT_EQ(f->ToComeText->GetLabel(), "-45,00");
    EXPECT_EQ(f->ToComeHeading->GetLabel(), "To come");
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Courant");
    EXPECT_EQ(f->AccountLineFourthText->GetLabel(), "(EUR)");
    EXPECT_TRUE(f->BalancesHintText->GetLabel().StartsWith("(*) Year start balance (1000,00)"));
    // One row ticked "r": the validation is offered, in its colour.
    EXPECT_EQ(f->Statement().TickedCount(), 1);
    EXPECT_TRUE(f->ValidateReconButton->IsEnabled());
    EXPECT_EQ(f->ValidateReconButton->GetBackgroundColour(), f->RowColours[3]);
    EXPECT_FALSE(f->ReorderButton->IsEnabled());
    EXPECT_TRUE(f->QueryButton->IsEnabled());
    EXPECT_TRUE(f->BankStatementCheck->IsShown());
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::UpdateLoanLimit));
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(f->MenuBar->IsEnabledTop(i)) << i;

    // A year other than the current one: nothing moves either way.
    f->PendingCutoffDate = kNoPendingCutoff;
    book.AddRow({4, "Courant", "2024-12-31", 100, "D"});
    ShowChecking("Courant");
    EXPECT_EQ(book.Ordinals(MovementTable::Pending, "Courant"), std::vector<wxString>{"3"});
    EXPECT_EQ(book.Ordinals(MovementTable::Posted, "Courant"), (std::vector<wxString>{"1", "2", "4"}));
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"1", "2", "4"}));
}

TEST_F(AccountStatement, AccountWithoutRowsShowsItsOpeningBalanceAndSaysSo) {
    Add({"Courant"});
    Add({"Vide", "Checking", 12345});
    book.AddRow({1, "Courant", "2024-01-10", 500, "D", "Check", "X", "Food", "r"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    ASSERT_EQ(ListedOrdinals().size(), 1u);

    wxTEST_DIALOG(ShowChecking("Vide"), ExpectMessage(wxOK, kNoRowsMessage, "Message"));
    EXPECT_EQ(f->StatementList->GetItemCount(), 0);
    EXPECT_EQ(f->Statement().BalanceToDate(), 12345);
    EXPECT_EQ(f->Statement().ProjectedBalance(), 12345);
    EXPECT_EQ(f->Statement().ReconciledBalance(), 12345);
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "123,45");
    EXPECT_EQ(f->ToComeText->GetLabel(), "0,00"); // nothing to come is a balance of zero
    EXPECT_EQ(f->ProjectedText->GetLabel(), "123,45");
    EXPECT_EQ(f->ReconciledText->GetLabel(), "123,45");
    EXPECT_FALSE(f->ReorderButton->IsEnabled());
    // The previous account's tick is not taken for this one's.
    EXPECT_EQ(f->Statement().TickedCount(), 0);
    EXPECT_EQ(f->DisplayedAccount, "Vide");

    // Not on the program's first start.
    f->FirstStart = true;
    ShowChecking("Vide");
}

// A year whose account has no rows yet (a next year before its opening balances are generated):
// while the message says so, the box already shows that year's balances, not last year's figures
// under the new year's hint.
TEST_F(AccountStatement, AYearWithoutRowsShowsItsOwnBalancesWithItsMessage) {
    Add({"Courant", "Checking", 100000});
    book.AddRow({1, "Courant", "2024-01-10", 25000, "C", "Transfer received", "X", "Income", "r"});
    StatementBook next("2025");
    next.AddAccount({"Courant", "Checking", 0, "N", "Y", 0, "EUR", "5"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    ASSERT_EQ(f->BalanceToDateText->GetLabel(), "1250,00");
    f->ApplicationFont = f->FrameFont; // the opening of the data sets it

    struct Shown {
        wxString hint, box, first, second, third, fourth;
    } shown;
    wxTEST_DIALOG(f->ShowYearDatabase("2025", next.path, "Courant"),
                  ExpectScripted<wxMessageDialog>([&](wxMessageDialog* message) {
                      EXPECT_EQ(message->GetMessage(), kNoRowsMessage);
                      shown = {
                          f->BalancesHintText->GetLabel(),  f->BalancesBoxSizer->GetStaticBox()->GetLabel(),
                          f->BalanceToDateText->GetLabel(), f->ToComeText->GetLabel(),
                          f->ProjectedText->GetLabel(),     f->ReconciledText->GetLabel()};
                      return wxID_OK;
                  }));
    EXPECT_TRUE(shown.hint.StartsWith("(*) Year start balance (0,00)")) << shown.hint;
    EXPECT_EQ(shown.box, "Provisional balances");
    EXPECT_EQ(shown.first, "0,00");
    EXPECT_EQ(shown.second, "0,00");
    EXPECT_EQ(shown.third, "0,00");
    EXPECT_EQ(shown.fourth, "----------");
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "0,00");
}

// An account whose balances are all zero shows four numbers in its Balances box, and a statement
// that nets to zero a number on its Net line, with Point as with Comma; the empty side of the Net
// line stays empty.
TEST_F(AccountStatement, ZeroBalancesAndANetOfZeroReadZeroWithTheUsersSeparator) {
    Add({"Courant", "Checking", 0});
    book.AddRow({1, "Courant", "2024-02-10", 3000, "D", "Check", "Shop", "Food", "R"});
    book.AddRow({2, "Courant", "2024-03-10", 3000, "C", "Transfer received", "Shop", "Refund", "R"});
    Accounts* f = frame.get();
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        const wxString zero = comma ? "0,00" : "0.00";
        f->General.preferences.separatorComma = comma;
        EXPECT_EQ(ShowChecking("Courant"), "Checking");
        EXPECT_EQ(f->BalanceToDateText->GetLabel(), zero);
        EXPECT_EQ(f->ToComeText->GetLabel(), zero);
        EXPECT_EQ(f->ProjectedText->GetLabel(), zero);
        EXPECT_EQ(f->ReconciledText->GetLabel(), zero);
        EXPECT_EQ(f->BalanceToDateText->GetForegroundColour(), *wxBLACK);
        ASSERT_EQ(f->StatementList->GetLineCount(), 4); // the two rows, "Totals" and "Net"
        EXPECT_EQ(f->StatementList->GetLineKind(3), LineKind::Net);
        EXPECT_EQ(f->StatementList->GetCell(3, kColDebit), zero);
        EXPECT_EQ(f->StatementList->GetCell(3, kColCredit), "");
        EXPECT_EQ(f->StatementList->GetCell(2, kColDebit), comma ? "30,00" : "30.00");
        EXPECT_EQ(f->StatementList->GetCell(0, kColCredit), "");
        SaveScreenshotIfAsked(comma ? "zero-balances-comma" : "zero-balances-point");
    }
}

TEST_F(AccountStatement, SplitFiscalYearGetsItsCaptionAndOneAssociationMenu) {
    Add({"Club", "Checking", 0, "Y", "Y", 0, "EUR", "0", 9, 8});
    book.AddRow({1, "Club", "2023-10-01", 500, "C"});
    book.db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Martin', '2023-0042')");
    Accounts* f = frame.get();
    const wxString association = "Association";

    ShowChecking("Club"); // January to December: the menu goes
    EXPECT_EQ(CountMenus(association), 0);
    EXPECT_EQ(f->AccountLineFirstText->GetLabel(), "2024");

    f->YearLabel = "2023-2024";
    f->General.exercisePeriod = ExercisePeriod{9, 8, 2023, 2024, 2022, false};
    for (int i = 0; i < 2; ++i) {
        ShowChecking("Club");
        EXPECT_EQ(f->AccountLineFirstText->GetLabel(), "September 2023 - August 2024");
        EXPECT_EQ(CountMenus(association), 1);
        EXPECT_EQ(f->MenuBar->GetMenuLabelText(3), association);
    }
    EXPECT_TRUE(f->AssociationExercise);
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::Members)); // a member card is in use
    // The card numbers in use, as the transaction dialog's opening reads them.
    f->Display().ReadThirdPartiesWhenDue(f->YearDatabase.get(), f->SharedLists.thirdParties, f->UsedCardNumbers);
    EXPECT_EQ(f->UsedCardNumbers, wxArrayString(1, std::vector<wxString>{"0042"}.data()));
    EXPECT_TRUE(f->OtherYearMessage.Contains("another exercise"));

    f->YearLabel = "2024";
    f->General.exercisePeriod = ExercisePeriod{1, 12, 2024, 2024, 0, true};
    ShowChecking("Club");
    EXPECT_EQ(CountMenus(association), 0);
    EXPECT_EQ(f->MenuBar->GetMenuLabelText(3), "About");
}

TEST_F(AccountStatement, MembersKeepTheirCardsWhenTheFeeCategoryWasTypedInAnotherCase) {
    // The category dialog stored the fee category "Membership fee"; the catalog says "Membership Fee".
    Add({"Club", "Checking Pro", 0, "Y", "Y", 0, "EUR", "0", 9, 8});
    book.db.ExecuteUpdate("UPDATE ComptesCourants SET NCarte = 'Y' WHERE Compte = 'Club'");
    book.db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Martin', '2023-001'), "
                          "('Durand', '2023-002'), ('Bernard', ''), ('Old', '2022-005')");
    const char* payers[] = {"Martin", "Durand", "Bernard"};
    for (int i = 0; i < 3; ++i)
        book.AddRow({i + 1, "Club", wxString::Format("2023-09-%02d", 11 + i), 2000, "C", "Deposit cash",
                     payers[i], "Membership fee"});
    Accounts* f = frame.get();
    // The commands of the Association menu need the data folder's general file open.
    const wxString generalPath = book.folder.Path("Quendrix.db");
    ASSERT_TRUE(CreateGeneralDatabase(*f->GeneralDatabase, generalPath));
    if (!f->GeneralDatabase->IsOpen())
        f->GeneralDatabase->Open(generalPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    f->YearLabel = "2023-2024";
    f->General.exercisePeriod = ExercisePeriod{9, 8, 2023, 2024, 2022, false};
    auto show = [&] {
        f->DisplayedAccountType = "Checking Pro";
        f->BuildAccountHeader("Club", "Checking Pro");
        f->DisplayCheckingStatement("Club");
    };
    show();
    ASSERT_TRUE(f->AssociationExercise);
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::Members));

    wxCommandEvent members(wxEVT_MENU, frameid::Members);
    wxTEST_DIALOG(f->ProcessWindowEvent(members), ExpectScripted<Membership>([](Membership* d) {
                      wxGrid* grid = d->Grid();
                      EXPECT_EQ(grid->GetNumberRows(), 3);
                      for (int row = 0; row < std::min(grid->GetNumberRows(), 3); ++row) {
                          const char* names[] = {"Martin", "Durand", "Bernard"};
                          EXPECT_EQ(grid->GetCellValue(row, 0), names[row]);
                          EXPECT_EQ(grid->GetCellValue(row, 1), wxString::Format("%03d", row + 1));
                      }
                      return wxID_OK;
                  }));
    EXPECT_EQ(QueryRows(book.db, "SELECT Tier, NCarte FROM Tiers ORDER BY Tier"),
              TextList({"Bernard|2023-003", "Durand|2023-002", "Martin|2023-001", "Old|"}));

    // Fees recorded and no card held yet: Members is still offered, to number them.
    book.db.ExecuteUpdate("UPDATE Tiers SET NCarte = ''");
    show();
    f->Display().ReadThirdPartiesWhenDue(f->YearDatabase.get(), f->SharedLists.thirdParties, f->UsedCardNumbers);
    EXPECT_TRUE(f->UsedCardNumbers.empty());
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::Members));
}

TEST_F(AccountStatement, UnknownFiscalMonthsAreTakenFromTheAccountAndStored) {
    Add({"Club", "Checking", 0, "Y", "Y", 0, "EUR", "0", 7, 6});
    book.AddRow({1, "Club", "2024-01-01", 500, "C"});
    Accounts* f = frame.get();
    const wxString generalPath = book.folder.Path("Quendrix.db");
    ASSERT_TRUE(CreateGeneralDatabase(*f->GeneralDatabase, generalPath));
    if (!f->GeneralDatabase->IsOpen())
        f->GeneralDatabase->Open(generalPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    f->General.exercisePeriod = ExercisePeriod{};
    ShowChecking("Club");
    int start = 0, end = 0;
    ASSERT_TRUE(ReadExerciseMonths(*f->GeneralDatabase, start, end));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(f->General.exercisePeriod.startMonth, 7);
    EXPECT_TRUE(f->AssociationExercise);
}

TEST_F(AccountStatement, ChoosingASavingsAccountLoadsItsInstruments) {
    Add({"Courant"});
    Add({"Livret", "Savings", 200000});
    book.AddRow({1, "Courant", "2024-01-10", 500, "D"});
    book.AddRow({2, "Livret", "2024-02-10", 10000, "C", "Transfer received"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    f->SharesStatementShown = true; // as after a share statement
    EXPECT_TRUE(f->AccountsButton->IsEnabled());

    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Livret"));
    EXPECT_EQ(f->DisplayedAccount, "Livret");
    EXPECT_EQ(f->DisplayedAccountType, "Savings");
    EXPECT_FALSE(f->SharesStatementShown);
    EXPECT_TRUE(f->CashStatementShown);
    EXPECT_EQ(f->Statement().BalanceToDate(), 210000);
    const wxArrayString& labels = f->SharedLists.instrumentLabels;
    const wxArrayString& names = f->SharedLists.instrumentNames;
    const wxArrayString& directions = f->SharedLists.instrumentDirections;
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels.Index("New funds deposited"), wxNOT_FOUND);
    EXPECT_EQ(labels.Index("Reimbursement of advance"), wxNOT_FOUND);
    EXPECT_NE(names.Index("New funds deposited"), wxNOT_FOUND);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(names[i], labels[i]);
        EXPECT_EQ(directions[i], labels[i] == "Transfer sent" || labels[i] == "Withdrawal" ? "D" : "C")
            << labels[i];
    }
}

TEST_F(AccountStatement, AccountsButtonAsksAboutTicksAndLeavesOutTheShownAccount) {
    Add({"Courant"});
    Add({"Ancien", "Checking", 0, "Y", "N"});
    book.AddRow({1, "Courant", "2024-01-10", 500, "D", "Check", "X", "Food", "r"});
    book.AddRow({2, "Ancien", "2024-01-11", 700, "D"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    ASSERT_EQ(f->Statement().TickedCount(), 1);
    const wxString question = "This account has reconciled transactions which have not been "
                              "validated.\n\nShould they be validated now?";

    // Cancel: nothing is shown.
    wxTEST_DIALOG(ClickAccountsButton(), ExpectMessage(wxCANCEL, question, ""));
    EXPECT_EQ(f->DisplayedAccount, "Courant");
    // No: the picker opens without the shown account; the ticks stay.
    wxTEST_DIALOG(ClickAccountsButton(), ExpectMessage(wxNO, question, ""),
                  wxExpectModal<ChoixCompte>("Ancien"));
    EXPECT_EQ(f->DisplayedAccount, "Ancien");
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Ancien (Inactive)");
    EXPECT_EQ(book.Ordinals(MovementTable::Posted, "Courant"), std::vector<wxString>{"1"});
    // The inactive account is left out under its plain name; abandoning the picker changes nothing.
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>(""));
    EXPECT_EQ(f->DisplayedAccount, "Ancien");
}

TEST_F(AccountStatement, ShareHeaderShowsTheAssociatedAccountWhichTheTitleClickShows) {
    const wxString associated = "Compte - joint";
    Add({associated, "Checking", 10000});
    Add({"Titres", "Stocks"});
    book.AddRow({1, associated, "2024-01-10", 2500, "D"});
    book.AddRow({2, associated, "2024-12-10", 500, "D"}); // pending once the account is looked at
    Accounts* f = frame.get();
    f->General.preferences.separatorComma = false;
    f->AssociatedCashAccount = associated;
    f->DisplayedAccountType = "Stocks";
    f->BuildAccountHeader("Titres", "Stocks");
    EXPECT_EQ(f->AccountTitleText->GetLabel(),
              "(Associated current account: Compte - joint - balance: 75.00 (EUR))");
    EXPECT_FALSE(f->BalancesBoxSizer->GetStaticBox()->IsShown());
    EXPECT_FALSE(f->BankStatementCheck->IsShown());
    EXPECT_EQ(f->DisplayedAccount, "Titres");
    EXPECT_EQ(f->SearchExplanationText->GetLabel(), "In Share name, Amounts,\n(full or partial)");
    EXPECT_EQ(f->AccountTitleText->GetFont().GetPointSize(), f->HeaderFont.GetPointSize());

    // The click shows the associated account under its whole name.
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(f->AccountTitleText);
    f->AccountTitleText->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(f->DisplayedAccount, associated);
    EXPECT_EQ(f->DisplayedAccountType, "Checking");
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "75.00");
    EXPECT_TRUE(f->BalancesBoxSizer->GetStaticBox()->IsShown());
    EXPECT_EQ(f->AccountTitleText->GetLabel(), "");
    // A click on the empty title of a cash account does nothing.
    f->AssociatedCashAccount = "Titres";
    f->AccountTitleText->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(f->DisplayedAccount, associated);
}

TEST_F(AccountStatement, DatabaseErrorIsShownAndTheProgramGoesOn) {
    Add({"Courant"});
    book.AddRow({1, "Courant", "2024-01-10", 500, "D"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    book.db.ExecuteUpdate("DROP TABLE ComptesCourants");
    wxString text;
    wxTEST_DIALOG(EXPECT_EQ(f->DisplayCheckingStatement("Courant"), ""),
                  ExpectMessage(wxOK, wxString(), "Message").Capture(&text));
    EXPECT_TRUE(text.StartsWith("Database Error")) << text;
    EXPECT_TRUE(text.Contains("ComptesCourants")) << text;
    EXPECT_FALSE(f->IsBeingDestroyed());
    EXPECT_EQ(f->DisplayedAccount, "Courant");
    EXPECT_EQ(ListedOrdinals(), std::vector<wxString>{"1"});
}

TEST_F(AccountStatement, CompanionIsWatchedOnlyWhileAProfessionalAccountIsShown) {
    Add({"Courant"});
    Add({"Pro", "Checking Pro"});
    Add({"Perso"});
    int ordinal = 0;
    for (const char* a : {"Courant", "Pro", "Perso"})
        book.AddRow({++ordinal, a, "2024-01-10", 500});
    Accounts* f = frame.get();
    ShowChecking("Courant");

    // No companion folder: no watch.
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Pro"));
    EXPECT_EQ(f->DisplayedAccountType, "Checking Pro");
    EXPECT_FALSE(f->CompanionWatch->IsRunning());

    ASSERT_TRUE(wxMkdir(book.folder.Drive('D') + "/Kestrune"));
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Perso"));
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Pro"));
    EXPECT_TRUE(f->CompanionWatch->IsRunning());
    EXPECT_EQ(f->CompanionWatch->GetWatchedAccount(), "Pro");
    // Another account ends the watch.
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Perso"));
    EXPECT_FALSE(f->CompanionWatch->IsRunning());
}

TEST_F(AccountStatement, HeaderFontsAndCaptionsOfTheAccount) {
    Add({"Courant"});
    Add({"Vie", "Life Insurance", 100000, "N"});
    book.AddRow({1, "Vie", "2024-01-10", 5000, "C", "Transfer received"});
    book.AddRow({2, "Courant", "2024-01-10", 5000, "C", "Transfer received"});
    Accounts* f = frame.get();
    wxFont font = f->FrameFont;
    font.SetPointSize(11);
    f->Header().ApplyFont(font);
    EXPECT_EQ(f->TitleFont.GetPointSize(), 17);
    EXPECT_EQ(f->HeaderFont.GetPointSize(), 13);
    EXPECT_EQ(f->AccountNameText->GetFont().GetPointSize(), 17);
    EXPECT_EQ(f->BalanceToDateText->GetFont().GetPointSize(), 13);
    EXPECT_EQ(f->DateText->GetFont().GetPointSize(), 13);

    ShowChecking("Courant");
    EXPECT_EQ(f->DateText->GetLabel(), "15-06-2024");
    EXPECT_EQ(f->BalancesHeading->GetLabel(), "Engaged*");
    EXPECT_EQ(f->BalancesBoxSizer->GetStaticBox()->GetLabel(), "Balances");

    // A life insurance with provisional opening balances, chosen with the Accounts button.
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Vie"));
    EXPECT_EQ(f->BalancesHeading->GetLabel(), "Initial");
    EXPECT_EQ(f->BalancesBoxSizer->GetStaticBox()->GetLabel(), "Provisional balances");
    EXPECT_EQ(f->ReconciledText->GetLabel(), kProvisionalBalancePlaceholder);
    EXPECT_EQ(f->ToComeText->GetLabel(), "");
    EXPECT_EQ(f->ProjectedText->GetLabel(), "");
    EXPECT_FALSE(f->ToComeHeading->IsEnabled());
    EXPECT_FALSE(f->ProjectedHeading->IsEnabled());
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "1050,00");
    // As drawn: "Initial" in the frame's black, the two disabled headings greyed by the theme.
    f->Raise();
    ASSERT_TRUE(PumpUntil([f] { return DarkestDrawnLevel(f->BalancesHeading) < 60; }))
        << "Initial not drawn black";
    for (wxStaticText* heading : {f->ToComeHeading, f->ProjectedHeading}) {
        EXPECT_TRUE(PumpUntil([heading] {
            const int darkest = DarkestDrawnLevel(heading);
            return darkest > 90 && darkest < 220;
        })) << heading->GetLabel()
            << " drawn at level " << DarkestDrawnLevel(heading);
    }

    // The header build writes the same captions for the account it is given.
    f->BuildAccountHeader("Vie", "Life Insurance");
    EXPECT_EQ(f->BalancesHeading->GetLabel(), "Initial");
    EXPECT_EQ(f->ReconciledText->GetLabel(), kProvisionalBalancePlaceholder);
}

// Every row of a few months, of every instrument and mark, is listed once in date order with its
// amount in its own column and its mark; the header's balances add them up from the opening one.
TEST_F(AccountStatement, StatementOfAFewDozenRows) {
    const int64_t opening = 184250;
    Add({"Compte courant", "Checking", opening});
    Add({"Livret A", "Savings"});
    const char* parties[] = {"Boulangerie du Coin", "Garage Martin",     "EDF", "Salaire",
                             "Pharmacie",           "Supermarché Casino"};
    const char* instruments[] = {"Card debit",        "Check",      "Direct debit",
                                 "Transfer received", "Card debit", "Withdrawal"};
    const char* categories[] = {"Alimentation", "Voiture:Entretien", "Maison:Energie", "Salaire",
                                "Santé",        "Alimentation"};
    struct Row {
        wxString date;
        int64_t cents;
        bool credit;
        const char* mark;
    };
    std::map<wxString, Row> rows; // by ordinal
    int64_t toDate = opening, projected = opening;
    for (int i = 0; i < 36; ++i) {
        const int k = i % 6;
        const Row row{wxString::Format("2024-%02d-%02d", 1 + i / 6, 3 + (i * 5) % 25),
                      1250 + i * 731 + (k == 3 ? 180000 : 0), k == 3, i < 20 ? "R" : (i % 4 == 0 ? "r" : "")};
        book.AddRow({i + 1, "Compte courant", row.date, row.cents, row.credit ? "C" : "D", instruments[k],
                     wxString::FromUTF8(parties[k]), wxString::FromUTF8(categories[k]), row.mark, "",
                     i % 5 == 0 ? "note" : ""});
        rows.emplace(wxString::Format("%d", i + 1), row);
        const int64_t signedCents = row.credit ? row.cents : -row.cents;
        projected += signedCents;
        if (row.date <= "2024-06-15") toDate += signedCents; // the frame's today
    }
    Accounts* f = frame.get();
    f->PendingCutoffDate = "2024-07-31";
    f->Header().ApplyFont(f->FrameFont);
    ShowChecking("Compte courant");
    auto shown = [](int64_t cents) {
        const int64_t whole = cents < 0 ? -cents : cents;
        return wxString::Format("%s%lld,%02lld", cents < 0 ? "-" : "", static_cast<long long>(whole / 100),
                                static_cast<long long>(whole % 100));
    };
    EXPECT_EQ(ListedOrdinals().size(), rows.size());
    const TransactionListCtrl* list = f->StatementList;
    wxString previousDate;
    for (long line = 0; line < list->GetLineCount(); ++line) {
        if (list->GetLineKind(line) != LineKind::Transaction) continue;
        const wxString ordinal = list->GetCell(line, kColOrdinal);
        SCOPED_TRACE(ordinal);
        const auto found = rows.find(ordinal);
        ASSERT_NE(found, rows.end()) << "a row listed that is not the account's, or twice";
        const Row row = found->second;
        rows.erase(found);
        EXPECT_GE(row.date, previousDate) << "out of date order";
        previousDate = row.date;
        EXPECT_EQ(list->GetCell(line, row.credit ? kColCredit : kColDebit), shown(row.cents));
        EXPECT_EQ(list->GetCell(line, row.credit ? kColDebit : kColCredit), "");
        EXPECT_EQ(list->GetCell(line, kColRec), row.mark);
    }
    EXPECT_TRUE(rows.empty()) << rows.size() << " rows not listed";
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), shown(toDate));
    EXPECT_EQ(f->ToComeText->GetLabel(), shown(projected - toDate));
    EXPECT_EQ(f->ProjectedText->GetLabel(), shown(projected));
    SaveScreenshotIfAsked("statement-checking");
}

// A click on an account lays the frame out once the display is complete, and not at all when no
// size changed: each layout gives the list its size again, and the list then sets its scroll bars
// and paints everything anew. The list still ends on the last line, and a longer caption still
// gets its room.
TEST_F(AccountStatement, AClickLaysTheFrameOutOnlyWhenASizeChanged) {
    Add({"Courant", "Checking", 100000});
    Add({"Compte joint des grandes vacances", "Checking", 50000});
    for (int i = 0; i < 80; ++i) {
        const wxString date = wxString::Format("2024-%02d-%02d", 1 + i % 5, 1 + i % 28);
        book.AddRow({i + 1, "Courant", date, 1000 + i, "D", "Check", "EDF", "Maison"});
        book.AddRow({i + 101, "Compte joint des grandes vacances", date, 2000 + i, "C", "Transfer received",
                     "Salaire", "Salaire"});
    }
    Accounts* f = frame.get();
    const auto lastLineShown = [&] {
        const long count = f->StatementList->GetItemCount();
        return f->StatementList->GetTopItem() + f->StatementList->GetCountPerPage() >= count;
    };
    ASSERT_TRUE(f->ShowChosenAccount("Courant"));
    PumpPending();
    {
        EventCounter sizes(f->StatementList, wxEVT_SIZE);
        ASSERT_TRUE(f->ShowChosenAccount("Courant"));
        PumpPending();
        EXPECT_EQ(sizes.count, 0) << "the same captions and figures: nothing to lay out";
    }
    EXPECT_TRUE(lastLineShown());

    // A longer name lays the header out again; the list keeps its place and is not resized.
    const wxRect listBefore = f->StatementList->GetRect();
    {
        EventCounter sizes(f->StatementList, wxEVT_SIZE);
        ASSERT_TRUE(f->ShowChosenAccount("Compte joint des grandes vacances"));
        PumpPending();
        EXPECT_EQ(f->StatementList->GetRect(), listBefore);
        EXPECT_EQ(sizes.count, 0) << "the list's place is unchanged";
    }
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Compte joint des grandes vacances");
    // Laid out afresh, nothing moves: the click left the layout its texts need.
    const wxRect name = f->AccountNameText->GetRect(), balance = f->BalanceToDateText->GetRect(),
                 list = f->StatementList->GetRect();
    f->Layout();
    EXPECT_EQ(f->AccountNameText->GetRect(), name);
    EXPECT_EQ(f->BalanceToDateText->GetRect(), balance);
    EXPECT_EQ(f->StatementList->GetRect(), list);
    EXPECT_TRUE(lastLineShown());
    EXPECT_EQ(f->StatementList->GetItemCount(), 80 + 1); // the rows and "Totals"
}

// The first paint after a click draws the new rows. A list whose rows are not laid out yet skips
// that paint and asks for another: the rows would come a frame late and be drawn twice.
// Both statements are longer than the list on any screen the cases run on: a click that shows or
// hides the scroll bar changes the list's width, and the toolkit then has the rows drawn again at
// their new width, which is no fault of the list's.
TEST_F(AccountStatement, TheFirstPaintAfterAClickDrawsTheRows) {
    Add({"Courant", "Checking", 100000});
    Add({"Livret", "Checking", 50000});
    for (int i = 0; i < 120; ++i) {
        const wxString date = wxString::Format("2024-%02d-%02d", 1 + i % 5, 1 + i % 28);
        book.AddRow({i + 1, "Courant", date, 1000 + i, "D", "Check", "EDF", "Maison"});
        if (i < 80) book.AddRow({i + 201, "Livret", date, 2000 + i, "C", "Transfer received", "Salaire", "Salaire"});
    }
    Accounts* f = frame.get();
    wxWindow* lines = f->StatementList->GetTargetWindow();
    ASSERT_TRUE(lines);
    // The first display sets the columns up; the clicks that follow switch accounts. Its own
    // paints are let through first, which a loaded machine may deliver late.
    ASSERT_TRUE(f->ShowChosenAccount("Courant"));
    PumpPending();
    for (const char* account : {"Livret", "Courant", "Livret"}) {
        ASSERT_TRUE(f->ShowChosenAccount(account));
        EventCounter paints(lines, wxEVT_PAINT);
        f->Update();
        EXPECT_EQ(paints.count, 1) << account << ": the click's own paint";
        PumpPending();
        EXPECT_EQ(paints.count, 1) << account << ": no second paint of the same rows";
        const long count = f->StatementList->GetItemCount();
        EXPECT_GE(f->StatementList->GetTopItem() + f->StatementList->GetCountPerPage(), count)
            << account << ": the last line is in view";
        ASSERT_GT(count, f->StatementList->GetCountPerPage())
            << account << ": the statement fits this screen without a scroll bar; the case needs more rows";
    }
}

// Counts the changes of state the toolkit makes to one control (enabled, disabled, ticked …): each
// restyles it and, with the toolkit's animations on, animates it over the next frames. Through the
// toolkit's own signal, found at run time: the tests are built against wx alone.
class StateChangeCounter {
public:
    explicit StateChangeCounter(wxWindow* window) : m_widget(window->GetHandle()) {
        using Connect = unsigned long (*)(void*, const char*, void*, void*, void*, int);
        const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
        if (connect && m_widget)
            m_handler = connect(m_widget, "state-flags-changed", reinterpret_cast<void*>(&OnChange), &count, nullptr, 0);
    }
    ~StateChangeCounter() {
        using Disconnect = void (*)(void*, unsigned long);
        const auto disconnect = reinterpret_cast<Disconnect>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
        if (disconnect && m_handler) disconnect(m_widget, m_handler);
    }
    bool Connected() const { return m_handler != 0; }
    int count = 0;

private:
    static void OnChange(void*, int, void* data) { ++*static_cast<int*>(data); }
    void* m_widget;
    unsigned long m_handler = 0;
};

// A click sets each command button once, to the state the new statement gives it: a button switched
// on and off again on the way is restyled twice and flickers (animated, in most desktop themes).
TEST_F(AccountStatement, AClickLeavesTheCommandButtonsItDoesNotChangeAlone) {
    Add({"Courant", "Checking", 100000});
    Add({"Livret", "Checking", 50000});
    for (int i = 0; i < 10; ++i) {
        book.AddRow({i + 1, "Courant", wxString::Format("2024-03-%02d", i + 1), 1000 + i, "D"});
        book.AddRow({i + 101, "Livret", wxString::Format("2024-03-%02d", i + 1), 2000 + i, "C"});
    }
    Accounts* f = frame.get();
    ASSERT_TRUE(f->ShowChosenAccount("Courant"));
    PumpPending();
    for (const char* account : {"Livret", "Courant"}) {
        const bool before = f->ReorderButton->IsEnabled();
        StateChangeCounter changes(f->ReorderButton);
        ASSERT_TRUE(changes.Connected());
        ASSERT_TRUE(f->ShowChosenAccount(account));
        EXPECT_EQ(f->ReorderButton->IsEnabled(), before) << account << ": a fresh statement needs no reorder";
        EXPECT_EQ(changes.count, 0) << account << ": the reorder button was switched on and off";
    }
}

TEST_F(AccountStatement, BankStatementBoxShowsTheEndOfTheLastPeriod) {
    Add({"Courant", "Checking", 0, "Y", "Y", 0, "EUR", "15"});
    Add({"Sans jour"}, true);
    Add({"Inactif", "Checking", 0, "Y", "N"}, true);
    book.AddRow({1, "Courant", "2024-01-10", 500, "D"});
    book.AddRow({2, "Sans jour", "2024-01-10", 500, "D"});
    book.AddRow({3, "Inactif", "2024-01-10", 500, "D"});
    Accounts* f = frame.get();
    f->TodayIso = "2024-03-20";
    ShowChecking("Courant");
    EXPECT_EQ(f->BankStatementCheck->GetLabel(), "Bank statement (=> 2024-03-15)");
    EXPECT_TRUE(f->BankStatementCheck->IsEnabled());

    // Without a day: the user is told, and the previous account's date does not stay.
    wxTEST_DIALOG(ShowChecking("Sans jour"),
                  ExpectMessage(wxOK,
                                "Account statement issue day is not specified for this account.\nPlease use "
                                "menu 'Management/Accounts' to update this element in the account data",
                                "Message"));
    EXPECT_EQ(f->BankStatementCheck->GetLabel(), "Bank statement (=> ?)");
    EXPECT_FALSE(f->BankStatementCheck->IsEnabled());
    // An inactive account is not worth the message.
    ShowChecking("Inactif");
    EXPECT_EQ(f->BankStatementCheck->GetLabel(), "Bank statement (=> ?)");
}

TEST_F(AccountStatement, ColumnSortReorderAndTheAppendedRowAfterTheCutoff) {
    Add({"Courant"});
    book.AddRow({1, "Courant", "2024-01-10", 500, "D", "Check", "Zoe", "Food", "R"});
    book.AddRow({2, "Courant", "2024-02-10", 700, "D", "Check", "Alain"});
    book.AddRow({3, "Courant", "2024-03-10", 900, "C", "Check", "Marc", "Food", "r"});
    Accounts* f = frame.get();
    ShowChecking("Courant");

    ClickColumn(kColThirdParty);
    EXPECT_EQ(f->Statement().OrderTail(), " Tier ASC , DateOperation ASC, Montant ASC");
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"2", "3", "1"}));
    ClickColumn(kColThirdParty);
    EXPECT_EQ(f->Statement().OrderTail(), " Tier DESC , DateOperation ASC, Montant ASC");
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"1", "3", "2"}));
    ClickColumn(kColRec);
    EXPECT_EQ(f->Statement().OrderTail(), " Rapprochement DESC , DateOperation, Montant ASC");
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"3", "1", "2"})); // marked rows first
    ClickColumn(kColOrdinal); // no key: nothing changes
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"3", "1", "2"}));

    // A row the dialog appended after the cut-off: the Reorder puts it among the pending rows with
    // its number, and the column sort survives.
    book.AddRow({4, "Courant", "2024-06-25", 100, "D"});
    f->NoteAppendedTransaction();
    EXPECT_TRUE(f->ReorderButton->IsEnabled());
    wxCommandEvent reorder(wxEVT_BUTTON, frameid::ReorderButton);
    reorder.SetEventObject(f->ReorderButton);
    f->ProcessWindowEvent(reorder);
    EXPECT_EQ(book.Ordinals(MovementTable::Pending, "Courant"), std::vector<wxString>{"4"});
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"3", "1", "2"}));
    EXPECT_FALSE(f->ReorderButton->IsEnabled());
    EXPECT_EQ(f->PendingCutoffDate, "2024-06-20"); // the refill does not move the cut-off
    EXPECT_EQ(f->Statement().SortColumn(), "DateOperation");
}

// Another program (a companion, a second window) writes a pending row dated before the cut-off
// while the statement is shown: the next listing of the statement, whatever asks for it, posts it.
TEST_F(AccountStatement, AColumnSortListsThePendingRowThatFellDueMeanwhileWithTheBalances) {
    Add({"Courant", "Checking", 100000});
    book.AddRow({1, "Courant", "2024-01-10", 250000, "C", "Transfer received", "Salary"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    EXPECT_EQ(f->Statement().ProjectedBalance(), 350000);
    book.AddRow({5, "Courant", "2024-06-18", 4500, "D", "Card debit", "Market"}, MovementTable::Pending);
    book.AddRow({6, "Courant", "2024-06-25", 900, "D", "Card debit", "Market"}, MovementTable::Pending);

    ClickColumn(kColThirdParty);
    EXPECT_EQ(book.Ordinals(MovementTable::Pending, "Courant"), std::vector<wxString>{"6"});
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"5", "1"}));
    EXPECT_EQ(f->Statement().BalanceToDate(), 350000);
    EXPECT_EQ(f->Statement().ProjectedBalance(), 345500);
    EXPECT_EQ(f->ToComeText->GetLabel(), "-45,00");
    EXPECT_EQ(f->ProjectedText->GetLabel(), "3455,00");
}

TEST_F(AccountStatement, AMoveThatFailsAtTheReorderIsShownWithItsCauseAndMovesNothing) {
    Add({"Courant"});
    book.AddRow({1, "Courant", "2024-01-10", 500, "D"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    book.AddRow({2, "Courant", "2024-06-25", 100, "D"});
    book.db.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE INSERT ON MouvementsEnAttente BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    f->NoteAppendedTransaction();
    wxCommandEvent reorder(wxEVT_BUTTON, frameid::ReorderButton);
    reorder.SetEventObject(f->ReorderButton);
    wxTEST_DIALOG(f->ProcessWindowEvent(reorder),
                  ExpectMessage(wxOK,
                                "Move from 'MouvementsEnAttente' to 'Mouvements' failed\n\n" +
                                    TriggerRefusalMessage(book.path, "disk full"),
                                "Message"));
    EXPECT_EQ(book.Ordinals(MovementTable::Posted, "Courant"), (std::vector<wxString>{"1", "2"}));
    EXPECT_TRUE(book.Ordinals(MovementTable::Pending, "Courant").empty());
}

TEST_F(AccountStatement, TotalsToDateLineComesAndGoesWithTheHeadingClick) {
    Add({"Courant", "Checking", 10000});
    book.AddRow({1, "Courant", "2024-01-10", 2500, "D", "Check", "Boulangerie"});
    book.AddRow({2, "Courant", "2024-02-10", 90000, "C", "Transfer received", "Salaire", "Income", "R"});
    book.AddRow({3, "Courant", "2024-03-10", 4000, "D", "Check", "Garage"});
    Accounts* f = frame.get();
    ShowChecking("Courant");

    // The "Engaged*" heading and the figure under it both answer the pointer.
    wxString caption;
    wxTEST_DIALOG(ClickWithPointer(f->BalancesHeading, [&] { return f->Statement().TotalsToDateLine() != -1; }),
                  wxExpectModal<ChoixDate>("2024-02-10", &caption));
    EXPECT_EQ(caption, "Last included date");
    ASSERT_EQ(f->Statement().TotalsToDateLine(), 2);
    EXPECT_EQ(f->StatementList->GetCell(2, kColTransactionDate), "Totals to-date");
    EXPECT_EQ(f->StatementList->GetCell(2, kColDebit), "25,00");
    EXPECT_EQ(f->StatementList->GetCell(2, kColCredit), "900,00");
    EXPECT_EQ(f->StatementList->GetLineBackground(2), ToWxColour(kTotalsToDateBackground));
    SaveScreenshotIfAsked("statement-totals-to-date");

    // A second click takes it away.
    ClickWithPointer(f->BalanceToDateText, [&] { return f->Statement().TotalsToDateLine() == -1; });
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"1", "2", "3"}));

    // Cancel: before every row, with zero totals.
    wxTEST_DIALOG(ClickWithPointer(f->BalanceToDateText, [&] { return f->Statement().TotalsToDateLine() != -1; }),
                  wxExpectModal<ChoixDate>(""));
    EXPECT_EQ(f->Statement().TotalsToDateLine(), 0);
    EXPECT_EQ(f->StatementList->GetCell(0, kColDebit), "");
    ClickWithPointer(f->BalancesHeading, [&] { return f->Statement().TotalsToDateLine() == -1; });

    ClickColumn(kColThirdParty);
    wxString said;
    wxTEST_DIALOG(ClickWithPointer(f->BalancesHeading, [&] { return !said.empty(); }),
                  ExpectMessage(wxOK,
                                "'Totals to-date' info can only be displayed when page is sorted by "
                                "transaction date",
                                "Message")
                      .Capture(&said));
    EXPECT_EQ(f->Statement().TotalsToDateLine(), -1);
}

// The same line by the keyboard alone: Ctrl+T from the statement opens the picker, shown for real,
// where Page up and Return take the day a month before the one it opens on (the frame's today, in
// June); Ctrl+T again takes the line away.
TEST_F(AccountStatement, TotalsToDateLineComesAndGoesByCtrlT) {
    Add({"Courant", "Checking", 10000});
    book.AddRow({1, "Courant", "2024-01-10", 2500, "D", "Check", "Boulangerie"});
    book.AddRow({2, "Courant", "2024-02-10", 90000, "C", "Transfer received", "Salaire", "Income", "R"});
    book.AddRow({3, "Courant", "2024-06-01", 4000, "D", "Check", "Garage"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    const auto keysToStatement = [f] {
        f->Raise();
        f->StatementList->SetFocus();
        return PumpUntil([f] { return HasKeyboardFocus(f) && ToolkitFocusWithin(f->StatementList); });
    };
    ASSERT_TRUE(keysToStatement());
    bool answered = false;
    WhenShown<ChoixDate> picker([&answered](ChoixDate& d) {
        d.Calendar()->SetFocus();
        ASSERT_TRUE(PumpUntil([&d] { return ReadyForKeys(&d) && ToolkitFocusWithin(d.Calendar()); }));
        ASSERT_EQ(d.Calendar()->GetDate().FormatISODate(), "2024-06-15");
        wxUIActionSimulator().Char(WXK_PAGEUP);
        ASSERT_TRUE(PumpUntil([&d] { return d.Calendar()->GetDate().FormatISODate() == "2024-05-15"; }));
        wxUIActionSimulator().Char(WXK_RETURN);
        answered = PumpUntil([&d] { return !d.IsShown(); });
    });
    wxUIActionSimulator().Char('t', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return answered && f->Statement().TotalsToDateLine() != -1; }))
        << "Ctrl+T gave no line to a date";
    EXPECT_EQ(f->Statement().TotalsToDateLine(), 2);
    EXPECT_EQ(f->StatementList->GetCell(2, kColTransactionDate), "Totals to-date");
    ASSERT_TRUE(keysToStatement());
    wxUIActionSimulator().Char('t', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return f->Statement().TotalsToDateLine() == -1; })) << "Ctrl+T left the line";
}

// A statement longer than the list, shown at its end with a late transaction chosen: the line to a
// date in January, asked by Ctrl+T and the picker's keys, is brought into view, and the choice stays
// on the transaction it was on, not on the row number it had before the line came above it.
TEST_F(AccountStatement, TheLineToADateComesIntoViewAndTheChosenTransactionStaysChosen) {
    Add({"Courant", "Checking", 10000});
    const wxDateTime first(1, wxDateTime::Jan, 2024);
    for (int n = 1; n <= 60; ++n)
        book.AddRow({n, "Courant", first.Add(wxDateSpan::Days(2 * n)).FormatISODate(), 1000 + n, "D"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    TransactionListCtrl* list = f->StatementList;
    const auto lineOf = [list](const wxString& ordinal) {
        for (long line = 0; line < list->GetItemCount(); ++line)
            if (list->GetLineKind(line) == LineKind::Transaction && list->GetCell(line, 0) == ordinal)
                return line;
        return -1L;
    };
    const auto inView = [list](long line) {
        return line >= list->GetTopItem() && line < list->GetTopItem() + list->GetCountPerPage();
    };
    ASSERT_TRUE(PumpUntil([&] { return list->GetCountPerPage() > 0 && inView(list->GetItemCount() - 1); }));
    ASSERT_LT(list->GetCountPerPage(), 50) << "the list must be longer than its window";
    const long chosen = lineOf("55");
    ASSERT_GE(chosen, 0);
    list->SetItemState(chosen, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    f->Raise();
    list->SetFocus();
    ASSERT_TRUE(PumpUntil([f, list] { return HasKeyboardFocus(f) && ToolkitFocusWithin(list); }));
    bool answered = false;
    WhenShown<ChoixDate> picker([&answered](ChoixDate& d) {
        d.Calendar()->SetFocus();
        ASSERT_TRUE(PumpUntil([&d] { return ReadyForKeys(&d) && ToolkitFocusWithin(d.Calendar()); }));
        for (int month = 5; month >= 1; --month) {
            wxUIActionSimulator().Char(WXK_PAGEUP);
            const wxString wanted = wxString::Format("2024-%02d-15", month);
            ASSERT_TRUE(
                PumpUntil([&d, wanted] { return d.Calendar()->GetDate().FormatISODate() == wanted; }));
        }
        wxUIActionSimulator().Char(WXK_RETURN);
        answered = PumpUntil([&d] { return !d.IsShown(); });
    });
    wxUIActionSimulator().Char('t', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return answered && f->Statement().TotalsToDateLine() != -1; }))
        << "Ctrl+T gave no line to a date";
    const long line = f->Statement().TotalsToDateLine();
    EXPECT_EQ(line, 7) << "the line after the rows up to 15 January";
    PumpPending();
    SaveScreenshotIfAsked("statement-totals-to-date-in-view");
    EXPECT_TRUE(inView(line)) << "line " << line << " out of view: the list shows " << list->GetTopItem()
                              << " to " << list->GetTopItem() + list->GetCountPerPage() - 1;
    const long selected = SelectedLine();
    ASSERT_GE(selected, 0) << "no transaction is chosen any more";
    EXPECT_EQ(list->GetCell(selected, 0), "55") << "the choice moved to another transaction";
    EXPECT_EQ(list->GetSelectedItemCount(), 1);
}

TEST_F(AccountStatement, SearchFindsTextsAndAmountsAndRemembersEachTextOnce) {
    Add({"Courant"});
    book.AddRow({1, "Courant", "2024-01-10", 1250, "D", "Check", "DUPONT Jean"});
    book.AddRow({2, "Courant", "2024-02-10", 3000, "D", "Check", "Martin", "Food", "", "", "chez Dupont"});
    book.AddRow({3, "Courant", "2024-03-10", 4000, "D", "Check", "Garage"});
    Accounts* f = frame.get();
    ShowChecking("Courant");

    PressSearch("Dupont");
    EXPECT_EQ(SelectedLine(), 0);
    EXPECT_EQ(f->SearchButton->GetLabel(), "Next");
    PressSearch("dupont"); // another text starts again from the top
    EXPECT_EQ(SelectedLine(), 0);
    EXPECT_EQ(f->SearchCombo->GetCount(), 1u);
    PressSearch("dupont");
    EXPECT_EQ(SelectedLine(), 1);
    const wxString end = "Reached the end of the list.\n\nReturn to first occurrence?";
    wxTEST_DIALOG(PressSearch("dupont"), ExpectMessage(wxYES, end, "Message"));
    EXPECT_EQ(SelectedLine(), 0);
    PressSearch("dupont");
    wxTEST_DIALOG(PressSearch("dupont"), ExpectMessage(wxNO, end, "Message"));
    EXPECT_EQ(f->SearchButton->GetLabel(), "Search");

    PressSearch("12.5");
    EXPECT_EQ(SelectedLine(), 0);
    f->SearchButton->SetLabel("Search");
    wxTEST_DIALOG(PressSearch("XyZ"), ExpectMessage(wxOK, "'XyZ' not found", "Message"));
}

TEST_F(AccountStatement, ConsolidatedStatementListsItsMembersReadOnly) {
    Add({"Courant", "Checking", 100000});
    Add({"O'Brien", "Checking", 25050});
    Add({"Joint"});
    Add({"Family", "Consolidation"});
    for (const char* row : {"Family", "Family:Courant", "Family:O'Brien", "Family2:Joint"}) {
        wxSQLite3Statement st = book.db.PrepareStatement("INSERT INTO ComptesConsolides (CompteConsolide) VALUES (?)");
        st.Bind(1, wxString(row));
        st.ExecuteUpdate();
    }
    book.AddRow({1, "Courant", "2024-01-10", 2500, "D", "Check", "Boulangerie", "Food", "r"});
    book.AddRow({2, "O'Brien", "2024-02-10", 90000, "C", "Transfer received", "Salaire", "Income", "R"});
    book.AddRow({3, "O'Brien", "2024-07-02", 4000, "D"}); // next month
    book.AddRow({4, "Joint", "2024-03-10", 100, "D"});
    Accounts* f = frame.get();
    f->PendingCutoffDate = "2024-07-31";
    ShowChecking("Courant");
    ASSERT_TRUE(f->ShowChosenAccount("Family"));

    EXPECT_EQ(f->AccountLineSecondText->GetLabel(), "Consolidation");
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Family");
    EXPECT_EQ(f->StatementOpeningBalance, 125050);
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"1", "2"}));
    EXPECT_EQ(f->StatementList->GetCell(1, kColAccount), "O'Brien");
    EXPECT_EQ(f->Statement().ProjectedBalance(), 125050 - 2500 + 90000);
    EXPECT_FALSE(f->NewTransactionButton->IsEnabled());
    EXPECT_FALSE(f->ValidateReconButton->IsEnabled()); // even with a row ticked
    EXPECT_FALSE(f->QueryButton->IsEnabled());
    EXPECT_FALSE(f->BankStatementCheck->IsShown());
    EXPECT_FALSE(f->PreviousMonthCheck->IsEnabled());
    EXPECT_TRUE(f->AccountsButton->IsEnabled()); // another account can be chosen
    EXPECT_EQ(f->ValidateReconButton->GetBackgroundColour(), f->RowColours[6]);
    SaveScreenshotIfAsked("statement-consolidated");

    // Reorder keeps the members, and stays read-only.
    wxCommandEvent reorder(wxEVT_BUTTON, frameid::ReorderButton);
    reorder.SetEventObject(f->ReorderButton);
    f->ProcessWindowEvent(reorder);
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"1", "2"}));
    EXPECT_FALSE(f->ValidateReconButton->IsEnabled());

    // The next cash account is writable again.
    ShowChecking("Joint");
    EXPECT_TRUE(f->NewTransactionButton->IsEnabled());
    EXPECT_TRUE(f->QueryButton->IsEnabled());
    EXPECT_TRUE(f->PreviousMonthCheck->IsEnabled());

    // A year shown with the consolidated account (its first account, or the one shown before the
    // switch) lists the members too, read-only.
    f->ApplicationFont = f->FrameFont; // the opening of the data sets it
    ASSERT_TRUE(f->ShowYearDatabase("2024", book.path, "Family"));
    EXPECT_TRUE(f->Statement().IsConsolidated());
    EXPECT_EQ(f->DisplayedAccount, "Family");
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"1", "2"}));
    EXPECT_FALSE(f->NewTransactionButton->IsEnabled());
}

// Deletes an account in the account list opened by Management > Accounts, then applies.
class DeleteInAccountList : public wxExpectModalBase<RevizizIrodazu, DeleteInAccountList> {
public:
    explicit DeleteInAccountList(const wxString& account) : m_account(account) {}

protected:
    int OnInvoked(RevizizIrodazu* dlg) const override {
        dlg->TransferDataToWindow();
        auto* list = wxDynamicCast(dlg->FindWindow(RevizizIrodazu::ID_LIST), wxListBox);
        list->SetSelection(list->FindString(m_account, true));
        wxCommandEvent select(wxEVT_LISTBOX, RevizizIrodazu::ID_LIST);
        select.SetInt(list->GetSelection());
        dlg->GetEventHandler()->ProcessEvent(select);
        wxCommandEvent remove(wxEVT_BUTTON, RevizizIrodazu::ID_DELETE);
        dlg->GetEventHandler()->ProcessEvent(remove);
        return wxID_OK;
    }

private:
    wxString m_account;
};

TEST_F(AccountStatement, DeletingTheShownAccountInTheAccountListShowsTheFirstOther) {
    Add({"Courant"});
    Add({"Joint"});
    Add({"Autre"});
    book.AddRow({1, "Courant", "2024-01-10", 500});
    book.AddRow({2, "Autre", "2024-01-11", 700});
    Accounts* f = frame.get();
    wxTEST_DIALOG(ShowChecking("Joint"), ExpectMessage(wxOK, kNoRowsMessage, "Message"));
    ASSERT_EQ(f->DisplayedAccount, "Joint");

    wxCommandEvent command(wxEVT_MENU, frameid::AccountsManagement);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), DeleteInAccountList("Joint"), ExpectMessage(wxYES));
    EXPECT_EQ(f->DisplayedAccount, "Courant");
    EXPECT_EQ(ListedOrdinals(), std::vector<wxString>{"1"});
    EXPECT_EQ(f->SharedLists.accountNames, wxSplit("Courant,Autre", ','));
    EXPECT_EQ(f->SharedLists.accountTypes, wxSplit("Checking,Checking", ','));
    EXPECT_TRUE(f->AccountsButton->IsEnabled());
}

} // namespace

namespace {

TEST_F(AccountStatement, BankStatementBoxListsTheRowsToMatchUntilUnticked) {
    Add({"Courant", "Checking", 100000, "Y", "Y", 0, "EUR", "15"}, true);
    book.AddRow({1, "Courant", "2024-04-10", 3000, "D", "Check"});
    book.AddRow({2, "Courant", "2024-03-02", 4500, "D", "Card debit"});
    book.AddRow({3, "Courant", "2024-03-05", 1000, "D", "Check", "X", "Food", "R"});
    book.AddRow({4, "Courant", "2024-05-10", 1200, "D", "Check"});
    Accounts* f = frame.get();
    f->TodayIso = "2024-05-20";
    f->PendingCutoffDate = "2024-05-25";
    ShowChecking("Courant");
    ASSERT_TRUE(f->BankStatementCheck->IsEnabled());

    TickBankStatementBox(true);
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"2", "1"})); // by instrument, then date
    EXPECT_TRUE(f->PreviousMonthCheck->IsChecked());
    EXPECT_TRUE(f->Statement().BankStatementMode());

    const int64_t reconciled = f->Statement().ReconciledBalance();
    f->ToggleReconciliation(0);
    EXPECT_EQ(StoredMark(book.db, 2), "r");
    EXPECT_EQ(f->StatementList->GetCell(0, kColRec), "r");
    EXPECT_EQ(f->Statement().ReconciledBalance(), reconciled - 4500);
    EXPECT_TRUE(f->ValidateReconButton->IsEnabled());
    EXPECT_EQ(f->ValidateReconButton->GetBackgroundColour(), f->RowColours[3]);
    SaveScreenshotIfAsked("statement-bank-statement-view");

    TickBankStatementBox(false);
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"2", "3", "1", "4"}));
    EXPECT_FALSE(f->PreviousMonthCheck->IsChecked());
    EXPECT_FALSE(f->Statement().BankStatementMode());
}

TEST_F(AccountStatement, BankStatementViewInJanuaryReadsAndTicksLastYearsFile) {
    Add({"Courant", "Checking", 100000, "Y", "Y", 0, "EUR", "15"}, true);
    book.AddRow({4, "Courant", "2024-01-03", 900, "D"});
    Accounts* f = frame.get();
    f->TodayIso = "2024-01-10";
    f->PendingCutoffDate = "2024-01-15";
    UseDataFolderOf(book);
    ShowChecking("Courant");

    // Without last year's file there is nothing to match, and no file is made.
    const wxString missing = f->DataFolder + "Quendrix2023.db";
    wxTEST_DIALOG(TickBankStatementBox(true),
                  ExpectMessage(wxOK, "No unmatched transactions for last month", "Message"));
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"4"}));
    EXPECT_TRUE(f->Statement().BankStatementMode());
    EXPECT_FALSE(wxFileExists(missing));
    TickBankStatementBox(false);

    StatementBook lastYear("2023");
    lastYear.AddAccount({"Courant", "Checking", 50000});
    lastYear.AddRow({4, "Courant", "2023-12-10", 2500, "D"}); // the same ordinal as this year's row
    lastYear.AddRow({5, "Courant", "2023-11-10", 700, "D", "Check", "X", "Food", "R"});
    UseDataFolderOf(lastYear);
    TickBankStatementBox(true);
    ASSERT_EQ(ListedOrdinals(), (std::vector<wxString>{"4"}));
    EXPECT_EQ(f->Statement().Text(f->Statement().Row(0).operationDate), "2023-12-10");
    f->ToggleReconciliation(0);
    EXPECT_EQ(StoredMark(lastYear.db, 4), "r");
    EXPECT_EQ(StoredMark(book.db, 4), "");

    TickBankStatementBox(false);
    EXPECT_EQ(f->Statement().Text(f->Statement().Row(0).operationDate), "2024-01-03");
}

TEST_F(AccountStatement, FormerStatementReadsBothYearsAndLeavesNoFileAttached) {
    StatementBook lastYear("2023");
    Add({"Courant", "Checking", 100000, "Y", "Y", 0, "EUR", "15"}, true);
    lastYear.AddAccount({"Courant"});
    lastYear.AddRow({1, "Courant", "2023-12-10", 100, "D", "Check", "X", "Food", "R"});
    lastYear.AddRow({2, "Courant", "2023-12-20", 200, "D", "Check", "X", "Food", "R"});
    book.AddRow({10, "Courant", "2024-01-05", 1000, "C", "Check", "X", "Food", "R"});
    book.AddRow({11, "Courant", "2024-01-06", 1100, "D", "Check", "X", "Food", "r"});
    book.AddRow({12, "Courant", "2024-01-16", 1200, "D", "Check", "X", "Food", "R"});
    Accounts* f = frame.get();
    f->TodayIso = "2024-02-20";
    f->PendingCutoffDate = "2024-02-25";
    UseDataFolderOf(lastYear);
    ShowChecking("Courant");

    std::vector<wxString> offered;
    wxCommandEvent menu(wxEVT_MENU, frameid::FormerAccountStatement);
    wxTEST_DIALOG(f->ProcessWindowEvent(menu), wxExpectModal<SelectBankStatement>("2023-12-15", &offered),
                  ExpectMessage(wxOK, "Uncheck Bank statement for normal display", "Message"));
    ASSERT_EQ(offered.size(), 12u);
    EXPECT_EQ(offered.front(), "2024-01-15");
    EXPECT_EQ(offered.back(), "2023-02-15");
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"2", "10"}));
    EXPECT_TRUE(f->BankStatementCheck->IsChecked());
    EXPECT_FALSE(f->Statement().BankStatementMode());
    EXPECT_FALSE(f->ValidateReconButton->IsEnabled()); // the former statement's marks stay
    EXPECT_EQ(f->YearDatabase->ExecuteScalar("SELECT COUNT(*) FROM pragma_database_list"), 1);

    TickBankStatementBox(false);
    EXPECT_EQ(ListedOrdinals(), (std::vector<wxString>{"10", "11", "12"}));
    EXPECT_TRUE(f->ValidateReconButton->IsEnabled());
}

TEST_F(AccountStatement, SelectBankStatementOffersMonthStartsAndOkAfterAChoice) {
    SelectBankStatement dialog(frame.get(), "Statement starting date");
    dialog.Data().referenceDate = "2024-03-31";
    dialog.Data().statementDay = 99;
    dialog.Data().font = frame->ListFont;
    dialog.TransferDataToWindow();
    ASSERT_TRUE(ShowAndWait(&dialog));
    SaveScreenshotIfAsked("select-bank-statement");
    ASSERT_EQ(dialog.DateList()->GetCount(), 12u);
    EXPECT_EQ(dialog.DateList()->GetString(0), "2024-03-01");
    EXPECT_EQ(dialog.DateList()->GetString(11), "2023-04-01");
    EXPECT_FALSE(dialog.OkButton()->IsEnabled());
    dialog.DateList()->SetSelection(2);
    wxCommandEvent click(wxEVT_LISTBOX, SelectBankStatement::ID_LIST);
    click.SetEventObject(dialog.DateList());
    click.SetString("2024-01-01");
    dialog.DateList()->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(dialog.OkButton()->IsEnabled());
    EXPECT_EQ(dialog.Data().chosenDate, "2024-01-01");
    dialog.Hide();
}

TEST_F(AccountStatement, ValidateReconStaysOffOnAnInactiveAccount) {
    Add({"Ancien", "Checking", 0, "Y", "N", 0, "EUR", "15"}, true);
    book.AddRow({1, "Ancien", "2024-02-01", 4500, "D", "Check", "A", "Food", "r"});
    Accounts* f = frame.get();
    ShowChecking("Ancien");
    EXPECT_EQ(f->Statement().TickedCount(), 1);
    EXPECT_FALSE(f->ValidateReconButton->IsEnabled());
    EXPECT_EQ(f->ValidateReconButton->GetBackgroundColour(), f->RowColours[6]);
}

} // namespace

namespace {

// The real Ctrl+click, through the display: GTK may keep the modifiers out of the button's own
// mouse event, and the click must validate all the same.
TEST_F(AccountStatement, CtrlClickOnValidateReconValidatesThroughTheDisplay) {
    Add({"Courant", "Checking", 100000, "Y", "Y", 0, "EUR", "15"}, true);
    Add({"Livret", "Savings"}); // still to reconcile: no closing message
    book.AddRow({1, "Courant", "2024-02-01", 4500, "D", "Check", "A", "Food", "r"});
    Accounts* f = frame.get();
    ShowChecking("Courant");
    ASSERT_TRUE(f->ValidateReconButton->IsEnabled());
    PumpPending();

    auto clickWithCtrl = [&] {
        wxUIActionSimulator sim;
        const wxRect button = f->ValidateReconButton->GetScreenRect();
        ASSERT_TRUE(MovePointerTo(button.GetPosition() + button.GetSize() / 2));
        // The display server delivers the keys and the click in order: Ctrl is down at the click.
        sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        sim.KeyUp(WXK_CONTROL);
        PumpUntil([f] { return f->Statement().TickedCount() == 0; });
    };
    // Were the modifier lost, the refusal would be answered here and the row would stay "r".
    wxTEST_DIALOG(clickWithCtrl(), ExpectMessage(wxOK).Optional());
    EXPECT_EQ(StoredMark(book.db, 1), "R");
    EXPECT_EQ(f->Statement().TickedCount(), 0);
    EXPECT_FALSE(f->ValidateReconButton->IsEnabled());
}

} // namespace
