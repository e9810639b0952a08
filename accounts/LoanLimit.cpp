/*
 * Reads the loan accounts, parses a typed limit into cents and stores that limit; the SQL of both
 * queries keeps to rows of type 'Loan', so other accounts are neither listed nor changed.
 */
#include "accounts/LoanLimit.h"

#include "common/Amounts.h"
#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

wxArrayString ReadLoanAccounts(wxSQLite3Database& yearDb) {
    wxArrayString accounts;
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT Compte FROM ComptesCourants WHERE Type = 'Loan' ORDER BY Compte");
    while (rs.NextRow())
        accounts.Add(rs.GetString(0));
    return accounts;
}

bool LoanLimitCents(const wxString& text, int64_t& cents, bool comma) {
    // The amount reader of every field: it refuses rather than keep another number than the typed one.
    const ParsedAmount parsed = ParseAmountText(text, comma);
    // On a refused text cents keeps the value the caller gave it.
    if (!parsed.ok) return false;
    cents = parsed.cents;
    return true;
}

bool StoreLoanLimit(wxSQLite3Database& yearDb, const wxString& account, int64_t cents) {
    WriteTransaction tr(yearDb);
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "UPDATE ComptesCourants SET AuthorizedLimit = ? WHERE Compte = ? AND Type = 'Loan'");
    st.Bind(1, wxLongLong(cents));
    st.Bind(2, account);
    // An update that does not touch exactly one row returns here, ahead of Commit.
    if (st.ExecuteUpdate() != 1) return false;
    tr.Commit();
    return true;
}
