/*
 * Checks adding, renaming, moving, replacing and deleting categories in the open year's database
 * and in the list in memory that mirrors its Categories table. A category is a text path, "Main"
 * or "Main:Sub", which transactions, prototypes and budget lines hold by value, so the tests read
 * those tables to see which rows followed a change. Questions to the user go to a scripted object
 * whose answers are set before the call. Failures are forced with triggers, a dropped table or a
 * failing commit, and file and list are then compared with their earlier state.
 */
#include "reference/CategoryEditor.h"

#include "tests/support/DataFolderFixture.h"
#include "tests/support/FailingCommit.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

// Answers the questions as a script says and keeps what was asked.
struct ScriptedQuestions : CategoryQuestions {
    // The answers start as No, so a test has to opt in to attaching, deleting children or removing
    // a replaced category.
    bool attach = false;
    bool deleteChildren = false;
    bool removeReplaced = false;
    // Grows over all calls of a test, in the order asked. A test that compares only its later
    // questions has to clear it first.
    wxArrayString asked;

    bool AttachAsSubCategory(const wxString& sub, const wxString& main) override {
        asked.Add("attach " + sub + " to " + main);
        return attach;
    }
    bool DeleteWithChildren(const wxString& main) override {
        asked.Add("delete children of " + main);
        return deleteChildren;
    }
    bool RemoveReplacedCategory(const wxString& original) override {
        asked.Add("remove " + original);
        return removeReplaced;
    }
};

// A data folder with the years 2023 and 2024; 2024 is the open one.
class CategoryEditor : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral(1, 12);
        // The general file comes first, then the years in ascending order. The failed rename below
        // expects the unchanged years in this same order.
        files.Add(data.GeneralPath());
        for (const char* label : {"2023", "2024"}) {
            data.MakeYear(label);
            files.Add(data.YearPath(label));
        }
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }

    // The categories in the file and in the list, each with a budget line of that direction.
    void AddCategories(wxSQLite3Database& db, std::initializer_list<const char*> paths,
                       const char* direction = "D") {
        for (const char* path : paths) {
            Run(db, "INSERT INTO Categories (Categorie) VALUES (?)", {path});
            Run(db, "INSERT INTO Budget (Categorie, Montant, DebitCredit) VALUES (?, 100, ?)",
                {path, direction});
            // Only the open year is mirrored in the list, recognised by the address of its
            // connection. Rows for another year go to the file alone, and a path the list already
            // holds is not added twice.
            if (&db == &year && categories.Index(path, true) == wxNOT_FOUND) categories.Add(path);
        }
        categories.Sort();
    }
    // A posted and a pending transaction and a prototype of the third party, filed under the category.
    void AddUses(wxSQLite3Database& db, const wxString& category, const wxString& thirdParty) {
        // One counter numbers both tables: the first call gives 1 to the posted and 2 to the
        // pending transaction, the next call 3 and 4. Sorting either table by Ordinal therefore
        // returns the rows in the order of the calls.
        Run(db, "INSERT INTO Mouvements (Ordinal, Tier, Categorie) VALUES (?, ?, ?)",
            {wxString::Format("%ld", ++ordinal), thirdParty, category});
        Run(db, "INSERT INTO MouvementsEnAttente (Ordinal, Tier, Categorie) VALUES (?, ?, ?)",
            {wxString::Format("%ld", ++ordinal), thirdParty, category});
        Run(db, "INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) VALUES (?, 'Check', ?, '')",
            {thirdParty, category});
    }
    // The values are bound, not pasted into the SQL, so quotes and wildcards in a name reach the
    // table unchanged. SQLite numbers its parameters from 1, hence the increment before the bind.
    static void Run(wxSQLite3Database& db, const char* sql, std::initializer_list<wxString> values) {
        wxSQLite3Statement st = db.PrepareStatement(sql);
        int i = 0;
        for (const wxString& v : values)
            st.Bind(++i, v);
        st.ExecuteUpdate();
    }
    wxArrayString Rows(const char* sql) { return QueryRows(year, sql); }

    DataFolderFixture data;
    wxArrayString files;
    wxSQLite3Database general, year;
    wxArrayString categories;
    ScriptedQuestions questions;
    long ordinal = 0;
};

TEST_F(CategoryEditor, AMainCategoryIsStoredCapitalisedAndExactlyWithItsBudgetLine) {
    // The first letter is raised and the others lowered, so "EDF bills" becomes "Edf bills". Outer
    // blanks are dropped, while characters such as *, $, _, % and ? are kept.
    for (const char* typed : {"EDF bills", "  l'épargne 50% ?  ", "a*b$_"}) {
        const CategoryAddOutcome added =
            AddCategory(year, categories, "", wxString::FromUTF8(typed), questions);
        EXPECT_EQ(added.status, CategoryAddStatus::Added) << typed;
        EXPECT_TRUE(added.doubledPath.empty());
    }
    wxArrayString stored = Rows("SELECT Categorie FROM Categories ORDER BY Categorie");
    EXPECT_EQ(wxJoin(stored, '|'), wxString::FromUTF8("A*b$_|Edf bills|L'épargne 50% ?"));
    EXPECT_EQ(wxJoin(categories, '|'), wxString::FromUTF8("A*b$_|Edf bills|L'épargne 50% ?"));
    // A new main category gets a budget line with amount 0, direction D and no account.
    EXPECT_EQ(Rows("SELECT Montant, DebitCredit, Compte FROM Budget WHERE Categorie = 'Edf bills'"),
              TextList({"0|D|"}));
    // A name of blanks alone is refused without asking anything.
    EXPECT_EQ(AddCategory(year, categories, "", "   ", questions).status, CategoryAddStatus::EmptyName);
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(CategoryEditor, TheFirstSubCategoryTakesAlongWhatWasFiledUnderItsMainCategory) {
    // Credit is used here because a new main category gets D: the C found in the new budget lines
    // can only come from the line of Food.
    AddCategories(year, {"Food", "Foods"}, "C");
    AddUses(year, "Food", "Bakery");
    AddUses(year, "Foods", "Grocer"); // another category that only begins alike
    // Food has no sub-category yet, so its own rows must move to a doubled path, Food:Food, beside
    // the new Food:Restaurant. Foods shows that rows are matched by the whole name and not by its
    // beginning.
    const CategoryAddOutcome added = AddCategory(year, categories, "Food", "restaurant", questions);

    ASSERT_EQ(added.status, CategoryAddStatus::Added);
    EXPECT_EQ(added.name, "Food:Restaurant");
    EXPECT_EQ(added.doubledPath, "Food:Food");
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements ORDER BY Ordinal"), TextList({"Food:Food", "Foods"}));
    EXPECT_EQ(Rows("SELECT Categorie FROM MouvementsType ORDER BY rowid"), TextList({"Food:Food", "Foods"}));
    // Pending transactions keep their category.
    EXPECT_EQ(Rows("SELECT Categorie FROM MouvementsEnAttente ORDER BY Ordinal"),
              TextList({"Food", "Foods"}));
    EXPECT_EQ(
        Rows("SELECT Categorie, Montant, DebitCredit FROM Budget WHERE Categorie LIKE 'Food:%' ORDER BY 1"),
        TextList({"Food:Food|0|C", "Food:Restaurant|0|C"}));
    EXPECT_EQ(categories, TextList({"Food", "Food:Food", "Food:Restaurant", "Foods"}));

    // The second one moves nothing more; a main category without budget line gives an empty direction.
    EXPECT_TRUE(AddCategory(year, categories, "Food", "market", questions).doubledPath.empty());
    // Written directly instead of with AddCategories, which would also add a budget line.
    Run(year, "INSERT INTO Categories (Categorie) VALUES ('Car')", {});
    categories.Add("Car");
    ASSERT_EQ(AddCategory(year, categories, "Car", "fuel", questions).status, CategoryAddStatus::Added);
    EXPECT_EQ(Rows("SELECT Categorie, DebitCredit FROM Budget WHERE Categorie LIKE 'Car:%' ORDER BY 1"),
              TextList({"Car:Car|", "Car:Fuel|"}));
}

TEST_F(CategoryEditor, ANameBeginningWithAMainCategoryIsOfferedAsItsSubCategory) {
    AddCategories(year, {"Food", "Car"});
    questions.attach = true;
    // The typed name starts with the existing Food, so the rest, "restaurant", is capitalised and
    // offered as its sub-category.
    CategoryAddOutcome added = AddCategory(year, categories, "", "Food restaurant", questions);
    EXPECT_EQ(added.name, "Food:Restaurant");
    questions.attach = false;
    // No word boundary is needed: "Carpet" starts with Car, which leaves "Pet" to offer. After the
    // answer No, the whole name is stored as a main category.
    added = AddCategory(year, categories, "", "Carpet", questions);
    EXPECT_EQ(added.name, "Carpet");
    EXPECT_EQ(questions.asked, TextList({"attach Restaurant to Food", "attach Pet to Car"}));

    // The stored form is compared: FOOD is Food, and the suggestion is tested again after Yes.
    const wxString before = DumpDatabase(year);
    const wxArrayString listBefore = categories;
    questions.asked.clear();
    // FOOD is stored as Food, which exists, so the add ends before any question.
    added = AddCategory(year, categories, "", "FOOD", questions);
    EXPECT_EQ(added.status, CategoryAddStatus::AlreadyExists);
    EXPECT_EQ(added.name, "Food");
    questions.attach = true;
    // The answer Yes turns this into Food:Restaurant, which the first add already created. The
    // check for an existing name must run again on that path, or the insert would repeat it.
    added = AddCategory(year, categories, "", "food RESTAURANT", questions);
    EXPECT_EQ(added.status, CategoryAddStatus::AlreadyExists);
    EXPECT_EQ(added.name, "Food:Restaurant");
    EXPECT_EQ(questions.asked, TextList({"attach Restaurant to Food"}));
    EXPECT_EQ(DumpDatabase(year), before);
    EXPECT_EQ(categories, listBefore);
}

TEST_F(CategoryEditor, AFailedAddLeavesTheFileAndTheListAsTheyWere) {
    AddCategories(year, {"Food"});
    AddUses(year, "Food", "Bakery");
    // A row the list does not show: its INSERT fails.
    Run(year, "INSERT INTO Categories (Categorie) VALUES ('Hidden')", {});
    // Armed only after the setup rows are written, since those have to be committed. An add writes
    // a budget line, so its commit is the one that fails.
    MakeCommitFailAfterWriteTo(year, "Budget");
    const wxString before = DumpDatabase(year);
    EXPECT_THROW(AddCategory(year, categories, "", "hidden", questions), wxSQLite3Exception);
    // The doubled path and the moved transactions are undone with a commit that fails.
    EXPECT_THROW(AddCategory(year, categories, "Food", "market", questions), wxSQLite3Exception);
    LetCommitSucceed(year);
    EXPECT_EQ(DumpDatabase(year), before);
    // The list must not gain Food:Food or Food:Market when the file was rolled back, or it would
    // show categories that do not exist.
    EXPECT_EQ(categories, TextList({"Food"}));
    EXPECT_TRUE(year.GetAutoCommit());
}

// What the adds of a dialog's transaction wrote, taken by its rollback, is written again the same:
// a main category, a sub-category under an attached main one, and a first sub-category that took
// along its main category's rows. Made once more, it writes nothing.
TEST_F(CategoryEditor, AddCategoryAgainWritesWhatARollbackTook) {
    AddCategories(year, {"Food", "Car"}, "C");
    AddUses(year, "Food", "Bakery");
    const wxString before = DumpDatabase(year);
    // The adds run inside a transaction the caller has opened. SQLite refuses a nested BEGIN, so
    // AddCategory has to join this one and leave its end to the caller.
    year.Begin();
    questions.attach = true;
    std::vector<CategoryAddOutcome> added;
    added.push_back(AddCategory(year, categories, "", "fantome", questions));
    // Becomes Car:Fuel by the answer Yes. As the first sub-category of Car it also creates
    // Car:Car, which the repeat has to write as well.
    added.push_back(AddCategory(year, categories, "", "car fuel", questions));
    added.push_back(AddCategory(year, categories, "Food", "market", questions));
    // Food:Market came first and took the rows of Food along, so this outcome carries no doubled
    // path.
    added.push_back(AddCategory(year, categories, "Food", "restaurant", questions));
    added.push_back(AddCategory(year, categories, "", "food", questions)); // exists: nothing to do
    const wxString written = DumpDatabase(year);
    ASSERT_NE(written, before);
    year.Rollback();
    ASSERT_EQ(DumpDatabase(year), before);

    // The first round restores the rolled back rows; the second finds them all present and must
    // leave the dump unchanged, without duplicate budget lines.
    for (int round = 0; round < 2; ++round) {
        for (const CategoryAddOutcome& a : added)
            AddCategoryAgain(year, a);
        EXPECT_EQ(DumpDatabase(year), written) << "round " << round;
    }
    // The rollback undid only the file. The list kept all the added paths, and AddCategoryAgain is
    // not given the list.
    EXPECT_EQ(categories, TextList({"Car", "Car:Car", "Car:Fuel", "Fantome", "Food", "Food:Food", "Food:Market",
                                    "Food:Restaurant"}));
}

TEST_F(CategoryEditor, ARenameChangesExactlyTheEqualEntriesOfEveryYearAndKeepsEveryPrototype) {
    wxSQLite3Database older;
    older.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // Both years get the same rows, so the same expectations can be checked in each after the
    // rename.
    for (wxSQLite3Database* db : {&year, &older}) {
        AddCategories(*db, {"Food", "Food:Restaurant", "Meals"});
        AddUses(*db, "Food", "Bakery");
        AddUses(*db, "Food:Restaurant", "Bistro");
        AddUses(*db, "Meals", "Canteen"); // another third party's prototype already uses the new name
        // A group member is the group's name, a colon and the category. The lone 'Daily' is the
        // group itself and must survive both renames.
        Run(*db,
            "INSERT INTO CompositeCategories VALUES ('Daily'), ('Daily:Food'), ('Daily:Food.Restaurant')",
            {});
    }
    // Closed before the rename, which has to change the 2023 file through its path in the file
    // list.
    older.Close();

    CategoryRenameOutcome renamed =
        RenameCategoryInAllYears(general, year, data.YearPath("2024"), files, categories, "Food", "Meals");
    ASSERT_TRUE(renamed.ok) << renamed.error;
    // The open year's connection is passed in together with its path, and must be usable again
    // when the call returns.
    ASSERT_TRUE(year.IsOpen());
    // A sub-category's group member is written "Main.Sub".
    renamed = RenameCategoryInAllYears(general, year, data.YearPath("2024"), files, categories,
                                       "Food:Restaurant", "Food:Bistro");
    ASSERT_TRUE(renamed.ok) << renamed.error;

    older.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    for (wxSQLite3Database* db : {&year, &older}) {
        EXPECT_EQ(QueryRows(*db, "SELECT Categorie FROM Categories ORDER BY 1"),
                  TextList({"Food:Bistro", "Meals"}));
        EXPECT_EQ(QueryRows(*db, "SELECT Categorie FROM Mouvements ORDER BY Ordinal"),
                  TextList({"Meals", "Food:Bistro", "Meals"}));
        EXPECT_EQ(QueryRows(*db, "SELECT Categorie FROM MouvementsEnAttente ORDER BY Ordinal"),
                  TextList({"Meals", "Food:Bistro", "Meals"}));
        EXPECT_EQ(QueryRows(*db, "SELECT Tier, Categorie FROM MouvementsType ORDER BY rowid"),
                  TextList({"Bakery|Meals", "Bistro|Food:Bistro", "Canteen|Meals"}));
        // Budget lines are renamed but not merged: the one from Food and the one Meals already had
        // both remain. Categories, in contrast, ends with a single Meals row.
        EXPECT_EQ(QueryRows(*db, "SELECT Categorie FROM Budget ORDER BY 1"),
                  TextList({"Food:Bistro", "Meals", "Meals"}));
        EXPECT_EQ(QueryRows(*db, "SELECT CompositeCategorie FROM CompositeCategories ORDER BY 1"),
                  TextList({"Daily", "Daily:Food.Bistro", "Daily:Meals"}));
    }
    EXPECT_EQ(categories, TextList({"Food:Bistro", "Meals"}));
}

TEST_F(CategoryEditor, AFailedRenameNamesTheYearsLeftUnchangedAndReopensTheYear) {
    AddCategories(year, {"Food"});
    {
        wxSQLite3Database older;
        older.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The rename has to update Budget in each year, so it fails on this file.
        older.ExecuteUpdate("DROP TABLE Budget"); // a file that cannot follow
    }
    const CategoryRenameOutcome renamed =
        RenameCategoryInAllYears(general, year, data.YearPath("2024"), files, categories, "Food", "Meals");
    EXPECT_FALSE(renamed.ok);
    // Both years are reported although only 2023 is damaged: the change applies to all of them or
    // to none. The general file is not named.
    EXPECT_EQ(renamed.unchangedFiles, (std::vector<wxString>{data.YearPath("2023"), data.YearPath("2024")}));
    EXPECT_TRUE(renamed.reopened);
    ASSERT_TRUE(year.IsOpen());
    EXPECT_EQ(Rows("SELECT Categorie FROM Categories"), TextList({"Food"}));
    EXPECT_EQ(categories, TextList({"Food"}));

    // A file that cannot be opened again is said.
    const CategoryRenameOutcome lost = RenameCategoryInAllYears(
        general, year, data.folder + "missing/none2024.db", files, categories, "Food", "Meals");
    EXPECT_FALSE(lost.reopened);
    EXPECT_FALSE(lost.reopenError.empty());
}

TEST_F(CategoryEditor, AMovedSubCategoryChangesTheOpenYearsTransactionsPrototypesAndCategoriesOnly) {
    AddCategories(year, {"Account to account transfer", "Food", "Food:Restaurant", "Food:Market", "Food 2",
                         "Leisure", "Leisure:Cinema", "Travel:Train"});
    AddUses(year, "Food:Restaurant", "Bistro");
    // The targets are main categories other than the source and the transfer category. Travel is
    // listed although it is known only through Travel:Train, and "Food 2" is kept as a main
    // category of its own.
    EXPECT_EQ(CategoryMoveTargets(categories, "Food", "Account to account transfer"),
              TextList({"Food 2", "Leisure", "Travel"}));

    MoveSubCategory(year, categories, "Food", "Restaurant", "Leisure");
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements"), TextList({"Leisure:Restaurant"}));
    EXPECT_EQ(Rows("SELECT Categorie FROM MouvementsType"), TextList({"Leisure:Restaurant"}));
    // Pending transactions and the budget line stay under the old path; only posted transactions,
    // prototypes and the category itself move.
    EXPECT_EQ(Rows("SELECT Categorie FROM MouvementsEnAttente"), TextList({"Food:Restaurant"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Budget WHERE Categorie = 'Food:Restaurant'"), TextList({"1"}));
    // Exactly one of the two paths may remain. The list checks below tell that it is the new one.
    EXPECT_EQ(
        Rows("SELECT COUNT(*) FROM Categories WHERE Categorie IN ('Leisure:Restaurant', 'Food:Restaurant')"),
        TextList({"1"}));
    EXPECT_NE(categories.Index("Leisure:Restaurant"), wxNOT_FOUND);
    EXPECT_EQ(categories.Index("Food:Restaurant"), wxNOT_FOUND);

    // Onto a sub-category of the same name: the two merge instead of failing on the unique name.
    AddCategories(year, {"Food:Cinema"});
    AddUses(year, "Food:Cinema", "Odeon");
    // Leisure:Cinema exists already. One category row must remain, and the transaction of Odeon is
    // refiled under it.
    MoveSubCategory(year, categories, "Food", "Cinema", "Leisure");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Categories WHERE Categorie LIKE '%:Cinema'"), TextList({"1"}));
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements WHERE Tier = 'Odeon'"), TextList({"Leisure:Cinema"}));
    EXPECT_EQ(categories.Index("Food:Cinema"), wxNOT_FOUND);

    // A failed move leaves file and list.
    MakeCommitFailAfterWriteTo(year, "Categories");
    const wxString before = DumpDatabase(year);
    const wxArrayString listBefore = categories;
    // The move is undone as a whole when its commit fails, and the list may change only if the
    // file did.
    EXPECT_THROW(MoveSubCategory(year, categories, "Food", "Market", "Leisure"), wxSQLite3Exception);
    LetCommitSucceed(year);
    EXPECT_EQ(DumpDatabase(year), before);
    EXPECT_EQ(categories, listBefore);
}

TEST_F(CategoryEditor, NamesWithWildcardsAndQuotesAreMatchedExactly) {
    // Each pair: the category changed and one that a pattern or a lone placeholder would also catch.
    AddCategories(year, {"Fo?d:R'st", "Fo?d:R%st", "Fo*d:R$st", "Food:Rest"});
    for (const char* path : {"Fo?d:R'st", "Fo?d:R%st", "Fo*d:R$st", "Food:Rest"})
        AddUses(year, path, path);
    // Read as a pattern, "Fo?d" would also match "Fo*d" and "Food". Only the row with exactly this
    // path may become "Fo*d:R'st".
    MoveSubCategory(year, categories, "Fo?d", "R'st", "Fo*d");
    // The scripted answer to the removal question is still No, so "Fo?d:R%st" stays in Categories
    // while its transaction is refiled.
    ReplaceCategory(year, categories, "Fo?d:R%st", "Fo*d:R$st", questions);
    EXPECT_EQ(Rows("SELECT Tier, Categorie FROM Mouvements ORDER BY Ordinal"),
              TextList({"Fo?d:R'st|Fo*d:R'st", "Fo?d:R%st|Fo*d:R$st", "Fo*d:R$st|Fo*d:R$st",
                        "Food:Rest|Food:Rest"}));
    questions.deleteChildren = true;
    // The main category has no row of its own here, only the children "Fo*d:R$st" and "Fo*d:R'st".
    // Both go, while "Fo?d:R%st" and "Food:Rest", which the star would match as a wildcard, stay.
    EXPECT_TRUE(DeleteCategory(year, categories, "Fo*d", questions).deleted);
    EXPECT_EQ(Rows("SELECT Categorie FROM Categories ORDER BY 1"), TextList({"Fo?d:R%st", "Food:Rest"}));
}

TEST_F(CategoryEditor, ReplaceRefilesTransactionsAndPrototypesThenRemovesTheOriginalOnlyWhenAsked) {
    AddCategories(year, {"Food", "Food:Groceries", "Food:Market"});
    AddUses(year, "Food", "Bakery");
    AddUses(year, "Food:Market", "Grocer");

    // The user is asked about the removal and answers No, so Food stays as a category after its
    // transaction and prototype have moved. Its pending transaction is not refiled.
    ReplaceCategory(year, categories, "Food", "Food:Groceries", questions);
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements ORDER BY Ordinal"),
              TextList({"Food:Groceries", "Food:Market"}));
    EXPECT_EQ(Rows("SELECT Categorie FROM MouvementsType ORDER BY rowid"),
              TextList({"Food:Groceries", "Food:Market"}));
    EXPECT_EQ(Rows("SELECT Categorie FROM MouvementsEnAttente ORDER BY Ordinal"),
              TextList({"Food", "Food:Market"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Food'"), TextList({"1"}));
    EXPECT_EQ(questions.asked, TextList({"remove Food"}));

    questions.removeReplaced = true;
    // The first replacement left no posted transaction under Food, so new uses are added before
    // the second one.
    AddUses(year, "Food", "Bakery");
    CategoryReplaceOutcome replaced = ReplaceCategory(year, categories, "Food", "Food:Groceries", questions);
    EXPECT_TRUE(replaced.removed);
    EXPECT_EQ(Rows("SELECT Categorie FROM Categories ORDER BY 1"),
              TextList({"Food:Groceries", "Food:Market"}));
    // Removing the replaced category deletes its Categories row but not its budget line.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Budget WHERE Categorie = 'Food'"), TextList({"1"}));
    EXPECT_EQ(categories, TextList({"Food:Groceries", "Food:Market"}));

    // A removal that cannot be written keeps the replacement and says so.
    AddUses(year, "Food:Market", "Grocer 2");
    year.ExecuteUpdate(
        "CREATE TRIGGER NoDelete BEFORE DELETE ON Categories BEGIN SELECT RAISE(ABORT, 'locked'); END");
    // The answer is still Yes, but the trigger aborts the delete. The outcome carries the error
    // instead of an exception, because the refiled transactions are kept. The original must stay
    // in the list, as it does in the file.
    replaced = ReplaceCategory(year, categories, "Food:Market", "Food:Groceries", questions);
    EXPECT_FALSE(replaced.removed);
    EXPECT_FALSE(replaced.removalError.empty());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Mouvements WHERE Categorie = 'Food:Market'"), TextList({"0"}));
    EXPECT_NE(categories.Index("Food:Market"), wxNOT_FOUND);
}

TEST_F(CategoryEditor, DeleteRemovesAMainCategoryWithItsChildrenOnlyOnceTheUserAgrees) {
    AddCategories(year, {"Food", "Food:Market", "Food:Restaurant", "Foods", "Leisure:Cinema"});
    AddUses(year, "Food", "Bakery");
    AddUses(year, "Food", "Grocer");
    AddUses(year, "Food:Market", "Market");

    const wxString before = DumpDatabase(year);
    // Food has children and the scripted answer is No, so the deletion ends before anything is
    // written.
    CategoryDeleteOutcome outcome = DeleteCategory(year, categories, "Food", questions);
    EXPECT_FALSE(outcome.deleted);
    EXPECT_EQ(questions.asked, TextList({"delete children of Food"}));
    EXPECT_EQ(DumpDatabase(year), before);

    // A sub-category goes alone: its budget line and transactions stay.
    outcome = DeleteCategory(year, categories, "Leisure:Cinema", questions);
    EXPECT_TRUE(outcome.deleted);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Budget WHERE Categorie = 'Leisure:Cinema'"), TextList({"1"}));

    questions.deleteChildren = true;
    // Deleting a main category also removes the budget lines of itself and its children, unlike
    // the deletion of a sub-category above. The Leisure:Cinema line left from there is still
    // present, and Foods is no child of Food.
    outcome = DeleteCategory(year, categories, "Food", questions);
    ASSERT_TRUE(outcome.deleted);
    EXPECT_EQ(Rows("SELECT Categorie FROM Categories"), TextList({"Foods"}));
    EXPECT_EQ(Rows("SELECT Categorie FROM Budget ORDER BY 1"), TextList({"Foods", "Leisure:Cinema"}));
    EXPECT_EQ(categories, TextList({"Foods"}));
    // Only the prototypes filed under the deleted main category itself need a new one.
    ASSERT_EQ(outcome.prototypes.size(), 2u);
    EXPECT_EQ(outcome.prototypes[0].thirdParty, "Bakery");
    EXPECT_EQ(outcome.prototypes[1].thirdParty, "Grocer");
    // The instrument comes from the prototype row that AddUses wrote, so the outcome must be
    // filled with data of the deleted category's prototypes.
    EXPECT_EQ(outcome.prototypes[1].instrument, "Check");

    // A deletion that cannot be written changes neither.
    AddCategories(year, {"Car", "Car:Fuel"});
    // Taken before the trigger is created and compared after it is dropped, so the trigger itself
    // cannot make the two dumps differ.
    const wxString kept = DumpDatabase(year);
    year.ExecuteUpdate(
        "CREATE TRIGGER NoDelete BEFORE DELETE ON Budget BEGIN SELECT RAISE(ABORT, 'locked'); END");
    // The answer is still Yes, so the deletion gets as far as the budget lines, where the trigger
    // aborts it. The removal of Car and Car:Fuel must then be undone as well.
    EXPECT_THROW(DeleteCategory(year, categories, "Car", questions), wxSQLite3Exception);
    year.ExecuteUpdate("DROP TRIGGER NoDelete");
    EXPECT_EQ(DumpDatabase(year), kept);
    EXPECT_EQ(categories, TextList({"Car", "Car:Fuel", "Foods"}));
    EXPECT_TRUE(year.GetAutoCommit());
}

} // namespace
