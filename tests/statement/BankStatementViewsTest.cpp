// The bank-statement view and the former statement on real yearly files: which rows each lists,
// in which order, from which file, and that the neighbouring year's file is never left attached.
#include "statement/BankStatementViews.h"

#include "statement/Reconciliation.h"
#include "statement/StatementModel.h"
#include "tests/support/StatementBook.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

class BankStatementViewsTest : public ::testing::Test {
protected:
    void Show(StatementModel& m) {
        m.ShowAccount("Courant", "Checking", 100000);
        StatementDisplaySettings s;
        s.today = "2024-05-20";
        m.SetDisplaySettings(s);
    }
    static std::vector<int64_t> Ordinals(const StatementModel& m) {
        std::vector<int64_t> ordinals;
        for (long i = 0; i < m.LineCount(); ++i)
            if (m.KindOf(i) == LineKind::Transaction) ordinals.push_back(m.Row(i).ordinal);
        return ordinals;
    }
    static std::vector<wxString> Attached(wxSQLite3Database& db) {
        std::vector<wxString> names;
        wxSQLite3ResultSet rs = db.ExecuteQuery("PRAGMA database_list");
        while (rs.NextRow())
            names.push_back(rs.GetAsString(1));
        return names;
    }
    static wxString StoredMark(wxSQLite3Database& db, int ordinal) {
        return db
            .ExecuteQuery(
                wxString::Format("SELECT Rapprochement FROM Mouvements WHERE Ordinal = %d", ordinal))
            .GetAsString(0);
    }
    StatementBook book;
    StatementModel model;
};

TEST(BankStatementSource, LastMonthAndTheFileThatHoldsIt) {
    struct Case {
        const char* today;
        int start, end;
        const char* open;
        const char* limit;
        const char* otherYear;
    } cases[] = {
        {"2024-05-20", 1, 12, "2024", "2024-04-31", ""},
        {"2024-01-10", 1, 12, "2024", "2023-12-31", "2023"},          // January: last year's file
        {"2024-01-10", 0, 0, "2024", "2023-12-31", "2023"},           // months not known: calendar year
        {"2024-01-10", 9, 8, "2023-2024", "2023-12-31", ""},          // December is in the open year
        {"2024-09-05", 9, 8, "2024-2025", "2024-08-31", "2023-2024"}, // a fiscal year starting in September
        {"2024-01-10", 1, 12, "2023", "2023-12-31", ""},              // last year is the open one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        const BankStatementViews::UnmatchedSource s =
            BankStatementViews::UnmatchedSourceFor(c.today, c.start, c.end, c.open);
        EXPECT_EQ(c.limit, s.limit);
        EXPECT_EQ(c.otherYear, s.otherYearLabel);
    }
}

TEST_F(BankStatementViewsTest, UnmatchedRowsUpToLastMonthByInstrumentThenDateAndAmount) {
    book.AddAccount({"Courant"});
    book.AddAccount({"Epargne"});
    book.AddRow({1, "Courant", "2024-04-10", 3000, "D", "Check"});
    book.AddRow({2, "Courant", "2024-03-02", 2000, "D", "Card debit"});
    book.AddRow({3, "Courant", "2024-03-05", 1000, "D", "Check", "X", "Food", "R"}); // validated
    book.AddRow({4, "Courant", "2024-04-30", 1500, "C", "Check"});                   // last day listed
    book.AddRow({5, "Courant", "2024-05-02", 1200, "D", "Check"});                   // this month
    book.AddRow({6, "Epargne", "2024-04-01", 1000, "D", "Check"});                   // another account
    book.AddRow({7, "Courant", "2024-03-20", 800, "D", "Check", "X", "Food", "r"});
    book.AddRow({8, "Courant", "2024-04-10", 500, "D", "Check"}); // same day, smaller amount first
    book.AddRow({9, "Courant", "2024-04-10", 700, "D", "Check", "X", "Food", "", "Detail"});
    Show(model);

    ASSERT_TRUE(BankStatementViews::ShowUnmatched(book.db, model, "2024-04-31"));
    EXPECT_EQ((std::vector<int64_t>{2, 7, 8, 1, 4}), Ordinals(model));
    EXPECT_TRUE(model.BankStatementMode());
    EXPECT_EQ(StatementView::BankStatement, model.View());
    EXPECT_TRUE(model.RowsFile().empty());
    EXPECT_EQ(1, model.TickedCount());
    EXPECT_TRUE(model.Commands().validateRecon);
    // The header keeps the statement's balances: the validated row the view leaves out counts.
    EXPECT_EQ(100000 - 1000 - 800, model.ReconciledBalance());
    EXPECT_EQ(100000 - 3000 - 2000 - 1000 + 1500 - 1200 - 800 - 500, model.BalanceToDate());

    // From the statement on screen, the same figures.
    StatementModel shown;
    Show(shown);
    StatementFill fill;
    fill.latestDate = "2024-12-31";
    ASSERT_TRUE(shown.Fill(book.db, fill));
    ASSERT_TRUE(BankStatementViews::ShowUnmatched(book.db, shown, "2024-04-31"));
    EXPECT_EQ(model.ReconciledBalance(), shown.ReconciledBalance());
    EXPECT_EQ(model.BalanceToDate(), shown.BalanceToDate());
    EXPECT_EQ(model.ProjectedBalance(), shown.ProjectedBalance());
}

TEST_F(BankStatementViewsTest, NothingToMatchKeepsTheLinesAndTurnsTheViewOn) {
    book.AddAccount({"Courant"});
    book.AddRow({1, "Courant", "2024-03-05", 1000, "D", "Check", "X", "Food", "R"});
    book.AddRow({2, "Courant", "2024-05-05", 1000, "D"});
    Show(model);
    StatementFill fill;
    fill.latestDate = "2024-12-31";
    ASSERT_TRUE(model.Fill(book.db, fill));

    EXPECT_FALSE(BankStatementViews::ShowUnmatched(book.db, model, "2024-04-31"));
    EXPECT_EQ((std::vector<int64_t>{1, 2}), Ordinals(model));
    EXPECT_TRUE(model.BankStatementMode());
}

TEST_F(BankStatementViewsTest, RowsOfLastYearsFileAreTickedInThatFile) {
    StatementBook lastYear("2023");
    book.AddAccount({"Courant", "Checking", 100000});
    lastYear.AddAccount({"Courant", "Checking", 40000});
    lastYear.AddRow({4, "Courant", "2023-12-10", 2500, "D"});
    book.AddRow({4, "Courant", "2024-01-03", 900, "D"}); // the same ordinal in the open year
    Show(model);

    ASSERT_TRUE(BankStatementViews::ShowUnmatched(lastYear.db, model, "2023-12-31", lastYear.path));
    EXPECT_EQ(lastYear.path, model.RowsFile());
    EXPECT_EQ(40000 - 2500, model.BalanceToDate());
    Reconciliation::Toggle(lastYear.db, model, model.FindOrdinal(4));
    EXPECT_EQ("r", StoredMark(lastYear.db, 4));
    EXPECT_EQ("", StoredMark(book.db, 4));
}

TEST(BankStatementDates, TwelveStartingDatesAndThePeriodEnd) {
    using BankStatementViews::StartingDates;
    const std::vector<wxString> monthEnd = StartingDates("2024-03-31", 99);
    ASSERT_EQ(12u, monthEnd.size());
    EXPECT_EQ("2024-03-01", monthEnd.front());
    EXPECT_EQ("2024-01-01", monthEnd[2]);
    EXPECT_EQ("2023-12-01", monthEnd[3]);
    EXPECT_EQ("2023-04-01", monthEnd.back());
    const std::vector<wxString> fifteenth = StartingDates("2024-02-15", 15);
    ASSERT_EQ(12u, fifteenth.size());
    EXPECT_EQ("2024-01-15", fifteenth.front());
    EXPECT_EQ("2023-12-15", fifteenth[1]);
    EXPECT_EQ("2023-02-15", fifteenth.back());
    EXPECT_TRUE(StartingDates("", 15).empty()); // no bank-statement date known

    EXPECT_EQ("2024-03-32", BankStatementViews::FormerPeriodEnd("2024-03-01"));
    EXPECT_EQ("2024-01-15", BankStatementViews::FormerPeriodEnd("2023-12-15"));
    EXPECT_EQ("2024-06-10", BankStatementViews::FormerPeriodEnd("2024-05-10"));
    // Day 31, whose caption shows a 30-day month's last day: each start and end is the 31st or the
    // month's last day, so a month's 31st is in the statement it belongs to.
    const std::vector<wxString> day31 = StartingDates("2026-11-30", 31);
    ASSERT_EQ(12u, day31.size());
    EXPECT_EQ("2026-10-31", day31[0]);
    EXPECT_EQ("2026-09-30", day31[1]);
    EXPECT_EQ("2026-02-28", day31[8]);
    EXPECT_EQ("2026-10-31", BankStatementViews::FormerPeriodEnd("2026-09-30", 31));
    EXPECT_EQ("2026-03-31", BankStatementViews::FormerPeriodEnd("2026-02-28", 31));
    EXPECT_EQ("2026-10-31", BankStatementViews::FormerPeriodEnd("2026-09-31", 31)); // a start stored before

    using BankStatementViews::FormerOtherYearLabel;
    EXPECT_EQ("2023", FormerOtherYearLabel("2023-12-15", "2024-01-15", 1, 12, "2024"));
    EXPECT_EQ("2024", FormerOtherYearLabel("2023-12-15", "2024-01-15", 1, 12, "2023"));
    EXPECT_EQ("", FormerOtherYearLabel("2024-03-01", "2024-03-32", 1, 12, "2024"));
    EXPECT_EQ("", FormerOtherYearLabel("2023-12-15", "2024-01-15", 9, 8, "2023-2024"));
    EXPECT_EQ("2024-2025", FormerOtherYearLabel("2024-08-15", "2024-09-15", 9, 8, "2023-2024"));
}

TEST_F(BankStatementViewsTest, FormerStatementReadsBothYearsAndDetachesTheOther) {
    StatementBook lastYear("2023");
    for (StatementBook* b : {&book, &lastYear})
        b->AddAccount({"Courant"});
    lastYear.AddRow({1, "Courant", "2023-12-10", 100, "D", "Check", "X", "Food", "R"}); // before the start
    lastYear.AddRow({2, "Courant", "2023-12-20", 200, "D", "Check", "X", "Food", "R"});
    lastYear.AddRow({3, "Courant", "2023-12-21", 300, "D", "Check", "X", "Food", "r"}); // not validated
    lastYear.AddRow({4, "O'Brien", "2023-12-22", 400, "D", "Check", "X", "Food", "R"}); // another account
    book.AddRow({10, "Courant", "2024-01-05", 1000, "C", "Check", "X", "Food", "R"});
    book.AddRow({11, "Courant", "2024-01-15", 1100, "D", "Check", "X", "Food", "R"}); // the end is included
    book.AddRow({12, "Courant", "2024-01-16", 1200, "D", "Check", "X", "Food", "R"});
    Show(model);

    ASSERT_TRUE(BankStatementViews::ShowFormer(book.db, model, "2023-12-15", "2024-01-15", lastYear.path));
    EXPECT_EQ((std::vector<int64_t>{2, 10, 11}), Ordinals(model));
    EXPECT_EQ(StatementView::FormerStatement, model.View());
    EXPECT_FALSE(model.BankStatementMode());
    EXPECT_EQ((std::vector<wxString>{"main"}), Attached(book.db));

    // The former statement's marks stay: its rows may come from either file.
    EXPECT_EQ("R", Reconciliation::Toggle(book.db, model, model.FindOrdinal(10)));
    EXPECT_EQ("R", StoredMark(book.db, 10));
    EXPECT_FALSE(model.MarksChangeable());
}

TEST_F(BankStatementViewsTest, FormerStatementWithoutTheOtherFileOrWithABrokenOne) {
    book.AddAccount({"Courant"});
    book.AddRow({10, "Courant", "2024-01-05", 1000, "C", "Check", "X", "Food", "R"});
    Show(model);

    // A missing file is read as nothing and never created.
    const wxString missing = book.folder.Path("Quendrix2023.db");
    ASSERT_TRUE(BankStatementViews::ShowFormer(book.db, model, "2023-12-15", "2024-01-15", missing));
    EXPECT_EQ((std::vector<int64_t>{10}), Ordinals(model));
    EXPECT_FALSE(wxFileName::FileExists(missing));

    // A file without the table fails the query; it is detached all the same.
    const wxString broken = book.folder.Path("Broken.db");
    {
        wxSQLite3Database other;
        other.Open(broken);
        other.ExecuteUpdate("CREATE TABLE Other (x)");
    }
    EXPECT_THROW(BankStatementViews::ShowFormer(book.db, model, "2023-12-15", "2024-01-15", broken),
                 wxSQLite3Exception);
    EXPECT_EQ((std::vector<wxString>{"main"}), Attached(book.db));
}

// Rows of older files may hold NULL in Nature and in the mark: both views list them as simple rows
// (a row without a mark is not validated).
TEST_F(BankStatementViewsTest, RowsWithoutANatureOrAMarkAreListed) {
    book.AddAccount({"Courant"});
    book.AddRow({1, "Courant", "2024-03-02", 2000, "D"});
    book.AddRow({2, "Courant", "2024-03-05", 1000, "D", "Check", "X", "Food", "R"});
    book.AddRow({3, "Courant", "2024-03-06", 700, "D", "Check", "X", "Food"});
    book.AddRow({4, "Courant", "2024-03-07", 900, "D", "Check", "X", "Food", "R"});
    book.db.ExecuteUpdate(
        "UPDATE Mouvements SET Nature = NULL, NumGrandLivre = NULL WHERE Ordinal IN (1, 2, 3)");
    book.db.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = NULL WHERE Ordinal = 3");
    Show(model);

    ASSERT_TRUE(BankStatementViews::ShowUnmatched(book.db, model, "2024-04-31"));
    EXPECT_EQ((std::vector<int64_t>{1, 3}), Ordinals(model));
    ASSERT_TRUE(BankStatementViews::ShowFormer(book.db, model, "2024-03-01", "2024-03-31", wxString()));
    EXPECT_EQ((std::vector<int64_t>{2, 4}), Ordinals(model));
}

} // namespace
