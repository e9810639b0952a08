/*
 * Turns share names and codes into page addresses, raw HTML into lines of plain text, and that
 * text into a quote, a date or a rate. A builder makes the address from the site settings, the
 * caller fetches the page, PageText reduces it, and the parser for that kind of page cuts values
 * out at fixed distances from a marker. The parsers depend on how PageText folds blanks and breaks
 * lines, so a change there can move what they look for. Each parser returns nothing on failure and
 * gives the reason through an optional pointer. The settings object is the one state shared
 * between calls.
 */
#include "shares/QuotePages.h"

#include "common/Dates.h"
#include "common/TextHelpers.h"
#include "datastore/UpdateCheck.h"
#include "platform/Drives.h"
#include "platform/ProgramFolder.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/intl.h>

const char* const kDefaultEuronextQuoteSite = "https://euronext-quotes.example";
const char* const kDefaultOtherQuoteSite = "https://quotes.example";
const char* const kQuoteSettingsFileName = "quotes.ini";

namespace {

// The URL builders append a path that begins with "/", so a slash left here would be doubled.
// Outer blanks go first, since a blank after the slash would hide it from the loop.
wxString WithoutTrailingSlash(wxString site) {
    site.Trim().Trim(false);
    while (site.EndsWith("/"))
        site.RemoveLast();
    return site;
}

bool IsDigit(wxUniChar c) {
    return c >= '0' && c <= '9';
}
bool IsQuoteChar(wxUniChar c) {
    return IsDigit(c) || c == ',' || c == '.';
}

// The characters at [pos, pos + count) when the text holds them all.
bool Slice(const wxString& text, size_t pos, size_t count, wxString& out) {
    // The position is compared with the length first: the subtraction is unsigned and would wrap
    // to a huge count if pos lay beyond the end.
    if (pos > text.length() || text.length() - pos < count) return false;
    out = text.Mid(pos, count);
    return true;
}

// Empty text is refused, and a sign or a blank too, so callers can convert the result with ToLong
// without meeting "-1" or " 7".
bool AllDigits(const wxString& text) {
    if (text.empty()) return false;
    for (wxUniChar c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// "DD/MM/YYYY" with a real day: its ISO form, or nothing.
std::optional<wxString> IsoFromDayFirst(const wxString& date) {
    // The length is tested before the separators are indexed, so a short text is never read past
    // its end.
    if (date.length() != 10 || date[2] != '/' || date[5] != '/') return std::nullopt;
    const wxString day = date.Mid(0, 2), month = date.Mid(3, 2), year = date.Mid(6, 4);
    if (!AllDigits(day) || !AllDigits(month) || !AllDigits(year)) return std::nullopt;
    const wxString iso = year + "-" + month + "-" + day;
    // The digit checks alone would let 31/02/2023 through; the conversion to a date is what
    // refuses it.
    if (!DateFromIsoText(iso).IsValid()) return std::nullopt;
    return iso;
}

// maxHour is 23 for a 24-hour clock and 12 for one with AM or PM. Both parts need two digits, so
// "9:05" is refused and "09:05" accepted.
bool IsClockTime(const wxString& time, int maxHour) {
    if (time.length() != 5 || time[2] != ':') return false;
    const wxString hh = time.Mid(0, 2), mm = time.Mid(3, 2);
    if (!AllDigits(hh) || !AllDigits(mm)) return false;
    long h = 0, m = 0;
    hh.ToLong(&h);
    mm.ToLong(&m);
    return h <= maxHour && m < 60;
}

// A quote as a page shows it is well formed when it has digits, is above zero and no two marks
// stand together or at its end.
bool IsPositiveQuote(const wxString& quote) {
    if (quote.empty() || !IsDigit(quote[0]) || !IsDigit(quote.Last())) return false;
    bool nonZero = false;
    for (size_t i = 0; i < quote.length(); ++i) {
        if (!IsQuoteChar(quote[i])) return false;
        // Reading i + 1 stays inside the text because the last character is known to be a digit,
        // so a mark always has a successor. "1,234.56" passes, "1,.5" does not.
        if (!IsDigit(quote[i]) && !IsDigit(quote[i + 1])) return false;
        if (IsDigit(quote[i]) && quote[i] != '0') nonZero = true;
    }
    return nonZero;
}

// Just the text is lowered, and for ASCII letters alone, so `word` must be given in lower case or
// it cannot match.
bool StartsWithNoCase(const wxString& text, size_t pos, const char* word) {
    for (size_t k = 0; word[k]; ++k) {
        if (pos + k >= text.length()) return false;
        wxUniChar c = text[pos + k];
        if (c >= 'A' && c <= 'Z') c = wxUniChar(c.GetValue() - 'A' + 'a');
        if (c != wxUniChar(word[k])) return false;
    }
    return true;
}

bool IsBlockTag(const wxString& name) {
    static const char* const kBlocks[] = {
        "p",        "div",     "br",         "tr",      "li",     "ul",    "ol",    "h1",
        "h2",       "h3",      "h4",         "h5",      "h6",     "table", "tbody", "thead",
        "tfoot",    "section", "article",    "header",  "footer", "nav",   "aside", "main",
        "form",     "pre",     "blockquote", "dl",      "dt",     "dd",    "hr",    "address",
        "fieldset", "figure",  "figcaption", "caption", "body",   "html",  "title"};
    for (const char* block : kBlocks)
        if (name == block) return true;
    return false;
}

// The end of a tag opened at pos: the ">" outside quoted attribute values, or npos.
size_t TagEnd(const wxString& html, size_t pos) {
    // Holds the quote mark that opened the current attribute value, or 0 outside one. In <img
    // alt="a > b"> the first ">" is skipped because the value is still open.
    wxUniChar quote = 0;
    for (size_t i = pos; i < html.length(); ++i) {
        const wxUniChar c = html[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return wxString::npos;
}

// Position after the closing tag "</name ...>" found from pos, or the end of the text.
size_t AfterClosingTag(const wxString& html, size_t pos, const wxString& name) {
    const wxString closing = "</" + name;
    for (size_t i = pos; i < html.length(); ++i) {
        if (html[i] == '<' && StartsWithNoCase(html, i, closing.utf8_str().data())) {
            const size_t end = TagEnd(html, i);
            // A closing tag that never ends consumes the rest of the page, just as a missing one
            // does below, so script or style text cannot leak into the visible text.
            return end == wxString::npos ? html.length() : end + 1;
        }
    }
    return html.length();
}

// Decodes the entity at pos ("&...;"); false when it is none we know.
bool DecodeEntity(const wxString& html, size_t pos, wxString& out, size_t& next) {
    const size_t semi = html.find(';', pos);
    // The distance limit keeps a plain "&" in a sentence from being paired with a semicolon much
    // further on. The longest code point form, "&#x10FFFF;", has a distance of 9 and fits.
    if (semi == wxString::npos || semi - pos > 10) return false;
    const wxString name = html.Mid(pos + 1, semi - pos - 1);
    next = semi + 1;
    if (name.StartsWith("#")) {
        unsigned long code = 0;
        const bool hex = name.length() > 1 && (name[1] == 'x' || name[1] == 'X');
        const wxString digits = name.Mid(hex ? 2 : 1);
        if (digits.empty() || !digits.ToULong(&code, hex ? 16 : 10)) return false;
        // Zero, surrogates and values above the Unicode range are not characters, so the
        // replacement character stands in for them and the entity still counts as decoded.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        // The numeric no-break space becomes an ordinary blank, as "nbsp" does in the table,
        // because the parsers search for markers with ordinary blanks.
        if (code == 0xA0) code = ' ';
        out += wxUniChar(static_cast<wxUint32>(code));
        return true;
    }
    static const struct {
        const char* name;
        wchar_t ch;
    } kNamed[] = {{"amp", L'&'},         {"lt", L'<'},          {"gt", L'>'},          {"quot", L'"'},
                  {"apos", L'\''},       {"nbsp", L' '},        {"euro", L'\u20AC'},   {"pound", L'\u00A3'},
                  {"eacute", L'\u00E9'}, {"egrave", L'\u00E8'}, {"agrave", L'\u00E0'}, {"ccedil", L'\u00E7'}};
    for (const auto& entity : kNamed) {
        if (name == entity.name) {
            out += wxUniChar(entity.ch);
            return true;
        }
    }
    return false;
}

// Blanks folded to one within each line, lines trimmed, empty lines dropped.
wxString CollapseLines(const wxString& raw) {
    wxString result;
    wxString line;
    bool blank = false;
    auto flush = [&] {
        line.Trim();
        if (!line.empty()) {
            if (!result.empty()) result += '\n';
            result += line;
        }
        line.clear();
        blank = false;
    };
    for (wxUniChar c : raw) {
        if (c == '\n') {
            flush();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == wxUniChar(0xA0)) {
            blank = !line.empty();
        } else {
            if (blank) line += ' ';
            blank = false;
            line += c;
        }
    }
    // The last line usually has no line feed after it and would be lost without this call.
    flush();
    return result;
}

} // namespace

QuoteSiteSettings LoadQuoteSiteSettings(const wxString& resourceFolder) {
    QuoteSiteSettings settings;
    settings.euronextSite = kDefaultEuronextQuoteSite;
    settings.otherSite = kDefaultOtherQuoteSite;
    const wxString file = platform::JoinPath(resourceFolder, kQuoteSettingsFileName);
    if (wxFileExists(file)) {
        wxFileConfig config(wxString(), wxString(), file, wxString(), wxCONFIG_USE_LOCAL_FILE);
        // With expansion off, a "$" or "%" in a configured address is kept as written instead of
        // being taken for an environment variable.
        config.SetExpandEnvVars(false);
        wxString value;
        // Trim works on `value` itself, so the test for emptiness and the stored address both use
        // the trimmed text. A key present but blank leaves the default in place.
        if (config.Read("EuronextSite", &value) && !value.Trim().Trim(false).empty())
            settings.euronextSite = value;
        if (config.Read("OtherSite", &value) && !value.Trim().Trim(false).empty()) settings.otherSite = value;
        long seconds = 0;
        // Limits from 1 to 600 seconds are accepted; zero, a negative or a larger number keeps the
        // default of 20.
        if (config.Read("TimeLimitSeconds", &seconds) && seconds > 0 && seconds <= 600)
            settings.timeLimitSeconds = static_cast<int>(seconds);
    }
    return settings;
}

// The file is read once, at the first call. The reference is writable, so a change made through it
// is seen by later callers but not by copies already taken.
QuoteSiteSettings& ActiveQuoteSiteSettings() {
    static QuoteSiteSettings settings = LoadQuoteSiteSettings(platform::ProgramResourceFolder());
    return settings;
}

wxString EncodePathSegment(const wxString& segment) {
    // The dot is among the kept characters, so the loop below would leave these two path steps
    // unchanged; they are encoded here instead.
    if (segment == "." || segment == "..") return segment.Length() == 1 ? "%2E" : "%2E%2E";
    static const char kKept[] = "-._~!$&'()*+,;=:@";
    wxString out;
    // Encoding works on UTF-8 bytes, not characters: "é" becomes "%C3%A9", a "/" becomes "%2F" and
    // a "%" becomes "%25".
    const wxScopedCharBuffer utf8 = segment.utf8_str();
    for (size_t i = 0; i < utf8.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool kept = alnum;
        for (const char* k = kKept; !kept && *k; ++k)
            kept = (c == static_cast<unsigned char>(*k));
        if (kept)
            out += wxUniChar(c);
        else
            out += wxString::Format("%%%02X", c);
    }
    return out;
}

wxString BuildQuoteUrl(const QuoteSiteSettings& sites, const wxString& name, const wxString& exchange,
                       const wxString& isin, const wxString& exchangeCode) {
    // The comparison is exact, so "euronext" goes to the other site. ShareQuoteReader::TakePage
    // picks its parser by the same test, and the two must stay alike or a page would meet the
    // wrong parser.
    if (exchange != "Euronext")
        return WithoutTrailingSlash(sites.otherSite) + "/quote/" + EncodePathSegment(exchangeCode);
    wxString lowerName;
    for (wxUniChar c : name)
        lowerName += c == ' ' ? wxUniChar('-') : LowerChar(c);
    wxString code = isin;
    code.Replace(" ", "-");
    // The name "Air Test" with the code "FR0000000001" gives
    // "/actions/cours/air-test-FR0000000001,FR.html". The pieces are encoded separately so that
    // the joining "-" and "," are written by this line alone.
    return WithoutTrailingSlash(sites.euronextSite) + "/actions/cours/" + EncodePathSegment(lowerName) + "-" +
           EncodePathSegment(code) + "," + EncodePathSegment(code.Left(2)) + ".html";
}

wxString BuildExchangeRateUrl(const QuoteSiteSettings& sites, const wxString& currency,
                              const wxString& reference) {
    return WithoutTrailingSlash(sites.otherSite) + "/quote/" +
           EncodePathSegment(currency + reference + ":CUR");
}

// One pass over the source, with i moving past each tag, comment or entity as a whole. Line feeds
// in `raw` come mainly from tags, and CollapseLines then tidies the result.
wxString PageText(const std::string& html) {
    const wxString src = DecodeVersionFileBytes(html);
    wxString raw;
    raw.reserve(src.length());
    const size_t n = src.length();
    size_t i = 0;
    while (i < n) {
        const wxUniChar c = src[i];
        if (c == '<') {
            // Comments are handled before tags because they end at "-->", and a ">" inside one
            // must not close it.
            if (StartsWithNoCase(src, i, "<!--")) {
                const size_t end = src.find("-->", i + 4);
                i = end == wxString::npos ? n : end + 3;
                continue;
            }
            size_t j = i + 1;
            if (j < n && (src[j] == '/' || src[j] == '!' || src[j] == '?')) ++j;
            wxString name;
            while (j < n &&
                   ((src[j] >= 'a' && src[j] <= 'z') || (src[j] >= 'A' && src[j] <= 'Z') || IsDigit(src[j])))
                name += src[j++];
            // Without a name this is a tag only if "!" or "?" follows, so "a < b" keeps its "<" as
            // text while "<!DOCTYPE html>" is dropped.
            if (name.empty() && !(i + 1 < n && (src[i + 1] == '!' || src[i + 1] == '?'))) {
                raw += c; // a lone "<" in the text
                ++i;
                continue;
            }
            // Lower case is needed by IsBlockTag, the comparisons below and AfterClosingTag, which
            // all expect it.
            name.MakeLower();
            const bool closing = src[i + 1] == '/';
            const size_t end = TagEnd(src, i);
            // A tag that never closes ends the text here; what was gathered before it is still
            // returned.
            if (end == wxString::npos) break;
            i = end + 1;
            if (!closing && (name == "script" || name == "style" || name == "head" || name == "noscript" ||
                             name == "template")) {
                i = AfterClosingTag(src, i, name);
                raw += '\n';
            } else if (IsBlockTag(name)) {
                raw += '\n';
            } else if (name == "td" || name == "th") {
                // A cell gives a blank so that neighbouring cells do not run together. Other
                // inline tags give nothing, so "12<b>,5</b>" reads "12,5".
                raw += ' ';
            }
            continue;
        }
        if (c == '&') {
            size_t next = i;
            if (DecodeEntity(src, i, raw, next)) {
                i = next;
                continue;
            }
        }
        // A line feed in the source is only white space in HTML, so it becomes a blank and does
        // not split a marker over two lines.
        raw += (c == '\n') ? wxUniChar(' ') : c;
        ++i;
    }
    return CollapseLines(raw);
}

// Works by position: two characters of day, the month at 3 and the rest from 6. Text that is too
// short, or whose month is not 1 to 12, comes back unchanged.
wxString FormatQuoteDate(const wxString& text) {
    if (text.length() < 6) return text;
    long month = 0;
    if (!text.Mid(3, 2).ToLong(&month) || month < 1 || month > 12) return text;
    static const char* const kMonths[] = {
        wxTRANSLATE("January"),   wxTRANSLATE("February"), wxTRANSLATE("March"),    wxTRANSLATE("April"),
        wxTRANSLATE("May"),       wxTRANSLATE("June"),     wxTRANSLATE("July"),     wxTRANSLATE("August"),
        wxTRANSLATE("September"), wxTRANSLATE("October"),  wxTRANSLATE("November"), wxTRANSLATE("December")};
    // The names are only marked for the catalog in the table and are translated here, at each
    // call, so the language in use at that moment applies.
    wxString shortName = wxGetTranslation(kMonths[month - 1]).Left(3);
    // Two French months share their first letters.
    if (shortName == "Jui") shortName = month == 6 ? "Jun" : "Jul";
    return text.Left(2) + " " + shortName + " " + text.Mid(6);
}

std::optional<QuoteReading> ParseEuronextQuotePage(const wxString& text, QuotePageFault* fault) {
    auto fail = [&](QuotePageFault f) {
        if (fault) *fault = f;
        return std::optional<QuoteReading>();
    };
    const size_t marker = text.find("Cotation du ");
    if (marker == wxString::npos) return fail(QuotePageFault::NoMarker);
    const size_t p = marker + 12;
    wxString date, time;
    // The marker is 12 characters long. The date takes the 10 after it, three more separate it
    // from the time, as in "12/06/2023 à 17:35", hence p + 13.
    if (!Slice(text, p, 10, date) || !Slice(text, p + 13, 5, time)) return fail(QuotePageFault::BadDate);
    const std::optional<wxString> iso = IsoFromDayFirst(date);
    if (!iso || !IsClockTime(time, 23)) return fail(QuotePageFault::BadDate);
    // The search begins at the time, so a percentage shown before the date cannot be taken for the
    // one that precedes the quote.
    const size_t q = text.find("% ", p + 13);
    if (q == wxString::npos) return fail(QuotePageFault::NoMarker);
    size_t end = q + 2;
    while (end < text.length() && IsQuoteChar(text[end]))
        ++end;
    const wxString quote = text.Mid(q + 2, end - (q + 2));
    if (!IsPositiveQuote(quote)) return fail(QuotePageFault::BadNumber);
    if (fault) *fault = QuotePageFault::None;
    return QuoteReading{quote, FormatQuoteDate(date + " " + time + " CET"), *iso, time};
}

std::optional<QuoteReading> ParseOtherQuotePage(const wxString& text, QuotePageFault* fault) {
    auto fail = [&](QuotePageFault f) {
        if (fault) *fault = f;
        return std::optional<QuoteReading>();
    };
    const size_t marker = text.find("COMPANY INFO");
    if (marker == wxString::npos) return fail(QuotePageFault::NoMarker);
    size_t p = marker + 12;
    // At most two separators are skipped, enough for a "\r\n" pair. If something else stands there
    // the quote comes out empty and is refused as BadNumber.
    for (int k = 0; k < 2 && p < text.length() && (text[p] == '\r' || text[p] == '\n' || text[p] == ' '); ++k)
        ++p;
    size_t end = p;
    while (end < text.length() && IsQuoteChar(text[end]))
        ++end;
    wxString quote = text.Mid(p, end - p);
    // The order matters: 1,234.56 first loses its comma, then the point becomes the decimal comma,
    // giving 1234,56. Swapped, both marks would be removed.
    quote.Replace(",", "");
    quote.Replace(".", ",");
    // "1.2.3" becomes "1,2,3", which IsPositiveQuote accepts, so the count of commas is what
    // refuses it.
    if (!IsPositiveQuote(quote) || quote.Freq(',') > 1) return fail(QuotePageFault::BadNumber);

    const size_t asOf = text.find("As of", end);
    if (asOf == wxString::npos) return fail(QuotePageFault::BadDate);
    const size_t u = asOf + 5;
    wxString clock, dayMark, monthFirst, time, shownTime;
    // In "As of 05:10 PM EDT 06/12/2023", u is the blank after "of": the clock is at u + 1, the
    // day mark at u + 7 and the date at u + 14. Without a clock the date itself begins at u + 1
    // and u + 7 falls in its year.
    if (Slice(text, u + 7, 2, dayMark) && (dayMark == "AM" || dayMark == "PM")) {
        if (!Slice(text, u + 1, 5, clock) || !IsClockTime(clock, 12) || !Slice(text, u + 14, 10, monthFirst))
            return fail(QuotePageFault::BadDate);
        long hour = 0;
        clock.Left(2).ToLong(&hour);
        const wxString minutes = clock.Mid(3, 2);
        shownTime = clock;
        shownTime.Replace(":", "h");
        if (dayMark == "PM" && hour < 12) shownTime = wxString::Format("%ldh%s", hour + 12, minutes);
        // Twelve is the special case of this clock: 12:30 AM is 00:30 and 12:30 PM stays 12:30,
        // while 05:10 PM becomes 17:10.
        const long hour24 = dayMark == "PM" ? (hour < 12 ? hour + 12 : 12) : (hour == 12 ? 0 : hour);
        time = wxString::Format("%02ld:%s", hour24, minutes);
    } else if (!Slice(text, u + 1, 10, monthFirst)) {
        return fail(QuotePageFault::BadDate);
    }
    const wxString dayFirst = DayFirstToSlashDate(monthFirst);
    // Accepts nothing but DD/MM/YYYY, so it also checks that the reordering above gave a usable
    // date.
    const std::optional<wxString> iso = IsoFromDayFirst(dayFirst);
    if (!iso) return fail(QuotePageFault::BadDate);
    const wxString shown = time.empty() ? dayFirst : dayFirst + " " + shownTime + " EDT";
    if (fault) *fault = QuotePageFault::None;
    return QuoteReading{quote, FormatQuoteDate(shown), *iso, time};
}

std::optional<double> ParseExchangeRatePage(const wxString& text, const wxString& reference,
                                            QuotePageFault* fault) {
    auto fail = [&](QuotePageFault f) {
        if (fault) *fault = f;
        return std::optional<double>();
    };
    const size_t marker = text.find("X-RATE");
    if (marker == wxString::npos) return fail(QuotePageFault::NoMarker);
    size_t s = marker + 8;
    if (s > text.length()) return fail(QuotePageFault::BadNumber);
    // The number must end before the reference currency. An empty reference would be found at s
    // itself and leave nothing to read, so the end of the text is used instead.
    size_t e = reference.empty() ? wxString::npos : text.find(reference, s);
    if (e == wxString::npos) e = text.length();
    while (s < e && (text[s] == ' ' || text[s] == '\t'))
        ++s;
    // Read with "." whatever the user's locale.
    double value = 0.0, scale = 0.1;
    bool digits = false, fraction = false;
    for (; s < e; ++s) {
        const wxUniChar c = text[s];
        if (IsDigit(c)) {
            digits = true;
            const int d = static_cast<int>(c.GetValue() - '0');
            if (fraction) {
                // After the point each digit weighs a tenth of the one before: "1.08" is 1, then 0
                // x 0.1, then 8 x 0.01.
                value += d * scale;
                scale /= 10;
            } else {
                value = value * 10 + d;
            }
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    // A point without digits leaves the value at zero, and so does "0.00"; both are refused, so a
    // returned rate is above zero.
    if (!digits || !(value > 0.0)) return fail(QuotePageFault::BadNumber);
    if (fault) *fault = QuotePageFault::None;
    return value;
}

wxString QuotePageFaultText(QuotePageFault fault) {
    switch (fault) {
    case QuotePageFault::NoMarker:
        return _("the page does not hold the expected quote (the site may have changed its pages)");
    case QuotePageFault::BadNumber:
        return _("the page shows no valid positive number");
    case QuotePageFault::BadDate:
        return _("the page shows no valid date");
    case QuotePageFault::None:
        break;
    }
    return wxString();
}
