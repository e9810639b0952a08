// The reads and small writes of the transaction dialog, every value bound. They run on the
// dialog's yearly connection inside the one transaction it holds; errors throw wxSQLite3Exception.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Preferences.DisplayFutureTransactionWarning is "Y" (false without a row).
bool FutureWarningPreference(wxSQLite3Database& generalDb);
// The account already has a "Year-end value" row in the open year.
bool YearEndValueExists(wxSQLite3Database& yearDb, const wxString& account);
// Every account of the year but `account`, in table order.
wxArrayString OtherAccounts(wxSQLite3Database& yearDb, const wxString& account);
// The general-ledger number of the posted row with that third party, date and amount ("" for none
// or "0").
wxString LedgerNumberOfRow(wxSQLite3Database& yearDb, const wxString& thirdParty, const wxString& isoDate,
                           const wxString& cents);
// The type of a cash account, "" when it is not one.
wxString CashAccountType(wxSQLite3Database& yearDb, const wxString& account);
// Adds the category to Categories when it is not there, and its main category when that is not
// there either; true when the category was added.
bool AddCategoryIfMissing(wxSQLite3Database& yearDb, const wxString& category);
// Adds a client-check bank to Banks when it is not there; true when it was added.
bool AddBankIfMissing(wxSQLite3Database& yearDb, const wxString& bank);
