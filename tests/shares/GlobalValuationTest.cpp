/*
 * Checks how the accounts and held shares of a year become one list of values with totals in the
 * principal currency. The database tests fill a temporary year, read it with ReadGlobalAccounts,
 * collect the currencies with GlobalCurrencies and hand both to LayOutGlobalValuation, with rates
 * in the order of those currencies. The layout is compared before and after the quotes and rates
 * arrive, since lines that wait for them are reserved from the start. The last test needs no
 * database: it gives share lists straight to ShareValueRows and checks how decimals are kept and
 * cut.
 */
#include "shares/GlobalValuation.h"

#include "tests/support/Separators.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

// Passed in as the present moment, so the results do not depend on the day the tests run; rows
// dated up to and including 2024-06-15 count.
const char* const kStamp = "2024-06-15T10:00:00";

class GlobalValuationTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        year.Open(folder.Path("Quendrix2024.db"));
    }
    // Cents are given unsigned and dc carries the side: "C" adds to the balance and "D" takes
    // away. Instrument and nature are set on the row afterwards, as they are what marks value rows
    // and the parts of a composite amount.
    void Add(long long ordinal, const wxString& account, const wxString& date, long long cents,
             const char* dc, const wxString& instrument = "Cheque", const wxString& note = wxString(),
             const wxString& nature = wxString()) {
        MovementRow r = Movement(ordinal, account, date, cents, dc, note);
        r.instrument = instrument;
        r.nature = nature;
        InsertMovement(year, MovementTable::Posted, r);
    }
    // The account must already be added, as this changes an existing row, and the call must come
    // before ReadGlobalAccounts for the currency to be seen.
    void SetCurrency(const wxString& account, const wxString& currency) {
        wxSQLite3Statement st =
            year.PrepareStatement("UPDATE TousLesComptes SET Currency = ? WHERE Compte = ?");
        st.Bind(1, currency);
        st.Bind(2, account);
        st.ExecuteUpdate();
    }
    // A reserved line with neither label nor amount comes out as "|", while a total still waiting
    // keeps its label, as in "Total value (EUR)|".
    static std::vector<wxString> Texts(const GlobalLayout& layout) {
        std::vector<wxString> out;
        for (const GlobalLine& l : layout.lines)
            out.push_back(l.label + "|" + l.amount);
        return out;
    }

    // The layout before the quotes and rates and once they are in, with Comma and with Point (the
    // expected texts are written with a comma); the complete layout of the last run is given back.
    static GlobalLayout ExpectLayouts(const std::vector<GlobalAccount>& accounts, const HeldShareLists& held,
                                      const wxArrayString& currencies, const std::vector<double>& rates,
                                      const std::vector<wxString>& before,
                                      const std::vector<wxString>& after) {
        GlobalLayout done;
        // Point runs last, so the layout given back has amounts written with a point; callers
        // check its kinds, cents and unavailable currencies rather than its texts.
        for (bool comma : {true, false}) {
            SCOPED_TRACE(comma ? "comma" : "point");
            EXPECT_EQ(Texts(LayOutGlobalValuation("EUR", accounts, held, currencies, {}, false, comma)),
                      WithSeparator(before, comma));
            done = LayOutGlobalValuation("EUR", accounts, held, currencies, rates, true, comma);
            EXPECT_EQ(Texts(done), WithSeparator(after, comma));
        }
        return done;
    }

    // Declared before the database so that it is destroyed after it: the year file is closed while
    // its folder object still exists.
    TempDataFolder folder;
    wxSQLite3Database year;
    HeldShareLists noShares;
};

// The Consolidation and Stocks accounts must not appear in the list. The apostrophe in one name
// checks that such a name still finds its rows.
TEST_F(GlobalValuationTest, AccountValuesComeFromTheRowsUpToTodayAndLifeInsuranceFromItsRecordedValue) {
    AddAccount(year, "Bank", "Checking", 1, 100000);
    AddAccount(year, "All", "Consolidation", 2);
    AddAccount(year, "Jo's savings", "Savings", 3, 5000);
    AddAccount(year, "Life", "Life Insurance", 4, 70000);
    AddAccount(year, "Shares", "Stocks", 5);
    AddAccount(year, "Life 2", "Life Insurance", 6, 80000);
    AddAccount(year, "Life 3", "Life Insurance", 7, 90000);
    Add(1, "Bank", "2024-02-01", 2500, "D");
    Add(2, "Bank", "2024-03-01", 10000, "C");
    Add(3, "Bank", "2024-06-15", 100, "D");  // today counts
    Add(4, "Bank", "2024-06-16", 9999, "D"); // tomorrow does not
    // A composite amount: the group row counts, its items do not.
    Add(5, "Bank", "2024-04-01", 3000, "D", "Card", "", "Multi");
    Add(6, "Bank", "2024-04-01", 1000, "D", "Card", "", "Detail");
    Add(7, "Bank", "2024-04-01", 2000, "D", "Card", "", "Detail");
    Add(8, "Jo's savings", "2024-01-10", 500, "C");
    // The year-end value of 1500,00 wins over the later update of 1800,00, and neither the initial
    // 70000 cents nor the plain credit of 20000 enters the result.
    Add(9, "Life", "2024-01-01", 0, "C", "Year-end value", "Recorded value: 1500,00");
    Add(10, "Life", "2024-05-01", 0, "C", "Update value", "Recorded value: 1800,00");
    Add(11, "Life", "2024-02-01", 20000, "C");
    // With updates alone, the latest date decides, not the order of entry: April's 20,00 is taken
    // although the row of March has the higher ordinal. Life 3 has no recorded value and keeps its
    // initial 90000.
    Add(12, "Life 2", "2024-02-01", 0, "C", "Update value", "Recorded value: 10,00");
    Add(13, "Life 2", "2024-04-01", 0, "C", "Update value", "Recorded value: 20,00");
    Add(14, "Life 2", "2024-03-01", 0, "C", "Update value", "Recorded value: 30,00");

    const std::vector<GlobalAccount> accounts = ReadGlobalAccounts(year, kStamp);
    struct Expected {
        const char* name;
        long long cents;
        // Value rows are not counted: Life has three rows but only its plain credit counts, and
        // Life 2 has none. Bank counts four: ordinals 1, 2, 3 and 5.
        int count;
    } expected[] = {{"Bank", 100000 - 2500 + 10000 - 100 - 3000, 4},
                    {"Jo's savings", 5500, 1},
                    {"Life", 150000, 1},
                    {"Life 2", 2000, 0},
                    {"Life 3", 90000, 0}};
    // Stops here on a wrong size, as the loop below indexes both lists together.
    ASSERT_EQ(accounts.size(), std::size(expected));
    for (size_t i = 0; i < accounts.size(); ++i) {
        EXPECT_EQ(accounts[i].name, expected[i].name);
        EXPECT_EQ(accounts[i].cents, expected[i].cents) << expected[i].name;
        EXPECT_EQ(accounts[i].count, expected[i].count) << expected[i].name;
    }

    // Everything in the principal currency and nothing held: the lines and the total at once.
    const wxArrayString currencies = GlobalCurrencies("EUR", accounts, noShares);
    EXPECT_EQ(currencies, wxArrayString(1, std::array<wxString, 1>{"EUR"}.data()));
    // The flag is still false, as before quotes and rates arrive, yet the total is filled in
    // because no line has to wait.
    const GlobalLayout layout =
        LayOutGlobalValuation("EUR", accounts, noShares, currencies, {1.0}, false, true);
    EXPECT_EQ(Texts(layout),
              (std::vector<wxString>{"Bank|1044,00", "Jo's savings|55,00", "Life|1500,00", "Life 2|20,00",
                                     "Life 3|900,00", "Total value (EUR)|3519,00"}));
    EXPECT_EQ(layout.lines[0].account, "Bank");
    EXPECT_EQ(layout.lines[2].count, 1); // a click on a life-insurance line finds its transactions
}

// The two big balances make 3000000000 cents together, more than a signed 32-bit integer can hold
// (2147483647).
TEST_F(GlobalValuationTest, OtherCurrenciesWaitForTheirRateAndTotalsAddInSixtyFourBits) {
    AddAccount(year, "Big 1", "Checking", 1, 1500000000LL);
    AddAccount(year, "Dollars", "Checking", 2, 0);
    AddAccount(year, "Big 2", "Savings", 3, 1500000000LL);
    AddAccount(year, "More dollars", "Checking", 4, 10001);
    AddAccount(year, "Francs", "Checking", 5, 5000);
    SetCurrency("Dollars", "USD");
    SetCurrency("More dollars", "USD");
    SetCurrency("Francs", "CHF");
    const std::vector<GlobalAccount> accounts = ReadGlobalAccounts(year, kStamp);
    const wxArrayString currencies = GlobalCurrencies("EUR", accounts, noShares);
    // The principal currency comes first and the others follow in account order, USD once for its
    // two accounts. The rates below use the same positions, so two rates leave CHF without one.
    EXPECT_EQ(currencies, wxArrayString(3, std::array<wxString, 3>{"EUR", "USD", "CHF"}.data()));

    // Before the rates: the other accounts' lines are reserved and empty, as is the total. Then CHF
    // got no rate: its line shows no amount, the totals leave it out, and it is named. A zero balance
    // is a number like any other.
    const GlobalLayout done = ExpectLayouts(
        accounts, noShares, currencies, {1.0, 0.9},
        {"Big 1|15000000,00", "Big 2|15000000,00", "|", "|", "|", "Total value (EUR)|"},
        {"Big 1|15000000,00", "Big 2|15000000,00", "Dollars 0,00 (USD)|0,00",
         "More dollars 100,01 (USD)|90,00", "Francs 50,00 (CHF)|", "Total value (EUR)|30000090,00"});
    EXPECT_EQ(done.unavailable, wxArrayString(1, std::array<wxString, 1>{"CHF"}.data()));
}

TEST_F(GlobalValuationTest, HeldSharesAddLiquidityShareLinesAndTheirTotal) {
    AddAccount(year, "Bank", "Checking", 1, 100000);
    HeldShareLists held;
    // The lists run in parallel: one index is one holding in all of them. The third has no quote
    // and must add nothing to the EUR line.
    held.HeldNames = wxArrayString(3, std::array<wxString, 3>{"ACME", "BOEING", "NOQUOTE"}.data());
    held.HeldCurrencies = wxArrayString(3, std::array<wxString, 3>{"EUR", "USD", "EUR"}.data());
    held.HeldQuotes = wxArrayString(3, std::array<wxString, 3>{"120,50", "1234,56", ""}.data());
    held.HeldQuantities = {10, 4, 7};
    const std::vector<GlobalAccount> accounts = ReadGlobalAccounts(year, kStamp);
    // USD enters through a holding alone, since the only account is in EUR.
    const wxArrayString currencies = GlobalCurrencies("EUR", accounts, held);
    ASSERT_EQ(currencies, wxArrayString(2, std::array<wxString, 2>{"EUR", "USD"}.data()));

    // Every account in the principal currency: the liquidity is known before the quotes.
    const GlobalLayout done = ExpectLayouts(
        accounts, held, currencies, {1.0, 0.9},
        {"Bank|1000,00", "Total liquidity (EUR)|1000,00", "|", "|", "Total shares (EUR)|",
         "Total value (EUR)|"},
        {"Bank|1000,00", "Total liquidity (EUR)|1000,00", "Share values 1205,00 (EUR)|1205,00",
         "Share values 4938,24 (USD)|4444,41", "Total shares (EUR)|5649,41", "Total value (EUR)|6649,41"});
    EXPECT_EQ(done.lines[2].kind, GlobalLineKind::ShareValues);
    // Share lines are grouped by currency. 4 x 1234,56 = 4938,24 USD, times 0,9 gives 4444,416,
    // cut to 4444,41. With 1205,00 from the EUR shares and 1000,00 from the bank, the total is
    // 6649,41.
    EXPECT_EQ(done.totalValueCents, 664941);
}

TEST(ShareValueRows, QuotesKeepTheirDecimalsEmptyQuotesAreLeftOutAndTheTotalIsCutOnce) {
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        const wxString sep = comma ? "," : ".";
        // Built anew on each pass, because ShareValueRows rewrites the quotes in the lists it is
        // given.
        HeldShareLists held;
        held.HeldNames = wxArrayString(4, std::array<wxString, 4>{"ACME", "BOEING", "EMPTY", "PENNY"}.data());
        held.HeldExchanges =
            wxArrayString(4, std::array<wxString, 4>{"Euronext", "NYSE", "NYSE", "Euronext"}.data());
        held.HeldCurrencies = wxArrayString(4, std::array<wxString, 4>{"EUR", "USD", "USD", "EUR"}.data());
        held.HeldQuotes = wxArrayString(4, std::array<wxString, 4>{"12,5", "0,333", "", "1,125"}.data());
        held.HeldQuoteDates =
            wxArrayString(4, std::array<wxString, 4>{"12 Jun 2023 17:35 CET", "", "", ""}.data());
        held.HeldQuantities = {3, 1, 5, 1000};
        const wxArrayString currencies(2, std::array<wxString, 2>{"EUR", "USD"}.data());
        const std::vector<ShareValueRow> rows = ShareValueRows(held, currencies, {1.0, 1.5}, comma);
        // One row for each of the four holdings, the one without a quote included, then the total.
        ASSERT_EQ(rows.size(), 5u);
        // The stored quote now has a point, whichever separator the cells are shown with.
        EXPECT_EQ(held.HeldQuotes[0], "12.5");
        // A quote is filled up to two decimals, but one with more keeps them, as 0,333 does below.
        EXPECT_EQ(rows[0].quote, "12" + sep + "50");
        EXPECT_EQ(rows[0].quantity, "3");
        EXPECT_EQ(rows[0].value, "37" + sep + "50");
        EXPECT_EQ(rows[0].principalValue, "37" + sep + "50");
        // 33.3 cents become 49.95: each cell is cut on its own, the total adds the uncut value.
        EXPECT_EQ(rows[1].quote, "0" + sep + "333");
        EXPECT_EQ(rows[1].value, "0" + sep + "33");
        EXPECT_EQ(rows[1].principalValue, "0" + sep + "49");
        // The row stays in its place with blank cells, so the rows after it keep the index of
        // their holding.
        EXPECT_EQ(rows[2].quote, "");
        EXPECT_EQ(rows[2].value, "");
        EXPECT_EQ(rows[2].principalValue, "");
        // 1000 shares at 1,125 are worth 1125,00, not 1130,00 at a quote rounded to cents.
        EXPECT_EQ(rows[3].quote, "1" + sep + "125");
        EXPECT_EQ(rows[3].value, "1125" + sep + "00");
        EXPECT_EQ(rows[4].name, "Total");
        // 37,50 + 0,4995 + 1125,00 = 1162,9995, which is cut to 1162,99; rounding would show
        // 1163,00.
        EXPECT_EQ(rows[4].principalValue, "1162" + sep + "99");
    }
}

} // namespace
