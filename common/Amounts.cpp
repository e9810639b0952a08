#include "common/Amounts.h"

#include <cstdio>
#include <cstdlib>

namespace {

wxString Separator(bool comma) { return comma ? wxString(",") : wxString("."); }

// Removes every occurrence of the character.
void RemoveAll(wxString& text, wxUniChar c) { text.Replace(wxString(c), wxString(), true); }

// The "three or more characters after the first separator" rule: a separator typed where only a
// thousands separator could stand is dropped.
void DropSeparatorBeforeThreeOrMore(wxString& text, wxUniChar sep) {
    int first = text.Find(sep);
    if (first > 0 && static_cast<int>(text.length()) - first - 1 >= 3) RemoveAll(text, sep);
}

bool IsAllowedAmountChar(wxUniChar c) {
    return (c >= '0' && c <= '9') || c == '-' || c == ',' || c == '.' || c == ' ';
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

wxString AmountTextToCentsText(wxString text, bool comma) {
    if (text.empty() || text == "0" || text == "0,00" || text == "0.00") return "0";
    RemoveAll(text, ' ');
    wxUniChar sep = comma ? ',' : '.';
    int d = text.Find(sep);
    if (d == wxNOT_FOUND) {
        sep = comma ? '.' : ',';
        d = text.Find(sep);
    }
    if (d == wxNOT_FOUND) return text + "00";
    RemoveAll(text, sep);
    int n = static_cast<int>(text.length()) - d;
    if (n == 1)
        text += "0";
    else if (n == 0)
        text += "00";
    return text;
}

int32_t AmountTextToCents(wxString text) {
    wxString digits = AmountTextToCentsText(text, true);
    // Read as a base-10 number from the start; a text without a number gives 0.
    wxScopedCharBuffer buf = digits.utf8_str();
    return static_cast<int32_t>(std::strtol(buf.data(), nullptr, 10));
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

long NormaliseAmountText(wxString& text, long caret, bool comma, bool wholeText) {
    if (wholeText && caret > 1) {
        if (text.empty()) return 0;
        wxString kept;
        for (size_t i = 0; i < text.length(); ++i) {
            wxUniChar c = text[i];
            if (!IsAllowedAmountChar(c)) continue;
            if (c == '-' && !kept.empty()) continue; // a minus only in front
            kept += c;
        }
        text = kept;
        if (text.empty()) return 0;
        text.Trim(true).Trim(false);
        if (comma) {
            for (;;) {
                int p = text.Find('.');
                if (p == wxNOT_FOUND || static_cast<int>(text.length()) - p - 1 < 3) break;
                text.Remove(p, 1);
            }
            text.Replace(".", ",");
            return static_cast<long>(text.length());
        }
        int point = text.Find('.');
        int commaPos = text.Find(',');
        if (point == wxNOT_FOUND && commaPos == wxNOT_FOUND) {
            text += ".00";
            return caret;
        }
        if (point == wxNOT_FOUND) {
            if (static_cast<int>(text.length()) - commaPos - 1 == 2) {
                text.Replace(",", ".");
                return caret;
            }
            return -1;
        }
        if (static_cast<int>(text.length()) - point - 1 == 2) {
            RemoveAll(text, ',');
            return caret;
        }
        return -1;
    }

    if (caret <= 0) return 0;
    if (caret > static_cast<long>(text.length())) caret = static_cast<long>(text.length());
    if (caret <= 0) return 0;
    wxUniChar typed = text[caret - 1];
    if (!IsAllowedAmountChar(typed)) {
        RemoveAll(text, typed);
    } else if (comma) {
        if (typed == '.') {
            if (text.Find(',') != wxNOT_FOUND) RemoveAll(text, '.');
            text.Replace(".", ",");
            DropSeparatorBeforeThreeOrMore(text, ',');
        } else if (typed == ',') {
            if (text.Freq(',') > 1) text.Remove(caret - 1, 1);
            DropSeparatorBeforeThreeOrMore(text, ',');
        }
    } else if (typed == '.') {
        if (text.Freq('.') >= 2) text.Remove(caret - 1, 1);
        DropSeparatorBeforeThreeOrMore(text, '.');
    }
    wxUniChar sep = comma ? ',' : '.';
    int first = text.Find(sep);
    if (first != wxNOT_FOUND && static_cast<int>(text.length()) - first - 1 >= 3) text.RemoveLast();
    return caret;
}
