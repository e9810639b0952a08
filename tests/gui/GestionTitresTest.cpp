/*
 * Drives the share management dialog against a temporary base and a loopback web server that
 * stands in for the quote sites. The first fixture builds the dialog directly on its own database
 * connection and currency list, so a test acts on the controls and then reads the result from the
 * grid, the table or the shared list. Adding a share starts a lookup that goes on after the click
 * returns, so those tests pump the event loop until it ends and answer the message box raised
 * meanwhile. The second fixture starts the whole program and opens the dialog from its menu, with
 * keys and clicks sent through the display server. Both replace the global quote site settings in
 * SetUp and put them back in TearDown.
 */
#include "shares/gui/GestionTitres.h"

#include "datastore/GeneralDatabase.h"
#include "mainframe/FrameIds.h"
#include "shares/QuotePages.h"
#include "tests/support/Elapsed.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/ServerInput.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"
#include "tests/support/gui/WxTesting.h"

#include <fstream>
#include <functional>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/combobox.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

// The dialog gets the addresses of general, files and currencies, so what it changes there is
// visible to the test at once. Each test starts with three shares, listed as BOEING in row 0,
// ORANGE in row 1 and ZODIAC in row 2; the row numbers passed to ClickRow rely on that.
class GestionTitresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        // The table is emptied first so that the grid holds just the three rows below, whatever a
        // new general database contains.
        general.ExecuteUpdate("DELETE FROM Titres");
        for (const char* sql : {"INSERT INTO Titres (Nom, CodeISIN, CodeExch, Devise, Bourse) "
                                "VALUES ('BOEING', '', 'BA:US', 'USD', 'NYSE')",
                                "INSERT INTO Titres (Nom, CodeISIN, CodeExch, Devise, Bourse) "
                                "VALUES ('ORANGE', 'FR0000133308', '', 'EUR', 'Euronext')",
                                "INSERT INTO Titres (Nom, CodeISIN, CodeExch, Devise, Bourse) "
                                "VALUES ('ZODIAC', 'FR0000125684', '', 'EUR', 'Euronext')"})
            general.ExecuteUpdate(sql);
        // The year database is listed beside the general one because share operations are kept in
        // year files, and the deletion test puts one there.
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        files.Add(folder.Path("Quendrix.db"));
        files.Add(folder.Path("Quendrix2024.db"));
        currencies = QueryRows(general, "SELECT Currency FROM Currencies");

        server = std::make_unique<LoopbackHttpServer>(folder.Path("site"));
        // The copy has to be taken before the addresses are overwritten, since TearDown restores
        // the settings from it.
        savedSites = ActiveQuoteSiteSettings();
        ASSERT_TRUE(server->IsRunning());
        // Both site settings lead to the same server, so the path of a request is what tells a
        // Euronext page from another one.
        ActiveQuoteSiteSettings().euronextSite = server->Address();
        ActiveQuoteSiteSettings().otherSite = server->Address();
        // A short limit keeps the tests with no usable page quick: the failure test allows ten
        // seconds in all for each answer.
        ActiveQuoteSiteSettings().timeLimitSeconds = 2;

        dialog = new GestionTitres(nullptr, "Shares");
        GestionTitresDTX data;
        data.GeneralDatabase = &general;
        data.Currencies = &currencies;
        data.DatabaseFileList = &files;
        data.DataFolderName = "Quendrix";
        data.ApplicationFont = *wxNORMAL_FONT;
        data.FirstRowColour = wxColour(220, 255, 255);
        data.SixthRowColour = wxColour(255, 220, 220);
        // The data must be in place before TransferDataToWindow, which fills the controls and the
        // grid from it.
        dialog->Data.CopyFrom(data);
        dialog->TransferDataToWindow();
        dialog->Show();
    }
    void TearDown() override {
        // The pointer is still null when an assertion stopped SetUp early, as TearDown runs in
        // that case too.
        if (dialog) dialog->Destroy();
        ActiveQuoteSiteSettings() = savedSites;
    }
    void Serve(const wxString& path, const std::string& body) { server->Serve(path, body); }
    // The event is handed to the handler directly and handled before this returns. It does not
    // pass through the button's enabled state, so whether a user could press it has to be checked
    // with IsEnabled.
    void Click(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Selects a share as a click on its first cell would. The event carries the row but moves no
    // pointer, and the form is loaded by the time this returns.
    void ClickRow(int row) {
        wxGridEvent event(dialog->ShareGrid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, dialog->ShareGrid, row, 0);
        dialog->ShareGrid->GetEventHandler()->ProcessEvent(event);
    }
    // Each SetValue sends a text event, so the dialog reacts field by field; the exchange goes in
    // before the ISIN because it decides whether the ISIN field is shown. The currency must be
    // spelt as in the list: "EUR" is simply taken, while "eur" brings up the "already in base"
    // message. The quote code is left for the caller to set.
    void Fill(const wxString& name, const wxString& exchange, const wxString& isin,
              const wxString& currency) {
        dialog->NameText->SetValue(name);
        dialog->ExchangeCombo->SetValue(exchange);
        dialog->IsinText->SetValue(isin);
        dialog->CurrencyCombo->SetValue(currency);
    }
    // Reads the name column from top to bottom, so comparing the result checks the order of the
    // rows as well as their presence.
    wxArrayString GridNames() {
        wxArrayString names;
        for (int r = 0; r < dialog->ShareGrid->GetNumberRows(); ++r)
            names.Add(dialog->ShareGrid->GetCellValue(r, 0));
        return names;
    }
    // Even rows carry the colour given as SixthRowColour and odd rows the one given as
    // FirstRowColour. It is worth calling after each insertion or deletion, because every row
    // below the change moves to the other parity.
    void ExpectAlternatingRows() {
        for (int r = 0; r < dialog->ShareGrid->GetNumberRows(); ++r)
            EXPECT_EQ(dialog->ShareGrid->GetCellBackgroundColour(r, 3),
                      r % 2 == 0 ? wxColour(255, 220, 220) : wxColour(220, 255, 255))
                << r;
    }

    // Declared first and therefore destroyed last: the database connection and the server, which
    // use paths inside it, are gone before it is.
    TempDataFolder folder;
    wxSQLite3Database general;
    wxArrayString files;
    wxArrayString currencies;
    std::unique_ptr<LoopbackHttpServer> server;
    QuoteSiteSettings savedSites;
    // A raw pointer, because a wx window is disposed of through Destroy and not by a smart
    // pointer's delete.
    GestionTitres* dialog = nullptr;
};

TEST_F(GestionTitresTest, AShareWhosePageIsFoundIsAddedInUpperCaseAndListedInOrder) {
    // The page path takes the name in lower case and the ISIN in upper case, although the form
    // below is given "fr0000000001".
    Serve("/actions/cours/acme-FR0000000001,FR.html",
          "<p>Cotation du 12/06/2023 - 17:35</p><p>+0,52% 12,34</p>");
    EXPECT_EQ(GridNames(), TextList({"BOEING", "ORANGE", "ZODIAC"}));
    ExpectAlternatingRows();
    // The ISIN field is hidden until the exchange is Euronext, as the check after Fill shows.
    EXPECT_FALSE(dialog->IsinText->IsShown());
    Fill("acme", "Euronext", "fr0000000001", "EUR");
    EXPECT_TRUE(dialog->IsinText->IsShown());
    EXPECT_TRUE(dialog->AddButton->IsEnabled());
    SaveScreenshotIfAsked("GestionTitres");

    Click(dialog->AddButton);
    // The click only starts the lookup; its outcome arrives through the event loop.
    EXPECT_TRUE(dialog->LookupRunning());
    EXPECT_FALSE(dialog->AddButton->IsEnabled()); // no second lookup while one runs
    // The expected message wraps the loop and not the click, since "Added" appears only once the
    // page has been read.
    wxTEST_DIALOG(EXPECT_TRUE(RunEventLoopUntil([&] { return !dialog->LookupRunning(); })),
                  ExpectMessage(wxOK, "Added"));
    EXPECT_EQ(QueryRows(general, "SELECT Nom, CodeISIN, Devise, Bourse FROM Titres WHERE Nom = 'ACME'"),
              TextList({"ACME|FR0000000001|EUR|Euronext"}));
    // ACME goes in at the top, so BOEING moves from row 0 to row 1 and each old row has to change
    // colour.
    EXPECT_EQ(GridNames(), TextList({"ACME", "BOEING", "ORANGE", "ZODIAC"}));
    ExpectAlternatingRows();
    EXPECT_TRUE(dialog->NameText->GetValue().empty());

    // The same name in another case is refused before any page is asked for.
    const size_t asked = server->RequestedPaths().size();
    Fill("Acme", "Euronext", "FR0000000001", "EUR");
    wxTEST_DIALOG(Click(dialog->AddButton), ExpectMessage(wxOK, "Share already in base"));
    // An unchanged request count proves that the duplicate was found in the base, before any
    // lookup began.
    EXPECT_EQ(server->RequestedPaths().size(), asked);
}

TEST_F(GestionTitresTest, AnUnreachableOrChangedSiteStoresNothingAndSaysWhyAtOnce) {
    Serve("/quote/NEW:US", "a page without the marker");
    struct Case {
        const char* code;
        // Only redirects the setting to another loopback port; the server itself keeps running.
        // The setting stays changed until TearDown, so this case has to come last.
        bool closeSite;
    } cases[] = {{"NEW:US", false}, {"NONE:US", false}, {"NEW:US", true}};
    for (const Case& c : cases) {
        if (c.closeSite) ActiveQuoteSiteSettings().otherSite = "http://127.0.0.1:9";
        Fill("NEWCO", "NYSE", "", "USD");
        // Set after Fill, which leaves the code alone; a share on NYSE is looked up by this code,
        // as in the path served above, and not by an ISIN.
        dialog->CodeText->SetValue(c.code);
        ASSERT_TRUE(dialog->AddButton->IsEnabled());
        wxString shown;
        // Started before the click so that the whole wait is measured, from the request to the
        // answered message.
        const Elapsed clock;
        Click(dialog->AddButton);
        wxTEST_DIALOG(EXPECT_TRUE(RunEventLoopUntil([&] { return !dialog->LookupRunning(); })),
                      ExpectMessage(wxOK).Capture(&shown));
        EXPECT_LT(clock(), std::chrono::seconds(10)) << ShownMs{clock()};
        EXPECT_TRUE(shown.StartsWith("No response from share quotes website.\nPlease try again later."))
            << shown;
        EXPECT_TRUE(shown.Contains("'NEWCO'")) << shown;
        // Nothing may be stored in any round; a leftover NEWCO would also make the next round fail
        // as a duplicate instead of reaching the site.
        EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Titres WHERE Nom = 'NEWCO'"), 0);
    }
}

TEST_F(GestionTitresTest, DeleteIsRefusedForAShareWithOperationsAndRecoloursTheRowsOtherwise) {
    {
        wxSQLite3Database year;
        year.Open(folder.Path("Quendrix2024.db"));
        AddShareOperation(year, 1, "PEA", "2024-03-01", "Buy", "ORANGE", 10, 100000, 0);
    }
    ClickRow(1);
    EXPECT_EQ(dialog->NameText->GetValue(), "ORANGE");
    EXPECT_TRUE(dialog->DeleteButton->IsEnabled());
    // A freshly loaded share is already in the base under its own name, so only deletion is
    // offered until a field is edited.
    EXPECT_FALSE(dialog->AddButton->IsEnabled());
    EXPECT_FALSE(dialog->ModifyButton->IsEnabled()); // nothing edited yet
    wxTEST_DIALOG(
        Click(dialog->DeleteButton),
        ExpectMessage(wxOK, "Share 'ORANGE' cannot be deleted since the base contains transactions for it"));
    // After the refusal deletion is no longer offered, so another row has to be clicked before the
    // next attempt.
    EXPECT_FALSE(dialog->DeleteButton->IsEnabled());

    ClickRow(0);
    wxTEST_DIALOG(Click(dialog->DeleteButton),
                  ExpectMessage(wxYES, "Please confirm the suppression of share 'BOEING'"));
    EXPECT_EQ(GridNames(), TextList({"ORANGE", "ZODIAC"}));
    EXPECT_EQ(QueryRows(general, "SELECT Nom FROM Titres ORDER BY Nom"), TextList({"ORANGE", "ZODIAC"}));
    // With BOEING gone, ORANGE moves from row 1 to row 0 and ZODIAC from 2 to 1, so both must have
    // swapped colours.
    ExpectAlternatingRows();
}

TEST_F(GestionTitresTest, ModifyStoresTheEditedShareAndRefusesATakenName) {
    ClickRow(2);
    dialog->ExchangeCombo->SetValue("NYSE");
    // ZODIAC was a Euronext share known by its ISIN; on NYSE it needs a quote code before it can
    // be stored.
    dialog->CodeText->SetValue("ZO:US");
    ASSERT_TRUE(dialog->ModifyButton->IsEnabled());
    Click(dialog->ModifyButton);
    // No event loop is run here: unlike an addition, a modification is stored by the time the
    // click returns.
    EXPECT_EQ(QueryRows(general, "SELECT Bourse, CodeExch FROM Titres WHERE Nom = 'ZODIAC'"),
              TextList({"NYSE|ZO:US"}));
    EXPECT_EQ(dialog->ShareGrid->GetCellValue(2, 3), "ZO:US");
    EXPECT_FALSE(dialog->ModifyButton->IsEnabled());

    // The share is loaded again because the modification left the Modify button disabled.
    ClickRow(2);
    // Lower case on purpose: the name must be recognised as the ORANGE already in the base.
    dialog->NameText->SetValue("orange");
    wxTEST_DIALOG(Click(dialog->ModifyButton), ExpectMessage(wxOK, "Share already in base"));
    // The refused change must leave the row under its old name.
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Titres WHERE Nom = 'ZODIAC'"), 1);
}

TEST_F(GestionTitresTest, ATypedCurrencyIsAddedOnceAndTheFieldEmptied) {
    // Setting the text is enough to add the currency, with no Return or button: the third letter
    // completes the code.
    dialog->CurrencyCombo->SetValue("nok");
    EXPECT_TRUE(dialog->CurrencyCombo->GetValue().empty());
    // The second argument makes the search case-sensitive, so this also proves that "nok" was
    // turned into upper case. The combo's list, the shared array and the table must all hold the
    // new code.
    EXPECT_NE(dialog->CurrencyCombo->FindString("NOK", true), wxNOT_FOUND);
    EXPECT_NE(currencies.Index("NOK"), wxNOT_FOUND);
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Currencies WHERE Currency = 'NOK'"), 1);
    wxTEST_DIALOG(dialog->CurrencyCombo->SetValue("eur"), ExpectMessage(wxOK, "Currency already in base"));
    // The count is still one, so the attempt in lower case made no second row.
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Currencies WHERE Currency = 'EUR'"), 1);
}

// The window shown for real and a filled form: Return typed in a field adds the share as Add does
// (the window waits for its quote page and stays open), in the name, ISIN and currency fields alike;
// on a loaded share it modifies it; in the exchange field it adds the exchange.
TEST_F(GestionTitresTest, ReturnInAFieldOfAFilledFormAddsOrModifiesTheShare) {
    struct Case {
        const char* name;
        const char* isin;
        wxWindow* field; // where Return is typed
    } cases[] = {{"ACME", "FR0000000001", dialog->NameText},
                 {"BOLT", "FR0000000002", dialog->IsinText},
                 {"CIRRUS", "FR0000000003", dialog->CurrencyCombo}};
    for (const Case& c : cases)
        Serve(wxString::Format("/actions/cours/%s-%s,FR.html", wxString(c.name).Lower(), c.isin),
              "<p>Cotation du 12/06/2023 - 17:35</p><p>+0,52% 12,34</p>");
    // Waits until the field really holds the focus before sending the key: the simulator types
    // into whatever has the keyboard, so an early Return would land elsewhere.
    const auto typeReturnInto = [this](wxWindow* field) {
        dialog->Raise();
        field->SetFocus();
        if (!PumpUntil([&] { return ReadyForKeys(dialog) && ToolkitFocusWithin(field); }))
            return ::testing::AssertionFailure() << "the field never held the keys";
        wxUIActionSimulator().Char(WXK_RETURN);
        return ::testing::AssertionSuccess();
    };
    // SetUp showed the window without a modal loop; it is hidden so that RunModal can show it
    // again in one.
    dialog->Hide();
    const int ended = RunModal(*dialog, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The name is typed in lower case, while the query below looks for it in upper case,
            // as the dialog stores it.
            Fill(wxString(c.name).Lower(), "Euronext", c.isin, "EUR");
            ASSERT_TRUE(dialog->AddButton->IsEnabled());
            ASSERT_TRUE(typeReturnInto(c.field));
            const wxString count = wxString::Format("SELECT COUNT(*) FROM Titres WHERE Nom = '%s'", c.name);
            // Both conditions are needed: the row proves the addition, and the end of the lookup
            // frees the form for the next case.
            wxTEST_DIALOG(EXPECT_TRUE(RunEventLoopUntil(
                              [&] { return general.ExecuteScalar(count) == 1 && !dialog->LookupRunning(); })),
                          ExpectMessage(wxOK, "Added"));
            EXPECT_TRUE(dialog->IsShown()) << "Return closed the window";
        }
        // The row is looked up by name because the additions moved it: ACME, BOLT and CIRRUS now
        // sort before ZODIAC, which went from row 2 to row 5.
        ClickRow(static_cast<int>(GridNames().Index("ZODIAC")));
        dialog->CurrencyCombo->SetValue("USD");
        ASSERT_TRUE(dialog->ModifyButton->IsEnabled());
        ASSERT_TRUE(typeReturnInto(dialog->NameText));
        EXPECT_TRUE(RunEventLoopUntil([&] {
            // Two, because BOEING was in USD from the start and ZODIAC joins it.
            return general.ExecuteScalar("SELECT COUNT(*) FROM Titres WHERE Devise = 'USD'") == 2;
        })) << "Return did not modify the loaded share";
        EXPECT_TRUE(dialog->IsShown());
        // Return in the exchange field still adds the typed exchange.
        dialog->ExchangeCombo->SetValue("LSE");
        ASSERT_TRUE(typeReturnInto(dialog->ExchangeCombo));
        EXPECT_TRUE(RunEventLoopUntil([&] {
            return general.ExecuteScalar("SELECT COUNT(*) FROM Exchanges WHERE ShortName = 'LSE'") == 1;
        })) << "Return did not add the exchange";
        EXPECT_TRUE(dialog->IsShown());
        Click(dialog->FinishedButton);
    });
    EXPECT_EQ(ended, wxID_OK);
    // Six names: the three initial ones and the three added. Return in the exchange field must not
    // have added a share as well.
    EXPECT_EQ(GridNames(), TextList({"ACME", "BOEING", "BOLT", "CIRRUS", "ORANGE", "ZODIAC"}));
}

// The window shown for real and a filled form: a click into the name or ISIN field, then Return, both
// through the display server as a user makes them, adds the share (or modifies a loaded one) as
// Return does in a field reached by Tab; the window stays open. The window is not made the active
// one first: the click alone gives the field the keys, and wx hears nothing of that focus.
TEST_F(GestionTitresTest, ReturnAfterAClickInAFieldAddsOrModifiesTheShare) {
    struct Case {
        const char* name;
        const char* isin;
        wxWindow* field; // where the user clicks
    } cases[] = {{"DELTA", "FR0000000004", dialog->NameText}, {"EPSILON", "FR0000000005", dialog->IsinText}};
    for (const Case& c : cases)
        Serve(wxString::Format("/actions/cours/%s-%s,FR.html", wxString(c.name).Lower(), c.isin),
              "<p>Cotation du 12/06/2023 - 17:35</p><p>+0,52% 12,34</p>");
    const auto clickThenReturn = [this](wxWindow* field) {
        // Where the field is once the list grew by the share added before.
        if (!PumpPending()) return ::testing::AssertionFailure() << "the window never settled";
        // Screen coordinates, since the pointer is moved on the screen. A field at (100, 40)
        // measuring 200 by 30 is clicked at (200, 55).
        const wxRect rect = field->GetScreenRect();
        const wxPoint middle = rect.GetPosition() + rect.GetSize() / 2;
        if (!KeysFollowPointerThroughServer()) return ::testing::AssertionFailure() << "no display server";
        if (!MovePointerTo(middle)) return ::testing::AssertionFailure() << "the pointer never came";
        if (!ClickThroughServer(middle))
            return ::testing::AssertionFailure() << "no click through the server";
        // The key is typed only once the click has brought the focus; otherwise Return could reach
        // another control and the test would prove nothing.
        if (!PumpUntil([&] { return ToolkitFocusWithin(field); }))
            return ::testing::AssertionFailure() << "the click never gave the field the keys";
        if (!TypeKeyThroughServer("Return")) return ::testing::AssertionFailure() << "no Return typed";
        return ::testing::AssertionSuccess();
    };
    dialog->Hide();
    const int ended = RunModal(*dialog, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Fill(c.name, "Euronext", c.isin, "EUR");
            ASSERT_TRUE(dialog->AddButton->IsEnabled());
            ASSERT_TRUE(clickThenReturn(c.field));
            const wxString count = wxString::Format("SELECT COUNT(*) FROM Titres WHERE Nom = '%s'", c.name);
            wxTEST_DIALOG(EXPECT_TRUE(RunEventLoopUntil([&] {
                              // A closed window ends the wait too, so that fault is reported at
                              // once and not after the full time.
                              return !dialog->IsShown() ||
                                     (general.ExecuteScalar(count) == 1 && !dialog->LookupRunning());
                          })),
                          ExpectMessage(wxOK, "Added"));
            ASSERT_TRUE(dialog->IsShown()) << "Return closed the window";
            EXPECT_EQ(general.ExecuteScalar(count), 1);
        }
        // ORANGE is now row 3, after BOEING, DELTA and EPSILON. It is a Euronext share, so the
        // ISIN field clicked below is on screen.
        ClickRow(static_cast<int>(GridNames().Index("ORANGE")));
        dialog->CurrencyCombo->SetValue("USD");
        ASSERT_TRUE(dialog->ModifyButton->IsEnabled());
        ASSERT_TRUE(clickThenReturn(dialog->IsinText));
        EXPECT_TRUE(RunEventLoopUntil([&] {
            return !dialog->IsShown() ||
                   general.ExecuteScalar("SELECT COUNT(*) FROM Titres WHERE Devise = 'USD'") == 2;
        }));
        ASSERT_TRUE(dialog->IsShown()) << "Return closed the window";
        // The count awaited above includes BOEING; this query makes sure that the other USD share
        // is ORANGE.
        EXPECT_EQ(
            general.ExecuteScalar("SELECT COUNT(*) FROM Titres WHERE Nom = 'ORANGE' AND Devise = 'USD'"), 1);
        Click(dialog->FinishedButton);
    });
    EXPECT_EQ(ended, wxID_OK);
    EXPECT_EQ(GridNames(), TextList({"BOEING", "DELTA", "EPSILON", "ORANGE", "ZODIAC"}));
}

} // namespace

namespace {

// The program started on a base, Management > Shares chosen from its menu, and the form filled by
// keys and clicks through the display server, as a user fills it.
class GestionTitresFromTheMenu : public DataFolderFrameTest {
protected:
    void SetUp() override {
        // The base class comes first, as the folders used below are taken from its drives. The
        // site settings are in place before a test starts the frame.
        DataFolderFrameTest::SetUp();
        MakeReadyBase(Folder(), "Quendrix", "2024");
        server = std::make_unique<LoopbackHttpServer>(drives.Path("site"));
        savedSites = ActiveQuoteSiteSettings();
        ASSERT_TRUE(server->IsRunning());
        ActiveQuoteSiteSettings().euronextSite = server->Address();
        ActiveQuoteSiteSettings().otherSite = server->Address();
        ActiveQuoteSiteSettings().timeLimitSeconds = 2;
    }
    void TearDown() override {
        ActiveQuoteSiteSettings() = savedSites;
        // The server is stopped before the base class cleans up, because its folder lies on the
        // drives of that class.
        server.reset();
        DataFolderFrameTest::TearDown();
    }
    // Ends with a slash so that a file name can be appended directly.
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }

    // A click in the middle of the control, through the server.
    static ::testing::AssertionResult ClickInto(wxWindow* control) {
        if (!PumpPending()) return ::testing::AssertionFailure() << "the window never settled";
        const wxRect rect = control->GetScreenRect();
        const wxPoint middle = rect.GetPosition() + rect.GetSize() / 2;
        if (!MovePointerTo(middle)) return ::testing::AssertionFailure() << "the pointer never came";
        if (!ClickThroughServer(middle))
            return ::testing::AssertionFailure() << "no click through the server";
        // Returning only when the focus has arrived lets the caller type straight away.
        if (!PumpUntil([&] { return ToolkitFocusWithin(control); }))
            return ::testing::AssertionFailure() << "the click never gave the control the keys";
        return ::testing::AssertionSuccess();
    }
    // Letters and digits typed key by key through the server, Shift held for a capital; done once
    // the field shows them.
    static ::testing::AssertionResult TypeInto(wxTextEntry* field, const wxString& text) {
        // The text is added to what the field holds, so the wait below compares with the old and
        // new text together. "Delta" is typed as Shift with d, then e, l, t, a.
        const wxString before = field->GetValue();
        for (const wxUniChar c : text) {
            const char key[2] = {static_cast<char>(wxTolower(c)), 0};
            const bool typed =
                wxIsupper(c) ? TypeKeyThroughServer("Shift_L", key) : TypeKeyThroughServer(key);
            if (!typed) return ::testing::AssertionFailure() << "no key typed for " << key;
        }
        if (!PumpUntil([&] { return field->GetValue() == before + text; }))
            return ::testing::AssertionFailure() << "the field shows '" << field->GetValue() << "'";
        return ::testing::AssertionSuccess();
    }

    // Exact comparison with the name column, so the name has to be given in upper case, as the
    // grid shows it.
    static bool Listed(wxGrid& grid, const wxString& name) {
        for (int r = 0; r < grid.GetNumberRows(); ++r)
            if (grid.GetCellValue(r, 0) == name) return true;
        return false;
    }

    std::unique_ptr<LoopbackHttpServer> server;
    QuoteSiteSettings savedSites;
};

// A click into the name or the ISIN field of a form the user filled, then Return, adds the share
// as Add does, and the window stays open; the window was opened from the menu, shown as the
// program shows it, and the clicks alone gave its fields the keys.
TEST_F(GestionTitresFromTheMenu, ReturnAfterAClickInATypedFormAddsTheShare) {
    struct Case {
        const char* name;
        const char* isin;
        bool inIsin; // else Return is typed after a click in the name field
    } cases[] = {{"Delta", "FR0000000004", false}, {"Epsilon", "FR0000000005", true}};
    for (const Case& c : cases)
        server->Serve(wxString::Format("/actions/cours/%s-%s,FR.html", wxString(c.name).Lower(), c.isin),
                      "<p>Cotation du 12/06/2023 - 17:35</p><p>+0,52% 12,34</p>");
    Accounts* f = StartFrame();
    MessagesAnswered messages;
    bool stayedOpen = true;
    wxString currency; // picked from the list for the second share
    bool listOpened = false;
    // Prepared before the menu command is sent, because the script runs while the window is open.
    // It refers to the local variables above, which therefore have to outlive the window.
    WhenShown<GestionTitres> shares([&](GestionTitres& dialog) {
        ASSERT_TRUE(PumpUntil([&] { return IsMapped(&dialog); }));
        dialog.CurrencyCombo->Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent& e) {
            // Lets the combo carry on with its own handling of the event; the binding only notes
            // that the list opened.
            e.Skip();
            listOpened = true;
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(ClickInto(dialog.NameText));
            ASSERT_TRUE(TypeInto(dialog.NameText, c.name));
            ASSERT_TRUE(ClickInto(dialog.ExchangeCombo));
            ASSERT_TRUE(TypeInto(dialog.ExchangeCombo, "Euronext"));
            // The ISIN field appears once "Euronext" is complete; before that it has no place on
            // the screen to click.
            ASSERT_TRUE(PumpUntil([&] { return dialog.IsinText->IsShownOnScreen(); }));
            ASSERT_TRUE(ClickInto(dialog.IsinText));
            ASSERT_TRUE(TypeInto(dialog.IsinText, c.isin));
            if (c.inIsin) {
                // The currency chosen in the list the combo's button opens, by keys.
                ASSERT_TRUE(PumpPending());
                const wxRect rect = dialog.CurrencyCombo->GetScreenRect();
                // Aims at the drop-down button, taken to be as wide as the combo is high. With a
                // right edge at 299, a top at 100 and a height of 30, the point is (284, 115).
                const wxPoint button(rect.GetRight() - rect.height / 2, rect.y + rect.height / 2);
                ASSERT_TRUE(MovePointerTo(button));
                ASSERT_TRUE(ClickThroughServer(button));
                ASSERT_TRUE(PumpUntil([&] { return listOpened; })) << "the list never opened";
                ASSERT_TRUE(PumpPending());
                ASSERT_TRUE(TypeKeyThroughServer("Down"));
                ASSERT_TRUE(TypeKeyThroughServer("Return"));
                ASSERT_TRUE(PumpUntil([&] { return !dialog.CurrencyCombo->GetValue().empty(); }))
                    << "no currency chosen";
                // Which currency the Down key reaches depends on the list, so the choice is read
                // back and used in the expected row at the end.
                currency = dialog.CurrencyCombo->GetValue();
            } else {
                ASSERT_TRUE(ClickInto(dialog.CurrencyCombo));
                ASSERT_TRUE(TypeInto(dialog.CurrencyCombo, "EUR"));
            }
            ASSERT_TRUE(dialog.AddButton->IsEnabled());
            // Filling the currency left the focus there, so this click is what brings the keys
            // back to the field under test.
            ASSERT_TRUE(ClickInto(c.inIsin ? static_cast<wxWindow*>(dialog.IsinText) : dialog.NameText));
            ASSERT_TRUE(TypeKeyThroughServer("Return"));
            const wxString name = wxString(c.name).Upper();
            // The page is served at once: well within the window's watchdog.
            const bool added = RunEventLoopUntil(
                [&] {
                    return !dialog.IsModal() || (Listed(*dialog.ShareGrid, name) && !dialog.LookupRunning());
                },
                8000);
            // Kept in a variable outside the script, so the result can be checked again after the
            // window is gone.
            stayedOpen = dialog.IsModal();
            ASSERT_TRUE(stayedOpen) << "the window closed, with " << dialog.GetReturnCode()
                                    << ", and the share was not added";
            if (!added) {
                // FAIL returns from the script at once, so the modal loop has to be ended first or
                // the window would stay open.
                dialog.EndModal(wxID_CANCEL);
                FAIL() << "Return did not add the share";
            }
        }
        dialog.EndModal(wxID_OK);
    });
    ChooseMenuCommand(f, frameid::Shares);
    ASSERT_TRUE(shares.Shown());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.messages, std::vector<wxString>({"Added", "Added"}));
    wxSQLite3Database general;
    // A separate read-only connection shows what was really stored in the file, without touching
    // the base.
    general.Open(Folder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(
        QueryRows(general, "SELECT Nom, CodeISIN, Devise, Bourse FROM Titres WHERE Nom IN "
                           "('DELTA', 'EPSILON') ORDER BY Nom"),
        TextList({"DELTA|FR0000000004|EUR|Euronext", "EPSILON|FR0000000005|" + currency + "|Euronext"}));
}

} // namespace
