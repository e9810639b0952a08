// Reports / Shares portfolio and Reports / Global: the held shares are reloaded, then the report
// reads the quotes and rates itself.
#include "mainframe/gui/Accounts.h"

#include "reports/PrintSettings.h"
#include "shares/PortfolioValuation.h"
#include "shares/QuotePages.h"
#include "shares/gui/GlobalReport.h"
#include "shares/gui/RapportPortefeuille.h"

#include <wx/msgdlg.h>

namespace {

const char* const kIncompleteShares = wxTRANSLATE(
    "Before using this function, please update the shares to include the currency, the exchange,\n"
    "the Isin code for shares traded on Euronext, or the Bloomberg-type codes for the other shares");

} // namespace

void Accounts::OnSharesPortfolio(wxCommandEvent&) {
    if (!GeneralDatabase || !GeneralDatabase->IsOpen() || !YearDatabase || !YearDatabase->IsOpen()) return;
    try {
        if (HasShareWithoutCurrency(*GeneralDatabase)) {
            wxMessageBox(wxGetTranslation(kIncompleteShares), _("Message"), wxOK, this);
            return;
        }
        CloseFloatingWindows();
        LoadHeldShares(*GeneralDatabase, General.heldShares);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return;
    }
    // Both readers need a share: with nothing held there is nothing to value.
    if (General.heldShares.HeldNames.empty()) {
        wxMessageBox(_("No shares are held: there is no portfolio to value."), _("Message"), wxOK, this);
        return;
    }
    RapportPortefeuilleDTX data;
    data.YearDatabase = YearDatabase.get();
    data.GeneralDatabase = GeneralDatabase.get();
    data.ListFont = ListFont;
    data.CommaSeparator = General.preferences.separatorComma;
    data.DateOrder = General.preferences.dateOrder;
    data.PageSetupFlag = General.preferences.displayPageSetupDialog;
    data.PrincipalCurrency = General.preferences.principalCurrency;
    data.Held = &General.heldShares;
    data.YearFileList = General.databaseFileList;
    data.DataFolderName = DataFolderName;
    RapportPortefeuille dialog(this, _("Shares portfolio"), ActiveQuoteSiteSettings());
    dialog.Data.CopyFrom(data);
    dialog.ShowModal();
    // The report stored a cleared page-setup flag itself; the frame follows it.
    General.preferences.displayPageSetupDialog = dialog.Data.PageSetupFlag;
}

void Accounts::OnGlobalReport(wxCommandEvent&) {
    if (!GeneralDatabase || !GeneralDatabase->IsOpen() || !YearDatabase || !YearDatabase->IsOpen()) return;
    try {
        if (HasShareWithoutCurrencyOrExchange(*GeneralDatabase)) {
            wxMessageBox(wxGetTranslation(kIncompleteShares), _("Message"), wxOK, this);
            return;
        }
        // Only a report that will open takes the floating windows' place: a refusal leaves them.
        CloseFloatingWindows();
        LoadHeldShares(*GeneralDatabase, General.heldShares);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return;
    }
    GlobalReportDTX data;
    data.YearDatabase = YearDatabase.get();
    data.Held = &General.heldShares;
    data.Font = ListFont;
    data.PrincipalCurrency = General.preferences.principalCurrency;
    data.CommaSeparator = General.preferences.separatorComma;
    data.DateOrder = General.preferences.dateOrder;
    GlobalReport dialog(this, _("Global report"), wxSize(600, -1), ActiveQuoteSiteSettings());
    dialog.Data.CopyFrom(data);
    dialog.ShowModal();
}
