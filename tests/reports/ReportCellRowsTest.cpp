// What a report counts and what the list behind a cell shows, on one generated year that holds
// every shape of row real files hold: simple rows, rows without a nature or ledger number (older
// versions, other programs' imports), composite groups with their items, a split item with its two
// halves, "Update value" rows, pending rows, and rows without a third party or a category.
#include "common/WriteTransaction.h"
#include "pending/DetailQueries.h"
#include "reports/Budget.h"
#include "reports/ReportEngine.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class ReportCellRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        db.Open(folder.Path("Quendrix2024.db"));
        AddAccount(db, "Courant", "Checking", 0);
        AddAccount(db, "Livret", "Savings", 1);
        AddAccount(db, "Carte d'O", "Checking", 2);
        StatementDisplaySettings display;
        display.today = "2024-06-30";
        lines.SetDisplaySettings(display);
    }

    // One row; "NULL" as nature leaves Nature and NumGrandLivre NULL, as older files hold them.
    long long Add(const wxString& account, const wxString& date, long long cents, const wxString& dc,
                  const wxString& category, const wxString& party, const wxString& nature = wxString(),
                  MovementTable table = MovementTable::Posted, const wxString& instrument = "Check") {
        // A group's head and its items share their reference.
        const bool grouped =
            nature == "Global" || nature == "Detail" || nature == "Multi" || nature == "Split";
        MovementRow row = Movement(++ordinal, account, date, cents, dc, grouped ? "G1" : "");
        row.categorie = category;
        row.tier = party;
        row.instrument = instrument;
        row.nature = nature == "NULL" ? wxString() : nature;
        AddMovement(db, table, row);
        const wxString tableName = MovementTableName(table);
        if (nature == "NULL")
            db.ExecuteUpdate(
                wxString::Format("UPDATE %s SET Nature = NULL, NumGrandLivre = NULL WHERE Ordinal = %lld",
                                 tableName, ordinal));
        if (party == "NULL")
            db.ExecuteUpdate(
                wxString::Format("UPDATE %s SET Tier = NULL WHERE Ordinal = %lld", tableName, ordinal));
        if (category == "NULL")
            db.ExecuteUpdate(
                wxString::Format("UPDATE %s SET Categorie = NULL WHERE Ordinal = %lld", tableName, ordinal));
        return ordinal;
    }

    // A year of rows drawn from a fixed sequence, then one of each composite shape.
    void GenerateYear() {
        WriteTransaction transaction(db);
        const wxString accounts[] = {"Courant", "Livret", "Carte d'O"};
        const wxString categories[] = {
            "Car",         "Car:Fuel", "Car:Insurance", "Food",
            "Food:Market", "Salary",   "Gifts",         "Account to account transfer",
            "NULL"};
        const wxString parties[] = {"Garage", "Grocer", "O'Brien", "Employer", "", "NULL"};
        const wxString natures[] = {"", "", "NULL"};
        unsigned seed = 12345;
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int i = 0; i < 240; ++i) {
            const wxString date = wxString::Format("2024-%02u-%02u", next(12) + 1, next(28) + 1);
            Add(accounts[next(3)], date, 100 + next(90000), next(3) ? "D" : "C", categories[next(9)],
                parties[next(6)], natures[next(3)], next(5) ? MovementTable::Posted : MovementTable::Pending);
        }
        // A composite debit of January: the group row, a fuel item and a food item.
        Add("Courant", "2024-01-15", 128499, "D", "Grouped debits", "Garage", "Global");
        fuelItem = Add("Courant", "2024-01-15", 100000, "D", "Car:Fuel", "Garage", "Detail");
        Add("Courant", "2024-01-15", 28499, "D", "Food", "Garage", "Detail");
        // An old group row that carries an ordinary category: still a group row.
        Add("Courant", "2024-02-03", 5000, "D", "Car", "Garage", "Global");
        Add("Courant", "2024-02-03", 5000, "D", "Car", "Garage", "Detail");
        // A split item and its two halves.
        splitItem = Add("Courant", "2024-03-08", 4000, "D", "Gifts", "O'Brien", "Multi");
        Add("Courant", "2024-03-08", 2000, "D", "Gifts", "O'Brien", "Split");
        Add("Courant", "2024-03-08", 2000, "D", "Gifts", "O'Brien", "Split");
        // A recorded value and a pending group.
        Add("Livret", "2024-03-31", 900000, "C", "Car", "Grocer", "", MovementTable::Posted, "Update value");
        Add("Courant", "2024-04-20", 3000, "D", "Grouped debits", "Grocer", "Global", MovementTable::Pending);
        Add("Courant", "2024-04-20", 3000, "D", "Food:Market", "Grocer", "Detail", MovementTable::Pending);
        for (const char* category : {"Car", "Car:Fuel", "Food", "Gifts", "Salary"})
            AddBudgetRow(db, category, -1000, "D", "Courant");
        transaction.Commit();
    }

    ReportRequest Request(ReportKind kind, std::vector<wxString> accounts = {}) {
        ReportRequest r;
        r.kind = kind;
        r.startYear = r.endYear = 2024;
        r.accounts = std::move(accounts);
        if (kind == ReportKind::BudgetComparison) r.budgetAccount = "Courant";
        r.excludedCategories = DefaultExcludedCategories();
        return r;
    }

    // Fills the list as the report's detail window does; the ordinals listed, in list order.
    std::vector<long long> ListBehind(const ReportDetailCriteria& criteria) {
        lines.Fill(db, ReportCellQuery(criteria, DetailOrder()));
        std::vector<long long> listed;
        for (long i = 0; i < lines.LineCount(); ++i)
            if (lines.KindOf(i) == LineKind::Transaction) listed.push_back(lines.OrdinalAt(i));
        return listed;
    }

    // The list behind the cell holds the rows the core reads for it, and its totals are the cell.
    void ExpectListMatches(const ReportRequest& request, int month, const wxString& row, int64_t debit,
                           int64_t credit) {
        SCOPED_TRACE(row + wxString::Format(" month %d", month));
        const ReportDetailCriteria criteria = FillReportDetail(request, month, row);
        const std::vector<long long> listed = ListBehind(criteria);
        EXPECT_EQ(listed, ReadReportDetailOrdinals(db, criteria));
        EXPECT_EQ(lines.DebitTotal(), debit);
        EXPECT_EQ(lines.CreditTotal(), credit);
        if (debit != 0 || credit != 0) ++checkedCells;
    }

    TempDataFolder folder;
    wxSQLite3Database db;
    DetailLines lines;
    long long ordinal = 0;
    long long fuelItem = 0, splitItem = 0;
    int checkedCells = 0;
};

// Every cell, row and column of every kind of report: the list behind it sums to it.
TEST_F(ReportCellRowsTest, TheListBehindEveryCellAddsUpToTheCell) {
    GenerateYear();
    for (const ReportRequest& request :
         {Request(ReportKind::ByCategories), Request(ReportKind::ByCategories, {"Courant", "Carte d'O"}),
          Request(ReportKind::BudgetComparison, {"Courant"})}) {
        const ReportData data = BuildReportData(db, request);
        ASSERT_FALSE(data.rows.empty());
        for (size_t r = 0; r < data.rows.size(); ++r)
            for (int month = 0; month < kReportColumns; ++month) {
                const int64_t cell = data.categoryAmounts[static_cast<size_t>(month)][r];
                // One signed figure: the list's credits less its debits.
                const ReportDetailCriteria criteria = FillReportDetail(request, month, data.rows[r]);
                const std::vector<long long> listed = ListBehind(criteria);
                SCOPED_TRACE(data.rows[r] + wxString::Format(" month %d", month));
                EXPECT_EQ(listed, ReadReportDetailOrdinals(db, criteria));
                EXPECT_EQ(lines.CreditTotal() - lines.DebitTotal(), cell);
                if (cell != 0) ++checkedCells;
            }
    }
    const ReportRequest parties = Request(ReportKind::ByThirdParties);
    const ReportData data = BuildReportData(db, parties);
    ASSERT_GT(data.thirdPartyRows.size(), 4u);
    for (size_t r = 0; r + 1 < data.thirdPartyRows.size(); ++r)
        for (int month = 0; month < kReportColumns; ++month) {
            const size_t m = static_cast<size_t>(month);
            ExpectListMatches(parties, month, data.thirdPartyRows[r], data.thirdPartyDebits[m][r],
                              data.thirdPartyCredits[m][r]);
        }
    EXPECT_GT(checkedCells, 200);
}

// The cell of January x Car:Fuel holds a composite item; March x Gifts a split item, not its halves.
TEST_F(ReportCellRowsTest, CompositeItemsAreListedAndTheirGroupRowsAndHalvesAreNot) {
    GenerateYear();
    const ReportRequest request = Request(ReportKind::ByCategories, {"Courant"});
    const ReportData data = BuildReportData(db, request);
    const auto rowOf = [&data](const wxString& label) {
        return static_cast<size_t>(std::find(data.rows.begin(), data.rows.end(), label) - data.rows.begin());
    };
    std::vector<long long> listed = ListBehind(FillReportDetail(request, 1, "Car:Fuel"));
    EXPECT_NE(std::find(listed.begin(), listed.end(), fuelItem), listed.end());
    EXPECT_EQ(lines.CreditTotal() - lines.DebitTotal(), data.categoryAmounts[1][rowOf("Car:Fuel")]);

    listed = ListBehind(FillReportDetail(request, 3, "Gifts"));
    EXPECT_NE(std::find(listed.begin(), listed.end(), splitItem), listed.end());
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [this](long long n) { return n > splitItem; }), 0);
}

// Rows without a nature (older files, imports of earlier versions) count in every kind of report
// and in the budget drawn from last year, like the rows the program writes itself.
TEST_F(ReportCellRowsTest, RowsWithoutANatureCountInEveryReport) {
    Add("Courant", "2024-02-10", 1000, "D", "Food", "Grocer");
    Add("Courant", "2024-02-11", 2000, "D", "Food", "Grocer", "NULL");
    Add("Courant", "2024-02-12", 4000, "D", "Food", "Grocer", "NULL", MovementTable::Pending);
    AddBudgetRow(db, "Food", -100, "D", "Courant");

    const ReportData categories = BuildReportData(db, Request(ReportKind::ByCategories));
    ASSERT_EQ(categories.rows, std::vector<wxString>{"Food"});
    EXPECT_EQ(categories.categoryAmounts[2][0], -3000);

    const ReportData parties = BuildReportData(db, Request(ReportKind::ByThirdParties));
    ASSERT_EQ(parties.thirdPartyRows.size(), 2u);
    EXPECT_EQ(parties.thirdPartyDebits[2][0], 3000);

    const ReportData budget = BuildReportData(db, Request(ReportKind::BudgetComparison, {"Courant"}));
    ASSERT_EQ(budget.rows, std::vector<wxString>{"Food"});
    EXPECT_EQ(budget.categoryAmounts[2][0], -7000);

    // The budget made from this year's results, as next year's budget is.
    const wxString next = folder.Path("Quendrix2025.db");
    MakeYearDatabase(next);
    wxSQLite3Database nextYear;
    nextYear.Open(next);
    AddAccount(nextYear, "Courant", "Checking", 0);
    class Yes : public BudgetQuestions {
        bool ConfirmNewBudget(const wxString&, bool) override { return true; }
    } yes;
    ASSERT_EQ(DeriveBudgetFromLastYear(nextYear, folder.Path("Quendrix2024.db"), "Courant", yes),
              BudgetDerivation::Created);
    EXPECT_EQ(BudgetRowTexts(nextYear, "Courant"), std::vector<wxString>{"Food D -30"});
}

// The budget drawn from last year counts a split item once, and no group row nor recorded value.
TEST_F(ReportCellRowsTest, TheBudgetFromLastYearCountsWhatTheReportsCount) {
    Add("Courant", "2024-03-08", 4000, "D", "Gifts", "O'Brien", "Multi");
    Add("Courant", "2024-03-08", 2000, "D", "Gifts", "O'Brien", "Split");
    Add("Courant", "2024-03-08", 2000, "D", "Gifts", "O'Brien", "Split");
    Add("Courant", "2024-03-09", 9000, "D", "Gifts", "O'Brien", "Global");
    Add("Courant", "2024-03-09", 9000, "D", "Gifts", "O'Brien", "Detail");
    Add("Courant", "2024-03-31", 500000, "C", "Gifts", "Bank", "", MovementTable::Posted, "Update value");
    const wxString next = folder.Path("Quendrix2025.db");
    MakeYearDatabase(next);
    wxSQLite3Database nextYear;
    nextYear.Open(next);
    AddAccount(nextYear, "Courant", "Checking", 0);
    class Yes : public BudgetQuestions {
        bool ConfirmNewBudget(const wxString&, bool) override { return true; }
    } yes;
    ASSERT_EQ(DeriveBudgetFromLastYear(nextYear, folder.Path("Quendrix2024.db"), "Courant", yes),
              BudgetDerivation::Created);
    EXPECT_EQ(BudgetRowTexts(nextYear, "Courant"), std::vector<wxString>{"Gifts D -130"});
}

} // namespace
