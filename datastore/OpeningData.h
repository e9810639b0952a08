// What the opening of the data reads from a yearly database beside the shared lists: the stored
// terms with their translation, the banks and the account to show first.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Both lists are emptied, then filled in parallel from DBTerms, ordered by the translated form: the
// English form and the form of the user's language. A language without its own column in DBTerms
// takes the English form.
void LoadTermLists(wxSQLite3Database& yearDb, const wxString& languageCode, wxArrayString& english,
                   wxArrayString& translated);

// The banks of the open year, by name, empty names left out. The list is emptied first, so that
// another base opened in the same run does not offer this one's banks.
void LoadBanks(wxSQLite3Database& yearDb, wxArrayString& banks);

// The account of Rank 0 and its type; false when the file has none.
bool AccountOfRankZero(wxSQLite3Database& yearDb, wxString& account, wxString& type);
// The stored type of an account, or an empty text when no account has that name.
wxString StoredAccountType(wxSQLite3Database& yearDb, const wxString& account);
// True when TousLesComptes lists an account of that name.
bool YearHoldsAccount(wxSQLite3Database& yearDb, const wxString& account);
// Rows of TousLesComptes.
int CountAccounts(wxSQLite3Database& yearDb);
// True when a cash account of the year is still active (Modifiable 'Y').
bool HasActiveCashAccount(wxSQLite3Database& yearDb);
