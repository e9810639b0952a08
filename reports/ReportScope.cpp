/*
 * Turns the user's choice of accounts, categories or third parties into the list a report reads.
 * An empty list means everything, so a group without members still yields one entry.
 */
#include "reports/ReportScope.h"

const char* const kAllAccounts = "__AllAccounts__";

std::vector<wxString> ReportAccountsOf(const std::vector<wxString>& choice) {
    // The marker counts only when it stands alone; beside other names the list is returned
    // unchanged.
    if (choice.size() == 1 && choice.front() == kAllAccounts) return {};
    return choice;
}

std::vector<wxString> GroupMembers(const wxArrayString& groupRows, const wxString& group) {
    std::vector<wxString> members;
    // The colon keeps out the group's own row and longer group names: "Home:" does not match
    // "Homes:Rent".
    const wxString prefix = group + ":";
    for (const wxString& row : groupRows)
        if (row.StartsWith(prefix) && row.length() > prefix.length())
            members.push_back(row.Mid(prefix.length()));
    return members;
}

std::vector<CategoryChoice> ReportCategoriesOf(const wxString& choice, bool isGroup,
                                               const wxArrayString& categoryGroupRows) {
    if (choice.empty() || choice == "__AllCategories__") return {};
    if (!isGroup) return {ParseCategoryChoice(choice)};
    std::vector<CategoryChoice> choices;
    for (wxString member : GroupMembers(categoryGroupRows, choice)) {
        const bool sub = member.Find('.') != wxNOT_FOUND;
        // Only the first dot is replaced: "Food.Bread.Rye" becomes "Food:Bread.Rye". The test for
        // a sub-category comes first because it looks for that dot.
        member.Replace(".", ":", false);
        choices.push_back({member, !sub});
    }
    // A group without members chooses nothing: an empty list would widen it to every category.
    if (choices.empty()) choices.push_back({choice, false});
    return choices;
}

std::vector<wxString> ReportThirdPartiesOf(const wxString& choice, bool isGroup,
                                           const wxArrayString& thirdPartyGroupRows) {
    if (choice.empty() || choice == "__AllTiers__") return {};
    if (!isGroup) return {choice};
    wxString group = choice;
    if (group.EndsWith("%")) group.RemoveLast();
    std::vector<wxString> members = GroupMembers(thirdPartyGroupRows, group);
    // The choice goes back with its "%" if it had one.
    if (members.empty()) members.push_back(choice);
    return members;
}
