// The list of shares kept in the general database (Titres), with the currencies and exchanges
// offered for them: the writes of the share list window, each in a transaction of its own and
// with every value bound.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;
struct GeneralDatabaseState;

struct ShareRow {
    long long rowid = 0;
    wxString name;
    wxString exchange;
    wxString isinCode;
    wxString exchangeCode;
    wxString currency;
};

// What the user typed for a share.
struct ShareEntry {
    wxString name;
    wxString exchange;
    wxString isinCode;
    wxString exchangeCode;
    wxString currency;
};

// Every share of Titres in name order.
std::vector<ShareRow> ReadShareRows(wxSQLite3Database& generalDb);
// The short names of Exchanges in order.
wxArrayString ReadExchangeNames(wxSQLite3Database& generalDb);
wxArrayString ReadCurrencies(wxSQLite3Database& generalDb);

// The entry as it is stored: name and ISIN code in upper case, blanks around every field dropped.
ShareEntry NormalisedShareEntry(const ShareEntry& entry);
// What makes an entry unusable for a page address: an ISIN that is not 12 letters and digits for
// a "Euronext" share, an exchange code holding "/", "?", "#", "%" or a blank. Empty when fine.
wxString ShareEntryProblem(const ShareEntry& entry);

// True when Titres holds the name (compared as stored, in upper case), another row than the one
// given (0: any row).
bool ShareNameTaken(wxSQLite3Database& generalDb, const wxString& name, long long exceptRowid = 0);

// Adds the share (normalised). Database errors throw wxSQLite3Exception and write nothing.
void InsertShare(wxSQLite3Database& generalDb, const ShareEntry& entry);

enum class ShareUse { Unused, Used, Unreadable };
// Whether any yearly file of the list (the general one, recognised by its name, left out) holds
// an operation of the share. A file that cannot be read proves nothing: Unreadable, named in
// unreadableFile.
ShareUse FindShareUse(const wxArrayString& databaseFiles, const wxString& dataFolderName,
                      const wxString& name, wxString* unreadableFile = nullptr);

enum class ShareChange { Changed, NameTaken, HasOperations, Unreadable, NotFound };
// Changes the share of that rowid. A new name is refused when another share has it or when the
// share has operations in a yearly file (they would lose their share).
ShareChange ModifyShare(wxSQLite3Database& generalDb, long long rowid, const ShareEntry& entry,
                        const wxArrayString& databaseFiles, const wxString& dataFolderName);

// Removes the share of that name. Database errors throw wxSQLite3Exception.
void DeleteShare(wxSQLite3Database& generalDb, const wxString& name);

enum class ListAddition { Added, AlreadyThere, Invalid };
// A currency is three letters A-Z (typed in any case, stored in upper case).
ListAddition AddCurrency(wxSQLite3Database& generalDb, const wxString& code);
// An exchange short name (trimmed, not empty); an exact duplicate is refused.
ListAddition AddExchange(wxSQLite3Database& generalDb, const wxString& shortName);

// After the share list changed: the main window's share catalog (every share, in name order), the
// held shares, and the availability of the two share reports, as the opening sets them.
void ReloadShareLists(wxSQLite3Database& generalDb, GeneralDatabaseState& state);
