#include "reports/ReportScope.h"

const char* const kAllAccounts = "__AllAccounts__";

std::vector<wxString> ReportAccountsOf(const std::vector<wxString>& choice) {
    if (choice.size() == 1 && choice.front() == kAllAccounts) return {};
    return choice;
}

std::vector<wxString> GroupMembers(const wxArrayString& groupRows, const wxString& group) {
    std::vector<wxString> members;
    const wxString prefix = group + ":";
    for (const wxString& row : groupRows)
        if (row.StartsWith(prefix) && row.length() > prefix.length())
            members.push_back(row.Mid(prefix.length()));
    return members;
}
