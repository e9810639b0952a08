// The window side of opening the general database: the principal-currency question, the report of
// a failed upgrade and the busy cursor. The main window derives from it to add the please-wait box
// and the upgrade of each yearly file.
#pragma once

#include "datastore/GeneralDatabase.h"

#include <wx/font.h>

class wxWindow;

class GeneralDatabaseWindowHooks : public GeneralDatabaseHooks {
public:
    GeneralDatabaseWindowHooks(wxWindow* parent, const wxFont& applicationFont)
        : m_parent(parent), m_font(applicationFont) {}

    wxString AskPrincipalCurrency(wxSQLite3Database& generalDb, wxArrayString& currencyList) override;
    void UpgradeStarted() override;
    void UpgradeFinished() override;
    void GeneralUpgradeFailed(const wxString& message) override;
    void YearFileInUse(const wxString& path) override;

    void SetApplicationFont(const wxFont& font) { m_font = font; }

protected:
    wxWindow* m_parent;
    wxFont m_font;
    bool m_busy = false;
};
