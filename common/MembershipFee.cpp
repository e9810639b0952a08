#include "common/MembershipFee.h"

#include <wx/intl.h>

wxString MembershipFeeCategory() {
    return wxGetTranslation(wxTRANSLATE("Membership Fee"));
}
