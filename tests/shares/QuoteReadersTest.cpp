/*
 * Runs the two page readers against a loopback server: ShareQuoteReader fills quote lists share by
 * share, and ExchangeRateReader gives one rate per currency. Start takes pointers to the caller's
 * lists, flag and message, and the work goes on while the caller keeps calling Poll, so those
 * objects have to outlive the reading. A reader ends as Finished with done set, or as Failed with
 * done false and a message naming the share or currency.
 */
#include "shares/QuoteReaders.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

class QuoteReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<LoopbackHttpServer>(folder.Root());
        ASSERT_TRUE(server->IsRunning());
        sites.euronextSite = server->Address();
        sites.otherSite = server->Address();
        // Below the 15 seconds that Run allows, so a page without an answer ends by the reader's
        // limit and not by the loop's.
        sites.timeLimitSeconds = 5;
    }
    void Serve(const wxString& path, const std::string& body) { server->Serve(path, body); }
    // Polls until the reader ends; its last progress.
    PageReaderBase::Progress Run(PageReaderBase& reader) {
        wxStopWatch sw;
        // If the 15 seconds run out, Working is returned and the caller's expectation fails
        // instead of the test hanging.
        while (reader.Poll() == PageReaderBase::Progress::Working && sw.Time() < 15000)
            wxMilliSleep(5);
        return reader.GetProgress();
    }
    // For hands out addresses of these members, so the object must stay in place while a reader
    // works. The tests declare it before the reader, which is therefore destroyed first.
    struct Lists {
        wxArrayString names, exchanges, isins, codes, quotes, dates, isoDates, times;
        bool done = false;
        wxString message;
        ShareQuoteLists For(bool checkMode) {
            ShareQuoteLists l;
            l.names = &names;
            l.exchanges = &exchanges;
            l.isinCodes = &isins;
            l.exchangeCodes = &codes;
            l.done = &done;
            l.message = &message;
            l.quotes = &quotes;
            // The null date list is what selects check mode; no other field differs.
            l.quoteDates = checkMode ? nullptr : &dates;
            l.quoteIsoDates = &isoDates;
            l.quoteTimes = &times;
            return l;
        }
        void Add(const char* name, const char* exchange, const char* isin, const char* code) {
            names.Add(name);
            exchanges.Add(exchange);
            isins.Add(isin);
            codes.Add(code);
            // A known text in the outputs lets a test tell an entry that was written from one left
            // alone.
            for (wxArrayString* out : {&quotes, &dates, &isoDates, &times})
                out->Add("old");
        }
    };

    TempDataFolder folder;
    std::unique_ptr<LoopbackHttpServer> server;
    QuoteSiteSettings sites;
};

TEST_F(QuoteReadersTest, ReadsEveryShareOfBothSitesInOrder) {
    Serve("/actions/cours/acme-steel-FR0000000001,FR.html",
          "<div>Cotation du 12/06/2023 - 17:35</div><div>+0,52% 12,34 &euro;</div>");
    Serve("/quote/BA:US", "<h2>COMPANY INFO</h2><p>1,234.56 USD</p><p>As of 03:45 PM EDT 06/12/2023</p>");
    Lists l;
    l.Add("ACME STEEL", "Euronext", "FR0000000001", "");
    l.Add("BOEING", "NYSE", "", "BA:US");
    ShareQuoteReader reader(sites);
    reader.Start(l.For(false));
    // Start alone finishes nothing; the pages are taken in while Run polls.
    EXPECT_FALSE(l.done);
    EXPECT_EQ(Run(reader), PageReaderBase::Progress::Finished);
    EXPECT_TRUE(l.done);
    EXPECT_TRUE(l.message.empty());
    EXPECT_EQ(l.quotes, wxArrayString(2, std::array<wxString, 2>{"12,34", "1234,56"}.data()));
    EXPECT_EQ(l.dates[0], "12 Jun 2023 17:35 CET");
    EXPECT_EQ(l.dates[1], "12 Jun 2023 15h45 EDT");
    EXPECT_EQ(l.isoDates[1], "2023-06-12");
    EXPECT_EQ(l.times[0], "17:35");
    EXPECT_EQ(l.times[1], "15:45");
}

TEST_F(QuoteReadersTest, CheckModeAsksOnlyForTheFirstShare) {
    Serve("/quote/BA:US", "COMPANY INFO\n12.5 As of 06/12/2023");
    Lists l;
    l.Add("BOEING", "NYSE", "", "BA:US");
    l.Add("SECOND", "NYSE", "", "SE:US");
    l.Add("THIRD", "NYSE", "", "TH:US");
    ShareQuoteReader reader(sites);
    reader.Start(l.For(true));
    EXPECT_EQ(Run(reader), PageReaderBase::Progress::Finished) << l.message;
    EXPECT_TRUE(l.done);
    // Check mode stores the word FOUND in place of the price 12.5.
    EXPECT_EQ(l.quotes[0], "FOUND");
    EXPECT_EQ(l.quotes[1], "old");
    // SECOND and THIRD have no page on the server; a request for either would show up here as a
    // further path.
    EXPECT_EQ(server->RequestedPaths(), wxArrayString(1, std::array<wxString, 1>{"/quote/BA:US"}.data()));
}

TEST_F(QuoteReadersTest, APageThatGivesNoQuoteEndsTheReaderAtOnceNamingTheShareAndTheCause) {
    Serve("/quote/OLD:US", "a page without its marker");
    server->AnswerWithStatus("/quote/GONE:US", 404);
    server->HoldWithoutAnswer("/quote/SLOW:US");
    struct Case {
        const char* code;
        const char* cause;
    } cases[] = {
        {"GONE:US", "404"},
        {"OLD:US", "does not hold the expected quote"},
        {"SLOW:US", "did not answer within 1 seconds"},
        {"CLOSED", "could not be reached"},
    };
    for (const Case& c : cases) {
        // A copy, so the closed address of the last case and the short limit stay out of the
        // fixture's settings. The limit of 1 also appears in the message expected for SLOW.
        QuoteSiteSettings s = sites;
        s.timeLimitSeconds = 1;
        if (wxString(c.code) == "CLOSED") s.otherSite = "http://127.0.0.1:9"; // nothing listens there
        Lists l;
        l.Add("ACME", "NYSE", "", c.code);
        ShareQuoteReader reader(s);
        reader.Start(l.For(false));
        EXPECT_EQ(Run(reader), PageReaderBase::Progress::Failed) << c.code;
        EXPECT_FALSE(l.done) << c.code;
        // Earlier quotes and dates survive a failure.
        EXPECT_EQ(l.quotes[0], "old") << c.code;
        EXPECT_EQ(l.dates[0], "old") << c.code;
        EXPECT_TRUE(l.message.Contains("'ACME'")) << l.message;
        EXPECT_TRUE(l.message.Contains(c.cause)) << l.message;
    }
}

TEST_F(QuoteReadersTest, APageLargerThanOneMebibyteIsRefused) {
    // The quote is valid and comes first; the padding takes the page 34 bytes over the limit, the
    // length of the text before it. A reader that merely cut the page at the limit would find the
    // quote and wrongly finish.
    Serve("/quote/BIG:US", "COMPANY INFO\n12.5 As of 06/12/2023" + std::string(kMaxQuotePageBytes, ' '));
    Lists l;
    l.Add("BIG", "NYSE", "", "BIG:US");
    ShareQuoteReader reader(sites);
    reader.Start(l.For(false));
    EXPECT_EQ(Run(reader), PageReaderBase::Progress::Failed);
    EXPECT_FALSE(l.done);
}

TEST_F(QuoteReadersTest, RatesOfEachCurrencyWithTheReferenceAtOne) {
    Serve("/quote/USDEUR:CUR", "<p>USD to EUR</p><p>X-RATE: 0.9201 EUR</p>");
    // The page of the reference currency is requested like the others, but its content does not
    // matter: the rate is exactly 1 even though no rate can be read here.
    Serve("/quote/EUREUR:CUR", "<p>nothing useful</p>");
    Serve("/quote/GBPEUR:CUR", "<p>X-RATE: 1.1702 EUR</p>");
    wxArrayString currencies;
    for (const char* c : {"USD", "EUR", "GBP"})
        currencies.Add(c);
    std::vector<double> rates;
    bool done = false;
    wxString message;
    ExchangeRateReader reader(sites);
    reader.Start(&currencies, "EUR", &rates, &done, &message);
    EXPECT_EQ(Run(reader), PageReaderBase::Progress::Finished);
    EXPECT_TRUE(done);
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_DOUBLE_EQ(rates[0], 0.9201);
    EXPECT_EQ(rates[1], 1.0);
    EXPECT_DOUBLE_EQ(rates[2], 1.1702);
    wxArrayString expected;
    for (const char* p : {"/quote/USDEUR:CUR", "/quote/EUREUR:CUR", "/quote/GBPEUR:CUR"})
        expected.Add(p);
    EXPECT_EQ(server->RequestedPaths(), expected);

    // A currency whose page has no rate ends the reader with a message naming it.
    Serve("/quote/JPYEUR:CUR", "closed today");
    wxArrayString yen(1, std::array<wxString, 1>{"JPY"}.data());
    std::vector<double> none;
    ExchangeRateReader failing(sites);
    // done is still true from the reader above, so finding it false afterwards shows that it gets
    // cleared.
    failing.Start(&yen, "EUR", &none, &done, &message);
    EXPECT_EQ(Run(failing), PageReaderBase::Progress::Failed);
    EXPECT_FALSE(done);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(message.Contains("'JPY'")) << message;
}

} // namespace
