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

bool LoanLimitCents(const wxString& text, int64_t& cents) {
    if (wxString(text).Trim(true).Trim(false).empty()) {
        cents = 0;
        return true;
    }
    // A sign or separators alone are no amount.
    if (text.find_first_of("0123456789") == wxString::npos) return false;
    // The amount parser of the whole program reads the text; what it gives must be whole cents.
    const wxString digits = AmountTextToCentsText(text, true);
    const size_t first = digits.StartsWith("-") ? 1 : 0;
    if (first == digits.length()) return false;
    for (size_t i = first; i < digits.length(); ++i)
        if (digits[i] < '0' || digits[i] > '9') return false;
    wxLongLong_t value = 0;
    if (!digits.ToLongLong(&value)) return false;
    cents = value;
    return true;
}

bool StoreLoanLimit(wxSQLite3Database& yearDb, const wxString& account, int64_t cents) {
    WriteTransaction tr(yearDb);
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "UPDATE ComptesCourants SET AuthorizedLimit = ? WHERE Compte = ? AND Type = 'Loan'");
    st.Bind(1, wxLongLong(cents));
    st.Bind(2, account);
    if (st.ExecuteUpdate() != 1) return false;
    tr.Commit();
    return true;
}
