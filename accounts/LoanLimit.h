// The authorized limit of a loan account: the amount the statement shows as "Limit", with what is
// still available beside it.
#pragma once

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The loan accounts of the open year, by name.
wxArrayString ReadLoanAccounts(wxSQLite3Database& yearDb);

// The limit typed in the field ("," or "." before the cents), in cents; an empty field is 0. False
// for a text that is not an amount.
bool LoanLimitCents(const wxString& text, int64_t& cents, bool comma = true);

// Stores the limit of the loan account, in a transaction of its own. False when the open year has
// no loan account of that name (nothing written). Errors throw wxSQLite3Exception.
bool StoreLoanLimit(wxSQLite3Database& yearDb, const wxString& account, int64_t cents);
