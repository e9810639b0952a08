// The category of membership fees, in the one form every part of the program compares with.
#pragma once

#include <wx/string.h>

// The catalog's form of "Membership Fee" ("0 Cotisation" in French): the recording puts the note
// of such a row into NoteDetail, and the Members menu, the card-number proposal, the item editor
// and the member cards find the fees by it. Always compare with it as a bound value.
wxString MembershipFeeCategory();
