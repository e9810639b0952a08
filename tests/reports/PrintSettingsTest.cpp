/*
 * Checks which months are offered for printing, and how the latest transaction month, the font
 * size and the page setup option are read from or stored in the databases.
 */
#include "reports/PrintSettings.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

TEST(PrintSettings, MonthsFollowTheExerciseUpToTheLatestTransaction) {
    const struct {
        int start, latest;
        std::vector<int> months;
    } cases[] = {
        {1, 3, {1, 2, 3}},
        {10, 3, {10, 11, 12, 1, 2, 3}}, // October to September, latest in March
        {10, 10, {10}},
        {1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1, 0, {}},     // no transaction: "All" alone
        {0, 2, {1, 2}}, // exercise months not known yet: from January
        {4, 2, {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.latest);
        // The list starts at the exercise's first month and wraps after December: start 4 with
        // latest 2 gives 4 to 12, then 1 and 2.
        EXPECT_EQ(c.months, PrintableMonths(c.start, c.latest));
    }
}

TEST(PrintSettings, LatestMonthFontSizeAndPageSetupOptionFromTheFiles) {
    TempDataFolder folder;
    const wxString yearPath = folder.Path("year.db");
    MakeYearDatabase(yearPath);
    wxSQLite3Database year;
    year.Open(yearPath);
    EXPECT_EQ(0, LatestTransactionMonth(year));
    // The later date is inserted first, so the 3 expected below cannot come from the last row
    // added.
    AddMovement(year, MovementTable::Posted, Movement(1, "Compte courant", "2024-03-05", 100));
    AddMovement(year, MovementTable::Posted, Movement(2, "Compte courant", "2024-01-20", 100));
    EXPECT_EQ(3, LatestTransactionMonth(year));

    wxSQLite3Database general;
    ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
    // Both values differ from those expected further down, N and 8, so neither check can pass on
    // what was already stored.
    general.ExecuteUpdate("UPDATE Preferences SET PrintFontSize = 11, DisplayPageSetupDialog = 'Y'");
    EXPECT_EQ(11, ReadPrintFontSize(general));
    StorePageSetupDialogOption(general, false);
    EXPECT_EQ("N", general.ExecuteQuery("SELECT DisplayPageSetupDialog FROM Preferences").GetAsString(0));
    // Without a Preferences row the font size falls back to 8.
    general.ExecuteUpdate("DELETE FROM Preferences");
    EXPECT_EQ(8, ReadPrintFontSize(general));
}
