// The scope a user chooses for a report or a budget: an account, the members of a group of
// accounts, or every account. Names travel as a list and reach SQL bound, never pasted into a
// statement's text.
#pragma once

#include "reports/ReportEngine.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The marker of "every account", also the account of the all-accounts budget.
extern const char* const kAllAccounts;

// The accounts a report reads: empty for every account.
std::vector<wxString> ReportAccountsOf(const std::vector<wxString>& choice);

// The members of a group among the stored group rows ("Group" and "Group:Member"), in row order.
std::vector<wxString> GroupMembers(const wxArrayString& groupRows, const wxString& group);

// The categories a report reads from the scope dialog's choice: empty for every category, the
// members of a category group, or one category ("Main%" a main category with its sub-categories).
// A group member stored as "Main.Sub" is that sub-category; a bare main category takes its
// sub-categories along, as choosing it in the dialog's tree does.
std::vector<CategoryChoice> ReportCategoriesOf(const wxString& choice, bool isGroup,
                                               const wxArrayString& categoryGroupRows);

// The third parties a report reads: empty for every third party, a group's members, or one name.
std::vector<wxString> ReportThirdPartiesOf(const wxString& choice, bool isGroup,
                                           const wxArrayString& thirdPartyGroupRows);
