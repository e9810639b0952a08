/*
 * Checks how an account's budget is derived from last year's transactions, created empty, edited
 * line by line, shown as a grid and typed in as amounts. The fixture opens a fresh year database
 * with two checking accounts and reads the stored lines back as texts of category, direction and
 * signed amount. Scripted answers take the place of the user's confirmation and record what was
 * asked. Tests that need last year's file build it beside the open one. The failure tests make the
 * commit fail, then let it succeed again before they read the lines back.
 */
#include "reports/Budget.h"

#include "tests/support/FailingCommit.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/wxsqlite3.h>

namespace {

// Gives the same answer to each question and logs the account with "replace" or "new", so a test
// can check the outcome and also whether, and how, the user was asked.
class ScriptedQuestions : public BudgetQuestions {
public:
    explicit ScriptedQuestions(bool answer) : m_answer(answer) {}
    bool ConfirmNewBudget(const wxString& account, bool replacing) override {
        asked.push_back(account + (replacing ? " replace" : " new"));
        return m_answer;
    }
    std::vector<wxString> asked;

private:
    bool m_answer;
};

class BudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        db.Open(folder.Path("Quendrix2024.db"));
        AddAccount(db, "A", "Checking", 0);
        // The apostrophe would end an SQL string literal if the name were pasted in unescaped, so
        // this account checks the quoting wherever it is used.
        AddAccount(db, "O'Neil", "Checking", 1);
    }

    // Writes the row directly, without the group upkeep of AddBudgetLine. A test can thus store a
    // sub-line that has no main line, and must itself give a main line the sum of its sub-lines.
    void AddLine(const wxString& category, long long amount, const wxString& dc,
                 const wxString& account = "A") {
        AddBudgetRow(db, category, amount, dc, account);
    }

    std::vector<wxString> Lines(const wxString& account = "A") { return BudgetRowTexts(db, account); }

    void FoodAndSalary() {
        // Equal to its two sub-lines, -100 and -200, because later edits move the main line by a
        // difference and start from this figure.
        AddLine("Food", -300, "D");
        AddLine("Food:Market", -100, "D");
        AddLine("Food:Restaurant", -200, "D");
        AddLine("Salary", 2500, "C");
    }

    // Last year's file with the account's transactions.
    wxString MakeLastYear(const wxString& account) {
        const wxString path = folder.Path("Quendrix2023.db");
        MakeYearDatabase(path);
        wxSQLite3Database last;
        last.Open(path);
        long long ordinal = 0;
        // The ordinal is captured by reference and raised before each use, so a group's head and
        // its item get different numbers.
        auto add = [&](const wxString& acct, long long cents, const wxString& dc, const wxString& category) {
            MovementRow row = Movement(++ordinal, acct, "2023-05-10", cents, dc);
            row.categorie = category;
            // A group's total is the head of its stored items (a head without them counts as itself).
            if (category == "Grouped debits") row.nature = "Global";
            AddMovement(last, MovementTable::Posted, row);
            if (category != "Grouped debits") return;
            // Its one item, in a category the budget leaves out.
            MovementRow item = Movement(++ordinal, acct, "2023-05-10", cents, dc);
            item.categorie = "Account to account transfer";
            item.nature = "Detail";
            AddMovement(last, MovementTable::Posted, item);
        };
        // A credit on the main category itself: Food comes to 1000 - 5050 - 12345 = -16395 cents,
        // which the budget holds as -163.
        add(account, 1000, "C", "Food");
        add(account, 5050, "D", "Food:Market");
        add(account, 12345, "D", "Food:Restaurant");
        add(account, 250000, "C", "Salary");
        add(account, 40000, "D", "Account to account transfer");
        add(account, 70000, "C", "Year-end value");
        add(account, 30000, "D", "Loan acct to current acct");
        add(account, 9900, "D", "Grouped debits");
        add("Other", 77700, "D", "Food"); // another account's row
        return path;
    }

    // Members are destroyed in reverse order, so db is closed before the folder's destructor runs.
    TempDataFolder folder;
    wxSQLite3Database db;
};

TEST_F(BudgetTest, LastYearsResultsGiveOneLinePerCategoryWithGroupTotals) {
    // Both accounts use the same budget table. O'Neil is still asked as "new" although A has lines
    // by then, so the wording depends on the account's own lines.
    for (const wxString account : {"A", "O'Neil"}) {
        const wxString last = MakeLastYear(account);
        ScriptedQuestions yes(true);
        ASSERT_EQ(DeriveBudgetFromLastYear(db, last, account, yes), BudgetDerivation::Created);
        // Cents are cut, not rounded: 123.45 gives 123 and 163.95 gives 163. The transfer,
        // year-end, loan and grouped categories yield no line, nor does the row of account Other.
        EXPECT_EQ(Lines(account), (std::vector<wxString>{"Food D -163", "Food:Market D -50",
                                                         "Food:Restaurant D -123", "Salary C 2500"}));
        EXPECT_EQ(yes.asked, std::vector<wxString>{account + " new"});
        // The next pass builds last year's file again at the same path.
        wxRemoveFile(last);
    }
}

TEST_F(BudgetTest, SubLinesTakeTheirGroupsDirectionAndZeroIsAnExpenditure) {
    const wxString path = folder.Path("Quendrix2023.db");
    MakeYearDatabase(path);
    {
        // The inner scope closes this connection before the derivation opens the file.
        wxSQLite3Database last;
        last.Open(path);
        long long ordinal = 0;
        auto add = [&](long long cents, const wxString& dc, const wxString& category) {
            MovementRow row = Movement(++ordinal, "A", "2023-05-10", cents, dc);
            row.categorie = category;
            AddMovement(last, MovementTable::Posted, row);
        };
        add(2000, "D", "Food:Market");
        add(700, "C", "Food:Refund"); // a credit inside a group in debit
        // A space sorts before a colon, so this category splits the group in a sorted list. It
        // must neither end Food's group nor join it.
        add(900, "C", "Food Extra");  // sorts between Food and Food:Market
        add(500, "D", "Gift");
        add(500, "C", "Gift");
    }
    ScriptedQuestions yes(true);
    ASSERT_EQ(DeriveBudgetFromLastYear(db, path, "A", yes), BudgetDerivation::Created);
    // Food has no row of its own: its line is the sum -20 + 7 = -13. The refund is stored with its
    // group's D and a minus sign, and Gift's 5 - 5 = 0 falls to D.
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food D -13", "Food Extra C 9", "Food:Market D -20",
                                              "Food:Refund D -7", "Gift D 0"}));
}

TEST_F(BudgetTest, AnExistingBudgetIsReplacedOnlyAfterYes) {
    const wxString last = MakeLastYear("A");
    AddLine("Old", -5, "D");
    // Same category under the other account: replacing A's budget must not reach it.
    AddLine("Old", -9, "D", "O'Neil");
    ScriptedQuestions no(false);
    EXPECT_EQ(DeriveBudgetFromLastYear(db, last, "A", no), BudgetDerivation::Declined);
    EXPECT_EQ(no.asked, std::vector<wxString>{"A replace"});
    EXPECT_EQ(Lines(), std::vector<wxString>{"Old D -5"});
    EXPECT_TRUE(db.GetAutoCommit()) << "a transaction was left open";

    ScriptedQuestions yes(true);
    ASSERT_EQ(DeriveBudgetFromLastYear(db, last, "A", yes), BudgetDerivation::Created);
    // The four derived lines take the place of Old instead of joining it.
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines("O'Neil"), std::vector<wxString>{"Old D -9"});
}

TEST_F(BudgetTest, AMissingOrUnreadableLastYearChangesNothingAndCreatesNoFile) {
    AddLine("Old", -5, "D");
    const wxString missing = folder.Path("Quendrix2023.db");
    const wxString damaged = folder.Path("damaged.db");
    // The temporary wxFFile closes at the end of this statement, so the bytes are written before
    // the loop reads the file. They do not start with an SQLite header.
    wxFFile(damaged, "w").Write(wxString('x', 4096));
    const wxString empty = folder.Path("empty.db");
    {
        wxSQLite3Database e;
        e.Open(empty);
        // A valid SQLite file, but without the tables of a year database.
        e.ExecuteUpdate("CREATE TABLE Other (x)");
    }
    for (const wxString& path : {missing, damaged, empty}) {
        // The answer is yes, so a refusal cannot be what keeps the old line.
        ScriptedQuestions yes(true);
        wxString error;
        EXPECT_EQ(DeriveBudgetFromLastYear(db, path, "A", yes, &error), BudgetDerivation::Failed) << path;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Lines(), std::vector<wxString>{"Old D -5"});
        EXPECT_TRUE(db.GetAutoCommit());
    }
    // SQLite by default creates a missing file when it is opened, so its absence has to be
    // checked.
    EXPECT_FALSE(wxFileExists(missing));
}

TEST_F(BudgetTest, AFailedCommitOfTheDerivationLeavesTheBudget) {
    const wxString last = MakeLastYear("A");
    AddLine("Old", -5, "D");
    // The failure comes at the commit, once Budget has been written to, so the old line survives
    // through the rollback and not because nothing was tried.
    MakeCommitFailAfterWriteTo(db, "Budget");
    ScriptedQuestions yes(true);
    EXPECT_EQ(DeriveBudgetFromLastYear(db, last, "A", yes), BudgetDerivation::Failed);
    LetCommitSucceed(db);
    EXPECT_EQ(Lines(), std::vector<wxString>{"Old D -5"});
}

TEST_F(BudgetTest, ManualBudgetEmptiesTheAccountsLinesAfterTheQuestion) {
    AddLine("Old", -5, "D");
    ScriptedQuestions no(false);
    EXPECT_FALSE(CreateEmptyBudget(db, "A", no));
    EXPECT_TRUE(db.GetAutoCommit());
    EXPECT_EQ(Lines().size(), 1u);
    ScriptedQuestions yes(true);
    EXPECT_TRUE(CreateEmptyBudget(db, "A", yes));
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(yes.asked, std::vector<wxString>{"A replace"});

    // A base without the table gets it, without a question.
    db.ExecuteUpdate("DROP TABLE Budget");
    // Would answer no, so the true result below also shows that no answer was needed.
    ScriptedQuestions none(false);
    EXPECT_TRUE(CreateEmptyBudget(db, "A", none));
    EXPECT_TRUE(none.asked.empty());
    EXPECT_TRUE(ReadBudgetAccounts(db).empty());
    EXPECT_FALSE(HasBudgetLines(db));
}

// An association keeps its books on a "Checking Pro" account: it has a budget like a household's
// "Checking" one. Savings, loans and the other kinds have none.
TEST_F(BudgetTest, ABudgetIsMadeForTheCheckingAndCheckingProAccountsOnly) {
    AddAccount(db, "Pro", "Checking Pro", 2);
    AddAccount(db, "Livret", "Savings", 3);
    AddAccount(db, "Emprunt", "Loan", 4);
    AddAccount(db, "Vie", "Life Insurance", 5);
    EXPECT_EQ(ReadBudgetableAccounts(db), (std::vector<wxString>{"A", "O'Neil", "Pro"}));
    db.ExecuteUpdate("UPDATE ComptesCourants SET Type = 'Savings' WHERE Type IN ('Checking', 'Checking Pro')");
    EXPECT_TRUE(ReadBudgetableAccounts(db).empty());
}

TEST_F(BudgetTest, GridShowsSubLinesUnderTheirMainAndTotalsTheMainLevel) {
    FoodAndSalary();
    AddLine("Food Extra", -40, "D");
    AddLine("Car:Fuel", -80, "D"); // its main line was deleted elsewhere
    AddLine("Misc", 0, "");
    // Stored order puts Food Extra between Food and its sub-lines; the grid has to bring Market
    // and Restaurant back directly under Food.
    const BudgetGrid grid = BuildBudgetGrid(ReadBudgetLines(db, "A"), "   ");
    std::vector<wxString> rows;
    for (const BudgetGridRow& row : grid.rows)
        rows.push_back(wxString::Format("%s|%lld|%s", row.text, static_cast<long long>(row.magnitude),
                                        row.expenditure() ? "E" : "R"));
    // Car:Fuel keeps its full name and gets no indent because there is no Car line. Misc has no
    // direction and is shown as a receipt.
    EXPECT_EQ(rows,
              (std::vector<wxString>{"Car:Fuel|80|E", "Food|300|E", "   Market|100|E", "   Restaurant|200|E",
                                     "Food Extra|40|E", "Misc|0|R", "Salary|2500|R"}));
    // 80 + 300 + 40: Car:Fuel counts at the main level for want of a main line, while Market and
    // Restaurant are already within Food's 300.
    EXPECT_EQ(grid.expenditureTotal, 420);
    EXPECT_EQ(grid.receiptTotal, 2500);
}

TEST_F(BudgetTest, MainLineFollowsItsSubLinesInSignedAmounts) {
    FoodAndSalary();
    // Market goes from -100 to -150, so Food moves by -50, from -300 to -350.
    ChangeBudgetLine(db, "A", "Food:Market", -150, "D");
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food D -350", "Food:Market D -150", "Food:Restaurant D -200",
                                              "Salary C 2500"}));
    // Taking out -200 brings Food from -350 to -150.
    DeleteBudgetLine(db, "A", "Food:Restaurant");
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food D -150", "Food:Market D -150", "Salary C 2500"}));
    // A receipt inside the group moves the group by the signed difference.
    ChangeBudgetLine(db, "A", "Food:Market", 150, "C");
    // Market moves by 150 - (-150) = 300, so Food goes from -150 to 150 and its direction turns to
    // C with the sign.
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food C 150", "Food:Market C 150", "Salary C 2500"}));
}

TEST_F(BudgetTest, AReceiptInAGroupOfExpendituresLowersTheGroup) {
    FoodAndSalary();
    ChangeBudgetLine(db, "A", "Food:Market", 150, "C");
    // -300 + (150 - (-100)) = -50: still negative, so the group stays D while its sub-line is C.
    EXPECT_EQ(Lines()[0], "Food D -50");
    EXPECT_EQ(Lines()[1], "Food:Market C 150");
}

TEST_F(BudgetTest, AddingLines) {
    FoodAndSalary();
    AddLine("Food Extra:Snacks", -999, "D"); // not part of Food's group
    // There is no Car line yet, so one is created along with the sub-line and takes its amount.
    EXPECT_EQ(AddBudgetLine(db, "A", "Car:Fuel", -80, "D"), BudgetAddResult::Added);
    EXPECT_EQ(AddBudgetLine(db, "A", "Food:Bakery", -50, "D"), BudgetAddResult::Added);
    // A refused line must leave the stored amount alone: the -350 expected below is -300 plus
    // Bakery's -50, without this -1.
    EXPECT_EQ(AddBudgetLine(db, "A", "Food", -1, "D"), BudgetAddResult::AlreadyPresent);
    EXPECT_EQ(AddBudgetLine(db, "A", "Gifts", 20, "C"), BudgetAddResult::Added);
    EXPECT_EQ(Lines(),
              (std::vector<wxString>{"Car D -80", "Car:Fuel D -80", "Food D -350", "Food Extra:Snacks D -999",
                                     "Food:Bakery D -50", "Food:Market D -100", "Food:Restaurant D -200",
                                     "Gifts C 20", "Salary C 2500"}));
    // Another account's budget holds the same category independently.
    EXPECT_EQ(AddBudgetLine(db, "O'Neil", "Food", -10, "D"), BudgetAddResult::Added);
}

TEST_F(BudgetTest, DeletingAGroupTouchesOnlyThisAccountAndThatGroup) {
    FoodAndSalary();
    AddLine("Food Extra", -40, "D");
    AddLine("Food", -300, "D", "O'Neil");
    AddLine("Food:Market", -300, "D", "O'Neil");
    // Deleting a main line removes its sub-lines as well. Food Extra starts with the same letters
    // but has no colon after Food, so it stays.
    DeleteBudgetLine(db, "A", "Food");
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food Extra D -40", "Salary C 2500"}));
    EXPECT_EQ(Lines("O'Neil").size(), 2u);
}

TEST_F(BudgetTest, ASubLineWithoutItsMainTouchesOnlyItself) {
    AddLine("Car:Fuel", -80, "D");
    // Unlike adding, changing does not create the missing Car line.
    ChangeBudgetLine(db, "A", "Car:Fuel", -90, "D");
    EXPECT_EQ(Lines(), std::vector<wxString>{"Car:Fuel D -90"});
    DeleteBudgetLine(db, "A", "Car:Fuel");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(BudgetTest, AFailedChangeLeavesTheLineAndItsGroupAsTheyWere) {
    FoodAndSalary();
    MakeCommitFailAfterWriteTo(db, "Budget");
    // Line edits let the exception through, where the derivation returns Failed. The lines read at
    // the end show that none of the three edits left a trace.
    EXPECT_THROW(ChangeBudgetLine(db, "A", "Food:Market", -150, "D"), wxSQLite3Exception);
    EXPECT_THROW(DeleteBudgetLine(db, "A", "Food:Restaurant"), wxSQLite3Exception);
    EXPECT_THROW(AddBudgetLine(db, "A", "Food:Bakery", -50, "D"), wxSQLite3Exception);
    LetCommitSucceed(db);
    EXPECT_EQ(Lines(), (std::vector<wxString>{"Food D -300", "Food:Market D -100", "Food:Restaurant D -200",
                                              "Salary C 2500"}));
}

TEST(BudgetAmount, DigitsOnlyUpToTheLargest32BitValue) {
    // The limit is 2^31 - 1 = 2147483647. Leading zeros show that the value decides and not the
    // length, and the twenty nines exceed 64 bits too, so a wrapped number must not pass.
    const struct {
        const char* text;
        bool accepted;
        int64_t value;
    } cases[] = {{"250", true, 250},
                 {"0", true, 0},
                 {"2147483647", true, 2147483647},
                 {"002147483647", true, 2147483647},
                 {"2147483648", false, 0},
                 {"99999999999999999999", false, 0},
                 {"12,5", false, 0},
                 {"-5", false, 0},
                 {"+5", false, 0},
                 {" 5", false, 0},
                 {"5a", false, 0},
                 {"", false, 0}};
    for (const auto& c : cases) {
        int64_t value = -1;
        EXPECT_EQ(ParseBudgetAmount(c.text, value), c.accepted) << c.text;
        // What a rejected text leaves in value is not part of the check.
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
