// The scope a user chooses for a report or a budget: an account, the members of a group of
// accounts, or every account. Names travel as a list and reach SQL bound, never pasted into a
// statement's text.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The marker of "every account", also the account of the all-accounts budget.
extern const char* const kAllAccounts;

// The accounts a report reads: empty for every account.
std::vector<wxString> ReportAccountsOf(const std::vector<wxString>& choice);

// The members of a group among the stored group rows ("Group" and "Group:Member"), in row order.
std::vector<wxString> GroupMembers(const wxArrayString& groupRows, const wxString& group);
