// Opening balances of a new year (New year/Generation): each account's closing balance in the
// previous year's database becomes its opening balance in the open year.
#pragma once

#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

struct OpeningBalancesResult {
    enum class Outcome {
        Updated,
        NoPreviousYear, // the open year is the oldest: nothing to compute from
        NotReconciled,  // `account` has a transaction of the previous year not validated; nothing changed
    };
    Outcome outcome = Outcome::NoPreviousYear;
    wxString account;
    std::vector<std::pair<wxString, long long>> balances; // the accounts updated, with their new balance
    std::vector<wxString> skipped;                        // accounts the previous year did not have
};

// A previous year's closing balance from its opening balance and its rows (cents) in date order:
// movements add ("D" debits, anything else credits); a valuation row ("Update value" or "Year-end
// value") sets the balance to its amount, and what moves after it adds to that.
struct BalanceRow {
    long long amount;
    wxString debitCredit;
    wxString instrument;
};
long long ClosingBalance(long long openingBalance, const std::vector<BalanceRow>& rows);

// The previous year is the entry before `openYearPath` in the sorted list of the data folder's files,
// opened read-only on a connection of its own. The accounts of the open year other than share and
// consolidated ones are all checked first; then their opening balances (ComptesCourants.SoldeInitial)
// are written in one transaction on `yearDb`. Database errors throw wxSQLite3Exception, with nothing
// written.
OpeningBalancesResult GenerateOpeningBalances(wxSQLite3Database& yearDb,
                                              const wxArrayString& databaseFileList,
                                              const wxString& openYearPath);

// What New year/Generation shows, translated.
wxString OpeningBalancesMessage(const OpeningBalancesResult& result);
