// Completion of the third party field of the transaction dialog as names are typed: each key
// extends or shortens the typed prefix, and the first listed third party that begins with it fills
// the field, the completed rest following the caret. A prefix that begins no name is a new third
// party, shown in its proper-case form.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Key codes the field handles besides typed characters (their character code is below 32).
constexpr int kCompletionBackspace = 8;
constexpr int kCompletionLeft = 314;  // WXK_LEFT
constexpr int kCompletionRight = 316; // WXK_RIGHT

// The character code the completion takes for a key (its Unicode character, 0 for none), or -1
// when the key keeps its usual meaning in the field (Tab, Enter and the like).
inline int CompletionCharCode(int unicodeKey, int keyCode) {
    const int charCode = unicodeKey < 0 ? 0 : unicodeKey;
    if (charCode < 32 && keyCode != kCompletionBackspace && keyCode != kCompletionLeft &&
        keyCode != kCompletionRight)
        return -1;
    return charCode;
}

// What one key gives the dialog.
struct CompletionStep {
    bool handled = false; // false: a control key that changes nothing
    bool setText = false; // the field shows `text` with the caret at `caret`
    wxString text;
    long caret = 0;
    bool cleared = false;  // the field was emptied: the lists scroll back to their first line
    bool searched = false; // a search ran; then exactly one of matched / newThirdParty is set
    bool matched = false;  // `name` is the listed third party found
    wxString name;
    bool newThirdParty = false; // the typed prefix begins no listed name
};

class ThirdPartyCompletion {
public:
    // `thirdParties` is the sorted list of the shared lists; it must outlive the completion.
    explicit ThirdPartyCompletion(const wxArrayString& thirdParties) : m_names(thirdParties) {}

    // One key: its character code (below 32 for control keys), its key code, and the field's text
    // before the key.
    CompletionStep Key(int charCode, int keyCode, const wxString& fieldText);

    const wxString& TypedPrefix() const { return m_prefix; }
    int TypedLength() const { return m_length; }
    int CompletionIndex() const { return m_index; }
    bool NewThirdParty() const { return m_newThirdParty; }
    bool KnownThirdParty() const { return m_known; }

private:
    void Search(CompletionStep& step);

    const wxArrayString& m_names;
    wxString m_prefix;
    int m_length = 0;
    int m_index = -1; // where the next search starts; -1 from the first name
    bool m_newThirdParty = false;
    bool m_known = false;
};
