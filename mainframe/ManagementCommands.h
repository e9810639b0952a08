// What the main window does after its Management commands: which account it shows after the
// account list and through which display, the state of the Accounts button, and the loan header
// after a new limit.
#pragma once

#include "accounts/AccountList.h"

#include <cstdint>
#include <optional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The display an account type goes through, as the Accounts button chooses it.
enum class AccountDisplay { Checking, SavingsLoan, Shares, Consolidated };
AccountDisplay DisplayForAccountType(const wxString& type);

// A rename made in the account list, in the order made.
struct AccountRename {
    wxString from, to;
};

// The name an account bears after the renames (a chain A -> B -> C gives C).
wxString NameAfterRenames(const wxString& name, const std::vector<AccountRename>& renames);

struct AccountsFollowUp {
    AccountToShow show;                 // candidates to show, in order; none when noneLeft
    bool redisplay = false;             // whether anything is to be shown again
    bool accountsButtonEnabled = false; // a choice of account needs two accounts
};

// After the account list: the displayed account is compared by name (the header's caption may
// carry " (Inactive)"); renamed, it is shown under its new name; deleted, the first account that
// can be shown takes its place. `redisplayAnyway` shows the account again even when it stays as it was.
AccountsFollowUp FollowUpAfterAccounts(const wxString& displayed, const wxString& deleted,
                                       const std::vector<AccountRename>& renames, const wxArrayString& names,
                                       bool redisplayAnyway);

// The header's projected balance after a new loan limit: limit plus balance to date, only when
// the loan chosen is the Loan account shown (another loan's limit never shows beside its balance).
std::optional<int64_t> LoanProjectedAfterLimit(const wxString& chosen, const wxString& displayed,
                                               const wxString& displayedType, const wxString& limitCentsText,
                                               int64_t balanceToDate);

// New year/Creation and Update act on the year after the open one, whichever year today is in: a
// household that opens last year's file in January carries what it entered there into the year
// it closes into. `yearLabels` are the labels of the yearly files in file order; `currentLabel` is
// that of the fiscal year holding today. Update needs the following year's file (it never makes
// one) and an active account; Creation needs that file missing, the open year the newest, and
// makes no year beyond the one after today's.
struct NewYearItems {
    wxString label; // the year both items name and act on; empty when the open label is none
    bool creationEnabled = false;
    bool updateEnabled = false;
};
NewYearItems NewYearItemsFor(const wxString& openLabel, const wxArrayString& yearLabels,
                             const wxString& currentLabel, bool followingFileExists, bool hasActiveAccount);
