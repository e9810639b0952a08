// The shortlist of the third parties used most, offered by the transaction dialog: rebuilt from
// the counts of the open and the previous year, stored in MostUsedTiers of the yearly database,
// and rebuilt by the opening of the data once a month.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Least count for the in-memory shortlist, and for a row of MostUsedTiers.
constexpr int kShortlistMinimumCount = 3;
constexpr int kStoredShortlistMinimumCount = 10;

// Counts the transactions of each third party that has debits in the open year, or debits in the
// previous year's file dated from this month of last year on; a third party with a pending debit is
// left out. Every transaction of a candidate counts, debits and credits of any date. The shortlist
// receives the candidates counted at least 3 times, highest count first (equal counts by name);
// MostUsedTiers is rewritten with those counted at least 10 times; the month is recorded in
// LastShortlistUpdateMonth of the general database. The table is rewritten in one transaction and
// the shortlist refilled in place only after it committed; a database error throws
// wxSQLite3Exception with the table and the shortlist as they were, unless only the month could not
// be recorded afterwards: `listWritten`, when given, tells the two apart (true once the table and
// the shortlist are the new ones).
void RebuildMostUsedTiers(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                          const wxString& openYearFile, wxArrayString& shortlist, int month, int year,
                          bool* listWritten = nullptr);

// The month of the last rebuild (1 to 12), 0 when none is recorded.
int ReadLastShortlistUpdateMonth(wxSQLite3Database& generalDb);
// True when MostUsedTiers holds a row.
bool HasStoredShortlist(wxSQLite3Database& yearDb);
// Empties the shortlist and fills it with the third parties of MostUsedTiers in table order.
void LoadStoredShortlist(wxSQLite3Database& yearDb, wxArrayString& shortlist);

// What the opening does with the shortlist.
enum class ShortlistAction {
    Load,           // read MostUsedTiers as it stands
    Rebuild,        // nothing stored: rebuild without a word
    RebuildAndTell, // a new month: rebuild and say so
};
ShortlistAction DecideShortlistAction(bool tableHasRows, int storedMonth, int todayMonth,
                                      size_t thirdPartyCount, size_t shortlistCount);

// Takes the shortlist's entry at `index` out of MostUsedTiers and then out of the shortlist. False
// when there is no such entry; a database error throws wxSQLite3Exception with both as they were.
bool DeleteMostUsedTier(wxSQLite3Database& yearDb, wxArrayString& shortlist, size_t index);
// Takes one third party off the shortlist: its MostUsedTiers row is deleted (name bound, in a
// transaction of its own or a savepoint of the one open), then the name leaves `shortlist`. A
// database error throws wxSQLite3Exception and leaves both as they were.
void RemoveMostUsedTier(wxSQLite3Database& yearDb, wxArrayString& shortlist, const wxString& thirdParty);
