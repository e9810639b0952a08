// The texts above the statement: the balances and their colours, the hint under them, the
// exercise caption, the captions that depend on the account, and the message about other years.
#pragma once

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

// What the fourth balance shows while the opening balances are provisional.
extern const char* const kProvisionalBalancePlaceholder; // "----------"

// True for the types shown by the savings-and-loan display ("Loan", "Savings", "Life Insurance").
bool IsSavingsLoanType(const wxString& accountType);

struct BalanceCell {
    wxString text;         // "0,00" (or "0.00") for 0; empty where the account has no such value
    bool negative = false; // shown in red
};

// The four values of the "Balances" box: the balance to date (a), b - a ("To come" or "Limit"),
// b ("Projected" or "Available") and the reconciled balance (c). A "Life Insurance" account shows
// neither the second nor the third value and greys their headings. While the opening balance is
// provisional the fourth value is the placeholder.
struct BalanceCells {
    BalanceCell first, second, third, fourth;
    bool middleHeadingsEnabled = true;
};
BalanceCells ComputeBalanceCells(const wxString& accountType, int64_t balanceToDate, int64_t projectedBalance,
                                 int64_t reconciledBalance, bool comma, bool realOpeningBalance = true);

// The blue text under the box, which explains the first balance; the opening balance is written
// with the preferred separator, 0 as "0,00".
wxString BalanceHintText(int64_t openingBalance, bool comma);
// Its second part alone, what the right click does: the hint of a share statement, which shows no
// balance of its own.
wxString RightClickHintText();

// True when the fiscal year does not run from January to December.
bool IsAssociationExercise(int startMonth, int endMonth);
// The year label for a calendar year; otherwise "September 2023 - August 2024" (month names from
// the 13-entry month list, whose index is the month) for the label "2023-2024".
wxString ExerciseCaption(const wxString& yearLabel, int startMonth, int endMonth,
                         const wxArrayString& monthNames);

// The message the transaction dialog gives for a date outside the open base: "year" when the
// fiscal year is a calendar year, "exercise" otherwise (with the French articles agreed).
wxString BuildOtherYearMessage(int firstYear, int lastYear, const wxString& languageCode);

// "Balances", or "Provisional balances" while the opening balances are provisional.
wxString BalancesBoxTitle(bool realOpeningBalance);

// The captions of a cash account's header.
struct CashHeaderCaptions {
    wxString boxTitle;     // "Balances", or "Provisional balances"
    wxString fourthValue;  // empty, or the placeholder
    wxString firstHeading; // "Engaged*", or "Initial" for a life insurance
    wxString accountName;  // the account, with " (Inactive)" for an inactive one
};
CashHeaderCaptions ComputeCashHeaderCaptions(const wxString& account, const wxString& displayedType,
                                             bool realOpeningBalance, bool active);

// The title of a share account's header: its associated current account and that account's
// balance, written with the preferred separator, 0 as "0,00".
wxString AssociatedAccountTitle(const wxString& associatedAccount, int64_t balance, const wxString& currency,
                                bool comma);
// The explanation under the search box: share accounts are searched by share name, without notes.
wxString SearchExplanation(const wxString& accountType);
