/*
 * Tests the dialog that asks for the principal currency, both answered by a script through
 * AskPrincipalCurrency and shown for real in a modal loop. The fixture gives each test a new
 * general database with a blank principal currency, and codes plays the list of the calling frame.
 * Choosing from the list and typing a code both end in ChosenText, which decides whether Finished
 * is enabled. A new code enters the database as soon as it is typed, whereas the choice is stored
 * by StoreChoice or the Finished button. The tests of the opening reopen the same file, so they
 * close the fixture's connection first.
 */
#include "accounts/gui/PrincipalCurrency.h"

#include "datastore/GeneralDatabase.h"
#include "datastore/gui/GeneralDatabaseWindowHooks.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <wx/uiaction.h>

#include <wx/wxsqlite3.h>

namespace {

// Answers a message box with OK and checks how its text begins, which leaves room for error
// details after the fixed opening words.
class ExpectMessageBox : public wxExpectModal<wxMessageDialog> {
public:
    explicit ExpectMessageBox(const wxString& start) : wxExpectModal<wxMessageDialog>(wxID_OK), m_start(start) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        // A wrong text is recorded as a failure, but the box is still answered below, so the test
        // runs on to its end.
        EXPECT_TRUE(dialog->GetMessage().StartsWith(m_start)) << dialog->GetMessage().utf8_str().data();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }
    wxString m_start;
};

// A choice in the drop-down list: the selection and the text event the toolkit sends with it.
void Choose(PrincipalCurrency* d, const wxString& code) {
    ChooseInCombo(d->CurrencyCombo, code);
    // The state of Finished is refreshed by update events, which normally arrive when the event
    // loop is idle. A scripted dialog has no such loop, so they are sent by hand before a test
    // looks at the button.
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

// Typing sets the text, which sends the text event.
void Type(PrincipalCurrency* d, const wxString& text) {
    // The whole text arrives in one event: going from "ch" to "chf" does not pass through the
    // shorter texts again.
    d->CurrencyCombo->SetValue(text);
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

// The connection is declared after the folder, so it is closed before the folder goes.
class PrincipalCurrencyDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        // A blank currency is the state in which the opening of the database asks, and it lets a
        // test see that nothing was stored.
        general.ExecuteUpdate("UPDATE Preferences SET PrincipalCurrency = ''");
        // These are the codes a new database lists too, so the two lists start out equal, with
        // four entries each.
        for (const char* code : {"EUR", "GBP", "JPY", "USD"}) codes.Add(code);
    }
    // "?" means that there is no row at all, which keeps that case apart from the empty text of a
    // currency not yet set.
    wxString Stored() {
        wxSQLite3ResultSet rs = general.ExecuteQuery("SELECT PrincipalCurrency FROM Preferences");
        return rs.NextRow() ? rs.GetAsString(0) : "?";
    }
    // Counts the rows, so a code inserted twice shows up as 2 and fails a test that expects 1.
    int Listed(const char* code) {
        return general.ExecuteScalar(wxString::Format("SELECT COUNT(*) FROM Currencies WHERE Currency = '%s'", code));
    }
    TempDataFolder folder;
    wxSQLite3Database general;
    wxArrayString codes;
};

TEST_F(PrincipalCurrencyDialogTest, ChoosingFromTheListEnablesFinishedWhichStoresIt) {
    wxString result;
    wxTEST_DIALOG(result = AskPrincipalCurrency(nullptr, general, *wxNORMAL_FONT, &codes),
                  ExpectScripted<PrincipalCurrency>([&](PrincipalCurrency* d) {
                      EXPECT_EQ(d->GetId(), 10429);
                      EXPECT_EQ(d->CurrencyCombo->GetStrings(), codes);
                      // With nothing chosen yet, one round of update events must leave Finished
                      // disabled.
                      d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                      EXPECT_FALSE(d->FinishedButton->IsEnabled());
                      Choose(d, "GBP");
                      EXPECT_EQ(d->ChosenText->GetValue(), "GBP");
                      // The choice moves on to ChosenText and the combo box is cleared, ready for
                      // another entry.
                      EXPECT_EQ(d->CurrencyCombo->GetSelection(), wxNOT_FOUND);
                      EXPECT_TRUE(d->FinishedButton->IsEnabled());
                      // Stands for a press of Finished: the choice is stored first, and the dialog
                      // ends with OK only if that worked.
                      return d->StoreChoice() ? wxID_OK : wxID_CANCEL;
                  }));
    EXPECT_EQ(result, "GBP");
    EXPECT_EQ(Stored(), "GBP");
    EXPECT_TRUE(general.GetAutoCommit());
}

TEST_F(PrincipalCurrencyDialogTest, ATypedNewCodeIsAddedInUpperCaseAndOffered) {
    // Starts with a text of its own, so the empty result below must come from the call.
    wxString result = "unchanged";
    wxTEST_DIALOG(result = AskPrincipalCurrency(nullptr, general, *wxNORMAL_FONT, &codes),
                  ExpectScripted<PrincipalCurrency>([&](PrincipalCurrency* d) {
                      // Two letters are not yet a code, so nothing may be inserted.
                      Type(d, "ch");
                      EXPECT_EQ(Listed("CH"), 0);
                      Type(d, "chf");
                      EXPECT_EQ(Listed("CHF"), 1);
                      EXPECT_EQ(d->CurrencyCombo->GetValue(), "");
                      // The new entry comes first because CHF sorts before EUR. With the four from
                      // the fixture that makes five.
                      EXPECT_EQ(d->CurrencyCombo->GetString(0), "CHF");
                      EXPECT_EQ(d->CurrencyCombo->GetCount(), 5u);
                      // The typed code is chosen as one from the list: the keyboard alone finishes.
                      EXPECT_EQ(d->ChosenText->GetValue(), "CHF");
                      EXPECT_TRUE(d->FinishedButton->IsEnabled());
                      return wxID_CANCEL; // closed by its close box
                  }));
    EXPECT_EQ(result, "");
    EXPECT_EQ(Stored(), "");
    // The added code stays, whether or not Finished was pressed; the frame's list is not touched.
    EXPECT_EQ(Listed("CHF"), 1);
    // The dialog worked on its own list: five entries in the combo box, still four in the array it
    // was given.
    EXPECT_EQ(codes.size(), 4u);
}

TEST_F(PrincipalCurrencyDialogTest, ATypedCodeAlreadyListedIsChosenAndNotAddedAgain) {
    wxTEST_DIALOG(AskPrincipalCurrency(nullptr, general, *wxNORMAL_FONT, &codes),
                  ExpectScripted<PrincipalCurrency>([&](PrincipalCurrency* d) {
                      // Lower case is converted before the comparison, so "eur" finds the listed
                      // EUR and the table keeps its four rows.
                      Type(d, "eur");
                      EXPECT_EQ(d->ChosenText->GetValue(), "EUR");
                      EXPECT_EQ(d->CurrencyCombo->GetValue(), "");
                      EXPECT_TRUE(d->FinishedButton->IsEnabled());
                      // Four characters are no code: the choice stays.
                      Type(d, "euro");
                      EXPECT_EQ(d->ChosenText->GetValue(), "EUR");
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Currencies"), 4);
}

TEST_F(PrincipalCurrencyDialogTest, AListedCodeOfAnotherLengthDoesNotEnableFinished) {
    // EURO is put into the array and not into the table. It can be chosen and is shown as chosen,
    // but its four letters keep Finished disabled.
    codes.Add("EURO");
    wxTEST_DIALOG(AskPrincipalCurrency(nullptr, general, *wxNORMAL_FONT, &codes),
                  ExpectScripted<PrincipalCurrency>([&](PrincipalCurrency* d) {
                      Choose(d, "EURO");
                      EXPECT_EQ(d->ChosenText->GetValue(), "EURO");
                      EXPECT_FALSE(d->FinishedButton->IsEnabled());
                      return wxID_CANCEL;
                  }));
}

// The opening of the general database asks only when no principal currency is set.
class StartUpHooks : public GeneralDatabaseWindowHooks {
public:
    StartUpHooks() : GeneralDatabaseWindowHooks(nullptr, *wxNORMAL_FONT) {}
    // These tests open a general database alone, so the step for the year databases simply reports
    // success.
    bool UpgradeYearDatabase(const wxString&, const WorkProgress&) override { return true; }
};

TEST_F(PrincipalCurrencyDialogTest, AskedAtOpeningOnlyWhenNoneIsSet) {
    // Releases the file, which the call below opens through a connection of its own.
    general.Close();
    StartUpHooks hooks;
    GeneralDatabaseState state;
    wxSQLite3Database db;
    // The question comes up inside the opening call, which goes on once it is answered.
    wxTEST_DIALOG(ASSERT_TRUE(CreateOrUpgradeGeneralDatabase(db, folder.Path("Quendrix.db"), state, hooks)),
                  ExpectScripted<PrincipalCurrency>([&](PrincipalCurrency* d) {
                      Choose(d, "JPY");
                      return d->StoreChoice() ? wxID_OK : wxID_CANCEL;
                  }));
    // The state must carry the answer just given and not the blank value that was in the row
    // before.
    EXPECT_EQ(state.preferences.principalCurrency, "JPY");
    db.Close();
    // Set now: no dialog.
    wxTEST_DIALOG(ASSERT_TRUE(CreateOrUpgradeGeneralDatabase(db, folder.Path("Quendrix.db"), state, hooks)),
                  ExpectNoDialog());
    EXPECT_EQ(state.preferences.principalCurrency, "JPY");
}

TEST_F(PrincipalCurrencyDialogTest, AFailedUpgradeIsReportedAndTheBaseStillOpens) {
    // With a currency set, the question stays away and the failure message is the one dialog to
    // expect.
    general.ExecuteUpdate("UPDATE Preferences SET PrincipalCurrency = 'EUR'");
    // An older version number makes the opening run the upgrade. The same number is read again at
    // the end.
    general.ExecuteUpdate("UPDATE Versions SET Version = '2.1000'");
    // A share whose name the upgrade puts in capitals, in a table that refuses a new name: the
    // upgrade fails as a whole.
    general.ExecuteUpdate("INSERT INTO Titres (Nom) VALUES ('Total')");
    // Fires on updates that name the column Nom, so other statements on the table still work.
    general.ExecuteUpdate("CREATE TRIGGER NoRename BEFORE UPDATE OF Nom ON Titres BEGIN SELECT RAISE(ABORT, 'no change'); END");
    general.Close();
    StartUpHooks hooks;
    GeneralDatabaseState state;
    wxSQLite3Database db;
    // The call must return true although the upgrade failed: the user is told and can go on
    // working.
    wxTEST_DIALOG(ASSERT_TRUE(CreateOrUpgradeGeneralDatabase(db, folder.Path("Quendrix.db"), state, hooks)),
                  ExpectMessageBox("The update of the general database failed"));
    // A busy cursor set during the upgrade must be gone on the failure path as well.
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(state.preferences.principalCurrency, "EUR");
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Version FROM Versions");
    ASSERT_TRUE(rs.NextRow());
    // The old number shows that the failed upgrade left no half-done version change behind.
    EXPECT_EQ(rs.GetAsString(0), "2.1000");
}

// Shown for real: closing without Finished stores nothing; Finished stores and ends with OK.
TEST_F(PrincipalCurrencyDialogTest, ShownModallyCloseStoresNothingAndFinishedStores) {
    {
        PrincipalCurrency dialog(nullptr, "PrincipalCurrency", wxDefaultPosition, wxSize(400, 300));
        dialog.Data.GeneralDatabase = &general;
        dialog.Data.CurrencyCodes = &codes;
        // The call is queued now and runs once ShowModal has started its event loop. The locals it
        // captures by reference live until that loop ends.
        dialog.CallAfter([&] {
            Choose(&dialog, "USD");
            dialog.Close();
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    EXPECT_EQ(Stored(), "");
    PrincipalCurrency dialog(nullptr, "PrincipalCurrency", wxDefaultPosition, wxSize(400, 300));
    dialog.Data.GeneralDatabase = &general;
    dialog.Data.CurrencyCodes = &codes;
    dialog.CallAfter([&] {
        EXPECT_EQ(dialog.CurrencyCombo->GetCount(), 4u); // filled when shown
        Choose(&dialog, "USD");
        // The event goes through the button's own handler instead of a direct StoreChoice, so the
        // link from the button to the store is tested too.
        wxCommandEvent finished(wxEVT_BUTTON, dialog.FinishedButton->GetId());
        dialog.FinishedButton->GetEventHandler()->ProcessEvent(finished);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Data.ChosenCurrency, "USD");
    EXPECT_EQ(Stored(), "USD");
}

// The dialog has no Cancel button: Escape, the keyboard's way to close it, ends it as the close
// box does, storing nothing, also after a currency was chosen.
TEST_F(PrincipalCurrencyDialogTest, EscapeClosesItWithoutAChoice) {
    bool closed = false;
    // Has to be set up before AskPrincipalCurrency, which does not return until the dialog is
    // closed.
    WhenShown<PrincipalCurrency> shown([&closed](PrincipalCurrency& d) {
        Choose(&d, "GBP");
        // A simulated key goes to whichever window has the focus, so sending it before the dialog
        // is ready could miss the dialog.
        ASSERT_TRUE(PumpUntil([&d] { return ReadyForKeys(&d); })) << "the dialog never got the focus";
        wxUIActionSimulator().Char(WXK_ESCAPE);
        closed = PumpUntil([&d] { return !d.IsShown(); });
        if (!closed) d.EndModal(wxID_ABORT); // fail by name instead of hanging
    });
    const wxString result = AskPrincipalCurrency(nullptr, general, *wxNORMAL_FONT, &codes);
    EXPECT_TRUE(shown.Shown());
    EXPECT_TRUE(closed) << "Escape left the dialog open";
    EXPECT_EQ(result, "");
    EXPECT_EQ(Stored(), "");
}

TEST_F(PrincipalCurrencyDialogTest, Looks) {
    PrincipalCurrency dialog(nullptr, "PrincipalCurrency", wxDefaultPosition, wxSize(400, 300));
    dialog.Data.GeneralDatabase = &general;
    dialog.Data.CurrencyCodes = &codes;
    dialog.Data.ApplicationFont = wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    // ShowModal is not used here, so the list is filled by hand. The data members must be set
    // before this call.
    dialog.TransferDataToWindow();
    Choose(&dialog, "EUR");
    EXPECT_EQ(dialog.ChosenText->GetValue(), "EUR");
    EXPECT_TRUE(dialog.FinishedButton->IsEnabled());
    dialog.Show();
    // Every control lies inside the window, none cut off by the fixed size.
    const wxRect client(dialog.GetClientSize());
    // Child rectangles are relative to the client area, hence the comparison with a rectangle at
    // the origin.
    for (wxWindow* child : dialog.GetChildren())
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetClassInfo()->GetClassName();
    SaveScreenshotIfAsked("principal-currency");
    dialog.Hide();
}

} // namespace
