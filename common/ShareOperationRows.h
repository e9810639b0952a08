// A share operation's row as stored, read by the columns of ShareOperationRow, and what the yearly
// upgrade needs of it: the cash twins an earlier version's notes left unreachable by the deletion.
#pragma once

#include "common/ShareOperationValues.h"

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;
class wxSQLite3ResultSet;

// The columns of a share operation, in the order of ShareOperationRow.
extern const char* const kShareOperationColumns;
constexpr int kShareOperationColumnCount = 13;

// The row whose columns (kShareOperationColumns) the result set's first columns hold.
ShareOperationRow ShareOperationRowAt(wxSQLite3ResultSet& rs);

// A cash twin whose note still names the share as an earlier version stored it, before share names
// were put in capitals ("5 l'oréal" beside a purchase of 5 "L'ORÉAL"): the deletion of the operation,
// which looks for its twin by its note, would never find it.
struct CashTwinNoteRewrite {
    wxString cashOrdinal; // the cash row
    wxString note;        // the note the deletion looks for (CashTwinNote)
};
// A year's share operation as stored, with what its row's texts do not tell: the empty columns
// stored as NULL (an earlier version's dividends kept in the note leave Dividends NULL) and the
// current account its share account is associated with.
struct StoredShareOperation {
    ShareOperationRow row;
    bool dividendsNull = false;
    bool noteNull = false;
    wxString associatedAccount; // empty when the share account names none
};
// Every share operation of the year, in the order of their numbers, in one read of the table.
// Database errors throw wxSQLite3Exception.
std::vector<StoredShareOperation> ReadStoredShareOperations(wxSQLite3Database& yearDb);

// Such twins of the year: for each purchase, sale and dividend, in the order of their numbers,
// without its twin as the deletion looks for it (the associated current account's row with the
// operation's date, amount and note), the first row of that account with that date and amount whose
// note differs from the twin's note in the case of its letters only. A row is the twin of one
// operation at most; every other note is the user's text and is never given. Nothing in a year
// whose share accounts name no associated account. Database errors throw wxSQLite3Exception.
std::vector<CashTwinNoteRewrite> CashTwinsNamingAnEarlierShareName(wxSQLite3Database& yearDb);
// The same, for the year's operations already read (ReadStoredShareOperations): only the cash rows
// of the associated accounts on the operations' days are read, through the index of account and day.
std::vector<CashTwinNoteRewrite>
CashTwinsNamingAnEarlierShareName(wxSQLite3Database& yearDb,
                                  const std::vector<StoredShareOperation>& operations);

// What a read of the posted rows that is made anyway can ask for besides, so that the twins need no
// read of their own: the associated accounts, days and amounts of the operations that have a twin,
// each once. Every twin has its account, day and amount among them; empty lists when no operation has
// a twin.
struct CashTwinKeys {
    std::vector<wxString> accounts, days;
    std::vector<long long> amounts;
};
CashTwinKeys CashTwinKeysOf(const std::vector<StoredShareOperation>& operations);
// A posted row as the twins are looked for by: its amount as the integer SQLite reads it.
struct PostedCashRow {
    wxString ordinal, account, date, note;
    long long amount = 0;
};
// The twins to rewrite among `rows`: rows of any accounts and days, in the order of their numbers,
// holding at least every row of the keys (CashTwinKeysOf) with an amount.
std::vector<CashTwinNoteRewrite> CashTwinsAmong(const std::vector<StoredShareOperation>& operations,
                                                const std::vector<PostedCashRow>& rows);
