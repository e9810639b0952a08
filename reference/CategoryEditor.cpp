/*
 * Edits the two-level category tree, stored as "Main" and "Main:Sub" paths, in the open year's
 * tables and in the caller's sorted list. A command works out its paths, asks its question outside
 * any write transaction, writes, commits, and only then adjusts the list. Renaming differs: it
 * hands the work for all year files to PropagateRenameInAllYears and has to close the yearly
 * connection around it. The small helpers hold no transaction themselves, so the commands open one
 * before calling those that write.
 */
#include "reference/CategoryEditor.h"
#include "common/DatabaseOpening.h"

#include "common/CategoryTreeOrder.h"
#include "datastore/RenamesAcrossYears.h"
#include "datastore/YearFiles.h"
#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <wx/wxsqlite3.h>

namespace {

// Values bind in the order given: the first goes to the first "?". An UPDATE therefore takes the
// new value before the one it searches for.
void Exec(wxSQLite3Database& db, const char* sql, std::initializer_list<wxString> values) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    int i = 0;
    for (const wxString& value : values)
        st.Bind(++i, value);
    st.ExecuteUpdate();
}

bool Stored(wxSQLite3Database& db, const wxString& path) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT 1 FROM Categories WHERE Categorie = ?");
    st.Bind(1, path);
    return st.ExecuteQuery().NextRow();
}

// The direction of the main category's first budget line, or "" without one.
wxString BudgetDirection(wxSQLite3Database& db, const wxString& main) {
    // The lowest rowid stands for the first line, so the answer stays the same when a category has
    // several budget lines.
    wxSQLite3Statement st =
        db.PrepareStatement("SELECT DebitCredit FROM Budget WHERE Categorie = ? ORDER BY rowid LIMIT 1");
    st.Bind(1, main);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetString(0, wxString()) : wxString();
}

// Writes two rows that belong together, so it must run inside the caller's transaction. It does
// not test for an existing path; callers do that first.
void InsertCategory(wxSQLite3Database& db, const wxString& path, const wxString& direction) {
    Exec(db, "INSERT INTO Categories (Categorie) VALUES (?)", {path});
    wxSQLite3Statement budget =
        db.PrepareStatement("INSERT INTO Budget (Categorie, Montant, DebitCredit) VALUES (?, 0, ?)");
    budget.Bind(1, path);
    budget.Bind(2, direction);
    budget.ExecuteUpdate();
}

// Changes just these two tables. Budget lines and the Categories row of `from` stay as they are,
// for the caller to handle.
void RefileTransactionsAndPrototypes(wxSQLite3Database& db, const wxString& from, const wxString& to) {
    Exec(db, "UPDATE Mouvements SET Categorie = ? WHERE Categorie = ?", {to, from});
    Exec(db, "UPDATE MouvementsType SET Categorie = ? WHERE Categorie = ?", {to, from});
}

// The ":" right after the main name is what counts: "Food:Bread" is a child of "Food", "Foodstuff"
// is not. The length test comes first so that the index is within the path.
bool IsChildOf(const wxString& path, const wxString& main) {
    return path.length() > main.length() && path.StartsWith(main) && path[main.length()] == ':';
}

bool Listed(const wxArrayString& categories, const wxString& path) {
    return categories.Index(path, true) != wxNOT_FOUND;
}

void ListAdd(wxArrayString& categories, const wxString& path) {
    if (!Listed(categories, path)) categories.Add(path);
}

// Searches again after each removal, since the positions shift, and so takes out duplicates too.
void ListRemove(wxArrayString& categories, const wxString& path) {
    for (int i = categories.Index(path, true); i != wxNOT_FOUND; i = categories.Index(path, true))
        categories.RemoveAt(size_t(i));
}

// The first existing main category the typed name begins with (letter case aside), and what is
// left of the name after it; nothing when every main name leaves an empty remainder.
bool FindPrefixMain(const wxArrayString& categories, const wxString& typed, wxString& main, wxString& rest) {
    const wxString lower = typed.Lower();
    for (const wxString& entry : categories) {
        if (entry.Find(':') != wxNOT_FOUND || entry.empty()) continue;
        if (!lower.StartsWith(entry.Lower())) continue;
        wxString remainder = typed.Mid(entry.length());
        remainder.Trim(true).Trim(false);
        // With "Food" listed, "food bread" gives main "Food" and rest "bread", while "food" alone
        // leaves nothing to file and the search goes on.
        if (remainder.empty()) continue;
        main = entry;
        rest = remainder;
        return true;
    }
    return false;
}

// The rows of a new category `path` filed under `main` (empty for a main category), with its budget
// line; as the first sub-category of `main`, what was filed under `main` moves to "main:main" first.
void WriteAddition(wxSQLite3Database& db, const wxString& main, const wxString& path, bool firstChild) {
    WriteTransaction tr(db);
    wxString direction = "D";
    // A sub-category takes over its main category's direction, which is the empty string when the
    // main category has no budget line.
    if (!main.empty()) direction = BudgetDirection(db, main);
    if (firstChild) {
        // A main category with sub-categories holds nothing itself: what was filed under it
        // goes to a sub-category of the same name.
        const wxString doubled = main + ":" + main;
        // The doubled category must exist before the rows are filed under it, and shares the
        // transaction with the new path: either both are stored or neither.
        InsertCategory(db, doubled, direction);
        RefileTransactionsAndPrototypes(db, main, doubled);
    }
    InsertCategory(db, path, direction);
    tr.Commit();
}

} // namespace

wxString MainOfCategory(const wxString& path) {
    return path.BeforeFirst(':');
}

// Settles the final path first, by way of the prefix question, then looks for existing children of
// its parent, writes, and updates the list. An answer of AlreadyExists comes before any write.
CategoryAddOutcome AddCategory(wxSQLite3Database& yearDb, wxArrayString& categories, const wxString& main,
                               const wxString& typed, CategoryQuestions& questions) {
    CategoryAddOutcome outcome;
    wxString text = typed;
    text.Trim(true).Trim(false);
    // The outcome starts as EmptyName, so a blank name needs no further setting.
    if (text.empty()) return outcome;
    wxString parent = main;
    wxString name = CapitalisedName(text);
    // Captures by reference: after the prefix question changes `parent` and `name`, the same call
    // gives the new path.
    auto full = [&] { return parent.empty() ? name : parent + ":" + name; };

    // The test compares the name that would be stored, so "FOOD" meets "Food".
    if (Listed(categories, full())) {
        outcome.status = CategoryAddStatus::AlreadyExists;
        outcome.name = full();
        return outcome;
    }
    wxString prefixMain, rest;
    // The order of the tests matters: the user is asked only for a new main category, and only
    // once a prefix was found.
    if (parent.empty() && FindPrefixMain(categories, text, prefixMain, rest) &&
        questions.AttachAsSubCategory(CapitalisedName(rest), prefixMain)) {
        parent = prefixMain;
        name = CapitalisedName(rest);
        // The path has changed, so it needs its own duplicate test. Typing "Food bread" may pass
        // the first test and still meet a listed "Food:Bread".
        if (Listed(categories, full())) {
            outcome.status = CategoryAddStatus::AlreadyExists;
            outcome.name = full();
            return outcome;
        }
    }

    const wxString path = full();
    // True only for a sub-category whose parent has no child in the list yet. Adding "Bread" to a
    // childless "Food" also creates "Food:Food"; with "Food:Milk" listed, nothing is moved.
    bool firstChild = !parent.empty();
    for (const wxString& entry : categories)
        if (IsChildOf(entry, parent)) firstChild = false;
    WriteAddition(yearDb, parent, path, firstChild);
    if (firstChild) {
        outcome.doubledPath = parent + ":" + parent;
        ListAdd(categories, outcome.doubledPath);
    }
    ListAdd(categories, path);
    categories.Sort();
    outcome.status = CategoryAddStatus::Added;
    outcome.name = path;
    outcome.main = parent;
    return outcome;
}

// Relies on `added` as AddCategory returned it: name, main and doubledPath are enough to repeat
// the writes without asking again. The budget direction is read afresh from the file.
void AddCategoryAgain(wxSQLite3Database& yearDb, const CategoryAddOutcome& added) {
    if (added.status != CategoryAddStatus::Added || Stored(yearDb, added.name)) return;
    // The doubled category is made again only if the first addition made it and it is gone now.
    // Otherwise a second row would be inserted for it.
    WriteAddition(yearDb, added.main, added.name,
                  !added.doubledPath.empty() && !Stored(yearDb, added.doubledPath));
}

// Runs in three stages: close the year and rename, reopen the year, then bring the list in line.
// Database errors of the first two stages end up in the outcome instead of being thrown, so
// reopening is tried even after a failed rename.
CategoryRenameOutcome RenameCategoryInAllYears(wxSQLite3Database& generalDb, wxSQLite3Database& yearDb,
                                               const wxString& yearFile, const wxArrayString& databaseFiles,
                                               wxArrayString& categories, const wxString& oldName,
                                               const wxString& newName) {
    CategoryRenameOutcome outcome;
    if (newName.empty() || oldName.empty()) {
        outcome.error = "empty category name";
        return outcome;
    }
    std::vector<wxString> files(databaseFiles.begin(), databaseFiles.end());
    // The files are written through the general connection alone.
    RenameOutcome done;
    // Closing sits in the same try as the renaming, so that a connection that cannot be closed
    // stops the renaming before it starts.
    try {
        if (yearDb.IsOpen()) yearDb.Close();
        done = PropagateRenameInAllYears(generalDb, files, "Categories", "Categorie", oldName, newName,
                                         wxString());
    } catch (const wxSQLite3Exception& e) {
        // The open year could not be let go of: no year was touched.
        for (const wxString& file : files)
            if (IsBookYearFile(file, DataFolderNameOf(generalDb))) done.unchangedFiles.push_back(file);
        done.error = e.GetMessage();
    }
    // A try of its own keeps the two errors apart: `error` tells about the rename, `reopenError`
    // about the connection. Callers must look at `reopened` before using yearDb.
    try {
        if (!yearDb.IsOpen()) OpenDatabase(yearDb, yearFile, WXSQLITE_OPEN_READWRITE);
    } catch (const wxSQLite3Exception& e) {
        outcome.reopened = false;
        outcome.reopenError = e.GetMessage();
    }
    outcome.ok = done.ok;
    outcome.noYearFile = done.noYearFile;
    outcome.unchangedFiles = done.unchangedFiles;
    outcome.error = done.error;
    // After a partial failure the open year may still have been renamed. The list follows that
    // file alone, found by comparing its path exactly with the changed ones.
    const bool openYearChanged = done.ok || std::find(done.changedFiles.begin(), done.changedFiles.end(),
                                                      yearFile) != done.changedFiles.end();
    // With equal names, removing and adding would achieve nothing but a new sort.
    if (openYearChanged && oldName != newName) {
        ListRemove(categories, oldName);
        ListAdd(categories, newName);
        categories.Sort();
    }
    return outcome;
}

wxArrayString CategoryMoveTargets(const wxArrayString& categories, const wxString& oldMain,
                                  const wxString& transferCategory) {
    // The tree builder gets a copy, so the caller's list keeps its order whatever the builder does
    // with its argument.
    wxArrayString names = categories;
    wxArrayString targets;
    for (const CategoryBranch& branch : BuildCategoryTreeOrder(names))
        if (branch.name != oldMain && branch.name != transferCategory) targets.Add(branch.name);
    return targets;
}

void MoveSubCategory(wxSQLite3Database& yearDb, wxArrayString& categories, const wxString& oldMain,
                     const wxString& sub, const wxString& newMain) {
    const wxString oldPath = oldMain + ":" + sub;
    const wxString newPath = newMain + ":" + sub;
    // Needed for more than speed: with equal paths, the Stored test below would find the category
    // itself and the DELETE would remove it.
    if (oldPath == newPath) return;
    {
        // The block ends the transaction before the list is touched.
        WriteTransaction tr(yearDb);
        RefileTransactionsAndPrototypes(yearDb, oldPath, newPath);
        // A sub-category of that name under the new main category takes in the moved one.
        if (Stored(yearDb, newPath))
            Exec(yearDb, "DELETE FROM Categories WHERE Categorie = ?", {oldPath});
        else
            Exec(yearDb, "UPDATE Categories SET Categorie = ? WHERE Categorie = ?", {newPath, oldPath});
        tr.Commit();
    }
    ListRemove(categories, oldPath);
    ListAdd(categories, newPath);
    categories.Sort();
}

// Two transactions with the question between them, so no write transaction stays open while the
// user thinks. Refusing the removal leaves the replacement in force.
CategoryReplaceOutcome ReplaceCategory(wxSQLite3Database& yearDb, wxArrayString& categories,
                                       const wxString& original, const wxString& replacement,
                                       CategoryQuestions& questions) {
    CategoryReplaceOutcome outcome;
    // Equal names must stop here, or agreeing to the removal would delete the category just filed
    // under.
    if (original.empty() || replacement.empty() || original == replacement) return outcome;
    {
        WriteTransaction tr(yearDb);
        RefileTransactionsAndPrototypes(yearDb, original, replacement);
        tr.Commit();
    }
    if (!questions.RemoveReplacedCategory(original)) return outcome;
    // The replacement is already committed at this point. An exception would make the caller
    // believe that nothing was done, so the failure is returned as text.
    try {
        WriteTransaction tr(yearDb);
        Exec(yearDb, "DELETE FROM Categories WHERE Categorie = ?", {original});
        tr.Commit();
    } catch (const wxSQLite3Exception& e) {
        outcome.removalError = e.GetMessage();
        return outcome;
    }
    ListRemove(categories, original);
    outcome.removed = true;
    return outcome;
}

// Gathers the children, asks if there are some, deletes everything in one transaction and collects
// the prototypes left without a category. The list changes last.
CategoryDeleteOutcome DeleteCategory(wxSQLite3Database& yearDb, wxArrayString& categories,
                                     const wxString& path, CategoryQuestions& questions) {
    CategoryDeleteOutcome outcome;
    if (path.empty()) return outcome;
    const bool main = path.Find(':') == wxNOT_FOUND;
    // The sub-categories the user sees and those the file holds besides.
    std::set<wxString> children;
    // The set holds a child once, even when both the list and the file have it. A sub-category has
    // no children to look for.
    if (main) {
        for (const wxString& entry : categories)
            if (IsChildOf(entry, path)) children.insert(entry);
        // Compares the leading characters instead of using LIKE, so "%" or "_" in a name has no
        // special meaning. For "Food", the first five characters must be "Food:". ?1 is bound once
        // and used twice.
        wxSQLite3Statement st = yearDb.PrepareStatement(
            "SELECT Categorie FROM Categories WHERE substr(Categorie, 1, length(?1) + 1) = ?1 || ':'");
        st.Bind(1, path);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            children.insert(rs.GetAsString(0));
    }
    if (!children.empty() && !questions.DeleteWithChildren(path)) return outcome;

    {
        WriteTransaction tr(yearDb);
        // Notes each path as it is deleted, for the list update after the commit. If a statement
        // throws, the outcome is lost with it and the list stays whole.
        auto remove = [&](const wxString& p, bool withBudget) {
            Exec(yearDb, "DELETE FROM Categories WHERE Categorie = ?", {p});
            if (withBudget) Exec(yearDb, "DELETE FROM Budget WHERE Categorie = ?", {p});
            outcome.removed.push_back(p);
        };
        for (const wxString& child : children)
            remove(child, true);
        // `main` doubles as the budget flag: a main category loses its budget lines, a
        // sub-category keeps them.
        remove(path, main);
        // Read before the commit: what is stored once the deletion is, whatever follows.
        wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Tier, Instrument, Categorie, Banque FROM "
                                                        "MouvementsType WHERE Categorie = ? ORDER BY rowid");
        // Matches the deleted path exactly, so prototypes filed under a deleted child are not
        // among the rows returned.
        st.Bind(1, path);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            outcome.prototypes.push_back(
                PrototypeRow{rs.GetString(0, wxString()), rs.GetString(1, wxString()),
                             rs.GetString(2, wxString()), rs.GetString(3, wxString())});
        // Closes the reader before the commit, so that no query is still open when the transaction
        // ends.
        rs.Finalize();
        st.Finalize();
        tr.Commit();
    }
    for (const wxString& p : outcome.removed)
        ListRemove(categories, p);
    outcome.deleted = true;
    return outcome;
}
