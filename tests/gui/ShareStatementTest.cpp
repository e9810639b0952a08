// A share account in the main window, on real yearly and general files: its statement and header,
// Reorder, the share operation dialog as the statement opens it, and Delete/Move of an operation.
#include "mainframe/gui/Accounts.h"

#include "common/gui/ChoixCompte.h"
#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "entry/MoveOrDeleteRules.h"
#include "entry/gui/MoveOrDeleteMovement.h"
#include "accounts/gui/Compte.h"
#include "accounts/gui/Preferences.h"
#include "mainframe/FrameIds.h"
#include "reference/gui/Categories.h"
#include "common/gui/ScreenMetrics.h"
#include "shares/ShareOperations.h"
#include "shares/gui/MouvementCT.h"
#include "shares/gui/SharesAccountHistory.h"
#include "statement/ShareStatementRows.h"
#include "statement/gui/RowMenu.h"
#include "tests/support/BookYearsFixture.h"
#include "tests/support/StatementBook.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/PickerExpectations.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/StatementFrame.h"
#include "common/Amounts.h"
#include "common/Dates.h"

#include <cstdlib>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/filename.h>

namespace {

class ShareStatement : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C", 1);
        generalPath = book.folder.Path("Quendrix.db");
        ASSERT_TRUE(CreateGeneralDatabase(general, generalPath));
        general.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('ACME', 0, 0, 0), "
                              "('ZETA', 0, 0, 0)");
        book.AddAccount({"Compte courant", "Checking", 500000, "Y", "Y", 0, "EUR", "5"});
        AddShareAccount("PEA", "Compte courant");
        AddShareAccount("CTO", "Compte courant");
        book.AddAccount({"Livret", "Savings", 100000, "Y", "Y", 0, "EUR", "5"});

        StatementFrameSetup setup(book.path, "2024", "2024-06-15", "2024-06-20");
        setup.rowColours = true;
        setup.dataFolder = book.folder.Drive('C') + "/Quendrix/";
        Accounts* f = OpenStatementFrame(setup);
        frame = f;
        f->GeneralDatabase->Open(generalPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        f->General.shareCatalog = ReadShareCatalog(general);
        f->General.databaseFileList = ListDatabaseFiles(book.folder.Root());
        f->DataFolderName = "Quendrix";
        f->ApplicationFont = f->FrameFont;
        f->HeaderFont = f->FrameFont;
        for (const char* name : {"Compte courant", "PEA", "CTO", "Livret"}) {
            f->SharedLists.accountNames.Add(name);
            f->SharedLists.accountTypes.Add(wxString(name) == "PEA" || wxString(name) == "CTO"
                                                ? "Stocks"
                                                : (wxString(name) == "Livret" ? "Savings" : "Checking"));
        }
        f->SharedLists.shareAccounts.Add("PEA");
        f->SharedLists.shareAccounts.Add("CTO");
        f->SharedLists.categories.Add("Investments");
        f->SharedLists.categories.Add("Revenues:Dividends");
        PumpPending();
    }

    void TearDown() override { CloseStatementFrame(frame); }

    void AddShareAccount(const wxString& name, const wxString& associated) {
        book.AddAccount({name, "Stocks"});
        wxSQLite3Statement st = book.db.PrepareStatement(
            "INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched, CompteAssocie) "
            "VALUES (?, 'Stocks', 1, 'Y', 'N', ?)");
        st.Bind(1, name);
        st.Bind(2, associated);
        st.ExecuteUpdate();
    }

    void ClickAccountsButton() {
        wxCommandEvent click(wxEVT_BUTTON, frameid::AccountsButton);
        click.SetEventObject(frame->AccountsButton);
        frame->ProcessWindowEvent(click);
    }
    void ClickReorder() {
        wxCommandEvent click(wxEVT_BUTTON, frame->ReorderButton->GetId());
        click.SetEventObject(frame->ReorderButton);
        frame->ProcessWindowEvent(click);
    }
    std::vector<wxString> Column(int column) {
        std::vector<wxString> cells;
        for (long i = 0; i < frame->StatementList->GetLineCount(); ++i)
            cells.push_back(frame->StatementList->GetCell(i, column));
        return cells;
    }
    long Nombre(const wxString& share = "ACME") {
        wxSQLite3Statement st = general.PrepareStatement("SELECT Nombre FROM Titres WHERE Nom = ?");
        st.Bind(1, share);
        return st.ExecuteScalar();
    }
    // A purchase recorded as the dialog records it.
    // An operation recorded as the dialog records it.
    ShareRecordOutcome Record(ShareOperationKind kind, const wxString& account, const wxString& date,
                              const char* quantity, const char* cost, const char* fees,
                              const wxString& note = wxString()) {
        ShareOperationRow row;
        row.compte = account;
        row.dateOperation = date;
        row.operation = ShareOperationName(kind);
        row.titre = "ACME";
        row.categorie = "Investments";
        row.note = note;
        EXPECT_TRUE(FillShareAmounts(kind, quantity, cost, fees, "", row));
        return RecordShareOperation(book.db, general, row, "Compte courant");
    }
    ShareRecordOutcome Buy(const wxString& account, const wxString& date, const char* quantity,
                           const char* cost, const char* fees, const wxString& note = wxString()) {
        return Record(ShareOperationKind::Buy, account, date, quantity, cost, fees, note);
    }

    void ClickNewTransaction() {
        wxCommandEvent click(wxEVT_BUTTON, frameid::NewTransactionButton);
        click.SetEventObject(frame->NewTransactionButton);
        frame->ProcessWindowEvent(click);
    }
    // The title the header should read: the current account's balance taken from its rows.
    wxString ExpectedTitle() {
        const wxLongLong cents = book.db.ExecuteScalar(
            "SELECT (SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Compte courant') + "
            "COALESCE(SUM(CASE WHEN DebitCredit = 'D' THEN -Montant ELSE Montant END), 0) FROM Mouvements "
            "WHERE Compte = 'Compte courant'");
        return "(Associated current account: Compte courant - balance: " +
               Cents64ToAmountText(cents.GetValue(), true) + " (EUR))";
    }


    // A real right click on a line of the statement at x (list coordinates); returns once the
    // main window has handled it, with what the row menu offered and the item the user takes.
    void RealRightClick(long line, int x, int menuChoice = wxID_NONE) {
        TransactionListCtrl* list = frame->StatementList;
        // Where the line is on the screen now: a layout the display left pending may still move it.
        auto target = [list, line, x] {
            wxRect rect;
            list->GetItemRect(line, rect);
            return list->ClientToScreen(wxPoint(x, rect.y + rect.height / 2));
        };
        const RowMenuPicker previous = SetRowMenuPicker([this, menuChoice](wxWindow*, wxMenu& menu, const wxPoint&) {
            std::vector<wxString> labels;
            for (wxMenuItem* item : menu.GetMenuItems())
                labels.push_back(item->GetItemLabelText());
            menus.push_back(labels);
            return menuChoice;
        });
        int clicks = 0;
        auto count = [&clicks, line](wxListEvent& event) {
            if (event.GetIndex() == line) ++clicks;
            event.Skip();
        };
        list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, count);
        wxUIActionSimulator mouse;
        wxPoint at = target();
        mouse.MouseMove(at);
        EXPECT_TRUE(PumpUntil([&] {
            const wxPoint now = target();
            if (now != at) {
                at = now;
                mouse.MouseMove(at);
                return false;
            }
            return wxGetMousePosition() == at;
        }));
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&clicks] { return clicks > 0; }, 10000)) << "the right click did not arrive";
        list->Unbind(wxEVT_LIST_ITEM_RIGHT_CLICK, count);
        SetRowMenuPicker(previous);
    }
    wxString StoredMark(const wxString& ordinal) {
        const std::optional<ShareOperationRow> row = ReadShareOperation(book.db, ordinal);
        return row ? row->rapprochement : wxString("(none)");
    }
    // The share operation dialog's data for PEA, as the statement's opener gives it.
    MouvementCTDTX DialogData() {
        MouvementCTDTX data;
        data.YearDb = &book.db;
        data.GeneralDb = &general;
        data.ShareAccount = "PEA";
        data.CashAccount = "Compte courant";
        data.ExerciseFirstYear = data.ExerciseLastYear = 2024;
        data.DisplayWidth = 1920;
        dialogShares = wxArrayString();
        dialogShares.Add("ACME");
        dialogShares.Add("zeta");
        dialogCategories = wxArrayString();
        dialogCategories.Add("Investments");
        dialogCategories.Add("Revenues:Dividends");
        dialogAccounts = wxArrayString();
        dialogAccounts.Add("PEA");
        dialogAccounts.Add("CTO");
        data.ShareNames = &dialogShares;
        data.Categories = &dialogCategories;
        data.ShareAccounts = &dialogAccounts;
        data.YearFiles = ListDatabaseFiles(book.folder.Root());
        data.DataFolderName = "Quendrix";
        return data;
    }
    wxArrayString dialogShares, dialogCategories, dialogAccounts;
    std::vector<std::vector<wxString>> menus;

    StatementBook book;
    wxString generalPath;
    wxSQLite3Database general;
    wxWeakRef<Accounts> frame;
};

// The date, share, operation and category of an entry, given as a user gives them.
void FillEntry(MouvementCT* d, const wxString& date, const wxString& share, const wxString& operation) {
    d->TakeDate(date);
    ChooseInList(d->ShareList, share);
    ChooseInList(d->OperationList, operation);
}

void ChooseCategory(MouvementCT* d, const wxString& name) {
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = d->CategoryTree->GetRootItem();
    for (wxTreeItemId item = d->CategoryTree->GetFirstChild(root, cookie); item.IsOk();
         item = d->CategoryTree->GetNextChild(root, cookie)) {
        if (d->CategoryTree->GetItemText(item) == name) {
            d->CategoryTree->SelectItem(item);
            return;
        }
    }
    ADD_FAILURE() << "no category " << name.utf8_str().data();
}

TEST_F(ShareStatement, TheAccountsButtonShowsShareAndCashAccountsWithTheirOwnHeader) {
    Buy("PEA", "2024-03-01", "10", "100000", "500");
    book.db.ExecuteUpdate(
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
        "Frais, "
        "Cours, Categorie, Rapprochement, Note, Dividends) VALUES "
        "(50, 'PEA', '2024-02-01', 'Sell', 'ZETA', -25, 50000, 0, 20, 'Investments', 'r', '', ''), "
        "(51, 'PEA', '2024-04-01', 'Dividends', 'ACME', '', '', '', '', 'Revenues:Dividends', '', '', 2500)");
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));
    EXPECT_TRUE(f->SharesStatementShown);
    EXPECT_FALSE(f->CashStatementShown);
    EXPECT_EQ(f->DisplayedAccount, "PEA");
    EXPECT_FALSE(f->QueryButton->IsEnabled());
    EXPECT_TRUE(f->ValidateReconButton->IsEnabled());
    // The purchase's cash twin is in the associated account's balance: 5000,00 - 1005,00.
    EXPECT_EQ(f->AccountTitleText->GetLabel(),
              "(Associated current account: Compte courant - balance: 3995,00 (EUR))");
    // Grouped by share, then by date.
    EXPECT_EQ(Column(2), (std::vector<wxString>{"ACME", "ACME", "ZETA"}));
    EXPECT_EQ(Column(3), (std::vector<wxString>{"10", "", "-25"})); // a sale as stored
    EXPECT_EQ(Column(10), (std::vector<wxString>{"", "25,00", ""}));
    EXPECT_EQ(f->StatementList->GetLineBackground(0), wxColour(140, 240, 140));
    EXPECT_EQ(f->StatementList->GetLineBackground(1), wxColour(220, 255, 220));
    SaveScreenshotIfAsked("share-statement");

    // Reorder: by date, then share.
    ClickReorder();
    EXPECT_EQ(Column(1), (std::vector<wxString>{"01-02-2024", "01-03-2024", "01-04-2024"}));
    EXPECT_EQ(Column(0)[0], "50");

    // Another share account without operations (the unvalidated mark is left as it is), then a
    // cash account.
    wxTEST_DIALOG(ClickAccountsButton(), ExpectMessage(wxNO), wxExpectModal<ChoixCompte>("CTO"),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n "));
    EXPECT_EQ(f->DisplayedAccount, "CTO");
    EXPECT_FALSE(f->ReorderButton->IsEnabled());
    EXPECT_EQ(f->StatementList->GetLineCount(), 0);
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Livret"),
                  ExpectMessage(wxOK).Optional());
    EXPECT_EQ(f->DisplayedAccount, "Livret");
    EXPECT_FALSE(f->SharesStatementShown);
    EXPECT_TRUE(f->CashStatementShown);
}

TEST_F(ShareStatement, NewOperationThroughTheStatementRecordsItAndRefills) {
    Accounts* f = frame.get();
    Buy("PEA", "2024-02-01", "1", "1000", "0", "earlier");
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));
    ASSERT_EQ(f->StatementList->GetLineCount(), 1);

    int result = 0;
    wxTEST_DIALOG(
        result = f->OpenShareOperationDialog(-1), ExpectScripted<MouvementCT>([](MouvementCT* d) {
            EXPECT_EQ(d->GetTitle(), "PEA");
            EXPECT_FALSE(d->OkButton->IsEnabled());
            EXPECT_TRUE(d->OperationList->IsEnabled());
            FillEntry(d, "2024-03-01", "ACME", "Buy");
            // The category manager, opened as picker, hands back what was added in it.
            EXPECT_TRUE(d->CategoryManagerButton->IsShown());
            ClickButton(d->CategoryManagerButton);
            EXPECT_EQ(d->CategoryText->GetValue(), "Investments:Funds");
            d->QuantityText->SetValue("10");
            d->CostText->SetValue("1000,00");
            EXPECT_FALSE(d->OkButton->IsEnabled());
            d->FeesText->SetValue("5,00");
            EXPECT_TRUE(d->OkButton->IsEnabled());
            return d->Commit();
        }),
        ExpectScripted<Categories>([](Categories* c) {
            EXPECT_TRUE(c->DTX.PickerMode);
            c->DTX.ChosenCategory = "Investments:Funds";
            return wxID_OK;
        }),
        ExpectMessage(wxOK,
                      "A cash transaction with amount of 1005,00 and note '10 ACME' was recorded in "
                      "account 'Compte courant'",
                      "Message"));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Column(1), (std::vector<wxString>{"01-02-2024", "01-03-2024"}));
    EXPECT_EQ(Column(6)[1], "1000,00");
    EXPECT_EQ(Nombre(), 11);
    EXPECT_EQ(f->General.heldShares.HeldCount, 1);
    EXPECT_EQ(
        book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Note = '10 ACME' AND Montant = 100500 "
                              "AND Categorie = 'Shares bought'"),
        1);

    // The same again with the same note is refused and writes nothing.
    wxTEST_DIALOG(
        result = f->OpenShareOperationDialog(-1), ExpectScripted<MouvementCT>([](MouvementCT* d) {
            FillEntry(d, "2024-03-01", "ACME", "Buy");
            ClickButton(d->CategoryManagerButton);
            d->QuantityText->SetValue("10");
            d->CostText->SetValue("1000,00");
            d->FeesText->SetValue("5,00");
            return d->Commit();
        }),
        ExpectScripted<Categories>([](Categories* c) {
            c->DTX.ChosenCategory = "Investments:Funds";
            return wxID_OK;
        }),
        ExpectMessage(wxOK, "There is already an identical transaction in this account.\n\nIf this is a new "
                            "transation, include a distinctive note."));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Nombre(), 11);
    EXPECT_EQ(f->StatementList->GetLineCount(), 2);
}

TEST_F(ShareStatement, ModifyOpensOnTheStoredRowWithItsOperationFixed) {
    general.ExecuteUpdate("UPDATE Titres SET Nombre = 30 WHERE Nom = 'ACME'");
    Record(ShareOperationKind::Sell, "PEA", "2024-03-01", "10", "150000", "500");
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));

    wxTEST_DIALOG(f->OpenShareOperationDialog(0), ExpectScripted<MouvementCT>([](MouvementCT* d) {
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      EXPECT_FALSE(d->OperationList->IsEnabled());
                      EXPECT_EQ(d->OperationText->GetValue(), "Sell");
                      EXPECT_EQ(d->DateText->GetValue(), "01-03-2024");
                      EXPECT_EQ(d->QuantityText->GetValue(), "10");
                      EXPECT_EQ(d->CostText->GetValue(), "1500,00");
                      EXPECT_EQ(d->FeesText->GetValue(), "5,00");
                      d->QuantityText->SetValue("12");
                      return d->Commit();
                  }),
                  ExpectMessage(wxOK, "The cash transaction was also modified", "Message"));
    EXPECT_EQ(Column(3), std::vector<wxString>{"-12"});
    EXPECT_EQ(Nombre(), 18);
}

TEST_F(ShareStatement, TheDialogAsksForWhatEachOperationNeeds) {
    MouvementCT dialog(nullptr, "Stocks account operation");
    dialog.Data.CopyFrom(DialogData());
    const int result = RunModal(dialog, [&dialog] {
        MouvementCT* d = &dialog;
        EXPECT_FALSE(d->OkButton->IsEnabled());
        EXPECT_EQ(d->DateText->GetValue(), "");
        FillEntry(d, "2024-05-10", "zeta", "Dividends");
        EXPECT_EQ(d->ShareText->GetValue(), "ZETA");
        EXPECT_EQ(d->QuantityLabel->GetLabel(), "Total amount");
        EXPECT_FALSE(d->CostText->IsShown());
        EXPECT_FALSE(d->FeesText->IsShown());
        EXPECT_EQ(d->CategoryText->GetValue(), "Revenues:Dividends");
        d->QuantityText->SetValue("25,00");
        EXPECT_TRUE(d->OkButton->IsEnabled());

        // Back to a purchase: cost and fees under their own labels, and needed again.
        ChooseInList(d->OperationList, "Buy");
        EXPECT_EQ(d->QuantityLabel->GetLabel(), "Number of shares");
        EXPECT_TRUE(d->CostText->IsShown());
        EXPECT_TRUE(d->FeesText->IsShown());
        EXPECT_FALSE(d->OkButton->IsEnabled());
        for (const char* typed : {"1.5", "-5", "a"}) {
            d->QuantityText->ChangeValue("7");
            wxCommandEvent text(wxEVT_TEXT, d->QuantityText->GetId());
            text.SetEventObject(d->QuantityText);
            d->QuantityText->GetEventHandler()->ProcessEvent(text);
            wxTEST_DIALOG(d->QuantityText->SetValue(typed),
                          ExpectMessage(wxOK, "Must be a number", "Message"));
            EXPECT_EQ(d->QuantityText->GetValue(), "7") << typed;
        }
        // A quantity of 0 gives no price: OK stays disabled.
        ChooseCategory(d, "Investments");
        d->CostText->SetValue("100,00");
        d->FeesText->SetValue("0");
        EXPECT_TRUE(d->OkButton->IsEnabled());
        d->QuantityText->SetValue("0");
        EXPECT_FALSE(d->OkButton->IsEnabled());
        d->QuantityText->SetValue("4");
        SaveScreenshotIfAsked("share-operation-dialog");

        // A no-cost operation fixes its category; the tree no longer changes it.
        ChooseInList(d->OperationList, "No-cost shares addition");
        EXPECT_EQ(d->CategoryText->GetValue(), "No-cost shares addition");
        EXPECT_EQ(d->CostLabel->GetLabel(), "Value");
        EXPECT_FALSE(d->FeesText->IsShown());
        ChooseCategory(d, "Investments");
        EXPECT_EQ(d->CategoryText->GetValue(), "No-cost shares addition");
        ClickButton(d->CancelButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres"), 0);
}

TEST_F(ShareStatement, DeleteAndMoveOfAShareRow) {
    Buy("PEA", "2024-03-01", "10", "100000", "500");
    const ShareRecordOutcome second = Buy("PEA", "2024-03-02", "10", "120000", "0");
    Buy("PEA", "2024-03-03", "1", "29", "0");
    Buy("PEA", "2024-03-04", "2", "2000", "0");
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));
    ASSERT_EQ(f->StatementList->GetLineCount(), 4);

    // The second purchase: its cash row goes, the average cost and the quantity come back.
    wxTEST_DIALOG(
        f->DeleteOrMoveShareRow(1), ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* d) {
            EXPECT_EQ(d->Texts[1]->GetValue(), "ACME");
            EXPECT_EQ(d->Texts[2]->GetValue(), "10");
            EXPECT_TRUE(d->MoveButton->IsEnabled());
            return kMoveOrDeleteDelete;
        }),
        ExpectMessage(wxOK, "The corresponding transaction in account 'Compte courant' was also deleted.\n\n",
                      "Message"));
    EXPECT_EQ(Nombre(), 13);
    EXPECT_EQ(general.ExecuteScalar("SELECT NombrePamp FROM Titres WHERE Nom = 'ACME'"), 13);
    EXPECT_FALSE(ReadShareOperation(book.db, second.row.ordinal));
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Montant = 120000"), 0);
    EXPECT_EQ(Column(1), (std::vector<wxString>{"01-03-2024", "03-03-2024", "04-03-2024"}));
    EXPECT_EQ(f->StatementList->GetLineBackground(1), wxColour(220, 255, 220));
    EXPECT_EQ(f->StatementList->GetLineBackground(2), wxColour(140, 240, 140));

    // A purchase whose cash row was changed meanwhile stays, with its cash row.
    book.db.ExecuteUpdate("UPDATE Mouvements SET Montant = 100400 WHERE Montant = 100500");
    wxTEST_DIALOG(
        f->DeleteOrMoveShareRow(0),
        ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement*) { return kMoveOrDeleteDelete; }),
        ExpectMessage(wxOK, "Delete of corresponding cash transaction failed.\n\nNothing was deleted.",
                      "Delete stocks transaction"));
    EXPECT_EQ(f->StatementList->GetLineCount(), 3);
    EXPECT_EQ(Nombre(), 13);

    // Moved to the other share account: same number, its cash row untouched.
    const wxString moved = f->StatementList->GetCell(1, 0);
    const int cashRows = book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements");
    wxTEST_DIALOG(f->DeleteOrMoveShareRow(1),
                  ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* d) {
                      d->Data.TargetAccount = "CTO";
                      return kMoveOrDeleteMove;
                  }),
                  ExpectMessage(wxOK, "Transaction transferred to account 'CTO'\n\n", "Message"));
    EXPECT_EQ(ReadShareOperation(book.db, moved)->compte, "CTO");
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), cashRows);
    EXPECT_EQ(Column(1), (std::vector<wxString>{"01-03-2024", "04-03-2024"}));
    EXPECT_EQ(f->StatementList->GetLineBackground(1), wxColour(220, 255, 220));
}

// Everything the right click offers on a share statement, driven by the pointer: the mark of the
// "Rec" column, its validation, and the row menu's Modify and Delete/Move with the cash side; the
// total of a selection.
TEST_F(ShareStatement, RealRightClicksTickModifyDeleteMoveAndTotalShareRows) {
    general.ExecuteUpdate("UPDATE Titres SET Nombre = 20, NombrePamp = 20, PAMP = 5000 WHERE Nom = 'ACME'");
    const ShareRecordOutcome sale = Record(ShareOperationKind::Sell, "PEA", "2024-04-01", "4", "60000", "200");
    ShareOperationRow dividendRow;
    dividendRow.compte = "PEA";
    dividendRow.dateOperation = "2024-05-01";
    dividendRow.operation = ShareOperationName(ShareOperationKind::Dividends);
    dividendRow.titre = "ACME";
    dividendRow.categorie = "Revenues:Dividends";
    ASSERT_TRUE(FillShareAmounts(ShareOperationKind::Dividends, "", "", "", "2500", dividendRow));
    const ShareRecordOutcome dividend = RecordShareOperation(book.db, general, dividendRow, "Compte courant");
    // What the share was before the purchase, which a deletion of the purchase gives back.
    const wxString beforePurchase =
        general.ExecuteQuery("SELECT Nombre || '/' || NombrePamp || '/' || PAMP FROM Titres WHERE Nom = 'ACME'")
            .GetAsString(0);
    const ShareRecordOutcome purchase = Buy("PEA", "2024-03-01", "10", "100000", "500");
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));
    ASSERT_EQ(Column(0), (std::vector<wxString>{purchase.row.ordinal, sale.row.ordinal, dividend.row.ordinal}));
    const int recX = (f->RecColumnLeft + f->RecColumnRight) / 2;
    // Each click of the row menu a little further right: two clicks at one place in quick
    // succession would make a double click.
    const int dateX = 10;

    // In "Rec": the sale is ticked "r" in the share table, and no menu or message follows.
    wxTEST_DIALOG(RealRightClick(1, recX), ExpectNoDialog());
    EXPECT_EQ(StoredMark(sale.row.ordinal), "r");
    EXPECT_EQ(f->StatementList->GetCell(1, 9), "r");
    EXPECT_TRUE(menus.empty());
    EXPECT_TRUE(f->ValidateReconButton->IsEnabled());

    // Validation turns it into "R"; the current account still holds unreconciled rows, so nothing
    // says that every account is reconciled.
    wxTEST_DIALOG(f->ValidateReconciliation(true), ExpectNoDialog());
    EXPECT_EQ(StoredMark(sale.row.ordinal), "R");
    EXPECT_EQ(f->StatementList->GetCell(1, 9), "R");
    EXPECT_FALSE(f->ValidateReconButton->IsEnabled());

    // The total of two selected rows adds their costs.
    for (long line : {0L, 1L})
        f->StatementList->SetItemState(line, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxTEST_DIALOG(
        RealRightClick(0, dateX),
        ExpectMessage(wxOK,
                      "Total = -1600,00 \n\nTotal debits = 1600,00 \nTotal credits = 0,00 \n\nClick any "
                      "line to remove selection",
                      "Message"));
    EXPECT_TRUE(menus.empty());
    for (long line : {0L, 1L})
        f->StatementList->SetItemState(line, 0, wxLIST_STATE_SELECTED);

    // Modify: the purchase opens in the share operation dialog; 12 shares for 1200,00 are stored
    // and the title's current account balance follows the new cash side.
    const wxString titleBefore = f->AccountTitleText->GetLabel();
    wxTEST_DIALOG(RealRightClick(0, dateX + 30, frameid::ModifyRow), ExpectScripted<MouvementCT>([](MouvementCT* d) {
                      EXPECT_EQ(d->QuantityText->GetValue(), "10");
                      d->QuantityText->SetValue("12");
                      d->CostText->SetValue("1200,00");
                      return d->Commit();
                  }),
                  ExpectMessage(wxOK, "The cash transaction was also modified", "Message"));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<wxString>{"Modify/Repeat", "Delete/Move"}));
    EXPECT_EQ(ReadShareOperation(book.db, purchase.row.ordinal)->nombre, "12");
    EXPECT_EQ(Column(3)[0], "12");
    EXPECT_EQ(f->AccountTitleText->GetLabel(), ExpectedTitle());
    EXPECT_NE(f->AccountTitleText->GetLabel(), titleBefore);

    // The view shows a sale's quantity without its sign; Abandon leaves the row.
    wxTEST_DIALOG(RealRightClick(1, dateX + 45, frameid::DeleteOrMoveRow),
                  ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* d) {
                      EXPECT_EQ(d->Texts[2]->GetValue(), "4");
                      return kMoveOrDeleteAbandon;
                  }));
    EXPECT_EQ(Column(0).size(), 3u);

    // Delete: the purchase goes with its cash side, and the share is as it was before it.
    const int cashRows = book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Compte courant'");
    wxTEST_DIALOG(RealRightClick(0, dateX + 60, frameid::DeleteOrMoveRow),
                  ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* d) {
                      EXPECT_EQ(d->Texts[2]->GetValue(), "12");
                      return kMoveOrDeleteDelete;
                  }),
                  ExpectMessage(wxOK, "The corresponding transaction in account 'Compte courant' was also deleted.\n\n",
                                "Message"));
    EXPECT_FALSE(ReadShareOperation(book.db, purchase.row.ordinal));
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Compte courant'"), cashRows - 1);
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Note = '12 ACME'"), 0);
    EXPECT_EQ(general.ExecuteQuery("SELECT Nombre || '/' || NombrePamp || '/' || PAMP FROM Titres WHERE Nom = 'ACME'")
                  .GetAsString(0),
              beforePurchase);
    EXPECT_EQ(Column(0), (std::vector<wxString>{sale.row.ordinal, dividend.row.ordinal}));
    EXPECT_EQ(f->AccountTitleText->GetLabel(), ExpectedTitle());

    // Move: the dividend goes to the other share account; its cash side stays where it is.
    wxTEST_DIALOG(RealRightClick(1, dateX + 90, frameid::DeleteOrMoveRow),
                  ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* d) {
                      d->Data.TargetAccount = "CTO";
                      return kMoveOrDeleteMove;
                  }),
                  ExpectMessage(wxOK, "Transaction transferred to account 'CTO'\n\n", "Message"));
    EXPECT_EQ(ReadShareOperation(book.db, dividend.row.ordinal)->compte, "CTO");
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Compte courant'"), cashRows - 1);
    EXPECT_EQ(Column(0), std::vector<wxString>{sale.row.ordinal});
    SaveScreenshotIfAsked("share-statement-after-right-clicks");
}

TEST_F(ShareStatement, SharesHistoryShowsTheRunningAverageCostOfTheChosenAccount) {
    Buy("PEA", "2024-03-01", "10", "100000", "500");
    Record(ShareOperationKind::Sell, "PEA", "2024-03-05", "5", "60000", "0");
    Buy("PEA", "2024-03-09", "10", "120000", "0");
    Buy("CTO", "2024-04-01", "1", "5000", "0");
    Accounts* f = frame.get();
    f->DataFolder = wxFileName(book.path).GetPath() + "/";
    f->DataFolderName = "Quendrix";

    wxCommandEvent menu(wxEVT_MENU, frameid::SharesHistory);
    wxTEST_DIALOG(f->ProcessWindowEvent(menu), wxExpectModal<ChoixCompte>("PEA"),
                  ExpectScripted<SharesAccountHistory>([](SharesAccountHistory* d) {
                      EXPECT_TRUE(d->GetTitle().EndsWith(": PEA"));
                      wxGrid* grid = d->Grid();
                      EXPECT_EQ(grid->GetNumberRows(), 3);
                      EXPECT_EQ(grid->GetCellValue(0, 11), "100,50");
                      EXPECT_EQ(grid->GetCellValue(1, 11), "");
                      // An operation without dividend shows none, not "0,00".
                      EXPECT_EQ(grid->GetCellValue(0, 9), "");
                      // Sales leave the average alone: it weighs every share acquired.
                      EXPECT_EQ(grid->GetCellValue(2, 11), "110,25");
                      return wxID_OK;
                  }));

    // Every account of every yearly file, in a window looked at.
    wxArrayString files, shares;
    files.Add(generalPath);
    files.Add(book.path);
    shares.Add("ACME");
    SharesAccountHistoryDTX data;
    data.YearDatabase = &book.db;
    data.Account = "All stock accounts";
    data.DatabaseFiles = &files;
    data.ShareNames = &shares;
    SharesAccountHistory dialog(nullptr, "Shares history");
    dialog.Data().CopyFrom(data);
    RunModal(dialog, [&dialog] {
        EXPECT_EQ(dialog.Grid()->GetNumberRows(), 4);
        EXPECT_TRUE(dialog.GetTitle().EndsWith(": All stock accounts"));
        SaveScreenshotIfAsked("shares-history");
        dialog.EndModal(wxID_OK);
    });
}

TEST_F(ShareStatement, AShareAccountWithoutCurrentAccountIsShownOnlyOnceItHasOne) {
    book.db.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = '' WHERE Compte = 'CTO'");
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n "));
    ASSERT_EQ(f->DisplayedAccount, "PEA");
    // The account dialog abandoned: the previous statement stays.
    wxTEST_DIALOG(
        ClickAccountsButton(), wxExpectModal<ChoixCompte>("CTO"),
        ExpectMessage(wxOK, "Before using this account, an associated current account must be defined\n\n "),
        ExpectScripted<Compte>([](Compte*) { return wxID_CANCEL; }),
        ExpectMessage(wxOK, "Before using this account, an associated current account must be defined\n "));
    EXPECT_EQ(f->DisplayedAccount, "PEA");
    EXPECT_TRUE(f->SharesStatementShown);
    EXPECT_TRUE(f->NewTransactionButton->IsShown());
}

// An inactive share account is shown as an inactive cash account is: "(Inactive)" after its name,
// no new operation and no validation of its marks. Its own flag counts, not its current account's.
TEST_F(ShareStatement, AnInactiveShareAccountIsShownInactive) {
    book.db.ExecuteUpdate(
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
        "Frais, Cours, Categorie, Rapprochement, Note, Dividends) VALUES "
        "(50, 'PEA', '2024-02-01', 'Buy', 'ACME', 5, 50000, 0, 100, 'Investments', 'r', '', '')");
    const struct {
        const char* shareFlag;
        const char* cashFlag;
        const char* name;
        bool active;
    } cases[] = {
        {"N", "Y", "PEA (Inactive)", false}, {"Y", "N", "PEA", true}, {"N", "N", "PEA (Inactive)", false}};
    Accounts* f = frame.get();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shareFlag) + c.cashFlag);
        wxSQLite3Statement share =
            book.db.PrepareStatement("UPDATE ComptesTitres SET Modifiable = ? WHERE Compte = 'PEA'");
        share.Bind(1, c.shareFlag);
        share.ExecuteUpdate();
        wxSQLite3Statement cash = book.db.PrepareStatement(
            "UPDATE ComptesCourants SET Modifiable = ? WHERE Compte = 'Compte courant'");
        cash.Bind(1, c.cashFlag);
        cash.ExecuteUpdate();
        // Another account first, so that each case is a display of its own.
        // (The tick left unvalidated is kept.)
        wxTEST_DIALOG(ClickAccountsButton(), ExpectMessage(wxNO).Optional(),
                      wxExpectModal<ChoixCompte>("Livret"), ExpectMessage(wxOK).Optional());
        wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));
        ASSERT_EQ(f->DisplayedAccount, "PEA");
        EXPECT_EQ(f->AccountNameText->GetLabel(), c.name);
        EXPECT_EQ(f->NewTransactionButton->IsEnabled(), c.active);
        EXPECT_EQ(f->ValidateReconButton->IsEnabled(), c.active); // one row is ticked "r"
        EXPECT_EQ(f->AccountActive, c.active);
        if (!c.active) wxTEST_DIALOG(ClickNewTransaction(), ExpectMessage(wxOK, "Account is not modifiable"));
    }
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres"), 1);
}

// The operation's calendar opens on the main window's day (15 June 2024 here), whatever the
// computer's clock says.
TEST_F(ShareStatement, TheOperationsCalendarOpensOnTheMainWindowsDay) {
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n "));
    ASSERT_EQ(f->TodayIso, "2024-06-15");
    wxString shown;
    wxTEST_DIALOG(f->OpenShareOperationDialog(-1), ExpectScripted<MouvementCT>([&shown](MouvementCT* d) {
                      shown = d->Calendar->GetDate().FormatISODate();
                      return int(wxID_CANCEL);
                  }));
    EXPECT_EQ(shown, "2024-06-15");
}

// Every share operation moves money in the current account: the title's balance follows each one,
// and a sale's quantity shows as stored, negative.
TEST_F(ShareStatement, TheHeaderFollowsEachOperationAndASaleShowsItsStoredQuantity) {
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n "));
    EXPECT_EQ(f->AccountTitleText->GetLabel(),
              "(Associated current account: Compte courant - balance: 5000,00 (EUR))");
    // Nothing held yet: the opening leaves the portfolio item off.
    ASSERT_FALSE(f->General.sharesPortfolioEnabled);
    f->MenuBar->Enable(frameid::SharesPortfolio, false);

    wxTEST_DIALOG(ClickNewTransaction(), ExpectScripted<MouvementCT>([](MouvementCT* d) {
                      FillEntry(d, "2024-03-01", "ACME", "Buy");
                      ChooseCategory(d, "Investments");
                      d->QuantityText->SetValue("10");
                      d->CostText->SetValue("1000,00");
                      d->FeesText->SetValue("5,00");
                      return d->Commit();
                  }),
                  ExpectMessage(wxOK));
    EXPECT_EQ(f->AccountTitleText->GetLabel(),
              "(Associated current account: Compte courant - balance: 3995,00 (EUR))");
    // The first purchase offers the portfolio at once, without a restart.
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::SharesPortfolio));
    SaveScreenshotIfAsked("share-statement-after-buy");

    wxTEST_DIALOG(ClickNewTransaction(), ExpectScripted<MouvementCT>([](MouvementCT* d) {
                      FillEntry(d, "2024-04-01", "ACME", "Sell");
                      ChooseCategory(d, "Investments");
                      d->QuantityText->SetValue("5");
                      d->CostText->SetValue("600,00");
                      d->FeesText->SetValue("5,00");
                      return d->Commit();
                  }),
                  ExpectMessage(wxOK));
    // The sale brings 600,00 less 5,00 of fees.
    EXPECT_EQ(f->AccountTitleText->GetLabel(),
              "(Associated current account: Compte courant - balance: 4590,00 (EUR))");
    EXPECT_EQ(f->AccountTitleText->GetLabel(), ExpectedTitle());
    EXPECT_EQ(Column(5), (std::vector<wxString>{"Buy", "Sell"}));
    EXPECT_EQ(Column(3), (std::vector<wxString>{"10", "-5"}));
    EXPECT_EQ(book.db.ExecuteScalar("SELECT Nombre FROM MouvementsTitres WHERE Operation = 'Sell'"), -5);
    SaveScreenshotIfAsked("share-statement-after-sell");

    wxTEST_DIALOG(ClickNewTransaction(), ExpectScripted<MouvementCT>([](MouvementCT* d) {
                      FillEntry(d, "2024-05-01", "ACME", "Dividends");
                      d->QuantityText->SetValue("25,00");
                      return d->Commit();
                  }),
                  ExpectMessage(wxOK).Optional());
    EXPECT_EQ(f->AccountTitleText->GetLabel(), ExpectedTitle());
    EXPECT_EQ(Column(3), (std::vector<wxString>{"10", "-5", ""}));

    // The deletion of the dividend takes its cash side away: the title follows too.
    const wxString beforeDeletion = f->AccountTitleText->GetLabel();
    ASSERT_EQ(Column(5)[2], "Dividends");
    wxTEST_DIALOG(f->DeleteOrMoveShareRow(2), ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement*) {
                      return kMoveOrDeleteDelete;
                  }),
                  ExpectMessage(wxOK));
    EXPECT_EQ(f->AccountTitleText->GetLabel(), ExpectedTitle());
    EXPECT_NE(f->AccountTitleText->GetLabel(), beforeDeletion);
}

// The decimal point chosen in the preferences reaches every figure of the header, the hint's opening
// balance and the associated account's balance among them, and the share statement's quotes, each
// shown as an amount whatever form its writer stored; a zero balance reads as one.
TEST_F(ShareStatement, TheHeaderAndTheQuotesFollowTheDecimalPointChosen) {
    book.AddAccount({"Vide", "Checking", 0});
    AddShareAccount("Titres vides", "Vide");
    book.db.ExecuteUpdate(
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
        "Frais, Cours, Categorie, Rapprochement, Note, Dividends) VALUES "
        "(60, 'PEA', '2024-02-01', 'Buy', 'ACME', 10, 110000, 0, '110.0', 'Investments', '', '', ''), "
        "(61, 'PEA', '2024-02-02', 'Buy', 'ACME', 2, 20100, 0, '100.500000', 'Investments', '', '', ''), "
        "(62, 'PEA', '2024-02-03', 'Buy', 'ZETA', 5, 56200, 0, '112,40', 'Investments', '', '', '')");
    book.db.ExecuteUpdate(
        "UPDATE ComptesCourants SET SoldeInitial = -1178581 WHERE Compte = 'Compte courant'");
    Accounts* f = frame.get();
    for (const char* name : {"Vide", "Titres vides"}) {
        f->SharedLists.accountNames.Add(name);
        f->SharedLists.accountTypes.Add(wxString(name) == "Vide" ? "Checking" : "Stocks");
    }
    f->SharedLists.shareAccounts.Add("Titres vides");
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Compte courant"),
                  ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_TRUE(f->BalancesHintText->GetLabel().StartsWith("(*) Year start balance (-11785,81)"));

    auto choose = [](bool point) {
        return ExpectScripted<Preferences>([point](Preferences* d) {
            (point ? d->PointRadio : d->CommaRadio)->SetValue(true);
            return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
        });
    };
    wxCommandEvent preferences(wxEVT_MENU, frameid::Preferences);
    wxTEST_DIALOG(f->ProcessWindowEvent(preferences), choose(true), ExpectMessage(wxOK).Optional());
    ASSERT_FALSE(f->General.preferences.separatorComma);
    EXPECT_TRUE(f->BalancesHintText->GetLabel().StartsWith("(*) Year start balance (-11785.81)"))
        << f->BalancesHintText->GetLabel();

    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"), ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "PEA");
    // The purchases were stored without their cash side: the balance is the opening one.
    EXPECT_EQ(f->AccountTitleText->GetLabel(),
              "(Associated current account: Compte courant - balance: -11785.81 (EUR))");
    EXPECT_EQ(Column(kShareColQuote), (std::vector<wxString>{"110.00", "100.50", "112.40"}));

    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Titres vides"),
                  ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "Titres vides");
    EXPECT_EQ(f->AccountTitleText->GetLabel(), "(Associated current account: Vide - balance: 0.00 (EUR))");

    // Back to the comma: the same figures with it.
    wxTEST_DIALOG(f->ProcessWindowEvent(preferences), choose(false), ExpectMessage(wxOK).Optional());
    EXPECT_EQ(f->AccountTitleText->GetLabel(), "(Associated current account: Vide - balance: 0,00 (EUR))");
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"), ExpectMessage(wxOK).Optional());
    EXPECT_EQ(Column(kShareColQuote), (std::vector<wxString>{"110,00", "100,50", "112,40"}));
}

// The message that names the cash side of an operation shows its amount with the decimal point
// chosen, as the dialog the amounts were typed in and the statement behind it.
TEST_F(ShareStatement, TheCashSideMessageFollowsTheDecimalPointChosen) {
    Accounts* f = frame.get();
    wxCommandEvent preferences(wxEVT_MENU, frameid::Preferences);
    wxTEST_DIALOG(f->ProcessWindowEvent(preferences), ExpectScripted<Preferences>([](Preferences* d) {
                      d->PointRadio->SetValue(true);
                      return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
                  }),
                  ExpectMessage(wxOK).Optional());
    ASSERT_FALSE(f->General.preferences.separatorComma);
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"), ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "PEA");

    wxTEST_DIALOG(
        ClickNewTransaction(), ExpectScripted<MouvementCT>([](MouvementCT* d) {
            FillEntry(d, "2024-03-01", "ACME", "Buy");
            ChooseCategory(d, "Investments");
            d->QuantityText->SetValue("10");
            d->CostText->SetValue("1000.00");
            d->FeesText->SetValue("5.00");
            return d->Commit();
        }),
        ExpectMessage(wxOK,
                      "A cash transaction with amount of 1005.00 and note '10 ACME' was recorded in "
                      "account 'Compte courant'",
                      "Message"));
    EXPECT_EQ(Column(6), (std::vector<wxString>{"1000.00"}));
}

// A share statement writes the hint under the balances itself: what a life insurance or another
// cash account left there (its opening balance) is gone; a cash account shown afterwards writes
// its own again, and its search explanation.
TEST_F(ShareStatement, TheHintsOfTheHeaderBelongToTheAccountShown) {
    book.AddAccount({"Vie", "Life Insurance", 1000000});
    frame->SharedLists.accountNames.Add("Vie");
    frame->SharedLists.accountTypes.Add("Life Insurance");
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Vie"), ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "Vie");
    EXPECT_TRUE(f->BalancesHintText->GetLabel().StartsWith("(*) Year start balance (10000,00)"));

    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"), ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "PEA");
    EXPECT_FALSE(f->BalancesHintText->GetLabel().Contains("Year start balance"));
    EXPECT_TRUE(f->BalancesHintText->GetLabel().StartsWith("Right click:"));
    EXPECT_EQ(f->SearchExplanationText->GetLabel(), "In Share name, Amounts,\n(full or partial)");
    EXPECT_TRUE(f->AccountTitleText->GetLabel().StartsWith("(Associated current account: Compte courant"));

    // A savings account next: none of the share statement's texts stays, its title neither.
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Livret"),
                  ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "Livret");
    EXPECT_EQ(f->AccountTitleText->GetLabel(), "");
    EXPECT_EQ(f->SearchExplanationText->GetLabel(), "In Parties, Amounts,\nNotes, (full or partial)");
    EXPECT_TRUE(f->BalancesHintText->GetLabel().StartsWith("(*) Year start balance (1000,00)"));

    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("Compte courant"),
                  ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    EXPECT_EQ(f->SearchExplanationText->GetLabel(), "In Parties, Amounts,\nNotes, (full or partial)");
    EXPECT_TRUE(f->BalancesHintText->GetLabel().StartsWith("(*) Year start balance (5000,00)"));
}

// Shares given by one share account to another, as a user gives them: New transaction on the
// statement, a share the account holds, "Account to account", the receiving account, the number of
// shares. Both statements show their side; no cash moves; the share's quantity and average cost stay.
// Deleted from the receiving account's statement, both sides go.
TEST_F(ShareStatement, AShareTransferIsRecordedFromTheDialogAndDeletedAsAPair) {
    Buy("PEA", "2024-03-01", "10", "100000", "500");
    const wxString shareBefore =
        general.ExecuteQuery("SELECT Nombre || '/' || NombrePamp || '/' || PAMP FROM Titres WHERE Nom = 'ACME'")
            .GetAsString(0);
    const int cashRows = book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements");
    Accounts* f = frame.get();
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));
    ASSERT_EQ(f->DisplayedAccount, "PEA");

    wxTEST_DIALOG(
        ClickNewTransaction(), ExpectScripted<MouvementCT>([](MouvementCT* d) {
            EXPECT_TRUE(d->AccountToAccountButton->IsShown());
            EXPECT_FALSE(d->AccountToAccountButton->IsEnabled());
            d->TakeDate("2024-05-02");
            // A share the account does not hold cannot be given.
            ChooseInList(d->ShareList, "ZETA");
            EXPECT_FALSE(d->AccountToAccountButton->IsEnabled());
            ChooseInList(d->ShareList, "ACME");
            EXPECT_TRUE(d->AccountToAccountButton->IsEnabled());
            ClickButton(d->AccountToAccountButton);
            EXPECT_EQ(d->OperationText->GetValue(), "Transfer sent");
            EXPECT_EQ(d->CategoryText->GetValue(), "Account to account transfer");
            EXPECT_EQ(d->CostLabel->GetLabel(), "Receiving account");
            EXPECT_EQ(d->CostText->GetValue(), "CTO");
            EXPECT_FALSE(d->CostText->IsEditable());
            EXPECT_FALSE(d->FeesText->IsShown());
            EXPECT_EQ(d->NoteText->GetValue(), "CTO");
            EXPECT_FALSE(d->OkButton->IsEnabled());
            // More than the account holds: said, and the dialog stays open for another number.
            d->QuantityText->SetValue("11");
            EXPECT_TRUE(d->OkButton->IsEnabled());
            EXPECT_EQ(d->Commit(), wxID_NONE);
            d->QuantityText->SetValue("4");
            return d->Commit();
        }),
        ExpectScripted<ChoixCompte>([](ChoixCompte* c) {
            EXPECT_EQ(c->GetTitle(), "Account to credit");
            // The other share accounts only.
            EXPECT_EQ(c->AccountList()->GetCount(), 1u);
            EXPECT_EQ(c->AccountList()->GetString(0), "CTO");
            ChooseInList(c->AccountList(), "CTO");
            return wxID_OK;
        }),
        ExpectMessage(wxOK, "Account 'PEA' holds 10 shares of ACME: no more can be transferred.", "Message"));
    EXPECT_EQ(Column(5), (std::vector<wxString>{"Buy", "Transfer sent"}));
    EXPECT_EQ(Column(3), (std::vector<wxString>{"10", "-4"}));
    EXPECT_EQ(Column(6)[1], "402,00"); // 4 shares at the average cost of 100,50
    EXPECT_EQ(Column(8)[1], "Account to account transfer");
    EXPECT_EQ(Column(11)[1], "CTO");
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), cashRows);
    EXPECT_EQ(general.ExecuteQuery("SELECT Nombre || '/' || NombrePamp || '/' || PAMP FROM Titres WHERE Nom = 'ACME'")
                  .GetAsString(0),
              shareBefore);
    ASSERT_EQ(f->General.heldShares.HeldCount, 1);
    EXPECT_EQ(f->General.heldShares.HeldQuantities[0], 10);
    EXPECT_EQ(book.db.ExecuteScalar("SELECT SUM(Nombre) FROM MouvementsTitres WHERE Compte = 'PEA' AND Titre = 'ACME'"), 6);
    SaveScreenshotIfAsked("share-transfer-sent");

    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("CTO"));
    ASSERT_EQ(f->DisplayedAccount, "CTO");
    EXPECT_EQ(Column(5), std::vector<wxString>{"Transfer received"});
    EXPECT_EQ(Column(3), std::vector<wxString>{"4"});
    EXPECT_EQ(Column(6), std::vector<wxString>{"402,00"});
    EXPECT_EQ(Column(11), std::vector<wxString>{"PEA"});
    EXPECT_EQ(book.db.ExecuteScalar("SELECT SUM(Nombre) FROM MouvementsTitres WHERE Compte = 'CTO' AND Titre = 'ACME'"), 4);
    SaveScreenshotIfAsked("share-transfer-received");

    // Its two sides change together or not at all: the dialog shows this one, and OK stays off.
    wxTEST_DIALOG(RealRightClick(0, 10, frameid::ModifyRow), ExpectScripted<MouvementCT>([](MouvementCT* d) {
                      EXPECT_EQ(d->OperationText->GetValue(), "Transfer received");
                      EXPECT_EQ(d->CategoryText->GetValue(), "Account to account transfer");
                      EXPECT_EQ(d->QuantityText->GetValue(), "4");
                      EXPECT_FALSE(d->QuantityText->IsEnabled());
                      EXPECT_FALSE(d->NoteText->IsEnabled());
                      EXPECT_FALSE(d->OkButton->IsEnabled());
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(Column(3), std::vector<wxString>{"4"});

    // Deleted from this side, the other goes with it; neither side can be moved alone.
    wxTEST_DIALOG(RealRightClick(0, 40, frameid::DeleteOrMoveRow),
                  ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement* d) {
                      EXPECT_EQ(d->Texts[1]->GetValue(), "ACME");
                      EXPECT_EQ(d->Texts[2]->GetValue(), "4");
                      EXPECT_FALSE(d->MoveButton->IsEnabled());
                      return kMoveOrDeleteDelete;
                  }),
                  ExpectMessage(wxOK, "The corresponding transaction in account 'PEA' was also deleted.\n\n",
                                "Message"));
    EXPECT_EQ(f->StatementList->GetLineCount(), 0);
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres"), 1);
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), cashRows);
    EXPECT_EQ(general.ExecuteQuery("SELECT Nombre || '/' || NombrePamp || '/' || PAMP FROM Titres WHERE Nom = 'ACME'")
                  .GetAsString(0),
              shareBefore);
    wxTEST_DIALOG(ClickAccountsButton(), wxExpectModal<ChoixCompte>("PEA"));
    EXPECT_EQ(Column(5), std::vector<wxString>{"Buy"});
}

// The dialog prepared for a share transfer, shown on the screen to be looked at.
TEST_F(ShareStatement, TheDialogPreparedForAShareTransfer) {
    Buy("PEA", "2024-03-01", "10", "100000", "500");
    MouvementCT dialog(nullptr, "Stocks account operation");
    dialog.Data.CopyFrom(DialogData());
    const int result = RunModal(dialog, [&dialog] {
        MouvementCT* d = &dialog;
        FillEntry(d, "2024-05-02", "ACME", "Dividends");
        d->QuantityText->SetValue("25,00");
        wxTEST_DIALOG(ClickButton(d->AccountToAccountButton), wxExpectModal<ChoixCompte>("CTO"));
        // The dividend's amount is no number of shares.
        EXPECT_EQ(d->QuantityText->GetValue(), "");
        EXPECT_EQ(d->QuantityLabel->GetLabel(), "Number of shares");
        EXPECT_TRUE(d->CostText->IsShown());
        EXPECT_FALSE(d->CategoryTree->IsEnabled());
        d->QuantityText->SetValue("4");
        EXPECT_TRUE(d->OkButton->IsEnabled());
        SaveScreenshotIfAsked("share-transfer-dialog");
        // Another operation chosen: the transfer is given up, cost and fees are asked again.
        ChooseInList(d->OperationList, "Buy");
        EXPECT_EQ(d->CostLabel->GetLabel(), "Total cost of shares");
        EXPECT_EQ(d->CostText->GetValue(), "");
        EXPECT_TRUE(d->CostText->IsEditable());
        EXPECT_TRUE(d->FeesText->IsShown());
        EXPECT_TRUE(d->NoteText->IsEnabled());
        EXPECT_EQ(d->CategoryText->GetValue(), "");
        EXPECT_FALSE(d->OkButton->IsEnabled());
        ClickButton(d->CancelButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres"), 1);
}

// The dialog shown for real and driven by the keys alone. The calendar's arrows and page keys move
// its cursor over days and months and take no date; Return takes the day reached. The category
// tree's arrows move over the items and choose none; Return chooses the item reached and records
// nothing: the operation is recorded by OK only.
TEST_F(ShareStatement, TheDialogByKeysTakesADayAndACategoryOnlyWhenChosen) {
    MouvementCT dialog(nullptr, "Stocks account operation");
    dialog.Data.CopyFrom(DialogData());
    const int result = RunModal(dialog, [&dialog] {
        MouvementCT* d = &dialog;
        const auto focusOn = [d](wxWindow* control) {
            d->Raise();
            control->SetFocus();
            return PumpUntil([&] { return ReadyForKeys(d) && ToolkitFocusWithin(control); });
        };
        ASSERT_TRUE(focusOn(d->Calendar));
        for (int key : {WXK_LEFT, WXK_UP, WXK_PAGEUP, WXK_RIGHT, WXK_PAGEUP}) {
            const wxDateTime before = d->Calendar->GetDate();
            wxUIActionSimulator().Char(key);
            ASSERT_TRUE(PumpUntil([&] { return d->Calendar->GetDate() != before; })) << "key " << key;
            EXPECT_EQ(d->DateText->GetValue(), "") << "key " << key << " took a date";
        }
        const wxString cursor = d->Calendar->GetDate().FormatISODate();
        wxUIActionSimulator().Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return !d->DateText->GetValue().empty(); })) << "Return took no date";
        EXPECT_EQ(d->DateText->GetValue(), IsoToDisplayDate(cursor, d->Data.DateOrder));
        ChooseInList(d->ShareList, "ACME");
        ChooseInList(d->OperationList, "Buy");
        d->QuantityText->SetValue("10");
        d->CostText->SetValue("100,00");
        d->FeesText->SetValue("0");
        EXPECT_FALSE(d->OkButton->IsEnabled());

        ASSERT_TRUE(focusOn(d->CategoryTree));
        const auto reached = [d] {
            const wxTreeItemId item = d->CategoryTree->GetSelection();
            return item.IsOk() && item != d->CategoryTree->GetRootItem() ? d->CategoryTree->GetItemText(item)
                                                                         : wxString();
        };
        for (const char* item : {"Investments", "Revenues", "Dividends"}) {
            wxUIActionSimulator().Char(reached().empty() ? WXK_HOME : WXK_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return reached() == item; }))
                << "the arrows reached '" << reached() << "'";
            EXPECT_EQ(d->CategoryText->GetValue(), "") << "passing over " << item << " chose it";
        }
        wxTEST_DIALOG(
            {
                wxUIActionSimulator().Char(WXK_RETURN);
                EXPECT_TRUE(PumpUntil([&] { return d->CategoryText->GetValue() == "Revenues:Dividends"; }))
                    << "Return chose '" << d->CategoryText->GetValue() << "'";
                PumpPending();
            },
            ExpectNoDialog());
        SaveScreenshotIfAsked("share-operation-by-keys");
        EXPECT_TRUE(d->IsShown()) << "Return on the tree ended the dialog";
        EXPECT_TRUE(d->OkButton->IsEnabled());
        EXPECT_EQ(d->Data.YearDb->ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres"), 0);
        wxTEST_DIALOG(ClickButton(d->OkButton), ExpectMessage(wxOK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(
        book.db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres WHERE Categorie = 'Revenues:Dividends'"),
        1);
}

} // namespace
