/*
 * Checks how a typed loan limit becomes cents, and how limits are listed and updated in
 * ComptesCourants. The text cases need no database; the others fill a StatementBook, call the
 * store functions and read AuthorizedLimit back.
 */
#include "accounts/LoanLimit.h"

#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

TEST(LoanLimitText, TypedLimitsInCents) {
    // An empty text is accepted as 0, while a lone sign or mark is refused. A single decimal
    // counts as tenths: "7,5" gives 750.
    struct Case {
        const char* text;
        bool accepted;
        long long cents;
    } cases[] = {
        {"", true, 0},      {"8", true, 800},   {"2,75", true, 275},        {"2.75", true, 275},
        {"7,5", true, 750}, {"-2", true, -200}, {"1 500,00", true, 150000}, {"0", true, 0},
        {"-", false, 0},    {",", false, 0},    {"1-2", false, 0},          {"12,-5", false, 0},
    };
    for (const Case& c : cases) {
        // A value no case expects, so an accepted text that leaves cents unwritten fails the
        // comparison below.
        int64_t cents = -4242;
        EXPECT_EQ(LoanLimitCents(c.text, cents), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(cents, c.cents) << c.text;
        }
    }
}

class LoanLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        book.AddAccount({"Courant"});
        // Added before Auto although it sorts after it, so the listing test also proves the order.
        // Its limit of 50000 is what a failed update must leave in place.
        book.AddAccount({anna, "Loan", 0, "Y", "Y", 50000});
        book.AddAccount({"Auto", "Loan"});
        book.AddAccount({"Livret", "Savings"});
    }
    long long Limit(const wxString& account) {
        wxSQLite3Statement st =
            book.db.PrepareStatement("SELECT AuthorizedLimit FROM ComptesCourants WHERE Compte = ?");
        // Bound as a value because the loan's name contains an apostrophe.
        st.Bind(1, account);
        return st.ExecuteQuery().GetInt64(0).GetValue();
    }
    StatementBook book;
    const wxString anna = wxString::FromUTF8("Prêt d'Anna");
};

TEST_F(LoanLimitTest, OnlyLoanAccountsAreListedAndUpdated) {
    const wxArrayString loans = ReadLoanAccounts(book.db);
    ASSERT_EQ(loans.size(), 2u);
    EXPECT_EQ(loans[0], "Auto");
    EXPECT_EQ(loans[1], anna);

    EXPECT_TRUE(StoreLoanLimit(book.db, anna, -200));
    EXPECT_EQ(Limit(anna), -200);
    EXPECT_EQ(Limit("Auto"), 0);
    // Autocommit is back on when no transaction has been left open.
    EXPECT_TRUE(book.db.GetAutoCommit());

    // Not a loan of this year: nothing is written.
    EXPECT_FALSE(StoreLoanLimit(book.db, "Livret", 800));
    EXPECT_FALSE(StoreLoanLimit(book.db, "Absent", 800));
    EXPECT_EQ(Limit("Livret"), 0);
}

TEST_F(LoanLimitTest, AFailedUpdateThrowsAndWritesNothing) {
    // Any update of the table now aborts, which makes the store call fail at its write.
    book.db.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ComptesCourants BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_THROW(StoreLoanLimit(book.db, anna, 800), wxSQLite3Exception);
    EXPECT_EQ(Limit(anna), 50000);
    EXPECT_TRUE(book.db.GetAutoCommit());
}

TEST(LoanLimitList, AYearWithoutLoanListsNothing) {
    StatementBook book;
    book.AddAccount({"Courant"});
    EXPECT_TRUE(ReadLoanAccounts(book.db).empty());
}

} // namespace
