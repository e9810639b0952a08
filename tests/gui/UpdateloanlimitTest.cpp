// The loan-limit dialog on a real yearly file: the loan accounts offered, the limit field's
// filter, what OK stores and what Cancel leaves.
#include "accounts/gui/Updateloanlimit.h"

#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <wx/listbox.h>

namespace {

// Has to come before any typing: the limit field is disabled until an account is chosen.
void Choose(Updateloanlimit* d, const wxString& account) {
    ChooseInList(d->AccountList, account);
}

// Typed one character at a time, the caret after it, as the filter sees real typing.
void TypeLimit(Updateloanlimit* d, const wxString& text) {
    for (wxUniChar c : text)
        d->LimitText->AppendText(wxString(c));
}

// Does what a press on OK leads to and gives the matching dialog result, so a refused update does
// not end the dialog with wxID_OK.
int Ok(Updateloanlimit* d) {
    return d->StoreLimit() ? wxID_OK : wxID_CANCEL;
}

class UpdateloanlimitTest : public ::testing::Test {
protected:
    // One account that is no loan and two that are, one with a limit of 50000 cents and one with
    // none. The tests can thus see which accounts are offered and that only the chosen one
    // changes.
    void SetUp() override {
        book.AddAccount({"Courant"});
        book.AddAccount({anna, "Loan", 0, "Y", "Y", 50000});
        book.AddAccount({"Auto", "Loan"});
        data.YearDatabase = &book.db;
        data.ApplicationFont = *wxNORMAL_FONT;
    }
    // Reads the stored value straight from the table, so the result does not depend on the
    // dialog's own data. The name is bound as a parameter because one of them contains an
    // apostrophe.
    wxString Limit(const wxString& account) {
        wxSQLite3Statement st =
            book.db.PrepareStatement("SELECT AuthorizedLimit FROM ComptesCourants WHERE Compte = ?");
        st.Bind(1, account);
        return st.ExecuteQuery().GetAsString(0);
    }
    StatementBook book;
    UpdateLoanLimitDTX data;
    // Holds an accented letter and an apostrophe on purpose for these tests: a wrong conversion or
    // a name pasted into SQL unescaped would miss the row.
    const wxString anna = wxString::FromUTF8("Prêt d'Anna");
};

TEST_F(UpdateloanlimitTest, TypedLimitsAreStoredInCentsForTheChosenLoan) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* cents;
    } cases[] = {{"8", "8", "800"}, {"2.75", "2.75", "275"}, {"2,75", "2,75", "275"}, {"-2", "-2", "-200"}};
    // A point and a comma both work as the decimal sign, so "2.75" and "2,75" each give 275 cents.
    // A whole number is multiplied by 100, and a minus sign is accepted. Every round overwrites
    // the limit of the one before.
    for (const Case& c : cases) {
        bool stored = false;
        wxTEST_DIALOG(stored = EditLoanLimit(nullptr, data),
                      ExpectScripted<Updateloanlimit>([&](Updateloanlimit* d) {
                          Choose(d, anna);
                          TypeLimit(d, c.typed);
                          EXPECT_EQ(d->LimitText->GetValue(), c.shown);
                          EXPECT_TRUE(d->OkButton->IsEnabled());
                          return Ok(d);
                      }));
        EXPECT_TRUE(stored) << c.typed;
        EXPECT_EQ(Limit(anna), c.cents) << c.typed;
        EXPECT_EQ(data.LimitCentsText, c.cents);
        EXPECT_EQ(data.ChosenAccount, anna);
    }
    EXPECT_EQ(Limit("Auto"), "0");

    // Text the amount reader refuses is never stored as another number: OK stays disabled.
    wxTEST_DIALOG(EditLoanLimit(nullptr, data), ExpectScripted<Updateloanlimit>([&](Updateloanlimit* d) {
                      Choose(d, anna);
                      TypeLimit(d, "1x5");
                      // The letter does appear in the field; what it prevents is the storing.
                      EXPECT_EQ(d->LimitText->GetValue(), "1x5");
                      EXPECT_FALSE(d->OkButton->IsEnabled());
                      return wxID_CANCEL;
                  }));
    // Still the value of the last case above, -2 as cents.
    EXPECT_EQ(Limit(anna), "-200");

    // Emptying the field after a change stores 0.
    wxTEST_DIALOG(EditLoanLimit(nullptr, data), ExpectScripted<Updateloanlimit>([&](Updateloanlimit* d) {
                      Choose(d, anna);
                      TypeLimit(d, "9");
                      d->LimitText->SetValue("");
                      return Ok(d);
                  }));
    EXPECT_EQ(Limit(anna), "0");
}

TEST_F(UpdateloanlimitTest, OkWaitsForAnAccountAndAChangeAndCancelStoresNothing) {
    // A marker text: if Cancel wrote anything back, it would be gone. For the same reason stored
    // starts as true, so that false has to come from the call.
    data.LimitCentsText = "unchanged";
    bool stored = true;
    wxTEST_DIALOG(stored = EditLoanLimit(nullptr, data),
                  ExpectScripted<Updateloanlimit>([&](Updateloanlimit* d) {
                      EXPECT_EQ(d->GetId(), 10517);
                      wxArrayString loans;
                      loans.Add("Auto");
                      loans.Add(anna);
                      // The order is alphabetical and not that of insertion, in which Auto came
                      // last. Courant is missing because it is no loan.
                      EXPECT_EQ(d->AccountList->GetStrings(), loans);
                      EXPECT_FALSE(d->LimitText->IsEnabled());
                      EXPECT_FALSE(d->OkButton->IsEnabled());
                      Choose(d, "Auto");
                      EXPECT_TRUE(d->LimitText->IsEnabled());
                      // Choosing an account opens the field, but OK waits until the amount has
                      // been changed as well.
                      EXPECT_FALSE(d->OkButton->IsEnabled());
                      TypeLimit(d, "-");
                      EXPECT_FALSE(d->OkButton->IsEnabled()); // a sign alone is no amount
                      // Added to the sign already typed, so the field now reads "-4".
                      TypeLimit(d, "4");
                      EXPECT_TRUE(d->OkButton->IsEnabled());
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(stored);
    EXPECT_EQ(data.LimitCentsText, "unchanged");
    EXPECT_EQ(Limit("Auto"), "0");
    EXPECT_EQ(Limit(anna), "50000");
}

TEST_F(UpdateloanlimitTest, AFailedUpdateIsShownAndDoesNotEndWithOk) {
    // Makes any update of the table fail inside SQLite, so the dialog meets a real database error
    // after valid input.
    book.db.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ComptesCourants BEGIN SELECT RAISE(ABORT, 'locked'); END");
    wxString message;
    bool stored = true;
    // The message box opens while the dialog is still being handled, from within StoreLimit, so
    // its expectation comes second.
    wxTEST_DIALOG(stored = EditLoanLimit(nullptr, data),
                  ExpectScripted<Updateloanlimit>([&](Updateloanlimit* d) {
                      Choose(d, anna);
                      TypeLimit(d, "8");
                      EXPECT_FALSE(d->StoreLimit());
                      return wxID_CANCEL;
                  }),
                  ExpectMessage(wxOK).Capture(&message));
    EXPECT_TRUE(message.StartsWith("The loan limit was not updated.")) << message;
    EXPECT_FALSE(stored);
    EXPECT_EQ(Limit(anna), "50000");
    // The caller's data is filled only after a successful update.
    EXPECT_TRUE(data.LimitCentsText.empty());
}

// The current account alone gives an empty list. Without an account to choose the field cannot be
// opened, and so OK cannot be enabled either.
TEST(UpdateloanlimitEmpty, WithoutALoanTheListIsEmptyAndTheFieldStaysDisabled) {
    StatementBook book;
    book.AddAccount({"Courant"});
    UpdateLoanLimitDTX data;
    data.YearDatabase = &book.db;
    wxTEST_DIALOG(EditLoanLimit(nullptr, data), ExpectScripted<Updateloanlimit>([](Updateloanlimit* d) {
                      EXPECT_EQ(d->AccountList->GetCount(), 0u);
                      EXPECT_FALSE(d->LimitText->IsEnabled());
                      EXPECT_FALSE(d->OkButton->IsEnabled());
                      return wxID_CANCEL;
                  }));
}

// Builds the dialog by hand instead of through EditLoanLimit, because it must really appear on
// screen to be measured and captured, not be answered by a hook.
void ShowAndCheck(const wxString& shotName, UpdateLoanLimitDTX& data, const wxString& account) {
    Updateloanlimit dialog(nullptr, 10517, _("Update loan limit"));
    dialog.CreateControls();
    dialog.GetSizer()->SetSizeHints(&dialog);
    // The data has to be in place before the transfer, which fills the account list that Choose
    // then searches.
    dialog.Data.CopyFrom(data);
    dialog.TransferDataToWindow();
    Choose(&dialog, account);
    TypeLimit(&dialog, "1500.5");
    EXPECT_EQ(dialog.LimitText->GetValue(), "1500.5");
    EXPECT_TRUE(ShowAndWait(&dialog));
    const wxRect client(dialog.GetClientSize());
    // Compares the position of every child with the inner area of the dialog, so a longer
    // translated label that pushes a control over the edge is noticed.
    for (wxWindow* child : dialog.GetChildren())
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel().utf8_str().data();
    SaveScreenshotIfAsked(shotName);
    dialog.Hide();
}

TEST_F(UpdateloanlimitTest, LooksInEnglishAndFrench) {
    // Run before the French catalog is loaded, since the labels take their language when the
    // controls are created.
    ShowAndCheck("loan-limit-en", data, anna);
    FrenchCatalogScope french;
    Updateloanlimit dialog(nullptr, 10517, _("Update loan limit"));
    dialog.CreateControls();
    // Shows that the catalog is in force; without this the second picture could be English
    // unnoticed.
    EXPECT_EQ(dialog.CancelButton->GetLabelText(), "Annuler");
    ShowAndCheck("loan-limit-fr", data, anna);
}

} // namespace
