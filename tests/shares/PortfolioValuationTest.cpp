/*
 * Checks a portfolio valuation from end to end: a loopback HTTP server serves share and rate
 * pages, a PortfolioRun turns them into values, gains and totals, and a dated snapshot goes into
 * the StatBourse table. A test fills the held lists and the pages, calls Start, then calls Tick
 * with the database until the state leaves Waiting. The run writes the quotes it reads into the
 * fixture's held lists. Tests without a server cover the price texts, number reading and totals.
 */
#include "shares/PortfolioValuation.h"

#include "common/Amounts.h"
#include "datastore/GeneralDatabase.h"
#include "tests/support/FailingCommit.h"
#include "tests/support/HeldShareRows.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

namespace {

// Has to match the ACME row in ServeThreeShares: the address is built from the name in lower case
// and the ISIN, so changing either there leaves this page unfound.
const char* const kAcmePath = "/actions/cours/acme-FR0000000001,FR.html";

class PortfolioValuationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        server = std::make_unique<LoopbackHttpServer>(folder.Path("www"));
        ASSERT_TRUE(server->IsRunning());
        sites.euronextSite = server->Address();
        sites.otherSite = server->Address();
        sites.timeLimitSeconds = 20;
    }
    void Serve(const wxString& path, const std::string& body) { server->Serve(path, body); }
    void Hold(const char* name, const char* exchange, const char* isin, const char* code, int quantity,
              const char* cost, const char* currency) {
        AddHeldShare(held, name, exchange, isin, code, quantity, cost, currency);
    }
    // XYZ and BOEING, then ACME last in list order, with their pages and the two rate pages.
    void ServeThreeShares() {
        // With the pages below, XYZ is worth 5 x 40 = 200 against a cost of 250, BOEING 4 x
        // 1234.56 = 4938.24 USD against 1000, and ACME 10 x 120.50 = 1205 against 1005.
        Hold("XYZ", "NYSE", "", "XYZ:US", 5, "50.000000", "EUR");
        Hold("BOEING", "NYSE", "", "BA:US", 4, "250.000000", "USD");
        Hold("ACME", "Euronext", "FR0000000001", "", 10, "100.500000", "EUR");
        Serve("/quote/XYZ:US", "COMPANY INFO\n40 EUR\nAs of 03:45 PM EDT 06/12/2023");
        Serve("/quote/BA:US", "<h2>COMPANY INFO</h2><p>1,234.56 USD</p><p>As of 03:45 PM EDT 06/12/2023</p>");
        ServeAcmeAt("17:35");
        Serve("/quote/EUREUR:CUR", "<p>X-RATE: 1 EUR</p>");
        Serve("/quote/USDEUR:CUR", "<p>X-RATE: 0.9 EUR</p>");
    }
    void ServeAcmeAt(const char* time) {
        Serve(kAcmePath,
              std::string("<div>Cotation du 12/06/2023 - ") + time + "</div><div>+0,52% 120,50 &euro;</div>");
    }
    // The run's own limit of 600 ticks ends a stalled run, after a little over a second at 2 ms a
    // tick. The 20000 rounds are a backstop against a loop without end.
    ValuationWait::State RunToEnd(PortfolioRun& run) {
        for (int i = 0; i < 20000 && run.Tick(general) == ValuationWait::State::Waiting; ++i)
            wxMilliSleep(2);
        return run.Wait().GetState();
    }
    std::vector<wxString> Snapshots() {
        std::vector<wxString> rows;
        wxSQLite3ResultSet rs =
            general.ExecuteQuery("SELECT DateValeur, HeureValeur, Valeur FROM StatBourse ORDER BY rowid");
        while (rs.NextRow())
            rows.push_back(rs.GetAsString(0) + " " + rs.GetAsString(1) + " " + rs.GetAsString(2));
        // The comma operator finalizes the statement first and then yields rows.
        return rs.Finalize(), rows;
    }

    // Declared first and so destroyed last: it outlives the database and the server, which use
    // paths inside it.
    TempDataFolder folder;
    wxSQLite3Database general;
    std::unique_ptr<LoopbackHttpServer> server;
    QuoteSiteSettings sites;
    HeldShareLists held;
};

TEST_F(PortfolioValuationTest, ValuesGainsTotalsAndOneSnapshotFromServedPages) {
    ServeThreeShares();
    PortfolioRun run(held, "EUR", sites);
    run.Start();
    EXPECT_EQ(run.Wait().TickLimit(), 600);
    ASSERT_EQ(RunToEnd(run), ValuationWait::State::Done) << run.Wait().Message();
    ASSERT_TRUE(run.Complete());

    const PortfolioValues& v = run.Values();
    // Value in the share's own currency, then value and gain in EUR. At the rate 0.9 BOEING gives
    // 4938.24 x 0.9 = 4444.416 and 3938.24 x 0.9 = 3544.416; both texts end in ,41 because the
    // third decimal is cut, not rounded.
    struct Expected {
        const char* value;
        const char* principalValue;
        const char* gain;
    } expected[] = {
        {"200,00", "200,00", "-50,00"}, {"4938,24", "4444,41", "3544,41"}, {"1205,00", "1205,00", "200,00"}};
    ASSERT_EQ(v.rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(v.rows[i].valued);
        EXPECT_EQ(DoubleToAmountText(v.rows[i].value, true), expected[i].value) << i;
        EXPECT_EQ(DoubleToAmountText(v.rows[i].principalValue(), true), expected[i].principalValue) << i;
        EXPECT_EQ(DoubleToAmountText(v.rows[i].principalGain(), true), expected[i].gain) << i;
    }
    // 200 + 4444.416 + 1205 = 5849.416 and -50 + 3544.416 + 200 = 3694.416, cut in the same way.
    EXPECT_EQ(DoubleToAmountText(v.totalValue, true), "5849,41");
    EXPECT_EQ(DoubleToAmountText(v.totalGain, true), "3694,41");
    // The reader keeps the quote as the user's amounts read; the valuation took it with its comma.
    EXPECT_EQ(held.HeldQuotes[2], "120,50");

    const wxArrayString paths = server->RequestedPaths();
    // XYZ and ACME are both in EUR, but a rate page is requested once per currency, not once per
    // share.
    for (const char* ratePage : {"/quote/EUREUR:CUR", "/quote/USDEUR:CUR"}) {
        int asked = 0;
        for (const wxString& p : paths)
            asked += p == ratePage;
        EXPECT_EQ(asked, 1) << ratePage;
    }
    EXPECT_TRUE(run.SnapshotAdded());
    // The snapshot carries the 17:35 of ACME, the last share, not the 15:45 of the other two.
    EXPECT_EQ(Snapshots(), (std::vector<wxString>{"2023-06-12 17:35 5849"}));
}

TEST_F(PortfolioValuationTest, ReopeningAddsASnapshotOnlyForANewQuoteTime) {
    ServeThreeShares();
    for (int opening = 0; opening < 2; ++opening) {
        PortfolioRun run(held, "EUR", sites);
        run.Start();
        ASSERT_EQ(RunToEnd(run), ValuationWait::State::Done) << run.Wait().Message();
        EXPECT_EQ(run.SnapshotAdded(), opening == 0);
    }
    // Prices stay the same and just the time moves on, so the second row shows that the quote time
    // decides, not the total.
    ServeAcmeAt("17:40");
    PortfolioRun later(held, "EUR", sites);
    later.Start();
    ASSERT_EQ(RunToEnd(later), ValuationWait::State::Done);
    EXPECT_EQ(Snapshots(), (std::vector<wxString>{"2023-06-12 17:35 5849", "2023-06-12 17:40 5849"}));
}

TEST_F(PortfolioValuationTest, AFailedPageOrNoAnswerValuesNothingAndStoresNothing) {
    ServeThreeShares();
    server->AnswerWithStatus("/quote/BA:US", 404);
    {
        PortfolioRun run(held, "EUR", sites);
        run.Start();
        EXPECT_EQ(RunToEnd(run), ValuationWait::State::Failed);
        EXPECT_TRUE(run.Wait().Message().Contains("BOEING")) << run.Wait().Message();
        EXPECT_FALSE(run.Complete());
        // The page of XYZ is good, but one bad page leaves the values empty: there is no partial
        // portfolio.
        EXPECT_TRUE(run.Values().rows.empty());
    }
    // XYZ heads the list, so the run stalls here before the 404 of BOEING can fail it.
    server->HoldWithoutAnswer("/quote/XYZ:US");
    PortfolioRun run(held, "EUR", sites);
    run.Start();
    ASSERT_EQ(run.Wait().TickLimit(), 600);
    int ticks = 0;
    // Without a sleep the limit is reached by counting, well before the 20 seconds set for the
    // sites. The first 599 ticks return Waiting and the 600th returns TimedOut.
    while (run.Tick(general) == ValuationWait::State::Waiting)
        ++ticks;
    EXPECT_EQ(ticks, 599);
    EXPECT_EQ(run.Wait().GetState(), ValuationWait::State::TimedOut);
    EXPECT_EQ(run.Wait().TickCount(), 600);
    EXPECT_EQ(run.Wait().Message(), "Internet data not available");
    // Later steps change nothing.
    EXPECT_EQ(run.Tick(general), ValuationWait::State::TimedOut);
    EXPECT_FALSE(run.Complete());
    EXPECT_TRUE(Snapshots().empty());
}

TEST_F(PortfolioValuationTest, SnapshotIsStoredOnlyForAWellFormedQuoteTimeAndCutToWholeUnits) {
    // Order matters: the second case relies on the row stored by the first. The later cases use
    // another day or no date, so they are refused for their format (an empty part, a one-digit
    // month or hour, trailing characters) and not as a known time.
    struct Case {
        const char* date;
        const char* time;
        double total;
        bool stored;
    } cases[] = {
        {"2023-06-12", "17:35", 12345.99, true}, {"2023-06-12", "17:35", 99.0, false}, // same time: kept once
        {"2023-06-13", "", 10.0, false},         {"", "17:35", 10.0, false},
        {"2023-6-13", "17:35", 10.0, false},     {"2023-06-13", "5:35", 10.0, false},
        {"2023-06-13'--", "17:35", 10.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreValueSnapshot(general, c.date, c.time, c.total), c.stored) << c.date << " " << c.time;
    EXPECT_EQ(Snapshots(), (std::vector<wxString>{"2023-06-12 17:35 12345"}));
}

TEST_F(PortfolioValuationTest, AFailingSnapshotWriteLeavesTheValuesAndNoRow) {
    ServeThreeShares();
    PortfolioRun run(held, "EUR", sites);
    run.Start();
    // The run gets the database through Tick, so setting this before the first Tick makes its own
    // snapshot write fail.
    MakeCommitFailAfterWriteTo(general, "StatBourse");
    ASSERT_EQ(RunToEnd(run), ValuationWait::State::Done);
    LetCommitSucceed(general);
    // A failed snapshot does not fail the run: it still ends as Done with full values, and
    // SnapshotAdded tells the difference.
    EXPECT_TRUE(run.Complete());
    EXPECT_FALSE(run.SnapshotAdded());
    EXPECT_EQ(DoubleToAmountText(run.Values().totalValue, true), "5849,41");
    EXPECT_TRUE(Snapshots().empty());
}

// However a writer stored a price, it is shown with the user's separator and the decimals it has:
// at least two, no trailing zero beyond them, none rounded away.
TEST(PortfolioValuation, QuotesKeepTheirDecimals) {
    // Either separator is accepted as input. A currency after the number is dropped, -0.000 loses
    // its sign, and text without a number comes back as it was.
    struct Case {
        const char* stored;
        const char* comma;
        const char* point;
    } cases[] = {
        {"110.0", "110,00", "110.00"},
        {"100.500000", "100,50", "100.50"},
        {"115.00", "115,00", "115.00"},
        {"112,40", "112,40", "112.40"},
        {"12,5", "12,50", "12.50"},
        {"1,125", "1,125", "1.125"},
        {"1.12500", "1,125", "1.125"},
        {"0,333", "0,333", "0.333"},
        {"33.336666", "33,336666", "33.336666"},
        {"162.166667 EUR", "162,166667", "162.166667"},
        {"007.10", "7,10", "7.10"},
        {".5", "0,50", "0.50"},
        {"-2.5", "-2,50", "-2.50"},
        {"-0.000", "0,00", "0.00"},
        {"0", "0,00", "0.00"},
        {"", "", ""},
        {"n/a", "n/a", "n/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteText(c.stored, true), c.comma) << c.stored;
        EXPECT_EQ(QuoteText(c.stored, false), c.point) << c.stored;
    }
    // A computed price (an average cost) keeps six decimals at most, as a stored one.
    struct Computed {
        double price;
        const char* comma;
    } computed[] = {
        {1.125, "1,125"}, {973.0 / 6, "162,166667"}, {110, "110,00"}, {0.1 + 0.2, "0,30"}, {-2.5, "-2,50"}};
    // 973 / 6 = 162.16666... rounds to 162.166667; 0.1 + 0.2 is slightly above 0.3 in binary, an
    // error far below the sixth decimal.
    for (const Computed& c : computed) {
        EXPECT_EQ(PriceText(c.price, true), c.comma) << c.price;
        wxString point = c.comma;
        point.Replace(",", ".");
        EXPECT_EQ(PriceText(c.price, false), point) << c.price;
    }
}

TEST(PortfolioValuation, CurrenciesNumbersAndUnvaluedShares) {
    HeldShareLists held;
    for (const char* c : {"USD", "EUR", "USD", "usd"})
        held.HeldCurrencies.Add(c);
    const wxArrayString currencies = PortfolioCurrencies(held);
    // First-seen order, with case counted. The temporary std::array lives until the full
    // expression ends, long enough for wxArrayString to copy its strings.
    EXPECT_EQ(currencies, wxArrayString(3, std::array<wxString, 3>{"USD", "EUR", "usd"}.data()));

    // Reading stops where the number cannot go on, so 1.2.3 succeeds with 1.2.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1234,56", true, 1234.56}, {"12.5 EUR", true, 12.5}, {"-3", true, -3},     {"", false, 0},
        {"abc", false, 0},          {"nan", false, 0},        {"1.2.3", true, 1.2}, {",5", true, 0.5}};
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(ReadQuoteNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }

    // No quote, or a currency without a rate: the row stays out of the totals.
    HeldShareLists two;
    two.HeldNames = wxArrayString(2, std::array<wxString, 2>{"A", "B"}.data());
    two.HeldQuotes = wxArrayString(2, std::array<wxString, 2>{"", "10"}.data());
    two.HeldAverageCosts = wxArrayString(2, std::array<wxString, 2>{"1", "not a cost"}.data());
    two.HeldCurrencies = wxArrayString(2, std::array<wxString, 2>{"EUR", "EUR"}.data());
    two.HeldQuantities = {3, 2};
    // Rates match the currency list by position, and one is enough as both shares are in EUR. B is
    // worth 2 x 10 = 20; its unreadable cost counts as 0, so its gain is 20 too.
    PortfolioValues v = ValuePortfolio(two, PortfolioCurrencies(two), {1.0});
    EXPECT_FALSE(v.rows[0].valued);
    EXPECT_TRUE(v.rows[1].valued);
    EXPECT_DOUBLE_EQ(v.totalValue, 20);
    EXPECT_DOUBLE_EQ(v.totalGain, 20);
    EXPECT_FALSE(ValuePortfolio(two, PortfolioCurrencies(two), {}).rows[1].valued);
}

TEST_F(PortfolioValuationTest, AShareWithoutCurrencyBlocksTheReportHeldOrNot) {
    EXPECT_FALSE(HasShareWithoutCurrency(general));
    // The share is found even with a quantity of 0, and NULL and an empty text both count as no
    // currency.
    general.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, Devise) VALUES ('SOLD', 0, NULL)");
    EXPECT_TRUE(HasShareWithoutCurrency(general));
    general.ExecuteUpdate("UPDATE Titres SET Devise = ''");
    EXPECT_TRUE(HasShareWithoutCurrency(general));
    general.ExecuteUpdate("UPDATE Titres SET Devise = 'EUR'");
    EXPECT_FALSE(HasShareWithoutCurrency(general));
}

} // namespace
