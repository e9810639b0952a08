// The category of membership fees, in the one form every part of the program compares with.
#pragma once

#include <wx/string.h>

// The catalog's form of "Membership Fee" ("0 Cotisation" in French): what a new fee is proposed
// under. The recording puts the note of such a row into NoteDetail, and the Members menu, the
// card-number proposal, the item editor and the member cards find the fees by it.
wxString MembershipFeeCategory();

// True when `category` names the membership fee whatever its letter case: the category dialog
// capitalises the names it is given, so a fee category typed there is stored "Membership fee".
// Letters are folded as SQLite's NOCASE folds them (A-Z only), so that this test and
// kMembershipFeeCondition agree on every row.
bool IsMembershipFeeCategory(const wxString& category);

// The same test on a row of Mouvements, for a WHERE clause: bind MembershipFeeCategory() to its
// one placeholder.
extern const char* const kMembershipFeeCondition;
