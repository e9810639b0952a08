// The share statement read from a real yearly file into the statement model.
#include "statement/ShareStatementRows.h"

#include "statement/StatementModel.h"
#include "statement/StatementSearch.h"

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
    // The column name is joined into the SQL text because SQL parameters can stand for values
    // only, not for names. Pass column names as literals; the value and the ordinal are bound, so
    // they may hold any characters.
    void Set(int ordinal, const char* column, const wxString& value) {
        wxSQLite3Statement st =
            db.PrepareStatement(wxString("UPDATE MouvementsTitres SET ") + column + " = ? WHERE Ordinal = ?");
        st.Bind(1, value);
        st.Bind(2, ordinal);
        st.ExecuteUpdate();
    }
    // The share account's lines with the separator and date order of the preferences.
    bool Show(const wxString& account, const wxString& tail, bool comma, int dateOrder) {
        // The account and the display settings are set before the rows are read. The result is
        // that of FillShares, false when it refuses the order.
        model.ShowShareAccount(account, TransactionFillTotals());
        StatementDisplaySettings settings;
        settings.comma = comma;
        settings.dateOrder = dateOrder;
        model.SetDisplaySettings(settings);
        return model.FillShares(db, tail);
    }
    // Reads one column from top to bottom, so a single comparison checks the texts, the order of
    // the lines and their number.
    std::vector<wxString> Column(int column) {
        std::vector<wxString> cells;
        for (long line = 0; line < model.LineCount(); ++line)
            cells.push_back(model.CellText(line, column));
        return cells;
    }

    // Declared before the database on purpose: members are destroyed in reverse order, so the
    // database is closed before the folder object goes.
    TempDataFolder folder;
    wxSQLite3Database db;
    StatementModel model;
};

// With an empty order the lines come by share, then by date: ALPHA (3), then ZETA of March (2) and
// of November (1). Row 4 belongs to another account and is left out. The account name has an
// apostrophe, which must not disturb the query.
TEST_F(ShareStatementRowsTest, CellsFollowThePreferencesAndRowsComeGroupedByShare) {
    const wxString account = wxString::FromUTF8("L'Épargne");
    AddShareOperation(db, 1, account, "2023-11-15", "Sell", "ZETA", -25, 250000, 1250);
    AddShareOperation(db, 2, account, "2023-03-01", "Buy", "ZETA", 40, 300000, 0);
    AddShareOperation(db, 3, account, "2023-06-30", "Dividends", "ALPHA", 0, 0, 0);
    Set(3, "Dividends", "2500");
    AddShareOperation(db, 4, "Other", "2023-01-01", "Buy", "ALPHA", 1, 100, 0);

    ASSERT_TRUE(Show(account, "", true, 1));
    EXPECT_EQ(Column(0), (std::vector<wxString>{"3", "2", "1"}));
    EXPECT_EQ(Column(1), (std::vector<wxString>{"30-06-2023", "01-03-2023", "15-11-2023"}));
    // The quantity as stored: a sale's is negative.
    EXPECT_EQ(Column(3), (std::vector<wxString>{"", "40", "-25"}));
    EXPECT_EQ(Column(5), (std::vector<wxString>{"Dividends", "Buy", "Sell"}));
    // Amounts are stored in cents, so 300000 reads 3000,00. A zero is shown as an empty cell, here
    // for the dividend, which has neither quantity nor amount.
    EXPECT_EQ(Column(6), (std::vector<wxString>{"", "3000,00", "2500,00"}));
    EXPECT_EQ(Column(7), (std::vector<wxString>{"", "", "12,50"}));
    EXPECT_EQ(Column(10), (std::vector<wxString>{"25,00", "", ""}));
    // The typed figures behind the cells, for the row actions.
    EXPECT_EQ(model.ShareFigures(2).quantity, -25);
    EXPECT_EQ(model.ShareFigures(2).fees, 1250);
    EXPECT_EQ(model.Row(2).ordinal, 1);

    // The same rows with the other preferences: a point as separator and the date with the year
    // first.
    ASSERT_TRUE(Show(account, "", false, 0));
    EXPECT_EQ(model.CellText(0, 10), "25.00");
    EXPECT_EQ(model.CellText(0, 1), "2023-06-30");
}

TEST_F(ShareStatementRowsTest, ReorderListsByDateThenShareAndCountsMarks) {
    // Rows of both calendar years of a September-August base are listed.
    AddShareOperation(db, 7, "PEA", "2023-11-15", "Buy", "BETA", 1, 100, 0);
    AddShareOperation(db, 8, "PEA", "2023-03-01", "Buy", "BETA", 1, 100, 0);
    AddShareOperation(db, 9, "PEA", "2023-03-01", "Buy", "ALPHA", 1, 100, 0);
    // Case matters in the mark: "r" counts as ticked and "R" as marked. Two rows with "r" and one
    // with "R" give 2 and 1, and no row is left open.
    Set(7, "Rapprochement", "r");
    Set(8, "Rapprochement", "R");
    Set(9, "Rapprochement", "r");

    ASSERT_TRUE(Show("PEA", kShareReorderTail, true, 0));
    // The date comes first here, so 9 and 8, both of 1 March, precede 7 of November; the share
    // name decides between them, ALPHA before BETA.
    EXPECT_EQ(Column(0), (std::vector<wxString>{"9", "8", "7"}));
    EXPECT_EQ(model.TickedCount(), 2);
    EXPECT_EQ(model.MarkedCount(), 1);
    EXPECT_EQ(model.OpenCount(), 0);
    EXPECT_TRUE(model.Commands().validateRecon);

    // A line taken out takes its mark's count and its figures with it; the lines below keep the
    // alternation of the rows.
    model.RemoveLine(0);
    EXPECT_EQ(Column(0), (std::vector<wxString>{"8", "7"}));
    EXPECT_EQ(model.TickedCount(), 1);
    EXPECT_EQ(model.ShareFigures(0).quantity, 1);
    EXPECT_EQ(model.ColoursOf(0).background, (RgbColour{140, 240, 140}));
    EXPECT_EQ(model.ColoursOf(1).background, (RgbColour{220, 255, 220}));

    // An account without operations is a success with no lines, and the counts of the account
    // shown before are reset.
    ASSERT_TRUE(Show("Nobody", "", true, 0));
    EXPECT_EQ(model.LineCount(), 0);
    EXPECT_EQ(model.TickedCount(), 0);
}

TEST_F(ShareStatementRowsTest, OnlyShareColumnsAreAcceptedAsOrder) {
    // The order text ends up in a query, so only known columns pass, each with at most one
    // direction. Case and the leading space do not matter. An empty text is not an order by this
    // check, yet FillShares accepts it as the default grouping.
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
    ASSERT_TRUE(Show("PEA", "", true, 0));
    EXPECT_FALSE(model.FillShares(db, " Montant ASC"));
    EXPECT_EQ(model.LineCount(), 1) << "a refused order leaves the rows as they were";
}

// The search of a share statement looks at the share names and the amounts, not the notes.
TEST_F(ShareStatementRowsTest, SearchFindsShareNamesAndAmounts) {
    AddShareOperation(db, 1, "PEA", "2023-03-01", "Buy", "ALPHA", 10, 123400, 550);
    AddShareOperation(db, 2, "PEA", "2023-04-01", "Dividends", "BETA", 0, 0, 0);
    Set(2, "Dividends", "4275");
    Set(2, "Note", "alpha note");
    ASSERT_TRUE(Show("PEA", "", true, 1));
    const struct {
        const char* text;
        std::vector<bool> found; // line 0 (ALPHA), line 1 (BETA)
    } cases[] = {
        {"alp", {true, false}}, {"1234", {true, false}}, {"5,50", {true, false}},
        {"42.75", {false, true}}, {"note", {false, false}},
    };
    for (const auto& c : cases) {
        wxString alternative = wxString(c.text).Lower();
        // The text typed with a point is also tried with a comma: "42.75" becomes "42,75", as the
        // cell shows it. When nothing was replaced, an empty alternative is passed instead of the
        // same text twice.
        alternative.Replace(".", ",");
        for (long line = 0; line < 2; ++line)
            EXPECT_EQ(StatementSearch::LineMatches(model, line, wxString(c.text).Lower(),
                                                   alternative == wxString(c.text).Lower() ? wxString() : alternative),
                      c.found[line])
                << c.text << " line " << line;
    }
}

// Even lines get the darker green and odd lines the lighter one; the same two colours are expected
// after RemoveLine above.
TEST(ShareRowColourTest, RowsAlternateGreens) {
    unsigned char r, g, b;
    ShareRowColour(0, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{140, 240, 140}));
    ShareRowColour(1, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{220, 255, 220}));
}

} // namespace
