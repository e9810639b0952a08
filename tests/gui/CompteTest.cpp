/*
 * Drives the account dialog as a user would and checks what it shows, what it refuses and what it
 * writes to the test databases and in-memory lists. The fixture seeds two cash accounts and a
 * share account; Open hands the dialog its data and shows it without a modal loop, and the helpers
 * find controls by number and raise the events a user's action would. For a new account the type
 * is chosen first, since it decides which fields appear. Then the fields are filled, OK is
 * pressed, and the return code, the dialog's data and the stored rows are read. The last tests
 * send real keys and so must wait for the window to hold the focus.
 */
#include "accounts/gui/Compte.h"

#include "tests/support/AccountsFixture.h"
#include "tests/support/Separators.h"
#include "tests/support/gui/AccountDialogScripts.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/WxTesting.h"
#include "common/gui/ScreenMetrics.h"
#include "common/gui/EscapeCloses.h"

#include <memory>
#include <set>
#include <wx/uiaction.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Holds one dialog at a time in dlg. Open overwrites the pointer, so a test that opens several
// must destroy each one and reset the pointer before the next.
class CompteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the share account names the first cash account as its current
        // account, and LoadLists comes last so that the lists match the tables. These three
        // accounts also settle the rank of the next one, 3.
        f.AddCashAccount("Compte joint", "Checking");
        f.AddCashAccount("Livret A", "Savings");
        f.AddShareAccount("PEA", "Compte joint");
        f.LoadLists();
    }
    void TearDown() override {
        // The pointer is null when a test has destroyed its own dialog or never used dlg.
        if (dlg) dlg->Destroy();
    }
    // Opens the dialog the way the account list's Add and Modify do, shown without a modal loop.
    void Open(bool existing, const wxString& account = wxString(), bool comma = true) {
        // The terms are passed as pointers into the fixture, which outlives the dialog.
        CompteDTX data = FileAndListData(f);
        data.EnglishTerms = &f.english;
        data.TranslatedTerms = &f.translated;
        data.ApplicationFont = wxFont(wxFontInfo(10).FaceName("Arial"));
        data.HeaderFont = wxFont(wxFontInfo(12).FaceName("Arial"));
        data.CommaSeparator = comma;
        data.IsExisting = existing;
        data.AccountName = account;
        // Created on the heap because it is closed with Destroy, which deletes the window itself.
        dlg = new Compte(nullptr, "Account");
        dlg->GetData().CopyFrom(data);
        dlg->Show(); // fills the controls, as ShowModal does
    }
    template <class T> T* Get(int id) {
        // The cast gives null both for an unknown number and for a control of another class;
        // either is reported with the number.
        T* w = wxDynamicCast(dlg->FindWindow(id), T);
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    wxTextCtrl* Text(int id) { return Get<wxTextCtrl>(id); }
    // Typing into a field raises its change event, as the user's edit does.
    void Type(int id, const wxString& value) { Text(id)->SetValue(value); }
    // Key by key, each character raising the change event with the caret after it.
    void TypeKeys(int id, const wxString& keys) {
        wxTextCtrl* text = Text(id);
        // Clearing with ChangeValue raises no event, so the first one the dialog sees is for the
        // first character.
        text->ChangeValue(wxString());
        for (wxUniChar c : keys) {
            // Puts the caret back at the end before each character, in case the dialog's handler
            // rewrote the text and moved it.
            text->SetInsertionPointEnd();
            text->WriteText(wxString(c));
        }
    }
    void Tick(int id, bool on) {
        wxCheckBox* box = Get<wxCheckBox>(id);
        // SetValue on a check box raises no event, so the one a click would send is built by hand,
        // state included.
        box->SetValue(on);
        wxCommandEvent ev(wxEVT_CHECKBOX, id);
        ev.SetEventObject(box);
        ev.SetInt(on);
        box->GetEventHandler()->ProcessEvent(ev);
    }
    void ChooseType(const wxString& type) {
        wxComboBox* combo = Get<wxComboBox>(10175);
        // The search is case-sensitive and matches the whole entry, so "Checking" does not pick
        // "Checking Pro".
        int i = combo->FindString(type, true);
        ASSERT_NE(i, wxNOT_FOUND) << type;
        // As with the check box, a selection made by code is silent; without the event below the
        // dialog would not show the fields of the type.
        combo->SetSelection(i);
        wxCommandEvent ev(wxEVT_COMBOBOX, 10175);
        ev.SetEventObject(combo);
        ev.SetInt(i);
        combo->GetEventHandler()->ProcessEvent(ev);
    }
    void ChooseAssociated(const wxString& account) {
        wxComboBox* combo = Get<wxComboBox>(10186);
        // The number is that of the current account a share account is tied to.
        combo->SetSelection(combo->FindString(account, true));
        wxCommandEvent ev(wxEVT_COMBOBOX, 10186);
        ev.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(ev);
    }
    void PressOk() {
        // The event goes to the dialog's handler directly, so it arrives even when the OK button
        // is disabled. One test uses this to check that the handler itself refuses.
        wxCommandEvent ev(wxEVT_BUTTON, wxID_OK);
        ev.SetEventObject(dlg->FindWindow(wxID_OK));
        dlg->GetEventHandler()->ProcessEvent(ev);
    }
    bool OkEnabled() { return dlg->FindWindow(wxID_OK)->IsEnabled(); }
    bool Shown(int id) { return dlg->FindWindow(id)->IsShown(); }
    // Fills the fields a cash account needs before OK is enabled, besides those that have a
    // default. The balance 1234,56 is stored as 123456, the 15 as the card debit day and the 5 as
    // the statement day.
    void FillCash(const wxString& name) {
        Type(10176, name);
        Type(10182, "1234,56");
        Type(10184, "0");
        Type(10187, "15");
        Type(10189, "5");
        Type(10194, "Banque Populaire");
    }

    AccountsFixture f;
    Compte* dlg = nullptr;
};

TEST_F(CompteTest, NewCheckingAccountIsStoredWithTheNextRankAndJoinsTheLists) {
    Open(false);
    EXPECT_TRUE(Shown(10175));
    EXPECT_FALSE(Shown(10176));
    // Until a type is chosen the type list is shown, the name is hidden and OK is off.
    EXPECT_FALSE(OkEnabled());
    ChooseType("Checking");
    for (int id : {10176, 10177, 10182, 10184, 10187, 10189, 10191, 10194, 10195})
        EXPECT_TRUE(Shown(id)) << id;
    for (int id : {10186, 10183, 10180})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_EQ(Get<wxComboBox>(10177)->GetCount(), 4u);

    Type(10176, "c");
    EXPECT_EQ(Text(10176)->GetValue(), "C"); // first letter capitalised
    FillCash("Compte courant");
    Get<wxComboBox>(10177)->SetSelection(Get<wxComboBox>(10177)->FindString("USD"));
    // ChangeValue raises no event, so the number can reach the table just by being read from the
    // control when OK is pressed.
    Text(10197)->ChangeValue("FR76 1234");
    EXPECT_TRUE(OkEnabled());
    SaveScreenshotIfAsked("compte-checking");

    PressOk();
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dlg->IsShown());
    // Rank 3 follows the three seeded accounts, the share account included: ranks are shared by
    // all kinds of account. The balance typed as 1234,56 is stored in cents.
    EXPECT_EQ(
        f.Text("SELECT RANK || '|' || SoldeInitial || '|' || CardDebitDay || '|' || JourReleve || '|' || "
               "Currency || '|' || NumeroDeCompte FROM ComptesCourants WHERE Compte = ?",
               "Compte courant"),
        "3|123456|15|5|USD|FR76 1234");
    // The account is written to a second table, the one for all accounts, and the rank and
    // currency must agree in both.
    EXPECT_EQ(f.Text("SELECT Rank || '|' || Currency FROM TousLesComptes WHERE Compte = ?", "Compte courant"),
              "3|USD");
    // The opener's in-memory lists are extended along with the tables, so they need no reload.
    EXPECT_EQ(f.names.Last(), "Compte courant");
    EXPECT_EQ(f.types.Last(), "Checking");
    EXPECT_EQ(f.cash.Last(), "Compte courant");
    EXPECT_EQ(dlg->GetData().AccountName, "Compte courant");
    EXPECT_EQ(dlg->GetData().TypeName, "Checking");
}

TEST_F(CompteTest, ASameCaseNameIsRefusedAndADifferentCaseAccepted) {
    Open(false);
    ChooseType("Savings");
    // All fields are valid first, so from here on OK depends on the name alone.
    FillCash("Livret B");
    EXPECT_TRUE(OkEnabled());
    // The message comes while typing, not on OK. The comparison is case-sensitive, which is why
    // the same name in capitals is accepted just below.
    wxTEST_DIALOG(Type(10176, "Livret A"), ExpectMessage(wxOK, "Account already exists", "Message"));
    EXPECT_FALSE(OkEnabled());
    Type(10176, "LIVRET A");
    EXPECT_TRUE(OkEnabled());
    PressOk();
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants WHERE Compte = 'LIVRET A'"), 1);
}

TEST_F(CompteTest, FieldRulesSayWhatIsWrong) {
    Open(false);
    ChooseType("Checking");
    FillCash("Compte courant");
    // The text arrives in one go as "32" and is cut back by its last character, leaving the valid
    // "3".
    wxTEST_DIALOG(Type(10184, "32"), ExpectMessage(wxOK, "Wrong value", "Message"));
    EXPECT_EQ(Text(10184)->GetValue(), "3");
    // Here 99 is a valid entry: it ticks the box beside the field and stays in it.
    Type(10187, "99");
    EXPECT_TRUE(Get<wxCheckBox>(10188)->GetValue());
    EXPECT_EQ(Text(10187)->GetValue(), "99");
    // In the statement day field 99 is refused when typed. The box beside it is the way to choose
    // that case, and ticking it empties the field.
    wxTEST_DIALOG(Type(10189, "99"), ExpectMessage(wxOK, "Wrong value", "Message"));
    Tick(10190, true);
    EXPECT_TRUE(Text(10189)->GetValue().empty());

    // One entry causes two messages, in this order: 0 is not an acceptable value, and the field
    // emptied as a result leaves the set of three incomplete.
    wxTEST_DIALOG(Type(10191, "0"), ExpectMessage(wxOK, "Acceptable values: 1, 2 or 3", "Message"),
                  ExpectMessage(wxOK, "Each of the values 1, 2 and 3 must be present once", "Message"));
    EXPECT_TRUE(Text(10191)->GetValue().empty());
    wxTEST_DIALOG(Type(10191, "2"),
                  ExpectMessage(wxOK, "Each of the values 1, 2 and 3 must be present once", "Message"));
    wxTEST_DIALOG(Type(10193, "2"),
                  ExpectMessage(wxOK, "Each of the values 1, 2 and 3 must be present once", "Message"));
    EXPECT_FALSE(OkEnabled()); // 2, 2, 2
    // The three fields now hold 2, 2, 1, so the 3 is still missing and the message comes back. The
    // next entry completes the set and no message is expected.
    wxTEST_DIALOG(Type(10193, "1"),
                  ExpectMessage(wxOK, "Each of the values 1, 2 and 3 must be present once", "Message"));
    Type(10192, "3");
    EXPECT_TRUE(OkEnabled()); // 2, 3, 1
}

TEST_F(CompteTest, NewLoanShowsItsLimitAndStoresItInCents) {
    Open(false);
    ChooseType("Loan");
    EXPECT_TRUE(Shown(10183));
    FillCash(wxString::FromUTF8("Prêt d'Anna"));
    // The dialog was opened with the comma as separator, yet a point is accepted: 500.00 is stored
    // as 50000 cents.
    TypeKeys(10183, "500.00"); // kept as typed, and read with either mark
    EXPECT_EQ(Text(10183)->GetValue(), "500.00");
    EXPECT_TRUE(OkEnabled());
    SaveScreenshotIfAsked("compte-loan");
    PressOk();
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_EQ(f.Text("SELECT AuthorizedLimit || '|' || Type FROM ComptesCourants WHERE Compte = ?",
                     wxString::FromUTF8("Prêt d'Anna")),
              "50000|Loan");
}

TEST_F(CompteTest, TypedBalancesAreStoredAsTypedOrRefusedWithTheDialogKeptOpen) {
    // Each case gives the text typed, the separator chosen and the cents expected. Where both
    // marks occur, the last one starts the decimals and the other groups thousands, so "1.234,56"
    // and "1,234.56" both give 123456 under either setting. "1234.567" and "12,3,4" fit neither
    // reading and are refused.
    struct Case {
        const char* typed;
        bool comma;
        const char* cents; // nullptr: refused
    } cases[] = {
        {"1.234,56", true, "123456"},  {"1.234,56", false, "123456"}, {"1,234.56", true, "123456"},
        {"1,234.56", false, "123456"}, {"1 234,56", true, "123456"},  {"1 234,56", false, "123456"},
        {"1234.567", true, nullptr},   {"1234.567", false, nullptr},  {"12,3,4", true, nullptr},
    };
    // The accounts pile up in one database during the loop, so each case needs a name of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open(false, wxString(), c.comma);
        ChooseType("Checking");
        const wxString name = wxString::Format("Compte %d", n++);
        FillCash(name);
        // Going key by key sends the unfinished amounts through the change handler too, and none
        // of them may be corrected or rewritten.
        TypeKeys(10182, c.typed);
        EXPECT_EQ(Text(10182)->GetValue(), c.typed) << "the field keeps what was typed";
        if (c.cents) {
            PressOk();
            EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
            EXPECT_EQ(f.Text("SELECT SoldeInitial FROM ComptesCourants WHERE Compte = ?", name), c.cents);
        } else {
            wxString shown;
            // An amount that cannot be read is refused on OK and not during typing. The message is
            // captured because just its beginning, which quotes the text as typed, is fixed here.
            wxTEST_DIALOG(PressOk(), ExpectMessage(wxOK, wxString(), "Message").Capture(&shown));
            EXPECT_TRUE(shown.StartsWith(wxString("'") + c.typed + "' is not an amount.")) << shown;
            EXPECT_TRUE(dlg->IsShown());
            EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants WHERE Compte = ?", name), 0);
        }
        // The next turn opens a new dialog, and the null pointer keeps TearDown from destroying
        // this one a second time.
        dlg->Destroy();
        dlg = nullptr;
    }
}

TEST_F(CompteTest, FitsTheSmallestAcceptedScreenWithThePrograms11PointFont) {
    // The work area has to be set before the dialog is built and shown, so that its layout is made
    // for the small screen.
    SetWorkAreaOverride(wxSize(1024, 600));
    // Set up by hand instead of with Open, which uses smaller fonts: the aim is the largest text
    // on the smallest screen.
    CompteDTX data = FileAndListData(f);
    data.EnglishTerms = &f.english;
    data.TranslatedTerms = &f.translated;
    data.ApplicationFont = wxFont(wxFontInfo(11).FaceName("Arial"));
    data.HeaderFont = wxFont(wxFontInfo(13).FaceName("Arial"));
    data.CommaSeparator = true;
    dlg = new Compte(nullptr, "Account");
    dlg->GetData().CopyFrom(data);
    dlg->Show();
    ChooseType("Checking Pro"); // the type with the most rows
    FillCash("Compte pro");
    SaveScreenshotIfAsked("compte-1024x600");
    EXPECT_LE(dlg->GetSize().GetWidth(), 1024);
    EXPECT_LE(dlg->GetSize().GetHeight(), 600);
    // Every label keeps its whole text: none is narrower than it asks.
    for (wxWindow* child : dlg->GetChildren())
        if (auto* label = wxDynamicCast(child, wxStaticText); label && label->IsShown()) {
            // The best size of a label is what its text needs, so a narrower label would be cut
            // off.
            EXPECT_GE(label->GetSize().GetWidth(), label->GetBestSize().GetWidth()) << label->GetLabel();
        }
    // The override is not part of the dialog or the fixture and would otherwise carry over into
    // later tests.
    SetWorkAreaOverride(wxSize());
}

TEST_F(CompteTest, ANameOfBlanksKeepsOkDisabled) {
    Open(false);
    ChooseType("Checking");
    FillCash("Livret");
    EXPECT_TRUE(OkEnabled());
    // OK was on just before, so the blanks alone turn it off: a name of spaces counts as no name.
    Type(10176, "   ");
    EXPECT_FALSE(OkEnabled());
}

TEST_F(CompteTest, NewLifeInsuranceReachesOk) {
    Open(false);
    ChooseType("Life Insurance");
    for (int id : {10182, 10184, 10187, 10189, 10191})
        EXPECT_TRUE(Shown(id)) << id;
    // This type has the cash fields but no field for an associated current account, unlike a
    // stocks account.
    EXPECT_FALSE(Shown(10186));
    FillCash("Assurance vie");
    EXPECT_TRUE(OkEnabled());
    PressOk();
    EXPECT_EQ(f.Text("SELECT Type FROM TousLesComptes WHERE Compte = 'Assurance vie'"), "Life Insurance");
}

TEST_F(CompteTest, NewStocksAccountNeedsItsCurrentAccount) {
    Open(false);
    ChooseType("Stocks");
    for (int id : {10176, 10186, 10194, 10195})
        EXPECT_TRUE(Shown(id)) << id;
    for (int id : {10182, 10184, 10187})
        EXPECT_FALSE(Shown(id)) << id;
    // FillCash would not do here: the balance and the day fields are hidden for this type.
    Type(10176, "Titres Anna");
    Type(10194, "Courtier");
    // Name and bank are given, so the missing current account is the one thing that holds OK back.
    EXPECT_FALSE(OkEnabled());
    ChooseAssociated("Livret A");
    EXPECT_TRUE(OkEnabled());
    SaveScreenshotIfAsked("compte-stocks");
    PressOk();
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    // A share account goes into its own table, but takes its rank from the same sequence as cash
    // accounts, hence 3 again.
    EXPECT_EQ(f.Text("SELECT CompteAssocie || '|' || Rank FROM ComptesTitres WHERE Compte = 'Titres Anna'"),
              "Livret A|3");
    EXPECT_EQ(f.shares.Last(), "Titres Anna");
}

TEST_F(CompteTest, StocksIsOfferedOnlyOnceACurrentAccountExists) {
    f.year.ExecuteUpdate("DELETE FROM ComptesCourants");
    // Older files store a row for "Consolidation": it is offered once all the same, after the others.
    f.year.ExecuteUpdate("INSERT INTO TypesDeCompte (TypeDeCompte) VALUES ('Consolidation')");
    Open(false);
    EXPECT_EQ(Get<wxComboBox>(10175)->FindString("Stocks"), wxNOT_FOUND);
    // Five stored types plus "Consolidation" in last place, index 5. With the row added above,
    // listing it twice would make the count 7.
    EXPECT_EQ(Get<wxComboBox>(10175)->GetCount(), 6u);
    EXPECT_EQ(Get<wxComboBox>(10175)->GetString(5), "Consolidation");
}

TEST_F(CompteTest, ExistingAccountOpensWithItsStoredValuesAndARenameCarriesItsRows) {
    // The 99 stands in the table for the ticked box beside the statement day, so the account must
    // open with that field empty and the box ticked.
    f.year.ExecuteUpdate("UPDATE ComptesCourants SET JourReleve = '99', MonthStartOfExercise = 4, "
                         "MonthEndOfExercise = 3 WHERE Compte = 'Livret A'");
    // The account is referred to in two ways: as the account of a pending movement, and as the
    // third party of a transfer booked on another account. A rename has to reach both.
    f.AddMovement("MouvementsEnAttente", "Livret A", "EDF", "Direct debit", "Energy");
    f.AddMovement("Mouvements", "Compte joint", "Livret A", "Transfer sent", "Account to account transfer");
    Open(true, "Livret A");
    EXPECT_FALSE(Shown(10175));
    EXPECT_EQ(Text(10176)->GetValue(), "Livret A");
    // The stored balance is 12345 cents.
    EXPECT_EQ(Text(10182)->GetValue(), "123,45");
    EXPECT_TRUE(Text(10189)->GetValue().empty());
    EXPECT_TRUE(Get<wxCheckBox>(10190)->GetValue());
    EXPECT_TRUE(Shown(10178));
    EXPECT_TRUE(Shown(10180));
    EXPECT_TRUE(OkEnabled());

    Type(10176, "Livret d'Anna");
    PressOk();
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_EQ(dlg->GetData().AccountName, "Livret d'Anna");
    // The rename keeps the other values: the rank stays 1, and the 99 shown as a ticked box is
    // written back as 99.
    EXPECT_EQ(
        f.Text("SELECT JourReleve || '|' || RANK FROM ComptesCourants WHERE Compte = ?", "Livret d'Anna"),
        "99|1");
    EXPECT_EQ(f.Text("SELECT Compte FROM MouvementsEnAttente"), "Livret d'Anna");
    EXPECT_EQ(f.Text("SELECT Tier FROM Mouvements"), "Livret d'Anna");
    // The lists are changed in place, so the account keeps its position, index 1.
    EXPECT_EQ(f.names[1], "Livret d'Anna");
    EXPECT_EQ(f.cash[1], "Livret d'Anna");
}

// The stored balance and loan limit show with the separator chosen, as every amount the user
// types there; left as they are, OK writes nothing.
TEST_F(CompteTest, StoredAmountsShowWithTheSeparatorChosenAndReadBackUnchanged) {
    f.AddCashAccount("Emprunt", "Loan");
    // The limit is in cents and negative: -5000050 must show as -50000,50 or -50000.50.
    f.year.ExecuteUpdate("UPDATE ComptesCourants SET AuthorizedLimit = -5000050 WHERE Compte = 'Emprunt'");
    for (const bool comma : {true, false}) {
        SCOPED_TRACE(comma);
        Open(true, "Emprunt", comma);
        EXPECT_EQ(Text(10182)->GetValue(), WithSeparator(wxString("123,45"), comma));
        EXPECT_TRUE(Shown(10183));
        EXPECT_EQ(Text(10183)->GetValue(), WithSeparator(wxString("-50000,50"), comma));
        SaveScreenshotIfAsked(comma ? "compte-loan-comma" : "compte-loan-point");
        // SQLite's total_changes() counts the rows changed since the connection was opened. An
        // equal count after OK proves that nothing was written, which comparing values could not
        // do, as rewriting the same values would pass.
        const int changesBefore = f.year.ExecuteScalar("SELECT total_changes()");
        PressOk();
        EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
        EXPECT_EQ(f.year.ExecuteScalar("SELECT total_changes()"), changesBefore);
        EXPECT_EQ(
            f.Text("SELECT SoldeInitial || '|' || AuthorizedLimit FROM ComptesCourants WHERE Compte = ?",
                   "Emprunt"),
            "12345|-5000050");
        dlg->Destroy();
        dlg = nullptr;
    }
}

TEST_F(CompteTest, AFailedStoreSaysWhatWasNotDoneAndKeepsTheDialogOpen) {
    // The rename also has to update this table, so without it the store fails part of the way.
    f.year.ExecuteUpdate("DROP TABLE Budget");
    Open(true, "Livret A");
    Type(10176, "Livret B");
    wxTEST_DIALOG(PressOk(), ExpectMessage(wxOK, "Database Error\n\nAccount not renamed", "Message"));
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_NE(dlg->GetReturnCode(), wxID_OK);
    // The data, the list and the table must all still have the old name: a failed rename leaves no
    // partial result behind.
    EXPECT_EQ(dlg->GetData().AccountName, "Livret A");
    EXPECT_EQ(f.names[1], "Livret A");
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants WHERE Compte = 'Livret A'"), 1);
}

TEST_F(CompteTest, AnAccountThatCannotBeReadLeavesOkDisabled) {
    // The message appears inside Open, since showing the dialog is what reads the account.
    wxTEST_DIALOG(Open(true, "Inconnu"),
                  ExpectMessage(wxOK, "Database Error\n\nThe account could not be read", "Message"));
    EXPECT_FALSE(OkEnabled());
    // PressOk reaches the handler although the button is disabled, so this checks that the handler
    // does nothing when no account was loaded.
    PressOk();
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants"), 2);
}

// A typed code is chosen in its stored form, listed or not: the box is filled from the keyboard.
TEST_F(CompteTest, TypedCurrencyCodes) {
    Open(false);
    ChooseType("Checking");
    wxComboBox* currency = Get<wxComboBox>(10177);
    // Setting the text of the box raises its change event as typing would. "usd" is already listed
    // as USD, so it is converted and selected and the table keeps its 4 rows.
    wxTEST_DIALOG(currency->SetValue("usd"), ExpectNoDialog());
    EXPECT_EQ(f.general.ExecuteScalar("SELECT COUNT(*) FROM Currencies"), 4);
    EXPECT_EQ(currency->GetValue(), "USD");
    EXPECT_EQ(currency->GetStringSelection(), "USD");
    // A code of three letters that is not listed is added to the currency table as soon as it is
    // complete, without waiting for OK.
    wxTEST_DIALOG(currency->SetValue("chf"), ExpectNoDialog());
    EXPECT_EQ(f.general.ExecuteScalar("SELECT COUNT(*) FROM Currencies WHERE Currency = 'CHF'"), 1);
    EXPECT_EQ(currency->GetStringSelection(), "CHF");
    // Two letters are not a code yet: nothing is stored or chosen.
    wxTEST_DIALOG(currency->SetValue("gb"), ExpectNoDialog());
    EXPECT_EQ(currency->GetValue(), "gb");
    // Still the 4 original codes plus CHF.
    EXPECT_EQ(f.general.ExecuteScalar("SELECT COUNT(*) FROM Currencies"), 5);
}

TEST_F(CompteTest, ExistingStocksAccountWithoutCurrentAccountGetsOne) {
    // Leaves the seeded share account without a current account, so it opens with OK off until one
    // is chosen.
    f.year.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = ''");
    Open(true, "PEA");
    EXPECT_TRUE(Shown(10186));
    EXPECT_FALSE(Shown(10182));
    EXPECT_FALSE(OkEnabled());
    ChooseAssociated("Compte joint");
    EXPECT_TRUE(OkEnabled());
    // Setting the radio button raises no event; its state is read when OK is pressed and stored as
    // N.
    Get<wxRadioButton>(10196)->SetValue(true);
    PressOk();
    EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    EXPECT_EQ(f.Text("SELECT CompteAssocie || '|' || Modifiable FROM ComptesTitres WHERE Compte = 'PEA'"),
              "Compte joint|N");
}

// The share account's current account is read whole in its field, however long its name.
TEST_F(CompteTest, TheAssociatedAccountFieldShowsALongNameWhole) {
    const wxString longName = wxString::FromUTF8("Compte courant de Madame Hélène Dupont-Léger");
    // SetUp has already loaded the lists, so they are loaded again for the two accounts added
    // here.
    f.AddCashAccount(longName, "Checking");
    f.AddShareAccount("PEA2", longName);
    f.LoadLists();
    Open(true, "PEA2");
    auto* combo = Get<wxComboBox>(10186);
    ASSERT_EQ(combo->GetStringSelection(), longName);
    // Adds to the text's own width what the box takes for its borders and its button.
    const int needed = combo->GetSizeFromTextSize(combo->GetTextExtent(longName).x).x;
    // The final size may come with a later layout pass, so the event loop runs until the field is
    // wide enough or the wait gives up.
    EXPECT_TRUE(PumpUntil([&] { return combo->GetSize().x >= needed; }))
        << combo->GetSize().x << " px for a name that needs " << needed;
    // The wider field must not push the panel that holds it outside the dialog.
    EXPECT_TRUE(wxRect(dlg->GetClientSize()).Contains(combo->GetParent()->GetRect()));
}

TEST_F(CompteTest, ModalOpenerGetsOkAndTheNewAccount) {
    CompteDTX data = FileAndListData(f);
    data.CommaSeparator = false;
    // Owned here and not through dlg, so TearDown leaves it alone.
    std::unique_ptr<Compte> modal(new Compte(nullptr, "Account"));
    modal->GetData().CopyFrom(data);
    int rc = wxID_NONE;
    // The result is assigned inside the macro, which runs the statement while its script stands
    // ready to answer the dialog.
    wxTEST_DIALOG(rc = modal->ShowModal(), NewSavingsAccount());
    EXPECT_EQ(rc, wxID_OK);
    // Copies the data back as an opener does, and the name and type of the new account must come
    // with it.
    data.CopyFrom(modal->GetData());
    EXPECT_EQ(data.AccountName, "Epargne");
    EXPECT_EQ(data.TypeName, "Savings");
    EXPECT_EQ(f.Text("SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Epargne'"), "1050");
}

// Shown for real and answered by real keys: the focus as the toolkit has it.
class CompteKeysTest : public CompteTest {
protected:
    void SetUp() override {
        CompteTest::SetUp();
        // Installed after the base setup and before any test opens its dialog.
        KeepFocusInEveryWindow(); // as the main window installs it when the program starts
    }
    void ShowForKeys() {
        dlg->Raise();
        // Simulated keys go to whatever window has the focus, so none may be sent until the dialog
        // is on screen and ready for them.
        ASSERT_TRUE(PumpUntil([this] { return IsMapped(dlg) && ReadyForKeys(dlg); }));
    }
    // The controls Tab visits from where the focus is, once round (a drop-down list takes two
    // presses: its entry, then its button).
    std::set<wxWindow*> TabRound() {
        std::set<wxWindow*> visited;
        // The round is followed by the toolkit's own widgets and not by wxWindow, because a
        // drop-down list has two of them and both presses would look like the same control.
        const void* start = ToolkitFocusWidget(dlg);
        const void* at = start;
        // Ends when the focus is back where it started, when a press no longer moves it, or when
        // nothing has the focus; 80 presses are the limit for a round that never closes.
        for (int press = 0; press < 80 && at; ++press) {
            if (wxWindow* control = ToolkitFocusControl(dlg)) visited.insert(control);
            wxUIActionSimulator().Char(WXK_TAB);
            const void* before = at;
            if (!PumpUntil([&] { return ToolkitFocusWidget(dlg) != before; })) break; // Tab is stuck
            at = ToolkitFocusWidget(dlg);
            if (at == start) break;
        }
        return visited;
    }
};

TEST_F(CompteKeysTest, TabReachesEveryFieldWhileOkIsGrey) {
    // New accounts of two shapes, and an existing one whose name was cleared.
    for (const char* type : {"Checking", "Loan", ""}) {
        SCOPED_TRACE(type);
        // The empty string stands for the third case, an existing account whose name is cleared,
        // which turns OK off just as a new account without a name does.
        if (*type) {
            Open(false);
            ChooseType(type);
        } else {
            Open(true, "Compte joint");
            Type(10176, "");
        }
        ShowForKeys();
        ASSERT_FALSE(OkEnabled()) << "the account has no name";
        const std::set<wxWindow*> reached = TabRound();
        // Every field one types in or ticks, the optional account number included.
        for (int id : {10176, 10197}) EXPECT_TRUE(reached.count(dlg->FindWindow(id))) << id;
        // Declared as std::function so that it can call itself. It goes down through the panels
        // but stops at a field that can be used, so the inner parts of a drop-down list are not
        // asked for separately.
        std::function<void(wxWindow*)> expectReached = [&](wxWindow* parent) {
            for (wxWindow* child : parent->GetChildren()) {
                const bool field = wxDynamicCast(child, wxTextCtrl) || wxDynamicCast(child, wxComboBox) ||
                                   wxDynamicCast(child, wxCheckBox);
                // Hidden and disabled fields are left out, since Tab rightly passes them by.
                if (field && child->IsShownOnScreen() && child->IsEnabled())
                    EXPECT_TRUE(reached.count(child)) << DescribeWindow(child) << " is never reached by Tab";
                else
                    expectReached(child);
            }
        };
        expectReached(dlg);
        dlg->Destroy();
        dlg = nullptr;
        // Destroy puts off the deletion of a top-level window, so the event loop runs here to have
        // this dialog gone before the next one asks for the focus.
        PumpPending();
    }
}

TEST_F(CompteKeysTest, ModifyOpensOnTheName) {
    Open(true, "Compte joint");
    ShowForKeys();
    // The focus is asked of the toolkit and waited for, as it may settle only after the dialog is
    // on screen.
    EXPECT_TRUE(PumpUntil([this] { return ToolkitFocusWithin(dlg->FindWindow(10176)); }))
        << "focus on "
        << (ToolkitFocusControl(dlg) ? DescribeWindow(ToolkitFocusControl(dlg)) << " id " << ToolkitFocusControl(dlg)->GetId()
                                     : wxString("nothing"));
}

} // namespace
