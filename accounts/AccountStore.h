// Reading and storing one account of the yearly database: a share account ("Stocks") in
// ComptesTitres, any other type in ComptesCourants, and every account in TousLesComptes.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// What the account dialog reads when it opens. Errors throw wxSQLite3Exception.
wxString LookUpAccountType(wxSQLite3Database& yearDb, const wxString& account);
// The stored names of the account types, in table order; "Stocks" only when asked for (a share
// account needs a current account to exist first).
wxArrayString LoadAccountTypes(wxSQLite3Database& yearDb, bool includeStocks);

// The columns of a cash account that the dialog shows, as text.
struct StoredCashAccount {
    wxString compte, soldeInitial, cardCutoffDay, cardDebitDay, type, etablissement, numeroDeCompte,
        modifiable, jourReleve, rankInstrument, rankDateOperation, rankMontant, monthStartOfExercise,
        monthEndOfExercise, numGL, nCarte, currency, authorizedLimit;
};
// The columns of a share account that the dialog shows.
struct StoredShareAccount {
    wxString compte, type, etablissement, numeroDeCompte, modifiable, compteAssocie;
};
// False when the account has no row in its table.
bool LoadCashAccount(wxSQLite3Database& yearDb, const wxString& account, StoredCashAccount& out);
bool LoadShareAccount(wxSQLite3Database& yearDb, const wxString& account, StoredShareAccount& out);

// The dialog's fields when OK is pressed, as the user left them.
struct AccountEntry {
    wxString name;
    wxString typeName; // stored form, or a translated form found in the term lists
    wxString bank, accountNumber, associatedAccount, currency;
    wxString balanceText, limitText;
    bool commaSeparator = true;
    wxString cardCutoffDay;
    wxString cardDebitDay;
    bool debitMonthEnd = false;
    wxString statementDay;
    bool statementMonthEnd = false;
    wxString rankInstrument = "1", rankDateOperation = "2", rankMontant = "3";
    wxString monthStart = "1", monthEnd = "12";
    bool memberCards = false;
    bool ledger = false;
    bool active = true;
};

struct AccountStoreRequest {
    bool isExisting = false;
    wxString storedName; // the account being modified
    AccountEntry entry;
    // Values read when the dialog opened on an existing account; the one of its kind is used.
    StoredCashAccount storedCash;
    StoredShareAccount storedShare;
    // Parallel English and translated term lists; may be null.
    const wxArrayString* englishTerms = nullptr;
    const wxArrayString* translatedTerms = nullptr;
};

enum class StorePath { NewShare, ShareUpdate, ShareRename, NewCash, CashUpdate, CashRename };
enum class StoreOutcome {
    Stored,
    NothingChanged, // an update with no changed field: nothing written
    NameTaken,      // another account bears the name: nothing written
    Failed,         // rolled back: nothing written
};
struct StoreResult {
    StorePath path = StorePath::NewCash;
    StoreOutcome outcome = StoreOutcome::Failed;
    wxString storedType;
    wxString name;  // the account's name once stored
    long rank = -1; // rank given to a new account
    wxString error; // the database's message after a failure
};

// Writes the account in one transaction on the yearly database: a new account, an update of the
// changed columns, or a rename that carries the new name into every row that names the account.
// Every value is bound. Any database error rolls everything back and gives Failed.
StoreResult StoreAccount(wxSQLite3Database& yearDb, const AccountStoreRequest& request);

// The source text of the message that says what a failed store did not do.
const char* StoreFailureMessage(StorePath path);

// The frame's in-memory account lists, edited in place; a null list is left alone.
struct AccountLists {
    wxArrayString* names = nullptr; // every account, in rank order
    wxArrayString* types = nullptr; // parallel to names
    wxArrayString* cash = nullptr;
    wxArrayString* shares = nullptr;
};
// Mirrors a stored account into the lists: a new account is appended, a renamed one keeps its
// place (its rank did not change). Call it only for an outcome of Stored.
void ApplyStoreToLists(const StoreResult& result, const wxString& oldName, AccountLists& lists);
