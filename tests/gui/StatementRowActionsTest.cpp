// The statement's row actions as the user meets them in the main window: the row menu, delete or
// move through the view of the row, Undo, the selection total and the refusals.
#include "datastore/YearFiles.h"
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "entry/MoveOrDeleteRules.h"
#include "entry/gui/CompositeAmount.h"
#include "entry/gui/MoveOrDeleteMovement.h"
#include "mainframe/FrameIds.h"
#include "common/gui/ScreenMetrics.h"
#include "statement/gui/RowMenu.h"
#include "tests/support/Separators.h"
#include "tests/support/StatementBook.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/StatementFrame.h"

#include <cstdlib>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

// Builds a complete row for the file. The amount is text in cents, so "1250" is shown as 12,50,
// and one date serves as both operation and posting date. Only the mark "R" gets a validation
// date; "r" or no mark leaves it empty. The fixed numGrandLivre and that validation date let a
// test see whether Undo restores fields beyond the date, party and amount.
MovementRow Whole(const wxString& ordinal, const wxString& account, const wxString& date,
                  const wxString& instrument, const wxString& party, const wxString& direction,
                  const wxString& cents, const wxString& mark = wxString()) {
    MovementRow r;
    r.ordinal = ordinal;
    r.compte = account;
    r.dateComptabilisation = date;
    r.dateOperation = date;
    r.instrument = instrument;
    r.tier = party;
    r.debitCredit = direction;
    r.montant = cents;
    r.categorie = "Food";
    r.rapprochement = mark;
    r.numGrandLivre = "7";
    r.dateValidationRap = mark == "R" ? "2024-03-01" : "";
    return r;
}

// Pops the menu up for real, takes the picture and closes it with Escape: only when pictures are
// asked for, since a real popup depends on the display server's input.
void ShowForScreenshot(wxMenu& menu) {
    wxWindow* owner = wxTheApp->GetTopWindow();
    // The menu's own loop serves timers: the picture is taken once the menu says it is open.
    bool open = false;
    // Skip() lets the owner's other handlers of this event run as well.
    auto opened = [&open](wxMenuEvent& event) {
        open = true;
        event.Skip();
    };
    owner->Bind(wxEVT_MENU_OPEN, opened);
    wxTimer timer;
    // The timer repeats every 10 ms and does nothing until the menu has reported itself open. It
    // stops itself before the picture is taken, so that a later tick cannot take a second one or
    // send a second Escape.
    timer.Bind(wxEVT_TIMER, [&timer, &open](wxTimerEvent&) {
        if (!open) return;
        timer.Stop();
        SaveScreenshotIfAsked("row-menu");
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    timer.Start(10);
    owner->GetPopupMenuSelectionFromUser(menu, owner->ScreenToClient(wxPoint(420, 360)));
    // Needed when the menu closes before a tick has seen it open: the timer would otherwise still
    // be running.
    timer.Stop();
    // The handler refers to the local variable open, so it must be gone before this function
    // returns. Unbind finds it by the same functor object that was bound, which is why the lambda
    // has a name.
    owner->Unbind(wxEVT_MENU_OPEN, opened);
}

// What a row menu offered: its items' labels and whether each was enabled.
struct OfferedMenu {
    // Both vectors run in menu order: enabled[i] belongs to labels[i].
    std::vector<wxString> labels;
    std::vector<bool> enabled;
};

// A frame opened on a fresh book, with the popup of the row menu replaced by a picker that records
// the menu and answers with menuChoice. A test adds accounts and rows, calls Show to fill the
// statement, sets menuChoice, selects lines and then right-clicks. The click is processed before
// RightClick returns, dialogs included, so the file, the list and the balances can be checked
// straight after it.
class StatementRowActions : public ::testing::Test {
protected:
    void SetUp() override {
        StatementFrameSetup setup(book.path, "2024", "2024-06-15", "2024-12-31");
        setup.rowColours = true;
        frame = OpenStatementFrame(setup);
        frame->OpenYearFile = book.path;
        // The picker reads menuChoice at the time of the click, so a test can set it after SetUp.
        // With the default wxID_NONE the menu is recorded and nothing is chosen.
        previousPicker = SetRowMenuPicker([this](wxWindow*, wxMenu& menu, const wxPoint&) {
            OfferedMenu offered;
            for (wxMenuItem* item : menu.GetMenuItems()) {
                offered.labels.push_back(item->GetItemLabelText());
                offered.enabled.push_back(item->IsEnabled());
            }
            menus.push_back(offered);
            // The real popup is for the picture alone: its selection is dropped and menuChoice is
            // still the answer.
            if (screenshotMenu && wxGetenv("QX_SCREENSHOT_DIR")) ShowForScreenshot(menu);
            return menuChoice;
        });
        PumpPending();
    }

    void TearDown() override {
        // The picker set in SetUp captures this fixture, so it must not outlive it. Restoring the
        // earlier one also undoes a replacement made inside a test.
        SetRowMenuPicker(previousPicker);
        CloseStatementFrame(frame);
    }

    // The frame is already open when a test adds accounts, so the account goes both into the book
    // and into the frame's shared lists. Names and types are added together to keep their indexes
    // in step; a "Stocks" account stays out of the cash accounts.
    void Add(const BookAccount& account) {
        BookAccount stored = account;
        stored.statementDay = "15";
        book.AddAccount(stored);
        frame->SharedLists.accountNames.Add(account.name);
        frame->SharedLists.accountTypes.Add(account.type);
        if (account.type != "Stocks") frame->SharedLists.cashAccounts.Add(account.name);
    }

    // For checking accounts only: another type needs its own display call, as in the life
    // insurance test. Calling it again refills the list, which the tests do after changing the
    // decimal separator. A failed ASSERT here leaves this helper, not the test that called it.
    void Show(const wxString& account) {
        frame->DisplayedAccountType = "Checking";
        frame->BuildAccountHeader(account, "Checking");
        ASSERT_EQ("Checking", frame->DisplayCheckingStatement(account));
        PumpPending();
    }

    // Finds the line that shows a row now, or -1 when the statement does not show it. Lines move
    // when a row is deleted, so look a row up again after each change instead of keeping its
    // number. The kind is checked first because the list also has lines that are not transactions.
    long LineOf(const wxString& ordinal) {
        for (long i = 0; i < frame->StatementList->GetItemCount(); ++i)
            if (frame->StatementList->GetLineKind(i) == LineKind::Transaction &&
                frame->StatementList->GetCell(i, 0) == ordinal)
                return i;
        return -1;
    }

    // Makes the selection exactly the given lines by clearing all the others first. RightClick
    // sends its event straight to the frame and selects nothing itself, so this has to come before
    // it.
    void Select(std::initializer_list<long> lines) {
        TransactionListCtrl* list = frame->StatementList;
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        for (long line : lines)
            list->SetItemState(line, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    // A right click on the line, at x in list coordinates (left of "Category" by default).
    void RightClick(long line, int x = 5) {
        // The event is built by hand and needs both the line and the point: x decides which column
        // was hit, and y is the middle of the row. With a row at y 40 and 20 high, the point is
        // (x, 50). The line must be in the list, or there is no rectangle to aim at.
        wxRect rect;
        frame->StatementList->GetItemRect(line, rect);
        wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, frameid::StatementList);
        click.SetEventObject(frame->StatementList);
        click.m_itemIndex = line;
        click.m_pointDrag = wxPoint(x, rect.y + rect.height / 2);
        frame->ProcessWindowEvent(click);
    }

    // Sends the press straight to the frame, which does not consult the button's enabled state.
    // Tests therefore check IsEnabled() separately.
    void PressUndo() {
        wxCommandEvent press(wxEVT_BUTTON, frameid::UndoButton);
        press.SetEventObject(frame->UndoButton);
        frame->ProcessWindowEvent(press);
    }

    // Reads the row from the file and not from the list, so a test can tell a stored change from a
    // displayed one. It is empty once the row is deleted; check that before using its fields.
    std::optional<MovementRow> Stored(const wxString& ordinal) {
        return ReadMovement(book.db, MovementTable::Posted, ordinal);
    }

    StatementBook book;
    // A weak reference: it does not own the frame and becomes null when the window is destroyed.
    wxWeakRef<Accounts> frame;
    RowMenuPicker previousPicker;
    // One entry for each row menu met since the test began, never cleared between clicks. An empty
    // vector at the end of a test thus covers all its clicks.
    std::vector<OfferedMenu> menus;
    int menuChoice = wxID_NONE;
    bool screenshotMenu = false;
};

TEST_F(StatementRowActions, DeletingATransferTakesItsOtherSideAndUndoBringsBothBack) {
    Add({"Courant"});
    Add({"Joint"});
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("1", "Courant", "2024-02-01", "Check", "Boulangerie", "D", "1250"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("2", "Courant", "2024-03-01", "Transfer sent", "Joint", "D", "3000", "R"));
    // The other side of row 2: same date and amount, opposite direction, and each row names the
    // other's account as its party.
    const MovementRow twin =
        Whole("3", "Joint", "2024-03-01", "Transfer received", "Courant", "C", "3000", "R");
    InsertMovement(book.db, MovementTable::Posted, twin);
    Show("Courant");
    // Taken before the deletion. Removing a debit of 3000 must raise both balances by 3000, the
    // reconciled one too because row 2 carries the mark "R".
    const int64_t projected = frame->Statement().ProjectedBalance(), reconciled = frame->Statement().ReconciledBalance();
    ASSERT_FALSE(frame->UndoButton->IsEnabled());

    const long line = LineOf("2");
    ASSERT_GE(line, 0);
    Select({line});
    menuChoice = frameid::DeleteOrMoveRow;
    screenshotMenu = true;
    wxTEST_DIALOG(RightClick(line), ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* view) {
                      // The view shows the row read from the file, beside it.
                      EXPECT_EQ("3000", view->Data.AmountText);
                      EXPECT_EQ("Joint", view->Data.PartyText);
                      EXPECT_EQ("Courant", view->Data.SourceAccount);
                      // The scripted answer takes the place of the modal display, so the view is
                      // shown just for the picture and hidden again before the answer is returned.
                      view->Show();
                      SaveScreenshotIfAsked("move-or-delete-beside-row");
                      view->Hide();
                      return kMoveOrDeleteDelete;
                  }),
                  ExpectMessage(wxOK, "The corresponding transaction in account 'Joint' was also deleted."));
    ASSERT_EQ(1u, menus.size());
    EXPECT_EQ((std::vector<wxString>{"Modify/Repeat", "Delete/Move"}), menus[0].labels);
    EXPECT_EQ((std::vector<bool>{true, true}), menus[0].enabled);

    EXPECT_EQ(-1, LineOf("2"));
    EXPECT_FALSE(Stored("2"));
    EXPECT_FALSE(Stored("3"));
    EXPECT_EQ(projected + 3000, frame->Statement().ProjectedBalance());
    EXPECT_EQ(reconciled + 3000, frame->Statement().ReconciledBalance());
    EXPECT_TRUE(frame->UndoButton->IsEnabled());

    PressUndo();
    EXPECT_FALSE(frame->UndoButton->IsEnabled());
    EXPECT_GE(LineOf("2"), 0);
    EXPECT_EQ(projected, frame->Statement().ProjectedBalance());
    // The twin is not in the displayed statement, so it is looked for in the file. The two fields
    // checked next show that the whole row came back, not just its amount and party.
    ASSERT_TRUE(Stored("3"));
    EXPECT_EQ("7", Stored("3")->numGrandLivre);
    EXPECT_EQ("2024-03-01", Stored("3")->dateValidationRap);
}

TEST_F(StatementRowActions, MoveSaysWhereTheRowWentAndEndsTheUndo) {
    Add({"Courant"});
    Add({L"Épargne", "Savings"});
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("1", "Courant", "2024-02-01", "Check", "Boulangerie", "D", "1250"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("2", "Courant", "2024-02-03", "Check", "Boucherie", "D", "725"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("3", "Courant", "2024-02-04", "Check", "Poste", "D", "100"));
    Show("Courant");
    menuChoice = frameid::DeleteOrMoveRow;

    // A deletion enables Undo...
    Select({LineOf("3")});
    // Row 3 is a plain check with no other side, so no message about a second account is expected
    // after the view.
    wxTEST_DIALOG(RightClick(LineOf("3")), ExpectScripted<MoveOrDeleteMovement>(
                                               [](MoveOrDeleteMovement*) { return kMoveOrDeleteDelete; }));
    ASSERT_TRUE(frame->UndoButton->IsEnabled());

    // ...and a move ends it.
    const long line = LineOf("1");
    Select({line});
    wxTEST_DIALOG(RightClick(line), ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* view) {
                      EXPECT_TRUE(view->MoveButton->IsEnabled());
                      // Stands for the user's choice of account; the frame reads it once the view
                      // has returned the move code.
                      view->Data.TargetAccount = wxString::FromUTF8("Épargne");
                      return kMoveOrDeleteMove;
                  }),
                  ExpectMessage(wxOK, wxString::FromUTF8("Transaction transferred to account 'Épargne'")));
    EXPECT_EQ(-1, LineOf("1"));
    // The row keeps its ordinal and changes account: it has left the statement on display but is
    // still in the file.
    EXPECT_EQ(wxString::FromUTF8("Épargne"), Stored("1")->compte);
    EXPECT_FALSE(frame->UndoButton->IsEnabled());
}

// In a September-August year whose rows are still partly in last year's file, the reports and the
// budget report are offered only while this year's file holds rows: deleting the last one from the
// statement withdraws them at once, as opening the year would.
TEST_F(StatementRowActions, DeletingTheLastRowOfASplitYearWithdrawsTheReports) {
    Add({"Courant"});
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("1", "Courant", "2023-10-02", "Check", "Boulangerie", "D", "1250"));
    AddBudgetRow(book.db, "Food", -300, "D", "Courant");
    // The year before is the one the open file's name gives; it still holds a row of the open year,
    // which starts on the first of September of the year its name begins with.
    const wxString previous = PreviousYearFilePath(book.path);
    MakeYearDatabase(previous);
    {
        // The inner block closes this database before the frame is pointed at the file.
        wxSQLite3Database last;
        last.Open(previous);
        AddMovement(last, MovementTable::Posted, Movement(7, "Courant", "2024-09-05", 500));
    }
    frame->PreviousYearFile = previous;
    frame->YearLabel = frame->CurrentYearLabel = "2023-2024";
    frame->General.exercisePeriod = ExercisePeriod{9, 8, 2023, 2024, 2022, false};
    Show("Courant");
    const int reports[] = {frameid::ReportByCategory, frameid::ReportByThirdParty, frameid::BudgetReport};
    // Sets the starting state by hand, because the frame was opened before these rows and the
    // previous year were in place. After the deletion no such call is made: the deletion itself
    // has to update the menu.
    frame->UpdateReportAvailability(*frame->YearDatabase); // as the opening of the year does
    // Were the reports not offered at this point, finding them withdrawn below would prove
    // nothing.
    for (int id : reports)
        ASSERT_TRUE(frame->MenuBar->IsEnabled(id)) << id;

    menuChoice = frameid::DeleteOrMoveRow;
    Select({LineOf("1")});
    wxTEST_DIALOG(RightClick(LineOf("1")), ExpectScripted<MoveOrDeleteMovement>(
                                               [](MoveOrDeleteMovement*) { return kMoveOrDeleteDelete; }));
    ASSERT_FALSE(Stored("1"));
    for (int id : reports)
        EXPECT_FALSE(frame->MenuBar->IsEnabled(id)) << id;
}

TEST_F(StatementRowActions, SelectionTotalAndRefusals) {
    Add({"Courant"});
    Add({"Titres", "Stocks"});
    book.db.ExecuteUpdate("INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched) VALUES "
                          "('Titres', 'Stocks', 0, 'Y', 'N')");
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("1", "Courant", "2024-02-01", "Check", "Boulangerie", "D", "1250"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("2", "Courant", "2024-02-03", "Check", "Boucherie", "D", "725"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("3", "Courant", "2024-02-05", "Transfer received", "Titres", "C", "800"));
    Show("Courant");

    // The cash side of a share operation: the share account is offered, no row menu.
    Select({LineOf("3")});
    // Answering No keeps "Courant" on display for the clicks that follow.
    wxTEST_DIALOG(RightClick(LineOf("3")),
                  ExpectMessage(wxNO,
                                "This transaction cannot be modified directly since it is a result of a "
                                "Stocks transaction in account 'Titres'.\n\nSwitch to 'Titres'?"));
    EXPECT_TRUE(menus.empty());

    // Two rows selected: their total, also on an inactive account, with the separator the list
    // shows.
    for (const bool comma : {true, false}) {
        frame->General.preferences.separatorComma = comma;
        // The list is filled again so that its cells take the new separator.
        Show("Courant");
        frame->AccountActive = false;
        EXPECT_EQ(WithSeparator(wxString("12,50"), comma), frame->StatementList->GetCell(LineOf("1"), 6));
        Select({LineOf("1"), LineOf("2")});
        // Both rows are debits: 12,50 + 7,25 = 19,75, hence a total of -19,75 and credits of 0,00.
        wxTEST_DIALOG(
            RightClick(LineOf("2")),
            ExpectMessage(wxOK,
                          WithSeparator(wxString("Total = -19,75 \n\nTotal debits = 19,75 \nTotal credits = "
                                                 "0,00 \n\nClick any line to remove selection"),
                                        comma),
                          "Message"));
    }
    // One row on an inactive account: refused.
    Select({LineOf("1")});
    // The account is still inactive from the last pass of the loop, as Show has not been called
    // since.
    wxTEST_DIALOG(RightClick(LineOf("1")), ExpectMessage(wxOK, "Account is not modifiable"));
    EXPECT_TRUE(menus.empty());
    EXPECT_TRUE(Stored("1"));
}

// A right click in "Rec" toggles the mark and does nothing else: no row menu (which the next
// right click would meet on the row ticked before) and no selection left behind.
TEST_F(StatementRowActions, RecClickTogglesTheMarkAndOffersNoMenu) {
    Add({"Courant"});
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("1", "Courant", "2024-02-01", "Check", "Boulangerie", "D", "1250"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("2", "Courant", "2024-02-03", "Check", "Boucherie", "D", "725", "r"));
    Show("Courant");
    // Replaces the picker of the fixture for this test, so that a menu makes it fail and is named
    // in the message. TearDown puts back the picker from before SetUp.
    SetRowMenuPicker([](wxWindow*, wxMenu& menu, const wxPoint&) {
        wxString labels;
        for (wxMenuItem* item : menu.GetMenuItems())
            labels += " '" + item->GetItemLabelText() + "'";
        ADD_FAILURE() << "unexpected row menu:" << labels.utf8_str().data();
        return wxID_NONE;
    });
    // The middle of the column, from the edges the frame holds once the statement is shown.
    const int recX = (frame->RecColumnLeft + frame->RecColumnRight) / 2;
    // One click in each direction: a row with no mark gets "r", and a row marked "r" loses it.
    const struct {
        const char* ordinal;
        const char* newMark;
    } clicks[] = {{"1", "r"}, {"2", ""}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.ordinal);
        const long line = LineOf(click.ordinal);
        ASSERT_GE(line, 0);
        Select({line}); // as the click itself selects the row
        wxTEST_DIALOG(RightClick(line, recX), ExpectNoDialog());
        // The new mark must be both in the file and in the list, with the row still on the same
        // line.
        EXPECT_EQ(click.newMark, Stored(click.ordinal)->rapprochement);
        EXPECT_EQ(click.newMark, frame->StatementList->GetCell(line, kColRec));
        EXPECT_EQ(0, frame->StatementList->GetSelectedItemCount());
    }
    EXPECT_TRUE(frame->ValidateReconButton->IsEnabled()); // row 1 now waits for validation
}

// A recorded value shows its change from the balance before it: once a deposit before it is
// deleted, the value row shows the larger change and the balance stays the value recorded.
TEST_F(StatementRowActions, DeletingADepositBeforeARecordedValueShowsTheValueRowAgain) {
    // In cents: the account opens at 10000,00, the deposit brings it to 11000,00 and the recorded
    // value is 11500,00, so the value row shows a change of 500,00. Without the deposit the change
    // is 11500,00 - 10000,00 = 1500,00.
    Add({"Vie", "Life Insurance", 1000000});
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("1", "Vie", "2024-02-01", "New funds deposited", "Assureur", "C", "100000"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("2", "Vie", "2024-03-01", "Update value", "Assureur", "C", "1150000"));
    // Show handles checking accounts, so the same steps are done here for this type.
    frame->DisplayedAccountType = "Life Insurance";
    frame->BuildAccountHeader("Vie", "Life Insurance");
    ASSERT_EQ("Life Insurance", frame->DisplaySavingsLoanStatement("Vie"));
    ASSERT_EQ("500,00", frame->StatementList->GetCell(LineOf("2"), kColCredit));
    ASSERT_EQ("11500,00", frame->BalanceToDateText->GetLabel());

    const long deposit = LineOf("1");
    Select({deposit});
    menuChoice = frameid::DeleteOrMoveRow;
    wxTEST_DIALOG(RightClick(deposit), ExpectScripted<MoveOrDeleteMovement>(
                                           [](MoveOrDeleteMovement*) { return kMoveOrDeleteDelete; }));
    EXPECT_FALSE(Stored("1"));
    EXPECT_EQ(-1, LineOf("1"));
    EXPECT_EQ("1500,00", frame->StatementList->GetCell(LineOf("2"), kColCredit));
    EXPECT_EQ("11500,00", frame->BalanceToDateText->GetLabel());
    EXPECT_EQ(1150000, frame->Statement().BalanceToDate());
}

TEST_F(StatementRowActions, TotalsToDateLineOffersOnlyItsRemoval) {
    Add({"Courant"});
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("1", "Courant", "2024-02-01", "Check", "A", "D", "1250"));
    InsertMovement(book.db, MovementTable::Posted,
                   Whole("2", "Courant", "2024-03-01", "Check", "B", "D", "725"));
    Show("Courant");
    // Falls between the two rows, so the totals line has a transaction on either side of its date.
    frame->TotalsToDateDate = "2024-02-15";
    frame->RefillStatement("Courant", wxString(), true);
    const long line = frame->Statement().TotalsToDateLine();
    ASSERT_GE(line, 0);
    const long lines = frame->StatementList->GetItemCount();
    Select({line});
    // The same command as for a transaction row, but on this line it removes the line without
    // opening the view.
    menuChoice = frameid::DeleteOrMoveRow;
    RightClick(line);
    ASSERT_EQ(1u, menus.size());
    EXPECT_EQ((std::vector<wxString>{"Delete"}), menus[0].labels);
    EXPECT_EQ(-1, frame->Statement().TotalsToDateLine());
    EXPECT_EQ(lines - 1, frame->StatementList->GetItemCount());
    // The line is part of the display and not of the file: both rows remain stored and there is
    // nothing to undo.
    EXPECT_TRUE(Stored("1") && Stored("2"));
    EXPECT_FALSE(frame->UndoButton->IsEnabled());
}

TEST_F(StatementRowActions, CompositeRowShowsItsItemsReadOnlyRightOfCategory) {
    Add({"Courant"});
    // The head carries the total and the two items add up to it: 1000 + 2000 = 3000. All three
    // share the account, the date and the note "Remise", which the view shows as its reference;
    // nature tells the head ("Global") from the items ("Detail").
    MovementRow head = Whole("1", "Courant", "2024-02-01", "Check", "Divers", "D", "3000");
    head.categorie = "Grouped debits";
    head.note = "Remise";
    head.nature = "Global";
    MovementRow item = Whole("2", "Courant", "2024-02-01", "Check", "A", "D", "1000");
    item.note = "Remise";
    item.nature = "Detail";
    // Copied from the first item, so the two differ in ordinal and amount alone.
    MovementRow other = item;
    other.ordinal = "3";
    other.montant = "2000";
    InsertMovement(book.db, MovementTable::Posted, head);
    InsertMovement(book.db, MovementTable::Posted, item);
    InsertMovement(book.db, MovementTable::Posted, other);
    // Its total and items with the separator of the statement behind it.
    for (const bool comma : {true, false}) {
        SCOPED_TRACE(comma);
        frame->General.preferences.separatorComma = comma;
        Show("Courant");
        const long line = LineOf("1");
        ASSERT_GE(line, 0);
        Select({line});
        // The point is what matters here: 10 pixels past the right edge of "Category" opens the
        // composite view, while RightClick's default x lies left of that column.
        wxTEST_DIALOG(RightClick(line, frame->CategoryColumnRight + 10),
                      ExpectScripted<CompositeAmount>([comma](CompositeAmount* view) {
                          EXPECT_EQ("DisplayOnly", view->Data.Mode);
                          EXPECT_EQ("Remise", view->Data.Reference);
                          EXPECT_EQ(view->TotalText->GetValue(), WithSeparator(wxString("30,00"), comma));
                          EXPECT_EQ(2, view->Grid->GetNumberRows());
                          EXPECT_EQ(view->Grid->GetCellValue(0, 4), WithSeparator(wxString("10,00"), comma));
                          EXPECT_EQ(view->Grid->GetCellValue(1, 4), WithSeparator(wxString("20,00"), comma));
                          return wxID_CANCEL;
                      }));
        // Checked in both passes: a click on this side of the row opens the view in place of the
        // row menu.
        EXPECT_TRUE(menus.empty());
    }
}

} // namespace
