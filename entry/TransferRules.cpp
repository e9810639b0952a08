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
    wxSQLite3Statement type = yearDb.PrepareStatement(
        "SELECT 1 FROM ComptesCourants WHERE Compte = ? AND Type NOT IN ('Stocks', 'Consolidation')");
    wxArrayString targets;
    for (const wxString& account : cashAccounts) {
        if (account == ownAccount) continue;
        type.Bind(1, account);
        {
            wxSQLite3ResultSet rs = type.ExecuteQuery();
            if (rs.NextRow()) targets.Add(account);
        }
        type.Reset();
    }
    return targets;
}

std::optional<TransferPlan> PrepareTransfer(wxSQLite3Database& yearDb, const wxString& ownAccount,
                                            const wxString& ownType, const wxArrayString& cashAccounts,
                                            TransferChoices& choices, TransferStart start) {
    const wxArrayString offered = TransferTargets(yearDb, ownAccount, cashAccounts);
    wxString chosen;
    if (!choices.ChooseReceivingAccount(offered, chosen) || offered.Index(chosen, true) == wxNOT_FOUND)
        return std::nullopt;

    TransferPlan plan;
    plan.thirdParty = chosen;
    plan.instrument = kTransferSent;
    plan.twinAccount = chosen;
    plan.twinInstrument = kTransferReceived;
    plan.twinThirdParty = ownAccount;

    if (CashAccountType(yearDb, chosen) == "Life Insurance") {
        wxString object;
        if (!choices.ChooseLifeInsuranceObject(object) || object.empty()) return plan;
        plan.twinCategory = wxGetTranslation(kInvestment) + ":" + object;
        plan.newCategory = plan.twinCategory;
        plan.category = start == TransferStart::CategoryTree ? wxGetTranslation(kAccountTransferTerm)
                                                              : plan.twinCategory;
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
    TransferPlan plan;
    plan.thirdParty = chosen;
    plan.instrument = instrument;
    plan.category = category;
    plan.twinAccount = chosen;
    plan.twinInstrument = kTransferReceived;
    plan.twinThirdParty = ownAccount;
    plan.twinCategory = category;
    if (CashAccountType(yearDb, chosen) == "Life Insurance") {
        wxString object;
        if (choices.ChooseLifeInsuranceObject(object) && !object.empty()) {
            plan.twinCategory = wxGetTranslation(kInvestment) + ":" + object;
            plan.newCategory = plan.twinCategory;
        }
    }
    return plan;
}
