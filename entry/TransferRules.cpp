/*
 * Prepares a payment from one account to another by filling a TransferPlan, and writes nothing to
 * the database. TransferTargets narrows the cash accounts, the caller's TransferChoices supplies
 * the answers, and PlanTo fills the accounts' side before the category is settled. PrepareTransfer
 * works the category out from the account types and the start, while PreparePaidOut is handed the
 * paying side's category.
 */
#include "entry/TransferRules.h"

#include "entry/EntryContext.h"
#include "entry/TransactionEntryQueries.h"

#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const kInvestment = wxTRANSLATE("Investment");

} // namespace

wxArrayString TransferTargets(wxSQLite3Database& yearDb, const wxString& ownAccount,
                              const wxArrayString& cashAccounts) {
    // Prepared once and bound again for each account. An account without a ComptesCourants row, or
    // with a null Type (NOT IN then gives null), yields no row and is left out.
    wxSQLite3Statement type = yearDb.PrepareStatement(
        "SELECT 1 FROM ComptesCourants WHERE Compte = ? AND Type NOT IN ('Stocks', 'Consolidation')");
    wxArrayString targets;
    for (const wxString& account : cashAccounts) {
        if (account == ownAccount) continue;
        type.Bind(1, account);
        {
            // The inner block destroys the result set before the statement is reset and bound to
            // the next account.
            wxSQLite3ResultSet rs = type.ExecuteQuery();
            if (rs.NextRow()) targets.Add(account);
        }
        type.Reset();
    }
    return targets;
}

namespace {

// The accounts' side of a plan: `ownAccount` pays `chosen` through `instrument`.
TransferPlan PlanTo(const wxString& ownAccount, const wxString& chosen, const wxString& instrument) {
    TransferPlan plan;
    plan.thirdParty = chosen;
    plan.instrument = instrument;
    plan.twinAccount = chosen;
    plan.twinInstrument = kTransferReceived;
    plan.twinThirdParty = ownAccount;
    return plan;
}

// Into a Life Insurance account, the object of the money gives the credited side's investment
// category, which the file may lack; "" when the object is unanswered.
wxString InvestmentCategory(TransferChoices& choices) {
    wxString object;
    if (!choices.ChooseLifeInsuranceObject(object) || object.empty()) return wxString();
    return wxGetTranslation(kInvestment) + ":" + object;
}

} // namespace

std::optional<TransferPlan> PrepareTransfer(wxSQLite3Database& yearDb, const wxString& ownAccount,
                                            const wxString& ownType, const wxArrayString& cashAccounts,
                                            TransferChoices& choices, TransferStart start) {
    const wxArrayString offered = TransferTargets(yearDb, ownAccount, cashAccounts);
    wxString chosen;
    // The answer must match an offered name, case included; another name ends the run like an
    // abandoned choice.
    if (!choices.ChooseReceivingAccount(offered, chosen) || offered.Index(chosen, true) == wxNOT_FOUND)
        return std::nullopt;

    TransferPlan plan = PlanTo(ownAccount, chosen, kTransferSent);
    if (CashAccountType(yearDb, chosen) == "Life Insurance") {
        const wxString investment = InvestmentCategory(choices);
        // The plan goes back with its accounts and instruments filled but its three category
        // fields empty.
        if (investment.empty()) return plan;
        plan.twinCategory = investment;
        plan.newCategory = investment;
        plan.category =
            start == TransferStart::CategoryTree ? wxGetTranslation(kAccountTransferTerm) : investment;
        return plan;
    }
    if (ownType == "Loan") {
        plan.category = wxGetTranslation(kLoanTransferTerm);
    } else {
        plan.category = wxGetTranslation(kAccountTransferTerm);
    }
    plan.twinCategory = plan.category;
    return plan;
}

std::optional<TransferPlan> PreparePaidOut(wxSQLite3Database& yearDb, const wxString& ownAccount,
                                           const wxArrayString& offered, const wxString& instrument,
                                           const wxString& category, TransferChoices& choices) {
    wxString chosen;
    if (!choices.ChooseReceivingAccount(offered, chosen) || chosen.empty()) return std::nullopt;
    TransferPlan plan = PlanTo(ownAccount, chosen, instrument);
    plan.category = category;
    if (CashAccountType(yearDb, chosen) == "Life Insurance") plan.newCategory = InvestmentCategory(choices);
    // Without an investment category both sides share `category`. With "Investment:New funds
    // deposited", the credited side takes that and the paying side keeps `category`.
    plan.twinCategory = plan.newCategory.empty() ? category : plan.newCategory;
    return plan;
}
