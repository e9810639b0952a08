// Everything the household owns valued now in the principal currency: every account other than
// share and consolidated accounts, converted at the day's rate when kept in another currency, and
// the held shares at their latest quotes, with the liquidity, share and overall totals.
#pragma once

#include "datastore/HeldShares.h"

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

struct GlobalAccount {
    wxString name;
    wxString type;
    wxString currency;
    int64_t cents = 0; // in the account's currency
    int count = 0;     // transactions behind the value (those the detail list shows)
};

// The accounts in Rank order, valued as of `stamp` ("YYYY-MM-DDTHH:MM:SS": rows dated up to that
// day count): opening balance plus the sum of the transactions from one SQL sum, every transaction
// but the items of composite amounts and the valuation rows. A life-insurance account is worth the
// amount recorded by its "Year-end value" row, else by its latest "Update value" row, else its
// opening balance. Share and consolidated accounts are left out. Errors throw wxSQLite3Exception.
std::vector<GlobalAccount> ReadGlobalAccounts(wxSQLite3Database& yearDb, const wxString& stamp);

// The currencies whose rate the report needs: the principal currency, then those of accounts in
// other currencies, then the held shares' currencies not yet listed.
wxArrayString GlobalCurrencies(const wxString& principal, const std::vector<GlobalAccount>& accounts,
                               const HeldShareLists& held);

enum class GlobalLineKind { Account, ShareValues, TotalLiquidity, TotalShares, TotalValue };

struct GlobalLine {
    GlobalLineKind kind = GlobalLineKind::Account;
    wxString label;   // first cell
    wxString amount;  // principal-currency amount text ("0,00" for 0, "" for what is not known yet)
    wxString account; // account lines: the account's name
    int count = 0;    // account lines: the transaction count
};

struct GlobalLayout {
    std::vector<GlobalLine> lines;
    // Currencies that had no rate: their lines show no amount and the totals leave them out.
    wxArrayString unavailable;
    // Set when the layout is complete and its grand total overflowed nothing.
    int64_t totalValueCents = 0;
};

// The report's lines in order: accounts in the principal currency, accounts in other currencies,
// then, when shares are held, "Total liquidity", one line per share currency and "Total shares",
// and last "Total value". Before the quotes and rates are in (`complete` false) the lines of
// accounts in other currencies, of share values and of the totals that depend on them stay empty.
// `rates` holds one rate per entry of `currencies`; amounts are cut toward zero to cents and written
// with the user's separator (`comma`).
GlobalLayout LayOutGlobalValuation(const wxString& principal, const std::vector<GlobalAccount>& accounts,
                                   const HeldShareLists& held, const wxArrayString& currencies,
                                   const std::vector<double>& rates, bool complete, bool comma);

// The share values grid: one row per held share and a "Total" row.
struct ShareValueRow {
    wxString name, quantity, exchange, quote, quoteDate, currency, value, principalValue;
};
// Every "," of the quotes of `held` becomes "." (the list keeps that form). A quote is shown with the
// decimals it has (QuoteText), the amounts with the user's separator (`comma`). A share without a
// readable quote or without a rate shows empty value cells and adds nothing to the total, which
// sums the converted values before cutting to cents.
std::vector<ShareValueRow> ShareValueRows(HeldShareLists& held, const wxArrayString& currencies,
                                          const std::vector<double>& rates, bool comma);
