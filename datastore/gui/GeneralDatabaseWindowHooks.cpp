/*
 * Gives the opening of the general database its windows: the currency question, the error boxes
 * and the busy cursor. m_busy records that an upgrade is running; the two error methods lift the
 * cursor for their box and put it back, leaving the flag alone.
 */
#include "datastore/gui/GeneralDatabaseWindowHooks.h"

#include "accounts/gui/PrincipalCurrency.h"
#include "common/DatabaseOpening.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

wxString GeneralDatabaseWindowHooks::AskPrincipalCurrency(wxSQLite3Database& generalDb, wxArrayString& currencyList) {
    // The leading :: reaches the free function; without it the call would look up this method.
    return ::AskPrincipalCurrency(m_parent, generalDb, m_font, &currencyList);
}

void GeneralDatabaseWindowHooks::UpgradeStarted() {
    wxBeginBusyCursor();
    m_busy = true;
}

void GeneralDatabaseWindowHooks::UpgradeFinished() {
    if (m_busy) wxEndBusyCursor();
    m_busy = false;
}

void GeneralDatabaseWindowHooks::YearFileInUse(const wxString& path) {
    if (m_busy) wxEndBusyCursor();
    wxMessageBox(FileInUseMessage(path), _("Message"), wxOK | wxICON_ERROR, m_parent);
    if (m_busy) wxBeginBusyCursor();
}

void GeneralDatabaseWindowHooks::GeneralUpgradeFailed(const wxString& message) {
    // The busy cursor would stay over the message box.
    if (m_busy) wxEndBusyCursor();
    wxMessageBox(message, _("Message"), wxOK | wxICON_ERROR, m_parent);
    if (m_busy) wxBeginBusyCursor();
}
