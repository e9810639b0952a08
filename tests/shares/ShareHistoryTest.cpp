// The share history over the yearly files of a data folder.
#include "shares/ShareHistory.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/wxsqlite3.h>

namespace {

// Makes a wxArrayString comparable with a braced list of expected texts.
std::vector<wxString> Vec(const wxArrayString& a) {
    return std::vector<wxString>(a.begin(), a.end());
}

class ShareHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Added newest first, while the tests expect 2023 before 2024: the order by year comes
        // from the code under test, not from this list.
        for (const char* label : {"2024", "2023"}) {
            const wxString path = folder.Path(wxString("Quendrix") + label + ".db");
            MakeYearDatabase(path);
            files.Add(path);
        }
        files.Add(folder.Path("Quendrix.db")); // the general database is never read
        shares.Add("ACME");
        shares.Add("BOLT");
    }
    void Open(wxSQLite3Database& db, const char* label) {
        db.Open(folder.Path(wxString("Quendrix") + label + ".db"));
    }
    std::vector<wxString> Column(const ShareHistory& h, int column) {
        std::vector<wxString> cells;
        for (const ShareHistoryRow& row : h.rows)
            cells.push_back(row.cells[column]);
        return cells;
    }

    TempDataFolder folder;
    wxArrayString files;
    wxArrayString shares;
};

TEST_F(ShareHistoryTest, RunningAverageFollowsPurchasesInRecordedOrderAcrossFiles) {
    {
        // The block closes the connection before the history opens the same file.
        wxSQLite3Database y23;
        Open(y23, "2023");
        // Amounts are in hundredths: 10 shares for 1000,00 plus 5,00 average 100,50. Record 5
        // comes before record 6 although its date is later, and the rows keep that order.
        AddShareOperation(y23, 5, "PEA", "2023-02-01", "Buy", "ACME", 10, 100000, 500);
        AddShareOperation(y23, 6, "PEA", "2023-01-15", "Sell", "ACME", -5, 60000, 0);
        AddShareOperation(y23, 7, "O'NEIL", "2023-03-01", "Buy", "BOLT", 4, 4000, 0);
        AddShareOperation(y23, 8, "PEA", "2023-03-01", "Buy", "GONE", 4, 4000, 0);
        AddShareOperation(y23, 9, "PEA", "2023-04-01", "Buy", "BOLT", 0, 4000, 0);
    }
    {
        wxSQLite3Database y24;
        Open(y24, "2024");
        // The average runs on from the 2023 file: (1005 + 1200) / (10 + 10) = 110,25. Taking off
        // the 5 shares sold would divide by 15 instead.
        AddShareOperation(y24, 1, "PEA", "2024-01-10", "Buy", "ACME", 10, 120000, 0);
        // Free shares add weight but no cost: 40,00 / 4 = 10,00 becomes 40,00 / 8 = 5,00.
        AddShareOperation(y24, 2, "O'NEIL", "2024-01-11", "No-cost shares addition", "BOLT", 4, 0, 0);
    }

    const ShareHistory pea = LoadShareHistory(files, "Quendrix", "PEA", false, shares);
    EXPECT_EQ(Column(pea, 0),
              (std::vector<wxString>{"01-02-2023", "15-01-2023", "01-03-2023", "01-04-2023", "10-01-2024"}));
    EXPECT_EQ(Column(pea, 2), (std::vector<wxString>{"10", "-5", "4", "0", "10"}));
    // Unknown share and a zero quantity give no average; a sale leaves the weight unchanged.
    EXPECT_EQ(Column(pea, 11), (std::vector<wxString>{"100,50", "", "", "", "110,25"}));
    EXPECT_EQ(pea.rows[0].cells[6], "5,00");
    EXPECT_TRUE(pea.skippedFiles.IsEmpty());

    const ShareHistory neil = LoadShareHistory(files, "Quendrix", "O'NEIL", false, shares);
    EXPECT_EQ(Column(neil, 11), (std::vector<wxString>{"10,00", "5,00"}));

    // Every account: purchases of a share are averaged together whatever the account.
    const ShareHistory all = LoadShareHistory(files, "Quendrix", "", true, shares);
    EXPECT_EQ(all.rows.size(), 7u);
    EXPECT_EQ(all.rows[2].cells[11], "10,00");
}

TEST_F(ShareHistoryTest, UnreadableFilesAreSkippedAndNamed) {
    {
        wxSQLite3Database y23;
        Open(y23, "2023");
        AddShareOperation(y23, 1, "PEA", "2023-02-01", "Dividends", "ACME", 0, 0, 0);
        y23.ExecuteUpdate("UPDATE MouvementsTitres SET Dividends = 1234");
    }
    const wxString broken = folder.Path("Quendrix2019.db");
    // The temporary wxFile closes at the end of this statement, so the text is written before the
    // file is read.
    wxFile(broken, wxFile::write).Write("not a database at all, not a database at all, not a database");
    const wxString empty = folder.Path("Quendrix2020.db");
    {
        wxSQLite3Database db;
        db.Open(empty);
        // A valid database, but without the table of share operations, so it is the query that
        // fails here and not the file format.
        db.ExecuteUpdate("CREATE TABLE Other (x)");
    }
    files.Add(broken);
    files.Add(empty);

    const ShareHistory h = LoadShareHistory(files, "Quendrix", "PEA", false, shares);
    ASSERT_EQ(h.rows.size(), 1u);
    // A quantity of 0 is blank for dividends, while the purchase of 0 in the test above shows 0.
    EXPECT_EQ(h.rows[0].cells[2], "");
    EXPECT_EQ(h.rows[0].cells[9], "12,34");
    EXPECT_EQ(h.rows[0].cells[11], "");
    // The 2024 file holds no operations either, yet it is not named: a year without rows is still
    // readable.
    EXPECT_EQ(Vec(h.skippedFiles), (std::vector<wxString>{broken, empty}));
}

TEST_F(ShareHistoryTest, ShareAccountsAreOfferedOnceInFileOrder) {
    {
        wxSQLite3Database y23;
        Open(y23, "2023");
        AddAccount(y23, "OLD", "Stocks", 1);
        AddAccount(y23, "PEA", "Stocks", 2);
        AddAccount(y23, "Bank", "Checking", 0);
    }
    {
        wxSQLite3Database y24;
        Open(y24, "2024");
        AddAccount(y24, "PEA", "Stocks", 1);
        AddAccount(y24, "NEW", "Stocks", 2);
    }
    // PEA keeps the place it got in 2023, after OLD, and is not repeated for 2024. Bank is a
    // Checking account and is left out.
    EXPECT_EQ(Vec(ShareAccountsOverYears(files, "Quendrix")), (std::vector<wxString>{"OLD", "PEA", "NEW"}));
}

} // namespace
