/*
 * Writes one preference flag inside a write transaction; the UPDATE has no WHERE, so it relies on
 * Preferences holding a single row.
 */
#include "accounts/PreferencesStore.h"

#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

void StoreFutureTransactionWarning(wxSQLite3Database& generalDb, bool enabled) {
    WriteTransaction transaction(generalDb);
    wxSQLite3Statement update =
        generalDb.PrepareStatement("UPDATE Preferences SET DisplayFutureTransactionWarning = ?");
    update.Bind(1, wxString(enabled ? "Y" : "N"));
    update.ExecuteUpdate();
    transaction.Commit();
}
