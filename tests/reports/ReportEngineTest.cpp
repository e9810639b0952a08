/*
 * Checks the figures a report computes, and the rows listed behind a cell, against sums worked out
 * by hand. Tests write a few rows to a fresh year database, describe a report in a ReportRequest
 * and compare what BuildReportData returns; the later ones also turn a cell into criteria with
 * FillReportDetail and read its row ordinals back. Category amounts are signed cents with debits
 * negative, third-party debits and credits are separate positive cents, and budgets and margins
 * are whole units. Column 0 holds the whole exercise, columns 1 to 12 the calendar months.
 */
#include "reports/ReportEngine.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

// GoogleTest builds a new fixture for each test, so a test starts from a year without transactions
// and with ordinal at 0. One account name holds an apostrophe so that a test can check it reaches
// the queries as a plain value.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.Path("Quendrix2023.db");
        MakeYearDatabase(path);
        db.Open(path);
        AddAccount(db, "A", "Checking", 1);
        AddAccount(db, "B", "Checking", 2);
        AddAccount(db, "O'Neil", "Checking", 3);
    }

    // One posted (or pending) row of the category and third party given.
    void Add(const wxString& account, const wxString& date, long long cents, const wxString& dc,
             const wxString& category, const wxString& party = "Grocer",
             MovementTable table = MovementTable::Posted) {
        // The increment comes first, so rows are numbered 1, 2, 3 in the order a test adds them.
        // The ordinal lists expected further down depend on that order: inserting a row in the
        // middle of a test shifts them.
        MovementRow row = Movement(++ordinal, account, date, cents, dc);
        row.categorie = category;
        row.tier = party;
        AddMovement(db, table, row);
    }

    // Takes whole currency units, not cents, and the caller gives the sign: an expense of 1500 is
    // -1500 with "D", a receipt of 2800 is 2800 with "C".
    void AddBudget(const wxString& category, long long units, const wxString& dc, const wxString& account) {
        AddBudgetRow(db, category, units, dc, account);
    }

    // Describes an exercise of twelve months. Starting in January 2023 it ends in December 2023;
    // starting in September 2023 it ends in month 9 - 1 = 8 of 2024. Accounts and the budget
    // account stay at their defaults unless the test sets them.
    ReportRequest Request(ReportKind kind, int startYear = 2023, int startMonth = 1) {
        ReportRequest r;
        r.kind = kind;
        r.startYear = startYear;
        r.startMonth = startMonth;
        r.endMonth = startMonth == 1 ? 12 : startMonth - 1;
        r.endYear = startMonth == 1 ? startYear : startYear + 1;
        r.excludedCategories = DefaultExcludedCategories();
        return r;
    }

    static size_t RowOf(const std::vector<wxString>& rows, const wxString& label) {
        const auto it = std::find(rows.begin(), rows.end(), label);
        EXPECT_NE(it, rows.end()) << label;
        return static_cast<size_t>(it - rows.begin());
    }

    // Members are destroyed in reverse order, so db goes before the folder that holds its file.
    TempDataFolder folder;
    wxString path;
    wxSQLite3Database db;
    long long ordinal = 0;
};

TEST_F(ReportEngineTest, SeptemberToAugustExerciseKeepsCalendarColumnsAndItsOwnDates) {
    Add("A", "2024-02-10", 1234, "D", "Food");
    Add("A", "2023-09-01", 500, "C", "Food");
    Add("A", "2023-08-31", 7777, "D", "Food"); // the day before the exercise
    Add("A", "2024-09-01", 8888, "D", "Food"); // the day after
    const ReportData data = BuildReportData(db, Request(ReportKind::ByCategories, 2023, 9));

    // The order of display starts at September, yet amounts stay indexed by calendar month: 2 is
    // February 2024 and 9 is September 2023.
    EXPECT_EQ(data.monthOrder, (std::vector<int>{0, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(data.calendarExercise);
    ASSERT_EQ(data.rows, std::vector<wxString>{"Food"});
    EXPECT_EQ(data.categoryAmounts[2][0], -1234);
    EXPECT_EQ(data.categoryAmounts[9][0], 500);
    // August of the exercise is August 2024, so the row of 31 August 2023 must not land here
    // through its month number alone. Column 9 checks the other end: with the row of September
    // 2024 it would not be 500.
    EXPECT_EQ(data.categoryAmounts[8][0], 0);
    // 500 received less 1234 spent.
    EXPECT_EQ(data.categoryAmounts[0][0], -734);
    EXPECT_EQ(data.categoryTotals[0], -734);
    EXPECT_EQ(data.mainCategoryAmounts[2][0], -1234);
}

TEST_F(ReportEngineTest, SubCategoriesFollowTheirMainWhichCarriesTheirAmounts) {
    Add("A", "2023-03-05", 4000, "D", "Auto:Fuel");
    Add("A", "2023-03-06", 100, "D", "Auto-Parts"); // sorts between "Auto" and "Auto:"
    Add("A", "2023-04-01", 2500, "", "Salary");     // an empty direction counts as a credit
    Add("A", "2023-04-02", 999, "D", "Account to account transfer");
    // A group's head counts through its items, here one in a category the report leaves out.
    MovementRow global = Movement(++ordinal, "A", "2023-04-03", 5000, "D", "G1");
    // If the head counted, April's Salary would be 2500 - 5000 = -2500 instead of 2500.
    global.categorie = "Salary";
    global.nature = "Global";
    AddMovement(db, MovementTable::Posted, global);
    MovementRow item = Movement(++ordinal, "A", "2023-04-03", 5000, "D", "G1");
    item.categorie = "Account to account transfer";
    item.nature = "Detail";
    AddMovement(db, MovementTable::Posted, item);
    const ReportData data = BuildReportData(db, Request(ReportKind::ByCategories));

    // No row was entered under "Auto" itself: its line exists because "Auto:Fuel" has amounts. The
    // hyphen's character code is below the colon's, so a plain text sort would put "Auto-Parts"
    // between the two.
    EXPECT_EQ(data.rows, (std::vector<wxString>{"Auto", "Auto:Fuel", "Auto-Parts", "Salary"}));
    EXPECT_EQ(data.mainRows, (std::vector<wxString>{"Auto", "Auto-Parts", "Salary"}));
    EXPECT_EQ(data.categoryAmounts[3][0], -4000);
    EXPECT_EQ(data.categoryAmounts[3][1], -4000);
    EXPECT_EQ(data.categoryAmounts[0][0], -4000);
    EXPECT_EQ(data.categoryAmounts[4][3], 2500);
    EXPECT_EQ(data.mainCategoryAmounts[3][0], -4000);
    // Sub-categories enter the totals once, through their main row.
    EXPECT_EQ(data.categoryTotals[3], -4100);
    // March gives -4000 - 100 = -4100 and April adds 2500. Neither the transfer of 999 nor the
    // group of 5000 enters.
    EXPECT_EQ(data.categoryTotals[0], -1600);
}

TEST_F(ReportEngineTest, ThirdPartiesSortByCharacterCodeAndSplitDebitsFromCredits) {
    Add("A", "2023-05-01", 300, "D", "Auto", "garage");
    Add("A", "2023-05-02", 200, "D", "Auto", "Garage");
    Add("A", "2023-05-03", 150, "", "Auto", "Garage");
    Add("B", "2023-06-03", 70, "C", "Gifts", "Garage");
    ReportRequest request = Request(ReportKind::ByThirdParties);
    request.totalsLabel = "Totals";
    const ReportData data = BuildReportData(db, request);

    ASSERT_TRUE(data.hasData);
    // Capital letters have lower character codes, so "Garage" comes first, and the two spellings
    // stay separate parties.
    ASSERT_EQ(data.thirdPartyRows, (std::vector<wxString>{"Garage", "garage", "Totals"}));
    EXPECT_EQ(data.thirdPartyDebits[5][0], 200);
    EXPECT_EQ(data.thirdPartyCredits[5][0], 150);
    // 150 from the row without a direction in May plus 70 in June. The June row belongs to account
    // B, which counts because the request names no account.
    EXPECT_EQ(data.thirdPartyCredits[0][0], 220);
    EXPECT_EQ(data.thirdPartyDebits[5][1], 300);
    EXPECT_EQ(data.thirdPartyDebits[0][2], 0); // the totals row holds no amounts of its own
    EXPECT_EQ(data.debitTotals[0], 500);
    EXPECT_EQ(data.creditTotals[5], 150);
    EXPECT_EQ(data.creditTotals[0], 220);
}

TEST_F(ReportEngineTest, AYearWithoutTransactions) {
    EXPECT_FALSE(BuildReportData(db, Request(ReportKind::ByThirdParties)).hasData);
    const ReportData categories = BuildReportData(db, Request(ReportKind::ByCategories));
    EXPECT_TRUE(categories.rows.empty());
    // The totals keep their month columns even when the report has no rows, so reading column 0 is
    // valid here.
    EXPECT_EQ(categories.categoryTotals[0], 0);
}

TEST_F(ReportEngineTest, BudgetComparisonMarginsAndTotals) {
    Add("A", "2023-02-01", 100000, "D", "Food");
    Add("A", "2023-03-01", 23456, "D", "Food:Restaurant");
    Add("A", "2023-05-01", 5000, "D", "Food", "Grocer", MovementTable::Pending);
    Add("A", "2023-05-01", 99900, "D", "Foodstuff"); // not under "Food"
    Add("B", "2023-05-01", 77700, "D", "Food");      // another account
    Add("A", "2023-03-01", 300000, "C", "Salary");
    AddBudget("Food", -1500, "D", "A");
    AddBudget("Food:Restaurant", -300, "D", "A");
    AddBudget("Salary", 2800, "C", "A");
    AddBudget("Food", -9999, "D", "B");
    ReportRequest request = Request(ReportKind::BudgetComparison);
    request.accounts = {"A"};
    request.budgetAccount = "A";
    const ReportData data = BuildReportData(db, request);

    ASSERT_EQ(data.rows, (std::vector<wxString>{"Food", "Food:Restaurant", "Salary"}));
    // 100000 + 23456 + 5000: the main category includes its sub-category. "Foodstuff" merely
    // begins with the same letters, and account B is not in the request.
    EXPECT_EQ(data.categoryAmounts[0][0], -128456); // the pending row of May counts
    EXPECT_EQ(data.budgetAmounts, (std::vector<int64_t>{-1500, -300, 2800}));
    // -1284.56 is -1284 whole units; -234.56 is -234; 3000 against 2800.
    EXPECT_EQ(data.budgetMargins, (std::vector<int64_t>{216, 66, 200}));
    // "Food:Restaurant" lies under "Food", so its 300 is not added again. For the same reason the
    // margin total is 216 + 200 = 416, without the 66.
    EXPECT_EQ(data.budgetExpenditureTotal, 1500);
    EXPECT_EQ(data.budgetReceiptTotal, 2800);
    EXPECT_EQ(data.budgetMarginTotal, 416);
}

TEST_F(ReportEngineTest, BudgetMarginOfTheGivenExample) {
    Add("A", "2023-02-01", 123456, "D", "Food");
    AddBudget("Food", -1500, "D", "__AllAccounts__");
    const ReportData data = BuildReportData(db, Request(ReportKind::BudgetComparison));
    // The actual is cut to whole units before the comparison: -1234.56 becomes -1234, and -1234 +
    // 1500 = 266. Rounding to the nearest unit would give 265. The request names no budget
    // account, and the "__AllAccounts__" budget answers it.
    EXPECT_EQ(data.budgetMargins, std::vector<int64_t>{266});
}

TEST_F(ReportEngineTest, BudgetOfSubCategoriesOnlyStillReadsTheirActuals) {
    Add("A", "2023-02-01", 1000, "D", "Auto:Fuel");
    AddBudget("Auto:Fuel", -50, "D", "__AllAccounts__");
    const ReportData data = BuildReportData(db, Request(ReportKind::BudgetComparison));
    // The rows come from the budget, so no "Auto" line is added above the sub-category, unlike in
    // a report by categories.
    ASSERT_EQ(data.rows, std::vector<wxString>{"Auto:Fuel"});
    EXPECT_TRUE(data.mainRows.empty());
    EXPECT_EQ(data.budgetMargins, std::vector<int64_t>{40});
    // The margin of 40 is -10 + 50. The total sums main rows, and there are none, so it stays at
    // 0.
    EXPECT_EQ(data.budgetMarginTotal, 0);
}

TEST_F(ReportEngineTest, ChoicesRestrictTheReportAndQuotesStayValues) {
    Add("A", "2023-01-05", 100, "D", "Auto");
    Add("A", "2023-01-06", 200, "D", "Auto:Fuel");
    Add("A", "2023-01-07", 400, "D", "Automobile");
    Add("O'Neil", "2023-01-08", 800, "D", "Auto:Fuel", "L'Atelier");
    Add("B", "2023-01-09", 1600, "D", "Auto", "Other");
    Add("A", "2023-01-10", 3200, "D", "L'emprunt");

    // Each amount above is double the one before, so a total tells exactly which rows were
    // counted. "Auto%" takes 100 + 200 + 800 + 1600 = 2700 and leaves "Automobile" out; the
    // sub-category alone takes 200 + 800 = 1000; "Auto" without the sign takes 100 + 1600 = 1700,
    // its own rows and not those of its sub-category.
    struct Case {
        const char* name;
        std::vector<wxString> accounts;
        std::vector<wxString> categories;
        std::vector<wxString> rows;
        int64_t total;
    } cases[] = {
        {"main with its subs", {}, {"Auto%"}, {"Auto", "Auto:Fuel"}, -2700},
        {"a sub-category alone", {}, {"Auto:Fuel"}, {"Auto", "Auto:Fuel"}, -1000},
        {"a main alone", {}, {"Auto"}, {"Auto"}, -1700},
        {"a group of two", {"A"}, {"Automobile", "Auto:Fuel"}, {"Auto", "Auto:Fuel", "Automobile"}, -600},
        {"an account with a quote", {"O'Neil"}, {}, {"Auto", "Auto:Fuel"}, -800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest request = Request(ReportKind::ByCategories);
        request.accounts = c.accounts;
        for (const wxString& choice : c.categories)
            request.categories.push_back(ParseCategoryChoice(choice));
        const ReportData data = BuildReportData(db, request);
        EXPECT_EQ(data.rows, c.rows);
        EXPECT_EQ(data.categoryTotals[0], c.total);
    }

    // A translated name holding "'" is left out like any other.
    ReportRequest excluded = Request(ReportKind::ByCategories);
    excluded.excludedCategories.push_back("L'emprunt");
    // The six rows add up to 6300; without the 3200 of "L'emprunt", 3100 remain.
    EXPECT_EQ(BuildReportData(db, excluded).categoryTotals[0], -3100);

    ReportRequest parties = Request(ReportKind::ByThirdParties);
    parties.thirdParties = {"L'Atelier", "Other"};
    EXPECT_EQ(BuildReportData(db, parties).thirdPartyRows,
              (std::vector<wxString>{"L'Atelier", "Other", "Totals"}));
}

// Each amount fits a signed 32-bit integer, whose maximum is 2147483647, but their sum does not.
TEST_F(ReportEngineTest, SumsBeyondThirtyTwoBits) {
    Add("A", "2023-01-05", 2000000000, "C", "Sale");
    Add("A", "2023-02-05", 2000000000, "C", "Sale");
    const ReportData data = BuildReportData(db, Request(ReportKind::ByCategories));
    EXPECT_EQ(data.categoryAmounts[0][0], 4000000000LL);
    EXPECT_EQ(data.categoryTotals[0], 4000000000LL);
}

TEST_F(ReportEngineTest, DetailOfACellListsExactlyWhatTheCellSums) {
    Add("A", "2023-03-02", 100, "D", "Auto");
    Add("A", "2023-03-03", 200, "D", "Auto:Fuel");
    Add("A", "2023-03-04", 400, "D", "Automobile");
    Add("A", "2023-03-05", 450, "D", "auto"); // case kept
    Add("B", "2023-03-05", 800, "D", "Auto");
    Add("A", "2023-04-01", 1600, "D", "Auto"); // another month
    Add("A", "2023-03-06", 3200, "D", "Auto", "Grocer", MovementTable::Pending);
    MovementRow update = Movement(++ordinal, "A", "2023-03-07", 6400, "C");
    update.categorie = "Auto";
    // This instrument marks a recorded value, not a movement of money, so the row, ordinal 8, must
    // appear neither in the cell nor in its list.
    update.instrument = "Update value";
    AddMovement(db, MovementTable::Posted, update);
    ReportRequest request = Request(ReportKind::ByCategories);
    request.accounts = {"A"};

    const ReportData data = BuildReportData(db, request);
    const ReportDetailCriteria march = FillReportDetail(request, 3, "Auto");
    // Days 00 and 32 are text bounds that no real date equals, so they enclose the month whatever
    // its length.
    EXPECT_EQ(march.fromDate, "2023-03-00");
    EXPECT_EQ(march.toDate, "2023-03-32");
    EXPECT_EQ(ReportDetailHeading(march, "March"),
              "Transaction details for 'Auto' during March for account 'A'");
    // Left out are 3 (another category), 4 (other case), 5 (account B), 6 (April), 7 (pending) and
    // 8 (recorded value). The two left add up to the 300 of the cell.
    EXPECT_EQ(ReadReportDetailOrdinals(db, march), (std::vector<long long>{1, 2}));
    EXPECT_EQ(data.categoryAmounts[3][RowOf(data.rows, "Auto")], -300);

    EXPECT_EQ(ReadReportDetailOrdinals(db, FillReportDetail(request, 3, "Auto:Fuel")),
              std::vector<long long>{2});
    EXPECT_EQ(ReadReportDetailOrdinals(db, FillReportDetail(request, 0, "Auto")),
              (std::vector<long long>{1, 2, 6}));

    // The same cell in a budget comparison also takes pending rows, so ordinal 7 joins the list;
    // ordinal 8 still does not.
    ReportRequest budget = request;
    budget.kind = ReportKind::BudgetComparison;
    const ReportDetailCriteria withPending = FillReportDetail(budget, 3, "Auto");
    EXPECT_TRUE(withPending.includePending);
    EXPECT_EQ(ReadReportDetailOrdinals(db, withPending), (std::vector<long long>{1, 2, 7}));

    ReportRequest parties = Request(ReportKind::ByThirdParties);
    const ReportDetailCriteria party = FillReportDetail(parties, 3, "Grocer");
    EXPECT_EQ(ReportDetailHeading(party, "March"),
              "Transaction details for 'Grocer' during March for all accounts");
    // By third party the category no longer matters and no account is chosen, so 3, 4 and 5 come
    // in; the pending row stays out.
    EXPECT_EQ(ReadReportDetailOrdinals(db, party), (std::vector<long long>{1, 2, 3, 4, 5}));
}

// The name holds both wildcards of SQL LIKE. Used as a pattern, "Car_%" would also match "CarXY",
// ordinal 2.
TEST_F(ReportEngineTest, DetailTakesWildcardsLiterallyAndTheExercisesYear) {
    Add("A", "2023-10-02", 100, "D", "Car_%");
    Add("A", "2023-10-03", 200, "D", "CarXY");
    Add("A", "2023-10-04", 400, "D", "Car_%:Tyres");
    Add("A", "2024-02-04", 800, "D", "Car_%");
    const ReportRequest request = Request(ReportKind::ByCategories, 2023, 9);
    const ReportDetailCriteria october = FillReportDetail(request, 10, "Car_%");
    EXPECT_EQ(october.yearText, "2023");
    EXPECT_EQ(ReadReportDetailOrdinals(db, october), (std::vector<long long>{1, 3}));
    // A month takes the year in which it falls within the exercise: October is in 2023, February
    // in 2024.
    const ReportDetailCriteria february = FillReportDetail(request, 2, "Car_%");
    EXPECT_EQ(february.yearText, "2024");
    EXPECT_EQ(ReadReportDetailOrdinals(db, february), std::vector<long long>{4});
    const ReportDetailCriteria year = FillReportDetail(request, 0, "Car_%");
    EXPECT_EQ(year.fromDate, "2023-09-00");
    EXPECT_EQ(year.toDate, "2024-08-32");
}

} // namespace
