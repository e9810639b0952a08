#include "common/Amounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <wx/translation.h>

namespace {

wxString Separator(bool comma) { return comma ? wxString(",") : wxString("."); }

// "21 474 836,47": the units in groups of three, as a message shows a large amount.
wxString GroupedAmountText(int64_t cents, bool comma) {
    wxString units = wxString::Format("%lld", static_cast<long long>(cents / 100));
    for (int at = static_cast<int>(units.length()) - 3; at > 0; at -= 3)
        units.insert(static_cast<size_t>(at), " ");
    return units + Separator(comma) + wxString::Format("%02lld", static_cast<long long>(cents % 100));
}

} // namespace

wxString Cents64ToAmountText(int64_t cents, bool comma) {
    if (cents == 0) return wxString();
    uint64_t abs = cents < 0 ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu%s%02llu", cents < 0 ? "-" : "",
                  static_cast<unsigned long long>(abs / 100), comma ? "," : ".",
                  static_cast<unsigned long long>(abs % 100));
    return wxString::FromAscii(buf);
}

wxString BalanceText(int64_t cents, bool comma) {
    return cents == 0 ? "0" + Separator(comma) + "00" : Cents64ToAmountText(cents, comma);
}

namespace {

// A price from its sign and digits: no leading zeros but one, at least two decimals and no trailing
// zero beyond them. "-" only before a price that is not zero.
wxString PriceFromDigits(bool negative, wxString units, wxString decimals, bool comma) {
    while (units.length() > 1 && units[0] == '0')
        units.Remove(0, 1);
    if (units.empty()) units = "0";
    while (decimals.length() > 2 && decimals.Last() == '0')
        decimals.RemoveLast();
    while (decimals.length() < 2)
        decimals += '0';
    const bool zero = units == "0" && decimals.find_first_not_of('0') == wxString::npos;
    return (negative && !zero ? "-" : "") + units + Separator(comma) + decimals;
}

// The sign, units and decimals of the number a quote text begins with ("," or "." as its decimal
// point); false when it begins with none.
bool SplitQuoteNumber(const wxString& text, bool& negative, wxString& units, wxString& decimals) {
    wxString dotted = text;
    dotted.Replace(",", ".");
    dotted.Trim(false);
    size_t i = 0;
    negative = false;
    if (i < dotted.length() && (dotted[i] == '-' || dotted[i] == '+')) negative = dotted[i++] == '-';
    bool point = false;
    units.clear();
    decimals.clear();
    for (; i < dotted.length(); ++i) {
        const wxUniChar c = dotted[i];
        if (c >= '0' && c <= '9')
            (point ? decimals : units) += c;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    return !units.empty() || !decimals.empty();
}

} // namespace

wxString PriceText(double price, bool comma) {
    if (!std::isfinite(price)) return wxString();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", std::fabs(price));
    // A locale whose decimal point is "," would have put one there.
    wxString text = wxString::FromAscii(buf);
    text.Replace(",", ".");
    const int point = text.Find('.');
    return PriceFromDigits(price < 0, text.Left(point), text.Mid(point + 1), comma);
}

wxString CentsToAmountText(int32_t cents, bool comma) { return Cents64ToAmountText(cents, comma); }

wxString CentsTextToAmountText(wxString digits, bool comma) {
    if (digits.empty()) return wxString();
    const wxString sep = Separator(comma);
    if (digits == "0") return "0" + sep + "00";
    int pos = digits.Find(sep);
    if (pos > 0) return digits;
    wxString sign;
    if (digits[0] == '-') {
        sign = "-";
        digits.Remove(0, 1);
    }
    while (digits.length() < 3) digits.Prepend("0");
    return sign + digits.Left(digits.length() - 2) + sep + digits.Right(2);
}

wxString AmountTextToCentsText(const wxString& text, bool comma) {
    const ParsedAmount parsed = ParseAmountText(text, comma);
    return parsed.ok ? wxString::Format("%lld", static_cast<long long>(parsed.cents)) : wxString();
}

const char* const kAmountTooLargeMessage =
    wxTRANSLATE("'%s' is beyond the largest amount the program holds: %s.");

const char* const kInvalidAmountMessage =
    wxTRANSLATE("'%s' is not an amount.\n\nType digits with at most two decimals after a point or a comma; "
                "a blank or the other mark may separate groups of three digits (1 234,56 or 1.234,56).");

namespace {

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// Blanks a user may type or paste between groups of digits: space, no-break and narrow no-break.
bool IsBlank(wxUniChar c) { return c == ' ' || c == 0xA0 || c == 0x202F; }

// Integer part with its separators: digits, or groups of three after a first group of one to three
// digits, all separated by the same character. Appends the digits; false when it is not that.
bool ReadIntegerPart(const wxString& part, wxString& digits) {
    if (part.empty()) return false;
    wxUniChar separator = 0;
    size_t groupLength = 0;
    bool grouped = false;
    for (wxUniChar c : part) {
        if (IsDigit(c)) {
            ++groupLength;
            digits += c;
            continue;
        }
        const wxUniChar kind = IsBlank(c) ? wxUniChar(' ') : c;
        if (separator != 0 && kind != separator) return false;
        // The first group holds one to three digits, every later one exactly three.
        if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3)) return false;
        separator = kind;
        grouped = true;
        groupLength = 0;
    }
    return groupLength > 0 && (!grouped || groupLength == 3);
}

} // namespace

ParsedAmount ParseAmountText(const wxString& typed, bool comma) {
    ParsedAmount result;
    wxString text = typed;
    while (!text.empty() && IsBlank(text[0])) text.Remove(0, 1);
    while (!text.empty() && IsBlank(text.Last())) text.RemoveLast();
    if (text.empty()) {
        result.ok = true;
        return result;
    }
    auto refuse = [&] {
        result.message = wxString::Format(wxGetTranslation(kInvalidAmountMessage), typed);
        return result;
    };
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        text.Remove(0, 1);
        while (!text.empty() && IsBlank(text[0])) text.Remove(0, 1);
    }
    for (wxUniChar c : text)
        if (!IsDigit(c) && !IsBlank(c) && c != ',' && c != '.') return refuse();

    // The decimal mark is the last mark when both kinds appear, or a lone mark not followed by a
    // group of exactly three digits (or, for the field's own mark, any lone mark).
    const int lastComma = text.Find(',', true);
    const int lastPoint = text.Find('.', true);
    int decimal = wxNOT_FOUND;
    if (lastComma != wxNOT_FOUND && lastPoint != wxNOT_FOUND) {
        decimal = std::max(lastComma, lastPoint);
    } else if (lastComma != wxNOT_FOUND || lastPoint != wxNOT_FOUND) {
        const int mark = lastComma != wxNOT_FOUND ? lastComma : lastPoint;
        const wxUniChar markChar = text[mark];
        const bool single = text.Freq(markChar) == 1;
        const bool preferred = markChar == (comma ? ',' : '.');
        const size_t after = text.length() - mark - 1;
        bool afterIsDigits = true;
        for (size_t i = mark + 1; i < text.length(); ++i)
            if (!IsDigit(text[i])) afterIsDigits = false;
        if (single && (preferred || after != 3 || !afterIsDigits)) decimal = mark;
    }

    wxString digits;
    wxString fraction;
    if (decimal != wxNOT_FOUND) {
        fraction = text.Mid(decimal + 1);
        if (fraction.length() > 2) return refuse();
        for (wxUniChar c : fraction)
            if (!IsDigit(c)) return refuse();
        text = text.Left(decimal);
        // "-,50" and ",50" read as 0,50; a mark alone is no amount.
        if (text.empty()) {
            if (fraction.empty()) return refuse();
            text = "0";
        }
    }
    if (!ReadIntegerPart(text, digits)) return refuse();
    while (fraction.length() < 2) fraction += '0';
    digits += fraction;
    while (digits.length() > 1 && digits[0] == '0') digits.Remove(0, 1);
    // Amounts are 32-bit cents: a larger one would wrap wherever it is read back. The negative
    // side holds one cent more, so the smallest amount the program prints reads back.
    long long value = 0;
    const long long limit = negative ? kLargestAmountCents + 1 : kLargestAmountCents;
    if (digits.length() > 10 || !digits.ToLongLong(&value) || value > limit) {
        result.tooLarge = true;
        result.message = wxString::Format(wxGetTranslation(kAmountTooLargeMessage), typed,
                                          GroupedAmountText(kLargestAmountCents, comma));
        return result;
    }
    result.ok = true;
    result.cents = negative ? -value : value;
    return result;
}

int32_t AmountTextToCents(wxString text) {
    // A refused text gives 0; an accepted one lies within 32 bits.
    const ParsedAmount parsed = ParseAmountText(text, true);
    return parsed.ok ? static_cast<int32_t>(parsed.cents) : 0;
}

wxString DoubleToAmountText(double value, bool comma) {
    // Formatted with a "." whatever the running locale, then given the preferred separator.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", value);
    wxString text = wxString::FromAscii(buf);
    // A locale whose decimal point is "," would already have put one there.
    text.Replace(",", ".");
    int point = text.Find('.');
    if (point == wxNOT_FOUND) return text;
    text = text.Left(point + 3);
    text[point] = comma ? ',' : '.';
    return text;
}

wxString LongToString(int32_t n) { return wxString::Format("%ld", static_cast<long>(n)); }

bool ReadQuoteNumber(const wxString& text, double& value) {
    // Digits read by hand: strtod follows the C locale's decimal point and also takes "inf", "nan"
    // and hexadecimal forms.
    bool negative = false;
    wxString units, decimals;
    if (!SplitQuoteNumber(text, negative, units, decimals)) return false;
    // All digits as one whole number, divided once at the end: 1234.56 is then the double nearest
    // to it, as a compiler would read the literal.
    double mantissa = 0, divisor = 1;
    for (wxUniChar c : units + decimals)
        mantissa = mantissa * 10 + (c - '0');
    for (size_t i = 0; i < decimals.length(); ++i)
        divisor *= 10;
    value = (negative ? -mantissa : mantissa) / divisor;
    return true;
}

wxString QuoteText(const wxString& stored, bool comma) {
    bool negative = false;
    wxString units, decimals;
    return SplitQuoteNumber(stored, negative, units, decimals)
               ? PriceFromDigits(negative, units, decimals, comma)
               : stored;
}
