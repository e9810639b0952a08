#include "common/CategoryTreeOrder.h"

#include <map>

std::vector<CategoryBranch> BuildCategoryTreeOrder(wxArrayString& names) {
    names.Sort();
    // Keyed by main name (wxString orders by character code, as the sort above), so each main
    // name appears once and in sorted order, whatever sorts between it and its sub names.
    std::map<wxString, std::vector<wxString>> byMain;
    for (const wxString& text : names) {
        const int colon = text.Find(':');
        if (colon <= 0)
            byMain[text];
        else
            byMain[text.Left(colon)].push_back(text.Mid(colon + 1));
    }
    std::vector<CategoryBranch> branches;
    branches.reserve(byMain.size());
    for (auto& [name, children] : byMain)
        branches.push_back({name, std::move(children)});
    return branches;
}

int CategoryLetterIndex(const wxArrayString& mainCategories, wxChar letter) {
    for (size_t i = 0; i < mainCategories.size(); ++i)
        if (!mainCategories[i].empty() && mainCategories[i][0] == letter) return static_cast<int>(i);
    return -1;
}
