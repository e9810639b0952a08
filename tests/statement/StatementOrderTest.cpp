// The statement's order tails, its bank-statement period and the latest date of a refill.
#include "statement/StatementOrder.h"

#include "common/ListColumnLayouts.h"
#include "statement/PendingCutoff.h"
#include "statement/StatementModel.h"
#include "tests/support/StatementBook.h"

#include <gtest/gtest.h>

namespace {

// Each call receives the column and direction the previous call returned, so the first three
// checks replay three clicks in a row from a list sorted by ascending date.
TEST(StatementOrder, AHeadingSortsOnlyThroughItsKey) {
    // Third party twice, then Rec once (a new column starts over).
    ColumnSort sort = SortByColumn(StatementKind::Cash, kColThirdParty, "DateOperation", "ASC");
    ASSERT_TRUE(sort.sorts);
    EXPECT_EQ(sort.tail, " Tier ASC , DateOperation ASC, Montant ASC");
    // The current column is now Tier ascending, so asking for the same heading turns it to
    // descending. Only the leading key flips; the date and amount that break ties stay ascending.
    sort = SortByColumn(StatementKind::Cash, kColThirdParty, sort.column, sort.direction);
    EXPECT_EQ(sort.tail, " Tier DESC , DateOperation ASC, Montant ASC");
    // Rec replaces Tier outright: nothing of the earlier third-party sort is left in the tail,
    // which is rebuilt from the new key and its own tie-breakers.
    sort = SortByColumn(StatementKind::Cash, kColRec, sort.column, sort.direction);
    EXPECT_EQ(sort.tail, " Rapprochement DESC , DateOperation, Montant ASC"); // marked rows first
    EXPECT_EQ(sort.column, "Rapprochement");

    struct Case {
        StatementKind kind;
        int column;
        const char* tail; // empty: the click changes nothing
    };
    // Debit and credit expect the same tail because both headings sort on Montant. The second
    // Montant at its end changes nothing, since rows still tied there already have equal amounts.
    const Case cases[] = {
        {StatementKind::Cash, kColOrdinal, ""},
        {StatementKind::Cash, kColAccountingDate, ""},
        {StatementKind::Cash, kColCard, ""},
        {StatementKind::Cash, 40, ""},
        {StatementKind::Consolidated, kColAccount, " Compte ASC , DateOperation ASC, Montant ASC"},
        {StatementKind::Cash, kColDebit, " Montant ASC , Tier ASC, DateOperation ASC, Montant ASC"},
        {StatementKind::Cash, kColCredit, " Montant ASC , Tier ASC, DateOperation ASC, Montant ASC"},
        {StatementKind::Cash, kColNote, " Note DESC "},
        // Share headings name columns of the share table, and no amount column.
        {StatementKind::Shares, 1, " DateOperation DESC , Titre ASC"}, // the same column: reversed
        {StatementKind::Shares, 3, " Nombre ASC , DateOperation ASC, Titre ASC"},
        {StatementKind::Shares, 7, " Frais ASC , DateOperation ASC, Titre ASC"},
        {StatementKind::Shares, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Every case starts again from ascending date, so a table row stands for one click and
        // does not depend on the row before it. That is why share column 1, which is the date
        // itself, comes back descending, while the other share headings that sort begin ascending.
        const ColumnSort s = SortByColumn(c.kind, c.column, "DateOperation", "ASC");
        // The first character of the expected tail is zero only when the tail is empty, so one
        // field states both whether the click sorts and what it sorts by.
        EXPECT_EQ(s.sorts, *c.tail != 0);
        EXPECT_EQ(s.tail, c.tail);
    }
}

// Each argument is the position of its key, and the three must be 1, 2 and 3 in some order. With
// 3, 1, 2 the date comes first, the amount second and the instrument last. A zero, a 4 or a
// repeated rank drops the whole set and gives the 1, 2, 3 order rather than a partly followed one.
// Rapprochement leads in each case, whatever the ranks.
TEST(StatementOrder, BankStatementOrderFollowsValidRanksOnly) {
    struct Case {
        int instrument, date, amount;
        const char* tail;
    };
    const Case cases[] = {
        {1, 2, 3, " Rapprochement ASC , Instrument ASC, DateOperation ASC, Montant ASC"},
        {3, 1, 2, " Rapprochement ASC , DateOperation ASC, Montant ASC, Instrument ASC"},
        {0, 2, 3, " Rapprochement ASC , Instrument ASC, DateOperation ASC, Montant ASC"},
        {1, 2, 2, " Rapprochement ASC , Instrument ASC, DateOperation ASC, Montant ASC"},
        {4, 1, 2, " Rapprochement ASC , Instrument ASC, DateOperation ASC, Montant ASC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BankStatementOrderTail(c.instrument, c.date, c.amount), c.tail)
            << c.instrument << c.date << c.amount;

    StatementBook book;
    book.AddAccount({"O'Brien"});
    // There is no WHERE clause, so the ranks go to every row of ComptesCourants and the quoted
    // name need not be escaped here.
    book.db.ExecuteUpdate(
        "UPDATE ComptesCourants SET RankInstrument = 2, RankDateOperation = 1, RankMontant = 3");
    // The apostrophe would end a quoted SQL literal early, so this read succeeds only if the name
    // is handled as a value. Ranks 2, 1, 3 put the date before the instrument.
    EXPECT_EQ(ReadBankStatementOrderTail(book.db, "O'Brien"),
              " Rapprochement ASC , DateOperation ASC, Instrument ASC, Montant ASC");
    // An account with no row yields the default order, not an error or an empty tail.
    EXPECT_EQ(ReadBankStatementOrderTail(book.db, "Nobody"), BankStatementOrderTail(1, 2, 3));
}

// An ordinary day gives its latest occurrence up to and including today: day 15 seen on 2024-01-10
// goes back to 2023-12-15, while on 2024-03-15 it is that same day. Day 99 behaves differently: it
// gives the end of today's month even when that is still ahead, as 2024-02-10 gives 2024-02-29.
TEST(StatementOrder, StatementPeriodEndsOnTheLastStatementDay) {
    struct Case {
        int day;
        bool active;
        const char* today;
        const char* date;
        const char* label;
        bool enabled;
        // Set only when the account is active and its day is 0. An inactive account with day 0 is
        // disabled too, but is not reported as lacking a day.
        bool missing;
    };
    const Case cases[] = {
        {15, true, "2024-01-10", "2023-12-15", "Bank statement (=> 2023-12-15)", true, false},
        {15, true, "2024-03-20", "2024-03-15", "Bank statement (=> 2024-03-15)", true, false},
        {15, true, "2024-03-15", "2024-03-15", "Bank statement (=> 2024-03-15)", true, false},
        {99, true, "2024-02-10", "2024-02-29", "Bank statement (=> 2024-02-29)", true, false},
        {99, true, "2023-12-31", "2023-12-31", "Bank statement (=> 2023-12-31)", true, false},
        // A day the month lacks is its last day, never a date that does not exist.
        {31, true, "2026-12-15", "2026-11-30", "Bank statement (=> 2026-11-30)", true, false},
        {30, true, "2024-03-10", "2024-02-29", "Bank statement (=> 2024-02-29)", true, false},
        {31, true, "2024-01-31", "2024-01-31", "Bank statement (=> 2024-01-31)", true, false},
        {0, true, "2024-03-20", "", "Bank statement (=> ?)", false, true},
        {0, false, "2024-03-20", "", "Bank statement (=> ?)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%d %s", c.day, c.today));
        const StatementPeriod p = ComputeStatementPeriod(c.day, c.active, c.today);
        EXPECT_EQ(p.date, c.date);
        EXPECT_EQ(p.label, c.label);
        EXPECT_EQ(p.enabled, c.enabled);
        EXPECT_EQ(p.dayMissing, c.missing);
    }
}

// The two bounds matter when today lies outside them. After the year's end the date is the last
// statement inside the year: day 10 with a year closed on 2026-08-31 gives 2026-08-10, though
// today is in January 2027. Before its start it is the first statement inside it, here 2027-01-15
// for day 15.
TEST(StatementOrder, TheStatementOfAnEndedOrUnbegunYearIsOneItHolds) {
    struct Case {
        const char* what;
        int day;
        const char* today;
        const char *first, *last;
        const char* date;
    } cases[] = {
        {"January, last year open, month's end", 99, "2027-01-12", "2026-01-01", "2026-12-31", "2026-12-31"},
        {"January, last year open, day 15", 15, "2027-01-12", "2026-01-01", "2026-12-31", "2026-12-15"},
        {"day 31 in a year ending in a 30-day month", 31, "2026-10-02", "2025-09-01", "2026-08-31", "2026-08-31"},
        {"September to August, ended, day 10", 10, "2027-01-12", "2025-09-01", "2026-08-31", "2026-08-10"},
        {"a year not begun: its first statement", 15, "2026-06-15", "2027-01-01", "2027-12-31", "2027-01-15"},
        {"a year not begun, month's end", 99, "2026-06-15", "2027-01-01", "2027-12-31", "2027-01-31"},
        {"the year holds today: as without bounds", 15, "2026-06-10", "2026-01-01", "2026-12-31", "2026-05-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StatementPeriod p = ComputeStatementPeriod(c.day, true, c.today, c.first, c.last);
        EXPECT_EQ(p.date, c.date);
        EXPECT_EQ(p.label, wxString("Bank statement (=> ") + c.date + ")");
        EXPECT_TRUE(p.enabled);
    }
}

// For the two checking types the flag chooses between the two dates: true takes the third
// argument, false the fourth. The other types get 9999-99-99, which as text sorts after any real
// four-digit-year date and so excludes no row.
TEST(StatementOrder, ARefillsLatestDateLimitsOnlyTheListing) {
    EXPECT_EQ(RefillLatestDate("Checking", false, "2024-05-15", "2024-06-20"), "2024-06-20");
    EXPECT_EQ(RefillLatestDate("Checking Pro", true, "2024-05-15", "2024-06-20"), "2024-05-15");
    for (const char* type : {"Savings", "Loan", "Life Insurance"})
        EXPECT_EQ(RefillLatestDate(type, false, "", "2024-06-20"), "9999-99-99") << type;
    // Day 32 does not exist, but the limit is compared as text: 2024-06-32 sorts after 2024-06-30
    // and before 2024-07-01, so no month length has to be worked out.
    EXPECT_EQ(EndOfMonthLimit("2024-06-15"), "2024-06-32");
}

TEST(StatementIndex, TheStatementQueryReadsOneAccountThroughTheIndex) {
    StatementBook book;
    for (const char* table : {"Mouvements", "MouvementsEnAttente"}) {
        // The LIKE pattern searches the stored CREATE INDEX text, so the column order and even the
        // space after the comma must match. Renaming the index does not affect this check;
        // respacing its definition does.
        wxSQLite3Statement st = book.db.PrepareStatement(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql LIKE "
            "'%(Compte, DateOperation)%'");
        st.Bind(1, wxString(table));
        EXPECT_EQ(st.ExecuteScalar(), 1) << table;
    }
    // EXPLAIN QUERY PLAN describes how SQLite would run the query without reading the rows. Built
    // for 2 accounts, the statement takes two names first and the latest date as its third
    // parameter.
    wxSQLite3Statement plan =
        book.db.PrepareStatement("EXPLAIN QUERY PLAN " + StatementModel::StatementSql(2, " Tier ASC "));
    plan.Bind(1, wxString("A"));
    plan.Bind(2, wxString("B"));
    plan.Bind(3, wxString("2024-12-31"));
    wxSQLite3ResultSet rs = plan.ExecuteQuery();
    wxString details;
    // A plan can span several rows, for instance a search followed by a sort, so the detail texts
    // in column 3 are joined and the index may appear in any of them.
    while (rs.NextRow())
        details += rs.GetAsString(3) + "\n";
    EXPECT_TRUE(details.Contains("USING INDEX MouvementsCompteDate")) << details;

    // The display's question about blank marks reads only the rows that hold one.
    wxSQLite3ResultSet blank =
        book.db.ExecuteQuery("EXPLAIN QUERY PLAN SELECT Ordinal FROM Mouvements WHERE Rapprochement = ' ' LIMIT 1");
    ASSERT_TRUE(blank.NextRow());
    EXPECT_TRUE(blank.GetAsString(3).Contains("MouvementsBlankMark")) << blank.GetAsString(3);
}

} // namespace
