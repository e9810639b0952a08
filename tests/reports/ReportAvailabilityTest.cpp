/*
 * Checks which report and budget items are offered for the open year database, given the kind of
 * year, its first month and the path of last year's file. The fixture opens an empty 2024-2025
 * base with one account; each test then adds accounts, budget lines, transactions or a previous
 * year and computes the states again. Most of the cases concern a year split over two calendar
 * years whose base is still empty, since last year's file may then hold rows that belong to it.
 */
#include "reports/ReportAvailability.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

class ReportAvailabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2024-2025.db"));
        db.Open(folder.Path("Quendrix2024-2025.db"));
        AddAccount(db, "A", "Checking", 0);
        // Names last year's file without creating it; a test that needs the file calls
        // MakePreviousYear.
        input.previousYearFile = folder.Path("Quendrix2023-2024.db");
        // Exercises start in September, so 2024-09-01 opens 2024-2025 and 2024-08-31 closes the
        // year before.
        input.startMonth = 9;
    }

    // Puts one row well inside 2023-2024, then a second at latestDate, which the tests place on
    // either side of the year's end. An empty date adds no second row.
    void MakePreviousYear(const wxString& latestDate) {
        MakeYearDatabase(input.previousYearFile);
        wxSQLite3Database previous;
        previous.Open(input.previousYearFile);
        AddMovement(previous, MovementTable::Posted, Movement(1, "A", "2024-01-05", 100));
        if (!latestDate.empty())
            AddMovement(previous, MovementTable::Posted, Movement(2, "A", latestDate, 100));
    }

    TempDataFolder folder;
    wxSQLite3Database db;
    ReportAvailabilityInput input;
};

TEST_F(ReportAvailabilityTest, CalendarYearWithOneAccountAndNoBudget) {
    const ReportItemStates s = ComputeReportAvailability(db, input);
    EXPECT_FALSE(s.incoherentBases);
    EXPECT_EQ(s.byCategory, true);
    EXPECT_EQ(s.byThirdParty, true);
    // One account is not enough for the global report; adding B below turns it on.
    EXPECT_EQ(s.global, false);
    EXPECT_EQ(s.budgetReport, false);
    EXPECT_EQ(s.modifyBudget, false);
    EXPECT_EQ(s.fromLastYear, false); // last year's file is missing

    AddAccount(db, "B", "Checking", 1);
    db.ExecuteUpdate(
        "INSERT INTO Budget (Categorie, Montant, DebitCredit, Compte) VALUES ('Food', -5, 'D', 'A')");
    MakePreviousYear(wxString());
    const ReportItemStates t = ComputeReportAvailability(db, input);
    EXPECT_EQ(t.global, true);
    EXPECT_EQ(t.budgetReport, true);
    EXPECT_EQ(t.modifyBudget, true);
    EXPECT_EQ(t.fromLastYear, true);
}

TEST_F(ReportAvailabilityTest, EmptySplitYearLooksAtLastYearsFile) {
    input.calendarYear = false;
    // No file for last year: the bases disagree and no item changes.
    const ReportItemStates missing = ComputeReportAvailability(db, input);
    EXPECT_TRUE(missing.incoherentBases);
    EXPECT_FALSE(missing.byCategory || missing.byThirdParty || missing.global || missing.budgetReport ||
                 missing.modifyBudget || missing.fromLastYear);

    db.ExecuteUpdate(
        "INSERT INTO Budget (Categorie, Montant, DebitCredit, Compte) VALUES ('Food', -5, 'D', 'A')");
    // Last year's file still holds rows of this fiscal year: the reports would miss them.
    MakePreviousYear("2024-09-01");
    const ReportItemStates pending = ComputeReportAvailability(db, input);
    EXPECT_EQ(pending.byCategory, false);
    EXPECT_EQ(pending.byThirdParty, false);
    EXPECT_EQ(pending.budgetReport, false);
    // The budget line is enough for editing the budget; the items withheld are the reports that
    // would miss rows.
    EXPECT_EQ(pending.modifyBudget, true);
    EXPECT_EQ(pending.global, false); // one account
    wxRemoveFile(input.previousYearFile);

    // Built anew, so the September row is gone and the latest one falls on the last day of
    // 2023-2024.
    MakePreviousYear("2024-08-31");
    const ReportItemStates moved = ComputeReportAvailability(db, input);
    EXPECT_EQ(moved.byCategory, true);
    EXPECT_EQ(moved.budgetReport, true);

    // Once the open base has transactions the other file is not read.
    wxRemoveFile(input.previousYearFile);
    // One transaction is enough. With the file gone, looking for it would set incoherentBases as
    // at the start of this test.
    AddMovement(db, MovementTable::Posted, Movement(7, "A", "2024-10-01", 100));
    const ReportItemStates filled = ComputeReportAvailability(db, input);
    EXPECT_FALSE(filled.incoherentBases);
    EXPECT_EQ(filled.byCategory, true);
}

// The year created ahead of today's (2025-2026 made in August 2025) is checked against the year
// before it, 2024-2025, not against the year before today's, whose file may never have existed.
TEST_F(ReportAvailabilityTest, AnEmptySplitYearIsCheckedAgainstTheYearBeforeItNotBeforeToday) {
    const wxString next = folder.Path("Quendrix2025-2026.db");
    MakeYearDatabase(next);
    wxSQLite3Database created;
    created.Open(next);
    AddAccount(created, "A", "Checking", 0);
    ReportAvailabilityInput shown;
    shown.calendarYear = false;
    shown.startMonth = 9;
    shown.previousYearFile = folder.Path("Quendrix2023-2024.db"); // today's year is 2024-2025
    ASSERT_FALSE(wxFileExists(shown.previousYearFile));
    // The named file does not exist, so the absence of incoherentBases shows that the fixture's
    // 2024-2025 base, in the same folder, was consulted instead. The fromLastYear item still goes
    // by the named file.
    const ReportItemStates quiet = ComputeReportAvailability(created, shown);
    EXPECT_FALSE(quiet.incoherentBases);
    EXPECT_EQ(quiet.byCategory, true);
    EXPECT_EQ(quiet.fromLastYear, false);

    // 2024-2025 still holds a row dated in 2025-2026: the reports would miss it.
    AddMovement(db, MovementTable::Posted, Movement(3, "A", "2025-09-02", 100));
    // The row was added through the fixture's own connection outside a transaction, so it is
    // already committed and another connection can read it.
    const ReportItemStates pending = ComputeReportAvailability(created, shown);
    EXPECT_EQ(pending.byCategory, false);
    EXPECT_EQ(pending.byThirdParty, false);
}

TEST_F(ReportAvailabilityTest, ABaseWithoutABudgetTableOrADamagedLastYear) {
    db.ExecuteUpdate("DROP TABLE Budget");
    // A missing table counts as having no budget and is not an error.
    EXPECT_EQ(ComputeReportAvailability(db, input).budgetReport, false);

    // Needed for last year's file to be read: db has no transaction, so a split year sends the
    // check there.
    input.calendarYear = false;
    wxFFile(input.previousYearFile, "w").Write(wxString('x', 4096));
    // A damaged file throws, where a missing one sets incoherentBases.
    EXPECT_THROW(ComputeReportAvailability(db, input), wxSQLite3Exception);
}

} // namespace
