/*
 * Checks the share totals added up over several yearly databases: quantity held, quantity bought,
 * cost and average price, and the separate sum for one account. Year creates a yearly file,
 * records its path in files and leaves it open; the tests add operations through that connection,
 * then hand the paths to the function under test. Results come back through the vectors and the
 * averages array passed in, so what these hold beforehand matters.
 */
#include "common/ShareHoldings.h"

#include "tests/support/TempDataFolder.h"
#include "datastore/YearSchema.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/file.h>
#include <wx/wxsqlite3.h>

namespace {

class ShareHoldingsTest : public ::testing::Test {
protected:
    // A yearly file with the share operations table, left open for adding rows.
    wxSQLite3Database& Year(const wxString& label) {
        const wxString path = folder.Path("Quendrix" + label + ".db");
        files.Add(path);
        // Held by pointer, so the reference returned for one year stays valid when a later call
        // grows the vector.
        years.emplace_back(std::make_unique<wxSQLite3Database>());
        EXPECT_TRUE(CreateYearDatabase(path).ok);
        years.back()->Open(path);
        return *years.back();
    }
    TempDataFolder folder;
    wxArrayString files;
    std::vector<std::unique_ptr<wxSQLite3Database>> years;
};

TEST_F(ShareHoldingsTest, AverageOverTwoYearsCountsBuysOnly) {
    // The general database has no MouvementsTitres: it must be recognised and skipped.
    wxSQLite3Database general;
    general.Open(folder.Path("Quendrix.db"));
    files.Add(folder.Path("Quendrix.db"));
    wxSQLite3Database& y2023 = Year("2023");
    wxSQLite3Database& y2024 = Year("2024");
    AddShareOperation(y2023, 1, "PEA", "2023-02-01", "Buy", "ORANGE", 10, 100000, 1000);
    AddShareOperation(y2024, 2, "PEA", "2024-03-01", "Buy", "ORANGE", 10, 120000, 1000);
    AddShareOperation(y2024, 3, "PEA", "2024-04-01", "Sell", "ORANGE", -5, 70000, 500);
    AddShareOperation(y2024, 4, "PEA", "2024-05-01", "Dividends", "ORANGE", 0, 3000, 0);
    AddShareOperation(y2024, 5, "PEA", "2024-05-01", "Buy", "GONE", 7, 1000, 0); // not in the list
    AddShareOperation(y2023, 6, "PEA", "2023-06-01", "No-cost shares addition", "TOTAL", 4, 0, 0);

    wxArrayString shares;
    shares.Add("ORANGE");
    shares.Add("TOTAL");
    shares.Add("UNTOUCHED");
    wxArrayString averages;
    averages.Add("0");
    averages.Add("0");
    averages.Add("42.5");
    std::vector<int> quantities, bought;
    std::vector<double> costs;
    ComputeShareHoldingsAllYears(files, shares, "Quendrix", quantities, bought, costs, averages);

    // ORANGE holds 10 + 10 - 5 = 15, while bought leaves the sale out and gives 10 + 10 = 20. The
    // no-cost TOTAL shares count in both.
    EXPECT_EQ(quantities, (std::vector<int>{15, 4, 0}));
    EXPECT_EQ(bought, (std::vector<int>{20, 4, 0}));
    EXPECT_DOUBLE_EQ(costs[0], 220000.0);
    // (100000 + 120000 + 1000 + 1000) / 20 / 100 = 111: the last argument of the two buys is added
    // in, though costs leaves it out, and the 500 of the sale is not.
    EXPECT_EQ(averages[0], "111.000000");
    EXPECT_EQ(averages[1], "0.000000");
    // Nothing was bought, so there is no divisor and the average passed in stays.
    EXPECT_EQ(averages[2], "42.5");
}

TEST_F(ShareHoldingsTest, NoYearlyFileLeavesEverythingAsPassed) {
    wxArrayString shares, averages;
    shares.Add("ORANGE");
    averages.Add("12.5");
    std::vector<int> quantities{9}, bought{9};
    std::vector<double> costs{9.0};
    // With no file to read, the three number vectors are still reset to one zero per share; only
    // the average keeps its passed value.
    ComputeShareHoldingsAllYears(wxArrayString(), shares, "Quendrix", quantities, bought, costs, averages);
    EXPECT_EQ(quantities, std::vector<int>{0});
    EXPECT_EQ(bought, std::vector<int>{0});
    EXPECT_EQ(costs, std::vector<double>{0.0});
    EXPECT_EQ(averages[0], "12.5");
}

TEST_F(ShareHoldingsTest, ABuyThatCancelsTheBoughtQuantityKeepsTheAverage) {
    wxSQLite3Database& y = Year("2024");
    AddShareOperation(y, 1, "PEA", "2024-01-01", "Buy", "ORANGE", 10, 100000, 0);
    AddShareOperation(y, 2, "PEA", "2024-02-01", "Buy", "ORANGE", -10, -100000, 0);
    wxArrayString shares, averages;
    shares.Add("ORANGE");
    averages.Add("");
    std::vector<int> quantities, bought;
    std::vector<double> costs;
    ComputeShareHoldingsAllYears(files, shares, "Quendrix", quantities, bought, costs, averages);
    // The first buy alone gives 100000 / 10 / 100 = 100; once the second brings the total bought
    // to 0, that average is kept rather than divided by zero.
    EXPECT_EQ(bought[0], 0);
    EXPECT_EQ(averages[0], "100.000000");
}

TEST_F(ShareHoldingsTest, OnlyFilesWithTheLowerCaseExtensionAreRead) {
    wxSQLite3Database& y = Year("2024");
    AddShareOperation(y, 1, "PEA", "2024-01-01", "Buy", "ORANGE", 10, 100000, 0);
    // Not a database at all: opening it would fail if it were read.
    const wxString upper = folder.Path("Quendrix2025.DB");
    // The temporary wxFile closes at the end of this statement, so the text is written out before
    // the files are read.
    wxFile(upper, wxFile::write).Write("not a database");
    files.Add(upper);
    wxArrayString shares, averages;
    shares.Add("ORANGE");
    averages.Add("");
    std::vector<int> quantities, bought;
    std::vector<double> costs;
    ComputeShareHoldingsAllYears(files, shares, "Quendrix", quantities, bought, costs, averages);
    EXPECT_EQ(quantities[0], 10);
}

TEST_F(ShareHoldingsTest, SumForOneAccountWithAnApostrophe) {
    wxSQLite3Database& y2023 = Year("2023");
    wxSQLite3Database& y2024 = Year("2024");
    AddShareOperation(y2023, 1, "Compte d'Anne", "2023-01-01", "Buy", "ORANGE", 10, 1000, 0);
    AddShareOperation(y2024, 2, "Compte d'Anne", "2024-01-01", "Sell", "ORANGE", -3, 1000, 0);
    AddShareOperation(y2024, 3, "Compte d'Anne", "2024-01-01", "Buy", "OTHER", 8, 1000, 0);
    AddShareOperation(y2024, 4, "PEA", "2024-01-01", "Buy", "ORANGE", 100, 1000, 0);
    wxArrayString shares;
    shares.Add("ORANGE");
    shares.Add("TOTAL");
    // The sums start from what is passed in: 1 + 10 - 3 = 8. OTHER is not in the list, and the 100
    // belong to another account.
    std::vector<int> sums{1, 0};
    SumShareQuantitiesOverYears(files, "Compte d'Anne", shares, "Quendrix", sums);
    EXPECT_EQ(sums, (std::vector<int>{8, 0}));
}

TEST_F(ShareHoldingsTest, AYearlyFileWithoutShareOperationsIsAnError) {
    wxSQLite3Database bare;
    bare.Open(folder.Path("Quendrix2022.db"));
    bare.ExecuteUpdate("CREATE TABLE Other (x INT)");
    files.Add(folder.Path("Quendrix2022.db"));
    wxArrayString shares, averages;
    std::vector<int> quantities, bought;
    std::vector<double> costs;
    // The list of shares is empty, yet the missing table still raises the exception instead of
    // passing for zero holdings.
    EXPECT_THROW(ComputeShareHoldingsAllYears(files, shares, "Quendrix", quantities, bought, costs, averages),
                 wxSQLite3Exception);
}

} // namespace
