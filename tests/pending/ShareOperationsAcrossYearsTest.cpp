/*
 * Checks share operations gathered from several yearly files, both as a list with totals and as
 * the holdings of one account. Each test creates yearly files in a temporary folder, closes them
 * and hands their paths to the loader. Missing years are named on purpose: they must be reported
 * as skipped and must not be created on disk.
 */
#include "pending/ShareOperations.h"

#include "datastore/CarriedRows.h"
#include "datastore/GeneralDatabase.h"
#include "tests/support/BookYearsFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

wxArrayString Texts(std::initializer_list<wxString> texts) {
    wxArrayString out;
    for (const wxString& t : texts)
        out.Add(t);
    return out;
}

class ShareOperationsAcrossYears : public ::testing::Test {
protected:
    wxString Year(const wxString& label) { return folder.Path("Quendrix" + label + ".db"); }

    // A yearly file with its share operations: (ordinal, account, share, quantity, cost).
    struct Op {
        int ordinal;
        const char* account;
        const char* share;
        int quantity;
        int cost;
    };
    void MakeYear(const wxString& label, std::initializer_list<Op> ops) {
        MakeYearDatabase(Year(label));
        wxSQLite3Database db;
        db.Open(Year(label));
        // The sign of the quantity decides between "Buy" and "Sell". All operations of a file
        // share one date and a fee of 100 cents, so within a file the date cannot settle the
        // order.
        for (const Op& op : ops)
            AddShareOperation(db, op.ordinal, op.account, label + "-03-01", op.quantity >= 0 ? "Buy" : "Sell",
                              op.share, op.quantity, op.cost, 100);
    }

    static std::vector<wxString> Column(const ShareOperationsList& list, int column) {
        std::vector<wxString> out;
        for (const ShareOperationLine& l : list.lines)
            out.push_back(l.cells[static_cast<size_t>(column)]);
        return out;
    }

    TempDataFolder folder;
};

TEST_F(ShareOperationsAcrossYears, ListsFileAfterFileThenTheTotals) {
    MakeYear("2022",
             {{5, "PEA", "Acme", 10, 100000}, {2, "PEA", "Acme", 5, 40000}, {3, "PEA", "Other", 7, 1}});
    MakeYear("2023", {{1, "Bob's", "Acme", -3, 0}});
    MakeYear("2024", {{9, "PEA", "Acme", 1, 9000}});
    {
        wxSQLite3Database general; // the general database is passed over whatever it holds
        general.Open(folder.Path("Quendrix.db"));
    }
    ShareOperationsRequest request;
    // Listed in the order given, not by name; a file named but missing is reported, never made.
    request.yearFiles =
        Texts({Year("2024"), folder.Path("Quendrix.db"), Year("2022"), Year("2019"), Year("2023")});
    request.dataFolderName = "Quendrix";
    request.share = "Acme";
    request.dateOrder = 1;

    ShareOperationsList list = LoadShareOperations(request);
    // The 2024 file comes first as requested. In 2022, ordinal 2 comes before 5 although it was
    // stored second, and the other share is left out. The last value is the total: 1 + 5 + 10 - 3
    // = 13.
    EXPECT_EQ(Column(list, kShareOpQuantity), (std::vector<wxString>{"1", "5", "10", "-3", "13"}));
    EXPECT_EQ(Column(list, kShareOpName).front(), "ACME");
    EXPECT_EQ(Column(list, kShareOpDate).front(), "01-03-2024");
    EXPECT_TRUE(list.lines.back().totals);
    EXPECT_EQ(list.lines.back().cells[kShareOpDate], "Totals");
    // In cents, 9000 + 40000 + 100000 + 0 = 149000. The fees are four times 100.
    EXPECT_EQ(list.lines.back().cells[kShareOpCost], "1490,00");
    EXPECT_EQ(list.lines.back().cells[kShareOpFees], "4,00");
    EXPECT_EQ(list.lines.back().cells[kShareOpDividends], "");
    // Only the missing 2019 file is reported; the general database is passed over without being
    // listed as skipped.
    EXPECT_EQ(list.skippedFiles, wxArrayString(1, &request.yearFiles[3]));
    EXPECT_FALSE(wxFileExists(Year("2019")));

    request.accounts = {"Bob's"};
    EXPECT_EQ(Column(LoadShareOperations(request), kShareOpQuantity), (std::vector<wxString>{"-3", "-3"}));

    request.share = "Nothing";
    list = LoadShareOperations(request);
    // With no matching operation the totals line is still there, with quantity "0" and an empty
    // cost.
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0].cells[kShareOpQuantity], "0");
    EXPECT_EQ(list.lines[0].cells[kShareOpCost], "");
}

TEST_F(ShareOperationsAcrossYears, HoldingsLeaveOutSharesSoldDownToNothing) {
    MakeYear("2023", {{1, "PEA", "Acme", 10, 0}, {2, "PEA", "Gone", 4, 0}, {3, "Other", "Acme", 50, 0}});
    MakeYear("2024", {{1, "PEA", "Gone", -4, 0}, {2, "PEA", "Acme", 2, 0}});
    const wxArrayString files = Texts({Year("2023"), Year("2024"), Year("2020")});
    const wxArrayString shares = Texts({"Gone", "Acme", "Never"});
    // Quotes and quote texts go with the shares by position. "Acme" is second, so its quote is 2.5
    // and it has no text, as the single text belongs to "Gone". The value is (10 + 2) * 2.5 = 30;
    // the 50 held in the other account do not count.
    Holdings held = LoadHoldings(files, "Quendrix", "PEA", shares, {1.0, 2.5}, wxArrayString(1, "2,50"));
    // "Gone" comes to 4 - 4 = 0 over the two years and "Never" has no operation, so neither gets a
    // line.
    ASSERT_EQ(held.lines.size(), 1u);
    EXPECT_EQ(held.lines[0].share, "Acme");
    EXPECT_EQ(held.lines[0].quantity, 12);
    EXPECT_EQ(held.lines[0].quoteText, ""); // its quote text was not given
    EXPECT_DOUBLE_EQ(held.lines[0].value, 30.0);
    EXPECT_EQ(held.totalQuantity, 12);
    EXPECT_DOUBLE_EQ(held.totalValue, 30.0);
    EXPECT_EQ(held.skippedFiles.size(), 1u);
    EXPECT_FALSE(wxFileExists(Year("2020")));
}

} // namespace
