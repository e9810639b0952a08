/*
 * Supplies the membership fee's category in the current translation, and tests names against it in
 * C++ or in a WHERE clause.
 */
#include "common/MembershipFee.h"

#include <wx/translation.h>

const char* const kMembershipFeeCondition = "Categorie = ? COLLATE NOCASE";

wxString MembershipFeeCategory() {
    return wxGetTranslation(wxTRANSLATE("Membership Fee"));
}

bool IsMembershipFeeCategory(const wxString& category) {
    const wxString fee = MembershipFeeCategory();
    // Equal lengths let the loop below index both strings with one counter.
    if (category.length() != fee.length()) return false;
    auto fold = [](wxUniChar c) { return c >= 'A' && c <= 'Z' ? wxUniChar(c.GetValue() + ('a' - 'A')) : c; };
    for (size_t i = 0; i < fee.length(); ++i)
        if (fold(category[i]) != fold(fee[i])) return false;
    return true;
}
