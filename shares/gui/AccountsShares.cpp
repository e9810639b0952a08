// The main window's share-list command.
#include "mainframe/gui/Accounts.h"

#include "mainframe/FrameIds.h"
#include "shares/ShareList.h"
#include "shares/gui/GestionTitres.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/menu.h>

void Accounts::OnShares(wxCommandEvent&) {
    if (!GeneralDatabase || !GeneralDatabase->IsOpen()) return;
    GestionTitresDTX data;
    data.GeneralDatabase = GeneralDatabase.get();
    data.YearDatabase = YearDatabase.get();
    data.Currencies = &General.currencyList;
    data.DatabaseFileList = &General.databaseFileList;
    data.DataFolderName = DataFolderName;
    data.ApplicationFont = ApplicationFont;
    data.FirstRowColour = RowColours[0];
    data.SixthRowColour = RowColours[5];
    data.DecimalComma = General.preferences.separatorComma;

    GestionTitres dialog(this, _("Shares"));
    dialog.Data.CopyFrom(data);
    if (dialog.ShowModal() != wxID_OK) return;

    ReloadShareLists(*GeneralDatabase, General);
    MenuBar->Enable(frameid::SharesHistory, General.sharesHistoryEnabled);
    MenuBar->Enable(frameid::SharesPortfolio, General.sharesPortfolioEnabled);
    if (DisplayedAccountType == "Stocks" && NewTransactionButton) NewTransactionButton->Enable();
}
