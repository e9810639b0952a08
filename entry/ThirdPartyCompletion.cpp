/*
 * Each key edits a typed prefix kept between calls, then a forward search through the name list
 * decides what the field shows. Key updates the prefix, its length and the start index, and Search
 * reads all three, so they have to change together. The scan stops at the first name sorting after
 * the prefix, which needs the list ordered as its lower-cased names compare.
 */
#include "entry/ThirdPartyCompletion.h"

#include "common/TextHelpers.h"

CompletionStep ThirdPartyCompletion::Key(int charCode, int keyCode, const wxString& fieldText) {
    CompletionStep step;
    if (charCode < 32) {
        if (keyCode == kCompletionBackspace || keyCode == kCompletionLeft) {
            step.handled = true;
            --m_length;
            // Going from one character to none ends here without a search: an empty prefix would
            // equal the empty start of the first name and fill the field again.
            if (m_length <= 0) {
                m_length = 0;
                m_prefix.clear();
                m_index = -1;
                step.setText = true;
                step.cleared = true;
                return step;
            }
            // A shorter prefix may begin a name above the current one, so the search restarts at
            // the top.
            m_index = -1;
            m_prefix = fieldText.Left(m_length);
            if (keyCode == kCompletionBackspace) {
                step.setText = true;
                step.text = m_prefix;
                step.caret = m_length;
            }
        } else if (keyCode == kCompletionRight) {
            step.handled = true;
            if (m_length == 0) {
                m_index = -1;
                return step;
            }
            if (m_index > 0) --m_index;
            ++m_length;
            // Right takes one more letter of the completed name: with "Martin" shown for "ma", the
            // prefix becomes "Mar".
            m_prefix = fieldText.Left(m_length);
        } else {
            return step;
        }
    } else {
        step.handled = true;
        ++m_length;
        m_prefix += wxUniChar(static_cast<wxUint32>(charCode));
        step.caret = m_length;
    }
    Search(step);
    return step;
}

void ThirdPartyCompletion::Search(CompletionStep& step) {
    step.searched = true;
    const wxString typed = LowerCased(m_prefix);
    const int count = static_cast<int>(m_names.GetCount());
    int position = m_index < 0 ? 0 : m_index;
    // With "Leroy", "Martin", "Noel", typing "ma" passes "le" and matches row 1; "mb" stops at
    // "no", row 2, and leaves the index at 3.
    for (; position < count; ++position) {
        const wxString start = LowerCased(m_names[position].Left(typed.length()));
        if (typed < start) break;
        if (typed == start) {
            m_index = position;
            m_newThirdParty = false;
            m_known = true;
            step.matched = true;
            step.name = m_names[position];
            step.setText = true;
            step.text = step.name;
            step.caret = m_length;
            return;
        }
    }
    m_index = position + 1;
    m_newThirdParty = true;
    m_known = false;
    m_prefix = ProperCaseName(m_prefix);
    m_length = static_cast<int>(m_prefix.length()); // the proper case form may drop blanks
    step.newThirdParty = true;
    step.setText = true;
    step.text = m_prefix;
    step.caret = static_cast<long>(m_prefix.length());
}
