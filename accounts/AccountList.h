// The accounts of the open year as a list: their display order, the deletion of an account with
// its checks, and the stored rows of a consolidated account.
#pragma once

#include "accounts/AccountStore.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

enum class DeleteOutcome {
    Deleted,
    HasTransactions, // rows or links still name the account: nothing written
    Failed,          // rolled back: nothing written
};
struct DeleteAccountResult {
    DeleteOutcome outcome = DeleteOutcome::Failed;
    wxString type;                          // the stored type of the account
    std::vector<wxString> removedGroupRows; // a consolidated account's own rows, as they were stored
    wxString error;                         // the database's message after a failure
};
extern const char* const kAccountHasTransactionsMessage;
extern const char* const kConsolidatedDeletedMessage; // "%" stands for the name

// True while something still needs the account: a row in Mouvements or MouvementsEnAttente; for a
// share account a row in MouvementsTitres; for a cash account a share account it is associated with.
bool AccountHasTransactions(wxSQLite3Database& yearDb, const wxString& account, const wxString& type);

// Deletes the account in one transaction: its own row (a consolidated account its group rows),
// its TousLesComptes row, then gives the remaining accounts the ranks 0, 1, 2... in their order.
// Refused with HasTransactions while AccountHasTransactions holds.
DeleteAccountResult DeleteAccount(wxSQLite3Database& yearDb, const wxString& account);

// Deletes a consolidated account's rows (its members, then its own row) and its TousLesComptes row
// (accountRows: how many went), and renumbers the others, inside the caller's transaction. Returns
// the group rows deleted.
std::vector<wxString> DeleteConsolidatedAccount(wxSQLite3Database& yearDb, const wxString& account,
                                                int& accountRows);

// Gives TousLesComptes the ranks 0, 1, 2... in its present order. Runs inside the caller's
// transaction when there is one.
void RenumberAccountRanks(wxSQLite3Database& yearDb);

// Stores the order: account i gets rank i in TousLesComptes and in its own table, in one
// transaction. False with the database's message after a failure (the old order stays).
bool ApplyAccountOrder(wxSQLite3Database& yearDb, const wxArrayString& order, wxString& error);

// The rows of one group among stored group rows: the row equal to the name and the member rows
// that begin with the name and ":". "Family" never takes the rows of "Family2".
wxArrayString RowsOfGroup(const wxArrayString& rows, const wxString& group);
// The same, read from ComptesConsolides.
wxArrayString ConsolidatedAccountRows(wxSQLite3Database& yearDb, const wxString& account);

// The frame's lists after an account was deleted; the type list stays parallel to the names.
void RemoveAccountFromLists(const wxString& account, AccountLists& lists);

// The frame's lists put in the applied order; the type list follows its names.
void ApplyOrderToLists(const wxArrayString& order, AccountLists& lists);

// What the main window shows after the account list: the account it showed, unless that one is
// no longer an account (deleted, or renamed), in which case the candidates are all the accounts
// in order, the first that can be shown being taken.
struct AccountToShow {
    bool displayedGone = false;
    bool noneLeft = false;
    wxArrayString candidates;
};
AccountToShow AccountToShowAfterList(const wxString& displayed, const wxString& deleted,
                                     const wxArrayString& names);

// The order edited in the account list: moves of the selected entry, and which moves are possible.
class AccountOrder {
public:
    explicit AccountOrder(const wxArrayString& names = wxArrayString()) : m_names(names) {}

    const wxArrayString& Names() const { return m_names; }
    int Selection() const { return m_selection; }
    bool Changed() const { return m_changed; }

    void Select(int index);
    // An entry that reaches the first (or last) place is left unselected: a further move would
    // have nothing to act on.
    void MoveUp();
    void MoveDown();
    bool CanMoveUp() const { return m_selection > 0; }
    bool CanMoveDown() const {
        return m_selection >= 0 && m_selection + 1 < static_cast<int>(m_names.size());
    }
    // Follows the stored accounts after an addition, a rename or a deletion: accounts gone are
    // removed, new ones appended, the others keep the order the user gave them; nothing selected.
    void SyncWith(const wxArrayString& names);
    // A renamed account keeps its place.
    void Rename(const wxString& from, const wxString& to);

private:
    wxArrayString m_names;
    int m_selection = -1;
    bool m_changed = false;
};
