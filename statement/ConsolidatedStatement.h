// A consolidated account groups cash accounts: its statement lists their rows together, read-only,
// from one opening balance, the sum of theirs.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

struct ConsolidatedMembers {
    std::vector<wxString> members;  // in the order of ComptesConsolides
    std::vector<int> statementDays; // each member's JourReleve, in the same order
    int64_t openingBalance = 0;     // the members' SoldeInitial summed, cents
};

// The members of the consolidated account: the rows of ComptesConsolides that are exactly its name,
// ":" and a member name ("Family" does not collect "Family2:Joint"; the group row itself adds no
// member). Errors throw wxSQLite3Exception.
ConsolidatedMembers ReadConsolidatedMembers(wxSQLite3Database& yearDb, const wxString& consolidatedAccount);
