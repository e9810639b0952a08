/*
 * Drives the portfolio and global report windows against temporary databases and a local web
 * server that plays the quote and exchange-rate sites. A test first lists its shares, accounts and
 * pages, then opens a window with its timer off and, where web figures are needed, calls Tick
 * itself until they are in or the limit is reached. Clicks are sent as events, and the dialogs
 * they open are checked inside wxTEST_DIALOG. The windows work on the fixture's own databases and
 * held shares through pointers, so a quote fetched for one window is there for the next.
 */
#include "shares/gui/GlobalReport.h"
#include "shares/gui/RapportPortefeuille.h"

#include "datastore/GeneralDatabase.h"
#include "pending/ShareOperations.h"
#include "pending/gui/DetailDesOperations.h"
#include "common/ListColumnLayouts.h"
#include "common/gui/TransactionList.h"
#include "tests/support/BookYearsFixture.h"
#include "tests/support/HeldShareRows.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Separators.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/PdfPrintRunner.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

namespace {

class ValuationReports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        year.Open(folder.Path("Quendrix2024.db"));
        server = std::make_unique<LoopbackHttpServer>(folder.Path("www"));
        ASSERT_TRUE(server->IsRunning());
        // Both site addresses lead to the local server, so a page is told apart only by the path
        // given to Serve.
        sites.euronextSite = sites.otherSite = server->Address();
    }
    void Serve(const wxString& path, const std::string& body) { server->Serve(path, body); }
    // A Euronext share is looked up by name and ISIN, a NYSE share by its code, so the tests leave
    // the other one empty. The cost is the average for one share, as text with six decimals.
    void Hold(const char* name, const char* exchange, const char* isin, const char* code, int quantity,
              const char* cost, const char* currency) {
        AddHeldShare(held, name, exchange, isin, code, quantity, cost, currency);
    }

    // ACME, held in EUR and quoted 120,50 on 12 Jun 2023 17:35, with the rate page of the euro.
    void HoldServedAcme() {
        Hold("ACME", "Euronext", "FR0000000001", "", 10, "100.500000", "EUR");
        Serve("/actions/cours/acme-FR0000000001,FR.html",
              "<div>Cotation du 12/06/2023 - 17:35</div><div>+0,52% 120,50 &euro;</div>");
        // Even a share held in the principal currency has its rate page, EUREUR, with a rate of 1.
        Serve("/quote/EUREUR:CUR", "X-RATE: 1 EUR");
    }
    void OpenPortfolio(RapportPortefeuille& dlg) {
        RapportPortefeuilleDTX d;
        d.GeneralDatabase = &general;
        d.YearDatabase = &year;
        d.PrincipalCurrency = "EUR";
        d.Held = &held;
        d.YearFileList.Add(folder.Path("Quendrix.db"));
        d.YearFileList.Add(folder.Path("Quendrix2024.db"));
        d.DataFolderName = "Quendrix";
        dlg.Data.CopyFrom(d);
        // Off before the window is filled and shown, so that no timer of its own competes with the
        // Tick calls of the test and the count of ticks is exact.
        dlg.TimerDriven = false;
        dlg.TransferDataToWindow();
        dlg.Show();
    }
    void OpenGlobal(GlobalReport& dlg, bool comma = true) {
        GlobalReportDTX d;
        d.CommaSeparator = comma;
        d.YearDatabase = &year;
        d.Held = &held;
        d.PrincipalCurrency = "EUR";
        // The fixed moment appears in the header and decides which movements count: one of 1 July
        // 2024 is left out of the balances.
        d.Now = "2024-06-15T10:30:00";
        dlg.Data.CopyFrom(d);
        dlg.TimerDriven = false;
        dlg.TransferDataToWindow();
        dlg.Show();
        dlg.Build();
    }
    static void ClickCell(wxGrid* grid, int row, int col = 0) {
        // No mouse is involved: the grid's handler runs before ProcessEvent returns, so a dialog
        // it opens falls within the caller's wxTEST_DIALOG.
        wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, col);
        grid->GetEventHandler()->ProcessEvent(event);
    }

    // The folder is declared first and so destroyed last, after the databases and the server that
    // use files in it.
    TempDataFolder folder;
    wxSQLite3Database general, year;
    std::unique_ptr<LoopbackHttpServer> server;
    QuoteSiteSettings sites;
    HeldShareLists held;
};

TEST_F(ValuationReports, PortfolioShowsValuesGainsInColourAndTotalsThenAllowsPrinting) {
    // Rows follow the order of these calls: XYZ is row 0, BOEING row 1, ACME row 2, and the totals
    // come in row 3.
    Hold("XYZ", "NYSE", "", "XYZ:US", 5, "50.000000", "EUR");
    Hold("BOEING", "NYSE", "", "BA:US", 4, "250.000000", "USD");
    HoldServedAcme();
    Serve("/quote/XYZ:US", "COMPANY INFO\n40 EUR\nAs of 03:45 PM EDT 06/12/2023");
    Serve("/quote/BA:US", "COMPANY INFO\n1,234.56 USD\nAs of 03:45 PM EDT 06/12/2023");
    Serve("/quote/USDEUR:CUR", "X-RATE: 0.9 EUR");

    RapportPortefeuille dlg(nullptr, "Shares portfolio", sites);
    OpenPortfolio(dlg);
    EXPECT_EQ(dlg.Gauge->GetRange(), 600);
    EXPECT_FALSE(dlg.PrintButton->IsEnabled());
    EXPECT_EQ(dlg.Grid->GetColLabelValue(10), "Value (EUR)");
    // TotalsRow stays at -1 until the figures are complete; the pause after each tick gives the
    // server time to answer.
    for (int i = 0; i < 5000 && dlg.TotalsRow < 0; ++i) {
        dlg.Tick();
        wxMilliSleep(2);
    }
    ASSERT_EQ(dlg.TotalsRow, 3);
    // Average costs as stored ("50.000000") and quotes as the site gave them ("40", "1,234.56"),
    // shown as every amount.
    EXPECT_EQ(dlg.Grid->GetCellValue(0, 3), "50,00");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 3), "100,50");
    EXPECT_EQ(dlg.Grid->GetCellValue(0, 6), "40,00");
    EXPECT_EQ(dlg.Grid->GetCellValue(1, 6), "1234,56");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 6), "120,50");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 9), "1205,00");
    // Gain is value less cost: 10 * 120.50 - 10 * 100.50 = 200 for ACME in blue, 5 * 40 - 5 * 50 =
    // -50 for XYZ in red.
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 11), "200,00");
    EXPECT_EQ(dlg.Grid->GetCellTextColour(2, 11), wxColour(0, 0, 255));
    EXPECT_EQ(dlg.Grid->GetCellValue(0, 11), "-50,00");
    EXPECT_EQ(dlg.Grid->GetCellTextColour(0, 11), wxColour(255, 0, 0));
    // 4 * 1234.56 USD * 0.9 = 4444.416 EUR, cut to 4444,41 rather than rounded up.
    EXPECT_EQ(dlg.Grid->GetCellValue(1, 10), "4444,41");
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 0), "Totals");
    // 200 + 4444.41 + 1205 = 5849.41 in value; the gains are -50 + 3544.41 + 200 = 3694.41,
    // BOEING's cost being 4 * 250 * 0.9 = 900.
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 10), "5849,41");
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 11), "3694,41");
    EXPECT_TRUE(dlg.PrintButton->IsEnabled());
    // The time is the one on the Euronext page, although the NYSE pages name 03:45 PM EDT of the
    // same day.
    EXPECT_EQ(dlg.PrintTitle(), "Shares portfolio?Quotes of 12 Jun 2023 17:35 CET");
    SaveScreenshotIfAsked("shares-portfolio");
    dlg.Hide();
}

TEST_F(ValuationReports, GlobalReportListsAccountsAndTotalsAtOnceWithoutSharesOrOtherCurrencies) {
    // Balances are stored in hundredths: 1500000000 is 15 million, and two of them add up to
    // 3000000000, beyond a signed 32-bit integer.
    AddAccount(year, "Bank", "Checking", 1, 1500000000LL);
    // A consolidation account gets no line, which leaves three accounts and one total in the grid.
    AddAccount(year, "All", "Consolidation", 2);
    AddAccount(year, "Savings", "Savings", 3, 1500000000LL);
    AddAccount(year, "Empty", "Checking", 4, 0);
    GlobalReport dlg(nullptr, "Global report", wxSize(600, -1), sites);
    OpenGlobal(dlg);
    // With no share held and no foreign currency there is nothing to fetch, so the report is
    // complete after Build without a single Tick.
    EXPECT_FALSE(dlg.Waiting());
    EXPECT_EQ(dlg.Header->GetCellValue(0, 1), "15-06-2024 10h30");
    ASSERT_EQ(dlg.Grid->GetNumberRows(), 4);
    EXPECT_EQ(dlg.Grid->GetCellValue(0, 0), "Bank");
    EXPECT_EQ(dlg.Grid->GetCellValue(1, 0), "Savings");
    // A zero balance is shown as one, not as an empty cell.
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 0), "Empty");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 1), "0,00");
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 0), "Total value (EUR)");
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 1), "30000000,00");
    EXPECT_EQ(dlg.Gauge->GetValue(), 0);
    SaveScreenshotIfAsked("global-report");
    dlg.Hide();
}

TEST_F(ValuationReports, PortfolioTimeOutLeavesTheValuesEmptyAndPrintingOff) {
    Hold("XYZ", "NYSE", "", "XYZ:US", 5, "50.000000", "EUR");
    Hold("BOEING", "NYSE", "", "BA:US", 4, "250.000000", "USD");
    HoldServedAcme();
    Serve("/quote/BA:US", "COMPANY INFO\n1,234.56 USD\nAs of 03:45 PM EDT 06/12/2023");
    Serve("/quote/USDEUR:CUR", "X-RATE: 0.9 EUR");
    // One unanswered page is enough to hold up the whole valuation, though the other shares and
    // rates are served.
    server->HoldWithoutAnswer("/quote/XYZ:US");
    RapportPortefeuille dlg(nullptr, "Shares portfolio", sites);
    OpenPortfolio(dlg);
    ASSERT_EQ(dlg.Gauge->GetRange(), 600);
    auto tickToTheLimit = [&dlg] {
        // The ticks follow one another without a pause, and the 600th reaches the gauge's range,
        // where the message comes.
        for (int i = 0; i < 600; ++i)
            dlg.Tick();
    };
    wxTEST_DIALOG(tickToTheLimit(), ExpectMessage(wxOK, "Internet data not available", "Message"));
    EXPECT_EQ(dlg.Gauge->GetValue(), 600);
    dlg.Tick(); // shown once
    EXPECT_EQ(dlg.TotalsRow, -1);
    EXPECT_EQ(dlg.Grid->GetNumberRows(), 3);
    // Columns 6 to 11 depend on the web quotes; they stay empty for ACME and BOEING too, so no
    // partial valuation is shown.
    for (int r = 0; r < 3; ++r)
        for (int c = 6; c < 12; ++c)
            EXPECT_EQ(dlg.Grid->GetCellValue(r, c), "") << r << "," << c;
    EXPECT_FALSE(dlg.PrintButton->IsEnabled());
    // An incomplete valuation must not enter the history from which the evolution chart is drawn.
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM StatBourse"), 0);
    dlg.Hide();
}

TEST_F(ValuationReports, PortfolioShareRowOpensTheShareOperations) {
    HoldServedAcme();
    // 100500 is in hundredths, 1005,00 for ten shares; the purchase of OTHER must not appear in
    // the list for ACME.
    AddShareOperation(year, 1, "PEA", "2024-05-02", "Buy", "ACME", 10, 100500, 0);
    AddShareOperation(year, 2, "PEA", "2024-05-03", "Buy", "OTHER", 3, 9000, 0);
    RapportPortefeuille dlg(nullptr, "Shares portfolio", sites);
    OpenPortfolio(dlg);
    // Before the quotes are in as after: the click does not wait for the web.
    wxTEST_DIALOG(ClickCell(dlg.Grid, 0, 4),
                  ExpectScripted<DetailDesOperations>([](DetailDesOperations* list) {
                      EXPECT_EQ(list->ChosenView(), DetailDesOperations::View::ShareOperations);
                      EXPECT_EQ(list->Data.ShareName, "ACME");
                      list->FillNow();
                      EXPECT_TRUE(list->Label->GetLabel().StartsWith("Transaction details for 'ACME'"));
                      EXPECT_EQ(list->ShareList->GetItemCount(), 2); // the buy and the totals
                      EXPECT_EQ(list->ShareList->GetItemText(0, 3), "ACME");
                      EXPECT_EQ(list->ShareList->GetItemText(1, 7), "1005,00");
                      return wxID_OK;
                  }));
    dlg.Hide();
}

TEST_F(ValuationReports, PortfolioPrintAsksThePageSetupOnceThenPrintsLandscapeA4) {
    HoldServedAcme();
    RapportPortefeuille dlg(nullptr, "Shares portfolio", sites);
    OpenPortfolio(dlg);
    // Set after OpenPortfolio, which copies a fresh set of data into the window.
    dlg.Data.PageSetupFlag = true;
    for (int i = 0; i < 5000 && dlg.TotalsRow < 0; ++i) {
        dlg.Tick();
        wxMilliSleep(2);
    }
    ASSERT_EQ(dlg.TotalsRow, 1);
    ASSERT_TRUE(dlg.PrintButton->IsEnabled());

    ScopedPdfPrinting printer(folder.Path("portfolio.pdf"));
    wxPageSetupDialogData offered;
    // Keeps a copy of what the page setup was offered, to be checked once the click has returned.
    printer.state.changePageSetup = [&offered](wxPageSetupDialogData& data) { offered = data; };
    // Answering yes clears the flag in the window and stores N in Preferences, so the choice is
    // kept beyond this window.
    wxTEST_DIALOG(ClickButton(dlg.PrintButton),
                  ExpectMessage(wxYES, "Deactivate Page Setup button?", "Page Setup Dialog option"));
    EXPECT_EQ(printer.state.pageSetupCalls, 1);
    EXPECT_EQ(printer.state.printCalls, 1);
    // The page setup starts from A4, landscape, 20 mm margins.
    EXPECT_EQ(offered.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(offered.GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(offered.GetMarginTopLeft(), wxPoint(20, 20));
    EXPECT_EQ(offered.GetMarginBottomRight(), wxPoint(20, 20));
    EXPECT_FALSE(dlg.Data.PageSetupFlag);
    EXPECT_EQ(general.ExecuteQuery("SELECT DisplayPageSetupDialog FROM Preferences").GetAsString(0), "N");
    const std::string text = PdfText(printer.state.path);
    EXPECT_NE(text.find("Shares portfolio"), std::string::npos) << text;
    EXPECT_NE(text.find("Quotes of 12 Jun 2023 17:35 CET"), std::string::npos) << text;
    EXPECT_NE(text.find("1205,00"), std::string::npos) << text;

    // With the flag now clear, the next print goes straight to the printer.
    ClickButton(dlg.PrintButton);
    EXPECT_EQ(printer.state.pageSetupCalls, 1);
    EXPECT_EQ(printer.state.printCalls, 2);
    EXPECT_EQ(printer.state.orientation, wxLANDSCAPE);
    EXPECT_EQ(printer.state.paper, wxPAPER_A4);
    dlg.Hide();
}

TEST_F(ValuationReports, GlobalAccountLineOpensItsStatementOrSaysThereIsNone) {
    AddAccount(year, "Bank", "Checking", 1, 100000);
    AddAccount(year, "Idle", "Savings", 2, 5000);
    AddMovement(year, MovementTable::Posted, Movement(1, "Bank", "2024-02-01", 2500, "C"));
    AddMovement(year, MovementTable::Posted, Movement(2, "Bank", "2024-07-01", 700, "D")); // after the report
    GlobalReport dlg(nullptr, "Global report", wxSize(600, -1), sites);
    OpenGlobal(dlg);
    ASSERT_EQ(dlg.Grid->GetNumberRows(), 3);
    // 100000 + 2500 = 102500 hundredths; the debit of 700 in July falls after the report's moment.
    EXPECT_EQ(dlg.Grid->GetCellValue(0, 1), "1025,00");
    wxTEST_DIALOG(ClickCell(dlg.Grid, 0), ExpectScripted<DetailDesOperations>([](DetailDesOperations* list) {
                      EXPECT_EQ(list->ChosenView(), DetailDesOperations::View::AccountStatement);
                      list->FillNow();
                      EXPECT_EQ(list->Label->GetLabel(), "Details of account Bank");
                      EXPECT_EQ(list->List->GetLineCount(), 2); // the February row and the balance
                      // The count check above does not stop the script, so the second line is read
                      // only if it exists.
                      if (list->List->GetLineCount() == 2) {
                          EXPECT_EQ(list->List->GetCell(1, kColOperation), "1025,00");
                      }
                      return wxID_OK;
                  }));
    wxTEST_DIALOG(ClickCell(dlg.Grid, 1),
                  ExpectMessage(wxOK, "No transactions recorded for the period\n\n ", "Message"));
    dlg.Hide();
}

TEST_F(ValuationReports, GlobalShareValueLineOpensTheShareValuesGrid) {
    AddAccount(year, "Bank", "Checking", 1, 100000);
    HoldServedAcme();
    GlobalReport dlg(nullptr, "Global report", wxSize(600, -1), sites);
    OpenGlobal(dlg);
    for (int i = 0; i < 5000 && dlg.Waiting(); ++i) {
        dlg.Tick();
        wxMilliSleep(2);
    }
    ASSERT_FALSE(dlg.Waiting());
    int shareLine = -1;
    const std::vector<GlobalLine>& lines = dlg.CurrentLayout().lines;
    // The share line is found by its kind, and its index serves as the grid row, so layout lines
    // and grid rows must match one to one.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == GlobalLineKind::ShareValues) shareLine = static_cast<int>(i);
    ASSERT_GE(shareLine, 0);
    wxTEST_DIALOG(ClickCell(dlg.Grid, shareLine),
                  ExpectScripted<SharesInstantReport>([](SharesInstantReport* grid) {
                      EXPECT_EQ(grid->GetTitle(), "Shares Instant Report");
                      EXPECT_EQ(grid->Grid->GetNumberRows(), 2);
                      // The ASSERT macros of gtest need a function returning void, so the script
                      // leaves by itself before reading rows that are not there.
                      if (grid->Grid->GetNumberRows() != 2) return wxID_OK;
                      EXPECT_EQ(grid->Grid->GetCellValue(0, 0), "ACME");
                      // The quote as the report's amounts are written.
                      EXPECT_EQ(grid->Grid->GetCellValue(0, 3), "120,50");
                      EXPECT_EQ(grid->Grid->GetCellValue(1, 0), "Total");
                      return wxID_OK;
                  }));
    dlg.Hide();
}

// One separator in each window, the user's: every figure of the Global report and of the share
// values grid it opens, with Point as with Comma; a zero balance reads 0,00 and a quote of 1,125
// keeps its three decimals, the value reckoned from it.
TEST_F(ValuationReports, GlobalReportAndShareValuesFollowTheUsersSeparator) {
    AddAccount(year, "Bank", "Checking", 1, 100000);
    AddAccount(year, "Empty", "Checking", 2, 0);
    // Three decimals matter here: 1000 * 1.125 = 1125, whereas a quote cut to 1.12 would give
    // 1120.
    Hold("PENNY", "Euronext", "FR0000000002", "", 1000, "1.000000", "EUR");
    Serve("/actions/cours/penny-FR0000000002,FR.html",
          "<div>Cotation du 12/06/2023 - 17:35</div><div>+0,52% 1,125 &euro;</div>");
    Serve("/quote/EUREUR:CUR", "X-RATE: 1 EUR");
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        // Expected texts are written with a comma, and amount turns them into the separator under
        // test.
        auto amount = [comma](const wxString& text) { return WithSeparator(text, comma); };
        const wxUniChar other = OtherSeparator(comma);
        GlobalReport dlg(nullptr, "Global report", wxSize(600, -1), sites);
        OpenGlobal(dlg, comma);
        for (int i = 0; i < 5000 && dlg.Waiting(); ++i) {
            dlg.Tick();
            wxMilliSleep(2);
        }
        ASSERT_FALSE(dlg.Waiting());
        std::vector<wxString> lines;
        for (int r = 0; r < dlg.Grid->GetNumberRows(); ++r) {
            lines.push_back(dlg.Grid->GetCellValue(r, 0) + "|" + dlg.Grid->GetCellValue(r, 1));
            EXPECT_EQ(lines.back().Find(other), wxNOT_FOUND) << lines.back();
        }
        // The total is 1000 + 1125 = 2125, and the share line carries its value in the label as
        // well as in the amount column.
        EXPECT_EQ(lines, (std::vector<wxString>{amount("Bank|1000,00"), amount("Empty|0,00"),
                                                amount("Total liquidity (EUR)|1000,00"),
                                                amount("Share values 1125,00 (EUR)|1125,00"),
                                                amount("Total shares (EUR)|1125,00"),
                                                amount("Total value (EUR)|2125,00")}));
        SaveScreenshotIfAsked(comma ? "global-report-comma" : "global-report-point");
        wxTEST_DIALOG(
            ClickCell(dlg.Grid, 3), ExpectScripted<SharesInstantReport>([&](SharesInstantReport* grid) {
                EXPECT_EQ(grid->Grid->GetNumberRows(), 2);
                if (grid->Grid->GetNumberRows() != 2) return wxID_OK;
                EXPECT_EQ(grid->Grid->GetCellValue(0, 3), amount("1,125"));
                EXPECT_EQ(grid->Grid->GetCellValue(0, 6), amount("1125,00"));
                EXPECT_EQ(grid->Grid->GetCellValue(0, 7), amount("1125,00"));
                EXPECT_EQ(grid->Grid->GetCellValue(1, 7), amount("1125,00"));
                for (int r = 0; r < 2; ++r)
                    for (int c : {3, 6, 7})
                        EXPECT_EQ(grid->Grid->GetCellValue(r, c).Find(other), wxNOT_FOUND) << r << "," << c;
                return wxID_OK;
            }));
        dlg.Hide();
    }
    // The grid shown for a person to look at, with a point.
    SharesInstantReport shown(nullptr, "Shares Instant Report");
    // Nothing is fetched here: the quote is the one the reports above left in held. The rate list
    // runs parallel to the currencies, and the final false asks for a point.
    shown.Fill(held, wxArrayString(1, std::array<wxString, 1>{"EUR"}.data()), {1.0}, "EUR",
               wxColour(220, 255, 255), wxNullFont, false);
    shown.Show();
    EXPECT_EQ(shown.Grid->GetCellValue(0, 3), "1.125");
    SaveScreenshotIfAsked("share-values-point");
    shown.Hide();
}

} // namespace
