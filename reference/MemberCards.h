// The members' cards of an association: each member who paid a fee in the open fiscal year gets
// a number, in the order of the first payments, stored with the third party.
#pragma once

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

struct MemberCard {
    wxString name;
    wxString card; // "2023-001": the year text, "-", the number on three digits
};

// "2023-001" gives "001": the number the list shows.
wxString CardNumber(const wxString& card);

// Numbers the members from the membership fees (credits in the fee category, whatever its letter
// case) of the open year, in date order; a later payment of a member changes nothing. Cards of
// earlier years and the value 0 are cleared first, in the same transaction; the cards of the year
// stay. A card of the year held by a third party who paid no fee (its payment was deleted) keeps
// its number, and the numbering passes over it, so no two third parties ever hold one card.
// Returns the numbered members in their order. A database error throws wxSQLite3Exception with
// every card as it was.
std::vector<MemberCard> NumberMemberCards(wxSQLite3Database& yearDb, const wxString& yearText);

// The members of the year, those NumberMemberCards numbers, by name (column 0) or by card text
// (column 1): a card holder who paid no fee is not listed.
std::vector<MemberCard> SortedMemberCards(wxSQLite3Database& yearDb, int column);
