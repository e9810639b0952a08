// Reading stored transaction rows whole, the two sides of a transfer, composite groups, and the
// rules of the stored values (booking date of a card debit, stored form of a translated term).
#pragma once

#include "common/MovementInsert.h"

#include <optional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The whole row with that number, all fifteen columns; nothing when the table has no such row.
std::optional<MovementRow> ReadMovement(wxSQLite3Database& yearDb, MovementTable table,
                                        const wxString& ordinal);

// A row and the table it was found in.
struct LocatedMovement {
    MovementTable table = MovementTable::Posted;
    MovementRow row;
};

// True when the row is one side of an account-to-account transfer: "Transfer sent" or "Transfer
// received" with another account of the year as third party, whatever its category.
bool IsTransferRow(wxSQLite3Database& yearDb, const MovementRow& row);

// The other side of a transfer: the row with the account and third party swapped, the other
// transfer instrument, the same operation date and amount. Looked for in Mouvements first, then in
// MouvementsEnAttente; nothing when the row is no transfer or its other side is gone.
std::optional<LocatedMovement> FindCorrespondingTransaction(wxSQLite3Database& yearDb,
                                                            const MovementRow& row);
// The same, in one table only.
std::optional<MovementRow> FindCorrespondingIn(wxSQLite3Database& yearDb, const MovementRow& row,
                                               MovementTable table);

// A composite amount: its group row and its items, in number order.
struct CompositeGroup {
    std::optional<MovementRow> head; // Nature "Global"
    std::vector<MovementRow> items;  // Nature "Detail", "Multi", or "Split" for the halves of a split item
};
// The rows of `account` in `table` with the composite reference in Note and a group nature.
CompositeGroup LoadCompositeGroup(wxSQLite3Database& yearDb, MovementTable table, const wxString& account,
                                  const wxString& reference);
// Deletes the group row and every item of that group; returns the number of rows deleted. Runs
// inside the caller's transaction; errors throw wxSQLite3Exception.
int DeleteCompositeGroup(wxSQLite3Database& yearDb, MovementTable table, const wxString& account,
                         const wxString& reference);

// Booking date of a card debit made on `operationDate` ("YYYY-MM-DD"): the debit day of the same
// month when the day is at most the cutoff day, else of the next month (December goes to January).
// A debit day of 99, or one the month lacks, gives the month's real last day (2024-02-29). A cutoff
// of "0" (immediate debit), or a text that is not a date, gives the operation date.
wxString CardAccountingDate(const wxString& operationDate, const wxString& cutoffDay,
                            const wxString& debitDay);

// The booking date of a row of `account` with that instrument: the card rule above for "Card
// debit" (the account's days read from ComptesCourants), the operation date otherwise.
wxString BookingDateFor(wxSQLite3Database& yearDb, const wxString& account, const wxString& instrument,
                        const wxString& operationDate);

// The stored form of a term shown translated: the English term at the position of `text` in the
// translated list, or `text` unchanged when it is not there. Null lists leave the text unchanged.
wxString StoredTerm(const wxString& text, const wxArrayString* translated, const wxArrayString* english);
// The other way: what the user reads for a stored term, its translation in the term lists (DBTerms
// of the open year), else the catalog's.
wxString TermLabel(const wxString& stored, const wxArrayString* translated, const wxArrayString* english);
