/*
 * Exercises the work around a quote page without a network: building its address, reducing its
 * HTML to text, and reading a quote or an exchange rate from that text. The parsers are fed text
 * in the form PageText gives. They return a reading, or nothing, and then an optional fault
 * argument names the cause. Readings from both sites share one form: decimal comma, ISO date and
 * 24-hour time.
 */
#include "shares/QuotePages.h"

#include <gtest/gtest.h>

namespace {

QuoteSiteSettings Sites() {
    QuoteSiteSettings sites;
    // This address ends in a slash and the next does not; the expected URLs have a single slash
    // after the host either way.
    sites.euronextSite = "https://euronext.example/";
    sites.otherSite = "https://other.example";
    return sites;
}

TEST(QuotePagesTest, AddressesPutEachValueIntoOneEncodedSegment) {
    const QuoteSiteSettings sites = Sites();
    EXPECT_EQ(BuildQuoteUrl(sites, "ACME STEEL", "Euronext", "FR0000000001", ""),
              "https://euronext.example/actions/cours/acme-steel-FR0000000001,FR.html");
    EXPECT_EQ(BuildQuoteUrl(sites, "ACME", "NYSE", "", "BA:US"), "https://other.example/quote/BA:US");
    // Only "Euronext" exactly selects the Euronext site.
    EXPECT_EQ(BuildQuoteUrl(sites, "ACME", "euronext", "FR0000000001", "BA:US"),
              "https://other.example/quote/BA:US");
    EXPECT_EQ(BuildQuoteUrl(sites, "ACME", "NYSE", "", ""), "https://other.example/quote/");
    // A name or code can never add a segment, a query or a fragment.
    EXPECT_EQ(BuildQuoteUrl(sites, "A/B?C#D", "NYSE", "", "../x?y#z%"),
              "https://other.example/quote/..%2Fx%3Fy%23z%25");
    EXPECT_EQ(BuildQuoteUrl(sites, "A/B?C", "Euronext", "FR00", ""),
              "https://euronext.example/actions/cours/a%2Fb%3Fc-FR00,FR.html");
    // Lower case comes before encoding: É (C3 89) turns into é, hence %C3%A9.
    EXPECT_EQ(BuildQuoteUrl(sites, wxString::FromUTF8("SOCIÉTÉ"), "Euronext", "FR1", ""),
              "https://euronext.example/actions/cours/soci%C3%A9t%C3%A9-FR1,FR.html");
    // Two dots alone would form a parent-folder segment, so here the dots themselves are encoded.
    EXPECT_EQ(BuildQuoteUrl(sites, "X", "NYSE", "", ".."), "https://other.example/quote/%2E%2E");
    EXPECT_EQ(BuildExchangeRateUrl(sites, "USD", "EUR"), "https://other.example/quote/USDEUR:CUR");
}

TEST(QuotePagesTest, PageTextKeepsWhatAReaderSees) {
    // The script and the HTML comment hold decoys, a marker-like name and an older date, that must
    // not reach the parsers. Block ends and br become line breaks, while table cells and runs of
    // spaces come down to one space.
    const std::string html =
        "<html><head><title>t</title><script>var COMPANY_INFO='x';</script></head>"
        "<body><style>p{}</style><!-- Cotation du 01/01/2000 -->"
        "<div>Cotation du   12/06/2023 - 17:35</div><span>+0,52%</span>&nbsp;<b>12,34</b> &euro;"
        "<p>A &amp; B<br>C&#233;&#x41;</p>   <table><tr><td>a</td><td>b</td></tr></table></body></html>";
    EXPECT_EQ(PageText(html),
              wxString::FromUTF8("Cotation du 12/06/2023 - 17:35\n+0,52% 12,34 €\nA & B\nCéA\na b"));
    // Bytes that are not UTF-8 are read as Windows-1252.
    EXPECT_EQ(PageText(std::string("Caf\xE9 \x80")), wxString::FromUTF8("Café €"));
    // A < that opens no tag stays as text; a tag cut off by the end of the page is dropped.
    EXPECT_EQ(PageText("a < b"), "a < b");
    EXPECT_EQ(PageText("<p>cut <b"), "cut");
}

TEST(QuotePagesTest, EuronextPageGivesQuoteDateAndTime) {
    // Starts as a fault, so the check for None shows that success resets it.
    QuotePageFault fault = QuotePageFault::NoMarker;
    const auto reading = ParseEuronextQuotePage(
        wxString::FromUTF8("Titre\nCotation du 12/06/2023 - 17:35\n+0,52% 12,34 €"), &fault);
    ASSERT_TRUE(reading);
    EXPECT_EQ(fault, QuotePageFault::None);
    // The quote is the number after the percent sign. CET below is added by the parser, as the
    // page names no zone.
    EXPECT_EQ(reading->quote, "12,34");
    EXPECT_EQ(reading->displayDate, "12 Jun 2023 17:35 CET");
    EXPECT_EQ(reading->isoDate, "2023-06-12");
    EXPECT_EQ(reading->time, "17:35");
}

TEST(QuotePagesTest, OtherSitePageGivesQuoteAndTwelveHourTime) {
    // Dates are month first here, so 06/12 is 12 June, while Euronext pages are day first. PM adds
    // 12 except at 12 itself: 03:45 gives 15:45 and 12:30 stays.
    struct Case {
        const char* asOf;
        const char* date;
        const char* iso;
        const char* time;
    } cases[] = {
        {"As of 03:45 PM EDT 06/12/2023", "12 Jun 2023 15h45 EDT", "2023-06-12", "15:45"},
        {"As of 12:30 PM EDT 06/12/2023", "12 Jun 2023 12h30 EDT", "2023-06-12", "12:30"},
        {"As of 01:15 PM EDT 06/12/2023", "12 Jun 2023 13h15 EDT", "2023-06-12", "13:15"},
        {"As of 09:05 AM EDT 01/31/2024", "31 Jan 2024 09h05 EDT", "2024-01-31", "09:05"},
        {"As of 06/12/2023", "12 Jun 2023", "2023-06-12", ""},
    };
    for (const Case& c : cases) {
        const auto reading = ParseOtherQuotePage(wxString("Boeing\nCOMPANY INFO\n1,234.56 USD\n") + c.asOf);
        ASSERT_TRUE(reading) << c.asOf;
        // The comma groups thousands and is dropped; the point becomes the decimal comma.
        EXPECT_EQ(reading->quote, "1234,56");
        EXPECT_EQ(reading->displayDate, c.date);
        EXPECT_EQ(reading->isoDate, c.iso);
        EXPECT_EQ(reading->time, c.time);
    }
}

TEST(QuotePagesTest, PagesThatGiveNoQuoteAreRefusedWithTheirCause) {
    // On the other site the number is judged before the date: COMPANY INFO alone lacks both and
    // reports BadNumber. A price of 1.2.3 is refused, though ReadQuoteNumber takes it as 1.2.
    struct Case {
        const char* page;
        bool euronext;
        QuotePageFault fault;
    } cases[] = {
        {"a changed page", true, QuotePageFault::NoMarker},
        {"Cotation du 12/06", true, QuotePageFault::BadDate}, // a short page is never read past its end
        {"Cotation du 31/02/2023 - 17:35 +0,52% 12,34", true, QuotePageFault::BadDate},
        {"Cotation du 12/06/2023 - 17:35 no percent here", true, QuotePageFault::NoMarker},
        {"Cotation du 12/06/2023 - 17:35 +0,52% 0,00", true, QuotePageFault::BadNumber},
        {"Cotation du 12/06/2023 - 17:35 +0,52% ", true, QuotePageFault::BadNumber},
        {"a changed page", false, QuotePageFault::NoMarker},
        {"COMPANY INFO", false, QuotePageFault::BadNumber},
        {"COMPANY INFO\nN/A As of 06/12/2023", false, QuotePageFault::BadNumber},
        {"COMPANY INFO\n1.2.3 As of 06/12/2023", false, QuotePageFault::BadNumber},
        {"COMPANY INFO\n12.5 USD", false, QuotePageFault::BadDate},
        {"COMPANY INFO\n12.5 As of 13/45/2023", false, QuotePageFault::BadDate},
        {"COMPANY INFO\n12.5 As of 0", false, QuotePageFault::BadDate},
    };
    for (const Case& c : cases) {
        QuotePageFault fault = QuotePageFault::None;
        const auto reading =
            c.euronext ? ParseEuronextQuotePage(c.page, &fault) : ParseOtherQuotePage(c.page, &fault);
        EXPECT_FALSE(reading) << c.page;
        EXPECT_EQ(fault, c.fault) << c.page;
        EXPECT_FALSE(QuotePageFaultText(fault).empty());
    }
}

TEST(QuotePagesTest, RatesAreReadWithAPointWhateverTheLocale) {
    EXPECT_DOUBLE_EQ(*ParseExchangeRatePage("USD/EUR\nX-RATE: 1.0871 EUR", "EUR"), 1.0871);
    // Reading stops at the comma, which leaves 1.
    EXPECT_DOUBLE_EQ(*ParseExchangeRatePage("X-RATE: 1,0871 EUR", "EUR"), 1.0);
    EXPECT_DOUBLE_EQ(*ParseExchangeRatePage("X-RATE:   150.25", "JPY"), 150.25);
    QuotePageFault fault = QuotePageFault::None;
    EXPECT_FALSE(ParseExchangeRatePage("no rate", "EUR", &fault));
    EXPECT_EQ(fault, QuotePageFault::NoMarker);
    EXPECT_FALSE(ParseExchangeRatePage("X-RATE: n/a EUR", "EUR", &fault));
    EXPECT_EQ(fault, QuotePageFault::BadNumber);
    EXPECT_FALSE(ParseExchangeRatePage("X-RATE", "EUR", &fault));
    EXPECT_FALSE(ParseExchangeRatePage("X-RATE: 0.000 EUR", "EUR", &fault));
}

TEST(QuotePagesTest, QuoteDatesNameTheMonth) {
    EXPECT_EQ(FormatQuoteDate("12/06/2023 17:35 CET"), "12 Jun 2023 17:35 CET");
    EXPECT_EQ(FormatQuoteDate("01/07/2023"), "01 Jul 2023");
    // The day is taken to come first, so month 13 does not exist and the text comes back
    // unchanged.
    EXPECT_EQ(FormatQuoteDate("01/13/2023"), "01/13/2023");
    EXPECT_EQ(FormatQuoteDate("1/1"), "1/1");
}

} // namespace
