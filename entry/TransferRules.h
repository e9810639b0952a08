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
    // The transfer category, as the category field shows it; "" when none was chosen (the object
    // of a Life Insurance credit left unanswered): the field keeps the category the user gives.
    wxString category;
    wxString twinAccount;
    wxString twinInstrument; // "Transfer received"
    wxString twinThirdParty; // the paying account
    wxString twinCategory;   // "" for the paying side's category as recorded
    // A category the file may lack (the "Investment:…" one of a Life Insurance object): the caller
    // adds it to Categories inside its own transaction, as one of its writes before OK.
    wxString newCategory;
};

// The cash accounts a transfer from `ownAccount` may go to: the others of `cashAccounts` that are
// neither share nor consolidated accounts, in list order.
wxArrayString TransferTargets(wxSQLite3Database& yearDb, const wxString& ownAccount,
                              const wxArrayString& cashAccounts);

// How the user started the transfer: a run started by picking "Account to account transfer" among
// the categories keeps that category on the paying side even into Life Insurance, whose investment
// category then goes to the receiving side only.
enum class TransferStart { Button, CategoryTree };

// Asks for the receiving account (and, into a Life Insurance account, the object of the money) and
// returns the plan; it only reads, and leaves the new "Investment:…" category to the caller
// (TransferPlan::newCategory). Nothing when the user abandons the account: the dialog then keeps the fields and the
// transfer it had before this run. An unanswered object keeps the account chosen but no category
// (see TransferPlan), so the corresponding row never goes without one nor with an earlier run's.

std::optional<TransferPlan> PrepareTransfer(wxSQLite3Database& yearDb, const wxString& ownAccount,
                                            const wxString& ownType, const wxArrayString& cashAccounts,
                                            TransferChoices& choices, TransferStart start = TransferStart::Button);

// A payment paid out of the account into another (an instrument that names no account, picked in
// the instrument list): the user names the account credited among `offered`, and into a Life
// Insurance account the object of the money, whose "Investment:…" category then goes on the
// credited side only (TransferPlan::newCategory, for the caller to add). `category` is the paying
// side's. Nothing when the user names no account.
std::optional<TransferPlan> PreparePaidOut(wxSQLite3Database& yearDb, const wxString& ownAccount,
                                           const wxArrayString& offered, const wxString& instrument,
                                           const wxString& category, TransferChoices& choices);
