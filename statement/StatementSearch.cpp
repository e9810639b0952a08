#include "statement/StatementSearch.h"

#include "common/ListColumnLayouts.h"
#include "statement/ShareStatementRows.h"
#include "statement/StatementModel.h"

#include <string>
#include <vector>
#include <string_view>

namespace {

// Lower case that does not depend on the C library's locale (which leaves "É" as it is in the "C"
// locale the program runs in): the accented Latin, Greek and Cyrillic capitals by their ranges.
wxUniChar FoldChar(wxUniChar c) {
    const wxUint32 u = c.GetValue();
    if (u < 0x80) return (u >= 'A' && u <= 'Z') ? wxUniChar(u + 32) : c;
    if ((u >= 0xC0 && u <= 0xDE && u != 0xD7) || (u >= 0x391 && u <= 0x3AB && u != 0x3A2) ||
        (u >= 0x410 && u <= 0x42F))
        return wxUniChar(u + 32);
    if (u >= 0x400 && u <= 0x40F) return wxUniChar(u + 80);
    // Latin Extended-A pairs capitals and small letters side by side.
    if ((u >= 0x100 && u <= 0x137 && u % 2 == 0) || (u >= 0x14A && u <= 0x177 && u % 2 == 0) ||
        (u >= 0x139 && u <= 0x148 && u % 2 == 1) || u == 0x179 || u == 0x17B || u == 0x17D)
        return wxUniChar(u + 1);
    if (u == 0x178) return wxUniChar(0xFF);
    return c;
}

wxString Fold(const wxString& text) {
    wxString folded;
    folded.reserve(text.length());
    for (wxUniChar c : text)
        folded += FoldChar(c);
    return folded;
}

bool IsAscii(const wxString& text) {
    for (wxUniChar c : text)
        if (!c.IsAscii()) return false;
    return true;
}

// Case-blind search of an ASCII needle (lower case) in UTF-8 bytes: bytes of other characters never
// equal an ASCII byte, so no conversion is needed.
bool ContainsAscii(std::string_view haystack, const std::string& needle) {
    if (needle.empty()) return true;
    if (haystack.size() < needle.size()) return false;
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        size_t k = 0;
        while (k < needle.size()) {
            char c = haystack[i + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != needle[k]) break;
            ++k;
        }
        if (k == needle.size()) return true;
    }
    return false;
}

// The searched text, made once per step.
struct Needle {
    explicit Needle(const wxString& text) : lowered(text), ascii(IsAscii(text)), bytes(text.utf8_string()) {}
    wxString lowered;
    bool ascii;
    std::string bytes;
};

bool TextMatches(const StatementModel& model, const StatementText& text, const Needle& needle) {
    if (needle.ascii) return ContainsAscii(model.Bytes(text), needle.bytes);
    return Fold(model.Text(text)).Contains(needle.lowered);
}

bool CouldBeAmount(const wxString& text) {
    for (wxUniChar c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == ' ')) return false;
    return true;
}

} // namespace

namespace {

bool Matches(const StatementModel& model, long line, const Needle& needle, const Needle* alternative) {
    if (model.KindOf(line) != LineKind::Transaction) return false;
    const StatementRow& row = model.Row(line);
    // A share line's third party is its share name.
    if (TextMatches(model, row.thirdParty, needle)) return true;
    const bool shares = model.Kind() == StatementKind::Shares;
    // Only a text that could be part of an amount has the amount written out.
    if (CouldBeAmount(needle.lowered) || (alternative && CouldBeAmount(alternative->lowered))) {
        std::vector<int> columns{row.debit ? kColDebit : kColCredit};
        if (shares) columns = {kShareColCost, kShareColFees, kShareColDividends};
        for (const int column : columns) {
            const wxString amount = model.CellText(line, column);
            if (amount.Contains(needle.lowered) || (alternative && amount.Contains(alternative->lowered)))
                return true;
        }
    }
    // Share operations' notes are not searched.
    if (shares) return false;
    if (TextMatches(model, row.note, needle)) return true;
    return alternative && TextMatches(model, row.note, *alternative);
}

} // namespace

bool StatementSearch::LineMatches(const StatementModel& model, long line, const wxString& lowered,
                                  const wxString& alternative) {
    const Needle alt(Fold(alternative));
    return Matches(model, line, Needle(Fold(lowered)), alternative.empty() ? nullptr : &alt);
}

void StatementSearch::Reset() {
    m_position = 0;
    m_firstHit = -1;
}

StatementSearch::Step StatementSearch::Next(const StatementModel& model, const wxString& text,
                                            bool newSearch) {
    if (newSearch) Reset();
    const wxString lowered = Fold(text);
    // The alternative stays for the whole pass, so "Next" finds the same amounts as the first step.
    wxString alternative;
    if (lowered.Contains(".")) {
        alternative = lowered;
        alternative.Replace(".", ",");
    }
    const Needle needle(lowered), alt(alternative);
    const long end = model.RowsEnd();
    Step step;
    while (m_position < end) {
        const long line = m_position++;
        if (!Matches(model, line, needle, alternative.empty() ? nullptr : &alt)) continue;
        if (m_firstHit < 0) m_firstHit = line;
        step.line = line;
        // A hit on the last line also ends the pass.
        bool later = false;
        for (long i = m_position; i < end && !later; ++i)
            later = model.KindOf(i) == LineKind::Transaction;
        step.outcome = later ? Outcome::Found : Outcome::FoundAtEnd;
        if (!later) m_position = end;
        return step;
    }
    step.outcome = m_firstHit < 0 ? Outcome::NotFound : Outcome::EndReached;
    return step;
}
