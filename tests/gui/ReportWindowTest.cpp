/*
 * Opens the report window directly, without the main window, on a year base built in a temporary
 * folder, and checks what it shows and how it closes. A test fills the base, opens a report with a
 * request for September 2023 to August 2024, and has it built at once with BuildNow instead of
 * waiting. It then reads the model, the painted texts or the list that a click opens. The globals
 * ActiveReportFrame and ActiveReportGrid follow the open window, and closing completes only when
 * events are pumped, so the tests wait for the frame pointer to become null before they check it.
 */
#include "reports/gui/Report.h"

#include "common/WriteTransaction.h"
#include "mainframe/gui/Accounts.h"
#include "pending/gui/DetailDesOperations.h"
#include "tests/support/Separators.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"

#include <wx/tooltip.h>
#include <wx/wxsqlite3.h>

namespace {

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is made first and then opened on the fixture's connection, which the reports
        // borrow for the whole test. Account A must exist because the rows added below belong to
        // it.
        MakeYearDatabase(folder.Path("Quendrix2023.db"));
        db.Open(folder.Path("Quendrix2023.db"));
        AddAccount(db, "A", "Checking", 1);
    }
    // Runs before the members are destroyed, so no report window outlives the connection it points
    // to, even when a test stops halfway.
    void TearDown() override { CloseFloatingWindows(); }

    // A September-August exercise with a few dozen categories and third parties.
    void FillYear() {
        // The 30 x 3 x 12 = 1080 rows are written in one transaction, as committing each row
        // separately would be much slower in SQLite.
        WriteTransaction transaction(db);
        long long ordinal = 0;
        for (int main = 0; main < 30; ++main)
            for (int sub = 0; sub < 3; ++sub)
                for (int month = 0; month < 12; ++month) {
                    // Turns the position in the exercise into a calendar month: 0 gives 9,
                    // September; 4 gives 12 % 12 + 1 = 1, January; 11 gives 19 % 12 + 1 = 8,
                    // August.
                    const int calendar = (8 + month) % 12 + 1;
                    // Months 9 to 12 belong to 2023 and the others to 2024, which keeps the dates
                    // within one exercise. The day, 3 to 5, depends on the sub-category.
                    const wxString date =
                        wxString::Format("%d-%02d-%02d", calendar >= 9 ? 2023 : 2024, calendar, 3 + sub);
                    // Amounts vary with the three counters, from 1000 cents up to 1000 + 1073 + 22
                    // + 11 = 2106. A row is a credit when main + month is a multiple of 5, so both
                    // signs occur in every month.
                    MovementRow row = Movement(++ordinal, "A", date, 1000 + 37 * main + 11 * sub + month,
                                               (main + month) % 5 ? "D" : "C");
                    // Sub 0 stands for the main category itself, without a colon, so each main
                    // category gives three report rows: its own and two sub-categories.
                    row.categorie = wxString::Format("Category %02d", main) +
                                    (sub ? wxString::Format(":Sub %d", sub) : wxString());
                    // The 90 categories are spread over 20 names: main 7 with sub 1 gives 22 % 20,
                    // "Party 02".
                    row.tier = wxString::Format("Party %02d", (main * 3 + sub) % 20);
                    AddMovement(db, MovementTable::Posted, row);
                }
        transaction.Commit();
    }

    // Shows a report without building it, so the caller decides when BuildNow runs. A width of 0
    // means the usual one for the kind: months of 90 pixels and names of 120 for third parties,
    // 150 and 230 otherwise.
    Report* Open(ReportKind kind, int monthWidth = 0, int labelWidth = 0, bool comma = true) {
        auto* report = new Report(nullptr, "Report");
        ReportDTX dtx;
        // The report receives a pointer to the fixture's connection, which must stay open for as
        // long as the window does.
        dtx.Database = &db;
        dtx.Request.kind = kind;
        // The period matches the rows that FillYear writes. No account is set in the request, and
        // the list opened from a cell accordingly speaks of all accounts.
        dtx.Request.startMonth = 9;
        dtx.Request.endMonth = 8;
        dtx.Request.startYear = 2023;
        dtx.Request.endYear = 2024;
        dtx.Request.excludedCategories = DefaultExcludedCategories();
        dtx.AccountTitle = "A";
        dtx.CommaSeparator = comma;
        dtx.RowHeight = 20;
        dtx.MonthColumnWidth = monthWidth ? monthWidth : kind == ReportKind::ByThirdParties ? 90 : 150;
        dtx.LabelColumnWidth = labelWidth ? labelWidth : kind == ReportKind::ByThirdParties ? 120 : 230;
        // The data goes in before the transfer to the window, which is the step that makes use of
        // it.
        report->Data.CopyFrom(dtx);
        report->TransferDataToWindow();
        report->Show();
        return report;
    }

    // The grid's four panes, once each has painted.
    static std::vector<std::pair<const char*, PaintedTexts*>> PaintedPanes(Report* report) {
        SubScrolledWindow* grid = report->Grid();
        const std::vector<std::pair<const char*, PaintedTexts*>> panes = {
            {"corner", grid->Corner()},
            {"month headings", grid->ColLabels()},
            {"row labels", grid->RowLabels()},
            {"cells", grid->Canvas()}};
        // A pane has no recorded texts until it has painted, so each one is waited for. The pane
        // is captured under a new name because a structured binding cannot be captured directly in
        // C++17. EXPECT is used as ASSERT does not compile in a function that returns a value.
        for (const auto& [name, pane] : panes)
            EXPECT_TRUE(PumpUntil([pane = pane] { return !pane->LastPaintedTexts().empty(); }))
                << "the " << name << " were not painted";
        return panes;
    }

    // The connection is declared after the folder and so is destroyed before it: the file is
    // closed by the time the folder goes.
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
    // 30 main categories with two sub-categories each: 30 x 3 = 90 rows.
    EXPECT_EQ(report->Model().RowCount(), 90u);
    SaveScreenshotIfAsked("report-categories");

    grid->Scroll(1, 10);
    // Scrolling counts in cells, one month and ten rows, while the offset is in pixels. The 150 is
    // the month width that Open gives to a category report.
    const wxPoint scrolled(1 * 150, 10 * report->Model().Metrics().rowHeight);
    EXPECT_TRUE(PumpUntil([grid, scrolled] { return grid->ScrolledOffset() == scrolled; }))
        << grid->ScrolledOffset().x << "," << grid->ScrolledOffset().y;
    SaveScreenshotIfAsked("report-categories-scrolled");

    // Row 10 is in view at the top: a click there on the period column lists that row.
    wxTEST_DIALOG(grid->RowLabels()->ClickAt(wxPoint(report->Model().Metrics().rowLabelAreaWidth - 10, 5)),
                  ExpectScripted<DetailDesOperations>([](DetailDesOperations* list) {
                      EXPECT_EQ(list->ChosenView(), DetailDesOperations::View::ReportCell);
                      // Each main category takes three rows, so row 10 is 3 x 3 + 1: the first
                      // sub-category of Category 03. A list that ignored the scrolling would name
                      // row 0.
                      EXPECT_EQ(
                          list->Label->GetLabel(),
                          "Transaction details for 'Category 03:Sub 1' during 2023-2024 for all accounts");
                      return wxID_OK;
                  }));
    // The criteria are empty until a cell has been listed, so they are tested before being read.
    ASSERT_TRUE(report->LastDetailCriteria());
    EXPECT_EQ(report->LastDetailCriteria()->elementName, "Category 03:Sub 1");
    // A main category's cell sums its sub-categories too; the list names the row as it is shown,
    // never the pattern that selects its rows.
    wxTEST_DIALOG(
        grid->Canvas()->ClickAt(wxPoint(5, 2 * report->Model().Metrics().rowHeight + 5)),
        ExpectScripted<DetailDesOperations>([](DetailDesOperations* list) {
            // Two rows below row 10 is row 12, or 4 x 3: Category 04 itself. Only the start of the
            // label is compared, which leaves the month out of the check.
            EXPECT_TRUE(list->Label->GetLabel().StartsWith("Transaction details for 'Category 04' during "))
                << list->Label->GetLabel();
            return wxID_OK;
        }));

    // A click in the name column, at the left, switches the level of detail, whereas the one near
    // the right edge above opened a list.
    grid->RowLabels()->ClickAt(wxPoint(10, 5));
    EXPECT_FALSE(report->Model().ShowSubCategories());
    EXPECT_EQ(report->Model().RowCount(), 30u);
    // Switching the level also clears the last criteria, as row numbers no longer mean the same
    // rows.
    EXPECT_FALSE(report->LastDetailCriteria());
    grid->RowLabels()->ClickAt(wxPoint(10, 5));
    EXPECT_TRUE(report->Model().ShowSubCategories());

    report->Close();
    // Closing a window does not destroy it on the spot. The events have to run before the pointers
    // are cleared, and the checks after this line report the failure if they never are.
    PumpUntil([] { return ActiveReportFrame == nullptr; });
    EXPECT_EQ(ActiveReportFrame, nullptr);
    EXPECT_EQ(ActiveReportGrid, nullptr);
}

TEST_F(ReportWindowTest, ThirdPartyReportAndOneWindowAtATime) {
    FillYear();
    Report* first = Open(ReportKind::ByThirdParties);
    ASSERT_TRUE(first->BuildNow());
    // One row more than the 20 third parties that FillYear uses.
    EXPECT_EQ(first->Model().RowCount(), 21u);
    SaveScreenshotIfAsked("report-third-parties");

    CloseFloatingWindows();
    EXPECT_EQ(ActiveReportFrame, nullptr);
    EXPECT_EQ(ActiveReportGrid, nullptr);
    Report* second = Open(ReportKind::ByCategories);
    ASSERT_TRUE(second->BuildNow());
    EXPECT_EQ(ActiveReportFrame, second);
    // Looking the window up by its identifier must find the new one. An earlier report still alive
    // under the same identifier could be found in its place.
    EXPECT_EQ(wxWindow::FindWindowById(second->GetId()), second);
}

// The two kinds treat a year without movements differently: the category report builds with no
// rows and stays open, while the one by third parties says so, fails and closes itself.
TEST_F(ReportWindowTest, EmptyYear) {
    Report* categories = Open(ReportKind::ByCategories);
    ASSERT_TRUE(categories->BuildNow());
    EXPECT_EQ(categories->Model().RowCount(), 0u);
    CloseFloatingWindows();

    Report* parties = Open(ReportKind::ByThirdParties);
    // Starts as true so that the false checked below has to come from BuildNow.
    bool built = true;
    wxTEST_DIALOG(built = parties->BuildNow(), ExpectMessage(wxOK, "No data to display", "Message"));
    EXPECT_FALSE(built);
    PumpUntil([] { return ActiveReportFrame == nullptr; });
    EXPECT_EQ(ActiveReportFrame, nullptr);
}

TEST_F(ReportWindowTest, ADatabaseErrorClosesTheWindowAfterSayingSo) {
    // Without its table of movements the base makes the report's query fail, which is a real
    // SQLite error and not just an empty result.
    db.ExecuteUpdate("DROP TABLE Mouvements");
    Report* report = Open(ReportKind::ByCategories);
    bool built = true;
    wxString message;
    // Captures the message instead of giving its whole text, since only its beginning is fixed by
    // this test.
    wxTEST_DIALOG(built = report->BuildNow(), ExpectMessage(wxOK).Capture(&message));
    EXPECT_FALSE(built);
    EXPECT_TRUE(message.StartsWith("The report could not be built and nothing is shown.")) << message;
    PumpUntil([] { return ActiveReportFrame == nullptr; });
    EXPECT_EQ(ActiveReportFrame, nullptr);
}

// A click on a cell lists exactly the rows the cell sums: January x Car:Fuel holds a composite
// item and a row of an older file without a nature; the group row, the split halves and the
// recorded value stay out, and the list's totals are the cell.
TEST_F(ReportWindowTest, TheListBehindACellTotalsTheCell) {
    {
        WriteTransaction transaction(db);
        // Adds one row to account A with the fields that decide whether a cell counts it:
        // category, nature and instrument. The instrument has a default because a single row needs
        // another.
        auto add = [this](int ordinal, const char* date, long long cents, const char* dc,
                          const char* category, const char* nature, const char* instrument = "Check") {
            MovementRow row = Movement(ordinal, "A", date, cents, dc, "G");
            row.categorie = category;
            row.nature = nature;
            row.instrument = instrument;
            AddMovement(db, MovementTable::Posted, row);
        };
        // The group row is the sum of the two details that follow, 100000 + 28499 = 128499.
        // Counting it as well would double them.
        add(1, "2024-01-15", 128499, "D", "Grouped debits", "Global");
        add(2, "2024-01-15", 100000, "D", "Car:Fuel", "Detail");
        add(3, "2024-01-15", 28499, "D", "Food", "Detail");
        add(4, "2024-01-20", 18500, "D", "Car:Fuel", "");
        // This row stands for the whole, and its two halves of 3000 follow. The cell must take the
        // 6000 once and leave the halves out.
        add(5, "2024-01-21", 6000, "D", "Car:Fuel", "Multi");
        add(6, "2024-01-21", 3000, "D", "Car:Fuel", "Split");
        add(7, "2024-01-21", 3000, "D", "Car:Fuel", "Split");
        add(8, "2024-01-25", 90000, "C", "Car:Fuel", "", "Update value");
        // The helper can only write an empty text here, so the nulls are set afterwards, within
        // the same transaction. A comparison with NULL is never true in SQL, so a careless
        // condition on the nature would lose this row.
        db.ExecuteUpdate("UPDATE Mouvements SET Nature = NULL, NumGrandLivre = NULL WHERE Ordinal = 4");
        transaction.Commit();
    }
    Report* report = Open(ReportKind::ByCategories);
    ASSERT_TRUE(report->BuildNow());
    PumpPending();
    const ReportData& data = report->Model().Data();
    // "Grouped debits" has no row of its own, as it was used by the group row alone.
    ASSERT_EQ(data.rows, (std::vector<wxString>{"Car", "Car:Fuel", "Food"}));
    // 100000 + 18500 + 6000 = 124500, negative because the rows are debits.
    EXPECT_EQ(data.categoryAmounts[1][1], -124500);

    // January is the fifth column of a September-August exercise; Car:Fuel the second row.
    std::vector<int64_t> listed;
    // Starting at -1 keeps a list that was never opened from passing for one with no credits.
    int64_t debits = -1, credits = -1;
    // With months of 150 pixels and rows of 20, the point (620, 25) falls in the column at index 4
    // and the row at index 1.
    wxTEST_DIALOG(report->Grid()->Canvas()->ClickAt(wxPoint(4 * 150 + 20, 20 + 5)),
                  ExpectScripted<DetailDesOperations>([&](DetailDesOperations* list) {
                      list->FillNow();
                      // The list can hold lines that are not transactions, so the kind is tested
                      // before an ordinal is taken.
                      for (long i = 0; i < list->Lines().LineCount(); ++i)
                          if (list->Lines().KindOf(i) == LineKind::Transaction)
                              listed.push_back(list->Lines().OrdinalAt(i));
                      debits = list->Lines().DebitTotal();
                      credits = list->Lines().CreditTotal();
                      return wxID_OK;
                  }));
    EXPECT_EQ(listed, (std::vector<int64_t>{2, 4, 5}));
    // The list counts debits as a positive total, so the cell's -124500 is 124500 here.
    EXPECT_EQ(debits, 124500);
    EXPECT_EQ(credits, 0);
    report->Close();
    PumpUntil([] { return ActiveReportFrame == nullptr; });
}

// Twelve months of four-digit amounts under names longer than their column, with the widths the
// main window gives on a screen 1,024 pixels wide (a month column of 44 pixels, a name column of
// eighty): every figure whole inside its cell, no name over a figure, the whole name on hover.
TEST_F(ReportWindowTest, LongNamesAndFourDigitAmountsStayReadable) {
    // The accents are given as UTF-8 and converted explicitly, so the text does not depend on the
    // locale of the machine.
    const wxString longParty = wxString::FromUTF8(
        "Centre des Impôts de Saint-Quentin-en-Yvelines et environs, service des particuliers");
    const wxString longCategory =
        wxString::FromUTF8("Impôts et taxes foncières de la résidence secondaire et de ses dépendances");
    {
        WriteTransaction transaction(db);
        long long ordinal = 0;
        for (int month = 1; month <= 12; ++month)
            for (const char* dc : {"D", "C"}) {
                // Months count from 1 here, hence the - 1: month 1 gives 8 % 12 + 1 = 9,
                // September, and month 5 gives January.
                const int calendar = (8 + month - 1) % 12 + 1;
                const bool debit = *dc == 'D';
                // In September the debit is 1274743 cents, 12747,43, and the credit 987655 cents,
                // 9876,55. Adding the month makes the amounts differ from one column to the next.
                MovementRow row = Movement(++ordinal, "A",
                                           wxString::Format("%d-%02d-10", calendar >= 9 ? 2023 : 2024, calendar),
                                           (debit ? 1274742 : 987654) + month, dc);
                row.tier = longParty;
                // Debits on the main category, credits on its sub-category: both rows hold figures.
                row.categorie = debit ? longCategory : longCategory + ":" + longCategory;
                AddMovement(db, MovementTable::Posted, row);
            }
        transaction.Commit();
    }
    for (ReportKind kind : {ReportKind::ByThirdParties, ReportKind::ByCategories}) {
        SCOPED_TRACE(kind == ReportKind::ByThirdParties ? "third parties" : "categories");
        Report* report = Open(kind, 44, 80);
        ASSERT_TRUE(report->BuildNow());
        SubScrolledWindow* grid = report->Grid();
        // Called for the waiting it does: the check below reads what the panes have painted, and
        // would have nothing to examine before that.
        PaintedPanes(report);
        SaveScreenshotIfAsked(kind == ReportKind::ByThirdParties ? "report-long-parties" : "report-long-categories");
        for (const wxString& problem : PaintedTextProblems(report))
            ADD_FAILURE() << problem.utf8_string();
        // The whole window has to fit in the part of the screen left free by the desktop's own
        // bars.
        EXPECT_TRUE(wxRect(wxGetClientDisplayRect()).Contains(report->GetScreenRect()));

        // The first row holds the long name, shortened; the pointer over it shows it whole.
        const ReportMetrics& m = report->Model().Metrics();
        // The movement is made up and sent straight to the pane, so the test does not depend on
        // where the real pointer is. The position is the middle of the name column in the first
        // row.
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(wxPoint(m.labelColumnWidth / 2, m.rowHeight / 2));
        move.SetEventObject(grid->RowLabels());
        grid->RowLabels()->GetEventHandler()->ProcessEvent(move);
        ASSERT_NE(grid->RowLabels()->GetToolTip(), nullptr);
        // The tip is compared with the model's text, which is the full name, and not with the
        // shortened one that was painted.
        EXPECT_EQ(grid->RowLabels()->GetToolTip()->GetTip(), report->Model().RowText(0));
        report->Close();
        PumpUntil([] { return ActiveReportFrame == nullptr; });
    }
}

// One separator in the window, the user's: every figure the four panes paint, with Point as with
// Comma — the cells, the period column, the month totals and the period total of a category report,
// the header boxes and the columns of a report by third parties.
TEST_F(ReportWindowTest, EveryPaintedFigureTakesTheUsersSeparator) {
    FillYear();
    // Both kinds are opened with both separators, four windows in all, and each is closed before
    // the next one opens.
    for (ReportKind kind : {ReportKind::ByCategories, ReportKind::ByThirdParties})
        for (bool comma : {true, false}) {
            SCOPED_TRACE(wxString(kind == ReportKind::ByThirdParties ? "third parties" : "categories") +
                         (comma ? " comma" : " point"));
            Report* report = Open(kind, 0, 0, comma);
            ASSERT_TRUE(report->BuildNow());
            for (const auto& [name, pane] : PaintedPanes(report)) {
                int figures = 0;
                for (const PaintedText& painted : pane->LastPaintedTexts()) {
                    // Names and headings are skipped, since they need not contain a separator.
                    if (painted.role != PaintedText::Figure) continue;
                    ++figures;
                    EXPECT_NE(painted.text.Find(comma ? ',' : '.'), wxNOT_FOUND)
                        << name << ": " << painted.text;
                    // Finding the right separator is not enough: a figure that mixed the two would
                    // pass the line above, and this one rejects it.
                    EXPECT_EQ(painted.text.Find(OtherSeparator(comma)), wxNOT_FOUND)
                        << name << ": " << painted.text;
                }
                // A pane that painted no figure would pass the loop without checking anything, so
                // at least one is required in each of the four.
                EXPECT_GT(figures, 0) << "no figure in the " << name;
            }
            if (!comma)
                SaveScreenshotIfAsked(kind == ReportKind::ByThirdParties ? "report-parties-point"
                                                                         : "report-categories-point");
            report->Close();
            PumpUntil([] { return ActiveReportFrame == nullptr; });
        }
}

} // namespace
