// Share quotes and exchange rates read from the pages of two quote sites: where each page is, the
// visible text of a page, and the quote, date or rate cut out of that text. Pure functions: no
// network, no display. Page text is outside input: every position read is checked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <wx/string.h>

// The two sites (scheme and host, e.g. "https://quotes.example") and how long one page may take.
// The maintainer sets them in "quotes.ini" in the program's resource folder (keys EuronextSite,
// OtherSite, TimeLimitSeconds); the defaults are reserved names that nobody answers.
struct QuoteSiteSettings {
    wxString euronextSite;
    wxString otherSite;
    int timeLimitSeconds = 20;
};

extern const char* const kDefaultEuronextQuoteSite;
extern const char* const kDefaultOtherQuoteSite;
extern const char* const kQuoteSettingsFileName; // "quotes.ini"
// A page larger than this is refused.
constexpr std::size_t kMaxQuotePageBytes = 1024 * 1024;

// Reads quotes.ini from the folder when it is there; missing values keep their defaults.
QuoteSiteSettings LoadQuoteSiteSettings(const wxString& resourceFolder);
// The settings the readers use: loaded from the program's resource folder on first use. Tests
// point them at their own server.
QuoteSiteSettings& ActiveQuoteSiteSettings();

// One path segment with every character outside the unreserved, sub-delimiter, ":" and "@" sets
// percent-encoded (UTF-8), so a name can never add a segment, a query or a fragment.
wxString EncodePathSegment(const wxString& segment);

// The page of one share: "Euronext" (exactly) on the Euronext site at
// "/actions/cours/<name>-<ISIN>,<first two letters of the ISIN>.html" (name in lower case, blanks as
// "-"), any other exchange on the other site at "/quote/<exchange code>".
wxString BuildQuoteUrl(const QuoteSiteSettings& sites, const wxString& name, const wxString& exchange,
                       const wxString& isin, const wxString& exchangeCode);
// The page of a currency pair on the other site: "/quote/<currency><reference>:CUR".
wxString BuildExchangeRateUrl(const QuoteSiteSettings& sites, const wxString& currency,
                              const wxString& reference);

// The visible text of an HTML page: head, scripts, styles and comments dropped, block elements
// and line-break tags giving line breaks, entities decoded, blanks collapsed within a line. The
// bytes are read as UTF-8, or as Windows-1252 when they are not valid UTF-8. No code runs.
wxString PageText(const std::string& html);

// "12/06/2023 17:35 CET" becomes "12 Jun 2023 17:35 CET": the month's name through the catalog,
// cut to three letters ("Jui" of the two French months told apart).
wxString FormatQuoteDate(const wxString& text);

// What a quote page gives.
struct QuoteReading {
    wxString quote;       // as the user's amounts read, with "," before the decimals
    wxString displayDate; // FormatQuoteDate's form
    wxString isoDate;     // "YYYY-MM-DD"
    wxString time;        // "HH:MM", empty when the page gives none
};

// Why a page gave nothing.
enum class QuotePageFault { None, NoMarker, BadNumber, BadDate };

// A page of the Euronext site: after "Cotation du " the date DD/MM/YYYY and the time HH:MM, then
// the quote after the next "% ".
std::optional<QuoteReading> ParseEuronextQuotePage(const wxString& pageText, QuotePageFault* fault = nullptr);
// A page of the other site: the quote after "COMPANY INFO" (1,234.56 gives 1234,56), the date
// and time after "As of" (12-hour clock, month first).
std::optional<QuoteReading> ParseOtherQuotePage(const wxString& pageText, QuotePageFault* fault = nullptr);
// A currency-pair page: the number after "X-RATE" and two more characters, read with "." up to
// the first character that cannot continue it. Nothing for a missing marker or a number that is
// not positive.
std::optional<double> ParseExchangeRatePage(const wxString& pageText, const wxString& reference,
                                            QuotePageFault* fault = nullptr);

// What a fault says, for the message naming the share or currency.
wxString QuotePageFaultText(QuotePageFault fault);
