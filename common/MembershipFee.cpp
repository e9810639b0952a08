#include "common/MembershipFee.h"

#include <wx/translation.h>

wxString MembershipFeeCategory() {
    return wxGetTranslation(wxTRANSLATE("Membership Fee"));
}
