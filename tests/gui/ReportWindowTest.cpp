#include "reports/gui/Report.h"

#include "common/WriteTransaction.h"
#include "mainframe/gui/Accounts.h"
#include "pending/gui/DetailDesOperations.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Screenshot.h"

#include <wx/wxsqlite3.h>

namespace {

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2023.db"));
        db.Open(folder.Path("Quendrix2023.db"));
        AddAccount(db, "A", "Checking", 1);
    }
    void TearDown() override { CloseFloatingWindows(); }

    // A September-August exercise with a few dozen categories and third parties.
    void FillYear() {
        WriteTransaction transaction(db);
        long long ordinal = 0;
        for (int main = 0; main < 30; ++main)
            for (int sub = 0; sub < 3; ++sub)
                for (int month = 0; month < 12; ++month) {
                    const int calendar = (8 + month) % 12 + 1;
                    const wxString date =
                        wxString::Format("%d-%02d-%02d", calendar >= 9 ? 2023 : 2024, calendar, 3 + sub);
                    MovementRow row = Movement(++ordinal, "A", date, 1000 + 37 * main + 11 * sub + month,
                                               (main + month) % 5 ? "D" : "C");
                    row.categorie = wxString::Format("Category %02d", main) +
                                    (sub ? wxString::Format(":Sub %d", sub) : wxString());
                    row.tier = wxString::Format("Party %02d", (main * 3 + sub) % 20);
                    AddMovement(db, MovementTable::Posted, row);
                }
        transaction.Commit();
    }

    Report* Open(ReportKind kind) {
        auto* report = new Report(nullptr, "Report");
        ReportDTX dtx;
        dtx.Database = &db;
        dtx.Request.kind = kind;
        dtx.Request.startMonth = 9;
        dtx.Request.endMonth = 8;
        dtx.Request.startYear = 2023;
        dtx.Request.endYear = 2024;
        dtx.Request.excludedCategories = DefaultExcludedCategories();
        dtx.AccountTitle = "A";
        dtx.RowHeight = 20;
        dtx.MonthColumnWidth = kind == ReportKind::ByThirdParties ? 90 : 150;
        dtx.LabelColumnWidth = kind == ReportKind::ByThirdParties ? 120 : 230;
        report->Data.CopyFrom(dtx);
        report->TransferDataToWindow();
        report->Show();
        return report;
    }

    TempDataFolder folder;
    wxSQLite3Database db;
};

TEST_F(ReportWindowTest, CategoryReportScrollsInStepAndTogglesItsDetailLevel) {
    FillYear();
    Report* report = Open(ReportKind::ByCategories);
    ASSERT_TRUE(report->BuildNow());
    SubScrolledWindow* grid = report->Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ActiveReportFrame, report);
    EXPECT_EQ(ActiveReportGrid, grid);
    EXPECT_EQ(report->GetTitle(), "Report by categories");
    EXPECT_EQ(report->Model().RowCount(), 90u);
    PumpEvents();
    SaveScreenshotIfAsked("report-categories");

    grid->Scroll(3, 10);
    PumpEvents();
    EXPECT_EQ(grid->ScrolledOffset(), wxPoint(3 * 150, 10 * 20));
    SaveScreenshotIfAsked("report-categories-scrolled");

    // Row 10 is in view at the top: a click there on the period column lists that row.
    wxTEST_DIALOG(grid->RowLabels()->ClickAt(wxPoint(report->Model().Metrics().rowLabelAreaWidth - 10, 5)),
                  ExpectScripted<DetailDesOperations>([](DetailDesOperations* list) {
                      EXPECT_EQ(list->ChosenView(), DetailDesOperations::View::ReportCell);
                      EXPECT_EQ(list->Label->GetLabel(),
                                "Transaction details for 'Category 03:Sub 1' during Jan-Dec for all accounts");
                      return wxID_OK;
                  }));
    ASSERT_TRUE(report->LastDetailCriteria());
    EXPECT_EQ(report->LastDetailCriteria()->elementName, "Category 03:Sub 1");

    grid->RowLabels()->ClickAt(wxPoint(10, 5));
    EXPECT_FALSE(report->Model().ShowSubCategories());
    EXPECT_EQ(report->Model().RowCount(), 30u);
    EXPECT_FALSE(report->LastDetailCriteria());
    grid->RowLabels()->ClickAt(wxPoint(10, 5));
    EXPECT_TRUE(report->Model().ShowSubCategories());

    report->Close();
    PumpEvents();
    EXPECT_EQ(ActiveReportFrame, nullptr);
    EXPECT_EQ(ActiveReportGrid, nullptr);
}

TEST_F(ReportWindowTest, ThirdPartyReportAndOneWindowAtATime) {
    FillYear();
    Report* first = Open(ReportKind::ByThirdParties);
    ASSERT_TRUE(first->BuildNow());
    EXPECT_EQ(first->Model().RowCount(), 21u);
    PumpEvents();
    SaveScreenshotIfAsked("report-third-parties");

    CloseFloatingWindows();
    EXPECT_EQ(ActiveReportFrame, nullptr);
    EXPECT_EQ(ActiveReportGrid, nullptr);
    Report* second = Open(ReportKind::ByCategories);
    ASSERT_TRUE(second->BuildNow());
    EXPECT_EQ(ActiveReportFrame, second);
    EXPECT_EQ(wxWindow::FindWindowById(second->GetId()), second);
}

TEST_F(ReportWindowTest, EmptyYear) {
    Report* categories = Open(ReportKind::ByCategories);
    ASSERT_TRUE(categories->BuildNow());
    EXPECT_EQ(categories->Model().RowCount(), 0u);
    CloseFloatingWindows();

    Report* parties = Open(ReportKind::ByThirdParties);
    bool built = true;
    wxTEST_DIALOG(built = parties->BuildNow(), ExpectMessage(wxOK, "No data to display", "Message"));
    EXPECT_FALSE(built);
    PumpEvents();
    EXPECT_EQ(ActiveReportFrame, nullptr);
}

TEST_F(ReportWindowTest, ADatabaseErrorClosesTheWindowAfterSayingSo) {
    db.ExecuteUpdate("DROP TABLE Mouvements");
    Report* report = Open(ReportKind::ByCategories);
    bool built = true;
    wxString message;
    wxTEST_DIALOG(built = report->BuildNow(), ExpectMessage(wxOK).Capture(&message));
    EXPECT_FALSE(built);
    EXPECT_TRUE(message.StartsWith("The report could not be built and nothing is shown.")) << message;
    PumpEvents();
    EXPECT_EQ(ActiveReportFrame, nullptr);
}

} // namespace
