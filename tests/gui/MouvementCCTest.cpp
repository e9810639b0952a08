// What the user sees in the transaction dialog: its filling, its rules, and what OK, Abandon and a
// database error leave in the yearly file.
#include "entry/gui/MouvementCC.h"

#include "datastore/SharedLists.h"
#include "accounts/PreferencesStore.h"
#include "common/gui/Lettres.h"
#include "common/gui/ScreenMetrics.h"
#include "entry/TransactionEntryQueries.h"
#include "entry/gui/CAVCreditTransaction.h"
#include "pending/gui/FutureTransaction.h"
#include "pending/gui/Repetition.h"
#include "reference/gui/Categories.h"
#include "statement/AccountInstruments.h"

#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/FailingCommit.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/CompositeScripts.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/PickerExpectations.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "statement/StatementHeader.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/WhenShown.h"

#include <algorithm>
#include <map>
#include <memory>
#include <wx/display.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/checkbox.h>
#include <optional>
#include <wx/generic/calctrlg.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

namespace {

class MouvementCCTest : public EntryFixture, public ::testing::Test {
protected:
    MouvementCCTest() {
        AddCashAccount("Joint", "Checking");
        AddCashAccount("Pro", "Checking Pro");
        AddCashAccount("Life", "Life Insurance");
        LoadLists();
        for (const char* c : {"Food", "Food:Market", "Car", "Investment"})
            categories.Add(c);
        thirdParties.Add("Bakery");
        thirdParties.Add("Dupont");
        ledgers.Add("12");
    }

    MouvementCCDTX Data(const wxString& account, const wxString& type) {
        MouvementCCDTX d;
        d.Compte = account;
        d.AccountType = type;
        d.YearDb = &year;
        d.GeneralDb = &general;
        d.FirstYear = d.LastYear = 2024;
        d.FirstMonth = 1;
        d.LastMonth = 12;
        d.NewTransaction = true;
        d.Ordinal = "-1";
        d.CommaSeparator = true;
        d.DateOrder = 1;
        d.InstrumentLabels = &instrumentNames;
        d.InstrumentNames = &instrumentNames;
        d.InstrumentDirections = &instrumentDirections;
        d.TranslatedTerms = &english; // labels shown in their stored form
        d.EnglishTerms = &english;
        d.ThirdParties = &thirdParties;
        d.MostUsedThirdParties = &mostUsed;
        d.Categories = &categories;
        d.Banks = &banks;
        d.LedgerNumbersInUse = &ledgers;
        d.Accounts = &cash;
        d.PrototypeThirdParties = &protoTiers;
        d.PrototypeInstruments = &protoInstruments;
        d.PrototypeCategories = &protoCategories;
        d.PrototypeBanks = &protoBanks;
        d.Font = wxFont(wxFontInfo(10).FaceName("Arial"));
        d.Hint = "For transactions in another year\nload that year (Menu Year)";
        return d;
    }

    // The data object of a modification of row `ordinal` of account A, as the statement fills it.
    // A stored debit group of 150,00 noted "REF-1" on 2024-03-05: Martin 100,00 and Durand 50,00. Its
    // head's ordinal.
    wxString StoreDebitGroup() {
        EntryInput in = EntryFixture::Input("2024-03-05", "Remise", "150,00", "Check", "Grouped debits", "REF-1");
        in.direction = "D";
        in.isGroupRow = true;
        std::vector<CompositeItem> items(2);
        items[0] = {"04-03-2024", "Martin", "Check", "Food", "100,00", "Detail", "", "", ""};
        items[1] = {"05-03-2024", "Durand", "Check", "Food", "50,00", "Detail", "", "", ""};
        WriteTransaction tr(year);
        const wxString head = RecordNew(year, general, Context(), in, std::nullopt, items).row.ordinal;
        tr.Commit();
        return head;
    }

    MouvementCCDTX ModifyData(const wxString& ordinal, const wxString& thirdParty, const wxString& amount,
                              const wxString& category, const wxString& note, const wxString& date,
                              const wxString& direction) {
        MouvementCCDTX d = Data("A", "Checking");
        d.NewTransaction = false;
        d.Table = "Mouvements";
        d.Ordinal = ordinal;
        d.Tier = thirdParty;
        d.Montant = amount;
        d.Instrument = "Check";
        d.Categorie = category;
        d.Note = note;
        d.DateOperation = date;
        d.DebitCredit = direction;
        return d;
    }

    int Run(MouvementCCDTX& data, const std::function<void(MouvementCC&)>& steps) {
        MouvementCC dlg(nullptr, "Financial account operation");
        dlg.Data.CopyFrom(data);
        const int result = RunModal(dlg, [&] {
            // The set-up follows the showing, as it does for the user.
            EXPECT_TRUE(PumpUntil([&dlg] { return dlg.SetUpDone(); }));
            steps(dlg);
        });
        data.CopyFrom(dlg.Data);
        EXPECT_FALSE(dlg.TransactionOpen());
        EXPECT_TRUE(year.GetAutoCommit()) << "a transaction was left open";
        return result;
    }

    static void PickDay(MouvementCC& d, const wxString& iso) {
        const wxDateTime day = DateFromText(iso);
        d.Calendar->SetDate(day);
        wxCalendarEvent ev(d.Calendar, day, wxEVT_CALENDAR_SEL_CHANGED);
        d.Calendar->GetEventHandler()->ProcessEvent(ev);
    }
    static wxDateTime DateFromText(const wxString& iso) {
        wxDateTime t;
        t.ParseISODate(iso);
        return t;
    }
    static void Type(MouvementCC& d, const wxString& text) {
        for (wxUniChar c : text)
            d.TypeInThirdParty(static_cast<int>(c.GetValue()), static_cast<int>(c.GetValue()));
    }
    static void PickCategoryItem(MouvementCC& d, const wxString& main, const wxString& sub = wxString()) {
        wxTreeCtrl* tree = d.CategoryTree;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie); it.IsOk();
             it = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            if (tree->GetItemText(it) != main) continue;
            if (sub.empty()) {
                tree->SelectItem(it);
                return;
            }
            wxTreeItemIdValue c2;
            for (wxTreeItemId ch = tree->GetFirstChild(it, c2); ch.IsOk(); ch = tree->GetNextChild(it, c2))
                if (tree->GetItemText(ch) == sub) {
                    tree->SelectItem(ch);
                    return;
                }
        }
        ADD_FAILURE() << "no category " << main.utf8_string() << ":" << sub.utf8_string();
    }
    // Date, third party, amount, instrument and category, as a user fills them.
    static void FillPlain(MouvementCC& d, const wxString& thirdParty, const wxString& amount) {
        PickDay(d, "2024-03-15");
        Type(d, thirdParty);
        d.AmountText->SetValue(amount);
        ChooseInList(d.InstrumentList, "Check");
        PickCategoryItem(d, "Food", "Market");
    }
    int MovementCount() { return Count("SELECT COUNT(*) FROM Mouvements"); }
    // The list's top row once its (smooth) scrolling has brought `row` near the top, or where it
    // stopped after the longest wait.
    static int TopRowNear(wxListBox* list, int row) {
        PumpUntil([list, row] { return std::abs(list->GetTopItem() - row) <= 1; });
        return list->GetTopItem();
    }

    wxArrayString mostUsed, categories, banks, ledgers;
};

TEST_F(MouvementCCTest, NewTransactionOpensEmptyAndOkRecordsIt) {
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_FALSE(d.OkButton->IsEnabled());
        EXPECT_EQ(d.CompositeItemGrid->GetNumberRows(), 0);
        EXPECT_EQ(d.CompositeItemGrid->GetNumberCols(), 9);
        EXPECT_FALSE(d.AssociationBox->GetStaticBox()->IsShown());
        EXPECT_FALSE(d.BankText->IsShown());
        EXPECT_TRUE(d.TransactionOpen());
        FillPlain(d, "new shop", "12,50");
        EXPECT_EQ(d.ThirdPartyText->GetValue(), "New Shop");
        EXPECT_EQ(d.CategoryText->GetValue(), "Food:Market");
        EXPECT_TRUE(d.OkButton->IsEnabled());
        EXPECT_EQ(thirdParties.Index("New Shop"), wxNOT_FOUND);
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    const MovementRow row = Row(data.Ordinal);
    EXPECT_EQ(row.tier, "New Shop");
    EXPECT_EQ(row.montant, "1250");
    EXPECT_EQ(row.categorie, "Food:Market");
    EXPECT_EQ(row.dateOperation, "2024-03-15");
    EXPECT_EQ(row.instrument, "Check");
    EXPECT_EQ(data.Montant, "1250");
    EXPECT_NE(thirdParties.Index("New Shop"), wxNOT_FOUND); // the shared list, after the commit
}

TEST_F(MouvementCCTest, ModifyShowsTheRowAndOkRewritesIt) {
    Store(MovementTable::Posted, "7", "A", "2024-02-10", "Check", "Bakery", "300", "Food");
    MovementRow sent = Store(MovementTable::Posted, "8", "A", "2024-02-11", "Transfer sent", "B", "500",
                             "Account to account transfer");
    Store(MovementTable::Posted, "9", "B", "2024-02-11", "Transfer received", "A", "500",
          "Account to account transfer");
    MouvementCCDTX data = Data("A", "Checking");
    data.NewTransaction = false;
    data.Table = "Mouvements";
    data.Ordinal = "7";
    data.Tier = "Bakery";
    data.Montant = "3,00";
    data.Instrument = "Check";
    data.Categorie = "Food";
    data.DateOperation = "2024-02-10";
    data.DebitCredit = "D";
    data.RowPosition = 120;
    data.RowHeight = 20;
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_EQ(d.DateText->GetValue(), "10-02-2024");
        EXPECT_EQ(d.ThirdPartyText->GetValue(), "Bakery");
        EXPECT_EQ(d.AmountText->GetValue(), "3,00");
        EXPECT_EQ(d.CategoryText->GetValue(), "Food");
        EXPECT_TRUE(d.OkButton->IsEnabled());
        d.Show();
        SaveScreenshotIfAsked("transaction-modify");
        d.AmountText->SetValue("4,25");
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Row("7").montant, "425");
    EXPECT_EQ(data.Montant, "425");

    // A transfer is changed through its own commands: its lists are locked.
    MouvementCCDTX transfer = Data("A", "Checking");
    transfer.NewTransaction = false;
    transfer.Table = "Mouvements";
    transfer.Ordinal = sent.ordinal;
    transfer.Tier = "B";
    transfer.Montant = "5,00";
    transfer.Instrument = "Transfer sent";
    transfer.Categorie = "Account to account transfer";
    transfer.DateOperation = sent.dateOperation;
    EXPECT_EQ(Run(transfer,
                  [&](MouvementCC& d) {
                      EXPECT_FALSE(d.CategoryTree->IsEnabled());
                      EXPECT_FALSE(d.ThirdPartyList->IsEnabled());
                      EXPECT_FALSE(d.InstrumentList->IsEnabled());
                      ClickButton(d.AbandonButton);
                  }),
              wxID_CANCEL);
}

// OK on a full disk, or with a commit that fails: the user reads why, finds the dialog as they
// filled it, and OK once the fault is gone records the transaction once, with the category a
// handler wrote before the failure.
TEST_F(MouvementCCTest, ARecordingThatFailsKeepsTheDialogAsFilledAndTheRetryRecordsItOnce) {
    const wxString path = folder.Path("Quendrix2024.db");
    year.Close();
    auto disk = std::make_unique<FullDisk>();
    year.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    struct Case {
        const char* fault;
        const char* typed;  // the third party, new to the file
        const char* stored; // as the dialog writes it
        const char* cause;  // SQLite's words, when the fault is not the disk's
    } cases[] = {{"full disk", "harbour", "Harbour", nullptr},
                 {"failed commit", "mill", "Mill", "FOREIGN KEY constraint failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const bool full = std::string(c.fault) == "full disk";
        // A full disk is said as the file and what to do, not in SQLite's words.
        const wxString cause = full ? DiskFullMessage(path) : wxString(c.cause);
        year.ExecuteUpdate("DELETE FROM Categories WHERE Categorie = 'Investment:Advance'");
        if (!full) MakeCommitFailAfterWriteTo(year, "Mouvements");
        // What another program reading the file finds.
        auto onDisk = [&](const wxString& sql, const wxString& value) {
            wxSQLite3Database reader;
            reader.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
            wxSQLite3Statement st = reader.PrepareStatement(sql);
            st.Bind(1, value);
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            return rs.NextRow() ? rs.GetInt(0) : -1;
        };
        MouvementCCDTX data = Data("Life", "Life Insurance");
        const int result = Run(data, [&](MouvementCC& d) {
            PickDay(d, "2024-03-15");
            Type(d, c.typed);
            d.AmountText->SetValue("12,50");
            // The handler writes the category inside the dialog's transaction.
            wxTEST_DIALOG(ChooseInList(d.InstrumentList, "Advance"), wxExpectModal<ChoixCompte>(""));
            ASSERT_TRUE(d.OkButton->IsEnabled());
            if (full) disk->Fill();
            wxTEST_DIALOG(ClickButton(d.OkButton),
                          ExpectMessage(wxOK, wxString("Database Error\n\nTransaction not recorded\n\n") + cause,
                                        "Message"));
            EXPECT_TRUE(d.IsModal());
            EXPECT_TRUE(d.TransactionOpen());
            EXPECT_EQ(d.ThirdPartyText->GetValue(), c.stored);
            EXPECT_EQ(d.AmountText->GetValue(), "12,50");
            EXPECT_EQ(d.CategoryText->GetValue(), "Investment:Advance");
            EXPECT_EQ(d.DateText->GetValue(), "15-03-2024");
            EXPECT_TRUE(d.OkButton->IsEnabled());
            if (full) {
                d.Show();
                SaveScreenshotIfAsked("transaction-after-full-disk");
            }
            EXPECT_EQ(onDisk("SELECT COUNT(*) FROM Mouvements WHERE Tier = ?", c.stored), 0);
            EXPECT_EQ(onDisk("SELECT COUNT(*) FROM Tiers WHERE Tier = ?", c.stored), 0);
            if (full)
                disk->Free();
            else
                LetCommitSucceed(year);
            ClickButton(d.OkButton);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(onDisk("SELECT COUNT(*) FROM Mouvements WHERE Tier = ?", c.stored), 1);
        EXPECT_EQ(onDisk("SELECT COUNT(*) FROM Tiers WHERE Tier = ?", c.stored), 1);
        EXPECT_EQ(onDisk("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", "Investment:Advance"), 1);
        EXPECT_EQ(Row(data.Ordinal).montant, "1250");
    }

}

// A transfer into Life Insurance brings its investment category into the file before OK: a
// recording whose commit fails loses it with the dialog's transaction, and the retry writes it again.
TEST_F(MouvementCCTest, ATransfersNewCategoryOutlivesAFailedCommit) {
    const wxString deposit = "Investment:New funds deposited";
    MakeCommitFailAfterWriteTo(year, "Mouvements");
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        PickDay(d, "2024-05-20");
        d.AmountText->SetValue("300,00");
        wxTEST_DIALOG(ClickButton(d.TransferButton), wxExpectModal<ChoixCompte>("Life"),
                      ExpectScripted<CAVCreditTransaction>([](CAVCreditTransaction* o) {
                          ChooseRadio(o->NewFundsButton);
                          o->Data.Choice = o->NewFundsButton->GetLabel();
                          return int(wxID_OK);
                      }));
        ASSERT_EQ(d.CategoryText->GetValue(), deposit);
        wxTEST_DIALOG(ClickButton(d.OkButton),
                      ExpectMessage(wxOK, "Database Error\n\nTransaction not recorded\n\nFOREIGN KEY constraint failed",
                                    "Message"));
        ASSERT_TRUE(d.IsModal());
        LetCommitSucceed(year);
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", deposit), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Categorie = ?", deposit), 2);
}

TEST_F(MouvementCCTest, AbandonKeepsTheCategoryAHandlerAdded) {
    MouvementCCDTX data = Data("Life", "Life Insurance");
    const int result = Run(data, [&](MouvementCC& d) {
        // The account picker is left: no transfer, but the category stays written.
        wxTEST_DIALOG(ChooseInList(d.InstrumentList, "Advance"), wxExpectModal<ChoixCompte>(""));
        EXPECT_EQ(d.CategoryText->GetValue(), "Investment:Advance");
        EXPECT_FALSE(d.CategoryTree->IsEnabled());
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, d.GetId());
        d.GetEventHandler()->ProcessEvent(close);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", "Investment:Advance"), 1);
    EXPECT_EQ(MovementCount(), 0);
}

TEST_F(MouvementCCTest, TheCategoriesButtonAddsACategoryThatAbandonKeeps) {
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        wxTEST_DIALOG(ClickButton(d.CategoriesButton), ExpectScripted<Categories>([](Categories* c) {
                          EXPECT_TRUE(c->DTX.PickerMode);
                          c->SelectPath("Car");
                          c->NameField()->SetValue("fuel");
                          ClickButton(c->AddButton());
                          return wxID_OK;
                      }));
        EXPECT_EQ(d.CategoryText->GetValue(), "Car:Fuel");
        ClickButton(d.AbandonButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", "Car:Fuel"), 1);
    EXPECT_NE(categories.Index("Car:Fuel"), wxNOT_FOUND);
    EXPECT_TRUE(data.ReloadStatement); // the picker refiled Car's rows into "Car:Car"
}

// A category added with "+" is a write of names the dialog makes again: OK on a full disk, under a
// reader's lock or with a commit that fails keeps the dialog as filled, the file again holds the
// category the lists show, and OK once the fault is gone records the transaction with it, once.
TEST_F(MouvementCCTest, ACategoryAddedWithPlusOutlivesAFailedOkAndIsRecordedOnce) {
    const wxString path = folder.Path("Quendrix2024.db");
    // The failing commit's tables, with foreign keys on, made before any transaction: the pragma
    // cannot change inside the dialog's.
    MakeCommitFailAfterWriteTo(year, "Mouvements");
    LetCommitSucceed(year);
    wxSQLite3Database reader;
    struct Case {
        const char* fault;
        std::function<void()> make, mend;
    } cases[] = {
        {"full disk",
         [&] {
             // As full as the file is now: the transaction's long note needs pages of its own.
             const int pages = Count("PRAGMA page_count");
             year.ExecuteQuery(wxString::Format("PRAGMA max_page_count = %d", pages));
         },
         [&] { year.ExecuteQuery("PRAGMA max_page_count = 1000000"); }},
        {"another program reading",
         [&] {
             reader.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
             reader.Begin();
             reader.ExecuteQuery("SELECT COUNT(*) FROM Categories").NextRow();
         },
         [&] {
             reader.Commit();
             reader.Close();
         }},
        {"failed commit", [&] { MakeCommitFailAfterWriteTo(year, "Mouvements"); }, [&] { LetCommitSucceed(year); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        year.ExecuteUpdate("DELETE FROM Mouvements");
        year.ExecuteUpdate("DELETE FROM Categories WHERE Categorie = 'Fantome'");
        if (categories.Index("Fantome") != wxNOT_FOUND) categories.Remove("Fantome");
        MouvementCCDTX data = Data("A", "Checking");
        const int result = Run(data, [&](MouvementCC& d) {
            PickDay(d, "2024-03-15");
            Type(d, "Harbour");
            d.AmountText->SetValue("12,50");
            ChooseInList(d.InstrumentList, "Check");
            wxTEST_DIALOG(ClickButton(d.CategoriesButton), ExpectScripted<Categories>([](Categories* m) {
                              EXPECT_TRUE(m->SelectPath(""));
                              m->NameField()->SetValue("fantome");
                              ClickButton(m->AddButton());
                              return wxID_OK;
                          }));
            ASSERT_EQ(d.CategoryText->GetValue(), "Fantome");
            d.NoteText->SetValue(wxString('x', 20000));
            c.make();
            wxString message;
            wxTEST_DIALOG(ClickButton(d.OkButton), ExpectMessage(wxOK).Capture(&message));
            EXPECT_TRUE(message.StartsWith("Database Error\n\nTransaction not recorded")) << message;
            ASSERT_TRUE(d.IsModal());
            EXPECT_TRUE(d.TransactionOpen());
            EXPECT_EQ(d.CategoryText->GetValue(), "Fantome");
            EXPECT_EQ(d.ThirdPartyText->GetValue(), "Harbour");
            EXPECT_TRUE(d.OkButton->IsEnabled());
            // What the dialog's connection reads (a category manager opened now) is what it lists.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Fantome'"), 1);
            EXPECT_NE(categories.Index("Fantome"), wxNOT_FOUND);
            c.mend();
            ClickButton(d.OkButton);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Fantome'"), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Categorie = 'Fantome' AND Tier = 'Harbour'"), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements"), 1);
        EXPECT_EQ(categories.Index("Fantome"), categories.Index("Fantome", true, true)); // listed once
        EXPECT_NE(categories.Index("Fantome"), wxNOT_FOUND);
    }
}

// Abandon whose commit fails undoes what the handlers wrote: the category added with "+" and the
// most-used name removed leave the lists as they leave the file.
TEST_F(MouvementCCTest, AnAbandonThatCannotCommitGivesTheListsBackAsTheFileHasThem) {
    year.ExecuteUpdate("CREATE TABLE IF NOT EXISTS MostUsedTiers (Tier TEXT, Count INT)");
    year.ExecuteUpdate("INSERT INTO MostUsedTiers (Tier, Count) VALUES ('Often', 12)");
    mostUsed.Add("Often");
    const wxArrayString categoriesBefore = categories;
    MakeCommitFailAfterWriteTo(year, "Categories");
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        ASSERT_EQ(d.ThirdPartyList->GetString(0), "Often");
        d.ThirdPartyList->SetSelection(0);
        wxMouseEvent right(wxEVT_RIGHT_UP);
        right.SetEventObject(d.ThirdPartyList);
        wxTEST_DIALOG(d.ThirdPartyList->GetEventHandler()->ProcessEvent(right),
                      ExpectMessage(wxYES, "Delete 'Often'?"));
        ASSERT_EQ(mostUsed.Index("Often"), wxNOT_FOUND);
        wxTEST_DIALOG(ClickButton(d.CategoriesButton), ExpectScripted<Categories>([](Categories* m) {
                          EXPECT_TRUE(m->SelectPath(""));
                          m->NameField()->SetValue("fantome");
                          ClickButton(m->AddButton());
                          return wxID_OK;
                      }));
        ASSERT_NE(categories.Index("Fantome"), wxNOT_FOUND);
        wxString message;
        wxTEST_DIALOG(ClickButton(d.AbandonButton), ExpectMessage(wxOK).Capture(&message));
        EXPECT_TRUE(message.StartsWith("Database Error\n\nTransaction not recorded")) << message;
    });
    LetCommitSucceed(year);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Fantome'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MostUsedTiers WHERE Tier = 'Often'"), 1);
    EXPECT_EQ(categories, categoriesBefore);
    EXPECT_NE(mostUsed.Index("Often"), wxNOT_FOUND);
}

TEST_F(MouvementCCTest, AThirdPartyNamedLikeAnAccountIsRefused) {
    MouvementCCDTX data = Data("A", "Checking");
    Run(data, [&](MouvementCC& d) {
        PickDay(d, "2024-03-15");
        d.AmountText->SetValue("5,00");
        ChooseInList(d.InstrumentList, "Check");
        PickCategoryItem(d, "Car");
        wxString said;
        wxTEST_DIALOG(Type(d, "Joint"), ExpectMessage(wxOK).Capture(&said));
        EXPECT_TRUE(said.StartsWith("'Joint' is the name of an account.")) << said.utf8_string();
        EXPECT_FALSE(d.OkButton->IsEnabled());
        ClickButton(d.AbandonButton);
    });
}

TEST_F(MouvementCCTest, ALedgerNumberInUseNeedsAYes) {
    MouvementCCDTX data = Data("A", "Checking");
    data.GeneralLedger = true;
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_TRUE(d.LedgerText->IsShown());
        EXPECT_FALSE(d.CardText->IsShown());
        FillPlain(d, "Bakery", "1,00");
        d.LedgerText->SetValue("12");
        wxTEST_DIALOG(
            ClickButton(d.OkButton),
            ExpectMessage(wxNO, "The General ledger reference '12' is already taken.\nUse anyway ?"));
        EXPECT_TRUE(d.IsModal());
        EXPECT_FALSE(d.OkButton->IsEnabled());
        EXPECT_EQ(MovementCount(), 0);
        d.LedgerText->SetValue("13");
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Row(data.Ordinal).numGrandLivre, "13");
    EXPECT_NE(ledgers.Index("13"), wxNOT_FOUND);
}

TEST_F(MouvementCCTest, OnlyAMemberCardOfTheOpenFiscalYearIsShown) {
    // A September-August year labelled 2023-2024: its cards begin with 2023.
    const std::pair<const char*, const char*> cases[] = {
        {"2023-017", "017"}, {"2021-004", ""}, {"2024-003", ""}, {"0", ""}};
    Store(MovementTable::Posted, "7", "A", "2023-10-05", "Check", "Dupont", "2000", "Food");
    for (const auto& [card, shown] : cases) {
        SCOPED_TRACE(card);
        StoreMemberCard(year, "Dupont", card);
        MouvementCCDTX data = ModifyData("7", "Dupont", "20,00", "Food", "", "2023-10-05", "D");
        data.FirstYear = 2023;
        data.LastYear = 2024;
        data.FirstMonth = 9;
        data.LastMonth = 8;
        data.MemberCards = true;
        Run(data, [&](MouvementCC& d) {
            EXPECT_TRUE(d.CardText->IsShown());
            EXPECT_EQ(d.CardText->GetValue(), shown);
            // Taken from the list, the third party brings no card of another year either.
            ChooseInList(d.ThirdPartyList, "Dupont");
            EXPECT_EQ(d.Data.CardNumber, shown);
            ClickButton(d.AbandonButton);
        });
        EXPECT_EQ(data.CardNumber, shown);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Tiers WHERE NCarte = ?", card), 1); // kept as it was
    }
}

TEST_F(MouvementCCTest, AFeeCategoryTypedInAnotherCaseProposesTheNextCard) {
    // The category dialog stored the fee category as "Membership fee".
    categories.Add("Membership fee");
    StoreMemberCard(year, "Dupont", "2024-041");
    MouvementCCDTX data = Data("Pro", "Checking Pro");
    data.MemberCards = true;
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_FALSE(d.CardText->IsEnabled());
        PickDay(d, "2024-03-15");
        Type(d, "Bakery");
        d.AmountText->SetValue("20,00");
        ChooseInList(d.InstrumentList, "Check");
        PickCategoryItem(d, "Membership fee");
        EXPECT_TRUE(d.CardText->IsEnabled());
        EXPECT_EQ(d.CardText->GetValue(), "42");
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tiers WHERE Tier = 'Bakery' AND NCarte = ?", "2024-042"), 1);
}

// A member's second fee proposes the card the member holds and OK keeps it: the numbering of the
// year stays one card per member. A newcomer picked afterwards is proposed the next number.
TEST_F(MouvementCCTest, ASecondFeeKeepsTheMembersCard) {
    categories.Add("Membership Fee");
    thirdParties.Add("Martin");
    StoreMemberCard(year, "Dupont", "2024-003");
    StoreMemberCard(year, "Martin", "2024-041");
    // Dupont's first fee left his prototype.
    protoTiers.Add("Dupont");
    protoInstruments.Add("Check");
    protoCategories.Add("Membership Fee");
    protoBanks.Add("");
    MouvementCCDTX data = Data("Pro", "Checking Pro");
    data.MemberCards = true;
    const int result = Run(data, [&](MouvementCC& d) {
        PickDay(d, "2024-03-15");
        Type(d, "Bakery");
        d.AmountText->SetValue("20,00");
        ChooseInList(d.InstrumentList, "Check");
        PickCategoryItem(d, "Membership Fee");
        EXPECT_EQ(d.CardText->GetValue(), "42");
        // A member instead, taken from the list: his own card follows.
        ChooseInList(d.ThirdPartyList, "Dupont");
        EXPECT_EQ(d.CategoryText->GetValue(), "Membership Fee");
        EXPECT_EQ(d.CardText->GetValue(), "003");
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(QueryRows(year, "SELECT Tier, NCarte FROM Tiers WHERE NCarte != '' ORDER BY Tier"),
              TextList({"Dupont|2024-003", "Martin|2024-041"}));
}

// A "Checking Pro" account's dialog, in the General font's usual size, on whatever screen the case
// runs: the dialog inside the work area, its bank column of client checks inside it, every control
// whole.
TEST_F(MouvementCCTest, TheCheckingProDialogKeepsItsBankColumnOnTheScreen) {
    MouvementCCDTX data = Data("Pro", "Checking Pro");
    data.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
    Run(data, [&](MouvementCC& d) {
        const wxRect area = wxDisplay(0u).GetClientArea();
        PumpUntil([&] { return IsMapped(&d) && LayoutProblems(&d, area).empty(); });
        EXPECT_TRUE(area.Contains(d.GetScreenRect())) << d.GetScreenRect().x << "," << d.GetScreenRect().y
                                                      << " " << d.GetSize().x << "x" << d.GetSize().y;
        const wxRect client(wxPoint(0, 0), d.GetClientSize());
        for (wxWindow* bank : {static_cast<wxWindow*>(d.BankLabel), static_cast<wxWindow*>(d.BankText),
                               static_cast<wxWindow*>(d.BankList)}) {
            EXPECT_TRUE(bank->IsShown());
            EXPECT_TRUE(client.Contains(bank->GetRect()))
                << DescribeWindow(bank) << " at " << bank->GetRect().x << " width " << bank->GetRect().width
                << " in a dialog " << client.width << " wide";
        }
        for (const wxString& problem : LayoutProblems(&d, area))
            ADD_FAILURE() << problem.utf8_string();
        SaveScreenshotIfAsked("checking-pro-transaction");
        ClickButton(d.AbandonButton);
    });
}

// In French, on the smallest screen accepted: the dialog lies inside 1,024 x 600 with its window
// borders, and every caption is whole on its lines (the bank's among them), its field and list with
// their right border inside the window.
TEST_F(MouvementCCTest, TheCheckingProDialogInFrenchFitsTheSmallestScreenWithEveryCaptionWhole) {
    FrenchCatalogScope french;
    SetWorkAreaOverride(wxSize(1024, 600));
    MouvementCCDTX data = Data("Pro", "Checking Pro");
    data.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
    // The instruments such an account offers, in French as the program gives them.
    wxArrayString labels, names, directions, frenchTerms;
    ReadInstrumentsForAccountType(year, "Checking Pro", labels, names, directions);
    for (const wxString& term : english)
        frenchTerms.Add(wxGetTranslation(term));
    data.InstrumentLabels = &labels;
    data.InstrumentNames = &names;
    data.InstrumentDirections = &directions;
    data.TranslatedTerms = &frenchTerms;
    Run(data, [&](MouvementCC& d) {
        ASSERT_TRUE(PumpUntil([&] { return IsMapped(&d); }));
        PumpPending();
        SaveScreenshotIfAsked("checking-pro-transaction-fr-1024x600");
        // Measured where the display put it (the test's display is larger than the screen it stands
        // for): a screen of 1,024 x 600 from there holds the window, its borders included.
        const wxRect outer = d.GetScreenRect();
        const wxRect area(outer.GetPosition(), wxSize(1024, 600));
        // Narrower than the screen, so that a window manager's borders stay on it.
        EXPECT_LT(outer.width, 1024) << "the window is " << outer.width << " px wide";
        EXPECT_LE(outer.height, 600);
        const wxRect client(wxPoint(0, 0), d.GetClientSize());
        for (wxWindow* bank : {static_cast<wxWindow*>(d.BankLabel), static_cast<wxWindow*>(d.BankText),
                               static_cast<wxWindow*>(d.BankList)})
            EXPECT_TRUE(client.Contains(bank->GetRect())) << DescribeWindow(bank).utf8_string();
        for (const wxString& problem : LayoutProblems(&d, area))
            ADD_FAILURE() << problem.utf8_string();
        ClickButton(d.AbandonButton);
    });
    SetWorkAreaOverride(wxSize());
}

// On the smallest screen accepted, a plain checking account's instruments are read whole in their
// list ("Deposit Check or Cash" the longest, "Dépôt chèque ou espèces" in French), the dialog still
// inside the screen.
TEST_F(MouvementCCTest, TheInstrumentsAreReadWholeOnTheSmallestScreen) {
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french ? "French" : "English");
        std::optional<FrenchCatalogScope> catalog;
        if (french) catalog.emplace();
        SetWorkAreaOverride(wxSize(1024, 600));
        MouvementCCDTX data = Data("A", "Checking");
        // The labels as the program shows them in the language: the stored names translated.
        wxArrayString labels;
        for (const wxString& name : instrumentNames)
            labels.Add(wxGetTranslation(name));
        data.InstrumentLabels = &labels;
        data.Hint = BuildOtherYearMessage(data.FirstYear, data.LastYear, french ? "fr" : "en");
        data.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
        Run(data, [&](MouvementCC& d) {
            ASSERT_TRUE(PumpUntil([&] { return IsMapped(&d) && !d.InstrumentList->IsEmpty(); }));
            PumpPending();
            const wxString longest = wxGetTranslation("Deposit Check or Cash");
            EXPECT_NE(d.InstrumentList->FindString(longest), wxNOT_FOUND) << longest.utf8_string();
            // The toolkit's padding of a row on each side.
            for (const wxString& instrument : d.InstrumentList->GetStrings()) {
                const int needed = d.InstrumentList->GetTextExtent(instrument).x + 10;
                EXPECT_GE(ListRowsWidth(d.InstrumentList), needed) << instrument.utf8_string();
            }
            EXPECT_LT(d.GetScreenRect().width, 1024);
            SaveScreenshotIfAsked(french ? "instruments-fr-1024x600" : "instruments-en-1024x600");
            ClickButton(d.AbandonButton);
        });
        SetWorkAreaOverride(wxSize());
    }
}

TEST_F(MouvementCCTest, CheckingProClientCheckBankIsStoredOnceAndBecomesTheNote) {
    const wxString bank = wxString::FromUTF8("Banque d'Épargne");
    MouvementCCDTX data = Data("Pro", "Checking Pro");
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_TRUE(d.BankText->IsShown());
        PickDay(d, "2024-03-15");
        Type(d, "Client");
        d.AmountText->SetValue("100,00");
        ChooseInList(d.InstrumentList, "Client check");
        PickCategoryItem(d, "Food", "Market");
        EXPECT_FALSE(d.OkButton->IsEnabled()); // a client check needs its bank
        d.BankText->ChangeValue(bank);
        wxCommandEvent typed(wxEVT_TEXT, d.BankText->GetId());
        d.BankText->SetInsertionPointEnd();
        d.BankText->GetEventHandler()->ProcessEvent(typed);
        EXPECT_TRUE(d.OkButton->IsEnabled());
        d.Show();
        SaveScreenshotIfAsked("transaction-new-checking-pro");
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Banks WHERE Name = ?", bank), 1);
    EXPECT_NE(banks.Index(bank), wxNOT_FOUND);
    EXPECT_EQ(Row(data.Ordinal).note, bank);

    // A fiscal year across two calendar years has no client-check controls.
    MouvementCCDTX spanning = Data("Pro", "Checking Pro");
    spanning.FirstMonth = 7;
    spanning.LastMonth = 6;
    spanning.FirstYear = 2023;
    Run(spanning, [&](MouvementCC& d) {
        EXPECT_FALSE(d.BankText->IsShown());
        EXPECT_FALSE(d.BankList->IsShown());
        ClickButton(d.AbandonButton);
    });
}

TEST_F(MouvementCCTest, MostUsedNamesStandAboveTheFullList) {
    for (int i = 0; i < 20; ++i)
        mostUsed.Add(wxString::Format("Often %02d", i));
    MouvementCCDTX data = Data("A", "Checking");
    Run(data, [&](MouvementCC& d) {
        const int first = d.FirstFullListRow();
        if (first <= 1) {
            ADD_FAILURE() << "first full row " << first;
            ClickButton(d.AbandonButton);
            return;
        }
        EXPECT_LT(first - 1, 20);
        EXPECT_EQ(d.ThirdPartyList->GetString(first - 1), "--------------------");
        EXPECT_EQ(d.ThirdPartyList->GetString(0), "Often 00");
        EXPECT_EQ(d.ThirdPartyList->GetString(first), "Bakery");
        EXPECT_EQ(d.ThirdPartyList->GetCount(), static_cast<unsigned>(first + thirdParties.size()));
        ClickButton(d.AbandonButton);
    });
}

// A book's names may run to the ten thousand: the dialog comes up with the names in view, the shared
// list still unread, and lists the others once drawn, or at once when a key needs them; either way
// the list then holds every name of the year below the most used, and a name typed beyond the first
// ones is shown.
TEST_F(MouvementCCTest, TheNamesOutOfViewJoinTheListOnceDrawnOrAsAKeyNeedsThem) {
    {
        WriteTransaction tr(year);
        wxSQLite3Statement st = year.PrepareStatement("INSERT INTO Tiers (Tier) VALUES (?)");
        for (int i = 0; i < 300; ++i) {
            st.Bind(1, wxString::Format("Name %03d", i));
            st.ExecuteUpdate();
            st.Reset();
        }
        tr.Commit();
    }
    std::vector<wxString> stored;
    {
        wxSQLite3ResultSet rs = year.ExecuteQuery("SELECT Tier FROM Tiers ORDER BY Tier");
        while (rs.NextRow())
            stored.push_back(rs.GetAsString(0));
    }
    mostUsed.Add("Name 150");
    for (const bool keyAtOnce : {false, true}) {
        SCOPED_TRACE(keyAtOnce ? "a key typed at once" : "the dialog drawn");
        OpenYearThirdParties shared;
        MouvementCCDTX data = Data("A", "Checking");
        data.ThirdParties = &shared.AsItStands();
        data.ThirdPartiesToRead = &shared;
        MouvementCC d(nullptr, "Financial account operation");
        d.Data.CopyFrom(data);
        RunModal(d, [&] {
            EXPECT_FALSE(d.SetUpDone());
            EXPECT_FALSE(shared.IsRead());
            const int first = d.FirstFullListRow();
            EXPECT_EQ(d.ThirdPartyList->GetString(0), "Name 150");
            EXPECT_GT(d.ThirdPartyList->GetCount(), static_cast<unsigned>(first));
            EXPECT_LT(d.ThirdPartyList->GetCount(), static_cast<unsigned>(first + 100));
            if (keyAtOnce) {
                Type(d, "Name 21");
                EXPECT_TRUE(d.SetUpDone());
                EXPECT_EQ(d.ThirdPartyText->GetValue(), "Name 210");
                const int row = d.ThirdPartyList->FindString("Name 210", true);
                EXPECT_EQ(row, first + std::find(stored.begin(), stored.end(), "Name 210") - stored.begin());
                EXPECT_NEAR(TopRowNear(d.ThirdPartyList, row), row, 1);
            } else {
                EXPECT_TRUE(PumpUntil([&] { return d.SetUpDone(); }));
            }
            std::vector<wxString> listed;
            for (unsigned row = static_cast<unsigned>(first); row < d.ThirdPartyList->GetCount(); ++row)
                listed.push_back(d.ThirdPartyList->GetString(row));
            EXPECT_EQ(listed, stored);
            EXPECT_TRUE(shared.IsRead());
            ClickButton(d.AbandonButton);
        });
    }
}

// Each account type offers its own instruments, and six of them fill the dialog for the user:
// the card payment system (a card debit dated by the card's days), the two recorded values of a
// life insurance, and the two payments out of it toward another account. What the window shows
// after the choice and what OK stores, case by case.
TEST_F(MouvementCCTest, InstrumentChoicesAsEachAccountTypeOffersThem) {
    AddCashAccount("Life2", "Life Insurance");
    AddCardPaymentInstrument(year, "Visa");
    year.ExecuteUpdate(
        "UPDATE ComptesCourants SET CardCutoffDay = '20', CardDebitDay = '25' WHERE Compte = 'A'");
    cash.Add("Life2");

    const struct {
        const char* account;
        const char* type;
        std::vector<const char*> offered, notOffered;
        const char* pick;
        const char* note; // typed before the choice
        const char* amount;
        const char* toAccount; // the account picker's choice, "" when none is asked
        const char* object;    // the life-insurance object asked for that account, "" when none
        // after the choice
        const char* instrumentText;
        const char* thirdParty;
        const char* category;
        const char* noteShown;
        const char* noteStored;
        bool ticked;
        bool treeEnabled;
        // stored
        const char* instrument;
        const char* direction;
        const char* booking;
        const char* cents;
        const char* twinCategory; // the other side's category, "" without one
    } cases[] = {
        {"A",
         "Checking",
         {"Visa", "Check", "Card debit"},
         {"Update value", "Advance", "Client check"},
         "Visa",
         "x",
         "45,00",
         "",
         "",
         "Card debit",
         "Shop",
         "Food:Market",
         "Visa - x",
         "Visa - x",
         false,
         true,
         "Card debit",
         "D",
         "2024-04-25",
         "4500",
         ""},
        {"Life",
         "Life Insurance",
         {"Update value", "Year-end value", "Advance", "Buy up"},
         {"Check", "Visa"},
         "Update value",
         "",
         "1 234,56",
         "",
         "",
         "Update value",
         "Banque",
         "Update value",
         "",
         "Recorded value: 1234,56",
         true,
         false,
         "Update value",
         "C",
         "2024-03-21",
         "123456",
         ""},
        {"Life",
         "Life Insurance",
         {},
         {},
         "Year-end value",
         "",
         "2 000,00",
         "",
         "",
         "Year-end value",
         "Banque",
         "Year-end value",
         "",
         "Recorded value: 2000,00",
         true,
         false,
         "Year-end value",
         "C",
         "2024-03-21",
         "200000",
         ""},
        {"Life",
         "Life Insurance",
         {},
         {},
         "Advance",
         "",
         "300,00",
         "Life2",
         "New funds deposited",
         "Advance",
         "Life2",
         "Investment:Advance",
         "",
         "",
         false,
         false,
         "Advance",
         "D",
         "2024-03-21",
         "30000",
         "Investment:New funds deposited"},
        {"Life",
         "Life Insurance",
         {},
         {},
         "Buy up",
         "",
         "50,00",
         "Joint",
         "",
         "Buy up",
         "Joint",
         "Investment:Buy up",
         "",
         "",
         false,
         false,
         "Buy up",
         "D",
         "2024-03-21",
         "5000",
         "Investment:Buy up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        wxArrayString labels, names, directions;
        ReadInstrumentsForAccountType(year, c.type, labels, names, directions);
        MouvementCCDTX data = Data(c.account, c.type);
        data.InstrumentLabels = &labels;
        data.InstrumentNames = &names;
        data.InstrumentDirections = &directions;
        data.CardPaymentSystem = "Visa";
        data.AccountBank = "Banque";
        const int result = Run(data, [&](MouvementCC& d) {
            for (const char* label : c.offered)
                EXPECT_NE(d.InstrumentList->FindString(label, true), wxNOT_FOUND) << label;
            for (const char* label : c.notOffered)
                EXPECT_EQ(d.InstrumentList->FindString(label, true), wxNOT_FOUND) << label;
            PickDay(d, "2024-03-21");
            if (std::string(c.toAccount).empty()) Type(d, "Shop");
            d.AmountText->SetValue(c.amount);
            d.NoteText->SetValue(c.note);
            if (std::string(c.object).size()) {
                wxTEST_DIALOG(ChooseInList(d.InstrumentList, c.pick), wxExpectModal<ChoixCompte>(c.toAccount),
                              ExpectScripted<CAVCreditTransaction>([&](CAVCreditTransaction* o) {
                                  ChooseRadio(o->NewFundsButton);
                                  o->Data.Choice = o->NewFundsButton->GetLabel();
                                  return wxID_OK;
                              }));
            } else if (std::string(c.toAccount).size()) {
                wxString title;
                wxTEST_DIALOG(ChooseInList(d.InstrumentList, c.pick),
                              wxExpectModal<ChoixCompte>(c.toAccount, &title));
                EXPECT_EQ(title, "Account to credit");
            } else {
                ChooseInList(d.InstrumentList, c.pick);
            }
            EXPECT_EQ(d.InstrumentText->GetValue(), c.instrumentText);
            EXPECT_EQ(d.ThirdPartyText->GetValue(), c.thirdParty);
            if (d.CategoryTree->IsEnabled()) PickCategoryItem(d, "Food", "Market");
            EXPECT_EQ(d.CategoryText->GetValue(), c.category);
            EXPECT_EQ(d.NoteText->GetValue(), c.noteShown);
            EXPECT_EQ(d.BankStatement->GetValue(), c.ticked);
            EXPECT_EQ(d.CategoryTree->IsEnabled(), c.treeEnabled);
            EXPECT_TRUE(d.OkButton->IsEnabled());
            ClickButton(d.OkButton);
        });
        ASSERT_EQ(result, wxID_OK);
        const MovementRow row = Row(data.Ordinal);
        EXPECT_EQ(row.compte, c.account);
        EXPECT_EQ(row.instrument, c.instrument);
        EXPECT_EQ(row.debitCredit, c.direction);
        EXPECT_EQ(row.dateComptabilisation, c.booking);
        EXPECT_EQ(row.montant, c.cents);
        EXPECT_EQ(row.tier, c.thirdParty);
        EXPECT_EQ(row.categorie, c.category);
        EXPECT_EQ(row.note, c.noteStored);
        EXPECT_EQ(row.rapprochement, c.ticked ? "r" : "");
        if (std::string(c.twinCategory).size()) {
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = ? AND Instrument = 'Transfer "
                            "received' AND Tier = 'Life' AND Montant = " +
                                wxString(c.cents),
                            c.toAccount),
                      1);
            EXPECT_EQ(Text("SELECT Categorie FROM Mouvements WHERE Compte = ?", c.toAccount), c.twinCategory);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", c.twinCategory), 1);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", c.category), 1);
        }
    }

    // The year already has its year-end value: a second one is refused and nothing is chosen.
    wxArrayString labels, names, directions;
    ReadInstrumentsForAccountType(year, "Life Insurance", labels, names, directions);
    MouvementCCDTX again = Data("Life", "Life Insurance");
    again.InstrumentLabels = &labels;
    again.InstrumentNames = &names;
    again.InstrumentDirections = &directions;
    Run(again, [&](MouvementCC& d) {
        PickDay(d, "2024-03-22");
        d.AmountText->SetValue("2 100,00");
        wxTEST_DIALOG(ChooseInList(d.InstrumentList, "Year-end value"),
                      ExpectMessage(wxOK, "Only one transaction 'Year-end value' can be recorded each year",
                                    "Message"));
        EXPECT_EQ(d.InstrumentList->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(d.InstrumentText->GetValue(), "");
        EXPECT_EQ(d.CategoryText->GetValue(), "");
        EXPECT_FALSE(d.OkButton->IsEnabled());
        ClickButton(d.AbandonButton);
    });
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Instrument = 'Year-end value'"), 1);
}

// A value row records the value it is stored with, whichever of the amount and the instrument the
// user gives first, and an amount typed again after the instrument wins; a note the user types
// replaces it. Typed for real into the shown dialog.
TEST_F(MouvementCCTest, AValueRowNotesTheAmountItIsStoredWith) {
    const struct {
        const char* instrument;
        bool amountFirst;
        const char* firstAmount; // typed before the final one, "" for none
        const char* note;        // typed at the end, "" for none
        const char* stored;
    } cases[] = {
        {"Update value", false, "", "", "Recorded value: 5700,00"},
        {"Update value", true, "", "", "Recorded value: 5700,00"},
        {"Update value", false, "1000", "", "Recorded value: 5700,00"},
        {"Year-end value", false, "", "", "Recorded value: 5700,00"},
        {"Update value", false, "", "valued by the bank", "valued by the bank"},
    };
    const auto typeInto = [](wxTextCtrl* field, const wxString& text) {
        field->SetFocus();
        if (!PumpUntil([field] { return ToolkitFocusWithin(field); })) return false;
        field->SelectAll();
        wxUIActionSimulator().Text(text.utf8_str());
        return PumpUntil([field, text] { return field->GetValue() == text; });
    };
    wxArrayString labels, names, directions;
    ReadInstrumentsForAccountType(year, "Life Insurance", labels, names, directions);
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.instrument) + (c.amountFirst ? " after the amount" : " first") + " " +
                     c.firstAmount + " " + c.note);
        year.ExecuteUpdate("DELETE FROM Mouvements WHERE Compte = 'Life'");
        MouvementCCDTX data = Data("Life", "Life Insurance");
        data.InstrumentLabels = &labels;
        data.InstrumentNames = &names;
        data.InstrumentDirections = &directions;
        data.AccountBank = "Banque";
        const int result = Run(data, [&](MouvementCC& d) {
            PickDay(d, "2024-06-28");
            // Each step typed is checked: the next one relies on it.
            const auto type = [&](wxTextCtrl* field, const wxString& text) {
                EXPECT_TRUE(typeInto(field, text)) << field->GetValue() << " instead of " << text;
            };
            if (*c.firstAmount) type(d.AmountText, c.firstAmount);
            if (c.amountFirst) type(d.AmountText, "5700");
            ChooseInList(d.InstrumentList, c.instrument);
            // The field shows only what the user typed: nothing yet.
            EXPECT_EQ(d.NoteText->GetValue(), "");
            if (!c.amountFirst) type(d.AmountText, "5700");
            if (*c.note) type(d.NoteText, c.note);
            if (!d.OkButton->IsEnabled()) {
                ADD_FAILURE() << "OK stays disabled";
                ClickButton(d.AbandonButton);
                return;
            }
            ClickButton(d.OkButton);
        });
        ASSERT_EQ(result, wxID_OK);
        const MovementRow row = Row(data.Ordinal);
        EXPECT_EQ(row.montant, "570000");
        EXPECT_EQ(row.note, c.stored);
        EXPECT_EQ(row.rapprochement, "r");
    }
}

// The helpers around the lists: the two letter pickers, the right click that takes a name off the
// most-used list, and the right click that takes the category back; what OK then stores.
TEST_F(MouvementCCTest, LetterPickersAndRightClicksOnTheLists) {
    year.ExecuteUpdate("CREATE TABLE IF NOT EXISTS MostUsedTiers (Tier TEXT, Count INT)");
    for (const char* name : {"Often", "Rarely"}) {
        mostUsed.Add(name);
        year.ExecuteUpdate(
            wxString::Format("INSERT INTO MostUsedTiers (Tier, Count) VALUES ('%s', 3)", name));
    }
    // Enough names and categories below the ones looked for, so that the lists can scroll.
    for (const char* name : {"Garage", "Pharmacy", "Rarely", "Restaurant"})
        thirdParties.Add(name);
    for (const char* c : {"Health", "Rent", "rates"})
        categories.Add(c);
    for (int i = 0; i < 100; ++i) {
        thirdParties.Add(wxString::Format("Zoo %03d", i));
        categories.Add(wxString::Format("Bills %03d", i));
        categories.Add(wxString::Format("Travel %03d", i));
    }
    thirdParties.Sort();
    categories.Sort();
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_TRUE(ShowAndWait(&d));
        ASSERT_EQ(d.FirstFullListRow(), 3);
        // The third parties' letter: the first name of the full list with that letter, shown from
        // its first row, which for a most-used name is the most-used row. (The list scrolls
        // smoothly, and its top row may be the one above, partly hidden.)
        wxTEST_DIALOG(ClickButton(d.ThirdPartyLetter),
                      ExpectScripted<Lettres>([](Lettres*) { return int('P'); }));
        const int pharmacy = d.ThirdPartyList->FindString("Pharmacy", true);
        EXPECT_NEAR(TopRowNear(d.ThirdPartyList, pharmacy), pharmacy, 1);
        wxTEST_DIALOG(ClickButton(d.ThirdPartyLetter),
                      ExpectScripted<Lettres>([](Lettres*) { return int('R'); }));
        EXPECT_NEAR(TopRowNear(d.ThirdPartyList, 1), 1, 1); // "Rarely", among the most used, not row 7

        // The categories' letter brings the first main category with that letter to the top of the
        // tree.
        ASSERT_EQ(d.CategoryTree->GetItemText(d.CategoryTree->GetFirstVisibleItem()), "Bills 000");
        wxTEST_DIALOG(ClickButton(d.CategoryLetter),
                      ExpectScripted<Lettres>([](Lettres*) { return int('R'); }));
        const wxTreeItemId root = d.CategoryTree->GetRootItem();
        EXPECT_TRUE(PumpUntil([&] { return d.CategoryTree->IsVisible(FindTreeItem(d.CategoryTree, root, "Rent")); }));
        // At the top: at most a sliver of the category above it shows.
        EXPECT_FALSE(d.CategoryTree->IsVisible(FindTreeItem(d.CategoryTree, root, "Health")));

        // A right click on a most-used name offers to take it off that list.
        d.ThirdPartyList->SetSelection(0);
        wxMouseEvent right(wxEVT_RIGHT_UP);
        right.SetEventObject(d.ThirdPartyList);
        wxTEST_DIALOG(d.ThirdPartyList->GetEventHandler()->ProcessEvent(right),
                      ExpectMessage(wxYES, "Delete 'Often'?"));
        EXPECT_EQ(d.ThirdPartyList->GetString(0), "Rarely");
        EXPECT_EQ(d.FirstFullListRow(), 2);
        EXPECT_EQ(mostUsed.Index("Often"), wxNOT_FOUND);

        // The tree's right click takes the chosen category back, and OK waits for another one.
        PickDay(d, "2024-03-15");
        Type(d, "Garage");
        d.AmountText->SetValue("60,00");
        ChooseInList(d.InstrumentList, "Check");
        PickCategoryItem(d, "Food", "Market");
        EXPECT_TRUE(d.OkButton->IsEnabled());
        wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, d.CategoryTree, d.CategoryTree->GetSelection());
        d.CategoryTree->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(d.CategoryText->GetValue(), "");
        EXPECT_EQ(d.Data.Categorie, "");
        EXPECT_FALSE(d.CategoryTree->GetSelection().IsOk());
        EXPECT_FALSE(d.OkButton->IsEnabled());
        EXPECT_TRUE(d.CategoriesButton->IsShown());
        PickCategoryItem(d, "Health");
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Row(data.Ordinal).categorie, "Health");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MostUsedTiers WHERE Tier = 'Often'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MostUsedTiers WHERE Tier = 'Rarely'"), 1);
}

// The Repetition button hands the transaction as it stands to the recurring copies; they are
// written in the dialog's transaction and kept with the transaction by OK.
TEST_F(MouvementCCTest, RepetitionRecordsCopiesOfTheTransaction) {
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_FALSE(d.RepetitionButton->IsEnabled());
        FillPlain(d, "Bakery", "12,50");
        EXPECT_TRUE(d.RepetitionButton->IsEnabled());
        WhenShown<Repetition> copies([](Repetition& r) {
            EXPECT_EQ(r.ThirdPartyText->GetValue(), "Bakery");
            EXPECT_EQ(r.AmountText->GetValue(), "12,50");
            EXPECT_EQ(r.CategoryText->GetValue(), "Food:Market");
            r.SetToday("2024-03-15");
            r.NumberText->SetValue("2");
            wxTEST_DIALOG(ClickButton(r.OkButton),
                          ExpectMessage(wxOK, "2 Pending future transactions recorded", "Message"));
        });
        ClickButton(d.RepetitionButton);
        EXPECT_TRUE(copies.Shown());
        EXPECT_TRUE(d.IsModal());
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Row(data.Ordinal).montant, "1250");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Compte = 'A' AND Tier = 'Bakery' AND "
                    "Montant = 1250 AND DateOperation IN ('2024-04-15', '2024-05-15')"),
              2);
}

// An amount beyond what the program holds turns the field red and OK grey as it is typed, with no
// message then; Return in the field says why, quoting the whole text, and Return on an amount it
// holds is left to OK. OK waits for an amount it can record.
TEST_F(MouvementCCTest, AnAmountBeyondTheRangeSaysWhyAtReturn) {
    MouvementCCDTX data = Data("A", "Checking");
    // Whether the field kept Return for itself rather than leave it to the dialog's OK.
    const auto returnKeptByAmount = [](MouvementCC& d) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(d.AmountText);
        return d.AmountText->GetEventHandler()->ProcessEvent(key);
    };
    const int result = Run(data, [&](MouvementCC& d) {
        FillPlain(d, "Bakery", "21474836,4");
        EXPECT_TRUE(d.OkButton->IsEnabled());
        wxTEST_DIALOG(d.AmountText->SetValue("21474836,48"), ExpectNoDialog());
        EXPECT_FALSE(d.OkButton->IsEnabled());
        EXPECT_EQ(d.AmountText->GetBackgroundColour(), wxColour(255, 0, 0));
        wxTEST_DIALOG(d.AmountText->SetValue("214748364,8"), ExpectNoDialog());
        wxTEST_DIALOG(EXPECT_TRUE(returnKeptByAmount(d)),
                      ExpectMessage(wxOK,
                                    "'214748364,8' is beyond the largest amount the program holds: 21 474 836,47.",
                                    "Message"));
        wxTEST_DIALOG(d.AmountText->SetValue("-"), ExpectNoDialog()); // still being typed
        wxTEST_DIALOG(EXPECT_FALSE(returnKeptByAmount(d)), ExpectNoDialog());
        d.AmountText->SetValue("12,50");
        EXPECT_TRUE(d.OkButton->IsEnabled());
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Row(data.Ordinal).montant, "1250");
}

// A day after today warns; switching the warning off is stored and no later day warns.
TEST_F(MouvementCCTest, AFutureDateWarnsUntilTheWarningIsSwitchedOff) {
    StoreFutureTransactionWarning(general, true);
    const wxDateTime later = wxDateTime::Today() + wxDateSpan::Days(7);
    MouvementCCDTX data = Data("A", "Checking");
    data.FirstYear = later.GetYear();
    data.LastYear = data.FirstYear + 1; // the day after may be in January
    const wxString day = later.FormatISODate();
    const int result = Run(data, [&](MouvementCC& d) {
        WhenShown<FutureTransaction> warning([](FutureTransaction& w) {
            EXPECT_FALSE(w.RememberButton->IsEnabled());
            TickCheckBox(w.DoNotDisplayBox, true);
            ClickButton(w.RememberButton);
        });
        PickDay(d, day);
        EXPECT_TRUE(warning.Shown());
        EXPECT_FALSE(FutureWarningPreference(general));
        // No second warning, nor any other box.
        wxTEST_DIALOG(PickDay(d, (later + wxDateSpan::Days(1)).FormatISODate()), ExpectNoDialog());
        EXPECT_TRUE(d.IsModal());
        Type(d, "Bakery");
        d.AmountText->SetValue("5,00");
        ChooseInList(d.InstrumentList, "Check");
        PickCategoryItem(d, "Car");
        ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Row(data.Ordinal).dateOperation, (later + wxDateSpan::Days(1)).FormatISODate());
}

std::map<wxString, wxString> ItemAmounts(wxSQLite3Database& db, const wxString& account,
                                         const wxString& reference) {
    std::map<wxString, wxString> amounts;
    for (const MovementRow& item : LoadCompositeGroup(db, MovementTable::Posted, account, reference).items)
        amounts[item.tier] = item.montant;
    return amounts;
}

TEST_F(MouvementCCTest, ANewCompositeAmountIsRecordedWithItsItemsAtOk) {
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        EXPECT_TRUE(d.CompositeButton->IsEnabled());
        PickDay(d, "2024-03-15");
        wxTEST_DIALOG(ClickButton(d.CompositeButton), Composite([](CompositeAmount* c) {
                          EXPECT_EQ(c->Data.Mode, "New");
                          c->ReferenceText->SetValue("Remise 12");
                          ChooseRadio(c->CreditButton);
                          wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Martin", "10,00"));
                          wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Durand", "5,50"));
                      }));
        EXPECT_EQ(d.AmountText->GetValue(), "15,50");
        EXPECT_FALSE(d.AmountText->IsEnabled());
        EXPECT_EQ(d.NoteText->GetValue(), "Remise 12");
        EXPECT_EQ(d.CategoryText->GetValue(), "Grouped credits");
        EXPECT_EQ(d.CompositeItemGrid->GetNumberRows(), 2);
        EXPECT_EQ(MovementCount(), 0); // a new transaction's items wait for OK
        // The third party typed afterwards leaves the items' instrument and category alone.
        Type(d, "Bank");
        EXPECT_EQ(d.InstrumentText->GetValue(), "Check");
        EXPECT_EQ(d.CategoryText->GetValue(), "Grouped credits");

        // Again: Martin's item, held by the dialog but never stored, goes; Petit's joins.
        wxTEST_DIALOG(ClickButton(d.CompositeButton), Composite([](CompositeAmount* c) {
                          EXPECT_EQ(c->Data.Mode, "Modify");
                          EXPECT_EQ(c->Grid->GetNumberRows(), 2);
                          wxTEST_DIALOG(c->ClickCell(0, 1), DeleteTheItem());
                          wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Petit", "2,00"));
                      }));
        EXPECT_EQ(d.AmountText->GetValue(), "7,50");
        EXPECT_EQ(d.CompositeItemGrid->GetNumberRows(), 2);
        EXPECT_EQ(thirdParties.Index("Petit"), wxNOT_FOUND); // not before the commit
        ASSERT_TRUE(d.OkButton->IsEnabled());
        ClickButton(d.OkButton);
    });
    ASSERT_EQ(result, wxID_OK);
    const MovementRow head = Row(data.Ordinal);
    EXPECT_EQ(head.nature, "Global");
    EXPECT_EQ(head.montant, "750");
    EXPECT_EQ(head.debitCredit, "C");
    EXPECT_EQ(head.categorie, "Grouped credits");
    EXPECT_EQ(head.note, "Remise 12");
    EXPECT_EQ(ItemAmounts(year, "A", "Remise 12"),
              (std::map<wxString, wxString>{{"Durand", "550"}, {"Petit", "200"}}));
    EXPECT_EQ(MovementCount(), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tiers WHERE Tier IN ('Durand', 'Petit', 'Martin')"), 2);
    EXPECT_NE(thirdParties.Index("Petit"), wxNOT_FOUND);
    EXPECT_EQ(thirdParties.Index("Martin"), wxNOT_FOUND);
}

// The instrument chosen before a composite amount gives way to its items' instrument: the list
// highlights what the field shows, not the instrument the field no longer holds.
TEST_F(MouvementCCTest, AfterACompositeAmountTheInstrumentListHighlightsTheFieldsInstrument) {
    MouvementCCDTX data = Data("A", "Checking");
    Run(data, [&](MouvementCC& d) {
        PickDay(d, "2024-03-15");
        ChooseInList(d.InstrumentList, "Check deposit");
        ASSERT_EQ(d.InstrumentText->GetValue(), "Check deposit");
        wxTEST_DIALOG(ClickButton(d.CompositeButton), Composite([](CompositeAmount* c) {
                          c->ReferenceText->SetValue("Remise 13");
                          ChooseRadio(c->CreditButton);
                          wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Martin", "10,00"));
                      }));
        EXPECT_EQ(d.InstrumentText->GetValue(), "Check");
        EXPECT_EQ(d.InstrumentList->GetStringSelection(), "Check");
        ClickButton(d.AbandonButton);
    });
}

// Last year's file opened in June of this year: a new item's calendar offers the open year and
// opens on the transaction's day, or on the dialog's calendar day until one is taken.
TEST_F(MouvementCCTest, ACompositeItemIsDatedInTheTransactionsYearWhateverToday) {
    MouvementCCDTX data = Data("A", "Checking");
    data.FirstYear = data.LastYear = 2025;
    data.Today = "2026-06-15";
    const auto itemCalendar = [](MouvementCC& d) {
        wxString shown, range;
        wxTEST_DIALOG(ClickButton(d.CompositeButton), ExpectScripted<CompositeAmount>([&](CompositeAmount* c) {
                          wxTEST_DIALOG(ClickButton(c->AddButton),
                                        ExpectScripted<CompositeAmountItem>([&](CompositeAmountItem* e) {
                                            wxDateTime lower, upper;
                                            if (e->Calendar->GetDateRange(&lower, &upper))
                                                range = lower.FormatISODate() + " " + upper.FormatISODate();
                                            shown = e->Calendar->GetDate().FormatISODate();
                                            return int(wxID_CANCEL);
                                        }));
                          return int(wxID_CANCEL);
                      }));
        return shown + " in " + range;
    };
    Run(data, [&](MouvementCC& d) {
        EXPECT_EQ(itemCalendar(d), "2025-12-31 in 2025-01-01 2025-12-31");
        PickDay(d, "2025-11-12");
        EXPECT_EQ(itemCalendar(d), "2025-11-12 in 2025-01-01 2025-12-31");
        ClickButton(d.AbandonButton);
    });
}

TEST_F(MouvementCCTest, AStoredGroupChangesAtOnceAndAPlainRowIsReplacedByItsItems) {
    const wxString head = StoreDebitGroup();
    MouvementCCDTX data = ModifyData(head, "Remise", "150,00", "Grouped debits", "REF-1", "2024-03-05", "D");
    data.Nature = "Global";
    int result = Run(data, [&](MouvementCC& d) {
        wxTEST_DIALOG(ClickButton(d.CompositeButton), Composite([](CompositeAmount* c) {
                          EXPECT_EQ(c->Data.Mode, "Modify");
                          ASSERT_EQ(c->Grid->GetNumberRows(), 2);
                          EXPECT_EQ(c->Grid->GetCellValue(1, 1), "Durand");
                          wxTEST_DIALOG(c->ClickCell(1, 1), ItemAmount("60,00"));
                      }));
        EXPECT_EQ(d.AmountText->GetValue(), "160,00");
        // Written at once, in the dialog's transaction: Abandon keeps it, as it keeps what
        // every handler wrote.
        ClickButton(d.AbandonButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(data.ReloadStatement);
    EXPECT_EQ(Row(head).montant, "16000");
    EXPECT_EQ(ItemAmounts(year, "A", "REF-1"),
              (std::map<wxString, wxString>{{"Martin", "10000"}, {"Durand", "6000"}}));

    // A plain credit of 300,01 noted "Remise" is replaced by three items: the dialog ends with
    // 5123 and says how many.
    Store(MovementTable::Posted, "70", "A", "2024-03-08", "Check", "Bank", "30001", "Food");
    year.ExecuteUpdate("UPDATE Mouvements SET Note = 'Remise', DebitCredit = 'C' WHERE Ordinal = 70");
    MouvementCCDTX plain = ModifyData("70", "Bank", "300,01", "Food", "Remise", "2024-03-08", "C");
    result = Run(plain, [&](MouvementCC& d) {
        wxTEST_DIALOG(ClickButton(d.CompositeButton), Composite([](CompositeAmount* c) {
                          EXPECT_EQ(c->Data.Mode, "New");
                          EXPECT_TRUE(c->CreditButton->GetValue());
                          c->ReferenceText->SetValue("Remise 8");
                          wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Martin", "100,00"));
                          wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Durand", "150,00"));
                          wxTEST_DIALOG(ClickButton(c->AddButton), NewItem("Petit", "50,01"));
                      }));
    });
    EXPECT_EQ(result, MouvementCC::kResultReplaced);
    EXPECT_EQ(plain.ComponentCount, 3);
    EXPECT_TRUE(plain.ReloadStatement);
    const MovementRow replaced = Row("70");
    EXPECT_EQ(replaced.nature, "Global");
    EXPECT_EQ(replaced.note, "Remise 8");
    EXPECT_EQ(replaced.montant, "30001");
    EXPECT_EQ(replaced.categorie, "Grouped credits");
    EXPECT_EQ(ItemAmounts(year, "A", "Remise 8"),
              (std::map<wxString, wxString>{{"Martin", "10000"}, {"Durand", "15000"}, {"Petit", "5001"}}));
}

// A stored group is changed through its reference: one whose reference is gone (written so by
// another program) opens no composite amount, and its items stay as stored.
TEST_F(MouvementCCTest, AStoredGroupWithoutItsReferenceOpensNoCompositeAmount) {
    const wxString head = StoreDebitGroup();
    wxSQLite3Statement clear = year.PrepareStatement("UPDATE Mouvements SET Note = '' WHERE Ordinal = ?");
    clear.Bind(1, head);
    clear.ExecuteUpdate();
    MouvementCCDTX data = ModifyData(head, "Remise", "150,00", "Grouped debits", "", "2024-03-05", "D");
    data.Nature = "Global";
    const int result = Run(data, [&](MouvementCC& d) {
        wxTEST_DIALOG(ClickButton(d.CompositeButton), ExpectNoDialog());
        EXPECT_EQ(d.AmountText->GetValue(), "150,00");
        EXPECT_EQ(d.CompositeItemGrid->GetNumberRows(), 0);
        ClickButton(d.AbandonButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Row(head).montant, "15000");
    EXPECT_EQ(ItemAmounts(year, "A", "REF-1"),
              (std::map<wxString, wxString>{{"Martin", "10000"}, {"Durand", "5000"}}));
}

// Another program reading the yearly file keeps the recording's commit from writing it: the user is
// told which file and why, as for every other lock, and OK once it has let go records the row once.
TEST_F(MouvementCCTest, ARecordingRefusedUnderAnotherProgramsReadLockNamesTheFile) {
    const wxString path = folder.Path("Quendrix2024.db");
    // Taken before the dialog's own transaction: a child forked while this process holds a lock on
    // the file would share it instead of taking its own.
    auto reader = std::make_unique<OtherProgramReadLock>(path);
    ASSERT_TRUE(reader->Holds());
    MouvementCCDTX data = Data("A", "Checking");
    const int result = Run(data, [&](MouvementCC& d) {
        FillPlain(d, "harbour", "12,50");
        ASSERT_TRUE(d.OkButton->IsEnabled());
        wxString said;
        wxTEST_DIALOG(ClickButton(d.OkButton), ExpectMessage(wxOK).Capture(&said));
        EXPECT_EQ(said, "Database Error\n\nTransaction not recorded\n\n" + FileInUseMessage(path));
        reader.reset();
        if (d.IsModal()) ClickButton(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Tier = 'Harbour'"), 1);
}

} // namespace
