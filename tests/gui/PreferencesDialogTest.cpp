// The preferences dialog on a real general database: what it opens with, what its controls do,
// what OK and Abandon leave in the Preferences row.
#include "accounts/gui/Preferences.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/wxsqlite3.h>

namespace {

// Typing raises the field's text event.
void Type(Preferences* d, const wxString& text) {
    // SetValue sends wxEVT_TEXT, while ChangeValue would set the same text silently. The tests
    // need the event, because the box and the OK button are expected to react to it.
    d->DaysText->SetValue(text);
}

// The value a scripted handler returns becomes the result of ShowModal, and no button is pressed
// on the way. So the store has to be called here, and a refused store must end the dialog as
// Cancel does.
int Ok(Preferences* d) {
    return d->StoreSettings() ? wxID_OK : wxID_CANCEL;
}

// Each test gets its own database file in its own folder. Members are destroyed in reverse order,
// so data, which points at general, goes first, then the connection closes, and folder goes last.
class PreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test runs on a database
        // that was not created.
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        // -1 is the stored form of "end of month". The print size 8 is where the button tests
        // count from, and 13 is a value no test writes again, so finding it after OK shows that
        // the store left that column alone.
        general.ExecuteUpdate(
            "UPDATE Preferences SET DaysInAdvance = -1, PrintFontSize = 8, ListControlFontSize = 13");
        data.GeneralDatabase = &general;
        data.DaysInAdvanceText = "-1";
        data.ShowAntiVirusPanel = true;
        data.ShowPageSetupDialog = true;
        data.CardPaymentSystemText = "";
        data.ApplicationFont = wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    }
    // Gives the columns of the first row as one text joined with '|', such as "N|2|-1". An empty
    // table gives "?", which then fails the comparison instead of reading past the end of the
    // array.
    wxString Row(const char* columns) {
        const wxArrayString rows = QueryRows(general, wxString("SELECT ") + columns + " FROM Preferences");
        return rows.empty() ? "?" : rows[0];
    }
    TempDataFolder folder;
    wxSQLite3Database general;
    PreferencesDTX data;
};

// A stored -1 must open as an empty field with the box ticked. The field and the box exclude each
// other: a typed number unticks the box, and ticking the box empties the field.
TEST_F(PreferencesDialogTest, DaysInAdvanceFieldBoxAndOk) {
    bool stored = false;
    // The lambda runs in place of the modal loop, so EditPreferences returns with whatever code
    // the lambda gives.
    wxTEST_DIALOG(stored = EditPreferences(nullptr, data), ExpectScripted<Preferences>([](Preferences* d) {
                      EXPECT_EQ(d->GetId(), 10406);
                      EXPECT_EQ(d->DaysText->GetValue(), "");
                      EXPECT_TRUE(d->EndOfMonthCheck->GetValue());
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      Type(d, "12");
                      EXPECT_FALSE(d->EndOfMonthCheck->GetValue());
                      Type(d, "12a");
                      EXPECT_FALSE(d->OkButton->IsEnabled());
                      Type(d, "12");
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      // A minus sign is refused on its own and before a digit, although the stored
                      // end-of-month value is itself negative. That value is reached through the
                      // box.
                      for (const char* refused : {"-", "-5"}) {
                          Type(d, refused);
                          EXPECT_FALSE(d->OkButton->IsEnabled()) << refused;
                      }
                      // The last refused text is still in the field, so a valid number has to
                      // replace it before the store.
                      Type(d, "12");
                      return Ok(d);
                  }));
    EXPECT_TRUE(stored);
    // The new value must arrive in two places: in data, which the caller goes on using, and in the
    // row.
    EXPECT_EQ(data.DaysInAdvanceText, "12");
    EXPECT_EQ(Row("DaysInAdvance"), "12");

    // Typing 7 and then ticking the box empties the field and stores -1.
    data.DaysInAdvanceText = "12";
    wxTEST_DIALOG(stored = EditPreferences(nullptr, data), ExpectScripted<Preferences>([](Preferences* d) {
                      EXPECT_EQ(d->DaysText->GetValue(), "12");
                      EXPECT_FALSE(d->EndOfMonthCheck->GetValue());
                      Type(d, "7");
                      // wxCheckBox::SetValue sends no event, so the box is ticked through the
                      // helper, and the field is expected to be emptied in response.
                      TickCheckBox(d->EndOfMonthCheck, true);
                      EXPECT_EQ(d->DaysText->GetValue(), "");
                      return Ok(d);
                  }));
    EXPECT_EQ(data.DaysInAdvanceText, "-1");
    EXPECT_EQ(Row("DaysInAdvance"), "-1");
}

TEST_F(PreferencesDialogTest, OkStoresEverySettingInOneRowAndKeepsTheListFont) {
    wxTEST_DIALOG(EditPreferences(nullptr, data), ExpectScripted<Preferences>([](Preferences* d) {
                      // SetUp puts no print size into data, so the 8 comes from the row.
                      EXPECT_EQ(d->PrintFontSizeText->GetLabel(), "8");
                      // Three steps up and one down from 8: 8 + 3 - 1 = 10.
                      for (int i = 0; i < 3; ++i)
                          ClickButton(d->PrintFontUpButton);
                      ClickButton(d->PrintFontDownButton);
                      EXPECT_EQ(d->PrintFontSizeText->GetLabel(), "10");
                      // SetValue on a radio button or check box sends no event. That is enough
                      // here, since these settings are expected to be read from the controls when
                      // the store runs.
                      d->PointRadio->SetValue(true);
                      d->MonthFirstRadio->SetValue(true);
                      d->PageSetupCheck->SetValue(false);
                      d->TotalsToDateCheck->SetValue(true);
                      // The apostrophe would end an SQL string literal early if the store did not
                      // quote the text, so it must come back unchanged from the row.
                      d->CardSystemText->SetValue("Pay'n go");
                      return Ok(d);
                  }));
    // Read in column order: point as separator, month first as 2, end of month as -1, then the two
    // flags, the list font still at 13 and the print font at 10.
    EXPECT_EQ(
        Row("SeparatorComma, DateYYYYMMDD, DaysInAdvance, DisplayAntiVirusMessage, DisplayPageSetupDialog, "
            "ListControlFontSize, PrintFontSize, DisplayTotalsToDate, PrincipalCurrency, CardPaymentSystem"),
        "N|2|-1|Y|N|13|10|Y|EUR|Pay'n go");
    EXPECT_FALSE(data.CommaSeparator);
    EXPECT_EQ(data.DateOrder, 2);
    EXPECT_EQ(data.PrinterFontSize, 10);
    EXPECT_TRUE(data.ShowTotalsToDate);
    EXPECT_EQ(data.PrincipalCurrencyText, "EUR");
    EXPECT_EQ(data.CardPaymentSystemText, "Pay'n go");
    // Autocommit is on again only when no transaction is left open on the connection.
    EXPECT_TRUE(general.GetAutoCommit());
}

TEST_F(PreferencesDialogTest, AbandonStoresNothingButTheWarningFlagIsWrittenAtOnce) {
    // These are the columns that Abandon must leave alone. DisplayFutureTransactionWarning is left
    // out because its check box writes without waiting for OK.
    const char* const others =
        "SeparatorComma, DateYYYYMMDD, DaysInAdvance, DisplayAntiVirusMessage, "
        "DisplayPageSetupDialog, ListControlFontSize, PrintFontSize, DisplayTotalsToDate, "
        "PrincipalCurrency, CardPaymentSystem";
    const wxString before = Row(others);
    // Starts as true, so the false expected below must come from EditPreferences.
    bool stored = true;
    wxTEST_DIALOG(stored = EditPreferences(nullptr, data),
                  ExpectScripted<Preferences>([this](Preferences* d) {
                      EXPECT_TRUE(d->FutureWarningCheck->GetValue());
                      TickCheckBox(d->FutureWarningCheck, false);
                      // The row is read while the dialog is still open, which shows that the flag
                      // did not wait for either button.
                      EXPECT_EQ(Row("DisplayFutureTransactionWarning"), "N");
                      // The font step and the 30 days exist just in the controls at this point,
                      // and the cancel below must drop both.
                      ClickButton(d->PrintFontUpButton);
                      Type(d, "30");
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(stored);
    EXPECT_EQ(data.DaysInAdvanceText, "-1");
    EXPECT_EQ(Row(others), before);
    EXPECT_EQ(Row("DisplayFutureTransactionWarning"), "N");
}

TEST_F(PreferencesDialogTest, PrinterFontButtonsStopAtTheBounds) {
    // Starting from 2, one step down reaches the lower bound of 1.
    general.ExecuteUpdate("UPDATE Preferences SET PrintFontSize = 2");
    wxTEST_DIALOG(EditPreferences(nullptr, data), ExpectScripted<Preferences>([](Preferences* d) {
                      ClickButton(d->PrintFontDownButton);
                      EXPECT_EQ(d->PrintFontSizeText->GetLabel(), "1");
                      EXPECT_FALSE(d->PrintFontDownButton->IsEnabled());
                      // A further click at the bound must change nothing: the size stays 1, and 1
                      // is what OK stores.
                      ClickButton(d->PrintFontDownButton);
                      EXPECT_EQ(d->PrintFontSizeText->GetLabel(), "1");
                      return Ok(d);
                  }));
    EXPECT_EQ(Row("PrintFontSize"), "1");
}

TEST_F(PreferencesDialogTest, CurrenciesAreAddedTypedAndChosenFromTheList) {
    general.ExecuteUpdate("UPDATE Preferences SET PrincipalCurrency = 'EUR'");
    // The ExpectNoDialog that follows the script makes the test fail if adding or choosing a
    // currency brings up a message box.
    wxTEST_DIALOG(EditPreferences(nullptr, data), ExpectScripted<Preferences>([this](Preferences* d) {
                      EXPECT_EQ(d->PrincipalCurrencyField->GetValue(), "EUR");
                      d->CurrencyCombo->SetValue("nok");
                      // The code is looked up in capitals and while the dialog is open: "nok" must
                      // have been converted and inserted as soon as its third letter was there.
                      EXPECT_EQ(QueryRows(general, "SELECT Currency FROM Currencies WHERE Currency = 'NOK'"),
                                TextList({"NOK"}));
                      // The second argument makes the search case-sensitive, so an entry "nok"
                      // would not count.
                      EXPECT_NE(d->CurrencyCombo->FindString("NOK", true), wxNOT_FOUND);
                      EXPECT_EQ(d->CurrencyCombo->GetValue(), "");
                      // A typed code is chosen as one from the list; a listed one is not added again.
                      EXPECT_EQ(d->PrincipalCurrencyField->GetValue(), "NOK");
                      // USD is one of the four codes a new database already lists. Typing it
                      // selects it without an insert, so the count checked after the dialog is 4 +
                      // 1 = 5, the one being NOK.
                      d->CurrencyCombo->SetValue("usd");
                      EXPECT_EQ(d->PrincipalCurrencyField->GetValue(), "USD");
                      ChooseInCombo(d->CurrencyCombo, "NOK");
                      EXPECT_EQ(d->PrincipalCurrencyField->GetValue(), "NOK");
                      return wxID_CANCEL;
                  }),
                  ExpectNoDialog());
    // The new code stays after Abandon; the principal currency is chosen only by OK.
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Currencies"), 5);
    EXPECT_EQ(Row("PrincipalCurrency"), "EUR");

    // A second dialog on the same database must offer NOK from the start, since nothing is typed
    // this time.
    wxTEST_DIALOG(EditPreferences(nullptr, data), ExpectScripted<Preferences>([](Preferences* d) {
                      ChooseInCombo(d->CurrencyCombo, "NOK");
                      return Ok(d);
                  }));
    EXPECT_EQ(Row("PrincipalCurrency"), "NOK");
    EXPECT_EQ(data.PrincipalCurrencyText, "NOK");
}

TEST_F(PreferencesDialogTest, FailedWritesAreShownAndAFailedOkGivesNothingBack) {
    // The trigger lets no update of Preferences through. RAISE(ABORT) undoes the statement but
    // leaves an open transaction open, so ending it is up to the store; the autocommit check at
    // the end depends on that.
    general.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Preferences BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const wxString before = Row("*");
    wxString warningFailure, okFailure;
    bool stored = true;
    // The expectations are used up in the order the dialogs appear: the preferences dialog, then
    // the box for the refused flag, then the box for the refused store. Both boxes come up while
    // the script is still running.
    wxTEST_DIALOG(stored = EditPreferences(nullptr, data), ExpectScripted<Preferences>([](Preferences* d) {
                      TickCheckBox(d->FutureWarningCheck, false);
                      EXPECT_TRUE(d->FutureWarningCheck->GetValue()); // shows what is stored
                      Type(d, "5");
                      d->CardSystemText->SetValue("Visa");
                      EXPECT_FALSE(d->StoreSettings());
                      return wxID_CANCEL;
                  }),
                  ExpectMessage(wxOK).Capture(&warningFailure), ExpectMessage(wxOK).Capture(&okFailure));
    EXPECT_TRUE(warningFailure.StartsWith("The future date warning setting could not be saved."))
        << warningFailure;
    EXPECT_TRUE(okFailure.StartsWith("The preferences were not saved.")) << okFailure;
    EXPECT_FALSE(stored);
    // The 5 and "Visa" were in the controls when the store failed, and neither may reach the
    // caller's data.
    EXPECT_EQ(data.DaysInAdvanceText, "-1");
    EXPECT_EQ(data.CardPaymentSystemText, "");
    EXPECT_EQ(Row("*"), before);
    EXPECT_TRUE(general.GetAutoCommit());
}

// Shows the dialog without EditPreferences and without a modal loop, so the test itself has to
// hand over the data and fill the controls, in that order, before the window appears.
void ShowAndCheck(const wxString& shotName, PreferencesDTX& data) {
    Preferences dialog(nullptr, _("Preferences"), wxDefaultPosition, wxSize(400, 300));
    dialog.Data.CopyFrom(data);
    dialog.TransferDataToWindow();
    EXPECT_TRUE(ShowAndWait(&dialog));
    // Every control lies inside the window, none cut off.
    const wxRect client(dialog.GetClientSize());
    // A child's rectangle is relative to the parent's client area, so it can be compared with a
    // rectangle of the client size at the origin. Hidden children are left out.
    for (wxWindow* child : dialog.GetChildren()) {
        if (child->IsShown()) {
            EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel().utf8_str().data();
        }
    }
    SaveScreenshotIfAsked(shotName);
    dialog.Hide();
}

TEST_F(PreferencesDialogTest, LooksInEnglishAndFrench) {
    data.DaysInAdvanceText = "15";
    data.CardPaymentSystemText = wxString::FromUTF8("Carte d'Or");
    ShowAndCheck("preferences-en", data);
    FrenchCatalogScope french;
    // Labels are translated when the controls are created, so this dialog has to be built after
    // the French catalog is in place.
    Preferences dialog(nullptr, _("Preferences"), wxDefaultPosition, wxSize(400, 300));
    EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("Préférences"));
    EXPECT_EQ(dialog.CommaRadio->GetLabel(), "Virgule");
    ShowAndCheck("preferences-fr", data);
}

} // namespace
