/*
 * Turns balances in cents and account settings into the texts shown above a statement. The
 * functions keep no state: they work from their arguments and the current translations. Balances
 * go through BalanceText, so they follow the separator setting passed in.
 */
#include "statement/StatementHeader.h"

#include "common/Amounts.h"

#include <wx/intl.h>

const char* const kProvisionalBalancePlaceholder = "----------";

bool IsSavingsLoanType(const wxString& accountType) {
    return accountType == "Loan" || accountType == "Savings" || accountType == "Life Insurance";
}

namespace {

// A balance is always a number: a zero one reads "0,00".
BalanceCell Cell(int64_t cents, bool comma) {
    return BalanceCell{BalanceText(cents, comma), cents < 0};
}

} // namespace

// The second cell is the difference between the other two: 10000 to date and 7500 projected give
// -2500, marked negative, then 7500. A life insurance leaves both middle cells at their defaults,
// empty and not negative. The placeholder sets the text alone, so it is not marked negative
// either.
BalanceCells ComputeBalanceCells(const wxString& accountType, int64_t balanceToDate, int64_t projectedBalance,
                                 int64_t reconciledBalance, bool comma, bool realOpeningBalance) {
    BalanceCells cells;
    cells.first = Cell(balanceToDate, comma);
    if (accountType == "Life Insurance") {
        cells.middleHeadingsEnabled = false;
    } else {
        cells.second = Cell(projectedBalance - balanceToDate, comma);
        cells.third = Cell(projectedBalance, comma);
    }
    if (realOpeningBalance)
        cells.fourth = Cell(reconciledBalance, comma);
    else
        cells.fourth.text = kProvisionalBalancePlaceholder;
    return cells;
}

// The "%" is a plain marker for Replace, not a format sign, so a translation must keep it to show
// the opening balance.
wxString BalanceHintText(int64_t openingBalance, bool comma) {
    wxString first = _("(*) Year start balance (%) - Debits + Credits up to today");
    first.Replace("%", BalanceText(openingBalance, comma));
    return first + "\n" + RightClickHintText();
}

wxString RightClickHintText() {
    return _("Right click:\nSingle row: Reconcile/unreconcile (in 'Rec' col), Modify, Delete/Move\nMultiple "
             "selected "
             "rows: Calculate total");
}

bool IsAssociationExercise(int startMonth, int endMonth) {
    return !(startMonth == 1 && endMonth == 12);
}

wxString ExerciseCaption(const wxString& yearLabel, int startMonth, int endMonth,
                         const wxArrayString& monthNames) {
    if (!IsAssociationExercise(startMonth, endMonth)) return yearLabel;
    // The list is indexed by the month itself, so entry 0 is never used. A month outside the list
    // gives an empty name instead of a read past the array.
    auto name = [&monthNames](int month) {
        return month >= 1 && month < static_cast<int>(monthNames.size()) ? monthNames[month] : wxString();
    };
    // The label is cut by position: characters 0 to 3 are the first year and 5 to 8 the second,
    // with one separator between them.
    return name(startMonth) + " " + yearLabel.Left(4) + " - " + name(endMonth) + " " + yearLabel.Mid(5, 4);
}

wxString BuildOtherYearMessage(int firstYear, int lastYear, const wxString& languageCode) {
    wxString message = _("For transactions in another *\nload that * (Menu Year)");
    const bool calendarYear = firstYear == lastYear;
    // Replace changes every star, so the chosen word lands in both places of the message. This
    // comes before the French articles are adjusted.
    message.Replace("*", calendarYear ? _("year") : _("exercise"));
    // "exercice" is masculine where "année" is feminine.
    if (!calendarYear && languageCode == "fr") {
        message.Replace("une", "un");
        message.Replace("cette", "cet");
    }
    return message;
}

wxString BalancesBoxTitle(bool realOpeningBalance) {
    return realOpeningBalance ? _("Balances") : _("Provisional balances");
}

CashHeaderCaptions ComputeCashHeaderCaptions(const wxString& account, const wxString& displayedType,
                                             bool realOpeningBalance, bool active) {
    CashHeaderCaptions c;
    c.boxTitle = BalancesBoxTitle(realOpeningBalance);
    if (!realOpeningBalance) c.fourthValue = kProvisionalBalancePlaceholder;
    c.firstHeading = displayedType == "Life Insurance" ? wxString("Initial") : _("Engaged*");
    // An empty account name stays empty, so the suffix does not stand alone when no account is
    // shown.
    c.accountName = active || account.empty() ? account : account + _(" (Inactive)");
    return c;
}

wxString AssociatedAccountTitle(const wxString& associatedAccount, int64_t balance, const wxString& currency,
                                bool comma) {
    // Both markers are looked for in the translated text, so a translation must keep them letter
    // for letter.
    wxString balancePart = _(" - balance: A*mount (C*urrency)");
    balancePart.Replace("A*mount", BalanceText(balance, comma));
    balancePart.Replace("C*urrency", currency);
    return "(" + _("Associated current account: ") + associatedAccount + balancePart + ")";
}

wxString SearchExplanation(const wxString& accountType) {
    // Share operations have share names where cash rows have third parties, and no notes searched.
    if (accountType == "Stocks") return _("In Share name, Amounts,\n(full or partial)");
    return _("In Parties, Amounts,\nNotes, (full or partial)");
}
