// The commands of the category manager on the open yearly database: adding a main category or a
// sub-category (with the suggestion to file a name under the main category it begins with), renaming
// in every year, moving a sub-category to another main category, replacing one category by another
// in the transactions and prototypes, and deleting.
//
// Every command writes in one transaction of its own and changes the caller's categories list only
// after its commit: a failure leaves the file and the list as they were (errors throw
// wxSQLite3Exception). Names are stored exactly as given, whatever characters they hold.
#pragma once

#include "common/PrototypeRow.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The questions a command asks on its way; the dialog answers them with message boxes.
class CategoryQuestions {
public:
    virtual ~CategoryQuestions() = default;
    // A new main category begins with the name of an existing one: file `sub` under `main` instead?
    virtual bool AttachAsSubCategory(const wxString& sub, const wxString& main) = 0;
    // The main category has sub-categories: delete them all with it?
    virtual bool DeleteWithChildren(const wxString& main) = 0;
    // The transactions now use the new category: remove the original one from the categories?
    virtual bool RemoveReplacedCategory(const wxString& original) = 0;
};

// "Main" of "Main" and of "Main:Sub"; the first ":" separates the two levels.
wxString MainOfCategory(const wxString& path);

enum class CategoryAddStatus { Added, EmptyName, AlreadyExists };

struct CategoryAddOutcome {
    CategoryAddStatus status = CategoryAddStatus::EmptyName;
    wxString name;        // the path stored, or the one that exists already
    wxString doubledPath; // "Main:Main" when the main category's own entries moved under it
    wxString main;        // the main category of a sub-category added, empty for a main one
};

// Adds the typed name, capitalised and without blanks around it, as a main category (`main` empty)
// or as a sub-category of `main`. A new main category whose name begins with an existing main one
// is offered as a sub-category of it. The first sub-category of a main category takes along the
// main category's transactions and prototypes into "Main:Main". Each new category gets a budget
// line of 0: 'D' for a main category, the main category's direction for a sub-category.
CategoryAddOutcome AddCategory(wxSQLite3Database& yearDb, wxArrayString& categories, const wxString& main,
                               const wxString& typed, CategoryQuestions& questions);
// Writes what AddCategory wrote for `added` again, once a rollback took it: the same rows, the
// categories list untouched. Nothing when the category is stored (or was not added).
void AddCategoryAgain(wxSQLite3Database& yearDb, const CategoryAddOutcome& added);

struct CategoryRenameOutcome {
    bool ok = false;
    bool noYearFile = false; // the list held no yearly file: nothing was renamed
    std::vector<wxString> unchangedFiles; // yearly files left without the rename after a failure
    wxString error;
    bool reopened = true; // the yearly connection is open again on `yearFile`
    wxString reopenError;
};

// Renames the category, exactly as given, in every yearly file of `databaseFiles` (merging with the
// new name where it exists; see PropagateRenameInAllYears). The yearly connection is closed for the
// rename and opened again on `yearFile` whatever happened. The list follows the open year's file.
CategoryRenameOutcome RenameCategoryInAllYears(wxSQLite3Database& generalDb, wxSQLite3Database& yearDb,
                                               const wxString& yearFile, const wxArrayString& databaseFiles,
                                               wxArrayString& categories, const wxString& oldName,
                                               const wxString& newName);

// The main categories a sub-category of `oldMain` may be moved to, each once, in sorted order:
// neither `oldMain` nor the transfer category.
wxArrayString CategoryMoveTargets(const wxArrayString& categories, const wxString& oldMain,
                                  const wxString& transferCategory);

// Files "oldMain:sub" as "newMain:sub" in the open year's transactions, prototypes and categories
// (pending transactions and budget lines keep it). Where "newMain:sub" exists already the two merge.
void MoveSubCategory(wxSQLite3Database& yearDb, wxArrayString& categories, const wxString& oldMain,
                     const wxString& sub, const wxString& newMain);

struct CategoryReplaceOutcome {
    bool removed = false;  // the original category is no longer among the categories
    wxString removalError; // the replacement is stored, but the original could not be removed
};

// Files the transactions and prototypes of `original` under `replacement`, then, when the user
// agrees, removes `original` from the categories in a transaction of its own. A failed replacement
// throws; a failed removal is reported in the outcome.
CategoryReplaceOutcome ReplaceCategory(wxSQLite3Database& yearDb, wxArrayString& categories,
                                       const wxString& original, const wxString& replacement,
                                       CategoryQuestions& questions);

struct CategoryDeleteOutcome {
    bool deleted = false;                 // false: the user kept the category
    std::vector<wxString> removed;        // the paths deleted
    std::vector<PrototypeRow> prototypes; // filed under the deleted path: they need a new category
};

// Deletes a sub-category (its budget lines stay), or a main category with its budget lines and,
// once the user agrees, every sub-category of it with theirs.
CategoryDeleteOutcome DeleteCategory(wxSQLite3Database& yearDb, wxArrayString& categories,
                                     const wxString& path, CategoryQuestions& questions);
