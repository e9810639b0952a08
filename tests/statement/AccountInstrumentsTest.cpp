// The instruments offered for each account type, read from a new yearly file's default rows.
#include "statement/AccountInstruments.h"

#include "common/DatabaseHelpers.h"

#include "tests/support/StatementBook.h"

#include <gtest/gtest.h>

namespace {

struct Lists {
    wxArrayString labels, names, directions;
};

Lists Load(wxSQLite3Database& db, const wxString& type) {
    Lists l;
    // Stale entries must go: the lists are refilled in place.
    l.labels.Add("stale");
    l.names.Add("stale");
    l.directions.Add("X");
    ReadInstrumentsForAccountType(db, type, l.labels, l.names, l.directions);
    return l;
}

TEST(AccountInstruments, SavingsOffersItsDisplayedInstrumentsAndKnowsTheOthers) {
    StatementBook book;
    const Lists l = Load(book.db, "Savings");
    const wxArrayString expectedLabels = [] {
        wxArrayString a;
        for (const char* s : {"Cash deposit", "Check deposit", "Deposit Check or Cash", "Transfer received",
                              "Transfer sent", "Withdrawal"})
            a.Add(s);
        return a;
    }();
    EXPECT_EQ(l.labels, expectedLabels);
    EXPECT_EQ(l.labels.Index("New funds deposited"), wxNOT_FOUND);
    EXPECT_EQ(l.labels.Index("Reimbursement of advance"), wxNOT_FOUND);
    // Names and directions: the labelled ones at the labels' positions, then the two not offered.
    ASSERT_EQ(l.names.size(), 8u);
    ASSERT_EQ(l.directions.size(), 8u);
    EXPECT_EQ(l.directions[0], "C");
    EXPECT_EQ(l.directions[4], "D");
    for (size_t i = 0; i < l.labels.size(); ++i) {
        EXPECT_EQ(l.names[i], l.labels[i]); // English catalog: a label is its stored name
        EXPECT_EQ(l.directions[i], GetInstrumentSens(book.db, l.names[i])) << l.names[i];
    }
    EXPECT_EQ(l.names[6], "New funds deposited");
    EXPECT_EQ(l.directions[6], "C");
    EXPECT_EQ(l.names[7], "Reimbursement of advance");
    EXPECT_EQ(l.directions[7], "D");
}

TEST(AccountInstruments, CheckingListsAreParallelAndSortedByLabel) {
    StatementBook book;
    // Make the sort visible: an instrument whose name sorts first but is flagged for Checking last.
    book.db.ExecuteUpdate(
        "INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", "
        "\"Life Insurance\", Savings, Stocks, Loan) VALUES ('AAA fee', 'D', 'Y', 'Y', 'N', 'N', "
        "'N', 'N', 'N'), ('Hidden one', 'C', 'N', 'Y', 'N', 'N', 'N', 'N', 'N')");
    const Lists l = Load(book.db, "Checking");
    ASSERT_EQ(l.labels.size(), 9u);
    EXPECT_EQ(l.labels[0], "AAA fee");
    wxArrayString sorted = l.labels;
    sorted.Sort();
    EXPECT_EQ(l.labels, sorted);
    EXPECT_EQ(l.names, l.labels); // nothing hidden is kept for a checking account
    for (size_t i = 1; i < l.names.size(); ++i)
        EXPECT_EQ(l.directions[i], GetInstrumentSens(book.db, l.names[i]));
    EXPECT_EQ(l.directions[0], "D");
}

TEST(AccountInstruments, OtherTypesAndInstrumentsOfNoTypeGiveNothing) {
    StatementBook book;
    book.db.ExecuteUpdate(
        "INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", "
        "\"Life Insurance\", Savings, Stocks, Loan) VALUES ('Orphan', 'D', 'Y', 'N', 'N', 'N', "
        "'N', 'N', 'N')");
    for (const char* type : {"Consolidation", "", "Checking\" FROM x --"}) {
        const Lists l = Load(book.db, type);
        EXPECT_TRUE(l.labels.empty() && l.names.empty() && l.directions.empty()) << type;
    }
    for (const char* type : {"Checking", "Checking Pro", "Savings", "Life Insurance", "Stocks", "Loan"})
        EXPECT_EQ(Load(book.db, type).names.Index("Orphan"), wxNOT_FOUND) << type;
    EXPECT_EQ(Load(book.db, "Loan").labels.size(), 3u); // Direct debit, Transfer received, Transfer sent
}

} // namespace
