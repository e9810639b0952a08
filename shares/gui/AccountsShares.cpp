// The main window's share-list command.
#include "mainframe/gui/Accounts.h"

#include "mainframe/FrameIds.h"
#include "shares/ShareList.h"
#include "shares/gui/GestionTitres.h"
#include "shares/gui/ShareMenuItems.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/menu.h>

// Lends the dialog the frame's own databases and lists as pointers, which stay valid because the
// dialog is modal and local here. Currencies must be the frame's real list, since the dialog adds
// new codes straight to it.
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

    // Shares may have been added, renamed or deleted in the dialog, so the lists and menu entries
    // are brought up to date.
    FollowShareLists(*GeneralDatabase, General, MenuBar);
    if (DisplayedAccountType == "Stocks" && NewTransactionButton) NewTransactionButton->Enable();
}

// The enabled flags are read only after the reload has been handed the same state. Without a menu
// bar the lists are still reloaded.
void FollowShareLists(wxSQLite3Database& generalDb, GeneralDatabaseState& general, wxMenuBar* menuBar) {
    ReloadShareLists(generalDb, general);
    if (!menuBar) return;
    menuBar->Enable(frameid::SharesHistory, general.sharesHistoryEnabled);
    menuBar->Enable(frameid::SharesPortfolio, general.sharesPortfolioEnabled);
}
