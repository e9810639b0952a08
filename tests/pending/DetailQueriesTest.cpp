/*
 * Checks what the transaction lists show and in which order, using real rows in a yearly database.
 * Each test stores rows with Put, builds a query or statement, fills the shared `lines` member and
 * compares the ordinals or cell texts that come out. `lines` is refilled several times within a
 * test, so an expectation speaks of the latest fill only. The rows are chosen so that a wrong
 * filter or tie-break changes the expected list.
 */
#include "pending/DetailQueries.h"

#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace {

class DetailQueriesTest : public EntryFixture, public ::testing::Test {
protected:
    // The display settings are fixed before any fill because the tests compare formatted texts:
    // with a decimal comma, 7500 cents must read "75,00". The current day is a constant too, so it
    // does not come from the clock.
    DetailQueriesTest() {
        StatementDisplaySettings display;
        display.comma = true;
        display.today = "2024-06-30";
        lines.SetDisplaySettings(display);
    }

    // A row with the values a list shows; Nature as given ("" simple, "NULL" for none).
    void Put(MovementTable table, int ordinal, const wxString& account, const wxString& date, long cents,
             const wxString& thirdParty, const wxString& category, const wxString& nature = "",
             const wxString& direction = "D") {
        MovementRow r = Movement(ordinal, account, date, cents, direction);
        r.tier = thirdParty;
        r.categorie = category;
        r.nature = nature == "NULL" ? wxString() : nature;
        InsertMovement(year, table, r);
        if (nature == "NULL") {
            // The row is inserted with an empty Nature first and set to NULL afterwards, since the
            // text field of the row only carries "" here. The table name is formatted into the SQL
            // because SQLite cannot bind a name, while the ordinal is bound.
            wxSQLite3Statement st = year.PrepareStatement(
                wxString::Format("UPDATE %s SET Nature = NULL WHERE Ordinal = ?", MovementTableName(table)));
            st.Bind(1, ordinal);
            st.ExecuteUpdate();
        }
    }

    // The numbers of the transaction lines, in list order.
    std::vector<int64_t> Listed() const {
        std::vector<int64_t> out;
        // Summary lines share the list with the transactions, so the kind is tested first;
        // otherwise their ordinal would end up among the expected numbers.
        for (long i = 0; i < lines.LineCount(); ++i)
            if (lines.KindOf(i) == LineKind::Transaction) out.push_back(lines.OrdinalAt(i));
        return out;
    }

    std::vector<int64_t> Cell(const ReportDetailCriteria& c, DetailOrder order = DetailOrder()) {
        lines.Fill(year, ReportCellQuery(c, order));
        return Listed();
    }

    DetailLines lines;
};

TEST_F(DetailQueriesTest, ReportCellWithPendingListsBothTablesByDateThenAmount) {
    // The rows are stored out of date order, so the expected order must come from the query and
    // not from the order of insertion.
    Put(MovementTable::Posted, 1, "A", "2024-03-10", 900, "Shop", "Food");
    Put(MovementTable::Posted, 2, "A", "2024-03-05", 500, "Shop", "Food");
    Put(MovementTable::Pending, 3, "A", "2024-03-10", 100, "Shop", "Food");
    Put(MovementTable::Pending, 4, "A", "2024-03-20", 700, "Shop", "Food", "NULL");  // older file
    Put(MovementTable::Posted, 5, "A", "2024-03-12", 999, "Shop", "Food", "Global"); // group row
    Put(MovementTable::Posted, 8, "A", "2024-03-12", 999, "Shop", "Transfer", "Detail"); // its item
    Put(MovementTable::Posted, 6, "A", "2024-04-01", 100, "Shop", "Food");           // next month
    Put(MovementTable::Posted, 7, "A", "2024-02-29", 100, "Shop", "Food");           // month before

    ReportDetailCriteria c;
    c.category.name = "Food";
    // Days 00 and 32 exist in no month, but as text they enclose March: "2024-02-29" sorts below
    // "2024-03-00" and "2024-04-01" above "2024-03-32". Days 01 to 31 all lie strictly between
    // them.
    c.fromDate = "2024-03-00";
    c.toDate = "2024-03-32";
    EXPECT_EQ(Cell(c), (std::vector<int64_t>{2, 1}));
    c.includePending = true;
    // Rows 3 and 1 share 10 March, so the amount decides: 100 comes before 900, although they are
    // in different tables. Row 4 shows that a NULL Nature is listed like an empty one. The debit
    // total is 500 + 100 + 900 + 700 = 2200 cents.
    EXPECT_EQ(Cell(c), (std::vector<int64_t>{2, 3, 1, 4}));
    EXPECT_EQ(lines.DebitTotal(), 2200);
}

TEST_F(DetailQueriesTest, AccountsThirdPartyAndCategoryAreMatchedAsStored) {
    AddCashAccount("Bob's", "Checking");
    Put(MovementTable::Posted, 1, "Bob's", "2024-03-01", 100, "O'Brien", "Car");
    Put(MovementTable::Posted, 2, "A", "2024-03-02", 100, "O'Brien", "Car:Fuel");
    // "Cards" begins with "Car" but has no colon after it, so a plain prefix match would wrongly
    // list this row. The third party differs from that of rows 1 and 2 by the apostrophe alone.
    Put(MovementTable::Posted, 3, "A", "2024-03-03", 100, "Obrien", "Cards");
    Put(MovementTable::Posted, 4, "B", "2024-03-04", 100, "X", "50%_off");
    // Read as a LIKE pattern, "50%_off" would also match "50xyoff" of row 5, with % taking "x" and
    // _ taking "y". Only row 4 may be listed.
    Put(MovementTable::Posted, 5, "B", "2024-03-05", 100, "X", "50xyoff");
    Put(MovementTable::Posted, 6, "B", "2024-03-06", 100, "X", "Car:Fuel:Extra");

    struct Case {
        const char* what;
        std::vector<wxString> accounts;
        wxString thirdParty, category;
        bool main;
        std::vector<int64_t> listed;
    };
    const Case cases[] = {
        {"main category with its subs, never Cards", {kAllAccountsMarker}, "", "Car", true, {1, 2, 6}},
        {"a sub-category alone", {}, "", "Car:Fuel", false, {2}},
        {"a main category alone", {}, "", "Car", false, {1}},
        {"wildcards are plain characters", {}, "", "50%_off", true, {4}},
        {"third party with an apostrophe", {}, "O'Brien", "", false, {1, 2}},
        {"account with an apostrophe", {"Bob's"}, "O'Brien", "", false, {1}},
        {"several accounts", {"Bob's", "B"}, "", "Car", true, {1, 6}},
    };
    for (const Case& k : cases) {
        ReportDetailCriteria c;
        // The marker for all accounts leaves the criteria's list empty, and an empty list in a
        // case stays empty too, so both forms must put no limit on the account.
        if (!CoversAllAccounts(k.accounts)) c.accounts = k.accounts;
        // The third party filters only when the flag is set, and an empty category name sets no
        // limit: the third-party case lists both "Car" and "Car:Fuel".
        c.byThirdParty = !k.thirdParty.empty();
        c.thirdParty = k.thirdParty;
        c.category = CategoryChoice{k.category, k.main};
        EXPECT_EQ(Cell(c), k.listed) << k.what;
    }
}

TEST_F(DetailQueriesTest, HeaderClicksSortAndTurnTheDirectionRound) {
    Put(MovementTable::Posted, 1, "A", "2024-03-01", 300, "C", "Food");
    Put(MovementTable::Posted, 2, "A", "2024-03-02", 100, "A", "Food");
    Put(MovementTable::Posted, 3, "A", "2024-03-03", 300, "B", "Food");
    Put(MovementTable::Posted, 4, "A", "2024-03-04", 200, "B", "Food");
    ReportDetailCriteria c;
    c.category.name = "Food";
    DetailOrder order;

    // These two columns are refused and the order must stay untouched, with column 0 still meaning
    // that no header was chosen.
    EXPECT_FALSE(ClickDetailHeader(order, kColOrdinal));
    EXPECT_FALSE(ClickDetailHeader(order, kColAccountingDate));
    EXPECT_EQ(order.column, 0);

    ASSERT_TRUE(ClickDetailHeader(order, kColDebit));
    EXPECT_EQ(Cell(c, order), (std::vector<int64_t>{2, 4, 1, 3})); // ties by date
    ASSERT_TRUE(ClickDetailHeader(order, kColDebit));
    // The second click reverses the whole list, ties included: rows 1 and 3, both of 300, now come
    // latest first.
    EXPECT_EQ(Cell(c, order), (std::vector<int64_t>{3, 1, 4, 2}));
    ASSERT_TRUE(ClickDetailHeader(order, kColCredit));
    EXPECT_FALSE(order.descending);
    // A click on another column starts ascending again. The rows are all debits, yet the result is
    // by amount; sorting on blank credit cells would leave the date order 1, 2, 3, 4.
    EXPECT_EQ(Cell(c, order), (std::vector<int64_t>{2, 4, 1, 3}));
    ASSERT_TRUE(ClickDetailHeader(order, kColThirdParty));
    EXPECT_EQ(Cell(c, order), (std::vector<int64_t>{2, 3, 4, 1}));
}

TEST_F(DetailQueriesTest, PendingListShowsGroupsAndMultiItemsButNotDetailItems) {
    Put(MovementTable::Pending, 1, "A", "2024-08-01", 100, "Zed", "Food");
    Put(MovementTable::Pending, 2, "A", "2024-08-01", 100, "Amy", "Food");
    Put(MovementTable::Pending, 3, "A", "2024-07-01", 500, "Group", "Grouped debits", "Global");
    Put(MovementTable::Pending, 4, "A", "2024-07-01", 300, "Item", "Food", "Detail");
    Put(MovementTable::Pending, 5, "A", "2024-07-01", 200, "Item", "Food", "Multi");
    // In SQL a comparison with NULL is not true, so a bare test that Nature differs from 'Detail'
    // would drop this row. It is expected last, by its date.
    Put(MovementTable::Pending, 6, "B", "2024-09-01", 100, "Old", "Food", "NULL");
    Put(MovementTable::Posted, 7, "A", "2024-06-01", 100, "Posted", "Food");

    ASSERT_TRUE(lines.Fill(year, PendingListQuery(DetailOrder())));
    // Rows 3 and 5 share a date, and the third party decides: "Group" comes before "Item" although
    // 500 is more than 200. Rows 2 and 1 follow the same rule, "Amy" before "Zed".
    EXPECT_EQ(Listed(), (std::vector<int64_t>{3, 5, 2, 1, 6}));
    DetailOrder byThirdParty;
    ClickDetailHeader(byThirdParty, kColThirdParty);
    lines.Fill(year, PendingListQuery(byThirdParty));
    EXPECT_EQ(Listed(), (std::vector<int64_t>{2, 3, 5, 6, 1}));
    EXPECT_EQ(lines.OrdinalAt(lines.LineCount() - 1), 0); // the totals line is no row

    year.ExecuteUpdate("DELETE FROM MouvementsEnAttente");
    // Filling from an empty table returns false and also clears the lines of the previous fill.
    EXPECT_FALSE(lines.Fill(year, PendingListQuery(DetailOrder())));
    EXPECT_EQ(lines.LineCount(), 0);
}

TEST_F(DetailQueriesTest, AccountStatementEndsWithTheClosingBalance) {
    Put(MovementTable::Posted, 1, "A", "2024-02-01", 2500, "Shop", "Food", "", "D");
    Put(MovementTable::Posted, 2, "A", "2024-05-01", 1000, "Shop", "Food", "", "C"); // after the date
    Put(MovementTable::Posted, 3, "A", "2024-02-02", 700, "Item", "Food", "Detail");
    // Built by hand because Put offers no instrument. This instrument keeps the row out of the
    // statement: its 999,99 must not reach the balance.
    MovementRow value = Movement(4, "A", "2024-02-03", 99999, "C");
    value.instrument = "Update value";
    InsertMovement(year, MovementTable::Posted, value);

    ASSERT_TRUE(lines.FillAccountStatement(year, "A", "2024-04-30", 10000));
    ASSERT_EQ(lines.LineCount(), 2); // the row and the balance: one row writes no totals
    EXPECT_EQ(lines.CellText(1, kColTransactionDate), "Balance: ");
    // 100,00 at the start less the debit of 25,00. The Detail item of 7,00 and the May credit are
    // not counted.
    EXPECT_EQ(lines.CellText(1, kColOperation), "75,00");
    EXPECT_TRUE(lines.ColoursOf(1).hasTextColour);
    EXPECT_TRUE(lines.ColoursOf(1).textColour == (RgbColour{0, 0, 255}));

    // Two rows or more: the last summary line carries the opening balance, no line is added for it.
    auto layout = [this] {
        std::vector<wxString> cells;
        for (long i = 0; i < lines.LineCount(); ++i)
            cells.push_back(lines.CellText(i, kColTransactionDate) + "|" + lines.CellText(i, kColOperation) +
                            "|" + lines.CellText(i, kColDebit) + "|" + lines.CellText(i, kColCredit));
        return cells;
    };
    ASSERT_TRUE(lines.FillAccountStatement(year, "A", "2024-12-31", 10000));
    // The balance is 100,00 - 25,00 + 10,00 = 85,00. The net is credits less debits, 10,00 - 25,00
    // = -15,00, and sits on the line that shows the opening balance.
    EXPECT_EQ(layout(), (std::vector<wxString>{"2024-02-01|Check|25,00|", "2024-05-01|Check||10,00",
                                               "Totals|Transactions: 2|25,00|10,00",
                                               "Start of year:|100,00|-15,00|", "Balance: |85,00||"}));
    // Debits only: no "Net" line, the "Totals" line takes it.
    year.ExecuteUpdate("UPDATE Mouvements SET DebitCredit = 'D' WHERE Ordinal = 2");
    ASSERT_TRUE(lines.FillAccountStatement(year, "A", "2024-12-31", 10000));
    EXPECT_EQ(layout(), (std::vector<wxString>{"2024-02-01|Check|25,00|", "2024-05-01|Check|10,00|",
                                               "Start of year:|100,00|35,00|", "Balance: |65,00||"}));
    EXPECT_TRUE(lines.ColoursOf(3).hasTextColour);

    EXPECT_FALSE(lines.FillAccountStatement(year, "B", "2024-12-31", 0));
}

} // namespace
