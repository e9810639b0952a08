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

// Numbers the members from the fee payments (credits in `feeCategory`) of the open year, in date
// order; a later payment of a member changes nothing. Every card stored before is cleared first,
// in the same transaction, so no two third parties ever hold one number. Returns the numbered
// members in their order. A database error throws wxSQLite3Exception with every card as it was.
std::vector<MemberCard> NumberMemberCards(wxSQLite3Database& yearDb, const wxString& yearText,
                                          const wxString& feeCategory);

// The card holders, by name (column 0) or by card text (column 1).
std::vector<MemberCard> SortedMemberCards(wxSQLite3Database& yearDb, int column);
