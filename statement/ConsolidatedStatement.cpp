/*
 * Takes the group's rows of ComptesConsolides, cuts the prefix off to get the member names, then
 * looks up each member's settings for the summed opening and the statement days.
 */
#include "statement/ConsolidatedStatement.h"

#include "statement/CashAccount.h"

#include <wx/wxsqlite3.h>

ConsolidatedMembers ReadConsolidatedMembers(wxSQLite3Database& yearDb, const wxString& consolidatedAccount) {
    ConsolidatedMembers result;
    const wxString prefix = consolidatedAccount + ":";
    // Unlike LIKE, substr with = takes "%" and "_" in an account name literally and minds letter
    // case.
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT CompteConsolide FROM ComptesConsolides WHERE substr(CompteConsolide, 1, length(?)) = ?");
    st.Bind(1, prefix);
    st.Bind(2, prefix);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
        const wxString member = rs.GetAsString(0).Mid(prefix.length());
        if (member.empty()) continue;
        result.members.push_back(member);
    }
    for (const wxString& member : result.members) {
        // A member without a ComptesCourants row adds 0 and day 0, so both lists keep equal
        // length.
        const CashAccountSettings settings = ReadCashAccountSettings(yearDb, member);
        result.openingBalance += settings.openingBalance;
        result.statementDays.push_back(settings.statementDay);
    }
    return result;
}
