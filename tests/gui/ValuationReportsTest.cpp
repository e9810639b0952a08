#include "shares/gui/GlobalReport.h"
#include "shares/gui/RapportPortefeuille.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/Screenshot.h"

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
        sites.euronextSite = sites.otherSite = server->Address();
    }
    void Serve(const wxString& path, const std::string& body) {
        const wxString file = folder.Path("www") + path;
        wxFileName::Mkdir(wxFileName(file).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::ofstream(std::string(file.utf8_str()), std::ios::binary) << body;
    }
    void Hold(const char* name, const char* exchange, const char* isin, const char* code, int quantity,
              const char* cost, const char* currency) {
        held.HeldNames.Add(name);
        held.HeldExchanges.Add(exchange);
        held.HeldIsinCodes.Add(isin);
        held.HeldExchangeCodes.Add(code);
        held.HeldQuantities.push_back(quantity);
        held.HeldAverageCosts.Add(cost);
        held.HeldCurrencies.Add(currency);
        held.HeldQuotes.Add("");
        held.HeldQuoteDates.Add("");
    }

    TempDataFolder folder;
    wxSQLite3Database general, year;
    std::unique_ptr<LoopbackHttpServer> server;
    QuoteSiteSettings sites;
    HeldShareLists held;
};

TEST_F(ValuationReports, PortfolioShowsValuesGainsInColourAndTotalsThenAllowsPrinting) {
    Hold("XYZ", "NYSE", "", "XYZ:US", 5, "50.000000", "EUR");
    Hold("BOEING", "NYSE", "", "BA:US", 4, "250.000000", "USD");
    Hold("ACME", "Euronext", "FR0000000001", "", 10, "100.500000", "EUR");
    Serve("/quote/XYZ:US", "COMPANY INFO\n40 EUR\nAs of 03:45 PM EDT 06/12/2023");
    Serve("/quote/BA:US", "COMPANY INFO\n1,234.56 USD\nAs of 03:45 PM EDT 06/12/2023");
    Serve("/actions/cours/acme-FR0000000001,FR.html",
          "<div>Cotation du 12/06/2023 - 17:35</div><div>+0,52% 120,50 &euro;</div>");
    Serve("/quote/EUREUR:CUR", "X-RATE: 1 EUR");
    Serve("/quote/USDEUR:CUR", "X-RATE: 0.9 EUR");

    RapportPortefeuille dlg(nullptr, "Shares portfolio", sites);
    RapportPortefeuilleDTX d;
    d.GeneralDatabase = &general;
    d.YearDatabase = &year;
    d.PrincipalCurrency = "EUR";
    d.Held = &held;
    dlg.Data.CopyFrom(d);
    dlg.TimerDriven = false;
    dlg.TransferDataToWindow();
    dlg.Show();
    EXPECT_EQ(dlg.Gauge->GetRange(), 600);
    EXPECT_FALSE(dlg.PrintButton->IsEnabled());
    EXPECT_EQ(dlg.Grid->GetColLabelValue(10), "Value (EUR)");
    for (int i = 0; i < 5000 && dlg.TotalsRow < 0; ++i) {
        dlg.Tick();
        wxMilliSleep(2);
    }
    ASSERT_EQ(dlg.TotalsRow, 3);
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 6), "120,50");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 9), "1205,00");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 11), "200,00");
    EXPECT_EQ(dlg.Grid->GetCellTextColour(2, 11), wxColour(0, 0, 255));
    EXPECT_EQ(dlg.Grid->GetCellValue(0, 11), "-50,00");
    EXPECT_EQ(dlg.Grid->GetCellTextColour(0, 11), wxColour(255, 0, 0));
    EXPECT_EQ(dlg.Grid->GetCellValue(1, 10), "4444,41");
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 0), "Totals");
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 10), "5849,41");
    EXPECT_EQ(dlg.Grid->GetCellValue(3, 11), "3694,41");
    EXPECT_TRUE(dlg.PrintButton->IsEnabled());
    EXPECT_EQ(dlg.PrintTitle(), "Shares portfolio?Quotes of 12 Jun 2023 17:35 CET");
    PumpEvents(200);
    SaveScreenshotIfAsked("shares-portfolio");
    dlg.Hide();
}

TEST_F(ValuationReports, GlobalReportListsAccountsAndTotalsAtOnceWithoutSharesOrOtherCurrencies) {
    AddAccount(year, "Bank", "Checking", 1, 1500000000LL);
    AddAccount(year, "All", "Consolidation", 2);
    AddAccount(year, "Savings", "Savings", 3, 1500000000LL);
    GlobalReport dlg(nullptr, "Global report", wxSize(600, -1), sites);
    GlobalReportDTX d;
    d.YearDatabase = &year;
    d.Held = &held;
    d.PrincipalCurrency = "EUR";
    d.Now = "2024-06-15T10:30:00";
    dlg.Data.CopyFrom(d);
    dlg.TimerDriven = false;
    dlg.TransferDataToWindow();
    dlg.Show();
    dlg.Build();
    EXPECT_FALSE(dlg.Waiting());
    EXPECT_EQ(dlg.Header->GetCellValue(0, 1), "15-06-2024 10h30");
    ASSERT_EQ(dlg.Grid->GetNumberRows(), 3);
    EXPECT_EQ(dlg.Grid->GetCellValue(0, 0), "Bank");
    EXPECT_EQ(dlg.Grid->GetCellValue(1, 0), "Savings");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 0), "Total value (EUR)");
    EXPECT_EQ(dlg.Grid->GetCellValue(2, 1), "30000000,00");
    EXPECT_EQ(dlg.Gauge->GetValue(), 0);
    PumpEvents(200);
    SaveScreenshotIfAsked("global-report");
    dlg.Hide();
}

} // namespace
