// The share statement read from a real yearly file.
#include "statement/ShareStatementRows.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class ShareStatementRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2023-2024.db"));
        db.Open(folder.Path("Quendrix2023-2024.db"));
    }
    void Set(int ordinal, const char* column, const wxString& value) {
        wxSQLite3Statement st =
            db.PrepareStatement(wxString("UPDATE MouvementsTitres SET ") + column + " = ? WHERE Ordinal = ?");
        st.Bind(1, value);
        st.Bind(2, ordinal);
        st.ExecuteUpdate();
    }
    std::vector<wxString> Column(const ShareStatementContents& c, int column) {
        std::vector<wxString> cells;
        for (const ShareStatementLine& line : c.lines)
            cells.push_back(line.cells[column]);
        return cells;
    }

    TempDataFolder folder;
    wxSQLite3Database db;
};

TEST_F(ShareStatementRowsTest, CellsFollowThePreferencesAndRowsComeGroupedByShare) {
    const wxString account = wxString::FromUTF8("L'Épargne");
    AddShareOperation(db, 1, account, "2023-11-15", "Sell", "ZETA", -25, 250000, 1250);
    AddShareOperation(db, 2, account, "2023-03-01", "Buy", "ZETA", 40, 300000, 0);
    AddShareOperation(db, 3, account, "2023-06-30", "Dividends", "ALPHA", 0, 0, 0);
    Set(3, "Dividends", "2500");
    AddShareOperation(db, 4, "Other", "2023-01-01", "Buy", "ALPHA", 1, 100, 0);

    ShareStatementContents c;
    ASSERT_TRUE(LoadShareStatement(db, account, "", true, 1, c));
    EXPECT_EQ(Column(c, 0), (std::vector<wxString>{"3", "2", "1"}));
    EXPECT_EQ(Column(c, 1), (std::vector<wxString>{"30-06-2023", "01-03-2023", "15-11-2023"}));
    // The quantity as stored: a sale's is negative.
    EXPECT_EQ(Column(c, 3), (std::vector<wxString>{"", "40", "-25"}));
    EXPECT_EQ(Column(c, 6), (std::vector<wxString>{"", "3000,00", "2500,00"}));
    EXPECT_EQ(Column(c, 7), (std::vector<wxString>{"", "", "12,50"}));
    EXPECT_EQ(Column(c, 10), (std::vector<wxString>{"25,00", "", ""}));

    ASSERT_TRUE(LoadShareStatement(db, account, "", false, 0, c));
    EXPECT_EQ(c.lines[0].cells[10], "25.00");
    EXPECT_EQ(c.lines[0].cells[1], "2023-06-30");
}

TEST_F(ShareStatementRowsTest, ReorderListsByDateThenShareAndCountsMarks) {
    // Rows of both calendar years of a September-August base are listed.
    AddShareOperation(db, 7, "PEA", "2023-11-15", "Buy", "BETA", 1, 100, 0);
    AddShareOperation(db, 8, "PEA", "2023-03-01", "Buy", "BETA", 1, 100, 0);
    AddShareOperation(db, 9, "PEA", "2023-03-01", "Buy", "ALPHA", 1, 100, 0);
    Set(7, "Rapprochement", "r");
    Set(8, "Rapprochement", "R");
    Set(9, "Rapprochement", "r");

    ShareStatementContents c;
    ASSERT_TRUE(LoadShareStatement(db, "PEA", kShareReorderTail, true, 0, c));
    EXPECT_EQ(Column(c, 0), (std::vector<wxString>{"9", "8", "7"}));
    EXPECT_EQ(c.reconciledMarks, 2);
    EXPECT_EQ(c.closedMarks, 1);

    ASSERT_TRUE(LoadShareStatement(db, "Nobody", "", true, 0, c));
    EXPECT_TRUE(c.lines.empty());
    EXPECT_EQ(c.reconciledMarks, 0);
}

TEST_F(ShareStatementRowsTest, OnlyShareColumnsAreAcceptedAsOrder) {
    const struct {
        const char* tail;
        bool accepted;
    } cases[] = {
        {" DateOperation ASC,Titre ASC", true},
        {" Titre DESC, Nombre", true},
        {"dividends desc", true},
        {" Montant ASC", false},
        {" Titre; DROP TABLE MouvementsTitres", false},
        {" Titre ASC DESC", false},
        {" Titre,", false},
        {"", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(IsShareOrderTail(test.tail), test.accepted) << test.tail;

    AddShareOperation(db, 1, "PEA", "2023-03-01", "Buy", "BETA", 1, 100, 0);
    ShareStatementContents c;
    ASSERT_TRUE(LoadShareStatement(db, "PEA", "", true, 0, c));
    EXPECT_FALSE(LoadShareStatement(db, "PEA", " Montant ASC", true, 0, c));
    EXPECT_EQ(c.lines.size(), 1u) << "a refused order leaves the rows as they were";
}

TEST(ShareRowColourTest, RowsAlternateGreens) {
    unsigned char r, g, b;
    ShareRowColour(0, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{140, 240, 140}));
    ShareRowColour(1, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{220, 255, 220}));
}

} // namespace
