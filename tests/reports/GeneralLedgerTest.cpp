/*
 * Checks the general ledger built from one or more year files: which transactions it lists, in
 * what order, with what running balance and totals, and how a period of labels and months becomes
 * dates and files. The tests write rows into temporary year databases, turn the period into start
 * and end dates, build the ledger, then compare ordinals, cells and balances. The ordinals serve
 * to tell the rows apart in the expected lists.
 */
#include "reports/GeneralLedger.h"

#include "tests/support/DataFolderFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/wxsqlite3.h>

namespace {

MovementRow Row(long long ordinal, const wxString& account, const wxString& date, long long cents,
                const wxString& dc, const wxString& category = "Food", const wxString& nature = "") {
    // The number is "n" followed by the ordinal, so a cell shows which row it came from.
    MovementRow row = Movement(ordinal, account, date, cents, dc, "n" + wxString::Format("%lld", ordinal));
    row.categorie = category;
    row.nature = nature;
    return row;
}

void AddRows(const wxString& path, const std::vector<MovementRow>& rows,
             MovementTable table = MovementTable::Posted) {
    // Local to the call, so the file is closed again before the ledger opens it.
    wxSQLite3Database db;
    db.Open(path);
    for (const MovementRow& r : rows)
        AddMovement(db, table, r);
}

std::vector<long long> Ordinals(const LedgerResult& r) {
    std::vector<long long> out;
    for (const LedgerRow& row : r.rows)
        out.push_back(row.ordinal);
    return out;
}

TEST(GeneralLedgerTest, ExerciseOfTwoYearsInLedgerOrderWithBalanceAndTotals) {
    TempDataFolder temp;
    const wxString file = temp.Path("Qx2023-2024.db");
    MakeYearDatabase(file);
    MovementRow numbered = Row(3, "Bank", "2023-09-05", 250, "C");
    numbered.numGrandLivre = "17";
    AddRows(file, {Row(1, "Bank", "2023-08-31", 99, "D"), // before the exercise
                   Row(2, "Bank", "2023-09-01", 1000, "D"), numbered,
                   Row(4, "Bank", "2024-01-10", 600, "D", "Food", "Global"), // a group's head
                   Row(5, "Bank", "2024-01-10", 400, "D", "Car", "Detail"),
                   Row(6, "Bank", "2024-01-10", 200, "D", "Books", "Multi"),
                   Row(7, "Annex", "2024-08-31", 0, "C"), Row(8, "Bank", "2024-09-01", 5, "C")});
    // Within the period by date, but pending: row 9 must not be listed.
    AddRows(file, {Row(9, "Bank", "2024-02-01", 700, "D")}, MovementTable::Pending);

    // The two months lie in different calendar years: the exercise's first month, 9, puts
    // September in 2023 and August in 2024.
    const LedgerPeriod exercise{"2023-2024", "2023-2024", 9, 8};
    EXPECT_EQ(LedgerStartIso(exercise, 9), "2023-09-01");
    EXPECT_EQ(LedgerEndIso(exercise, 9), "2024-08-31");
    const LedgerResult r = BuildGeneralLedger({file}, LedgerStartIso(exercise, 9), LedgerEndIso(exercise, 9));
    ASSERT_TRUE(r.ok) << r.error;
    // Account, then date, then category: Books before Car on the same day.
    EXPECT_EQ(Ordinals(r), (std::vector<long long>{7, 2, 3, 6, 5}));

    const std::vector<wxString> zero = LedgerRowCells(r, 0);
    // A zero amount is written out, but a zero balance is left blank.
    EXPECT_EQ(zero[9], "0,00");
    EXPECT_EQ(zero[10], "");
    const std::vector<wxString> debit = LedgerRowCells(r, 1);
    EXPECT_EQ(debit, (std::vector<wxString>{"Bank", "2", "", "2023-09-01", "n2", "", "Food", "Grocer",
                                            "10,00", "", "-10,00"}));
    const std::vector<wxString> credit = LedgerRowCells(r, 2);
    EXPECT_EQ(credit[5], "17");
    EXPECT_EQ(credit[8], "");
    EXPECT_EQ(credit[9], "2,50");
    EXPECT_EQ(credit[10], "-7,50");
    // Debits are 1000 + 400 + 200 = 1600 cents and credits 250, so the balance ends at -1350.
    EXPECT_EQ(LedgerTotalsCells(r),
              (std::vector<wxString>{"", "", "", "", "", "", "", "", "16,00", "2,50", "-13,50"}));

    // Columns are sized to these, found without making every cell.
    const std::vector<wxString> widest = LedgerWidestCells(r);
    EXPECT_EQ(widest[0], "Annex");
    EXPECT_EQ(widest[5], "17");
    // No single debit can exceed the total, so the total can stand for the whole column.
    EXPECT_EQ(widest[8], "16,00"); // the debit total
    EXPECT_EQ(widest[10], "-13,50");

    // Nothing in the period: only an empty totals row.
    const LedgerResult none = BuildGeneralLedger({file}, "2030-01-01", "2030-12-31");
    ASSERT_TRUE(none.ok);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(LedgerTotalsCells(none), std::vector<wxString>(kLedgerColumnCount));
}

TEST(GeneralLedgerTest, PeriodMustEndAfterItsStart) {
    struct Case {
        LedgerPeriod period;
        bool accepted;
    };
    // Within one label the end month must be later, so 3 to 3 is refused. Across two labels the
    // year decides, and 11 to 2 is accepted.
    for (const Case& c : {Case{{"2022", "2022", 3, 3}, false}, Case{{"2022", "2022", 3, 2}, false},
                          Case{{"2022", "2022", 3, 4}, true}, Case{{"2022", "2023", 11, 2}, true},
                          Case{{"2022", "2023", 3, 3}, true}})
        EXPECT_EQ(LedgerPeriodAccepted(c.period), c.accepted)
            << c.period.startLabel << "/" << c.period.startMonth << " " << c.period.endLabel << "/"
            << c.period.endMonth;
    // Months before the exercise's first month, the third argument, belong to the label's second
    // year.
    EXPECT_EQ(LedgerYearOfMonth("2023-2024", 8, 9), 2024);
    EXPECT_EQ(LedgerYearOfMonth("2023-2024", 9, 9), 2023);
    EXPECT_EQ(LedgerYearOfMonth("2022", 2, 1), 2022);
    // A label without a year gives 0.
    EXPECT_EQ(LedgerYearOfMonth("notes", 2, 1), 0);
}

TEST(GeneralLedgerTest, PeriodOverTwoFilesReadsBothAndCarriesTheBalance) {
    TempDataFolder temp;
    MakeGeneralDatabaseFile(temp.Path("Qx.db"));
    for (const char* label : {"2021", "2022", "2023", "2024"})
        MakeYearDatabase(temp.Path(wxString("Qx") + label + ".db"));
    // Rows 23 and 33 lie one day outside the period, November 2022 to February 2023.
    AddRows(temp.Path("Qx2022.db"),
            {Row(21, "Bank", "2022-11-03", 100, "D"), Row(22, "Annex", "2022-11-20", 50, "C"),
             Row(23, "Bank", "2022-10-31", 1, "D")});
    AddRows(temp.Path("Qx2023.db"),
            {Row(31, "Bank", "2023-02-01", 300, "C"), Row(32, "Annex", "2023-02-28", 20, "D"),
             Row(33, "Bank", "2023-03-01", 1, "D")});
    const std::vector<wxString> before = FilesInFolder(temp.Root());
    std::vector<wxString> yearFiles;
    // Qx.db is the general database and has to be kept out of the year files.
    for (const wxString& f : before)
        if (f.EndsWith(".db") && !f.EndsWith("Qx.db")) yearFiles.push_back(f);

    const LedgerPeriod period{"2022", "2023", 11, 2};
    const std::vector<wxString> files = LedgerFilesForPeriod(yearFiles, "Qx", period);
    EXPECT_EQ(files, (std::vector<wxString>{temp.Path("Qx2022.db"), temp.Path("Qx2023.db")}));
    const LedgerResult r = BuildGeneralLedger(files, LedgerStartIso(period, 1), LedgerEndIso(period, 1));
    ASSERT_TRUE(r.ok) << r.error;
    // Sorting spans the files: Annex from both, then Bank from both.
    EXPECT_EQ(Ordinals(r), (std::vector<long long>{22, 32, 21, 31}));
    std::vector<long long> balances;
    for (const LedgerRow& row : r.rows)
        balances.push_back(row.balance);
    // The balance runs on across files and accounts: 50, 50 - 20 = 30, 30 - 100 = -70, -70 + 300 =
    // 230.
    EXPECT_EQ(balances, (std::vector<long long>{50, 30, -70, 230}));

    // A file that is not there is named and nothing is listed or created.
    const LedgerResult missing =
        BuildGeneralLedger({temp.Path("Qx2022.db"), temp.Path("Qx2022-2023.db")}, "2022-01-01", "2023-12-31");
    // The first file does hold rows of this period, yet no partial ledger is returned.
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.rows.empty());
    EXPECT_EQ(missing.failedFile, temp.Path("Qx2022-2023.db"));
    EXPECT_TRUE(LedgerFilesForPeriod(yearFiles, "Qx", {"2019", "2020", 1, 12}).empty());
    EXPECT_EQ(FilesInFolder(temp.Root()), before);
}

} // namespace
