// One row of MouvementsType: the prototype a third party's next transaction is offered. Read by the
// prototype editors and by the category manager, whose deletion hands back the prototypes it
// leaves without a category.
#pragma once

#include <wx/string.h>

struct PrototypeRow {
    wxString thirdParty;
    wxString instrument; // stored (English) name
    wxString category;
    wxString bank;
};
