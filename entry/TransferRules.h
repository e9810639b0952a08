// Turning a transaction into the paying side of an account-to-account transfer: the receiving
// account, the transfer category, and the corresponding transaction the recording then writes.
#pragma once

#include <optional>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The dialog's answers to the choices of a transfer. Each returns false when the user abandons.
class TransferChoices {
public:
    virtual ~TransferChoices() = default;
    // The receiving account among `offered` (the other cash accounts).
    virtual bool ChooseReceivingAccount(const wxArrayString& offered, wxString& chosen) = 0;
    // The object of money credited to a Life Insurance account: the label of the chosen choice,
    // "New funds deposited" or "Reimbursement of advanced funds" as shown.
    virtual bool ChooseLifeInsuranceObject(wxString& label) = 0;
};

// A prepared transfer: the paying side's fields and the corresponding transaction.
struct TransferPlan {
    wxString thirdParty; // the receiving account, the paying side's third party
    wxString instrument; // "Transfer sent"
    wxString category;   // the transfer category, as the category field shows it
    wxString twinAccount;
    wxString twinInstrument; // "Transfer received"
    wxString twinThirdParty; // the paying account
    wxString twinCategory;
};

// The cash accounts a transfer from `ownAccount` may go to: the others of `cashAccounts` that are
// neither share nor consolidated accounts, in list order.
wxArrayString TransferTargets(wxSQLite3Database& yearDb, const wxString& ownAccount,
                              const wxArrayString& cashAccounts);

// Asks for the receiving account (and, into a Life Insurance account, the object of the money) and
// returns the plan; a new "Investment:…" category is added to Categories once, inside the caller's
// transaction. Nothing when the user abandons a choice: the dialog then keeps the fields and the
// transfer it had before this run, so no corresponding row is ever written without a category.
std::optional<TransferPlan> PrepareTransfer(wxSQLite3Database& yearDb, const wxString& ownAccount,
                                            const wxString& ownType, const wxArrayString& cashAccounts,
                                            TransferChoices& choices);
