/*
 * Places the move-or-delete view on the screen and picks the accounts a row may move to, passing
 * cash rows on to TransferTargets.
 */
#include "entry/MoveOrDeleteRules.h"

#include "entry/TransferRules.h"

#include <wx/wxsqlite3.h>

int MoveOrDeleteViewY(int anchorY, int rowHeight, int viewHeight) {
    // With rows of 20 and a view of 200, anchor 150 gives 230, and anchor 500 gives 340.
    if (anchorY - viewHeight <= 0) return anchorY + 4 * rowHeight;
    return anchorY + 2 * rowHeight - viewHeight;
}

wxArrayString MoveTargets(wxSQLite3Database& yearDb, const wxString& sourceAccount,
                          const wxString& accountType, const wxArrayString& offered) {
    if (accountType != "Stocks") return TransferTargets(yearDb, sourceAccount, offered);
    wxSQLite3Statement share = yearDb.PrepareStatement("SELECT 1 FROM ComptesTitres WHERE Compte = ?");
    wxArrayString targets;
    for (const wxString& account : offered) {
        if (account == sourceAccount) continue;
        share.Bind(1, account);
        {
            // The result set is gone before the statement is reset for the next account.
            wxSQLite3ResultSet rs = share.ExecuteQuery();
            if (rs.NextRow()) targets.Add(account);
        }
        share.Reset();
    }
    return targets;
}
