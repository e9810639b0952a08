// The two-level order of stored category (or group) names: "Main" or "Main:Sub".
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

struct CategoryBranch {
    wxString name;                  // the main name, as stored
    std::vector<wxString> children; // its sub names, in sorted order
};

// Sorts the names in place (character code order, case-sensitive) and groups them under their
// main names. The text is split at its first ":"; a text that starts with ":" is a main name as
// a whole. Each main name appears once, in sorted order, even when another name sorts between
// it and its sub names ("Food", "Food 2", "Food:Market").
std::vector<CategoryBranch> BuildCategoryTreeOrder(wxArrayString& names);

// The first main category (in order) whose first character is exactly `letter`; -1 when none.
int CategoryLetterIndex(const wxArrayString& mainCategories, wxChar letter);
