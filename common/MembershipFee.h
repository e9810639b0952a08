// The category an association records its members' fees under.
#pragma once

#include <wx/string.h>

// The catalog's form of "Membership Fee" ("0 Cotisation" in French): fees are stored under the
// category as the user's language names it.
wxString MembershipFeeCategory();
