/*
 * Drives the transaction list dialog, and the choice, amount and composite dialogs behind it, and
 * checks both what the windows show and what the tables hold afterwards. The usual path is to
 * insert rows through `year`, fill a data object that points at that connection, open the list on
 * it and act on a line, while scripted dialogs answer the windows in the order they appear. Where
 * FillWhenShown is turned off, the test calls FillNow itself at a chosen moment; where it stays
 * on, the list's timer does the filling. Tables hold amounts in cents, so 50000 in a query is
 * "500,00" in a cell.
 */
#include "pending/gui/DetailDesOperations.h"

#include "common/Amounts.h"
#include "common/gui/TransactionList.h"
#include "entry/gui/CompositeAmount.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "pending/gui/ModifyAmount.h"
#include "pending/gui/ModifyOrDeleteFutureTransactions.h"
#include "tests/entry/EntryFixture.h"
#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/gui/CompositeScripts.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <functional>

namespace {

// Typing one key at the end of a text field, as the keyboard would.
void Type(wxTextCtrl* text, const wxString& keys) {
    // The keys go in one by one so that the field's own handler can react to each of them: "12.5"
    // ends as "12,5" for a user of the comma. The handler may rewrite the text, so the insertion
    // point is put back at the end before each key. WriteText raises the text event that such a
    // handler needs.
    for (wxUniChar key : keys) {
        text->SetInsertionPointEnd();
        text->WriteText(wxString(key));
    }
}

// Builds the data objects and the rows that the cases share. The data holds pointers to `year` and
// `general`, not connections of its own, so it is usable only while the fixture lives. The helpers
// change nothing in the dialogs beyond opening and filling them; acting on a line is left to each
// case.
class DetailDesOperationsTest : public EntryFixture, public ::testing::Test {
protected:
    DetailDesOperationsDTX Base() {
        DetailDesOperationsDTX d;
        d.YearConnection = &year;
        // These two settings decide every text compared below: with them 50000 cents reads
        // "500,00" and 2024-07-05 reads "05-07-2024".
        d.CommaSeparator = true;
        d.DateOrder = 1;
        // A fixed day keeps the results independent of the clock. The six rent copies, from July
        // to December 2024, all fall after it.
        d.TodayIso = "2024-06-30";
        d.ListFontOfDialog = wxFont(wxFontInfo(10).FaceName("Arial"));
        return d;
    }
    DetailDesOperationsDTX PendingView() {
        DetailDesOperationsDTX d = Base();
        d.PendingView = true;
        d.WindowTitle = "Pending transactions";
        d.LabelTemplate = "Right-click a transaction to Delete or Modify it";
        return d;
    }
    // Six monthly pending copies of a rent of 500,00, numbered 11 to 16.
    void SixCopies() {
        for (int i = 0; i < 6; ++i) {
            // The first pass gives number 11 on 2024-07-05, the last gives 16 on 2024-12-05. More
            // than six copies would run past month 12 and make dates that do not exist.
            MovementRow r = Movement(11 + i, "A", wxString::Format("2024-%02d-05", 7 + i), 50000);
            r.tier = "Landlord";
            r.categorie = "Rent";
            InsertMovement(year, MovementTable::Pending, r);
        }
    }
    // The list of the dialog, shown and filled as the timer would fill it.
    void Open(DetailDesOperations& dlg, const DetailDesOperationsDTX& data) {
        dlg.Data.CopyFrom(data);
        // This must be cleared before the window is shown, otherwise the timer could fill the list
        // a second time, at a moment the test does not control.
        dlg.FillWhenShown = false;
        dlg.TransferDataToWindow();
        // A failed ASSERT leaves this helper, not the test that called it, so the caller goes on
        // with a list that was not filled. The macro also requires the function to return void.
        ASSERT_TRUE(ShowAndWait(&dlg));
        dlg.FillNow();
    }
    // Line of a transaction number, -1 when it is not listed.
    static long LineOf(const DetailDesOperations& dlg, int64_t ordinal) {
        // Refilling and sorting move the lines, so callers look a number up again each time
        // instead of keeping an index. A result of -1 must not be passed on as a line.
        for (long i = 0; i < dlg.Lines().LineCount(); ++i)
            if (dlg.Lines().OrdinalAt(i) == ordinal) return i;
        return -1;
    }
    int PendingCount() { return Count("SELECT COUNT(*) FROM MouvementsEnAttente"); }
    // A pending debit group "G1" of 10,00: its group row 1, a "Detail" item 2 and a "Multi" item 3.
    void PendingGroup() {
        // All three rows carry the reference "G1", and the items must add up to the group row: 600
        // + 400 = 1000 cents. The nature decides what is listed: the "Global" and "Multi" rows
        // appear, the "Detail" row does not, so three stored rows give two transactions in the
        // list.
        auto put = [&](int ordinal, long cents, const wxString& category, const wxString& nature) {
            MovementRow r = Movement(ordinal, "A", "2024-08-01", cents, "D", "G1");
            r.tier = wxString::Format("Item %d", ordinal);
            r.categorie = category;
            r.nature = nature;
            InsertMovement(year, MovementTable::Pending, r);
        };
        put(1, 1000, "Grouped debits", "Global");
        put(2, 600, "Food", "Detail");
        put(3, 400, "Food", "Multi");
    }
    // The pending list, its changes numbered by the general base; the line of the group row G1.
    long OpenOnTheGroup(DetailDesOperations& dlg) {
        DetailDesOperationsDTX data = PendingView();
        // The general base supplies the numbers of new items. Without this connection the choice
        // dialog does not offer to modify a group, as the deletion case below checks.
        data.GeneralConnection = &general;
        Open(dlg, data);
        // The line can be looked up only once Open has filled the list. Callers check that it is
        // not -1 before they act on it.
        return LineOf(dlg, 1);
    }
    // "Modify or delete": only this transaction, to be modified.
    static ExpectScripted<ModifyOrDeleteFutureTransactions> OnlyThisOne() {
        // The scope has to be selected before the Modify button is checked, because the button
        // stays disabled until then. The return value carries the decision: wxID_OK leads on to
        // the dialog that changes the transaction, kDeleteResult deletes it.
        return ExpectScripted<ModifyOrDeleteFutureTransactions>([](ModifyOrDeleteFutureTransactions* choice) {
            Select(choice->OnlyThisButton);
            EXPECT_TRUE(choice->ModifyButton->IsEnabled());
            return static_cast<int>(wxID_OK);
        });
    }
};

TEST_F(DetailDesOperationsTest, PendingViewOfAnEmptyYearSaysSoAndCloses) {
    DetailDesOperations dlg(nullptr, "List of transactions");
    dlg.Data.CopyFrom(PendingView());
    // With the timer filling out of the way, the message can come only from the FillNow call
    // below, where an expectation is ready to answer it.
    dlg.FillWhenShown = false;
    // FillNow runs as a step inside the modal loop, because an empty list answers by ending that
    // loop. The 5101 it returns is the value of wxID_CANCEL.
    const int result = RunModal(
        dlg, [&] { wxTEST_DIALOG(dlg.FillNow(), ExpectMessage(wxOK, "No data for this query", "Message")); });
    EXPECT_EQ(result, 5101);
}

// The list fills itself from its timer, inside its modal loop: a list with nothing to show ends
// that loop. A fill run while the window is being shown, before the loop starts, would only hide
// the window and leave the loop running with nothing to end it.
TEST_F(DetailDesOperationsTest, AnEmptyListFilledByItsOwnTimerEndsItsModalLoop) {
    DetailDesOperations dlg(nullptr, "List of transactions");
    dlg.Data.CopyFrom(PendingView());
    // The case rests on this default. If it were off, no fill would happen and nothing would end
    // the modal loop started below.
    ASSERT_TRUE(dlg.FillWhenShown);
    // The message comes whenever the timer fires, which a loaded machine may make before anything
    // queued in the loop.
    MessagesAnswered answers;
    // The steps are empty on purpose: the loop can end only through the list's own timer.
    const int result = RunModal(dlg, [] {});
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(answers.messages, std::vector<wxString>{"No data for this query"});
    EXPECT_FALSE(dlg.IsShown());
}

TEST_F(DetailDesOperationsTest, DeletingCopiesFromThePendingView) {
    SixCopies();
    DetailDesOperations dlg(nullptr, "List of transactions");
    Open(dlg, PendingView());
    EXPECT_EQ(dlg.GetTitle(), "Pending transactions");
    EXPECT_EQ(dlg.Label->GetLabel(), "Right-click a transaction to Delete or Modify it");
    ASSERT_EQ(dlg.Lines().TransactionCount(), 6);
    EXPECT_EQ(dlg.List->GetCell(0, kColTransactionDate), "05-07-2024");
    EXPECT_EQ(dlg.List->GetCell(0, kColDebit), "500,00");
    SaveScreenshotIfAsked("detail-pending");

    // Copy 3 of 6 and the following ones: the scope buttons wait for a choice.
    wxTEST_DIALOG(
        dlg.ActOnLine(LineOf(dlg, 13), DetailDesOperations::ID_MODIFY_OR_DELETE),
        ExpectScripted<ModifyOrDeleteFutureTransactions>([](ModifyOrDeleteFutureTransactions* choice) {
            EXPECT_EQ(choice->ThirdPartyText->GetValue(), "Landlord");
            EXPECT_EQ(choice->AmountText->GetValue(), "500,00");
            EXPECT_FALSE(choice->DeleteButton->IsEnabled());
            Select(choice->FollowingButton);
            EXPECT_TRUE(choice->DeleteButton->IsEnabled());
            // "Following" from number 13 covers 13, 14, 15 and 16, hence the 4 deletions in the
            // message and the 2 rows, 11 and 12, that remain.
            return ModifyOrDeleteFutureTransactions::kDeleteResult;
        }),
        // The message is read over the list as it now stands.
        ExpectScripted<wxMessageDialog>([&dlg](wxMessageDialog* message) {
            EXPECT_EQ(message->GetMessage(), "4 transactions deleted\n");
            EXPECT_EQ(dlg.Lines().TransactionCount(), 2);
            return wxID_OK;
        }));
    EXPECT_EQ(PendingCount(), 2);
    EXPECT_EQ(dlg.Lines().TransactionCount(), 2); // refilled

    // The totals line holds no pending row: nothing is deleted and the list stays as it is.
    const long totals = dlg.Lines().LineCount() - 1;
    // The totals line is the last one, so its index is the line count less one. The choice dialog
    // still opens for it and accepts a scope; the refusal comes only after Delete is chosen, as a
    // message in place of the count of deleted rows.
    wxTEST_DIALOG(
        dlg.ActOnLine(totals, DetailDesOperations::ID_MODIFY_OR_DELETE),
        ExpectScripted<ModifyOrDeleteFutureTransactions>([](ModifyOrDeleteFutureTransactions* choice) {
            Select(choice->OnlyThisButton);
            return ModifyOrDeleteFutureTransactions::kDeleteResult;
        }),
        ExpectMessage(wxOK, "Technical problem. Abandon", "Message"));
    EXPECT_EQ(PendingCount(), 2);
    EXPECT_EQ(dlg.Lines().LineCount(), totals + 1);
    dlg.Hide();
}

TEST_F(DetailDesOperationsTest, ADatabaseErrorOfASortIsShownAndTheListStays) {
    SixCopies();
    DetailDesOperations dlg(nullptr, "List of transactions");
    Open(dlg, PendingView());
    // A click on a header reads the table again, so renaming the table makes the next sort fail in
    // the database without touching the lines already in the list.
    year.ExecuteUpdate("ALTER TABLE MouvementsEnAttente RENAME TO Elsewhere");
    wxString message;
    wxTEST_DIALOG(dlg.ClickHeader(kColThirdParty), ExpectMessage(wxOK).Capture(&message));
    // Only the start of the message is compared, since the rest comes from the database engine and
    // may be worded differently.
    EXPECT_TRUE(message.StartsWith("Database Error")) << message.utf8_string();
    EXPECT_EQ(dlg.Lines().TransactionCount(), 6);
    EXPECT_TRUE(dlg.IsShown());
    year.ExecuteUpdate("ALTER TABLE Elsewhere RENAME TO MouvementsEnAttente");
    dlg.ClickHeader(kColThirdParty); // the list works again once the table is back
    EXPECT_EQ(dlg.Lines().TransactionCount(), 6);
    dlg.Hide();
}

TEST_F(DetailDesOperationsTest, AmountOfFollowingCopiesChangedThroughTheAmountDialog) {
    SixCopies();
    DetailDesOperations dlg(nullptr, "List of transactions");
    Open(dlg, PendingView());
    // Number 15 with "following" reaches 15 and 16 only. The three windows must come in this
    // order: the scope, the new amount, then the message with the count.
    wxTEST_DIALOG(
        dlg.ActOnLine(LineOf(dlg, 15), DetailDesOperations::ID_MODIFY_OR_DELETE),
        ExpectScripted<ModifyOrDeleteFutureTransactions>([](ModifyOrDeleteFutureTransactions* choice) {
            Select(choice->FollowingButton);
            EXPECT_TRUE(choice->ModifyButton->IsEnabled());
            return wxID_OK;
        }),
        ExpectScripted<ModifyAmount>([](ModifyAmount* amount) {
            EXPECT_EQ(amount->CurrentAmountText->GetValue(), "500,00");
            EXPECT_TRUE(amount->OkButton->IsEnabled());
            Type(amount->NewAmountText, "12.5");
            EXPECT_EQ(amount->NewAmountText->GetValue(), "12,5");
            return wxID_OK;
        }),
        // The rows are read again before the message is shown over them.
        ExpectScripted<wxMessageDialog>([&dlg](wxMessageDialog* message) {
            EXPECT_EQ(message->GetMessage(), "2 transactions modified");
            EXPECT_EQ(dlg.List->GetCell(LineOf(dlg, 16), kColDebit), "12,50");
            return wxID_OK;
        }));
    // The typed 12.5 becomes 1250 cents in the last two copies. Numbers 11 to 14 come before the
    // chosen one and must keep 50000.
    EXPECT_EQ(ColumnTexts(year, "SELECT Montant FROM MouvementsEnAttente ORDER BY Ordinal"),
              (std::vector<wxString>{"50000", "50000", "50000", "50000", "1250", "1250"}));
    EXPECT_EQ(dlg.List->GetCell(LineOf(dlg, 16), kColDebit), "12,50");
    dlg.Hide();
}

// Shown for real, the dialog takes the typing in "New amount", not in the current amount it only shows.
TEST_F(DetailDesOperationsTest, AmountDialogOpensOnTheNewAmount) {
    ModifyAmount dlg(nullptr, "Modify Amount");
    dlg.Data.Amount = "5,00";
    dlg.Data.CommaSeparator = true;
    RunModal(dlg, [&] {
        // Simulated keys go to whichever window holds the focus, so the test waits for the field
        // to have it before typing. The typed character also arrives later, through the event
        // loop, which is why the value is polled as well.
        EXPECT_TRUE(PumpUntil([&dlg] { return ToolkitFocusWithin(dlg.NewAmountText); }))
            << "the typing goes elsewhere";
        wxUIActionSimulator().Text("7");
        EXPECT_TRUE(PumpUntil([&dlg] { return dlg.NewAmountText->GetValue().Contains("7"); }))
            << "New amount holds '" << dlg.NewAmountText->GetValue() << "'";
        ClickButton(dlg.CancelButton);
    });
}

TEST_F(DetailDesOperationsTest, AmountDialogTypesTheUsersSeparator) {
    for (bool comma : {true, false}) {
        ModifyAmount dlg(nullptr, "Modify Amount");
        dlg.Data.Amount = "5,00";
        dlg.Data.CommaSeparator = comma;
        dlg.TransferDataToWindow();
        // The separator typed is each time the one the user does not have, so the result proves
        // the replacement and not a plain copy: "12.5" gives "12,5" for the comma, "12,5" gives
        // "12.5" for the point.
        Type(dlg.NewAmountText, comma ? "12.5" : "12,5");
        EXPECT_EQ(dlg.NewAmountText->GetValue(), comma ? "12,5" : "12.5");
        // A letter is dropped and leaves the text as it was. NewCents follows the typing without
        // OK being pressed: both spellings give 1250.
        Type(dlg.NewAmountText, "x");
        EXPECT_EQ(dlg.NewAmountText->GetValue(), comma ? "12,5" : "12.5");
        EXPECT_EQ(dlg.Data.NewCents, 1250);
    }
}

// OK stays offered; an amount the reader refuses is answered with the reader's own message, and
// the dialog stays open with nothing returned.
TEST_F(DetailDesOperationsTest, AmountDialogAnswersARefusedAmountWithItsMessage) {
    // The expected texts are built from the same message constant and the same reader that the
    // application has, so rewording them does not break the case. What is tested is that the
    // dialog passes them on unchanged.
    const struct {
        const char* typed;
        wxString message;
    } refused[] = {
        {"", wxString::Format(wxGetTranslation(kInvalidAmountMessage), "")},
        {"12,345", wxString::Format(wxGetTranslation(kInvalidAmountMessage), "12,345")},
        {"99999999", ParseAmountText("99999999", true).message},
    };
    // Makes sure that the third entry really holds a refusal. If the reader came to accept
    // 99999999, its message would no longer be the one this case is about.
    ASSERT_TRUE(refused[2].message.StartsWith("'99999999' is beyond the largest amount"));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        ModifyAmount dlg(nullptr, "Modify Amount");
        dlg.Data.Amount = "5,00";
        const int result = RunModal(dlg, [&] {
            // ChangeValue raises no text event, unlike the typing helper above, so the corrections
            // made key by key do not touch the text. The refused amount is still whole, for
            // example "12,345", when OK is pressed.
            dlg.NewAmountText->ChangeValue(c.typed);
            EXPECT_TRUE(dlg.OkButton->IsEnabled());
            wxTEST_DIALOG(ClickButton(dlg.OkButton), ExpectMessage(wxOK, c.message, "Message"));
            EXPECT_TRUE(dlg.IsModal()) << "the dialog stays open";
            // The refusal leaves the dialog in its modal loop, so Cancel is needed to end it.
            ClickButton(dlg.CancelButton);
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
}

TEST_F(DetailDesOperationsTest, ChoiceDialogWaitsForAScope) {
    {
        ModifyOrDeleteFutureTransactions dlg(nullptr, "Modify or Delete");
        dlg.Data.Instrument = "Check";
        const int result = RunModal(dlg, [&] {
            EXPECT_FALSE(dlg.DeleteButton->IsEnabled());
            EXPECT_FALSE(dlg.ModifyButton->IsEnabled());
            EXPECT_EQ(dlg.InstrumentText->GetValue(), "Check");
            SaveScreenshotIfAsked("modify-or-delete");
            // Two scopes are selected in turn to check that the last one counts: ScopeOnlyThis
            // must be true although "following" was chosen first.
            Select(dlg.FollowingButton);
            Select(dlg.OnlyThisButton);
            Press(dlg.DeleteButton);
        });
        EXPECT_EQ(result, 5038);
        EXPECT_TRUE(dlg.Data.ScopeOnlyThis);
    }
    // A new dialog, in which no scope is chosen: Cancel must work without one, while Delete and
    // Modify wait for it.
    ModifyOrDeleteFutureTransactions dlg(nullptr, "Modify or Delete");
    EXPECT_EQ(RunModal(dlg, [&] { Press(dlg.CancelButton); }), 5101);
}

TEST_F(DetailDesOperationsTest, ReportCellListsBothTablesAndSortsByHeader) {
    // The apostrophes in "Bob's" and "O'Brien" are deliberate. Put unescaped into an SQL text they
    // would end the string early, so the account and third party filters are tested with them.
    AddCashAccount("Bob's", "Checking");
    auto put = [&](MovementTable table, int ordinal, const wxString& date, long cents) {
        MovementRow r = Movement(ordinal, "Bob's", date, cents);
        r.tier = "O'Brien";
        r.categorie = "Car:Fuel";
        InsertMovement(year, table, r);
    };
    // The insertion order differs from the date order, and so do the amounts: by date the numbers
    // are 2, 3, 1 with debits of 60, 50 and 40. The row of April has the same account and third
    // party and is kept out by its date alone.
    put(MovementTable::Posted, 1, "2024-03-03", 4000);
    put(MovementTable::Posted, 2, "2024-03-01", 6000);
    put(MovementTable::Pending, 3, "2024-03-02", 5000);
    put(MovementTable::Posted, 4, "2024-04-02", 100);

    DetailDesOperationsDTX d = Base();
    d.ReportCell = true;
    d.WindowTitle = "Detail of report element";
    // In the label "*" becomes the third party, "$" the column label and "?" the account part,
    // which gives "... 'O'Brien' during March for account 'Bob's'".
    d.LabelTemplate = "Transaction details for '*' during $ ?";
    d.AccountList.Add("Bob's");
    d.AccountName = "Bob's";
    d.ByThirdParty = true;
    d.ThirdParty = "O'Brien";
    // Dates are compared as ISO text, and these bounds are days that do not exist, so each real
    // day of March lies strictly between them. "2024-03-01" sorts after "2024-03-00", and
    // "2024-04-02" sorts after "2024-03-32".
    d.DateAfter = "2024-03-00";
    d.DateBefore = "2024-03-32";
    d.ColumnLabel = "March";
    // Brings in number 3 from the pending table. Without it the list would hold two transactions
    // instead of three.
    d.IncludePending = true;
    DetailDesOperations dlg(nullptr, "List of transactions");
    Open(dlg, d);
    EXPECT_EQ(dlg.Label->GetLabel(), "Transaction details for 'O'Brien' during March for account 'Bob's'");
    ASSERT_EQ(dlg.Lines().TransactionCount(), 3);
    EXPECT_EQ(dlg.List->GetCell(0, kColAccount), "Bob's");
    SaveScreenshotIfAsked("detail-report-cell");

    auto debits = [&] {
        std::vector<wxString> out;
        // Reads the three transaction lines and stops there, so that a totals line below them does
        // not enter the comparison.
        for (long i = 0; i < 3; ++i)
            out.push_back(dlg.List->GetCell(i, kColDebit));
        return out;
    };
    EXPECT_EQ(debits(), (std::vector<wxString>{"60,00", "50,00", "40,00"})); // by date
    // The first click on a header sorts upwards, the second downwards. The downward order equals
    // the starting order by date, so the check between the two clicks is the one that shows a sort
    // took place.
    dlg.ClickHeader(kColDebit);
    EXPECT_EQ(debits(), (std::vector<wxString>{"40,00", "50,00", "60,00"}));
    dlg.ClickHeader(kColDebit);
    EXPECT_EQ(debits(), (std::vector<wxString>{"60,00", "50,00", "40,00"}));
    dlg.ClickHeader(kColOrdinal); // zero-wide: nothing
    EXPECT_EQ(debits(), (std::vector<wxString>{"60,00", "50,00", "40,00"}));
    // A right click does nothing outside the pending view.
    dlg.ActOnLine(0, DetailDesOperations::ID_MODIFY_OR_DELETE);
    dlg.Hide();
}

TEST_F(DetailDesOperationsTest, AccountStatementEndsWithItsBalanceInBlue) {
    MovementRow r = Movement(1, "A", "2024-02-01", 2500, "C");
    InsertMovement(year, MovementTable::Posted, r);
    DetailDesOperationsDTX d = Base();
    d.AccountName = "A";
    d.StatementLastDate = "2024-12-31";
    // The balance is the opening amount plus the credit: 10000 + 2500 = 12500 cents, shown as
    // "125,00" on the last line.
    d.OpeningBalance = 10000;
    d.LabelTemplate = "Details of account *";
    DetailDesOperations dlg(nullptr, "List of transactions");
    Open(dlg, d);
    EXPECT_EQ(dlg.ChosenView(), DetailDesOperations::View::AccountStatement);
    EXPECT_EQ(dlg.GetTitle(), "");
    EXPECT_EQ(dlg.Label->GetLabel(), "Details of account A");
    ASSERT_EQ(dlg.List->GetLineCount(), 2);
    // The balance line borrows two ordinary columns, the date for its caption and the operation
    // for its amount. Sorting it like a transaction would move it from the end, which is why the
    // header click below must change nothing.
    EXPECT_EQ(dlg.List->GetCell(1, kColTransactionDate), "Balance: ");
    EXPECT_EQ(dlg.List->GetCell(1, kColOperation), "125,00");
    EXPECT_EQ(dlg.List->GetLineTextColour(1), wxColour(0, 0, 255));
    const int columns = dlg.List->GetColumnCount();
    dlg.ClickHeader(kColDebit); // the statement keeps its order
    EXPECT_EQ(dlg.List->GetCell(1, kColTransactionDate), "Balance: ");
    EXPECT_EQ(dlg.List->GetColumnCount(), columns);
    dlg.Hide();
}

TEST_F(DetailDesOperationsTest, ShareOperationsSkipAMissingFileWithoutMakingIt) {
    {
        // The inner block closes this connection before the dialog opens the same yearly file.
        wxSQLite3Database db;
        MakeYearDatabase(folder.Path("Quendrix2023.db"));
        db.Open(folder.Path("Quendrix2023.db"));
        AddShareOperation(db, 1, "PEA", "2023-05-02", "Buy", "Acme", 10, 150000, 500);
    }
    DetailDesOperationsDTX d = Base();
    d.ShareName = "Acme";
    d.ShareMarker = true;
    d.LabelTemplate = "Transaction details for '*' (CD) during % ?";
    d.AccountList.Add("__AllAccounts__");
    d.YearFileList.Add(folder.Path("Quendrix2023.db"));
    // This file is never created. SQLite makes a missing file when it is opened in the default
    // way, so the case checks afterwards that the folder still lacks it.
    d.YearFileList.Add(folder.Path("Quendrix2019.db"));
    d.DataFolderName = "Quendrix";
    DetailDesOperations dlg(nullptr, "List of transactions");
    dlg.Data.CopyFrom(d);
    // The Open helper is not used here because it calls FillNow itself, and this fill brings up a
    // message about the missing file that needs an answer ready.
    dlg.FillWhenShown = false;
    dlg.TransferDataToWindow();
    dlg.Show();
    wxString message;
    wxTEST_DIALOG(dlg.FillNow(), ExpectMessage(wxOK).Capture(&message));
    EXPECT_TRUE(message.Contains("Quendrix2019.db")) << message.utf8_string();
    EXPECT_FALSE(wxFileExists(folder.Path("Quendrix2019.db")));
    EXPECT_EQ(dlg.Label->GetLabel(), "Transaction details for 'Acme' ");
    // One purchase and the totals line: the year that could be read is still shown after the
    // message about the other one. The total of 150000 cents reads "1500,00".
    ASSERT_EQ(dlg.ShareList->GetItemCount(), 2);
    EXPECT_EQ(dlg.ShareList->GetItemText(0, 3), "ACME");
    EXPECT_EQ(dlg.ShareList->GetItemText(1, 1), "Totals");
    EXPECT_EQ(dlg.ShareList->GetItemText(1, 7), "1500,00");
    EXPECT_EQ(dlg.ShareList->GetItemTextColour(1), wxColour(0, 0, 255));
    SaveScreenshotIfAsked("detail-share-operations");
    dlg.Hide();
}

TEST_F(DetailDesOperationsTest, GroupRowShowsItsItemsAndIsDeletedWhole) {
    PendingGroup();
    DetailDesOperations dlg(nullptr, "List of transactions");
    Open(dlg, PendingView());
    ASSERT_EQ(dlg.Lines().TransactionCount(), 2); // the group and its "Multi" item
    const long group = LineOf(dlg, 1);
    EXPECT_EQ(dlg.List->GetCell(group, kColCategory), "Grouped debits");

    wxTEST_DIALOG(dlg.ActOnLine(group, DetailDesOperations::ID_SHOW_GROUP),
                  ExpectScripted<CompositeAmount>([](CompositeAmount* composite) {
                      EXPECT_EQ(composite->Data.Mode, "DisplayOnly");
                      EXPECT_EQ(composite->Data.Table, "MouvementsEnAttente");
                      // The composite dialog counts both items, the "Detail" one included,
                      // although the list behind it shows only the "Multi" one.
                      EXPECT_EQ(composite->Items().Count(), 2u);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(PendingCount(), 3);

    wxTEST_DIALOG(
        dlg.ActOnLine(group, DetailDesOperations::ID_MODIFY_OR_DELETE),
        ExpectScripted<ModifyOrDeleteFutureTransactions>([](ModifyOrDeleteFutureTransactions* choice) {
            Select(choice->OnlyThisButton);
            EXPECT_TRUE(choice->DeleteButton->IsEnabled());
            // Without the general file no item could be added: a group can only be deleted.
            EXPECT_FALSE(choice->ModifyButton->IsEnabled());
            return ModifyOrDeleteFutureTransactions::kDeleteResult;
        }),
        ExpectMessage(wxOK, "Group 'G1' was deleted", "Message"),
        ExpectMessage(wxOK, "No data for this query", "Message"));
    // "Only this" on the group row removes the row and both of its items. The list is then empty,
    // so the refill adds a second message after the one about the group, and the two must be
    // expected in that order.
    EXPECT_EQ(PendingCount(), 0);
}

TEST_F(DetailDesOperationsTest, GroupRowModifiedInTheCompositeDialog) {
    PendingGroup();
    // New numbers come after the rows above.
    general.ExecuteUpdate("DELETE FROM Ordinals");
    // The counter starts at 100, well above the rows 1 to 3, so a number over 100 identifies the
    // item added by the dialog.
    general.ExecuteUpdate("INSERT INTO Ordinals (Ordinal) VALUES (100)");
    DetailDesOperations dlg(nullptr, "List of transactions");
    const long group = OpenOnTheGroup(dlg);
    ASSERT_GE(group, 0);

    // Item 2 becomes 7,50 and Baker's item of 2,25 joins: the group row takes the new total.
    wxTEST_DIALOG(dlg.ActOnLine(group, DetailDesOperations::ID_MODIFY_OR_DELETE), OnlyThisOne(),
                  Composite([](CompositeAmount* c) {
                      EXPECT_EQ(c->Data.Mode, "Modify");
                      EXPECT_EQ(c->Data.Reference, "G1");
                      ASSERT_EQ(c->Grid->GetNumberRows(), 2);
                      EXPECT_EQ(c->Grid->GetCellValue(0, 1), "Item 2");
                      // The composite dialog opens windows of its own, so these expectations are
                      // nested inside its script. They are met before control returns to the list.
                      wxTEST_DIALOG(c->ClickCell(0, 1), ItemAmount("7,50"));
                      wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Baker", "2,25"));
                  }));
    // The group row is recomputed from its items: 750 for the changed one, 400 for the untouched
    // "Multi" one and 225 for Baker's, 1375 in all.
    EXPECT_EQ(Row("1", MovementTable::Pending).montant, "1375");
    EXPECT_EQ(Row("2", MovementTable::Pending).montant, "750");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Tier = 'Baker' AND Note = 'G1' AND "
                    "Nature = 'Detail' AND Ordinal > 100"),
              1);
    EXPECT_EQ(dlg.List->GetCell(LineOf(dlg, 1), kColDebit), "13,75"); // refilled
    // SQLite is back in autocommit mode only when no transaction is open, so this shows that the
    // change was closed and not left pending on the shared connection.
    EXPECT_TRUE(year.GetAutoCommit());
    dlg.Hide();
}

// A new item needs a number the general base cannot give: the group stays as it was, and the user
// reads first what was not done.
TEST_F(DetailDesOperationsTest, GroupChangeWithoutANumberSaysWhatWasNotDone) {
    PendingGroup();
    // Without this table no new number can be drawn, so the change fails once an item has been
    // added.
    general.ExecuteUpdate("DROP TABLE Ordinals");
    DetailDesOperations dlg(nullptr, "List of transactions");
    const long group = OpenOnTheGroup(dlg);
    ASSERT_GE(group, 0);
    wxString said;
    wxTEST_DIALOG(dlg.ActOnLine(group, DetailDesOperations::ID_MODIFY_OR_DELETE), OnlyThisOne(),
                  Composite([](CompositeAmount* c) {
                      wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Baker", "2,25"));
                  }),
                  ExpectMessage(wxOK, wxString(), "Message").Capture(&said));
    EXPECT_TRUE(said.StartsWith("Changing the composite pending transaction: nothing was changed.\n"
                                "Update Error in Ordinals\n\nOperation abandoned"))
        << said;
    // The group keeps its old total and Baker's row is absent, so no half of the change remains.
    // The autocommit check below shows that the transaction was ended on the failing path too.
    EXPECT_EQ(Row("1", MovementTable::Pending).montant, "1000");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Tier = 'Baker'"), 0);
    EXPECT_TRUE(year.GetAutoCommit());
    dlg.Hide();
}

// The pending list as the user first meets it: Management > Pending future transactions opens it,
// its own timer fills it, and a real right click (no row chosen before) picks a row. Three monthly
// copies of a rent, numbered 10 to 12; the third one's amount was raised.
class PendingListFirstOpening : public DetailDesOperationsTest {
protected:
    void SetUp() override {
        // The third amount differs so that the tests can tell from the dialog which row was
        // picked: "520,00" can belong to number 12 alone.
        const long cents[] = {50000, 50000, 52000};
        for (int i = 0; i < 3; ++i) {
            MovementRow r = Movement(10 + i, "A", wxString::Format("2025-%02d-01", i + 1), cents[i]);
            r.tier = "Landlord";
            r.categorie = "Rent";
            InsertMovement(year, MovementTable::Pending, r);
        }
    }
    // Opens the list through the main window's command and runs `steps` on it once it is filled;
    // the list is closed afterwards.
    void WithFirstOpening(const std::function<void(DetailDesOperations*)>& steps) {
        // The weak reference turns null when the frame is deleted. Destroy only schedules that
        // deletion, so the end of this method pumps events until the reference is empty.
        wxWeakRef<Accounts> frame = new Accounts(wxString(), wxSize(800, 500));
        // The startup work of the main window is kept from running; the year file and the two
        // display preferences are set by hand instead.
        frame->StartupTimer.Stop();
        frame->YearDatabase->Open(folder.Path("Quendrix2024.db"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        frame->General.preferences.separatorComma = true;
        frame->General.preferences.dateOrder = 1;
        bool ran = false;
        // Queued before the command is sent, because the command does not return while the list is
        // open in its modal loop. The call then runs inside that loop. The locals captured by
        // reference are still alive, since this method is waiting in ProcessWindowEvent.
        frame->CallAfter([&] {
            DetailDesOperations* list = nullptr;
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* found = dynamic_cast<DetailDesOperations*>(top)) list = found;
            ASSERT_NE(list, nullptr);
            PumpUntil([list] { return list->Lines().TransactionCount() > 0; });
            // The steps rely on exactly the three rows of SetUp. With another count they are
            // skipped, `ran` stays false and the check after the command reports it.
            if (list->Lines().TransactionCount() == 3) {
                ran = true;
                steps(list);
            }
            // The list is closed whether or not the steps ran, otherwise its modal loop would keep
            // the command from returning.
            list->Close();
        });
        wxCommandEvent command(wxEVT_MENU, frameid::PendingTransactions);
        frame->ProcessWindowEvent(command);
        EXPECT_TRUE(ran) << "the list was not filled by its timer";
        frame->Destroy();
        EXPECT_TRUE(PumpUntil([&frame] { return !frame.get(); }));
    }
    // A real right click in the Third party cell of a list line.
    static void RightClick(DetailDesOperations* list, long line) {
        wxRect row;
        ASSERT_TRUE(list->List->GetItemRect(line, row));
        // Adds the widths of the columns before Third party, then half of its own. With a row
        // starting at 0, earlier columns of 40 and 60 and a Third party column of 100, the click
        // lands at x = 150.
        int x = row.x;
        for (int c = 0; c < kColThirdParty; ++c)
            x += list->List->GetColumnWidth(c);
        x += list->List->GetColumnWidth(kColThirdParty) / 2;
        // The simulator works in screen coordinates, while the row rectangle is relative to the
        // list.
        const wxPoint at = list->List->ClientToScreen(wxPoint(x, row.y + row.height / 2));
        ASSERT_TRUE(MovePointerTo(at));
        // Counting starts before the click so that a window opened at once is not missed. The
        // click is handled later by the event loop; without the wait below, this method could
        // return before the expected dialogs had appeared.
        ModalWindowsShown shown;
        wxUIActionSimulator mouse;
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&shown] { return shown.count > 0; })) << "the right click opened no window";
    }
    std::vector<wxString> Pending() {
        return ColumnTexts(year,
                           "SELECT Ordinal || '=' || Montant FROM MouvementsEnAttente ORDER BY Ordinal");
    }
};

TEST_F(PendingListFirstOpening, DeleteOnTheThirdRowRemovesThatCopyOnly) {
    WithFirstOpening([&](DetailDesOperations* list) {
        // Ties the line to be clicked to number 12, so that a change in the order of the list
        // fails here and not as a wrong deletion further on.
        ASSERT_EQ(LineOf(*list, 12), 2);
        wxTEST_DIALOG(
            RightClick(list, 2),
            ExpectScripted<ModifyOrDeleteFutureTransactions>([](ModifyOrDeleteFutureTransactions* choice) {
                EXPECT_EQ(choice->ThirdPartyText->GetValue(), "Landlord");
                EXPECT_EQ(choice->AmountText->GetValue(), "520,00");
                Select(choice->OnlyThisButton);
                return ModifyOrDeleteFutureTransactions::kDeleteResult;
            }),
            ExpectMessage(wxOK, "1 transaction deleted\n", "Message"));
        EXPECT_EQ(list->Lines().TransactionCount(), 2); // refilled
    });
    EXPECT_EQ(Pending(), (std::vector<wxString>{"10=50000", "11=50000"}));
}

TEST_F(PendingListFirstOpening, ModifyOnTheFirstRowShowsAndChangesThatRow) {
    WithFirstOpening([&](DetailDesOperations* list) {
        ASSERT_EQ(LineOf(*list, 10), 0);
        wxTEST_DIALOG(
            RightClick(list, 0),
            ExpectScripted<ModifyOrDeleteFutureTransactions>([](ModifyOrDeleteFutureTransactions* choice) {
                EXPECT_EQ(choice->ThirdPartyText->GetValue(), "Landlord");
                EXPECT_EQ(choice->AmountText->GetValue(), "500,00");
                Select(choice->OnlyThisButton);
                return static_cast<int>(wxID_OK);
            }),
            ExpectScripted<ModifyAmount>([](ModifyAmount* amount) {
                EXPECT_EQ(amount->CurrentAmountText->GetValue(), "500,00");
                Type(amount->NewAmountText, "510");
                return static_cast<int>(wxID_OK);
            }),
            ExpectMessage(wxOK, "1 transaction modified", "Message"));
    });
    // Only the clicked row takes the typed 510, stored as 51000. The other two keep their amounts,
    // including the 52000 that already differed.
    EXPECT_EQ(Pending(), (std::vector<wxString>{"10=51000", "11=50000", "12=52000"}));
}

TEST_F(DetailDesOperationsTest, PendingCommandOfTheMainWindowOpensThePendingView) {
    SixCopies();
    wxWeakRef<Accounts> frame = new Accounts(wxString(), wxSize(800, 500));
    frame->StartupTimer.Stop();
    frame->YearDatabase->Open(folder.Path("Quendrix2024.db"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->General.preferences.separatorComma = true;
    frame->General.preferences.dateOrder = 1;
    wxCommandEvent command(wxEVT_MENU, frameid::PendingTransactions);
    wxTEST_DIALOG(frame->ProcessWindowEvent(command),
                  ExpectScripted<DetailDesOperations>([](DetailDesOperations* list) {
                      EXPECT_EQ(list->ChosenView(), DetailDesOperations::View::Pending);
                      EXPECT_EQ(list->GetTitle(), "Pending transactions");
                      EXPECT_TRUE(list->Label->GetLabel().StartsWith("Click on Column Header"));
                      list->FillNow();
                      EXPECT_EQ(list->Lines().TransactionCount(), 6);
                      EXPECT_EQ(list->List->GetCell(0, kColTransactionDate), "05-07-2024");
                      return wxID_OK;
                  }));
    frame->Destroy();
    EXPECT_TRUE(PumpUntil([&frame] { return !frame.get(); }));
}

} // namespace
