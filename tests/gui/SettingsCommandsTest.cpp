// The Preferences and Update loan limit commands of the main window, on real files: what the frame
// takes over, the rows moved across the cut-off, the card instrument offered, the loan header.
#include "mainframe/gui/Accounts.h"

#include "accounts/gui/Preferences.h"
#include "accounts/gui/Updateloanlimit.h"
#include "common/Amounts.h"
#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "mainframe/FrameIds.h"
#include "common/gui/ScreenMetrics.h"
#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/StatementFrame.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <cstdlib>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {

// Drives the Preferences and Update loan limit menu commands against a real yearly and general
// database, then compares the frame's fields, its list and the stored tables. SetUp opens a frame
// on the book, and fills both before a test starts. A test shows an account, then wraps Command in
// wxTEST_DIALOG with a scripted dialog that fills the controls, stores them and returns the modal
// result. The frame acts on that result before Command returns, so the checks can follow at once.
// Rows are identified by ordinal throughout.
class SettingsCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // What the opening of the data leaves in the frame: the current year 2026 open on 2026-02-10,
        // 15 days in advance.
        StatementFrameSetup setup(book.path, "2026", "2026-02-10", "2026-02-25");
        // The ASSERT inside leaves this lambda alone, not SetUp. The days are updated before
        // LoadGeneralDatabaseState runs, so the loaded preferences agree with the cut-off given
        // above: 10 February plus 15 days is 25 February.
        setup.loadGeneral = [this](Accounts& f) {
            ASSERT_TRUE(CreateGeneralDatabase(*f.GeneralDatabase, book.folder.Path("Quendrix.db")));
            f.GeneralDatabase->ExecuteUpdate("UPDATE Preferences SET DaysInAdvance = 15");
            LoadGeneralDatabaseState(*f.GeneralDatabase, f.General, "2026-02-10");
        };
        Accounts* f = OpenStatementFrame(setup);
        // Must be set before the first Add, which appends to the frame's lists through it.
        frame = f;
        f->CurrentYearLabel = "2026";

        Add({"Courant", "Checking", 100000, "Y", "Y", 0, "EUR", "15"});
        Add({anna, "Loan", 0, "Y", "Y", 150000});
        Add({"Auto", "Loan"});
        // The ordinal doubles as the day: row 20 is dated 2026-02-20 and holds 20000 cents. All
        // four fall before the cut-off of 25 February, so they start out posted.
        for (int day : {5, 12, 20, 24})
            book.AddRow({day, "Courant", wxString::Format("2026-02-%02d", day), 1000 * day});
        // Dated two days after the cut-off, so it has to start in the pending table.
        book.AddRow({40, "Courant", "2026-02-27", 9900}, MovementTable::Pending);
        // The 200,00 that separates the loan's two header figures in the loan limit test.
        book.AddRow({50, anna, "2026-01-15", 20000});
        LoadSharedLists(book.db, f->SharedLists);
        PumpPending();
    }

    void TearDown() override { CloseStatementFrame(frame); }

    // Names and types are parallel arrays matched by index, so both must grow together. The
    // database and the frame's lists receive the same account.
    void Add(const BookAccount& account) {
        book.AddAccount(account);
        frame->SharedLists.accountNames.Add(account.name);
        frame->SharedLists.accountTypes.Add(account.type);
    }

    // A failed ASSERT returns from this helper but does not stop the calling test, so later checks
    // still run.
    void Show(const wxString& account) { ASSERT_TRUE(frame->ShowChosenAccount(account)); }

    // ProcessWindowEvent is synchronous: the handler, with any modal dialog it opens, has finished
    // when this returns. That keeps the dialog inside the wxTEST_DIALOG around the call.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }

    // Lines of another kind are skipped, so the result holds the ordinals in column 0 from top to
    // bottom, in displayed order.
    std::vector<wxString> ListedOrdinals() {
        std::vector<wxString> ordinals;
        for (long i = 0; i < frame->StatementList->GetLineCount(); ++i)
            if (frame->StatementList->GetLineKind(i) == LineKind::Transaction)
                ordinals.push_back(frame->StatementList->GetCell(i, 0));
        return ordinals;
    }

    StatementBook book{"2026"};
    // A weak reference turns null if the window is destroyed, instead of dangling.
    wxWeakRef<Accounts> frame;
    // The accent needs FromUTF8, as a plain narrow string would be converted by the current
    // locale. The apostrophe would end a quoted SQL literal if the name were pasted in unescaped.
    const wxString anna = wxString::FromUTF8("Prêt d'Anna");
};

using Ordinals = std::vector<wxString>;

TEST_F(SettingsCommands, PreferencesMoveTheRowsAcrossTheNewCutoffAndTheFrameTakesThemOver) {
    Show("Courant");
    EXPECT_EQ(ListedOrdinals(), (Ordinals{"5", "12", "20", "24"}));

    // Builds a new expectation for each use. If StoreSettings refuses the input, the dialog ends
    // as cancelled and the checks after it fail.
    auto setDays = [](const char* days) {
        return ExpectScripted<Preferences>([days](Preferences* d) {
            d->DaysText->SetValue(days);
            d->PointRadio->SetValue(true);
            return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
        });
    };
    wxTEST_DIALOG(Command(frameid::Preferences), setDays("5"));
    Accounts* f = frame.get();
    // 10 February plus 5 days. Rows 20 and 24 now lie beyond it and join row 40 in the pending
    // table; 5 and 12 stay posted.
    EXPECT_EQ(f->PendingCutoffDate, "2026-02-15");
    EXPECT_EQ(f->General.preferences.daysInAdvance, 5);
    EXPECT_EQ(f->General.preferences.daysInAdvanceText, "5");
    EXPECT_FALSE(f->General.preferences.separatorComma);
    EXPECT_EQ(book.Ordinals(MovementTable::Pending, "Courant"), (Ordinals{"20", "24", "40"}));
    EXPECT_EQ(ListedOrdinals(), (Ordinals{"5", "12"}));
    // The statement is shown again with the separator now stored.
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), Cents64ToAmountText(f->Statement().BalanceToDate(), false));
    // Checks the character itself, so the result does not rest on Cents64ToAmountText alone.
    EXPECT_TRUE(f->BalanceToDateText->GetLabel().Contains("."));

    wxTEST_DIALOG(Command(frameid::Preferences), setDays("15"));
    EXPECT_EQ(f->PendingCutoffDate, "2026-02-25");
    EXPECT_EQ(book.Ordinals(MovementTable::Pending, "Courant"), (Ordinals{"40"}));
    EXPECT_EQ(ListedOrdinals(), (Ordinals{"5", "12", "20", "24"}));

    // The end of the month keeps the whole of February posted.
    wxTEST_DIALOG(Command(frameid::Preferences), ExpectScripted<Preferences>([](Preferences* d) {
                      TickCheckBox(d->EndOfMonthCheck, true);
                      return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
                  }));
    // Not a calendar date, but it works as text: it sorts after 2026-02-28 and before 2026-03-01,
    // so row 40 of 27 February becomes posted too.
    EXPECT_EQ(f->PendingCutoffDate, "2026-02-32");
    EXPECT_EQ(f->General.preferences.daysInAdvanceText, "-1");
    EXPECT_TRUE(book.Ordinals(MovementTable::Pending, "Courant").empty());
}

// A new date order reaches the header's date at once, as it reaches the statement's rows.
TEST_F(SettingsCommands, ANewDateOrderReachesTheHeaderAtOnce) {
    Show("Courant");
    Accounts* f = frame.get();
    f->BuildAccountHeader("Courant", "Checking"); // as the opening does
    ASSERT_EQ(f->DateText->GetLabel(), "10-02-2026");
    wxTEST_DIALOG(Command(frameid::Preferences), ExpectScripted<Preferences>([](Preferences* d) {
                      d->IsoDateRadio->SetValue(true);
                      return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
                  }));
    EXPECT_EQ(f->General.preferences.dateOrder, 0);
    EXPECT_EQ(f->DateText->GetLabel(), "2026-02-10");
    EXPECT_EQ(f->StatementList->GetCell(0, 1), "2026-02-05");
}

TEST_F(SettingsCommands, AnotherYearKeepsNothingPending) {
    Accounts* f = frame.get();
    // The year now differs from CurrentYearLabel, 2026. The cut-off below sorts after any real
    // date; with 3 days counted from 10 February it would become 2026-02-13.
    f->YearLabel = "2025";
    f->PendingCutoffDate = "9999-99-99";
    book.AddRow({60, "Courant", "2026-03-01", 700});
    Show("Courant");
    wxTEST_DIALOG(Command(frameid::Preferences), ExpectScripted<Preferences>([](Preferences* d) {
                      d->DaysText->SetValue("3");
                      return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
                  }));
    EXPECT_EQ(f->PendingCutoffDate, "9999-99-99");
    // Row 60 stays posted despite its March date, and row 40 is absent because it still sits in
    // the pending table.
    EXPECT_EQ(book.Ordinals(MovementTable::Posted, "Courant"), (Ordinals{"5", "12", "20", "24", "60"}));
}

TEST_F(SettingsCommands, CancelChangesNoSettingButShowsTheAccountAgain) {
    Show("Courant");
    Accounts* f = frame.get();
    // A copy, not a reference, so it keeps the old values whatever the command does to the frame.
    const UserPreferences before = f->General.preferences;
    // Written behind the frame's back: a redisplay picks them up.
    book.AddRow({70, "Courant", "2026-02-07", 300});
    book.db.ExecuteUpdate(
        "INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", "
        "\"Life Insurance\", Savings, Stocks, Loan) VALUES ('Paylib', 'D', 'Y', 'Y', 'Y', 'N', "
        "'N', 'N', 'N')");
    // StoreSettings is not called, so the typed values stay in the controls. Had the 2 been taken,
    // the cut-off would read 2026-02-12.
    wxTEST_DIALOG(Command(frameid::Preferences), ExpectScripted<Preferences>([](Preferences* d) {
                      d->DaysText->SetValue("2");
                      d->CardSystemText->SetValue("Visa");
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(f->General.preferences.daysInAdvanceText, before.daysInAdvanceText);
    EXPECT_EQ(f->General.preferences.cardPaymentSystem, before.cardPaymentSystem);
    EXPECT_EQ(f->PendingCutoffDate, "2026-02-25");
    // Row 70, dated 7 February, comes between 5 and 12: the order follows the date, not the
    // ordinal.
    EXPECT_EQ(ListedOrdinals(), (Ordinals{"5", "70", "12", "20", "24"}));
    EXPECT_NE(f->SharedLists.instrumentNames.Index("Paylib"), wxNOT_FOUND);
    EXPECT_EQ(f->SharedLists.instrumentNames.Index("Visa"), wxNOT_FOUND);
}

TEST_F(SettingsCommands, ANewCardPaymentSystemIsOfferedToTheCheckingAccount) {
    Show("Courant");
    const wxString carte = wxString::FromUTF8("Carte d'Or");
    auto setCard = [](const wxString& name) {
        return ExpectScripted<Preferences>([name](Preferences* d) {
            d->CardSystemText->SetValue(name);
            return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
        });
    };
    wxTEST_DIALOG(Command(frameid::Preferences), setCard(carte));
    Accounts* f = frame.get();
    EXPECT_EQ(f->General.preferences.cardPaymentSystem, carte);
    const int at = f->SharedLists.instrumentNames.Index(carte);
    // Fatal on purpose: wxNOT_FOUND is -1 and must not be used as the index below.
    ASSERT_NE(at, wxNOT_FOUND);
    EXPECT_EQ(f->SharedLists.instrumentDirections[at], "D");

    // Away and back: one "Visa" row, nothing more for the first, no message.
    wxTEST_DIALOG(Command(frameid::Preferences), setCard("Visa"));
    wxTEST_DIALOG(Command(frameid::Preferences), setCard(carte));
    // One row for each name; a repeated insert on going back to the first name would give 3. The
    // doubled apostrophe is SQL's escape for a single one.
    EXPECT_EQ(
        book.db.ExecuteScalar("SELECT COUNT(*) FROM Instruments WHERE Instrument IN ('Visa', 'Carte d''Or')"),
        2);
    EXPECT_EQ(book.db.ExecuteScalar("SELECT COUNT(*) FROM DBTerms WHERE en IN ('Visa', 'Carte d''Or')"), 2);
}

TEST_F(SettingsCommands, LoanLimitCommandShowsTheNewLimitOfTheDisplayedLoan) {
    Accounts* f = frame.get();
    f->DisplayedAccountType = "Loan";
    f->BuildAccountHeader(anna, "Loan");
    Show(anna);
    EXPECT_EQ(f->ToComeText->GetLabel(), "1500,00");
    // The limit of 1500,00 less the 200,00 of row 50. With a limit of 2500 the same sum gives
    // 2300,00.
    EXPECT_EQ(f->ProjectedText->GetLabel(), "1300,00");

    auto setLimit = [](const wxString& account, const char* typed) {
        return ExpectScripted<Updateloanlimit>([account, typed](Updateloanlimit* d) {
            ChooseInList(d->AccountList, account);
            // AppendText adds to what the box already holds, so the figures expected below also
            // need it to be empty once the account is chosen.
            d->LimitText->AppendText(typed);
            return d->StoreLimit() ? wxID_OK : wxID_CANCEL;
        });
    };
    // Another loan: stored, but the header keeps the displayed loan's limit.
    wxTEST_DIALOG(Command(frameid::UpdateLoanLimit), setLimit("Auto", "900"));
    EXPECT_EQ(f->ToComeText->GetLabel(), "1500,00");

    wxTEST_DIALOG(Command(frameid::UpdateLoanLimit), setLimit(anna, "2500"));
    EXPECT_EQ(f->ToComeText->GetLabel(), "2500,00");
    EXPECT_EQ(f->ProjectedText->GetLabel(), "2300,00");
    // Held in cents, unlike the header's text.
    EXPECT_EQ(f->AccountLimit, 250000);
    SaveScreenshotIfAsked("loan-limit-header");

    // Back to 1500 under either separator setting: the header writes both figures with it.
    for (bool comma : {true, false}) {
        // Set directly, without the Preferences dialog. On the second pass the limit is already
        // 1500, so the header must be rewritten even though the figure is unchanged.
        f->General.preferences.separatorComma = comma;
        wxTEST_DIALOG(Command(frameid::UpdateLoanLimit), setLimit(anna, "1500"));
        EXPECT_EQ(f->ToComeText->GetLabel(), comma ? "1500,00" : "1500.00");
        EXPECT_EQ(f->ProjectedText->GetLabel(), comma ? "1300,00" : "1300.00");
    }
}

} // namespace
