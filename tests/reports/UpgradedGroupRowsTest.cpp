// A year of the oldest format kept the items of its expense notes in a table of their own, which the
// upgrade drops: the group row is then the only trace of the amount. The reports and the budget made
// from that year count it, so that they agree with the statements.
#include "common/TransactionLines.h"
#include "datastore/ProgramVersion.h"
#include "datastore/YearUpgrade.h"
#include "reports/Budget.h"
#include "reports/ReportEngine.h"
#include "statement/StatementModel.h"
#include "statement/StatementRows.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>
#include <wx/wxsqlite3.h>

namespace {

class AcceptAll : public BudgetQuestions {
public:
    bool ConfirmNewBudget(const wxString&, bool) override { return true; }
};

class UpgradedGroupRows : public ::testing::Test {
protected:
    UpgradedGroupRows() : path(folder.Path("Quendrix2024.db")) {
        {
            wxSQLite3Database old;
            old.Open(path);
            LoadSqlFixture(old, "year-oldest-format.sql");
        }
        YearUpgradeSettings settings;
        settings.programVersion = kProgramVersion;
        settings.recordedVersion = "1.9000";
        settings.dataFolderName = "Quendrix";
        settings.newestYearFile = path;
        settings.principalCurrency = "EUR";
        wxString progress;
        const YearUpgradeResult result = UpgradeYearDatabase(db, path, settings, progress);
        EXPECT_TRUE(result.Ok()) << result.error;
    }

    // What the statements of the year list, value rows apart (their amount is a valuation): the
    // signed cents by month (0 for the whole year) over every account, and by category for one.
    std::map<int, int64_t> StatementMonths() {
        std::map<int, int64_t> months;
        for (const char* account : {"Compte joint", "Livret d'Anaïs", "Assurance vie"})
            for (const auto& [date, category, cents] : StatementRows(wxString::FromUTF8(account))) {
                months[0] += cents;
                months[wxAtoi(date.Mid(5, 2))] += cents;
            }
        return months;
    }
    std::vector<std::tuple<wxString, wxString, int64_t>> StatementRows(const wxString& account) {
        StatementModel model;
        model.ShowAccount(account, "Checking", 0);
        StatementFill fill;
        fill.latestDate = "2024-12-31";
        fill.orderTail = kDefaultStatementOrderTail;
        EXPECT_TRUE(model.Fill(db, fill));
        std::vector<std::tuple<wxString, wxString, int64_t>> rows;
        for (long i = 0; i < model.LineCount(); ++i) {
            const StatementRow& r = model.Row(i);
            if (r.kind == LineKind::Transaction && !r.valueRow)
                rows.emplace_back(model.Text(r.operationDate), model.Text(r.category), r.SignedAmount());
        }
        return rows;
    }

    // The expense note's row with that nature: "" as the upgrade leaves it, "Global" as a group's
    // head whose items are gone.
    void StoreExpenseNoteAs(const char* nature) {
        wxSQLite3Statement st = db.PrepareStatement("UPDATE Mouvements SET Nature = ? WHERE Categorie = ?");
        st.Bind(1, nature);
        st.Bind(2, kGroupedDebits);
        ASSERT_EQ(st.ExecuteUpdate(), 1);
    }

    TempDataFolder folder;
    wxString path;
    wxSQLite3Database db;
};

TEST_F(UpgradedGroupRows, AReportByCategoryEqualsTheStatementsMonthByMonth) {
    // The group row as the upgrade leaves it, then stored as a group's head whose items are gone.
    for (const char* nature : {"", "Global"}) {
        SCOPED_TRACE(nature);
        StoreExpenseNoteAs(nature);
        ReportRequest request;
        request.kind = ReportKind::ByCategories;
        request.startYear = request.endYear = 2024;
        request.excludedCategories = DefaultExcludedCategories();
        const ReportData report = BuildReportData(db, request);

        // The transfer between the two accounts sums to nothing in the statements, as it is left out
        // of the report: every other row the statements list is in the report.
        const std::map<int, int64_t> statements = StatementMonths();
        for (int month = 0; month <= 12; ++month) {
            SCOPED_TRACE(month);
            const auto found = statements.find(month);
            EXPECT_EQ(report.categoryTotals[month], found == statements.end() ? 0 : found->second);
        }
        // The expense note of May stands as itself.
        const auto row = std::find(report.rows.begin(), report.rows.end(), "Grouped debits");
        ASSERT_NE(row, report.rows.end());
        EXPECT_EQ(report.categoryAmounts[5][row - report.rows.begin()], -4000);

        // Its detail list shows it.
        const ReportDetailCriteria criteria = FillReportDetail(request, 5, "Grouped debits");
        EXPECT_EQ(ReadReportDetailOrdinals(db, criteria).size(), 1u);
    }
}

TEST_F(UpgradedGroupRows, TheBudgetMadeFromTheYearHoldsTheGroupRow) {
    for (const char* nature : {"", "Global"}) {
        SCOPED_TRACE(nature);
        StoreExpenseNoteAs(nature);
        const wxString next = folder.Path(wxString("Quendrix2025") + nature + ".db");
        MakeYearDatabase(next);
        wxSQLite3Database nextDb;
        nextDb.Open(next);
        AcceptAll yes;
        ASSERT_EQ(DeriveBudgetFromLastYear(nextDb, path, "Compte joint", yes), BudgetDerivation::Created);

        // Each line is the statement's total of its category, in whole units; the transfer is no
        // budget line.
        std::map<wxString, int64_t> expected;
        for (const auto& [date, category, cents] : StatementRows("Compte joint"))
            if (category != "Account to account transfer") expected[category] += cents;
        std::map<wxString, int64_t> lines;
        for (const BudgetLine& line : ReadBudgetLines(nextDb, "Compte joint"))
            lines[line.category] = line.amount;
        std::map<wxString, int64_t> expectedUnits;
        for (const auto& [category, cents] : expected)
            expectedUnits[category] = cents / 100;
        EXPECT_EQ(lines, expectedUnits);
        EXPECT_EQ(lines["Grouped debits"], -40);
    }
}

} // namespace
