/*
 * Checks how a result set of transactions becomes the lines of a list, and how the ORDER BY clause
 * of that list is built. The fixture writes rows into a real year database, then Fill runs a query
 * and hands the result to BuildTransactionLines with the settings, the line vector and the totals.
 * Tests change the settings before Fill and read the lines and totals after it. The totals live
 * through the whole test, so a second Fill starts from the balances the first one left. The order
 * clause is tested apart, from a table of cases and without a database.
 */
#include "common/TransactionLines.h"

#include "common/MovementInsert.h"
#include "datastore/YearSchema.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include "tests/support/WxStringPrinter.h"
#include <wx/wxsqlite3.h>

namespace {

// Two alternating pairs: kEven and kOdd for rows up to today, kFuture and kFutureSecond for later
// ones.
const RgbColour kFutureSecond{220, 255, 255}, kFuture{145, 215, 250}, kEven{220, 255, 220},
    kOdd{140, 240, 140};

class TransactionLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const wxString path = folder.Path("Quendrix2024.db");
        ASSERT_TRUE(CreateYearDatabase(path).ok);
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // A fixed day, so that which rows count as future does not depend on the clock.
        settings.today = "2024-06-15";
    }
    // Rows are listed in the order they were added.
    void Add(const wxString& date, const wxString& dc, int cents, const wxString& instrument = "Check",
             const wxString& mark = "", const wxString& category = "Food", const wxString& note = "",
             const wxString& nature = "") {
        MovementRow r;
        // Incremented first, so the first row is "1". The number keeps rising within a test, even
        // after the table is emptied.
        r.ordinal = wxString::Format("%d", ++ordinal);
        r.compte = "Main";
        r.dateComptabilisation = date;
        // Both dates are the same, so these tests cannot tell which of the two a rule reads.
        r.dateOperation = date;
        r.instrument = instrument;
        r.tier = "Grocer";
        r.debitCredit = dc;
        r.montant = wxString::Format("%d", cents);
        r.categorie = category;
        r.rapprochement = mark;
        r.note = note;
        r.numGrandLivre = "0";
        r.nature = nature;
        InsertMovement(db, MovementTable::Posted, r);
    }
    // The value returned counts the lines except Totals: two debits give 2 for three lines, and a
    // debit with a credit gives 3 for four, Net included.
    int32_t Fill(const char* sql = "SELECT * FROM Mouvements ORDER BY Ordinal") {
        wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
        return BuildTransactionLines(rs, settings, lines, totals);
    }
    TempDataFolder folder;
    // Declared after the folder, so it is destroyed first and the connection closes while the
    // folder object still exists.
    wxSQLite3Database db;
    int ordinal = 0;
    TransactionFillSettings settings;
    std::vector<TransactionLine> lines;
    TransactionFillTotals totals;
};

TEST_F(TransactionLinesTest, EmptyAndSingleResultsHaveNoSummary) {
    EXPECT_EQ(Fill(), 0);
    EXPECT_TRUE(lines.empty());
    Add("2024-01-02", "D", 1000);
    EXPECT_EQ(Fill(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, LineKind::Transaction);
}

TEST_F(TransactionLinesTest, TwoDebitsGiveTotalsAndNoNet) {
    Add("2024-01-02", "D", 1000);
    Add("2024-01-03", "D", 500);
    EXPECT_EQ(Fill(), 2);
    ASSERT_EQ(lines.size(), 3u);
    const TransactionLine& t = lines[2];
    EXPECT_EQ(t.kind, LineKind::Totals);
    EXPECT_EQ(t.cells[kColTransactionDate], "Totals");
    EXPECT_EQ(t.cells[kColOperation], "Transactions: 2");
    // 1000 + 500 cents, written with the default decimal comma. The credit side, having no row,
    // stays blank rather than "0,00".
    EXPECT_EQ(t.cells[kColDebit], "15,00");
    EXPECT_EQ(t.cells[kColCredit], "");
    EXPECT_FALSE(t.hasBackground);
}

TEST_F(TransactionLinesTest, NetLineSignAndColour) {
    struct Case {
        int debit, credit;
        const char* debitCell;
        const char* creditCell;
        RgbColour colour;
    };
    // The net is credit minus debit. A negative one goes in the debit cell with its sign (1000 -
    // 1500 = -500, "-5,00"), a positive one in the credit cell. Zero takes the debit cell and the
    // negative colour.
    const Case cases[] = {
        {1500, 1000, "-5,00", "", kNetNegativeText},
        {1000, 1500, "", "5,00", kNetPositiveText},
        {1000, 1000, "0,00", "", kNetNegativeText}, // a balance of zero is a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debit);
        // Leaves only this case's two rows in the table; otherwise the sums would include the
        // earlier cases.
        db.ExecuteUpdate("DELETE FROM Mouvements");
        Add("2024-01-02", "D", c.debit);
        Add("2024-01-03", "C", c.credit);
        EXPECT_EQ(Fill(), 3);
        ASSERT_EQ(lines.size(), 4u);
        const TransactionLine& net = lines[3];
        EXPECT_EQ(net.kind, LineKind::Net);
        EXPECT_EQ(net.cells[kColTransactionDate], "Net");
        EXPECT_EQ(net.cells[kColDebit], c.debitCell);
        EXPECT_EQ(net.cells[kColCredit], c.creditCell);
        EXPECT_TRUE(net.hasTextColour);
        EXPECT_EQ(net.textColour, c.colour);
    }
}

TEST_F(TransactionLinesTest, CellsOfATransactionLine) {
    // Order 1 puts the day first: 2024-02-03 is shown as 03-02-2024.
    settings.dateOrder = 1;
    settings.comma = false;
    Add("2024-02-03", "C", 123456, "Transfer", "R", "Grouped credits", "a note");
    Fill();
    ASSERT_EQ(lines.size(), 1u);
    const auto& c = lines[0].cells;
    EXPECT_EQ(c[kColOrdinal], "1");
    EXPECT_EQ(c[kColTransactionDate], "03-02-2024");
    EXPECT_EQ(c[kColAccountingDate], "03-02-2024");
    EXPECT_EQ(c[kColAccount], "Main");
    EXPECT_EQ(c[kColOperation], "Transfer");
    EXPECT_EQ(c[kColThirdParty], "Grocer");
    EXPECT_EQ(c[kColDebit], "");
    EXPECT_EQ(c[kColCredit], "1234.56");
    EXPECT_EQ(c[kColRec], "R");
    EXPECT_EQ(c[kColCategory], "Grouped credits");
    EXPECT_EQ(c[kColNote], "a note");
    EXPECT_TRUE(lines[0].hasData);
    EXPECT_EQ(lines[0].data, 0);
}

TEST_F(TransactionLinesTest, DetailRowsChangeNothing) {
    Add("2024-01-02", "D", 1000, "Check", "r");
    Add("2024-01-02", "D", 400, "Check", "r", "Food", "", "Detail");
    Add("2024-01-03", "D", 500);
    EXPECT_EQ(Fill(), 2);
    EXPECT_EQ(lines[1].cells[kColOrdinal], "3");
    EXPECT_EQ(lines[1].data, 100);
    // 1000 + 500: the detail's 400 is left out, being a part of the first row. Its "r" is not
    // counted as ticked either.
    EXPECT_EQ(lines[2].cells[kColDebit], "15,00");
    EXPECT_EQ(totals.ticked, 1);
    EXPECT_EQ(totals.open, 1);
    EXPECT_EQ(totals.accountingDates.size(), 2u);
}

TEST_F(TransactionLinesTest, TotalsToDateStandsBeforeTheFirstLaterRow) {
    settings.toDateLine = true;
    // As text this sorts after "2024-03-31" and before "2024-04-01", so the whole of March falls
    // on or before it.
    settings.toDate = "2024-03-32"; // the end of March
    settings.openingBalance = 10000;
    Add("2024-03-01", "D", 1000);
    Add("2024-03-31", "C", 300);
    Add("2024-04-01", "D", 700);
    // A second later row, to show that the to-date line is inserted once, before the first of them
    // only.
    Add("2024-04-02", "D", 100);
    EXPECT_EQ(Fill(), 6); // 4 transactions, the to-date line, and the Net line
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(totals.toDateIndex, 2);
    const TransactionLine& sub = lines[2];
    EXPECT_EQ(sub.kind, LineKind::TotalsToDate);
    EXPECT_EQ(sub.cells[kColTransactionDate], "Totals to-date");
    EXPECT_EQ(sub.cells[kColDebit], "10,00");
    EXPECT_EQ(sub.cells[kColCredit], "3,00");
    // Opening balance and the rows so far: 10000 - 1000 + 300 = 9300 cents.
    EXPECT_EQ(sub.cells[kColCategory], "Engaged*: 93,00");
    EXPECT_EQ(sub.background, kTotalsToDateBackground);
    EXPECT_FALSE(sub.hasData);
    EXPECT_EQ(lines[3].cells[kColOrdinal], "3");
    EXPECT_EQ(lines[3].data, 300); // indices count the to-date line
    EXPECT_EQ(lines[5].cells[kColOperation], "Transactions: 4");
    // The final totals cover both sides of the to-date line: 1000 + 700 + 100 = 1800 cents of
    // debits.
    EXPECT_EQ(lines[5].cells[kColDebit], "18,00");

    // All rows on or before the date: no line.
    settings.toDate = "2024-12-32";
    EXPECT_EQ(Fill(), 5);
    EXPECT_EQ(totals.toDateIndex, -1);
}

TEST_F(TransactionLinesTest, PastLinesAlternateByIndexFutureLinesByTheirPredecessor) {
    Add("2024-06-01", "D", 100);
    Add("2024-06-14", "D", 100);
    Add("2024-06-15", "D", 100); // today is past
    Add("2024-06-16", "D", 100);
    Add("2024-07-01", "D", 100);
    Add("2024-08-01", "D", 100);
    Fill();
    // The first future row has an odd index, yet starts with kFuture because its predecessor is a
    // past row. Each later one takes the colour its predecessor does not have.
    const RgbColour expected[] = {kEven, kOdd, kEven, kFuture, kFutureSecond, kFuture};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[i].hasBackground);
        EXPECT_EQ(lines[i].background, expected[i]);
    }
    EXPECT_FALSE(lines[6].hasBackground); // Totals
}

TEST_F(TransactionLinesTest, CountersAndBalances) {
    // Three different starting values, so a balance that is overwritten, or mixed up with another,
    // shows in the sums below.
    totals.balanceToDate = 1;
    totals.projectedBalance = 2;
    totals.reconciledBalance = 3;
    Add("2024-01-02", "D", 1000, "Check", "r");
    Add("2024-01-03", "C", 5000, "Transfer", "R");
    Add("2024-02-03", "D", 250, "Card");
    // A future row stays out of the balance to date but enters the projected balance and, being
    // marked, the reconciled one.
    Add("2024-09-01", "D", 400, "Check", "r"); // after today
    Fill();
    // "r" counts as ticked, "R" as other, and a row without a mark as open.
    EXPECT_EQ(totals.ticked, 2);
    EXPECT_EQ(totals.other, 1);
    EXPECT_EQ(totals.open, 1);
    EXPECT_EQ(totals.balanceToDate, 1 - 1000 + 5000 - 250);
    EXPECT_EQ(totals.projectedBalance, 2 - 1000 + 5000 - 250 - 400);
    EXPECT_EQ(totals.reconciledBalance, 3 - 1000 + 5000 - 400);
    EXPECT_EQ(totals.accountingDates[3], "2024-09-01");
    // Counters start from zero at every fill; balances keep adding.
    Fill();
    EXPECT_EQ(totals.ticked, 2);
    EXPECT_EQ(totals.projectedBalance, 2 + 2 * (-1000 + 5000 - 250 - 400));
}

TEST_F(TransactionLinesTest, RecordedValues) {
    settings.openingBalance = 100000;
    // The amount of such a row is the account's value on that day, not a movement. The line shows
    // the change: 90000 - 100000 = -10000, a debit of 100,00.
    Add("2024-03-31", "C", 90000, "Update value", "R", "Value", "first");
    EXPECT_EQ(Fill(), 1);
    EXPECT_EQ(lines[0].cells[kColDebit], "100,00");
    EXPECT_EQ(lines[0].cells[kColCredit], "");
    EXPECT_EQ(lines[0].cells[kColNote], "first");
    EXPECT_EQ(totals.balanceToDate, -10000);
    // A recorded value leaves the projected balance alone; below, only the transfer of 2000 moves
    // it.
    EXPECT_EQ(totals.projectedBalance, 0);
    EXPECT_EQ(totals.reconciledBalance, -10000);

    // A later value is measured from the one before, not from the opening balance again.
    totals = TransactionFillTotals();
    Add("2024-04-30", "C", 95000, "Update value");
    Add("2024-05-02", "C", 2000, "Transfer");
    Add("2024-05-31", "C", 96000, "Year-end value", "R", "Value", "Recorded value: 960,50");
    Fill();
    EXPECT_EQ(lines[1].cells[kColCredit], "50,00");
    EXPECT_EQ(lines[3].cells[kColDebit], "10,00"); // 960,00 after 950,00 + 20,00
    // The changes add up to the last value less the opening balance: -10000 + 5000 + 2000 - 1000 =
    // -4000.
    EXPECT_EQ(totals.balanceToDate, 96000 - 100000);
    EXPECT_EQ(totals.projectedBalance, 2000);
    // The recorded value in the note wins over the sums of the marked rows.
    EXPECT_EQ(totals.reconciledBalance, 96050);
    // Totals add the changes, not the recorded values: 100,00 + 10,00 of debits, 50,00 + 20,00 of
    // credits.
    EXPECT_EQ(lines[4].cells[kColDebit], "110,00");
    EXPECT_EQ(lines[4].cells[kColCredit], "70,00");
}

TEST_F(TransactionLinesTest, WithoutDisplayOnlyNumberAndAccountAreWritten) {
    settings.display = false;
    settings.toDateLine = true;
    settings.toDate = "2024-01-01";
    Add("2024-01-02", "D", 1000, "Check", "r", "Food", "n");
    Add("2024-01-03", "C", 2500);
    // With a debit and a credit there would be Totals and Net lines; without display neither is
    // made, nor the to-date line. Backgrounds, counters and balances are still worked out.
    EXPECT_EQ(Fill(), 2);
    ASSERT_EQ(lines.size(), 2u);
    for (const TransactionLine& l : lines) {
        EXPECT_FALSE(l.hasData);
        for (int c = 0; c < kLineCellCount; ++c)
            if (c != kColOrdinal && c != kColAccount) {
                EXPECT_EQ(l.cells[c], "") << c;
            }
    }
    EXPECT_EQ(lines[1].cells[kColAccount], "Main");
    EXPECT_EQ(lines[1].background, kOdd);
    EXPECT_EQ(totals.balanceToDate, 1500);
    EXPECT_EQ(totals.ticked, 1);
    EXPECT_EQ(totals.toDateIndex, -1);
}

// A file written before amounts were held to 32 bits may store a larger one: it is shown and counted
// as stored, never wrapped.
TEST_F(TransactionLinesTest, AStoredAmountBeyondThirtyTwoBitsIsNotWrapped) {
    // Add takes an int, so the row is stored with 0 and its large amount is set by the UPDATE
    // below.
    Add("2024-01-02", "C", 0);
    Add("2024-01-03", "D", 100);
    db.ExecuteUpdate("UPDATE Mouvements SET Montant = 99999999999900 WHERE Ordinal = '1'");
    // The sum of several opening balances: the caller starts the balances from it.
    settings.openingBalance = totals.balanceToDate = 5000000000;
    Fill();
    EXPECT_EQ(lines[0].cells[kColCredit], "999999999999,00");
    EXPECT_EQ(totals.balanceToDate, 5000000000LL + 99999999999900LL - 100);
}

TEST_F(TransactionLinesTest, TooFewColumnsThrow) {
    Add("2024-01-02", "D", 1000);
    try {
        Fill("SELECT Ordinal, Compte FROM Mouvements");
        FAIL() << "no exception";
    } catch (const wxSQLite3Exception& e) {
        // 1000 is wxSQLite3's own error code, not one of SQLite's: the wrapper refuses the column
        // index.
        EXPECT_EQ(e.GetExtendedErrorCode(), 1000);
        EXPECT_TRUE(e.GetMessage().Contains("Invalid field index")) << e.GetMessage();
    }
}

TEST(TransactionOrderClause, ClausesAndDirection) {
    struct Case {
        const char* type;
        const char* column;
        const char* before;
        const char* clause;
        const char* after;
    };
    // The direction is flipped on every call, an empty one becoming "ASC", even when the column
    // gives no clause. Most clauses sort by the new direction, but Rapprochement and Note use the
    // one passed in: "DESC" gives " Note DESC " and leaves "ASC". The columns accepted depend on
    // the account type: Tier sorts a savings account but gives nothing for Stocks.
    const Case cases[] = {
        {"Checking", "DateOperation", "DESC", " DateOperation ASC , Montant ASC", "ASC"},
        {"Checking", "DateOperation", "ASC", " DateOperation DESC , Montant ASC", "DESC"},
        {"Savings", "Tier", "", " Tier ASC , DateOperation ASC, Montant ASC", "ASC"},
        {"Checking", "Compte", "DESC", " Compte ASC , DateOperation ASC, Montant ASC", "ASC"},
        {"Checking", "Montant", "ASC", " Montant DESC , Tier ASC, DateOperation ASC, Montant ASC", "DESC"},
        {"Checking", "Rapprochement", "DESC", " Rapprochement DESC , DateOperation, Montant ASC", "ASC"},
        {"Checking", "Note", "DESC", " Note DESC ", "ASC"},
        {"Checking", "Operation", "DESC", "", "ASC"},
        {"Checking", "Nature", "ASC", "", "DESC"},
        {"Stocks", "DateOperation", "DESC", " DateOperation ASC , Titre ASC", "ASC"},
        {"Stocks", "Titre", "DESC", " Titre ASC , DateOperation ASC, Titre ASC", "ASC"},
        {"Stocks", "Frais", "DESC", " Frais ASC , DateOperation ASC, Titre ASC", "ASC"},
        {"Stocks", "Rapprochement", "ASC", " Rapprochement ASC , DateOperation ASC, Titre ASC", "DESC"},
        {"Stocks", "Note", "ASC", " Note ASC ", "DESC"},
        {"Stocks", "Tier", "DESC", "", "ASC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.type) + " " + c.column + " " + c.before);
        // A copy, because the call both reads the direction and writes the new one back into it.
        wxString direction = c.before;
        EXPECT_EQ(BuildTransactionOrderClause(c.type, c.column, direction), c.clause);
        EXPECT_EQ(direction, c.after);
    }
}

} // namespace
