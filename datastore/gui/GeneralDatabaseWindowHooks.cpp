#include "datastore/gui/GeneralDatabaseWindowHooks.h"

#include "accounts/gui/PrincipalCurrency.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

wxString GeneralDatabaseWindowHooks::AskPrincipalCurrency(wxSQLite3Database& generalDb, wxArrayString& currencyList) {
    return ::AskPrincipalCurrency(m_parent, generalDb, m_font, &currencyList);
}

void GeneralDatabaseWindowHooks::UpgradeStarted() { wxBeginBusyCursor(); }

void GeneralDatabaseWindowHooks::UpgradeFinished() {
    if (wxIsBusy()) wxEndBusyCursor();
}

void GeneralDatabaseWindowHooks::GeneralUpgradeFailed(const wxString& message) {
    // The busy cursor would stay over the message box.
    const bool busy = wxIsBusy();
    if (busy) wxEndBusyCursor();
    wxMessageBox(message, _("Message"), wxOK | wxICON_ERROR, m_parent);
    if (busy) wxBeginBusyCursor();
}
