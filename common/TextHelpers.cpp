#include "common/TextHelpers.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace {

// A UTF-8 character locale of our own, so that "é" maps to "É" even when the program runs
// under the "C" locale (which maps ASCII only).
locale_t UnicodeCtype() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

bool IsBlankBelow127(wxUniChar c) { return c.GetValue() < 127 && std::iswspace(static_cast<wint_t>(c.GetValue())); }

bool IsSeparator(wxUniChar c) { return IsBlankBelow127(c) || c == '-' || c == '\''; }

const wxString kParticles[] = {"de", "des", "du", "d'", "en", "et", "la", "le", "l'", "les"};

bool IsParticle(const wxString& word) {
    for (const wxString& p : kParticles)
        if (word == p) return true;
    return false;
}

bool StartsLikeParticle(wxUniChar c) {
    for (const wxString& p : kParticles)
        if (p[0] == c) return true;
    return false;
}

// A word that stays in lower case after a separator: a particle, the elided "d'" or "l'" before
// the word it joins (the apostrophe then capitalises that word), or a lone "d", "e" or "l".
bool StaysLowerCase(const wxString& word) {
    if (!StartsLikeParticle(word[0])) return false;
    if (word.length() == 1 || IsParticle(word)) return true;
    return word[1] == '\'' && IsParticle(word.Left(2));
}

bool IsLetterOrDigit(wxUniChar c) {
    locale_t loc = UnicodeCtype();
    const wint_t w = static_cast<wint_t>(c.GetValue());
    return loc ? iswalnum_l(w, loc) : std::iswalnum(w);
}

bool IsLetter(wxUniChar c) {
    locale_t loc = UnicodeCtype();
    const wint_t w = static_cast<wint_t>(c.GetValue());
    return loc ? iswalpha_l(w, loc) : std::iswalpha(w);
}

// Whether the apostrophe at `k` follows a word of one letter that starts a word (at the start of
// the name, or after a blank, a hyphen, a quote or a bracket): "l'", "d'", "o'", not "dave's" nor
// the "n" of "rock'n'roll".
bool FollowsOneLetterWord(const wxString& name, size_t k) {
    if (k == 0 || !IsLetter(name[k - 1])) return false;
    if (k == 1) return true;
    const wxUniChar before = name[k - 2];
    return before != '\'' && !IsLetterOrDigit(before);
}

} // namespace

wxString SqlQuote(wxString text) {
    text.Replace("'", "''", true);
    return text;
}

wxUniChar UpperChar(wxUniChar c) {
    locale_t loc = UnicodeCtype();
    wint_t w = static_cast<wint_t>(c.GetValue());
    return wxUniChar(static_cast<wxUint32>(loc ? towupper_l(w, loc) : std::towupper(w)));
}

wxUniChar LowerChar(wxUniChar c) {
    locale_t loc = UnicodeCtype();
    wint_t w = static_cast<wint_t>(c.GetValue());
    return wxUniChar(static_cast<wxUint32>(loc ? towlower_l(w, loc) : std::towlower(w)));
}

wxString LowerCased(const wxString& text) {
    wxString lower;
    lower.reserve(text.length());
    for (wxUniChar c : text)
        lower += LowerChar(c);
    return lower;
}

wxString UpperCased(const wxString& text) {
    wxString upper;
    upper.reserve(text.length());
    for (wxUniChar c : text)
        upper += UpperChar(c);
    return upper;
}

wxString CapitalisedName(const wxString& typed) {
    wxString name;
    for (wxUniChar c : typed)
        name += name.empty() ? UpperChar(c) : LowerChar(c);
    return name;
}

wxString ProperCaseName(wxString name) {
    if (name.empty()) return wxString();
    size_t start = 0;
    while (start < name.length() && IsBlankBelow127(name[start])) ++start;
    name = name.Mid(start);

    wxString result;
    size_t capital = 0;
    const size_t n = name.length();
    for (size_t k = 0; k < n; ++k) {
        wxUniChar c = name[k];
        if (!IsSeparator(c)) {
            // A word's capital is its first letter: an opening quote or bracket passes it on.
            if (k == capital && !IsLetterOrDigit(c)) ++capital;
            result += (k == capital) ? UpperChar(c) : LowerChar(c);
            continue;
        }
        result += c;
        if (c == '\'' && !FollowsOneLetterWord(name, k)) continue;
        size_t end = k + 1;
        while (end < n && !IsBlankBelow127(name[end]) && name[end] != '-') ++end;
        const size_t len = end - (k + 1);
        if (len == 0) continue;
        if (!StaysLowerCase(name.Mid(k + 1, len))) capital = k + 1;
    }
    result.Replace("  ", " ");
    result.Replace(" -", "-");
    result.Replace("- ", "-");
    result.Replace(" '", "'");
    result.Replace("' ", "'");
    return result;
}

wxString RepairedThirdPartyName(const wxString& stored) {
    const wxString proper = ProperCaseName(stored);
    if (proper.length() != stored.length()) return proper;
    for (size_t k = 0; k < stored.length(); ++k)
        if (proper[k] != stored[k] &&
            (k == 0 || stored[k - 1] != '\'' || LowerChar(proper[k]) != LowerChar(stored[k])))
            return proper;
    return stored;
}

void SortIfUnsorted(wxArrayString& list) {
    const auto before = [](const wxString& a, const wxString& b) { return a.Cmp(b) < 0; };
    if (!std::is_sorted(list.begin(), list.end(), before)) list.Sort();
}
