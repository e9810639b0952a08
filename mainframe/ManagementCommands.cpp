/*
 * Holds the decisions that follow the Management commands as functions of their arguments, without
 * touching windows or databases themselves. After the account list, the displayed name is carried
 * through the renames, then compared with the deleted account to find what to show. The loan and
 * new-year functions return empty or disabled results when their conditions are not met.
 */
#include "mainframe/ManagementCommands.h"

#include "datastore/FiscalYear.h"
#include "datastore/YearFiles.h"

// The comparison is exact, case included; an empty or unlisted type falls back to Checking.
AccountDisplay DisplayForAccountType(const wxString& type) {
    if (type == "Stocks") return AccountDisplay::Shares;
    if (type == "Consolidation") return AccountDisplay::Consolidated;
    if (type == "Loan" || type == "Savings" || type == "Life Insurance") return AccountDisplay::SavingsLoan;
    return AccountDisplay::Checking;
}

// One pass is enough because the renames come in the order made. Swapping A and B through T (A to
// T, B to A, T to B) takes A to T and then to B, while B ends as A.
wxString NameAfterRenames(const wxString& name, const std::vector<AccountRename>& renames) {
    wxString current = name;
    for (const AccountRename& r : renames)
        if (r.from == current) current = r.to;
    return current;
}

AccountsFollowUp FollowUpAfterAccounts(const wxString& displayed, const wxString& deleted,
                                       const std::vector<AccountRename>& renames, const wxArrayString& names,
                                       bool redisplayAnyway) {
    AccountsFollowUp up;
    const wxString current = NameAfterRenames(displayed, renames);
    up.show = AccountToShowAfterList(current, deleted, names);
    // A rename alone also asks for a new display, since the name shown is then out of date.
    up.redisplay = redisplayAnyway || up.show.displayedGone || current != displayed;
    up.accountsButtonEnabled = names.size() > 1;
    return up;
}

std::optional<int64_t> LoanProjectedAfterLimit(const wxString& chosen, const wxString& displayed,
                                               const wxString& displayedType, const wxString& limitCentsText,
                                               int64_t balanceToDate) {
    if (chosen.empty() || chosen != displayed || displayedType != "Loan") return std::nullopt;
    wxLongLong_t limit = 0;
    // Empty text or text that is not a whole number gives no projection, rather than one based on
    // a limit of 0.
    if (limitCentsText.empty() || !limitCentsText.ToLongLong(&limit)) return std::nullopt;
    return static_cast<int64_t>(limit) + balanceToDate;
}

NewYearItems NewYearItemsFor(const wxString& openLabel, const wxArrayString& yearLabels,
                             const wxString& currentLabel, bool followingFileExists, bool hasActiveAccount) {
    NewYearItems items;
    items.label = FollowingYearLabel(openLabel);
    const int open = yearLabels.Index(openLabel, true);
    // Both items stay disabled here, but the label may already be filled when only the open year
    // is not in the list.
    if (items.label.empty() || open == wxNOT_FOUND) return items;
    if (followingFileExists) {
        items.updateEnabled = hasActiveAccount;
        return items;
    }
    int target = 0, targetLast = 0, current = 0, currentLast = 0;
    const bool newest = open == static_cast<int>(yearLabels.size()) - 1;
    // With a current year of 2024, a target of 2025 passes (2025 <= 2025) and 2026 does not.
    items.creationEnabled = newest && YearsFromLabel(items.label, target, targetLast) &&
                            YearsFromLabel(currentLabel, current, currentLast) && target <= current + 1;
    return items;
}
