// Searching the shown statement for a text.
#include "statement/StatementSearch.h"

#include "statement/StatementModel.h"
#include "tests/support/StatementBook.h"

#include <gtest/gtest.h>

namespace {

using Outcome = StatementSearch::Outcome;

class StatementSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        book.AddAccount({"Courant"});
        book.AddRow({1, "Courant", "2024-01-10", 1250, "D", "Check", "DUPONT Jean"});
        book.AddRow({2, "Courant", "2024-02-10", 9900, "C", "Check", "Martin"});
        book.AddRow({3, "Courant", "2024-03-10", 500, "D", "Check", wxString::FromUTF8("Éric"), "Food", "",
                     "", "chez Dupont"});
        book.AddRow({4, "Courant", "2024-04-10", 71250, "D", "Check", "Garage"});
        ASSERT_TRUE(book.ShowStatement(model, "Courant"));
    }
    StatementBook book;
    StatementModel model;
    StatementSearch search;
};

TEST_F(StatementSearchTest, StepsThroughTheHitsThenReachesTheEnd) {
    StatementSearch::Step s = search.Next(model, "dupont", true);
    EXPECT_EQ(s.outcome, Outcome::Found);
    EXPECT_EQ(s.line, 0); // the third party, case ignored
    s = search.Next(model, "dupont", false);
    EXPECT_EQ(s.outcome, Outcome::Found);
    EXPECT_EQ(s.line, 2); // the note
    s = search.Next(model, "dupont", false);
    EXPECT_EQ(s.outcome, Outcome::EndReached);
    search.Restart();
    s = search.Next(model, "dupont", false);
    EXPECT_EQ(s.line, 0); // the first hit again
}

TEST_F(StatementSearchTest, TextsAndAmountsAsTheListShowsThem) {
    struct Case {
        wxString text;
        std::vector<long> hits; // in order; the last hit ends the pass when it is the last row
        Outcome last;
    };
    const Case cases[] = {
        {"12.5", {0, 3}, Outcome::FoundAtEnd}, // "12,50" and "712,50", through the "," form
        {"12,5", {0, 3}, Outcome::FoundAtEnd},
        {"99", {1}, Outcome::Found},
        {wxString::FromUTF8("éric"), {2}, Outcome::Found}, // beyond ASCII, case ignored
        {"garage", {3}, Outcome::FoundAtEnd},
        {"XyZ", {}, Outcome::NotFound},
        {"Totals", {}, Outcome::NotFound}, // summary lines are not transactions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StatementSearch fresh;
        StatementSearch::Step s;
        for (size_t i = 0; i < c.hits.size(); ++i) {
            s = fresh.Next(model, c.text, i == 0);
            EXPECT_EQ(s.line, c.hits[i]);
        }
        if (c.hits.empty()) s = fresh.Next(model, c.text, true);
        EXPECT_EQ(s.outcome, c.last);
    }
}

// A transaction recorded since the display stands at the end of the statement until the next sort:
// the search reaches it there.
TEST_F(StatementSearchTest, FindsARowAppendedSinceTheDisplay) {
    book.AddRow({5, "Courant", "2024-01-05", 100, "D", "Check", "Plombier"});
    ASSERT_TRUE(model.AppendTransaction(book.db, 5));
    const StatementSearch::Step s = search.Next(model, "plombier", true);
    EXPECT_EQ(s.outcome, Outcome::FoundAtEnd);
    EXPECT_EQ(s.line, 4);
}

TEST_F(StatementSearchTest, ANewTextStartsFromTheFirstLine) {
    EXPECT_EQ(search.Next(model, "garage", true).line, 3);
    search.Reset();
    EXPECT_EQ(search.Next(model, "dupont", false).line, 0);
}

} // namespace
